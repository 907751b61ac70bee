#include "storage/TCommonDocData.h"

#include "label/TLabel.h"

TLabel* SaveAsBinaryLabel = nullptr;
TLabel* SaveAsStockLabel = nullptr;

namespace {
// The label left in the global, which is cleared; null when none waits.
TLabel* TakeHandedOver(TLabel*& global) {
  TLabel* label = global;
  global = nullptr;
  return label;
}
}  // namespace

TCommonDocData::TCommonDocData(bool stock, bool toOpen) {
  TLabel*& handOver = stock ? SaveAsStockLabel : SaveAsBinaryLabel;
  Label.reset(handOver ? TakeHandedOver(handOver) : new TLabel(stock, toOpen));
}

TCommonDocData::~TCommonDocData() = default;
