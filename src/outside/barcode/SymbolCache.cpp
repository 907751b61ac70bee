#include "outside/barcode/SymbolCache.h"

#include <QHashFunctions>

#include <algorithm>

const SymbolCache::Encoded& SymbolCache::Encode(const SymbologyInfo& symbology, const EncodeOptions& options,
                                                const QString& value, bool* fresh) {
  Key key{symbology.code, options, value};
  const size_t hash = qHash(value, static_cast<size_t>(symbology.code));
  const auto held = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return entry.hash == hash && entry.key == key; });
  if (fresh)
    *fresh = held == entries_.end();
  if (held != entries_.end()) {
    entries_.splice(entries_.begin(), entries_, held);
    return entries_.front().encoded;
  }
  Encoded encoded;
  encoded.result = BarcodeEncoder::Encode(symbology, options, value, encoded.symbol, &encoded.why);
  ++encodings_;
  if (entries_.size() >= kCapacity)
    entries_.pop_back();
  entries_.push_front(Entry{hash, std::move(key), std::move(encoded)});
  return entries_.front().encoded;
}
