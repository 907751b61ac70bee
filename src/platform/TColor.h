#pragma once
// A colour with the semantics of a Windows COLORREF: 0x00bbggrr, red in the low byte.
// The high byte flags palette references (0x01) and system colours (0x80).

#include <QColor>
#include <cstdint>

class TColor {
public:
  static const TColor Black;
  static const TColor White;
  static const TColor None;  // CLR_NONE: no colour at all

  constexpr TColor() = default;
  constexpr explicit TColor(uint32_t colorRef) : value_(colorRef) {}
  constexpr TColor(int r, int g, int b)
      : value_(static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
               (static_cast<uint32_t>(b & 0xFF) << 16)) {}

  constexpr uint32_t GetValue() const { return value_; }
  constexpr operator uint32_t() const { return value_; }
  constexpr uint8_t Red() const { return static_cast<uint8_t>(value_ & 0xFF); }
  constexpr uint8_t Green() const { return static_cast<uint8_t>((value_ >> 8) & 0xFF); }
  constexpr uint8_t Blue() const { return static_cast<uint8_t>((value_ >> 16) & 0xFF); }
  constexpr bool IsSysColor() const { return (value_ & 0xFF000000u) == 0x80000000u; }
  constexpr bool operator==(const TColor&) const = default;

  QColor ToQColor() const { return QColor(Red(), Green(), Blue()); }
  static TColor FromQColor(const QColor& c) { return TColor(c.red(), c.green(), c.blue()); }

private:
  uint32_t value_ = 0;
};

inline constexpr TColor TColor::Black{0x000000u};
inline constexpr TColor TColor::White{0xFFFFFFu};
inline constexpr TColor TColor::None{0xFFFFFFFFu};
