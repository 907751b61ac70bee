#include "outside/barcode/SymbolCache.h"

#include <algorithm>

const SymbolCache::Encoded& SymbolCache::Encode(const SymbologyInfo& symbology, const EncodeOptions& options,
                                                const QString& value, bool* fresh) {
  Key key{symbology.code, options, value};
  const auto held = std::find_if(entries_.begin(), entries_.end(), [&](const auto& entry) { return entry.first == key; });
  if (fresh)
    *fresh = held == entries_.end();
  if (held != entries_.end()) {
    entries_.splice(entries_.begin(), entries_, held);
    return entries_.front().second;
  }
  Encoded encoded;
  encoded.result = BarcodeEncoder::Encode(symbology, options, value, encoded.symbol, &encoded.why);
  ++encodings_;
  if (entries_.size() >= kCapacity)
    entries_.pop_back();
  entries_.emplace_front(std::move(key), std::move(encoded));
  return entries_.front().second;
}
