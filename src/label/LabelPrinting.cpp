// The label's part in printing: the element loop through the maker's label-printer drivers.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "label/ElementHeader.h"
#include "objects/TObject.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "core/RunLog.h"
#include "platform/ByteRecord.h"
#include "platform/DeviceCaps.h"
#include "platform/PrinterDriver.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"

#include <algorithm>
#include <functional>

namespace {
// The driver's answer to the element header. With 0 the band loop in printBands is not entered and
// the element counts as done.
constexpr int kNoPrint = 0;
// With 2 the element is drawn and its header sent once more, which gives the next answer. Another
// non-zero answer draws it once.
constexpr int kPrintAndAnnounceAgain = 2;
// Bit 0 of a print-kind entry's flags asks for the kind as a picture.
constexpr uint8_t kAsPicture = 0x01;
// Drivers from this version on give the band in the header; older ones answer NEXTBAND.
constexpr int kFirstVersionWithBandInHeader = 3;

// Sets a flag for the length of a scope.
class FlagScope {
public:
  // Keeps the former value rather than assuming 0, so an inner scope leaves the flag set for the
  // outer one.
  explicit FlagScope(uint8_t& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

private:
  uint8_t& flag_;
  uint8_t saved_;
};

// Makes a transform the label's current one for the length of a scope.
class TransformScope {
public:
  // The former transform is taken in the initialiser, before the body sets the new one. It is held
  // by reference, so that object must outlive the scope.
  TransformScope(TLabel& label, TXY& xy) : label_(label), saved_(label.GetCurrentXY()) { label.SetCurrentXY(xy); }
  ~TransformScope() { label_.SetCurrentXY(saved_); }
  TransformScope(const TransformScope&) = delete;
  TransformScope& operator=(const TransformScope&) = delete;

private:
  TLabel& label_;
  TXY& saved_;
};

bool NextBand(TVoraPrintDC& dc, TRect& band) {
  int32_t rect[4] = {};
  // An answer of 0 or less is a failure and leaves band untouched. The four values are taken as
  // left, top, right and bottom.
  if (dc.ExtEscape(Escapes::NEXTBAND, 0, nullptr, sizeof rect, rect) <= 0)
    return false;
  band = TRect(rect[0], rect[1], rect[2], rect[3]);
  return true;
}
}  // namespace

void TLabel::SetLabelsOnPage(int across, int down) {
  // Counts below 1 are raised to 1, so 0 across and 3 down are stored as 1 and 3.
  d->Settings.WebX = std::max(1, across);
  d->Settings.WebY = std::max(1, down);
}

// Prints one label: first the pictures of its sides, if they are merged, then the elements in Z
// order. It returns 0 when all went through and -1 at the first failure; the two scopes restore
// the printing flag and the transform either way.
int TLabel::PrintLabel(TVoraPrintDC& dc, const vdmProdQuery* items, int count, int labelIndex) {
  FlagScope printing(DeskTop.bPrintingLabel);
  TransformScope printer(*this, PrinterXY);
  // Noted for the whole label before anything is drawn: whether the query holds a line or an
  // inverse kind.
  bLineKinds = std::any_of(items, items + count, [](const vdmProdQuery& item) {
    return item.Kind == TObject::KindLinePrint || item.Kind == TObject::KindInversePrint;
  });
  if (d->printsLabelPictures(items, count))
    for (int side = 0; side <= (d->Settings.bDoubleSided ? 1 : 0); ++side)
      if (d->printLabelPicture(dc, side, labelIndex) != 0)
        return -1;
  for (TObject* object : d->ZOrderList) {
    if (!object->ToBePrinted(items, count))
      continue;
    // An element may consist of several parts, each with its own rectangle, header and band loop.
    const int parts = object->GetPrintParts(&dc);
    for (int part = 0; part < parts; ++part) {
      // The element goes where it is designed, the page cutting what lies beyond its edge: a
      // rectangle clipped first would move a printer-drawn symbol onto what is left of it. What
      // lies wholly beside the label prints nothing.
      const TLRect designed = object->GetPrintRect(part);
      if (!d->printsOnLabel(designed))
        continue;
      // The header is built for the side the element lies on, so back-side elements get the back
      // side's offset through placedRect.
      ElementHeader header(*this, *object, d->placedRect(designed, object->Side), labelIndex);
      // The drawing is handed over as a callback because printBands may need it several times,
      // once for each band the driver gives.
      if (d->printBands(dc, header, [&](const TRect& band) { return object->Print(dc, band, part); }) != 0)
        return -1;
    }
  }
  return 0;
}

bool TLabelPrivate::printsLabelPictures(const vdmProdQuery* items, int count) const {
  // Merging needs either the supervisor's whole-label bitmap mode or the label's own setting. Even
  // then the query must contain the picture kind with the flag that asks for it as a picture.
  if (Supervisor->GetDrawMode() != TSVisor::kWholeLabelBitmap && !Settings.bMergeGraphics)
    return false;
  return std::any_of(items, items + count, [](const vdmProdQuery& item) {
    return item.Kind == TObject::KindPicture && (item.Flags & kAsPicture);
  });
}

// Turns a designed rectangle into device units and shifts it by the offset of its side plus the
// adjustment common to both sides. With a left edge at 100, an offset of 12 and an adjustment of
// -2 the result is 110.
TRect TLabelPrivate::placedRect(const TLRect& rect, int side) const {
  const TPoint offset = side == 1 ? q().BackPrnOffset : q().PrnOffset;
  const TRect device = q().PrinterXY.LPtoDP(rect);
  const int dx = offset.x + q().PrnOffsetAdjust.cx, dy = offset.y + q().PrnOffsetAdjust.cy;
  return TRect(device.left + dx, device.top + dy, device.right + dx, device.bottom + dy);
}

TRect TLabelPrivate::pageRect(TDC& dc) const {
  // The page as the label settings give it; the device's while the label has none.
  int right = Settings.PageSizeX > 0 ? q().PrinterXY.LPtoDP(Settings.PageSizeX, true) : dc.GetDeviceCaps(DeviceCaps::HORZRES);
  int bottom = Settings.PageSizeY > 0 ? q().PrinterXY.LPtoDP(Settings.PageSizeY, false) : dc.GetDeviceCaps(DeviceCaps::VERTRES);
  // With several bands the page may be larger than the paper, so each direction is limited to the
  // paper size: a page 3000 units wide on paper of 1200 gives 1200.
  if (Settings.bMultiband) {
    right = std::min(right, q().PrinterXY.LPtoDP(Settings.PaperSizeX, true));
    bottom = std::min(bottom, q().PrinterXY.LPtoDP(Settings.PaperSizeY, false));
  }
  return TRect(0, 0, right, bottom);
}

TRect TLabelPrivate::elementRect(const TLRect& rect, int side, TDC& dc) const {
  // Clips the placed element to the page. An element wholly beyond the edge gives reversed sides,
  // for instance left 900 and right 800 on a page 800 wide, so a user of the result must compare
  // the sides.
  const TRect r = placedRect(rect, side);
  const TRect page = pageRect(dc);
  return TRect(std::max(r.left, page.left), std::max(r.top, page.top), std::min(r.right, page.right),
               std::min(r.bottom, page.bottom));
}

bool TLabelPrivate::printsOnLabel(const TLRect& rect) const {
  const TLRect label = q().GetLabelRect();
  // The comparisons are strict: an element that merely touches the label's edge from outside does
  // not print, while one that overlaps it by a single unit does.
  return rect.right > label.left && rect.bottom > label.top && rect.left < label.right && rect.top < label.bottom;
}

// Announces one element to the driver and draws it as long as the driver asks for it. It returns
// -1 when the header does not fit, an escape fails or the drawing reports an error.
int TLabelPrivate::printBands(TVoraPrintDC& dc, ElementHeader& header, const std::function<int(const TRect&)>& draw) {
  // Checked before the first escape, so the driver does not get a header with cut-off numbers.
  if (!header.Fits()) {
    WriteLog("...Element %d refused: a number or coordinate does not fit the element header\r\n",
             ByteRecord(header.Bytes()).u16(4));
    return -1;
  }
  const int version = Supervisor->GetVersion();
  // A reference to the header's own buffer: the driver's answer goes into it, and header.Band()
  // reads the band from there on each pass.
  QByteArray& bytes = header.Bytes();
  int answer = 0;
  if (Supervisor->SendEscape(dc, ElementHeader::kEscape, ElementHeader::kSize, bytes.data(), &answer, false) < 0)
    return -1;
  while (answer != kNoPrint) {
    TRect band;
    if (version < kFirstVersionWithBandInHeader) {
      if (!NextBand(dc, band))
        return -1;
    } else {
      band = header.Band();
    }
    if (draw(band) != 0)
      return -1;
    // Older drivers are asked again after the drawing too. The rectangle from this call is not
    // used, since the next pass asks for its own.
    if (version < kFirstVersionWithBandInHeader && !NextBand(dc, band))
      return -1;
    if (answer != kPrintAndAnnounceAgain)
      break;
    if (Supervisor->SendEscape(dc, ElementHeader::kEscape, ElementHeader::kSize, bytes.data(), &answer, false) < 0)
      return -1;
  }
  return 0;
}

// The lower limit is applied here as well, because loading the settings and turning the page write
// WebX directly, not through SetLabelsOnPage.
int TLabel::GetLabelsAcross() const { return std::max(d->Settings.WebX, 1); }

int TLabel::GetLabelsDown() const { return std::max(d->Settings.WebY, 1); }

bool TLabel::IsDoubleSided() const { return d->Settings.bDoubleSided; }

void TLabel::SetDoubleSided(bool on) { d->Settings.bDoubleSided = on; }

bool TLabel::PrintsAsOnePicture() const { return d->Settings.bMergeGraphics; }

void TLabel::SetPrintsAsOnePicture(bool on) { d->Settings.bMergeGraphics = on; }

int TLabelPrivate::GetRFIDDataFields() const {
  const TRFIDTagInfo* info = RFIDTag.GetTagInfo();
  // Without tag information the label counts as having no supported data fields.
  return info ? info->GetSupportedDataFields() : 0;
}
