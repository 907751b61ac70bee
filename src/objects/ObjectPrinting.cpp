// How an object takes part in printing through the maker's label-printer drivers: whether it
// prints in a printing cycle, and the bitmap escape that carries objects the printer cannot draw
// (docs/objects.md gives the payload).

#include "objects/TObject.h"

#include "core/PictureWrappers.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/BitmapRecord.h"
#include "platform/ByteRecord.h"
#include "platform/DeviceCaps.h"
#include "platform/TColor.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"

#include <algorithm>

namespace {
// The larger side of an object's bitmap for the screen.
constexpr int kLargestScreenBitmap = 1000;
// The floor for a shrunk zoom, because integer shrinking of a small zoom can reach zero: zoom 100
// on an area 50000 units wide gives 100 * 1000 / 50000 = 2, which is raised to 3.
constexpr int kSmallestBitmapZoom = 3;

// Puts a value back when the scope ends.
template <class T, class Set>
class Restore {
public:
  // Takes its own copy of the value, or of a pointer when the address has to come back. Guards in
  // one scope run in reverse order of declaration, which CreateObjectBitmap relies on.
  Restore(T saved, Set set) : saved_(saved), set_(set) {}
  ~Restore() { set_(saved_); }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

private:
  T saved_;
  Set set_;
};
}  // namespace

// Finds the first table entry of the wanted kind, or null. With lineKinds set, lines and inverse
// areas are looked up under their separate print kinds, with no fall-back to the plain kind.
const vdmProdQuery* TObject::printEntry(const vdmProdQuery* table, int count, int printKind, bool lineKinds) {
  int wanted = printKind;
  if (lineKinds && printKind == KindLine)
    wanted = KindLinePrint;
  else if (lineKinds && printKind == KindInverse)
    wanted = KindInversePrint;
  for (int i = 0; i < count; ++i)
    if (table[i].Kind == wanted)
      return &table[i];
  return nullptr;
}

// An object linked to a variable needs the variable-data flag and a fixed one the fixed-contents
// flag. An object that depends on a variable object also passes with the variable-data flag,
// because its output can change from label to label.
bool TObject::entryPrints(const vdmProdQuery& entry) const {
  const bool variableData = entry.Flags & vdmProdQuery::kVariableData;
  const bool fixedContents = entry.Flags & vdmProdQuery::kFixedContents;
  return (Variable && variableData) || (!Variable && fixedContents) || (IsDependantOnVarObject() && variableData);
}

// Holds the tests that do not depend on the driver's table, so ToBePrinted runs them before any
// lookup. It uses Label without a check; the caller must have ruled out null.
bool TObject::printableInCycle(int printKind) const {
  if (Status == kStatusNotShowing)
    return false;
  const TSVisor& visor = Label->GetSupervisor();
  // In these modes pictures and OLE objects take no separate part in the cycle.
  if ((printKind == KindPicture || printKind == KindOle) &&
      (visor.GetDrawMode() == TSVisor::kWholeLabelBitmap || Label->PrintsAsOnePicture()))
    return false;
  if (Status == kStatusInvalid && !DeskTop.bPrintInvalidElements)
    return false;
  if ((W() == 0 || H() == 0) && !visor.PrintsEmptyElements())
    return false;
  if (PageNumber != Label->GetPrintPage())
    return false;
  // The side decides only where the layout has more than one label across or down. With a 1 x 1
  // layout an object of either side passes here, and ToBePrinted still drops Side > 0 on a label
  // that is not double-sided.
  const bool severalLabels = Label->GetLabelsAcross() > 1 || Label->GetLabelsDown() > 1;
  return Side == Label->GetPrintSide() || !severalLabels;
}

// Applies the label, cycle and side tests first and asks the driver's table last. A kind without
// an entry is not printed, since each return after the lookup requires a non-null entry.
bool TObject::ToBePrinted(const vdmProdQuery* table, int count) {
  if (!Label)
    return false;
  const int printKind = GetPrintKind();
  if (!printableInCycle(printKind))
    return false;
  if (!Label->IsDoubleSided() && Side > 0)
    return false;
  const vdmProdQuery* entry = printEntry(table, count, printKind, false);
  // A text the printer does not draw goes into a stored label with the fixed contents.
  if (Label->IsStoring() && Kind == KindText && !IsInternal())
    return entry && (entry->Flags & vdmProdQuery::kFixedContents);
  return entry && entryPrints(*entry);
}

