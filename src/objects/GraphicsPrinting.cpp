// Printing a picture object: a memory-card graphic as the stored-picture escape 6114, any other
// picture as a bitmap, and the strips in which a picture goes to a full-colour driver.

#include "core/PictureWrappers.h"
#include "core/RunLog.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "outside/image/vdibl.h"
#include "platform/ByteRecord.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kCardPayloadSize = 16;
constexpr int kStoredPictureEscape = 6114;
// A 24-bit PCX below this size goes in one strip; larger ones in strips of about kStripBytes.
constexpr qsizetype kOneStripBytes = 0x40000;
constexpr qsizetype kStripBytes = 0x42000;
// Drivers from this version on take pictures as bitmap escapes; older ones get them drawn.
constexpr int kFirstBitmapVersion = 3;

// The largest factor whose size stays within the extent (the first one at least).
int FactorIndex(int count, int32_t extent, int64_t unit, const std::function<int(int)>& factor) {
  int i = 0;
  while (i < count - 1 && extent > factor(i + 1) * unit)
    ++i;
  return i;
}

}  // namespace

int StripCountOf(qsizetype pcxBytes) {
  if (pcxBytes < kOneStripBytes)
    return 1;
  return static_cast<int>(std::max<qsizetype>(1, pcxBytes / kStripBytes));
}

TLRect StripOf(const TLRect& rect, int count, int part) {
  if (count <= 1)
    return rect;
  const int32_t h = rect.Height() / count;
  const int32_t top = rect.top + part * h;
  return TLRect(rect.left, top, rect.right, part >= count - 1 ? rect.bottom : top + h);
}

// The factors are the driver's magnifications: for a fixed graphic the ones its size steps stand
// at, for a variable-fed one the largest that fit the designed frame.
QByteArray TGraphics::CardGraphicPayload() const {
  QByteArray payload(kCardPayloadSize, '\0');
  const ByteRecord fields(payload);
  fields.setI16(0, kCardPayloadSize);
  fields.setI16(2, MCGraphic.Reference());
  fields.setI16(4, MCGraphic.Trailer());
  fields.setI16(6, Rotation);
  fields.setI16(8, bHorzMirror ? 1 : 0);
  fields.setI16(10, bVertMirror ? 1 : 0);
  int factorX = 1;
  int factorY = 1;
  if (!GetVariable()) {
    const TAxisData& x = ResizeData.AxisX;
    const TAxisData& y = ResizeData.AxisY;
    if (x.nFactors > 0)
      factorX = x.pFactors[std::clamp(ResizeData.StepsX.nCurrent, 0, x.nFactors - 1)];
    if (y.nFactors > 0)
      factorY = y.pFactors[std::clamp(ResizeData.StepsY.nCurrent, 0, y.nFactors - 1)];
  } else if (Label) {
    const TMCCapabilities card = Label->GetSupervisor().GetMCGraphInfo();
    const bool odd = GetRotation90() % 2 != 0;
    const TLSize unit = toLabelUnits(odd ? TSize(MCGraphic.Height(), MCGraphic.Width())
                                         : TSize(MCGraphic.Width(), MCGraphic.Height()));
    int iX = FactorIndex(card.WidthCount(), SavedRect.Width(), unit.cx, [&](int i) { return card.WidthFactor(i); });
    int iY = FactorIndex(card.HeightCount(), SavedRect.Height(), unit.cy, [&](int i) { return card.HeightFactor(i); });
    if (ResizeMode == FitInside)
      iX = iY = std::min(iX, iY);
    factorX = card.WidthCount() > 0 ? card.WidthFactor(iX) : 1;
    factorY = card.HeightCount() > 0 ? card.HeightFactor(iY) : 1;
  }
  fields.setI16(12, factorX);
  fields.setI16(14, factorY);
  return payload;
}

int TGraphics::PrintCardGraphic(TPrintDC& dc) {
  QByteArray payload = CardGraphicPayload();
  if (Label)
    Label->GetSupervisor().SendEscape(dc, kStoredPictureEscape, kCardPayloadSize, payload.data(), nullptr, false);
  return 0;
}

int TGraphics::GetPrintParts(TDC* dc) {
  if (!Label || !Label->GetSupervisor().FullColorGraphics()) {
    PrintPartCount = 1;
    return 1;
  }
  if (Label->GetProduction() && !bValueChanged && PrintPartCount != 0)
    return PrintPartCount;
  if (ObjectBitmap.IsNull()) {
    // Rendered with the object at the bitmap's origin.
    const TRect r = Label->GetCurrentXY().LPtoDP(Rect);
    const TPoint saved = Label->GetPrnOffset();
    const TPoint side = Side == 1 ? Label->GetBackPrnOffset() : saved;
    Label->SetPrnOffset(TPoint(side.x - r.left, side.y - r.top));
    CreateObjectBitmap(dc, r, true, false);
    Label->SetPrnOffset(saved);
  }
  StripCount = 1;
  if (!ObjectBitmap.IsNull()) {
    MemoryHandle pcx;
    vdibl4BmpTo24BitPCX(GetDibMemHandle(TDib(ObjectBitmap)), pcx);
    StripCount = StripCountOf(pcx ? pcx->size() : 0);
  }
  DestroyObjectBitmap();
  PrintPartCount = StripCount;
  return PrintPartCount;
}

TLRect TGraphics::GetPrintRect(int part) {
  if (!Label || !Label->GetSupervisor().FullColorGraphics())
    return Rect;
  return StripOf(Rect, StripCount, part);
}

int TGraphics::Print(TVoraPrintDC& dc, const TRect& band, int /*part*/) {
  if (FileName.IsEmpty() && GetVariable()) {
    WriteLog("***WARNING: GraphicsPrint skipped: FileName empty\n");
    return 0;
  }
  if (!Label)
    return 0;
  if (bMemoryCard)
    return PrintCardGraphic(dc);
  if (Label->GetSupervisor().GetVersion() >= kFirstBitmapVersion)
    return PrintAsGraphics(dc, band);
  Show(dc, Rect);
  return 0;
}
