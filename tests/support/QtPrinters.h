#pragma once
// How GoogleTest prints Qt's values and the tables' rows in a failed check: strings and bytes as
// quoted text, a list as its items, a picture as its size and format, a colour as its name, a label
// value as its text, an enumeration of the program's (a scoped one, which does not turn into a
// number by itself) as its number, and a table's row as its name, rather than their bytes. Every test source includes it first
// (tests/CMakeLists.txt), so that all of a program's checks print such a value the same way.

#include "outside/common/TVoraContents.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMetaEnum>
#include <QString>
#include <QStringList>

#include <gtest/gtest-printers.h>

#include <ostream>
#include <string>
#include <type_traits>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i)
    *out << (i ? ", " : "") << '"' << texts[i].toStdString() << '"';
  *out << '}';
}

// Printable ASCII as it stands, every other byte as \xNN.
inline void PrintTo(const QByteArray& bytes, std::ostream* out) {
  static const char digits[] = "0123456789abcdef";
  *out << '"';
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\')
      *out << c;
    else
      *out << "\\x" << digits[byte >> 4] << digits[byte & 0xf];
  }
  *out << '"';
}

inline void PrintTo(const QList<QByteArray>& list, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < list.size(); ++i) {
    *out << (i ? ", " : "");
    PrintTo(list[i], out);
  }
  *out << '}';
}

inline void PrintTo(const QImage& image, std::ostream* out) {
  if (image.isNull()) {
    *out << "null image";
    return;
  }
  const char* format = QMetaEnum::fromType<QImage::Format>().valueToKey(image.format());
  *out << image.width() << " x " << image.height() << " image, " << (format ? format : "unknown format");
}

inline void PrintTo(const QColor& color, std::ostream* out) {
  *out << (color.isValid() ? color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString()
                           : std::string("invalid colour"));
}

// Narrow text (bytes of the ANSI code page) prints as its bytes, wide text as its characters.
inline void PrintTo(const TVoraContents& text, std::ostream* out) {
  *out << (text.IsWide() ? "wide " : "narrow ");
  if (text.IsWide())
    PrintTo(text.GetWide(), out);
  else
    PrintTo(text.GetNarrow(), out);
}

template <typename Enumeration>
  requires(std::is_enum_v<Enumeration> && !std::is_convertible_v<Enumeration, int>)
void PrintTo(const Enumeration& value, std::ostream* out) {
  *out << +static_cast<std::underlying_type_t<Enumeration>>(value);
}

// A row of a table of cases (a struct of the source's own, with a name) prints as its name. The
// source's own PrintTo of a row, where it has one, comes first. A test source's own types live in
// its unnamed namespace, where GoogleTest looks for their printers: the printers above are named
// there too.
namespace {
using ::PrintTo;
template <typename Row>
  requires requires(const Row& row) { row.name; }
void PrintTo(const Row& row, std::ostream* out) {
  *out << ::testing::PrintToString(row.name);
}
}  // namespace
