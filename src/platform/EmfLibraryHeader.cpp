/*
 * Checks the opening record's type and size, then zeroes two fields in a copy, leaving the input
 * untouched.
 */
#include "platform/EmfLibraryHeader.h"

#include <QtEndian>

#include <cstdint>

namespace {

constexpr uint32_t kHeaderType = 1;
// The header's fields up to the device's size in millimetres, which the library reads.
constexpr uint32_t kHeaderFields = 88;
constexpr qsizetype kSize = 4;
constexpr qsizetype kDescriptionLength = 60;
constexpr qsizetype kDescriptionOffset = 64;

uint32_t Field(QByteArrayView emf, qsizetype offset) { return qFromLittleEndian<uint32_t>(emf.data() + offset); }

}  // namespace

namespace EmfLibraryHeader {

std::vector<char> CopyForLibrary(QByteArrayView emf) {
  // The length is tested first, so both Field reads stay inside the data.
  if (emf.size() < qsizetype(kHeaderFields) || Field(emf, 0) != kHeaderType)
    return {};
  const uint32_t size = Field(emf, kSize);
  if (size < kHeaderFields || size > static_cast<uint64_t>(emf.size()))
    return {};
  std::vector<char> copy(emf.begin(), emf.end());
  // Cleared in place, four bytes each, so nothing behind them moves.
  qToLittleEndian<uint32_t>(0, copy.data() + kDescriptionLength);
  qToLittleEndian<uint32_t>(0, copy.data() + kDescriptionOffset);
  return copy;
}

}  // namespace EmfLibraryHeader
