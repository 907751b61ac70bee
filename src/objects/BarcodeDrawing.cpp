// How the barcode shows itself (view, previews, printing as graphics) and what it answers the label
// and the print run: print kind, print rectangle, printer counters and the extra text object.

#include "objects/TBarcode.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "outside/barcode/TLabelBarServer.h"
#include "platform/ByteRecord.h"
#include "platform/TColor.h"
#include "platform/TDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "text/TText.h"
#include "text/TextConversions.h"
#include "variables/TVar.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr TColor kPaddedColor(255, 0, 0);
constexpr int kBarcodeText = 7614;
// The separate text hangs from its top centre.
constexpr int kTopCentreAnchor = 1;

}  // namespace

void TBarcode::Show(TDC& dc, const TLRect& area) {
  if (Contents.IsEmpty() || !Label)
    return;
  if (DeskTop.bPrintingLabel && GetPrintKind() == KindBarcode)
    return;  // the printer draws it from its escape
  // The engine paints with DataColor, so GetColor's red for a padded value goes in for this
  // drawing alone; Color is put back after the bars are painted.
  BarcodeData.DataColor = GetColor();
  TVoraContents shown = Contents;
  // The layout padded the value to the variable's length, so the drawing pads alike: ABC in a
  // variable of length 10 gets seven question marks.
  if (bPadded && GetVariable())
    shown += TVoraContents(QByteArray(std::max(0, GetVariable()->Length - Contents.Length()), '?'));
  TLabelBarServer* s = server();
  if (s && SelState < Moving) {
    // The same shift as every object's device rectangle: in an object bitmap for the printer it
    // brings the barcode to the bitmap's origin.
    const QString value = shown.GetWide();
    s->PaintBarcode(Label->GetCurrentXY(), dc, Rect, Label->GetScrollerSize(), BarcodeData,
                    reinterpret_cast<const char16_t*>(value.utf16()), static_cast<int>(value.size()));
  }
  BarcodeData.DataColor = Color;
  TObject::Show(dc, area);
  if (!Label->GetPreviewFlag() && !Label->IsCopying() && DeskTop.bViewPrinterElements && !Label->GetProduction() &&
      GetPrintKind() == KindBarcode && !Label->IsPrinterTransformCurrent() && SelState <= Selected)
    showPrinterElementMark(dc, deviceRectOf(Rect));
}

TColor TBarcode::GetColor() const { return bPadded && InDataView() ? kPaddedColor : TObject::GetColor(); }

QString TBarcode::GetInfoString() {
  QString name;
  StringFromResource(nullptr, kBarcodeText, name);
  return name + QStringLiteral(": ") + QString::fromStdString(BarcodeData.BarcodeType) + QLatin1Char(' ') +
         TObject::GetInfoString();
}

// The printer places the bars; the quiet zones are its own.
TLRect TBarcode::GetPrintRect(int /*part*/) {
  if (!BarcodeData.bQuietZone || !Label)
    return Rect;
  const int32_t q = Label->GetCurrentXY().DPtoLP(BarcodeData.QuietZone.cx, true);
  TLRect r = Rect;
  // The zone comes off both ends along the barcode's length, not off the bars' height: with q 20,
  // an unturned barcode from 100 to 500 prints from 120 to 480.
  switch (Rotation) {
  case 0:
  case 2:
    r.left += q;
    r.right -= q;
    break;
  case 1:
  case 3:
    r.top += q;
    r.bottom -= q;
    break;
  default:
    break;
  }
  return r;
}

// Printing as graphics wins over a barcode the printer knows. Show, Print and the separate text
// all follow this answer about who draws the bars.
int TBarcode::GetPrintKind() {
  return !BarcodeData.bPrinterBarcode || BarcodeData.bPrintAsGraphics ? KindPicture : KindBarcode;
}

int TBarcode::Print(TVoraPrintDC& dc, const TRect& area, int /*part*/) {
  // Empty contents stop the print, except in an export to a form, where printer data that exists
  // is still sent.
  if (!Label || (Contents.IsEmpty() && !DeskTop.bExportingToForm))
    return 0;
  TSVisor& visor = Label->GetSupervisor();
  if (GetPrintKind() == KindPicture) {
    // Show draws here even during a print, because its early return is for KindBarcode.
    if (visor.GetVersion() > 2)
      PrintAsGraphics(dc, area);
    else
      Show(dc, Rect);
    return 0;
  }
  if (const MemoryHandle block = BarcodeData.hPrinterData)
    visor.SendEscape(dc, kBarcodeEscape, static_cast<int>(block->size()), block->data(), nullptr, false);
  return 0;
}

