// How a shape prints on the maker's label printers: as a printer-drawn box, line, ellipse or
// inverse area when the driver's capability record of its kind takes all of its values, else as a
// bitmap (print kind 303). Record limits are printer dots, compared in label units through the
// printer transform; sizes sent are printer dots.

#include "objects/TRectangle.h"

#include "core/TXY.h"
#include "label/TLabel.h"
#include "objects/ShapeCapabilities.h"
#include "platform/ByteRecord.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"

#include <algorithm>

namespace {
constexpr int kBoxEscape = 6096;
constexpr int kLineEscape = 6129;
constexpr int kEllipseEscape = 6130;
constexpr int kInverseEscape = 6131;
constexpr int kBoxPayload = 16;
constexpr int kLinePayload = 18;
constexpr int kEllipsePayload = 20;
constexpr int kInversePayload = 12;

int AtLeastOne(int dots) { return std::max(1, dots); }
}  // namespace

bool TRectangle::printerSupportsKind() const {
  if (!Label)
    return false;
  const TSVisor& visor = Label->GetSupervisor();
  QByteArray record;
  switch (Kind) {
  case KindRectangle: record = visor.GetBox(); break;
  case KindLine: record = visor.GetLine(); break;
  case KindEllipse: record = visor.GetEllipse(); break;
  case KindInverse: record = visor.GetInverse(); break;
  default: return false;
  }
  return ByteRecord(record).i16(2) != 0;
}

bool TRectangle::printerDraws() const {
  if (!Label)
    return false;
  const TSVisor& visor = Label->GetSupervisor();
  const TXY& printer = Label->GetPrinterXY();
  const long w = W();
  const long h = H();
  switch (Kind) {
  case KindRectangle: {
    const ShapeCapabilities box(visor.GetBox(), printer);
    return box.Fits(w, h) && ThicknessX <= box.Across(12) && ThicknessY <= box.Down(14) &&
           (!IsRounded || (box.Across(24) <= Radius && Radius <= box.Across(26))) && box.Takes(16, LineStyle) &&
           box.Takes(28, static_cast<unsigned long>(FillStyle)) && (box.Word(22) != 1 || ThicknessX == ThicknessY) &&
           (box.Support() >= 2 || (box.Support() == 1 && !IsRounded));
  }
  case KindLine: {
    const ShapeCapabilities line(visor.GetLine(), printer);
    const long thickness = Rotation % 2 == 0 ? h : w;
    return line.Fits(w, h) && thickness <= line.Across(12) && line.Takes(14, LineStyle) && line.Support() >= 1;
  }
  case KindEllipse: {
    const ShapeCapabilities ellipse(visor.GetEllipse(), printer);
    return ellipse.Fits(w, h) && RoundThickness <= ellipse.Across(12) && ellipse.Takes(14, LineStyle) &&
           ellipse.Takes(20, static_cast<unsigned long>(FillStyle)) &&
           (ellipse.Support() >= 2 || (ellipse.Support() == 1 && w == h));
  }
  default:
    // Whether the driver inverts areas at all makes the area valid or not.
    return true;
  }
}

int TRectangle::printKind() const { return PrintAsGraphics || !printerDraws() ? KindPicture : Kind; }

bool TRectangle::IsInternal() const {
  if (!Label || !Label->GetSupervisor().IsVoraPrinter() || printKind() == KindPicture)
    return false;
  return printerSupportsKind();
}

bool TRectangle::ToBePrinted(const vdmProdQuery* table, int count) {
  if (!Label)
    return false;
  const int kind = printKind();
  // Unlike other objects, a shape of the back side is not left out of a single-sided label.
  if (!printableInCycle(kind))
    return false;
  const vdmProdQuery* entry = printEntry(table, count, kind, Label->CycleListsLineKinds());
  if (!entry || !entryPrints(*entry))
    return false;
  if (!bPrintOnce)
    return true;
  const bool pending = bOncePending;
  bOncePending = false;
  return pending;
}

int TRectangle::Print(TVoraPrintDC& dc, const TRect& area, int /*part*/) {
  if (printKind() == KindPicture)
    return TObject::PrintAsGraphics(dc, area);
  const TXY& printer = Label->GetPrinterXY();
  const auto across = [&](long v) { return printer.LPtoDP(static_cast<int32_t>(v), true); };
  const auto down = [&](long v) { return printer.LPtoDP(static_cast<int32_t>(v), false); };
  int escape = 0;
  QByteArray payload;
  switch (Kind) {
  case KindRectangle: {
    payload = QByteArray(kBoxPayload, '\0');
    const ByteRecord p(payload);
    p.setI16(2, AtLeastOne(across(IsRounded ? RoundThickness : ThicknessX)));
    p.setI16(4, AtLeastOne(IsRounded ? across(RoundThickness) : down(ThicknessY)));
    p.setI32(6, static_cast<int64_t>(LineStyle));
    p.setI16(10, IsRounded ? across(Radius) : 0);
    p.setI32(12, FillStyle);
    escape = kBoxEscape;
    break;
  }
  case KindLine: {
    payload = QByteArray(kLinePayload, '\0');
    const ByteRecord p(payload);
    // A straight line keeps half its size in the thicknesses: this is half its length.
    p.setI16(2, AtLeastOne(across(Rotation % 2 == 0 ? ThicknessX : ThicknessY)));
    p.setI32(4, static_cast<int64_t>(LineStyle));
    escape = kLineEscape;
    break;
  }
  case KindEllipse: {
    payload = QByteArray(kEllipsePayload, '\0');
    const ByteRecord p(payload);
    p.setI16(2, AtLeastOne(across(RoundThickness)));
    p.setI32(4, static_cast<int64_t>(LineStyle));
    p.setI32(8, FillStyle);
    escape = kEllipseEscape;
    break;
  }
  case KindInverse: {
    payload = QByteArray(kInversePayload, '\0');
    ByteRecord(payload).setI16(2, bEraseArea ? 1 : 0);
    escape = kInverseEscape;
    break;
  }
  default: return 0;
  }
  ByteRecord(payload).setI16(0, static_cast<int>(payload.size()));
  // A shape the driver did not take fails the label, as a picture that did not go does.
  return Label->GetSupervisor().SendEscape(dc, escape, static_cast<int>(payload.size()), payload.data(), nullptr, false) < 0
             ? -1
             : 0;
}

void TRectangle::CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) {
  // Hollow shapes, inverse areas and diagonal lines are redrawn while dragged instead.
  const bool filled = (Kind == KindRectangle || Kind == KindEllipse) && FillStyle != kNoFill;
  if (forPrint || (Kind == KindLine && !bDiagonalLine) || filled)
    TObject::CreateObjectBitmap(dc, area, forPrint, brighten);
}
