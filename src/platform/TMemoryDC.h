#pragma once
// A memory device context: draws into the bitmap selected into it. It takes the resolution of the
// context it is compatible with (a printer's dots per inch for a printer), so that fonts and
// measurements match that device; it starts with a 1 x 1 monochrome bitmap, as in Windows.

#include "platform/TBitmap.h"
#include "platform/TDC.h"

class TMemoryDC : public TDC {
public:
  explicit TMemoryDC(const TDC* compatible = nullptr);
  // A context drawing into the bitmap at the given resolution.
  TMemoryDC(const TBitmap& bitmap, int dpiX, int dpiY);
  ~TMemoryDC() override;

  using TDC::SelectObject;
  void SelectObject(const TBitmap& bitmap);
  void RestoreBitmap();
  const TBitmap& GetBitmap() const { return bitmap_; }

  const QImage* RasterImage() const override { return bitmap_.Surface(); }

private:
  TBitmap bitmap_;
};
