/*
 * Runs SQL over text files by copying the tables a statement mentions into SQLite and handing the
 * statement on. Query asks Loaded for a database; Loaded matches the folder's listing against the
 * SQL, resolves each schema through SchemaOf and rebuilds only when the resulting keys differ from
 * those of the last load. New definitions need no explicit invalidation, since the schema is part
 * of the key.
 */
#include "outside/database/TextDatabase.h"

#include "outside/database/SqliteDatabase.h"
#include "outside/database/TextTableReader.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Whether a statement names the table, quoted or as a whole word ("a.txt" is not named by
// "data.txt").
bool NamesTable(const QString& sql, const QString& table) {
  if (sql.contains(DatabaseBackend::QuoteName(table), Qt::CaseInsensitive))
    return true;
  // Escaping keeps the dot of "a.txt" literal, so "a_txt" does not match.
  const QRegularExpression word(QStringLiteral("(?<![\\w.\"])%1(?![\\w.\"])").arg(QRegularExpression::escape(table)),
                                QRegularExpression::CaseInsensitiveOption);
  return word.match(sql).hasMatch();
}

// The rows of a query on loaded tables, which stay while they are read.
class KeptTablesRows : public RowSource {
public:
  KeptTablesRows(std::shared_ptr<SqliteDatabase> tables, std::unique_ptr<RowSource> rows)
      : tables_(std::move(tables)), rows_(std::move(rows)) {}
  bool ReadMore(std::vector<DataRow>& rows) override { return rows_->ReadMore(rows); }

private:
  // Members are destroyed in reverse order, so this one stays first: the reader's statement is
  // still open on this connection.
  std::shared_ptr<SqliteDatabase> tables_;
  std::unique_ptr<RowSource> rows_;  // ends before its tables
};

} // namespace

TextDatabase::TextDatabase(const QString& folder, const QString& fileMask) : folder_(folder) {
  if (folder.isEmpty() || !QDir(folder).exists())
    FailDatabase(DatabaseErrors::kCannotOpen, {folder, QStringLiteral("the folder does not exist")});
  for (const QString& mask : fileMask.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    masks_ << mask.trimmed();
  if (masks_.isEmpty())
    masks_ << QStringLiteral("*.txt");
}

QStringList TextDatabase::Tables() {
  QDir dir(folder_);
  dir.setNameFilters(masks_);
  // Only plain files of the folder itself are tables: a table name never leads elsewhere.
  return dir.entryList(QDir::Files | QDir::NoSymLinks | QDir::Readable, QDir::Name | QDir::IgnoreCase);
}

TextSchema TextDatabase::SchemaOf(const QString& table) {
  const QString name = ExistingTable(table);
  if (const auto defined = definitions_.find(name); defined != definitions_.end())
    return defined->second;
  // A damaged or oversized schema file throws here, so the error below means that no definition
  // was found.
  if (std::optional<TextSchema> schema = ReadTableSchema(QDir(folder_).filePath(name)))
    return *schema;
  FailDatabase(DatabaseErrors::kNeedsDefinitions, {name});
}

std::vector<DatabaseField> TextDatabase::Fields(const QString& table) { return SchemaOf(table).fields; }

void TextDatabase::SetDefinitions(const QString& table, const QByteArray& definitions) {
  const QString name = ExistingTable(table);
  // Text without a first field parses to nothing and removes the entry, while damaged text throws
  // and leaves the earlier definitions in force.
  if (std::optional<TextSchema> schema = ParseFieldDefinitions(definitions, name))
    definitions_[name] = *schema;
  else
    definitions_.erase(name);
}

TextDatabase::~TextDatabase() = default;

std::shared_ptr<SqliteDatabase> TextDatabase::Loaded(const QString& sql) {
  std::vector<LoadedTable> wanted;
  for (const QString& table : Tables()) {
    if (!NamesTable(sql, table))
      continue;
    const QFileInfo file(QDir(folder_).filePath(table));
    // Size and time are noted before the file is read, so a later change to either makes the next
    // query load again.
    wanted.push_back({table, file.size(), file.lastModified(), SchemaOf(table)});
  }
  // Both lists follow the order of Tables(), not of the SQL. The match is exact: after loading
  // a.txt and b.txt, a query on a.txt alone loads again.
  if (memory_ && wanted == loaded_)
    return memory_;
  // Dropped before reading, so a load that throws leaves no old key behind.
  memory_.reset();
  loaded_.clear();
  std::unique_ptr<SqliteDatabase> memory = SqliteDatabase::OpenMemory();
  for (const LoadedTable& table : wanted)
    memory->AddTable(table.table, table.schema.fields,
                     TextTableReader::Read(QDir(folder_).filePath(table.table), table.schema));
  memory->ReadOnly();
  memory_ = std::move(memory);
  loaded_ = std::move(wanted);
  return memory_;
}

DataRows TextDatabase::Query(const QString& sql, const std::vector<QueryParameter>& parameters) {
  std::shared_ptr<SqliteDatabase> tables = Loaded(sql);
  DataRows rows = tables->Query(sql, parameters);
  // Without this hold, the next load could destroy the database while these rows are still being
  // read.
  if (rows.more)
    rows.more = std::make_unique<KeptTablesRows>(std::move(tables), std::move(rows.more));
  return rows;
}
