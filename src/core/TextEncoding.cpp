/*
 * Converts text between wide, code-page and UTF-8 forms through CodePages and Qt, and compares
 * wide texts. GetMBString and FirstUnwritableCharacter choose the code page through the same
 * helper, so the check matches what the conversion will write.
 */
#include "core/TextEncoding.h"

#include "platform/CodePages.h"

#include <algorithm>
#include <cstring>

namespace {

// The code page of a font's character set. The Vietnamese set is not among them and, like every
// other, gets the ANSI code page.
int CodePageOfCharset(unsigned char charset) {
  constexpr unsigned char kVietnameseCharset = 163;
  return charset == kVietnameseCharset ? CodePages::ansiCodePage() : CodePages::fromCharset(charset);
}

}  // namespace

std::string NarrowString(const QString& text) { return CodePages::toNarrow(text).toStdString(); }

std::string NarrowString(const TVoraContents& text) { return text.GetNarrow().toStdString(); }

std::string GetMBString(const TVoraContents& text, unsigned char charset) {
  const QByteArray bytes =
      text.IsWide() ? CodePages::toNarrow(text.GetWide(), CodePageOfCharset(charset)) : text.GetNarrow();
  return bytes.toStdString();
}

QString FirstUnwritableCharacter(const QString& text, unsigned char charset) {
  const int codePage = CodePageOfCharset(charset);
  for (qsizetype at = 0; at < text.size();) {
    // A surrogate pair has to be converted as one character, since neither half means anything
    // alone: U+1F600 is two units, so length is 2. A high surrogate at the very end is tested as a
    // single unit.
    const qsizetype length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    const QStringView character = QStringView(text).mid(at, length);
    bool lossless = true;
    CodePages::toNarrow(character, codePage, &lossless);
    if (!lossless)
      return character.toString();
    at += length;
  }
  return {};
}

bool GetUtf8(const TVoraContents& text, char* buffer, int bufferSize) {
  const QByteArray utf8 = text.GetWide().toUtf8();
  if (bufferSize < 0 || utf8.size() + 1 > bufferSize)
    return false;
  // The extra byte copies the zero that QByteArray keeps behind its data. "é" takes two bytes, so
  // it needs a buffer of three.
  std::memcpy(buffer, utf8.constData(), static_cast<size_t>(utf8.size()) + 1);
  return true;
}

void DecodeUtf8(const char* utf8, char16_t* out, int maxChars) {
  if (maxChars <= 0)
    return;
  const QString wide = QString::fromUtf8(utf8);
  const int copied = static_cast<int>(std::min<qsizetype>(wide.size(), maxChars));
  // Text that fills out leaves no room for a zero: "abcd" with maxChars 4 ends unterminated, so
  // readers must go by the count.
  std::copy_n(wide.utf16(), copied, out);
  std::fill(out + copied, out + maxChars, u'\0');
}

int UStrCmp(const QString* a, const QString* b) {
  if (!a || !b)
    return a == b ? 0 : (a ? -1 : 1);
  const int c = QStringView(*a).compare(QStringView(*b), Qt::CaseSensitive);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool IsAnsiLeadByte(unsigned char byte) {
  // Code page 932 has two ranges because the bytes between them are single characters: 0xB1 is a
  // half-width katakana there but a lead byte in 936.
  switch (CodePages::ansiCodePage()) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    default:
      return false;
  }
}
