/*
 * Packs driver events into a byte log and turns such a log back into readable lines. Each append
 * function opens a record with begin(), writes the body and closes it with end(), which fills in
 * the length. read() checks the signature, steps from record to record by those lengths and hands
 * each body to line(), which picks the formatter by the kind byte. One bad record fails the whole
 * read, with no partial list. The append functions do not write the signature, so it has to be in
 * the buffer before the first record. A change to a body's layout must be made on both sides.
 */
#include "outside/labelprinter/DriverLog.h"

#include "outside/labelprinter/DriverText.h"

#include <QtEndian>

#include <cstring>

namespace DriverLog {

namespace {

using DriverText::hex;
using DriverText::narrow;

constexpr int kRecordHead = 5;   // kind byte, 32-bit length
// Five 32-bit values and one byte: 5 x 4 + 1 = 21.
constexpr int kHeaderHead = 21;  // band left, top, right, bottom, answer (32 bits each), banded byte
constexpr int kElementHead = 6;  // command (16 bits), payload length (32 bits)

void appendLe32(QByteArray& out, uint32_t value) {
  char raw[4];
  qToLittleEndian(value, raw);
  out.append(raw, 4);
}

void appendLe16(QByteArray& out, uint16_t value) {
  char raw[2];
  qToLittleEndian(value, raw);
  out.append(raw, 2);
}

// A record's kind and length, the length written when the body is complete.
qsizetype begin(QByteArray& out, char kind) {
  out.append(kind);
  appendLe32(out, 0);
  return out.size();
}

void end(QByteArray& out, qsizetype bodyStart) {
  // The place is kept as an offset because appending the body may move the buffer. For a first
  // record after the 8-byte signature the body starts at 13, so the length goes to bytes 9 to 12.
  qToLittleEndian(static_cast<uint32_t>(out.size() - bodyStart), out.data() + bodyStart - 4);
}

bool fail(QString* error, const QString& reason) {
  if (error)
    *error = reason;
  return false;
}

// The const_cast only satisfies the constructor, which takes a writable pointer; the formatters
// just read through the view. The size fits an int because read() refuses logs above kMaxLogBytes.
ByteRecord view(const char* at, qsizetype size) { return ByteRecord(const_cast<char*>(at), static_cast<int>(size)); }

QString headerLine(const ByteRecord& body) {
  const ByteRecord payload = view(body.data() + kHeaderHead, body.size() - kHeaderHead);
  QString line = QString::asprintf(
      "6095 %d bytes: element header size %d, changed %d, element %d, variable %d, rect (%d,%d)-(%d,%d), "
      "kind %d, value kind %d, colour 0x%x, counter step %d, count %d, side %d",
      payload.size(), payload.u16(0), payload.i16(2), payload.u16(4), payload.u16(6), payload.i16(8), payload.i16(10),
      payload.i16(12), payload.i16(14), payload.i16(16), payload.i16(18), static_cast<uint32_t>(payload.i32(20)),
      payload.i16(24), payload.i16(26), payload.i16(44));
  // Byte 20 is the banded flag, the last byte of the head. The band and answer are stored in
  // either case but shown only when it is set.
  if (body.u8(20))
    line += QString::asprintf(", band (%d,%d)-(%d,%d), answer %d", body.i32(0), body.i32(4), body.i32(8), body.i32(12),
                              body.i32(16));
  return line;
}

QString textLine(const ByteRecord& payload, int codePage = CodePages::kAnsi) {
  const DriverText::TextElement element = DriverText::textElement(payload);
  // The face name takes 16 bytes in the short header and 32 in a long one, so the fields after it
  // lie 16 bytes further on: width at 18 or 34, height at 20 or 36, rotation at 24 or 40.
  const bool shortHeader = element.shortHeader;
  return QStringLiteral("text face \"") + narrow(payload, 2, shortHeader ? 16 : 32) +
         QString::asprintf("\", width %d, height %d, rotation %d, flags 0x%x, %d text bytes \"", payload.i16(shortHeader ? 18 : 34),
                           payload.i16(shortHeader ? 20 : 36), payload.i16(shortHeader ? 24 : 40),
                           static_cast<uint32_t>(element.flags), element.length) +
         DriverText::text(payload, codePage) + QLatin1Char('"');
}

// What follows the command and size of an element escape's line.
QString elementText(int command, const ByteRecord& payload) {
  switch (command) {
    case 6096:
      return QString::asprintf("box thickness %d x %d, line style 0x%x, radius %d, fill style 0x%x", payload.i16(2), payload.i16(4),
                               static_cast<uint32_t>(payload.i32(6)), payload.i16(10), static_cast<uint32_t>(payload.i32(12)));
    case 6129: return QStringLiteral("line %1, line style %2").arg(payload.i16(2)).arg(hex(payload.i32(4)));
    case 6130:
      return QStringLiteral("ellipse thickness %1, line style %2, fill style %3")
          .arg(payload.i16(2)).arg(hex(payload.i32(4))).arg(hex(payload.i32(8)));
    case 6131: return QStringLiteral("inverse area, erase %1").arg(payload.i16(2));
    case 6116:
      return QStringLiteral("bitmap %1 x %2, %3 bytes a row, coding %4, %5 data bytes")
          .arg(payload.i16(2)).arg(payload.i16(4)).arg(payload.i16(6)).arg(payload.i16(8)).arg(payload.i32(10));
    case 6097:
      // At most the first 32 bytes are shown, which keeps the line short for a large block.
      return QStringLiteral("barcode command block ") +
             QString::fromLatin1(QByteArray(payload.data(), std::min(payload.size(), 32)).toHex(' '));
    case 6114:
      return QStringLiteral("memory-card graphic %1/%2, rotation %3, mirror %4 %5, factors %6 x %7")
          .arg(payload.i16(2)).arg(payload.i16(4)).arg(payload.i16(6)).arg(payload.i16(8)).arg(payload.i16(10))
          .arg(payload.i16(12)).arg(payload.i16(14));
    // An element record carries no code page, so the text is read in the default one; a kText
    // record brings its own.
    case 6115: return textLine(payload);
    case 6098:
      return QString::asprintf("page header: copies %d, parameter %d = %d, incomplete %d, RFID read %d", payload.i32(2),
                               payload.i16(6), payload.i16(8), payload.i16(10), payload.i16(12));
    case 6143:
      return QStringLiteral("job start: kind %1, store variant %2, name \"%3\", flags %4")
          .arg(payload.i16(2)).arg(payload.i16(4)).arg(narrow(payload, 6, 260)).arg(hex(payload.i16(266)));
    case 6120:
      return QStringLiteral("export header: to form %1, name \"%2\", variant %3")
          .arg(payload.i16(2)).arg(narrow(payload, 4, 16).toHtmlEscaped()).arg(payload.i16(84));
    case 6121:
      return QStringLiteral("variable %1 \"%2\": kind %3, length %4, value \"%5\", prefix \"%6\", suffix \"%7\", step %8, flags %9")
          .arg(payload.i16(9)).arg(narrow(payload, 11, 32)).arg(payload.i16(4)).arg(payload.i16(2))
          .arg(narrow(payload, 43, 32), narrow(payload, 107, 32), narrow(payload, 139, 32))
          .arg(payload.i16(173)).arg(hex(payload.i16(305)));
    case 6144:
      // The packet gives the byte count of this part at offset 10, and the text itself starts at
      // 12.
      return QStringLiteral("long text of variable %1, part %2: \"%3\"")
          .arg(payload.i16(6)).arg(payload.i16(8)).arg(narrow(payload, 12, payload.i16(10)));
    // An unknown command adds nothing here, but its line still shows the command and size that
    // elementLine() puts in front.
    default: return {};
  }
}

// The payload of an element or text record, whose head holds its length at byte 2; nullopt with
// the reason when the record does not hold it.
std::optional<ByteRecord> recordPayload(const ByteRecord& body, const char* what, QString* error) {
  // The length field fills bytes 2 to 5, so it is read only when the whole 6-byte head is there; a
  // shorter body reports a length of 0.
  const uint32_t length = body.size() < kElementHead ? 0 : static_cast<uint32_t>(body.i32(2));
  // The size test comes first so that the subtraction cannot go below zero. A 10-byte body may
  // claim up to 4 payload bytes; a negative length turns into a huge unsigned one and is refused.
  if (body.size() < kElementHead || length > static_cast<uint32_t>(body.size() - kElementHead)) {
    fail(error, QStringLiteral("%1 record of %2 bytes holds no payload of %3").arg(QLatin1String(what)).arg(body.size()).arg(length));
    return std::nullopt;
  }
  return view(body.data() + kElementHead, length);
}

std::optional<QString> elementLine(const ByteRecord& body, QString* error) {
  const std::optional<ByteRecord> payload = recordPayload(body, "an element", error);
  if (!payload)
    return std::nullopt;
  // Whatever follows the payload is the extra text: in a 31-byte body with a 20-byte payload it
  // starts at 26 and is 5 bytes long. recordPayload() has made sure that this start is not past
  // the end.
  const qsizetype afterAt = kElementHead + qsizetype(payload->size());
  return QString::asprintf("%d %d bytes: ", body.i16(0), payload->size()) + elementText(body.i16(0), *payload) +
         QString::fromUtf8(body.data() + afterAt, body.size() - afterAt);
}

std::optional<QString> textElementLine(const ByteRecord& body, QString* error) {
  const std::optional<ByteRecord> payload = recordPayload(body, "a text", error);
  if (!payload)
    return std::nullopt;
  // The first word holds the code page here, where an element record has its command, so the
  // command number is written out as 6115.
  return QString::asprintf("6115 %d bytes: ", payload->size()) + textLine(*payload, body.u16(0));
}

std::optional<QString> line(char kind, const ByteRecord& body, qsizetype at, QString* error) {
  // A break means that the body's size does not suit its kind and leads to the message below the
  // switch; the other cases return and set their own reason.
  switch (kind) {
    case kLine: return QString::fromUtf8(body.data(), body.size());
    case kHeader:
      if (body.size() < kHeaderHead) break;
      return headerLine(body);
    case kElement: return elementLine(body, error);
    case kText: return textElementLine(body, error);
    case kDone:
      if (body.size() != 2) break;
      return QStringLiteral("%1 done").arg(body.u16(0));
    default:
      // The kind is shown as a number because the byte may not be printable, and going through
      // uint8_t makes 0xFF read 255 instead of -1.
      fail(error, QStringLiteral("an unknown record kind %1 at byte %2").arg(static_cast<int>(static_cast<uint8_t>(kind))).arg(at));
      return std::nullopt;
  }
  fail(error, QStringLiteral("a record of kind %1 with %2 bytes at byte %3").arg(QLatin1Char(kind)).arg(body.size()).arg(at));
  return std::nullopt;
}

}  // namespace

void appendLine(QByteArray& out, const QString& text) {
  const qsizetype body = begin(out, kLine);
  out.append(text.toUtf8());
  end(out, body);
}

void appendHeader(QByteArray& out, const ByteRecord& payload, const QRect& band, int answer, bool banded) {
  const qsizetype body = begin(out, kHeader);
  // QRect's right() and bottom() are the last pixels inside, so 1 is added to store the edges just
  // outside: a band from 0 with width 100 is stored as 0 and 100. headerLine() reads the values in
  // this order.
  for (const int value : {band.left(), band.top(), band.right() + 1, band.bottom() + 1, answer})
    appendLe32(out, static_cast<uint32_t>(value));
  out.append(banded ? '\1' : '\0');
  out.append(payload.data(), payload.size());
  end(out, body);
}

void appendElement(QByteArray& out, int command, const ByteRecord& payload, const QString& after) {
  const qsizetype body = begin(out, kElement);
  appendLe16(out, static_cast<uint16_t>(command));
  appendLe32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload.data(), payload.size());
  // This text has no length of its own and is taken to run to the end of the body, so nothing may
  // be appended after it.
  if (!after.isEmpty())
    out.append(after.toUtf8());
  end(out, body);
}

