/*
 * Fills a font's LOGFONT record and maps Windows stock object numbers to pens and brushes. The
 * stock functions build a new value on each call, so callers share no object.
 */
#include "platform/GdiObjects.h"

// 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11; the minus sign makes it a character
// height.
TFont::TFont() : TFont(QStringLiteral("Arial"), -11) {}

TFont::TFont(const QString& face, int height, int width, int escapement, int orientation, int weight, bool italic,
             bool underline, bool strikeOut, int charSet) {
  logFont_.lfHeight = height;
  logFont_.lfWidth = width;
  logFont_.lfEscapement = escapement;
  logFont_.lfOrientation = orientation;
  logFont_.lfWeight = weight;
  logFont_.lfItalic = italic ? 1 : 0;
  logFont_.lfUnderline = underline ? 1 : 0;
  logFont_.lfStrikeOut = strikeOut ? 1 : 0;
  logFont_.lfCharSet = static_cast<uint8_t>(charSet);
  logFont_.SetFaceName(face);
}

TPen StockPen(int index) {
  switch (index) {
  case Gdi::WHITE_PEN:
    return TPen(TColor::White);
  case Gdi::NULL_PEN:
    return TPen::Null();
  // BLACK_PEN and numbers not listed above both end up here.
  default:
    return TPen(TColor::Black);
  }
}

TBrush StockBrush(int index) {
  switch (index) {
  case Gdi::LTGRAY_BRUSH:
    return TBrush(TColor(192, 192, 192));
  case Gdi::GRAY_BRUSH:
    return TBrush(TColor(128, 128, 128));
  case Gdi::DKGRAY_BRUSH:
    return TBrush(TColor(64, 64, 64));
  case Gdi::BLACK_BRUSH:
    return TBrush(TColor::Black);
  case Gdi::NULL_BRUSH:
    return TBrush::Null();
  default:
    return TBrush(TColor::White);
  }
}