int TObject::Print(TVoraPrintDC& /*dc*/, const TRect& /*area*/, int /*part*/) { return 0; }

// Draws the object into ObjectBitmap, packs it and sends it as one escape. Returns -1 when packing
// or sending fails and 0 otherwise, including when there was nothing to draw.
int TObject::PrintAsGraphics(TVoraPrintDC& dc, const TRect& area) {
  TSVisor& visor = Label->GetSupervisor();
  const bool fullColor = visor.FullColorGraphics();
  // Repeating needs all four conditions: an unchanged value, full-colour output, a production run
  // and a non-zero PrintPartCount. Otherwise the bitmap is built afresh.
  if (!bValueChanged && fullColor && Label->GetProduction() && PrintPartCount != 0) {
    // The driver prints the picture it last received for this element again.
    QByteArray repeat = BitmapRecord::Repeat(area.Width(), area.Height());
    return visor.SendEscape(dc, BitmapRecord::kEscape, static_cast<int>(repeat.size()), repeat.data(), nullptr, false) < 0
               ? -1
               : 0;
  }
  const TPoint printerOffset = Label->GetPrnOffset();
  {
    // The printer offset is changed just for the drawing. The guard puts it back at the end of
    // this block, before the packet is built, and also if drawing throws.
    Restore offset(printerOffset, [this](const TPoint& p) { Label->SetPrnOffset(p); });
    const TPoint sideOffset = Side == 1 ? Label->GetBackPrnOffset() : printerOffset;
    // The area's corner is taken off the side's offset: an offset of 10 with area.left 200 gives
    // -190.
    Label->SetPrnOffset(TPoint(sideOffset.x - area.left, sideOffset.y - area.top));
    CreateObjectBitmap(&dc, area, true, false);
  }
  // A null bitmap means that CreateObjectBitmap found no label or an empty area, which counts as
  // nothing to print and not as a failure.
  if (ObjectBitmap.IsNull()) {
    DestroyObjectBitmap();
    return 0;
  }
  QByteArray packet = fullColor ? BitmapRecord::Pcx(ObjectBitmap, Label->IsLandscape(), visor.TurnsOutput())
                                : BitmapRecord::Rows(ObjectBitmap, visor.GetGraphicsMode());
  // The packet holds its own bytes, so the bitmap can go before the send.
  DestroyObjectBitmap();
  if (packet.isEmpty())
    return -1;
  return visor.SendEscape(dc, BitmapRecord::kEscape, static_cast<int>(packet.size()), packet.data(), nullptr, false) < 0 ? -1 : 0;
}