void appendText(QByteArray& out, const ByteRecord& payload, int codePage) {
  const qsizetype body = begin(out, kText);
  appendLe16(out, static_cast<uint16_t>(codePage));
  appendLe32(out, static_cast<uint32_t>(payload.size()));
  out.append(payload.data(), payload.size());
  end(out, body);
}

void appendDone(QByteArray& out, int command) {
  const qsizetype body = begin(out, kDone);
  appendLe16(out, static_cast<uint16_t>(command));
  end(out, body);
}

std::optional<QStringList> read(const QByteArray& bytes, QString* error) {
  if (bytes.size() > kMaxLogBytes) {
    fail(error, QStringLiteral("an escape log of %1 bytes is too large").arg(bytes.size()));
    return std::nullopt;
  }
  // The size is tested first so that memcmp does not read past the end of a shorter buffer.
  if (bytes.size() < qsizetype(sizeof kSignature) || std::memcmp(bytes.constData(), kSignature, sizeof kSignature) != 0) {
    fail(error, QStringLiteral("not an escape log"));
    return std::nullopt;
  }
  QStringList lines;
  qsizetype at = sizeof kSignature;
  while (at < bytes.size()) {
    // With a whole head present, the count of bytes left after it, used below, cannot be negative.
    if (bytes.size() - at < kRecordHead) {
      fail(error, QStringLiteral("a record cut short at byte %1").arg(at));
      return std::nullopt;
    }
    if (lines.size() >= kMaxLines) {
      fail(error, QStringLiteral("an escape log of more than %1 lines").arg(kMaxLines));
      return std::nullopt;
    }
    const char kind = bytes[at];
    const uint32_t length = qFromLittleEndian<uint32_t>(bytes.constData() + at + 1);
    // The length comes from the log itself, so it is checked against the bytes left before a view
    // of the body is made.
    if (length > static_cast<uint64_t>(bytes.size() - at - kRecordHead)) {
      fail(error, QStringLiteral("a record of %1 bytes with %2 left").arg(length).arg(bytes.size() - at - kRecordHead));
      return std::nullopt;
    }
    auto text = line(kind, view(bytes.constData() + at + kRecordHead, length), at, error);
    // line() has already stored the reason in error.
    if (!text)
      return std::nullopt;
    lines.append(std::move(*text));
    // Each step covers at least the 5 bytes of the head, so the loop ends even when bodies are
    // empty; a done record takes 5 + 2 = 7 bytes.
    at += kRecordHead + qsizetype(length);
  }
  return lines;
}

std::optional<QStringList> readFile(const QString& path, QString* error) {
  const auto bytes = DriverText::readBounded(path, kMaxLogBytes, "an escape log", error);
  return bytes ? read(*bytes, error) : std::nullopt;
}

}  // namespace DriverLog
