// How an object takes part in printing through the maker's label-printer drivers: whether it
// prints in a printing cycle, and the bitmap escape that carries objects the printer cannot draw
// (docs/objects.md gives the payload).

#include "objects/TObject.h"

#include "core/PictureWrappers.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/LZCompress.h"
#include "outside/image/vdibl.h"
#include "platform/ByteRecord.h"
#include "platform/DeviceCaps.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"

#include <algorithm>

namespace {
constexpr int kBitmapEscape = 6116;
constexpr int kBitmapHeader = 14;
constexpr int kBitmapHeaderSize = 15;
constexpr int kRepeatPacket = 15;
constexpr int kRawRows = 0;
constexpr int kCompressedRows = 1;
constexpr int kPcxPicture = 2;
// Raw rows up to this size go uncompressed.
constexpr long kLargestRawBitmap = 2097153;
// The larger side of an object's bitmap for the screen.
constexpr int kLargestScreenBitmap = 1000;
constexpr int kSmallestBitmapZoom = 3;

QByteArray BitmapPacket(const TRect& area, int bytesPerRow, int coding, const QByteArray& data) {
  QByteArray packet(kBitmapHeader + data.size(), '\0');
  const ByteRecord header(packet);
  header.setI16(0, kBitmapHeaderSize);
  header.setI16(2, area.Width());
  header.setI16(4, area.Height());
  header.setI16(6, bytesPerRow);
  header.setI16(8, coding);
  header.setI32(10, data.size());
  std::copy(data.begin(), data.end(), packet.begin() + kBitmapHeader);
  return packet;
}

// The quarter turns that bring the picture into the printer's orientation.
int PcxAngle(bool landscape, bool turned) {
  if (landscape)
    return turned ? 270 : 90;
  return turned ? 180 : 0;
}

// Puts a value back when the scope ends.
template <class T, class Set>
class Restore {
public:
  Restore(T saved, Set set) : saved_(saved), set_(set) {}
  ~Restore() { set_(saved_); }
  Restore(const Restore&) = delete;
  Restore& operator=(const Restore&) = delete;

private:
  T saved_;
  Set set_;
};
}  // namespace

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

bool TObject::entryPrints(const vdmProdQuery& entry) const {
  const bool variableData = entry.Flags & vdmProdQuery::kVariableData;
  const bool fixedContents = entry.Flags & vdmProdQuery::kFixedContents;
  return (Variable && variableData) || (!Variable && fixedContents) || (IsDependantOnVarObject() && variableData);
}

bool TObject::printableInCycle(int printKind) const {
  if (Status == kStatusNotShowing)
    return false;
  const TSVisor& visor = Label->GetSupervisor();
  if ((printKind == KindPicture || printKind == KindOle) &&
      (visor.GetDrawMode() == TSVisor::kWholeLabelBitmap || Label->PrintsAsOnePicture()))
    return false;
  if (Status == kStatusInvalid && !DeskTop.bPrintInvalidElements)
    return false;
  if ((W() == 0 || H() == 0) && !visor.PrintsEmptyElements())
    return false;
  if (PageNumber != Label->GetPrintPage())
    return false;
  const bool severalLabels = Label->GetLabelsAcross() > 1 || Label->GetLabelsDown() > 1;
  return Side == Label->GetPrintSide() || !severalLabels;
}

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

int TObject::BitmapRowsCoding(long rowBytes, int graphicsMode) {
  return rowBytes > kLargestRawBitmap && graphicsMode == TSVisor::kCompressedBitmaps ? kCompressedRows : kRawRows;
}

int TObject::PrintAsGraphics(TVoraPrintDC& dc, const TRect& area) {
  TSVisor& visor = Label->GetSupervisor();
  const bool fullColor = visor.FullColorGraphics();
  if (!bValueChanged && fullColor && Label->GetProduction() && PrintPartCount != 0) {
    // The driver prints the picture it last received for this element again.
    QByteArray repeat = BitmapPacket(area, 0, kPcxPicture, QByteArray());
    repeat.append('\0');
    visor.SendEscape(dc, kBitmapEscape, kRepeatPacket, repeat.data(), nullptr, false);
    return 0;
  }
  const TPoint printerOffset = Label->GetPrnOffset();
  {
    Restore offset(printerOffset, [this](const TPoint& p) { Label->SetPrnOffset(p); });
    const TPoint sideOffset = Side == 1 ? Label->GetBackPrnOffset() : printerOffset;
    Label->SetPrnOffset(TPoint(sideOffset.x - area.left, sideOffset.y - area.top));
    CreateObjectBitmap(&dc, area, true, false);
  }
  if (ObjectBitmap.IsNull()) {
    DestroyObjectBitmap();
    return 0;
  }
  const int bytesPerRow = ObjectBitmap.WidthBytes();
  QByteArray packet;
  if (fullColor) {
    const TDib dib(ObjectBitmap);
    const int angle = PcxAngle(Label->IsLandscape(), visor.TurnsOutput());
    std::unique_ptr<TDib> turned = angle ? dibTransform(dib, angle, 0, 0) : nullptr;
    MemoryHandle pcx;
    if (vdibl4BmpTo24BitPCX(GetDibMemHandle(turned ? *turned : dib), pcx) == kVdiblOk && pcx)
      packet = BitmapPacket(area, bytesPerRow, kPcxPicture, pcx->bytes());
  } else {
    const QByteArray rows = ObjectBitmap.GetBitmapBits();
    if (BitmapRowsCoding(rows.size(), visor.GetGraphicsMode()) == kCompressedRows) {
      QByteArray coded(LZ_OutputBound(rows.size()), '\0');
      const int length = LZ_Compress(reinterpret_cast<const uint8_t*>(rows.constData()),
                                     reinterpret_cast<uint8_t*>(coded.data()), static_cast<int>(rows.size()));
      coded.truncate(length);
      packet = BitmapPacket(area, bytesPerRow, kCompressedRows, coded);
    } else {
      packet = BitmapPacket(area, bytesPerRow, kRawRows, rows);
    }
  }
  if (!packet.isEmpty())
    visor.SendEscape(dc, kBitmapEscape, static_cast<int>(packet.size()), packet.data(), nullptr, false);
  DestroyObjectBitmap();
  return 0;
}

