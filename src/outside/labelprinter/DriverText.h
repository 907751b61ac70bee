#pragma once
// Small helpers the virtual label printer's parts share for reading packets and writing its log.

#include "platform/ByteRecord.h"
#include "platform/CodePages.h"
#include "platform/ReadAtMost.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <optional>

namespace DriverText {

inline QString hex(int value) { return QStringLiteral("0x%1").arg(static_cast<uint32_t>(value), 0, 16); }

// A narrow text field of a packet, in the program's code page.
inline QString narrow(const ByteRecord& record, int offset, int width) { return CodePages::toWide(record.text(offset, width)); }

// The layout of a text element's packet: the short header (size word 31) or a long one.
struct TextElement {
  bool shortHeader = false;
  int header = 46;  // where the text begins
  int length = 0;   // the text's bytes as the header gives them
  int flags = 0;
};

inline TextElement textElement(const ByteRecord& payload) {
  TextElement element;
  element.shortHeader = payload.i16(0) == 31;
  element.header = element.shortHeader ? 30 : payload.i16(0) == 113 ? 112 : 46;
  element.length = element.shortHeader ? payload.i16(28) : payload.i16(element.header - 2);
  element.flags = element.shortHeader ? 0 : payload.i16(42);
  return element;
}

// A text element's text as far as the packet holds it: UTF-16 for a Unicode font, else narrow text
// in the code page given (the program's own unless given).
inline QString text(const ByteRecord& payload, int codePage = CodePages::kAnsi) {
  const TextElement element = textElement(payload);
  const QByteArray bytes(payload.data() + std::min(element.header, payload.size()),
                         std::clamp(element.length, 0, std::max(0, payload.size() - element.header)));
  return (element.flags & 0x1000) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                                  : CodePages::toWide(bytes, codePage);
}

// The bytes of a file the driver wrote, refused unread when larger than the bound; what names the
// kind of file in the reason.
inline std::optional<QByteArray> readBounded(const QString& path, qsizetype maximum, const char* what, QString* error) {
  QFile file(path);
  QString reason;
  if (!file.open(QIODevice::ReadOnly))
    reason = file.errorString();
  else if (file.size() > maximum)
    reason = QStringLiteral("%1 of %2 bytes is too large").arg(QLatin1String(what)).arg(file.size());
  // One byte beyond the bound shows a file that grew past it while it was read.
  else if (QByteArray bytes = ReadAtMost(file, maximum + 1); bytes.size() > maximum)
    reason = QStringLiteral("%1 grew past %2 bytes while it was read").arg(QLatin1String(what)).arg(maximum);
  else
    return bytes;
  if (error)
    *error = reason;
  return std::nullopt;
}

}  // namespace DriverText
