#pragma once
// The transform between label units (0.01 mm) and the device units of one screen or printer at one
// zoom. Results are rounded half away from zero, decided by the sign of the input. Until the
// resolution is set up (dDotsPerMmX is 0.0) every conversion gives 0.

#include "core/LabelGeometry.h"
#include "platform/Geometry.h"

#include <cstdint>

class TDC;

class TXY {
public:
  int32_t nZoom = 100;  // percent, 100 = 1:1; conversions need a positive zoom
  double dDotsPerMmX = 0.0;
  double dDotsPerMmY = 0.0;
  TSize logPixels;  // the dots per inch the factors were derived from

  // The device-independent grid of the text layout: 720 dots per inch on both axes.
  static constexpr double kLayoutDotsPerMm = 28.346456692913385;

  // The finest printer resolution a file or a record may name (dots per inch): a finer one is a
  // damaged file's, and would lay barcodes out over as many dots.
  static constexpr long kFinestResolution = 9600;
  static bool IsSoundResolution(long dpi) { return dpi > 0 && dpi <= kFinestResolution; }

  void SetZoomFactor(int32_t zoom) { nZoom = zoom; }
  // Takes the device's horizontal and vertical dots per inch (LOGPIXELSX, LOGPIXELSY).
  void SetupRes(const TDC& dc);
  void SetupRes(int32_t logPixelsX, int32_t logPixelsY);

  int32_t LPtoDP(int32_t v, bool bX) const;
  int32_t DPtoLP(int32_t d, bool bX) const;

  TPoint LPtoDP(const TLPoint& p) const;
  TSize LPtoDP(const TLSize& s) const;
  TRect LPtoDP(const TLRect& r) const;
  TLPoint DPtoLP(const TPoint& p) const;
  TLSize DPtoLP(const TSize& s) const;
  TLRect DPtoLP(const TRect& r) const;

private:
  double Factor(bool bX) const { return bX ? dDotsPerMmX : dDotsPerMmY; }
};
