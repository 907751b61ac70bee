#pragma once
// The records and constants of the Windows drawing interface that code written against device
// contexts passes around: font descriptions and metrics, character widths, transforms, bitmap
// headers and the numeric values of modes and flags. Layouts and values are those of Windows, so that
// records stored in files keep their meaning.

#include <cstdint>
#include <cstring>

#include <QString>

// A font description. The face name is narrow text in the ANSI code page, as stored in files.
struct LOGFONT {
  int32_t lfHeight = 0;       // < 0: character height, > 0: cell height, 0: a default size
  int32_t lfWidth = 0;        // average character width, 0 for the face's own proportions
  int32_t lfEscapement = 0;   // angle of the baseline, tenths of a degree counter-clockwise
  int32_t lfOrientation = 0;  // angle of each character; this layer draws characters along the baseline
  int32_t lfWeight = 0;       // 0 default, 400 normal, 700 bold
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[32] = {};

  QString FaceName() const { return QString::fromLatin1(lfFaceName, qstrnlen(lfFaceName, sizeof lfFaceName)); }
  // The face as users know its family: without the foundry in brackets that the font database adds
  // to the names of families that more than one foundry makes ("C059 [UKWN]" shows as "C059").
  QString FamilyName() const {
    const QString face = FaceName();
    const qsizetype foundry = face.lastIndexOf(QLatin1String(" ["));
    return foundry > 0 && face.endsWith(QLatin1Char(']')) ? face.left(foundry) : face;
  }
  void SetFaceName(const QString& face) {
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    const QByteArray bytes = face.toLatin1().left(sizeof lfFaceName - 1);
    std::memcpy(lfFaceName, bytes.constData(), static_cast<size_t>(bytes.size()));
  }
};

struct TEXTMETRIC {
  int32_t tmHeight = 0;
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 0;
  int32_t tmDigitizedAspectY = 0;
  uint8_t tmFirstChar = 0;
  uint8_t tmLastChar = 0;
  uint8_t tmDefaultChar = 0;
  uint8_t tmBreakChar = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

// Widths of one character: A the space before the glyph (negative when it overhangs to the left),
// B the glyph's own width, C the space after it. A + B + C is the advance.
struct ABC {
  int32_t abcA = 0;
  uint32_t abcB = 0;
  int32_t abcC = 0;
};

// A world transform: x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
struct XFORM {
  float eM11 = 1, eM12 = 0, eM21 = 0, eM22 = 1, eDx = 0, eDy = 0;
};

#pragma pack(push, 2)
struct BITMAPINFOHEADER {
  uint32_t biSize = 40;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // > 0 bottom-up rows, < 0 top-down
  uint16_t biPlanes = 1;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;  // BI_RGB only here
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Results of GetCharacterPlacement. The caller sizes the arrays it wants (nGlyphs entries) and
// leaves null those it does not.
struct GCP_RESULTS {
  uint32_t lStructSize = 36;
  char* lpOutString = nullptr;
  uint32_t* lpOrder = nullptr;  // per character: its position in display order
  int32_t* lpDx = nullptr;      // per displayed glyph: its advance, in display order
  int32_t* lpCaretPos = nullptr;
  char* lpClass = nullptr;
  uint16_t* lpGlyphs = nullptr;
  uint32_t nGlyphs = 0;
  int32_t nMaxFit = 0;
};

namespace Gdi {
// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mix modes of SetROP2.
constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

// Raster operations of BitBlt and friends.
constexpr uint32_t SRCCOPY = 0x00CC0020;
constexpr uint32_t SRCPAINT = 0x00EE0086;
constexpr uint32_t SRCAND = 0x008800C6;
constexpr uint32_t SRCINVERT = 0x00660046;
constexpr uint32_t SRCERASE = 0x00440328;
constexpr uint32_t NOTSRCCOPY = 0x00330008;
constexpr uint32_t NOTSRCERASE = 0x001100A6;
constexpr uint32_t MERGEPAINT = 0x00BB0226;
constexpr uint32_t PATCOPY = 0x00F00021;
constexpr uint32_t PATINVERT = 0x005A0049;
constexpr uint32_t DSTINVERT = 0x00550009;
constexpr uint32_t BLACKNESS = 0x00000042;
constexpr uint32_t WHITENESS = 0x00FF0062;

// Stretch modes.
constexpr int BLACKONWHITE = 1;
constexpr int WHITEONBLACK = 2;
constexpr int COLORONCOLOR = 3;
constexpr int HALFTONE = 4;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Graphics modes and ModifyWorldTransform.
constexpr int GM_COMPATIBLE = 1;
constexpr int GM_ADVANCED = 2;
constexpr int MWT_IDENTITY = 1;
constexpr int MWT_LEFTMULTIPLY = 2;
constexpr int MWT_RIGHTMULTIPLY = 3;

// Arc directions.
constexpr int AD_COUNTERCLOCKWISE = 1;
constexpr int AD_CLOCKWISE = 2;

// Text alignment.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned TA_RTLREADING = 256;
constexpr unsigned GDI_ERROR = 0xFFFFFFFFu;

// ExtTextOut options.
constexpr unsigned ETO_OPAQUE = 0x0002;
constexpr unsigned ETO_CLIPPED = 0x0004;

// GetFontLanguageInfo and GetCharacterPlacement flags.
constexpr uint32_t GCP_DBCS = 0x0001;
constexpr uint32_t GCP_REORDER = 0x0002;
constexpr uint32_t GCP_USEKERNING = 0x0008;
constexpr uint32_t GCP_GLYPHSHAPE = 0x0010;
constexpr uint32_t GCP_LIGATE = 0x0020;
constexpr uint32_t GCP_DIACRITIC = 0x0100;
constexpr uint32_t GCP_KASHIDA = 0x0400;

// Character sets.
constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int SYMBOL_CHARSET = 2;
constexpr int HEBREW_CHARSET = 177;
constexpr int ARABIC_CHARSET = 178;

// Font weights and precisions.
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int OUT_TT_PRECIS = 4;
constexpr int OUT_TT_ONLY_PRECIS = 7;
constexpr int DRAFT_QUALITY = 1;

// Font types reported by font enumeration.
constexpr int RASTER_FONTTYPE = 0x0001;
constexpr int DEVICE_FONTTYPE = 0x0002;
constexpr int TRUETYPE_FONTTYPE = 0x0004;

// Path point types.
constexpr uint8_t PT_CLOSEFIGURE = 0x01;
constexpr uint8_t PT_LINETO = 0x02;
constexpr uint8_t PT_BEZIERTO = 0x04;
constexpr uint8_t PT_MOVETO = 0x06;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;
}  // namespace Gdi
