#pragma once
// The symbols a label's barcode server encoded last. Laying a barcode out, checking it against its
// standard and drawing it, again and again while nothing changes, encode its value once.

#include "outside/barcode/BarcodeEncoder.h"

#include <cstdint>
#include <vector>

class SymbolCache {
public:
  struct Encoded {
    int result = kEngineOk;
    BarcodeSymbol symbol;
    QString why;  // the explanation of a refusal
  };

  SymbolCache();
  // The encoder's answer for the value, valid until the next call; fresh tells whether it was
  // encoded by this call.
  const Encoded& Encode(const SymbologyInfo& symbology, const EncodeOptions& options, const QString& value,
                        bool* fresh = nullptr);
  // How many values were encoded since the cache was made.
  int Encodings() const { return encodings_; }

  // Enough for the barcodes of a busy label, each with its value and a sample value.
  static constexpr size_t kCapacity = 64;

private:
  struct Key {
    int symbology;
    EncodeOptions options;
    QString value;
    bool operator==(const Key&) const = default;
  };
  struct Entry {
    Key key;
    Encoded encoded;
  };
  // The hashes of the kept values and the clock of their last use stand apart from them, in the
  // order of the entries: a value that changes with every label misses them all, and takes the place
  // of the one used longest ago, without a kept value being read.
  std::vector<size_t> hashes_;
  std::vector<uint64_t> uses_;
  std::vector<Entry> entries_;
  uint64_t clock_ = 0;
  int encodings_ = 0;
};
