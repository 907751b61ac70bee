/*
 * Converts lengths between measuring units by way of label units. One function gives the label
 * units in a unit, and storing, reading back and rescaling multiply or divide by that factor. Dots
 * depend on a resolution, for which one process-wide device value can stand. An unknown unit or a
 * resolution of 0 or less gives the factor 0, and a division by it is replaced by the value 0.
 */
#include "outside/common/TUnit.h"

#include <cmath>
#include <limits>

namespace {

// Until told otherwise the device is taken for a 300 dpi printer.
int32_t deviceResolution = 300;

}  // namespace

int32_t TUnit::DeviceResolution() { return deviceResolution; }

// Values in dots at kDeviceRes keep their dot count, so their length in label units changes with
// this call.
void TUnit::SetDeviceResolution(int32_t dpi) { deviceResolution = dpi; }

double TUnit::LabelUnitsPerUnit(int32_t unit, int32_t res) {
  switch (unit) {
    case Cm:
      return 1000.0;
    case Inch:
      return 2540.0;
    case Dot: {
      const int32_t dpi = res == kDeviceRes ? deviceResolution : res;
      // At 300 dpi a dot is 2540 / 300, about 8.47 label units.
      return dpi > 0 ? 2540.0 / dpi : 0.0;
    }
    case Mm:
      return 100.0;
    default:
      return 0.0;
  }
}

void TUnit::Setup(int32_t unit, int32_t labelUnits, int32_t res) {
  nUnit = unit;
  nRes = res;
  SetIntValue(labelUnits);
}

void TUnit::SetIntValue(int32_t labelUnits) {
  const double per = LabelUnitsPerUnit();
  dValue = per > 0.0 ? labelUnits / per : 0.0;
}

// The first test is negated so that NaN, which fails every comparison, enters that branch and
// gives 0.
int32_t TUnit::GetIntValue() const {
  const double lu = std::round(dValue * LabelUnitsPerUnit());
  // Values from a dialog may be anything; keep them inside the range of a label length.
  if (!(lu > std::numeric_limits<int32_t>::min()))
    return std::isnan(lu) ? 0 : std::numeric_limits<int32_t>::min();
  if (lu > std::numeric_limits<int32_t>::max())
    return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(lu);
}

void TUnit::ConvertTo(int32_t unit) { Rescale(unit, nRes); }

void TUnit::ChangeRes(int32_t res) { Rescale(nUnit, res); }

void TUnit::Rescale(int32_t unit, int32_t res) {
  const double to = LabelUnitsPerUnit(unit, res);
  // Needs the old nUnit and nRes, so they are replaced afterwards: 1 inch becomes 1 * 2540 / 100 =
  // 25.4 mm.
  dValue = to > 0.0 ? dValue * LabelUnitsPerUnit() / to : 0.0;
  nUnit = unit;
  nRes = res;
}
