#pragma once
// The symbols a label's barcode server encoded last. Laying a barcode out, checking it against its
// standard and drawing it, again and again while nothing changes, encode its value once.

#include "outside/barcode/BarcodeEncoder.h"

#include <list>

class SymbolCache {
public:
  struct Encoded {
    int result = kEngineOk;
    BarcodeSymbol symbol;
    QString why;  // the explanation of a refusal
  };

  // The encoder's answer for the value; fresh tells whether it was encoded by this call.
  const Encoded& Encode(const SymbologyInfo& symbology, const EncodeOptions& options, const QString& value,
                        bool* fresh = nullptr);
  // How many values were encoded since the cache was made.
  int Encodings() const { return encodings_; }

private:
  // Enough for the barcodes of a busy label, each with its value and a sample value.
  static constexpr size_t kCapacity = 64;
  struct Key {
    int symbology;
    EncodeOptions options;
    QString value;
    bool operator==(const Key&) const = default;
  };
  // A changing value misses every entry: the hash settles most comparisons without reading values.
  struct Entry {
    size_t hash;
    Key key;
    Encoded encoded;
  };
  std::list<Entry> entries_;  // the most recently used first
  int encodings_ = 0;
};