void TObject::CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) {
  DestroyObjectBitmap();
  if (!Label || area.Width() <= 0 || area.Height() <= 0)
    return;
  TXY& previous = Label->GetCurrentXY();
  const int32_t zoom = previous.nZoom;
  const TPoint offset = Label->GetPureOffset();
  Restore transform(&previous, [this](TXY* xy) { Label->SetCurrentXY(*xy); });
  Restore bitmapXY(Label->GetBitmapXY(), [this](const TXY& xy) { Label->GetBitmapXY() = xy; });
  Restore labelOffset(offset, [this](const TPoint& p) { Label->SetOffset(p); });
  TRect target = area;
  if (!forPrint) {
    // A large area shrinks so that its larger side is 1000 units, with the zoom.
    const int larger = std::max(area.Width(), area.Height());
    int32_t scaled = zoom;
    if (larger > kLargestScreenBitmap) {
      const auto shrink = [larger](int32_t v) { return static_cast<int32_t>(int64_t{v} * kLargestScreenBitmap / larger); };
      scaled = std::max<int32_t>(kSmallestBitmapZoom, shrink(zoom));
      target = TRect(shrink(area.left), shrink(area.top), shrink(area.left) + shrink(area.Width()),
                     shrink(area.top) + shrink(area.Height()));
    }
    // The bitmap transform is the current one at that zoom.
    Label->GetBitmapXY() = previous;
    Label->GetBitmapXY().SetZoomFactor(scaled);
    Label->SetCurrentXY(Label->GetBitmapXY());
  }
  Label->SetOffset(TPoint(-target.left, -target.top));
  const TSVisor& visor = Label->GetSupervisor();
  const bool screenReference = !dc || visor.FullColorGraphics();
  TBitmap bitmap = screenReference ? TBitmap(target.Width(), target.Height(), 32) : TBitmap(*dc, target.Width(), target.Height());
  const int dpiX = dc ? dc->GetDeviceCaps(DeviceCaps::LOGPIXELSX) : 96;
  const int dpiY = dc ? dc->GetDeviceCaps(DeviceCaps::LOGPIXELSY) : 96;
  TMemoryDC memory(bitmap, dpiX, dpiY);
  const TRect whole(0, 0, target.Width(), target.Height());
  memory.FillRect(whole, TBrush(TColor::White));
  if (forPrint && Label->RendersThroughColorBitmap() && !visor.FullColorGraphics()) {
    // Drawn in colour first, then reduced to the printer's bitmap.
    TBitmap colour(target.Width(), target.Height(), 32);
    TMemoryDC colourDC(colour, dpiX, dpiY);
    colourDC.FillRect(whole, TBrush(TColor::White));
    ShowInBitmap(colourDC, forPrint);
    memory.SetStretchBltMode(visor.IsHalftone() && Kind != KindBarcode ? Gdi::HALFTONE : Gdi::BLACKONWHITE);
    memory.StretchBlt(whole, colourDC, whole, Gdi::SRCCOPY);
  } else {
    ShowInBitmap(memory, forPrint);
  }
  if (!forPrint && brighten) {
    if (std::unique_ptr<TDib> bright = dibAdjustBrightness(TDib(bitmap), 100))
      memory.StretchDIBits(whole, TRect(0, 0, bright->Width(), bright->Height()), *bright, Gdi::SRCCOPY);
  }
  ObjectBitmap = bitmap;
}

void TObject::SetupPageValues(int labels) {
  PageValues.clear();
  PageValueIndex.clear();
  if (!Variable || labels <= 0)
    return;
  PageValues.assign(static_cast<size_t>(labels), TVoraContents());
  PageValueIndex.assign(static_cast<size_t>(labels), -1);
}