int TBarcode::CanHWIncrement(bool report) {
  TSVisor& visor = Label->GetSupervisor();
  if (!visor.IsVoraPrinter() || !BarcodeData.bPrinterBarcode)
    return 0;
  QByteArray barcodes = visor.GetBarcodes();
  bool counts = false;
  // Two things must agree: the printer counts barcodes at all, and this barcode allows it. Each
  // failure has its own error, queued only when report is set.
  if (ByteRecord(barcodes).i16(TSVisor::kBarcodeCounterWord) & TSVisor::kCountsBarcodes) {
    counts = BarcodeData.bPrinterIncrement;
    if (!counts && report)
      ExtVoraError.AddError(kErrorCannotCountThis, TVoraContents());
  } else if (report) {
    ExtVoraError.AddError(kErrorCannotCountBarcodes, TVoraContents());
  }
  // Asking changes the data: without a printer count the printer must not be left to supply the
  // value, so the flag that processBarcode sets for a printer variable is cleared.
  if (!counts)
    BarcodeData.PrintFlags &= ~TBarcodeData::kPrinterSuppliesValue;
  return counts ? 1 : 0;
}

bool TBarcode::NeedsAdditionalPrintObjects() {
  return GetPrintKind() == KindBarcode && BarcodeData.bSeparateText;
}

void TBarcode::GetAdditionalPrintObjects(std::vector<TObject*>& objects) {
  if (!Label || !NeedsAdditionalPrintObjects())
    return;
  auto text = std::make_unique<TText>(Label, Label->IncObjectCount(), 10, 10);
  text->Contents = Contents;
  text->LinkVariable(GetVariable());
  text->AnchorPoint = kTopCentreAnchor;
  text->LogFont = BarcodeData.TextFont;
  // The font's height in printer dots as tenths of a point.
  const int32_t height = Label->GetPrinterXY().DPtoLP(std::abs(BarcodeData.TextFont.lfHeight), false);
  // At 300 dots per inch, 50 dots are a sixth of an inch, which makes about 120.
  text->PtSizeY = textconv::Make720().LPtoDP(height, false);
  text->bAdditionalPrintObject = true;
  text->GetLimits();
  text->Update();
  text->SetupSizes(false);
  // A free-angle text counts in degrees, others in quarter turns: Rotation 3 becomes 270 or stays
  // 3. The limits are then taken again for the turned size.
  text->Rotation = text->RotateFlag == kFreeAngle ? Rotation * 90 : Rotation;
  text->GetLimits();
  text->Update();
  TLPoint at;
  const TLSize size = text->Rect.Size();
  if (TextPlace(Rect, Rotation, BarcodeData.TextPosition == TBarcodeData::kTextAbove, size.cx, size.cy, at))
    text->SetNewRect(at, size);
  // The raw pointer hands ownership to the caller.
  objects.push_back(text.release());
}

// Gives the point for the text's top centre. Text above lies outside r, text below lies inside it:
// with top 100, bottom 300 and h 30, rotation 0 gives y 70 or 270. Upside down the text hangs
// upwards, so rotation 2 gives 330 or 130. Other rotations leave at untouched.
bool TBarcode::TextPlace(const TLRect& r, int rotation, bool above, int32_t w, int32_t h, TLPoint& at) {
  const int32_t midX = r.left + (r.right - r.left) / 2;
  const int32_t midY = r.top + (r.bottom - r.top) / 2;
  switch (rotation) {
  case 0: at = TLPoint(midX, above ? r.top - h : r.bottom - h); return true;
  case 1: at = TLPoint(above ? r.left - w : r.right - w, midY); return true;
  case 2: at = TLPoint(midX, above ? r.bottom + h : r.top + h); return true;
  case 3: at = TLPoint(above ? r.right + w : r.left + w, midY); return true;
  default: return false;
  }
}
