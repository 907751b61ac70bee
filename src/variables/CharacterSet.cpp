/*
 * Builds, changes and compares sets of the codes 0 to 255, held as one bit each. Codes outside
 * that range are ignored by Add and Remove.
 */
#include "variables/CharacterSet.h"

#include <algorithm>

CharacterSet CharacterSet::FromBytes(QByteArrayView bytes) {
  // Starts from None because a default-constructed set allows every code. Bytes past the 32nd are
  // ignored.
  CharacterSet set = None();
  const auto n = std::min<qsizetype>(bytes.size(), kBytes);
  for (qsizetype i = 0; i < n; ++i)
    set.bits_[i] = static_cast<std::uint8_t>(bytes[i]);
  return set;
}

CharacterSet CharacterSet::None() {
  CharacterSet set;
  set.bits_.fill(0);
  return set;
}

void CharacterSet::Add(int code) {
  if (code >= 0 && code <= 255)
    bits_[code / 8] |= Bit(code);
}

void CharacterSet::Remove(int code) {
  if (code >= 0 && code <= 255)
    bits_[code / 8] &= static_cast<std::uint8_t>(~Bit(code));
}

bool CharacterSet::IsEmpty() const {
  return std::all_of(bits_.begin(), bits_.end(), [](std::uint8_t b) { return b == 0; });
}

bool CharacterSet::IsSubsetOf(const CharacterSet& other) const {
  for (int i = 0; i < kBytes; ++i) {
    // A bit set here but clear in the other set is a code the other lacks. The empty set therefore
    // passes against any other.
    if (bits_[i] & ~other.bits_[i])
      return false;
  }
  return true;
}

std::vector<int> CharacterSet::Codes() const {
  std::vector<int> codes;
  for (int code = 0; code <= 255; ++code) {
    if (Contains(code))
      codes.push_back(code);
  }
  return codes;
}
