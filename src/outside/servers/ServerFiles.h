#pragma once
// Where the outside servers keep their files, and how they write them.

#include <QByteArray>
#include <QString>

namespace ServerFiles {

// The error server's log: errors.log in the user's state folder.
QString ErrorLogPath();
// The stock manager's database: stocks.sqlite in the user's data folder.
QString StockDatabasePath();
// Appends text to a log file, making its folder when needed; false when it cannot be written or
// is a symbolic link.
bool AppendToLog(const QString& path, const QString& text);

} // namespace ServerFiles
