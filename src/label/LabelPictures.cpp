// Labels sent to the maker's label-printer drivers as pictures: a monochrome bitmap per band of
// the driver's choosing, or 24-bit PCX pictures in horizontal strips for full-colour drivers.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "label/ElementHeader.h"
#include "objects/BitmapRecord.h"
#include "objects/TObject.h"
#include "platform/DeviceCaps.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"

#include <algorithm>

namespace {
// A full-colour label's PCX is cut into strips of this many bytes, once it reaches kFirstStripSize.
constexpr long kStripSize = 0x42000;
constexpr long kFirstStripSize = 0x40000;

// Puts the label's current side back when the scope ends.
class SideScope {
public:
  SideScope(TLabel& label, int side) : label_(label), saved_(label.GetCurrentSide()) { label.SetCurrentSide(side); }
  ~SideScope() { label_.SetCurrentSide(saved_); }
  SideScope(const SideScope&) = delete;
  SideScope& operator=(const SideScope&) = delete;

private:
  TLabel& label_;
  int saved_;
};
}  // namespace

int TLabel::PcxStripCount(long pcxSize) {
  return pcxSize >= kFirstStripSize ? std::max(1L, pcxSize / kStripSize) : 1;
}

int TLabelPrivate::printLabelPicture(TVoraPrintDC& dc, int side, int labelIndex) {
  SideScope current(q(), side);
  if (Supervisor->FullColorGraphics())
    return q().PrintVIVOBands(dc, side, labelIndex);
  const TRect rect = elementRect(q().GetElementsRect(true), side, dc);
  if (rect.Width() <= 0 || rect.Height() <= 0)
    return 0;
  ElementHeader header(q(), ElementHeader::kFirstPictureNumber + side, side, rect, labelIndex);
  return printBands(dc, header, [&](const TRect& band) {
    const TBitmap bitmap = renderBand(dc, band, side, false);
    return bitmap.IsNull() ? -1 : sendBitmapRecord(dc, BitmapRecord::Rows(bitmap, Supervisor->GetGraphicsMode()));
  });
}

int TLabel::PrintVIVOBands(TVoraPrintDC& dc, int side, int labelIndex) {
  const TRect whole = d->elementRect(GetElementsRect(true), side, dc);
  if (whole.Width() <= 0 || whole.Height() <= 0)
    return 0;
  const bool turns = d->Supervisor->TurnsOutput();
  // One trial conversion of the whole picture decides the number of strips.
  const TBitmap trial = d->renderBand(dc, whole, side, true);
  const long trialSize = trial.IsNull() ? 0 : BitmapRecord::PcxSize(trial, d->bLandscape, turns);
  if (trialSize == 0)
    return -1;
  const int strips = PcxStripCount(trialSize);
  const int height = whole.Height() / strips;
  for (int k = 0; k < strips; ++k) {
    const int top = whole.top + k * height;
    const TRect strip(whole.left, top, whole.right, k == strips - 1 ? whole.bottom : top + height);
    ElementHeader header(*this, ElementHeader::kFirstPictureNumber + side + k, side, strip, labelIndex);
    const int result = d->printBands(dc, header, [&](const TRect&) {
      const TBitmap bitmap = d->renderBand(dc, strip, side, true);
      return bitmap.IsNull() ? -1 : d->sendBitmapRecord(dc, BitmapRecord::Pcx(bitmap, d->bLandscape, turns));
    });
    if (result != 0)
      return -1;
  }
  return 0;
}

TBitmap TLabelPrivate::renderBand(TVoraPrintDC& dc, const TRect& band, int side, bool color) {
  if (band.Width() <= 0 || band.Height() <= 0)
    return {};
  const uint8_t savedFlag = DeskTop.bBitmapPrint;
  DeskTop.bBitmapPrint = 1;
  // The band's corner becomes the bitmap's origin.
  const TPoint savedOffset = q().PrnOffset;
  const TPoint sideOffset = side == 1 ? q().BackPrnOffset : q().PrnOffset;
  q().PrnOffset = TPoint(sideOffset.x - band.left, sideOffset.y - band.top);
  TBitmap bitmap = color ? TBitmap(band.Width(), band.Height(), 32) : TBitmap(dc, band.Width(), band.Height());
  if (!bitmap.IsNull()) {
    TMemoryDC memory(bitmap, dc.GetDeviceCaps(DeviceCaps::LOGPIXELSX), dc.GetDeviceCaps(DeviceCaps::LOGPIXELSY));
    const TRect whole(0, 0, band.Width(), band.Height());
    memory.FillRect(whole, TBrush(TColor::White));
    q().PaintAllObjects(memory, q().PrinterXY.DPtoLP(whole));
  }
  q().PrnOffset = savedOffset;
  DeskTop.bBitmapPrint = savedFlag;
  return bitmap;
}

int TLabelPrivate::sendBitmapRecord(TVoraPrintDC& dc, QByteArray packet) {
  if (packet.isEmpty())
    return -1;
  return Supervisor->SendEscape(dc, BitmapRecord::kEscape, static_cast<int>(packet.size()), packet.data(), nullptr, false) < 0
             ? -1
             : 0;
}
