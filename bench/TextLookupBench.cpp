// Filtered lookups on a text table against the same table in a SQLite file: 1,000 queries, each
// with a new bound code, on 100,000 rows. A label run asks once per label, so the text source keeps
// the table it loaded while the file and its schema stay; the figure shows how close that comes to
// the SQLite file.

#include "outside/database/SqliteDatabase.h"
#include "outside/database/TextDatabase.h"
#include "SqliteRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


#include <chrono>
#include <cstdio>
#include <functional>

namespace {

constexpr int kRows = 100000;
constexpr int kLookups = 1000;

QByteArray Code(int i) { return "C" + QByteArray::number(i).rightJustified(6, '0'); }

bool WriteTextTable(const QString& folder) {
  QByteArray text;
  for (int i = 0; i < kRows; ++i)
    text += Code(i) + ",Item " + QByteArray::number(i) + "," + QByteArray::number(i % 97) + "\r\n";
  QFile table(QDir(folder).filePath("items.txt"));
  QFile schema(QDir(folder).filePath("ITEMS.SCH"));
  return table.open(QIODevice::WriteOnly) && table.write(text) == text.size() &&
         schema.open(QIODevice::WriteOnly) &&
         schema.write("[ITEMS]\r\nField1=code,CHAR,7,0,0\r\nField2=name,CHAR,20,0,0\r\nField3=qty,CHAR,3,0,0\r\n"
                      "FileType=VARYING\r\n") > 0;
}

bool WriteSqliteTable(const QString& path) {
  return WriteSqliteRows(path, "CREATE TABLE items (code TEXT, name TEXT, qty TEXT)", "INSERT INTO items VALUES (?, ?, ?)",
                         kRows, [](int i) -> QList<QByteArray> {
                           return {Code(i), "Item " + QByteArray::number(i), QByteArray::number(i % 97)};
                         });
}

// Seconds for the lookups, each finding its one row.
double Seconds(DatabaseBackend& source, const QString& table) {
  const QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE code = ?").arg(table);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kLookups; ++i) {
    const int row = int((i * 7919LL) % kRows);
    if (source.Query(sql, {{FieldText, QString::fromLatin1(Code(row))}}).rows.size() != 1)
      std::fprintf(stderr, "lookup %d found no row\n", i);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  if (!WriteTextTable(dir.path()) || !WriteSqliteTable(dir.filePath("items.db"))) {
    std::fprintf(stderr, "the tables cannot be written\n");
    return 1;
  }
  TextDatabase text(dir.path(), QStringLiteral("*.txt"));
  const double textSeconds = Seconds(text, QStringLiteral("items.txt"));
  const double sqliteSeconds = Seconds(*SqliteDatabase::OpenFile(dir.filePath("items.db")), QStringLiteral("items"));
  std::printf("%d filtered lookups on %d rows: text table %.3f s, SQLite file %.3f s, ratio %.2f\n", kLookups, kRows,
              textSeconds, sqliteSeconds, textSeconds / sqliteSeconds);
  return 0;
}
