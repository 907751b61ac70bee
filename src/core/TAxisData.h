#pragma once
// The size limits of an object along one axis, in the units of whoever filled them (printer dots from
// the printer interface, label units in the objects). Handed by reference to the barcode engine, so
// the members and their order stay as they are.

#include "core/LabelGeometry.h"

#include <cstdint>
#include <memory>

class TIO;

class TAxisData {
public:
  int32_t nMin = 100;    // smallest size, and the unit each factor multiplies
  int32_t nMax = 0;      // largest size, 0 = no upper limit
  TLSize margins;        // both members are added to every size of the axis
  std::unique_ptr<int32_t[]> pFactors;  // ascending; the allowed sizes are factor x nMin
  int32_t nFactors = 0;
  bool bHorizontal;      // belongs to the slot, not to the data: assignment keeps it

  explicit TAxisData(bool horizontal) : bHorizontal(horizontal) {}
  TAxisData(const TAxisData& other);
  TAxisData& operator=(const TAxisData& other);
  ~TAxisData() = default;

  void SetFactors(const int32_t* factors, int32_t count);
  void Reset();

  // The axis-data record. In the text form the factors form a counted list; without factors
  // that list holds the count once more. A record that cannot be read whole takes the load
  // defaults (nMin 100, nMax 0, no margins, horizontal, no factors).
  void Save(TIO& io) const;
  void Load(TIO& io);

private:
  void CopyFactors(const int32_t* factors, int32_t count);
};
