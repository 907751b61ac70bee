#pragma once
// Pens, brushes and fonts as the class library offers them: small value objects that a device
// context selects. They carry the Windows description; the context turns it into Qt's at drawing time.

#include "platform/TColor.h"
#include "platform/GdiTypes.h"

namespace Gdi {
// Pen styles.
constexpr uint32_t PS_SOLID = 0;
constexpr uint32_t PS_DASH = 1;
constexpr uint32_t PS_DOT = 2;
constexpr uint32_t PS_DASHDOT = 3;
constexpr uint32_t PS_DASHDOTDOT = 4;
constexpr uint32_t PS_NULL = 5;
constexpr uint32_t PS_INSIDEFRAME = 6;
constexpr uint32_t PS_STYLE_MASK = 0x0000000F;
constexpr uint32_t PS_ENDCAP_ROUND = 0x00000000;
constexpr uint32_t PS_ENDCAP_SQUARE = 0x00000100;
constexpr uint32_t PS_ENDCAP_FLAT = 0x00000200;
constexpr uint32_t PS_ENDCAP_MASK = 0x00000F00;
constexpr uint32_t PS_JOIN_ROUND = 0x00000000;
constexpr uint32_t PS_JOIN_BEVEL = 0x00001000;
constexpr uint32_t PS_JOIN_MITER = 0x00002000;
constexpr uint32_t PS_JOIN_MASK = 0x0000F000;
constexpr uint32_t PS_COSMETIC = 0x00000000;
constexpr uint32_t PS_GEOMETRIC = 0x00010000;

// Brush styles and hatches.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HOLLOW = BS_NULL;
constexpr int BS_HATCHED = 2;
constexpr int HS_HORIZONTAL = 0;  // -----
constexpr int HS_VERTICAL = 1;    // |||||
constexpr int HS_FDIAGONAL = 2;   // \\\\\ (downwards from left to right)
constexpr int HS_BDIAGONAL = 3;   // ///// (upwards from left to right)
constexpr int HS_CROSS = 4;       // +++++
constexpr int HS_DIAGCROSS = 5;   // xxxxx
}  // namespace Gdi

class TPen {
public:
  // A black cosmetic pen one unit wide.
  TPen() = default;
  TPen(TColor color, int width = 1, uint32_t style = Gdi::PS_SOLID) : color_(color), width_(width), style_(style) {}
  static TPen Null() { return TPen(TColor::Black, 0, Gdi::PS_NULL); }

  TColor Color() const { return color_; }
  int Width() const { return width_; }
  uint32_t Style() const { return style_; }
  uint32_t BaseStyle() const { return style_ & Gdi::PS_STYLE_MASK; }
  bool IsNull() const { return BaseStyle() == Gdi::PS_NULL; }
  bool IsGeometric() const { return (style_ & Gdi::PS_GEOMETRIC) != 0; }

private:
  TColor color_ = TColor::Black;
  int width_ = 1;
  uint32_t style_ = Gdi::PS_SOLID;
};

class TBrush {
public:
  // A white solid brush, the default of a device context.
  TBrush() = default;
  explicit TBrush(TColor color) : color_(color) {}
  TBrush(TColor color, int hatch) : color_(color), style_(Gdi::BS_HATCHED), hatch_(hatch) {}
  static TBrush Null() {
    TBrush b;
    b.style_ = Gdi::BS_NULL;
    return b;
  }

  TColor Color() const { return color_; }
  int Style() const { return style_; }
  int Hatch() const { return hatch_; }
  bool IsNull() const { return style_ == Gdi::BS_NULL; }

private:
  TColor color_ = TColor::White;
  int style_ = Gdi::BS_SOLID;
  int hatch_ = 0;
};

class TFont {
public:
  TFont();  // the default font of a device context: Arial, 8 points at 96 dpi
  explicit TFont(const LOGFONT& description) : logFont_(description) {}
  TFont(const QString& face, int height, int width = 0, int escapement = 0, int orientation = 0,
        int weight = Gdi::FW_NORMAL, bool italic = false, bool underline = false, bool strikeOut = false,
        int charSet = Gdi::DEFAULT_CHARSET);

  const LOGFONT& GetObject() const { return logFont_; }
  void GetObject(LOGFONT& out) const { out = logFont_; }

private:
  LOGFONT logFont_;
};

// The stock objects of GetStockObject.
TPen StockPen(int index);
TBrush StockBrush(int index);
