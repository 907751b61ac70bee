#pragma once
// Fills a new SQLite table of text columns for a benchmark: the rows are made by a function of their
// number and inserted through one prepared statement in one transaction.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <sqlite3.h>

#include <functional>

inline bool WriteSqliteRows(const QString& path, const char* createTable, const char* insertRow, int rows,
                            const std::function<QList<QByteArray>(int)>& makeRow) {
  sqlite3* db = nullptr;
  if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  bool done = sqlite3_exec(db, createTable, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_stmt* insert = nullptr;
  done = done && sqlite3_prepare_v2(db, insertRow, -1, &insert, nullptr) == SQLITE_OK;
  for (int i = 0; done && i < rows; ++i) {
    const QList<QByteArray> values = makeRow(i);
    for (int column = 0; column < values.size(); ++column)
      sqlite3_bind_text(insert, column + 1, values[column].constData(), int(values[column].size()), SQLITE_TRANSIENT);
    done = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  done = done && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return done;
}
