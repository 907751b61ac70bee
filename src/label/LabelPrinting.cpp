// The label's part in printing: the element loop through the maker's label-printer drivers.

#include "label/TLabel.h"

#include "core/TDeskTop.h"
#include "label/ElementHeader.h"
#include "objects/TObject.h"
#include "platform/DeviceCaps.h"
#include "platform/PrinterDriver.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"

#include <algorithm>
#include <functional>

namespace {
constexpr int kPrintOnce = 1;
constexpr int kPrintAndAnnounceAgain = 2;
// Drivers from this version on give the band in the header; older ones answer NEXTBAND.
constexpr int kFirstVersionWithBandInHeader = 3;

// Sets a flag for the length of a scope.
class FlagScope {
public:
  explicit FlagScope(uint8_t& flag) : flag_(flag), saved_(flag) { flag_ = 1; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

private:
  uint8_t& flag_;
  uint8_t saved_;
};

bool NextBand(TVoraPrintDC& dc, TRect& band) {
  int32_t rect[4] = {};
  if (dc.ExtEscape(Escapes::NEXTBAND, 0, nullptr, sizeof rect, rect) <= 0)
    return false;
  band = TRect(rect[0], rect[1], rect[2], rect[3]);
  return true;
}
}  // namespace

void TLabel::SetLabelsOnPage(int across, int down) {
  nAcross = std::max(1, across);
  nDown = std::max(1, down);
}

int TLabel::PrintLabel(TVoraPrintDC& dc, const vdmProdQuery* items, int count, int labelIndex) {
  FlagScope printing(DeskTop.bPrintingLabel);
  TXY* previous = CurrentXY;
  CurrentXY = &PrinterXY;
  bLineKinds = std::any_of(items, items + count, [](const vdmProdQuery& item) {
    return item.Kind == TObject::KindLinePrint || item.Kind == TObject::KindInversePrint;
  });
  const int version = Supervisor->GetVersion();
  const QRect page(0, 0, dc.GetDeviceCaps(DeviceCaps::HORZRES), dc.GetDeviceCaps(DeviceCaps::VERTRES));
  int failed = 0;
  for (TObject* object : ZOrderList) {
    if (!object->ToBePrinted(items, count))
      continue;
    const int parts = object->GetPrintParts(&dc);
    for (int part = 0; part < parts && !failed; ++part) {
      // The part's place on the page: the back side has its own printer offset.
      const TPoint offset = object->Side == 1 ? BackPrnOffset : PrnOffset;
      TRect rect = PrinterXY.LPtoDP(object->GetPrintRect(part));
      rect = TRect(std::max(rect.left + offset.x, page.left()), std::max(rect.top + offset.y, page.top()),
                   std::min(rect.right + offset.x, page.right() + 1), std::min(rect.bottom + offset.y, page.bottom() + 1));
      ElementHeader header(*this, *object, rect, labelIndex);
      failed = printBands(dc, header, version, [&](const TRect& band) { return object->Print(dc, band, part); });
    }
    if (failed)
      break;
  }
  CurrentXY = previous;
  return failed ? -1 : 0;
}

int TLabel::printBands(TVoraPrintDC& dc, ElementHeader& header, int version, const std::function<int(const TRect&)>& draw) {
  QByteArray& bytes = header.Bytes();
  int answer = 0;
  if (Supervisor->SendEscape(dc, ElementHeader::kEscape, ElementHeader::kSize, bytes.data(), &answer, false) < 0)
    return -1;
  while (answer == kPrintOnce || answer == kPrintAndAnnounceAgain) {
    TRect band;
    if (version < kFirstVersionWithBandInHeader) {
      if (!NextBand(dc, band))
        return -1;
    } else {
      band = header.Band();
    }
    if (draw(band) != 0)
      return -1;
    if (version < kFirstVersionWithBandInHeader && !NextBand(dc, band))
      return -1;
    if (answer != kPrintAndAnnounceAgain)
      break;
    if (Supervisor->SendEscape(dc, ElementHeader::kEscape, ElementHeader::kSize, bytes.data(), &answer, false) < 0)
      return -1;
  }
  return 0;
}