// Leaves ObjectBitmap null when there is no label or the area is empty; callers test for that. The
// label's transforms and offset are borrowed for the drawing, and the guards return them on every
// way out.
void TObject::CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) {
  DestroyObjectBitmap();
  if (!Label || area.Width() <= 0 || area.Height() <= 0)
    return;
  TXY& previous = Label->GetCurrentXY();
  const int32_t zoom = previous.nZoom;
  const TPoint offset = Label->GetPureOffset();
  // The guard keeps the address of the transform and not a copy, because TRectangle::showNormal
  // compares addresses to learn which transform is current. It is declared before the bitmap
  // transform's guard, so that transform's old values are back before the current one is set
  // again.
  Restore transform(&previous, [this](TXY* xy) { Label->SetCurrentXY(*xy); });
  Restore bitmapXY(Label->GetBitmapXY(), [this](const TXY& xy) { Label->GetBitmapXY() = xy; });
  Restore labelOffset(offset, [this](const TPoint& p) { Label->SetOffset(p); });
  TRect target = area;
  if (!forPrint) {
    // A large area shrinks so that its larger side is 1000 units, with the zoom.
    const int larger = std::max(area.Width(), area.Height());
    int32_t scaled = zoom;
    if (larger > kLargestScreenBitmap) {
      // The product is formed in 64 bits, since a coordinate times 1000 can pass 32 bits. An area
      // of 4000 x 2000 at zoom 100 becomes 1000 x 500 at zoom 25.
      const auto shrink = [larger](int32_t v) { return static_cast<int32_t>(int64_t{v} * kLargestScreenBitmap / larger); };
      scaled = std::max<int32_t>(kSmallestBitmapZoom, shrink(zoom));
      // Right and bottom are the shrunk corner plus the shrunk size, so that rounding cannot make
      // the size depend on the position. With a larger side of 4000, left 3 and width 2999 give 0
      // and 749, whereas shrinking the right edge 3002 would give 750.
      target = TRect(shrink(area.left), shrink(area.top), shrink(area.left) + shrink(area.Width()),
                     shrink(area.top) + shrink(area.Height()));
    }
    // The bitmap transform is the current one at that zoom.
    Label->GetBitmapXY() = previous;
    Label->GetBitmapXY().SetZoomFactor(scaled);
    Label->SetCurrentXY(Label->GetBitmapXY());
  }
  // Moves the target's corner to the origin, where the bitmap begins.
  Label->SetOffset(TPoint(-target.left, -target.top));
  const TSVisor& visor = Label->GetSupervisor();
  const bool screenReference = !dc || visor.FullColorGraphics();
  // Without a device, or for full-colour output, the bitmap has 32 bits per pixel. Otherwise it is
  // made to match the printer's device context.
  TBitmap bitmap = screenReference ? TBitmap(target.Width(), target.Height(), 32) : TBitmap(*dc, target.Width(), target.Height());
  const int dpiX = dc ? dc->GetDeviceCaps(DeviceCaps::LOGPIXELSX) : 96;
  const int dpiY = dc ? dc->GetDeviceCaps(DeviceCaps::LOGPIXELSY) : 96;
  TMemoryDC memory(bitmap, dpiX, dpiY);
  const TRect whole(0, 0, target.Width(), target.Height());
  memory.FillRect(whole, TBrush(TColor::White));
  // Full-colour output skips this detour, as its bitmap already has 32 bits.
  if (forPrint && Label->RendersThroughColorBitmap() && !visor.FullColorGraphics()) {
    // Drawn in colour first, then reduced to the printer's bitmap.
    TBitmap colour(target.Width(), target.Height(), 32);
    TMemoryDC colourDC(colour, dpiX, dpiY);
    colourDC.FillRect(whole, TBrush(TColor::White));
    ShowInBitmap(colourDC, forPrint);
    // Source and target are the same size, so the copy reduces colours without scaling. Barcodes
    // stay out of halftoning, which would break up the edges of their bars.
    memory.SetStretchBltMode(visor.IsHalftone() && Kind != KindBarcode ? Gdi::HALFTONE : Gdi::BLACKONWHITE);
    memory.StretchBlt(whole, colourDC, whole, Gdi::SRCCOPY);
  } else {
    ShowInBitmap(memory, forPrint);
  }
  if (!forPrint && brighten) {
    // When no brightened copy comes back, the bitmap stays as drawn.
    if (std::unique_ptr<TDib> bright = dibAdjustBrightness(TDib(bitmap), 100))
      memory.StretchDIBits(whole, TRect(0, 0, bright->Width(), bright->Height()), *bright, Gdi::SRCCOPY);
  }
  ObjectBitmap = bitmap;
}

// Gives each label an empty value and the index -1, which no list position can have. A fixed
// object, or a count of zero or less, leaves both lists empty; the test also keeps a negative
// count from turning into a huge size.
void TObject::SetupPageValues(int labels) {
  PageValues.clear();
  PageValueIndex.clear();
  if (!Variable || labels <= 0)
    return;
  PageValues.assign(static_cast<size_t>(labels), TVoraContents());
  PageValueIndex.assign(static_cast<size_t>(labels), -1);
}
