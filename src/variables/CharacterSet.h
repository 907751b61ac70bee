#pragma once
// The 256-bit set of allowed character codes of a format: code c is bit 0x80 >> (c mod 8) of byte c / 8,
// the layout of the set in driver and barcode-engine format records.

#include <QByteArrayView>

#include <array>
#include <cstdint>
#include <vector>

class CharacterSet {
public:
  static constexpr int kBytes = 32;

  // Every code allowed.
  CharacterSet() { bits_.fill(0xFF); }
  // The set from its 32-byte layout; missing bytes allow nothing.
  static CharacterSet FromBytes(QByteArrayView bytes);
  static CharacterSet None();

  bool Contains(int code) const { return code >= 0 && code <= 255 && (bits_[code / 8] & Bit(code)); }
  void Add(int code);
  void Remove(int code);
  bool IsEmpty() const;
  bool IsSubsetOf(const CharacterSet& other) const;
  // The allowed codes in ascending order.
  std::vector<int> Codes() const;

  bool operator==(const CharacterSet&) const = default;

private:
  static std::uint8_t Bit(int code) { return static_cast<std::uint8_t>(0x80 >> (code % 8)); }

  std::array<std::uint8_t, kBytes> bits_{};
};
