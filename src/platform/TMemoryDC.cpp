/*
 * Keeps a stored bitmap attached as the surface of a device context, so each new selection
 * detaches the old surface before the bitmap is replaced and the new one attached.
 */
#include "platform/TMemoryDC.h"

#include "platform/DeviceCaps.h"

namespace {
constexpr int kScreenDpi = 96;
}

TMemoryDC::TMemoryDC(const TDC* compatible)
    : TDC(compatible ? compatible->GetDeviceCaps(DeviceCaps::LOGPIXELSX) : kScreenDpi,
          compatible ? compatible->GetDeviceCaps(DeviceCaps::LOGPIXELSY) : kScreenDpi, 1,
          compatible ? compatible->GetDeviceCaps(DeviceCaps::TECHNOLOGY) : DeviceCaps::DT_RASDISPLAY) {
  SelectObject(TBitmap(1, 1, 1));
}

TMemoryDC::TMemoryDC(const TBitmap& bitmap, int dpiX, int dpiY)
    : TDC(dpiX, dpiY, bitmap.BitsPixel(), DeviceCaps::DT_RASDISPLAY) {
  SelectObject(bitmap);
}

TMemoryDC::~TMemoryDC() { Detach(); }

void TMemoryDC::SelectObject(const TBitmap& bitmap) {
  // A null bitmap changes nothing: the earlier selection, if there is one, stays attached.
  if (bitmap.IsNull())
    return;
  Detach();
  bitmap_ = bitmap;
  SetBitsPerPixel(bitmap.BitsPixel());
  Attach(bitmap_.Surface(), QSize(bitmap_.Width(), bitmap_.Height()));
}

void TMemoryDC::RestoreBitmap() { SelectObject(TBitmap(1, 1, 1)); }
