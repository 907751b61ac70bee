#pragma once
// What the keyboard-terminal downloader reads: fields of an exported printer job, and where its
// settings (and the port devices of the tests' pseudo-terminals) are kept for the designer.

#include <QByteArray>
#include <QString>

namespace DownloaderExport {

inline const QByteArray kEsc = QByteArrayLiteral("\x1b");
inline const QString kSettingsKey = QStringLiteral("\\Software\\Quendal\\Corvane\\5.0\\Downloader");

// A field marker: ESC ESC "#", the header length, the code and the description.
inline QByteArray Field(int code, const QByteArray& description) {
  return kEsc + kEsc + "#" + QByteArray::number(description.size() + 3).rightJustified(3, '0') +
         QByteArray::number(code).rightJustified(3, '0') + description;
}

}  // namespace DownloaderExport
