/*
 * Keeps the latest encoder answers and evicts the least recently used one when full. Encode scans
 * the hashes first, compares a full key only where a hash matches, and otherwise runs the encoder.
 * The three vectors share one index, so every change must touch all of them. Refusals are kept
 * like successes.
 */
#include "outside/barcode/SymbolCache.h"

#include <QHashFunctions>

#include <algorithm>

SymbolCache::SymbolCache() {
  hashes_.reserve(kCapacity);
  uses_.reserve(kCapacity);
  entries_.reserve(kCapacity);
}

const SymbolCache::Encoded& SymbolCache::Encode(const SymbologyInfo& symbology, const EncodeOptions& options,
                                                const QString& value, bool* fresh) {
  Key key{symbology.code, options, value};
  // Options are not hashed; entries that differ only there share a hash and are told apart by the
  // key.
  const size_t hash = qHash(value, static_cast<size_t>(symbology.code));
  for (size_t i = 0; i < hashes_.size(); ++i) {
    if (hashes_[i] == hash && entries_[i].key == key) {
      if (fresh)
        *fresh = false;
      uses_[i] = ++clock_;
      return entries_[i].encoded;
    }
  }
  if (fresh)
    *fresh = true;
  Encoded encoded;
  encoded.result = BarcodeEncoder::Encode(symbology, options, value, encoded.symbol, &encoded.why);
  ++encodings_;
  Entry entry{std::move(key), std::move(encoded)};
  if (entries_.size() < kCapacity) {
    hashes_.push_back(hash);
    uses_.push_back(++clock_);
    entries_.push_back(std::move(entry));
    return entries_.back().encoded;
  }
  const size_t oldest = static_cast<size_t>(std::min_element(uses_.begin(), uses_.end()) - uses_.begin());
  hashes_[oldest] = hash;
  uses_[oldest] = ++clock_;
  entries_[oldest] = std::move(entry);
  return entries_[oldest].encoded;
}
