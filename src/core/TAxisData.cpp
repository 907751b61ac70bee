/*
 * Holds the size limits and factor list of one axis, copies them deeply and moves them through a
 * TIO stream. Save and Load must keep the same order of values: the two limits, the margins, the
 * direction, the factor count, then the factors. pFactors and nFactors change together, since the
 * count is the only record of the array's length.
 */
#include "core/TAxisData.h"

#include "outside/common/TIOError.h"
#include "outside/common/TProfileIO.h"

#include <algorithm>
#include <vector>

namespace {

int32_t ReadLong(TIO& io) {
  long value = 0;
  io.Read(value);
  return static_cast<int32_t>(value);
}

}  // namespace

// Assignment leaves bHorizontal alone, so the copy takes it here and the rest through operator=.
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
  // The old array is freed before the copy, so factors must not point into this object's own
  // pFactors.
  pFactors = std::make_unique<int32_t[]>(count);
  std::copy(factors, factors + count, pFactors.get());
}

void TAxisData::Save(TIO& io) const {
  for (const int32_t value : {nMin, nMax, margins.cx, margins.cy})
    io.Write(static_cast<long>(value), nullptr);
  io.Write(bHorizontal, nullptr);
  io.Write(static_cast<int>(nFactors), nullptr);
  TProfileIO* text = dynamic_cast<TProfileIO*>(&io);
  if (nFactors <= 0 && !text)
    return;
  if (text)
    text->StartCounter(1);
  if (nFactors > 0) {
    for (int32_t i = 0; i < nFactors; ++i)
      io.Write(static_cast<int>(pFactors[i]), nullptr);
  } else {
    io.Write(static_cast<int>(nFactors), nullptr);
  }
  if (text)
    text->StopCounter();
}

void TAxisData::Load(TIO& io) {
  try {
    // Values go into locals first, so a record that breaks off never leaves a mix of old and new
    // members.
    const int32_t min = ReadLong(io);
    const int32_t max = ReadLong(io);
    const int32_t cx = ReadLong(io);
    const int32_t cy = ReadLong(io);
    bool horizontal = true;
    io.Read(horizontal);
    int count = 0;
    io.Read(count);
    TProfileIO* text = dynamic_cast<TProfileIO*>(&io);
    // The count comes from the file: the list grows only by the factors really there.
    std::vector<int32_t> factors;
    if (count > 0) {
      if (text)
        text->StartCounter(1);
      for (int i = 0; i < count; ++i) {
        int factor = 0;
        io.Read(factor);
        factors.push_back(factor);
      }
      if (text)
        text->StopCounter();
    } else if (text) {
      // The repeated count is read and dropped, which leaves the stream at the value after this
      // record.
      int repeatedCount = 0;
      io.Read(repeatedCount);
    }
    nMin = min;
    nMax = max;
    margins = TLSize(cx, cy);
    bHorizontal = horizontal;
    // SetFactors is skipped for an empty list, so the former factors have to be cleared here.
    Reset();
    if (!factors.empty())
      SetFactors(factors.data(), static_cast<int32_t>(factors.size()));
  } catch (const TIOError&) {
    nMin = 100;
    nMax = 0;
    margins = TLSize(0, 0);
    bHorizontal = true;
    pFactors.reset();
    nFactors = 0;
  }
}
