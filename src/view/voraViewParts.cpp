// The design view's events of embedded parts: where new parts go, pictures pasted in place of an
// embedding, site rectangles and the scale, a dropped part turned into a label object, and the
// document's commit. No part runs here (there is no OLE server): the view lends no tools.
//
// Site rectangles are in 0.1 mm; label geometry is in label units (0.01 mm).
#include "view/voraView.h"

#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "platform/TClipboard.h"
#include "storage/voraDocument.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace {

// A pasted picture comes no nearer the label's origin than 5 mm.
constexpr int32_t kInsertMargin = 500;
// Label units of a tenth of a millimetre: x 1000 / 100 one way, x 100 / 1000 the other.
constexpr int32_t kSiteScaleLarge = 1000;
constexpr int32_t kSiteScaleSmall = 100;

TRect Offset(const TRect& rect, const TSize& by, int sign) {
  return TRect(rect.left + sign * by.cx, rect.top + sign * by.cy, rect.right + sign * by.cx, rect.bottom + sign * by.cy);
}

}  // namespace

void voraView::GetInsertPosition(TRect& rect) const {
  TLabel& label = GetLabel();
  const TSize o = GetScrollerSize();
  TLPoint corner = label.GetScreenXY().DPtoLP(TPoint(o.cx, o.cy));
  corner.x = std::max(corner.x, kInsertMargin);
  corner.y = std::max(corner.y, kInsertMargin);
  const TPoint at = label.GetScreenXY().LPtoDP(corner);
  rect = TRect(at.x, at.y, at.x, at.y);
}

int voraView::PictureOnClipboard(const TClipboard& clipboard) {
  if (clipboard.HasMetaFile() || clipboard.HasEnhMetaFile())
    return PasteMetaFile;
  return clipboard.HasDib() ? PasteBitmap : PasteNothing;
}

bool voraView::EvOcViewPasteObject(int how) {
  if (how != PasteMetaFile && how != PasteBitmap)
    return false;
  const TClipboard clipboard;
  int format = TGraphics::kRasterFormat;
  if (how == PasteMetaFile)
    format = clipboard.HasMetaFile() ? TGraphics::kMetaFileFormat : TGraphics::kEnhMetaFileFormat;
  TRect position;
  GetInsertPosition(position);
  TPoint at(position.left, position.top);
  TLabel& label = GetLabel();
  const size_t before = label.GetObjects().size();
  label.AddNew(TObject::KindPicture, at, TLabel::kAddFromClipboard, format);
  return label.GetObjects().size() > before;
}

bool voraView::EvOcViewShowTools(bool) { return true; }

bool voraView::EvOcViewGetScale(int& percent) {
  percent = GetLabel().GetZoomFactor();
  return true;
}

bool voraView::EvOcViewGetSiteRect(TRect& rect) {
  const TXY& xy = GetLabel().GetScreenXY();
  const auto inLabel = [](int32_t tenths) { return tenths * kSiteScaleLarge / kSiteScaleSmall; };
  const TPoint topLeft = xy.LPtoDP(TLPoint(inLabel(rect.left), inLabel(rect.top)));
  const TPoint bottomRight = xy.LPtoDP(TLPoint(inLabel(rect.right), inLabel(rect.bottom)));
  rect = Offset(TRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y), GetScrollerSize(), -1);
  return true;
}

bool voraView::EvOcViewSetSiteRect(TRect& rect) {
  if (rect == TRect())
    return true;
  const TXY& xy = GetLabel().GetScreenXY();
  const TRect device = Offset(rect, GetScrollerSize(), 1);
  const auto inTenths = [](int32_t units) { return units * kSiteScaleSmall / kSiteScaleLarge; };
  const TLPoint topLeft = xy.DPtoLP(TPoint(device.left, device.top));
  const TLPoint bottomRight = xy.DPtoLP(TPoint(device.right, device.bottom));
  rect = TRect(inTenths(topLeft.x), inTenths(topLeft.y), inTenths(bottomRight.x), inTenths(bottomRight.y));
  return true;
}

// The dropped part becomes a label object once the drop is over.
bool voraView::EvOcViewDrop() {
  QMetaObject::invokeMethod(this, [this] { WMRescanOLE(0, 0); }, Qt::QueuedConnection);
  return true;
}

long voraView::WMRescanOLE(unsigned, long) {
  TLabel& label = GetLabel();
  const TRect r0 = SelectionFrame();
  label.Unselect();
  SelectedPart = nullptr;
  label.RescanOleObjects(Document.GetParts(), TLabel::kRescanInserted);
  State = StateSelected;
  Invalidate(true);
  MarkModified();
  InvalidateRect(r0);
  InvalidateRect(SelectionFrame());
  State = label.GetLSelRect().IsNull() && !label.GetSelPart() ? StateSelect : StateSelected;
  EvSetCursor();
  return 0;
}

bool voraView::VnCommit(bool) {
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(false);
  return true;
}
