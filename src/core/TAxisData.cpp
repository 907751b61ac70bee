#include "core/TAxisData.h"

#include <algorithm>

TAxisData::TAxisData(const TAxisData& other) : bHorizontal(other.bHorizontal) { *this = other; }

TAxisData& TAxisData::operator=(const TAxisData& other) {
  if (this == &other)
    return *this;
  nMin = other.nMin;
  nMax = other.nMax;
  margins = other.margins;
  pFactors.reset();
  nFactors = other.nFactors;
  if (nFactors > 0)
    CopyFactors(other.pFactors.get(), nFactors);
  return *this;
}

void TAxisData::SetFactors(const int32_t* factors, int32_t count) {
  count = std::max(count, 0);
  CopyFactors(factors, count);
  nFactors = count;
}

void TAxisData::Reset() {
  if (nFactors <= 0)
    return;
  pFactors.reset();
  nFactors = 0;
}

void TAxisData::CopyFactors(const int32_t* factors, int32_t count) {
  pFactors = std::make_unique<int32_t[]>(count);
  std::copy(factors, factors + count, pFactors.get());
}
