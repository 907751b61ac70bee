#pragma once
// Makes a real SQLite database file for a test: the statements run in order on a new file, and
// Bytes() reads the file back whole (to show that a refused statement changed nothing).

#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <gtest/gtest.h>

inline bool MakeSqliteFile(const QString& path, const QStringList& statements) {
  QFile::remove(path);
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  bool ok = true;
  for (const QString& statement : statements) {
    char* error = nullptr;
    if (sqlite3_exec(db, statement.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
      ADD_FAILURE() << statement.toStdString() << ": " << (error ? error : "");
      ok = false;
    }
    sqlite3_free(error);
  }
  sqlite3_close(db);
  return ok;
}

inline QByteArray FileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
