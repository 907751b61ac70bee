#include "core/JobFileReader.h"

#include "platform/CodePages.h"

#include <QByteArray>

#include <algorithm>

namespace {

constexpr char kLineFeed = '\n';
constexpr char kReturn = '\r';

// A byte that starts a character of UTF-8 text (anything but a continuation byte).
bool StartsUtf8Character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

} // namespace

JobFileReader::JobFileReader(QIODevice& device) : Device(device) {
  const QByteArray head = Device.peek(3);
  if (head.startsWith("\xFF\xFE")) {
    Kind = Encoding::Utf16;
    Device.skip(2);
  } else if (head.startsWith("\xEF\xBB\xBF")) {
    Kind = Encoding::Utf8;
    Device.skip(3);
  }
  bUtf8Text = Kind == Encoding::Utf8 || (Kind == Encoding::EightBit && CodePages::systemCharset() == "UTF-8");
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
    const bool starts = !bUtf8Text || StartsUtf8Character(byte);
    if (starts && characters == kMaxLineLength && byte != kLineFeed)
      break;
    Device.skip(1);
    if (byte == kLineFeed) {
      endedByLineFeed = true;
      break;
    }
    bytes.append(byte);
    characters += starts ? 1 : 0;
  }
  bContinued = !endedByLineFeed && characters >= kMaxLineLength && !Device.atEnd();
  if (endedByLineFeed && bytes.endsWith(kReturn))
    bytes.chop(1);
  piece = bUtf8Text ? QString::fromUtf8(bytes) : CodePages::systemToWide(bytes);
  return endedByLineFeed || !bytes.isEmpty();
}
