/*
 * Converts comma-separated decimal codes to the bytes they stand for. Output and comparison both
 * go through MakeString, so "72", "072" and "328" compare as equal.
 */
#include "variables/TBinaryPicture.h"

#include "core/AsciiChars.h"

#include <QByteArray>

#include <algorithm>

#include <cctype>

namespace {

// The item's integer as a character code: the low eight bits of the number it starts with.
char ItemCode(QByteArrayView item) {
  qsizetype i = 0;
  while (i < item.size() && std::isspace(static_cast<unsigned char>(item[i])))
    ++i;
  bool negative = false;
  if (i < item.size() && (item[i] == '-' || item[i] == '+'))
    negative = item[i++] == '-';
  unsigned code = 0;
  // Reducing at each digit keeps code below 256, so a long item cannot overflow: "300" runs
  // through 3, 30 and 44.
  for (; i < item.size() && IsAsciiDigit(item[i]); ++i)
    code = (code * 10 + static_cast<unsigned>(item[i] - '0')) % 256;
  // "-1" gives 255; the outer modulo is for "-0", where 256 - 0 must become 0.
  return static_cast<char>(negative ? (256 - code) % 256 : code);
}

}  // namespace

bool TBinaryPicture::StringOK(const TVoraContents& value) {
  const QString text = value.GetWide();
  return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return (c >= u'0' && c <= u'9') || c == u','; });
}

int TBinaryPicture::MakeString(const TVoraContents& value, TVoraContents& out) {
  QByteArray data;
  // An empty item still yields a zero byte, so "1,,2" becomes the bytes 1, 0, 2.
  for (const QByteArrayView item : value.GetNarrow().split(','))
    data += ItemCode(item);
  out = TVoraContents(data);
  return 1;
}

int TBinaryPicture::SetOutputValue(const TVoraContents& in, TVoraContents& out, TPicture* /*inputPicture*/) {
  MakeString(in, out);
  return 0;
}

int TBinaryPicture::CompareValues(const TVoraContents& a, const TVoraContents& b) {
  TVoraContents first, second;
  MakeString(a, first);
  MakeString(b, second);
  const int order = first.GetNarrow().compare(second.GetNarrow());
  return order > 0 ? 1 : (order < 0 ? -1 : 0);
}
