#pragma once
// A folder of text data files for the text-file wizard and the database session: files written with
// the bytes given, UTF-16 text with its byte-order mark, and the records the session's cursor reads
// from a table of the folder.

#include "database/TVoraCursor.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class TextDataFolder {
public:
  QString Write(const QString& name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
  }
  // The connection of a database session over the folder.
  QByteArray Connection() const { return "Driver=TEXT\r\nDatabase=" + dir.path().toUtf8() + "\r\n"; }

  static QByteArray Utf16WithMark(const QString& text) {
    return QByteArray("\xFF\xFE") + QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
  }

  // Each record of the table as its fields' values joined by "|".
  static QStringList Records(TVoraCursor& cursor, const QByteArray& table, const QByteArray& fields) {
    QStringList records;
    if (cursor.OpenTable(table, "", 1, 0, false, nullptr) != 0)
      return {"<not opened>"};
    while (cursor.GetNextRecord()) {
      QStringList values;
      for (const QByteArray& field : fields.split(',')) {
        TVoraContents value;
        cursor.GetField(field, value);
        values << value.GetWide();
      }
      records << values.join(QLatin1Char('|'));
    }
    cursor.Close();
    return records;
  }

  QTemporaryDir dir;
};
