#pragma once
// A length together with its measuring unit: the value as a double in the unit, and the resolution
// in dots per inch that the dot unit needs. Lengths of the program are label units (0.01 mm); Setup
// and SetIntValue take them, GetIntValue gives them back rounded half away from zero.
//
// Sixteen bytes, packed as the dialogs' transfer records hold it.

#include <cstdint>

#pragma pack(push, 4)
class TUnit {
public:
  enum Unit : int32_t { Cm = 0, Inch = 1, Dot = 2, Mm = 3 };
  static constexpr int kUnitCount = 4;
  static constexpr int32_t kDeviceRes = -1;  // a resolution of -1: that of the device

  TUnit() = default;
  TUnit(int32_t unit, double value, int32_t res) : nUnit(unit), dValue(value), nRes(res) {}
  TUnit(int32_t unit, int32_t labelUnits, int32_t res) { Setup(unit, labelUnits, res); }

  // Stores the length given in label units, converted into the unit.
  void Setup(int32_t unit, int32_t labelUnits, int32_t res);
  // Converts the value into another unit; the length stays the same.
  void ConvertTo(int32_t unit);
  // Takes a new resolution; the length stays the same (a value in dots changes with it).
  void ChangeRes(int32_t res);
  // The length in label units.
  int32_t GetIntValue() const;
  // Sets the length from label units, in the current unit.
  void SetIntValue(int32_t labelUnits);

  int32_t GetUnit() const { return nUnit; }
  double GetValue() const { return dValue; }
  void SetValue(double value) { dValue = value; }
  int32_t GetRes() const { return nRes; }
  // Takes a new resolution without converting the value.
  void SetRes(int32_t res) { nRes = res; }

  // The resolution that stands for the device's (kDeviceRes); set by whoever knows the device.
  static int32_t DeviceResolution();
  static void SetDeviceResolution(int32_t dpi);

private:
  // Label units in one unit of the measure (for dots: at the given resolution); 0 when unknown.
  static double LabelUnitsPerUnit(int32_t unit, int32_t res);
  double LabelUnitsPerUnit() const { return LabelUnitsPerUnit(nUnit, nRes); }
  // Expresses the same length in another unit and resolution.
  void Rescale(int32_t unit, int32_t res);

  int32_t nUnit = 0;
  double dValue = 0.0;
  int32_t nRes = 0;
};
#pragma pack(pop)

static_assert(sizeof(TUnit) == 16);
