#pragma once
// Conversions the text files share: the 720-dpi resolution record in which point sizes (tenths of a
// point) are dots, the code page of narrow text by its character set, and the Arabic range that
// needs shaping.

#include "core/TXY.h"
#include "platform/GdiTypes.h"

#include <QString>

namespace textconv {

inline TXY Make720() {
  TXY t;
  t.SetupRes(720, 720);
  return t;
}

// The code page of narrow text in a character set; 1252 for sets without one of their own.
inline int CharSetCodePage(int charSet) {
  switch (charSet) {
  case 128: return 932;
  case 129: return 949;
  case 134: return 936;
  case 136: return 950;
  case 161: return 1253;
  case 162: return 1254;
  case 177: return 1255;
  case 178: return 1256;
  case 186: return 1257;
  case 204: return 1251;
  case 222: return 874;
  case 238: return 1250;
  default: return 1252;
  }
}

inline bool HasArabic(const QString& text) {
  for (QChar c : text) {
    if (c.unicode() >= 0x060C && c.unicode() <= 0x066C)
      return true;
  }
  return false;
}

// The face whose Arabic text is measured with a stand-in and shaped before it is sent.
inline const QString& ArabicPrinterFace() {
  static const QString face = QStringLiteral("TARVEK Swiss Unicode");
  return face;
}

// The font a text is measured with: the Arabic printer face gives way to its stand-in when the text
// holds Arabic.
inline LOGFONT MeasuringFont(LOGFONT font, const QString& text) {
  if (font.FaceName().compare(ArabicPrinterFace(), Qt::CaseInsensitive) == 0 && HasArabic(text))
    font.SetFaceName(QStringLiteral("Swis721 BT"));
  return font;
}

}  // namespace textconv
