#pragma once
// The resize rules of a label object. TWAxisData holds the sizes one axis may take, in label units:
// a smallest and a largest size, and optionally a list of discrete sizes (the module sizes of a
// barcode, the size steps of a printer font), in which case nCurrent is an index into that list.
// TResizeData holds both axes twice: as the object's GetLimits fills them (TAxisData, in nAxisUnit),
// and converted to label units (StepsX, StepsY) by Setup before each layout, with the proportion
// flags that the interactive resize follows.

#include "core/LabelGeometry.h"
#include "core/TAxisData.h"

#include <cstdint>
#include <vector>

class TLabel;

// Units of an axis's limits (TResizeData::nAxisUnit); any other value is label units.
constexpr int kAxisUnitPrinterDots = 2;
constexpr int kAxisUnitFiveMils = 5;

class TWAxisData {
public:
  TWAxisData(bool horizontal, TLabel* label) : bHorizontal(horizontal), Label(label) {}
  TWAxisData(const TWAxisData&) = default;

  // Converts the axis limits given in unit (2 printer dots, 5 thousandths of an inch, any other
  // value label units) into label units at the label's resolution.
  void Setup(const TAxisData& axis, int unit);
  void SaveSize() { nSaved = nCurrent; }
  bool HasSizes() const { return !pSizes.empty(); }
  int nSizes() const { return static_cast<int>(pSizes.size()); }
  // The current size: the list entry nCurrent points at, or nCurrent itself.
  int32_t CurrentSize() const;
  // Copies the limits and sizes; the axis and the label stay.
  TWAxisData& operator=(const TWAxisData& other);

  int32_t nMin = 10;
  int32_t nMax = 0;
  std::vector<int32_t> pSizes;
  int32_t nCurrent = 0;
  int32_t nSaved = 0;
  bool bHorizontal;
  TLabel* Label;
};

class TResizeData {
public:
  explicit TResizeData(TLabel* label)
      : AxisX(true), AxisY(false), StepsX(true, label), StepsY(false, label), Label(label) {}
  TResizeData& operator=(const TResizeData& other);

  void SaveSize() {
    StepsX.SaveSize();
    StepsY.SaveSize();
  }
  // Exchanges the limits and sizes of the two axes (for objects turned by an odd quarter).
  void SwitchAxis();
  TLSize GetCurrentSize() const { return TLSize(StepsX.CurrentSize(), StepsY.CurrentSize()); }
  TLabel* GetLabel() const { return Label; }

  int nAxisUnit = 6;
  TAxisData AxisX;
  TAxisData AxisY;
  bool bProportional = false;
  bool bCornerProportional = true;
  bool bTurnsContents = true;
  TWAxisData StepsX;
  TWAxisData StepsY;

private:
  TLabel* Label;
};
