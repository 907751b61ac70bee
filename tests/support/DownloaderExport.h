#pragma once
// What the keyboard-terminal downloader reads: a label's export files, fields of an exported printer
// job, and where its settings (and the port devices of the tests' pseudo-terminals) are kept for the
// designer.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <utility>

namespace DownloaderExport {

inline const QByteArray kEsc = QByteArrayLiteral("\x1b");
inline const QString kSettingsKey = QStringLiteral("\\Software\\Quendal\\Corvane\\5.0\\Downloader");

// A field marker: ESC ESC "#", the header length, the code and the description.
inline QByteArray Field(int code, const QByteArray& description) {
  return kEsc + kEsc + "#" + QByteArray::number(description.size() + 3).rightJustified(3, '0') +
         QByteArray::number(code).rightJustified(3, '0') + description;
}

// Writes a label's export into the folder: the variable export (".lvr") and the printer job (".pnl").
inline bool WriteExport(const QString& folder, const QString& labelName, const QByteArray& lvr,
                        const QByteArray& printerJob) {
  for (const auto& [extension, bytes] : {std::pair{".lvr", lvr}, std::pair{".pnl", printerJob}}) {
    QFile file(QDir(folder).filePath(labelName + QLatin1String(extension)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
      return false;
  }
  return true;
}

}  // namespace DownloaderExport
