#include "core/JobFileReader.h"

#include "platform/CodePages.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';
constexpr qint64 kScanChunk = 64 * 1024;

// Whether the rest of a seekable device is valid UTF-8; reads it through and goes back.
bool RestIsUtf8(QIODevice& device) {
  const qint64 start = device.pos();
  Utf8Scan scan;
  for (QByteArray chunk = device.read(kScanChunk); !chunk.isEmpty() && scan.IsValid(); chunk = device.read(kScanChunk))
    for (const char byte : chunk)
      scan.Take(byte);
  scan.End();
  device.seek(start);
  return scan.IsValid();
}

} // namespace

bool Utf8Scan::Continues(char byte) const {
  const unsigned char b = static_cast<unsigned char>(byte);
  return Pending > 0 && b >= Low && b <= High;
}

void Utf8Scan::Take(char byte) {
  const unsigned char b = static_cast<unsigned char>(byte);
  if (Continues(byte)) {
    --Pending;
    Low = 0x80;
    High = 0xBF;
    return;
  }
  bValid = bValid && Pending == 0;
  Pending = 0;
  Low = 0x80;
  High = 0xBF;
  if (b < 0x80)
    return;
  // The lead byte says how many continuation bytes follow and, where overlong forms, surrogates or
  // code points past U+10FFFF lie close, the range of the first of them.
  if (b >= 0xC2 && b <= 0xDF)
    Pending = 1;
  else if (b >= 0xE0 && b <= 0xEF)
    Pending = 2;
  else if (b >= 0xF0 && b <= 0xF4)
    Pending = 3;
  else
    bValid = false;
  if (b == 0xE0)
    Low = 0xA0;
  else if (b == 0xED)
    High = 0x9F;
  else if (b == 0xF0)
    Low = 0x90;
  else if (b == 0xF4)
    High = 0x8F;
}

void Utf8Scan::End() {
  bValid = bValid && Pending == 0;
  Pending = 0;
}

JobFileReader::JobFileReader(QIODevice& device) : Device(device) {
  const QByteArray head = Device.peek(3);
  if (head.startsWith("\xFF\xFE")) {
    Kind = Encoding::Utf16;
    Device.skip(2);
  } else if (head.startsWith("\xEF\xBB\xBF")) {
    Kind = Encoding::Utf8;
    Device.skip(3);
  }
  // An unmarked file is UTF-8 when all of it is. One that can only be read once is taken for UTF-8
  // until a byte shows otherwise; the lines from there on are read in the other code page.
  bUtf8Text = Kind == Encoding::Utf8 || (Kind == Encoding::EightBit && (Device.isSequential() || RestIsUtf8(Device)));
}

bool JobFileReader::IsMacroLine(const QString& line) {
  if (line.startsWith(QLatin1Char(';')))
    return false;
  return std::any_of(line.begin(), line.end(), [](QChar c) { return c != QLatin1Char(' '); });
}

bool JobFileReader::NextLine(QString& line, int& number) {
  QString piece;
  while (true) {
    if (!bContinued)
      ++LineNumber;
    if (!ReadPiece(piece))
      return false;
    if (IsMacroLine(piece)) {
      line = piece;
      number = LineNumber;
      return true;
    }
  }
}

bool JobFileReader::ReadPiece(QString& piece) {
  return Kind == Encoding::Utf16 ? ReadUtf16Piece(piece) : ReadByteWisePiece(piece);
}

bool JobFileReader::ReadUtf16Piece(QString& piece) {
  piece.clear();
  bool endedByLineFeed = false;
  char pair[2];
  while (piece.size() < kMaxLineLength && Device.read(pair, 2) == 2) {
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(pair[0]) |
                                                (static_cast<unsigned char>(pair[1]) << 8));
    if (unit == u'\n') {
      endedByLineFeed = true;
      break;
    }
    if (unit != u'\r')
      piece.append(QChar(unit));
  }
  bContinued = !endedByLineFeed && piece.size() >= kMaxLineLength;
  return endedByLineFeed || !piece.isEmpty();
}

bool JobFileReader::ReadByteWisePiece(QString& piece) {
  QByteArray bytes;
  int characters = 0;
  bool endedByLineFeed = false;
  char byte = 0;
  while (Device.peek(&byte, 1) == 1) {
    const bool starts = !bUtf8Text || !Scan.Continues(byte);
    if (starts && characters == kMaxLineLength && byte != kLineFeed) {
      // A character cut short by the next one is no UTF-8.
      Scan.End();
      break;
    }
    Device.skip(1);
    Scan.Take(byte);
    if (byte == kLineFeed) {
      endedByLineFeed = true;
      break;
    }
    bytes.append(byte);
    characters += starts ? 1 : 0;
  }
  if (Device.atEnd())
    Scan.End();
  bUtf8Text = bUtf8Text && (Kind == Encoding::Utf8 || Scan.IsValid());
  bContinued = !endedByLineFeed && characters >= kMaxLineLength && !Device.atEnd();
  if (endedByLineFeed && bytes.endsWith(kReturn))
    bytes.chop(1);
  piece = bUtf8Text ? QString::fromUtf8(bytes) : CodePages::eightBitToWide(bytes);
  return endedByLineFeed || !bytes.isEmpty();
}
