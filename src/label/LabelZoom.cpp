// The label's zoom, its work area in the design view and the view's scroll position.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"
#include "label/ViewResize.h"

#include "objects/TObject.h"
#include "platform/TScroller.h"
#include "platform/TWindow.h"
#include "label/TLabelViewData.h"
#include "label/ViewChildFrame.h"
#include "text/TOnScreenEdit.h"

#include <algorithm>

namespace {
// Room for the dimension lines of a stock or of margin mode, label units (40 mm).
constexpr int32_t kDimensionRoom = 4000;
// Added to the fitted size in pixels, and the widening of a zoom rectangle on each side.
constexpr int kFitMargin = 15;
constexpr int kZoomRectMargin = 5;
constexpr int kMaxFitZoom = 32767;

// Truncates toward zero, as the halvings of the work area do.
int32_t Half(int32_t value) { return value / 2; }
}  // namespace

// The factor and the screen transform change together here, because every pixel conversion below
// reads the transform while the zoom arithmetic reads ZoomFactor.
void TLabelPrivate::setZoom(int percent) {
  ZoomFactor = percent;
  q().ScreenXY.SetZoomFactor(percent);
}

// Gives an empty size when there is no parent window; the layout loop then finds the work area
// large enough at once and does not raise the zoom.
TSize TLabelPrivate::clientSize() const {
  if (!ParentWin)
    return TSize();
  const TRect client = ParentWin->GetClientRect();
  return TSize(client.Width(), client.Height());
}

// A view this small is being hidden, minimised or brought forward: its centre says nothing about
// where the user looks, so the point kept at the centre stays as it is.
bool TLabelPrivate::clientTooSmallToCentre() const {
  constexpr int kSmallestCentredClient = 16;
  if (!ParentWin)
    return false;
  const TSize client = clientSize();
  return client.cx < kSmallestCentredClient || client.cy < kSmallestCentredClient;
}

TScroller* TLabelPrivate::viewScroller() const { return ParentWin ? ParentWin->GetScroller() : nullptr; }

// Distance in label units from the work area's corner to the page's corner. ZoomOrigin is measured
// from that same work area corner, so label or page positions need this added first.
TLSize TLabelPrivate::workAreaPageOrigin() const {
  return TLSize(kWorkAreaPages * Settings.PhysPageSizeX, kWorkAreaPages * Settings.PhysPageSizeY);
}

// The size in label units that a fit mode must show. FitObjects returns early, without the room
// for dimension lines, and an unknown mode gives an empty size.
TLSize TLabelPrivate::fitSize(int mode) const {
  TLSize size;
  if (mode == TLabel::FitLabel)
    size = TLSize(Settings.LabelSizeX, Settings.LabelSizeY);
  else if (mode == TLabel::FitPage)
    size = TLSize(Settings.PhysPageSizeX, Settings.PhysPageSizeY);
  else if (mode == TLabel::FitObjects)
    return q().GetElementsRect(false).Size();
  else
    return size;
  if (bStock || bMarginMode)
    size += TLSize(kDimensionRoom, kDimensionRoom);
  return size;
}

// Chooses the zoom for a fit mode but neither scrolls nor redraws; ArrangeWorkPlace with the same
// mode has to follow for the view to show it. FitNone is stored as the mode and leaves the zoom
// alone.
void LabelZoom::CalcZoomFactor(int mode) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  d.WorkArea = mode;
  if (mode == FitNone)
    return;
  const TScroller* scroller = d.viewScroller();
  const TSize client = d.clientSize();
  const TSize available(client.cx - (scroller ? scroller->XUnit : 0), client.cy - (scroller ? scroller->YUnit : 0));
  // Measuring at 100 makes the quotients below percentages directly: 385 fitted pixels plus the
  // margin of 15 are 400, and 800 available pixels give 800 * 100 / 400 = 200.
  d.setZoom(100);
  const TSize fitted = d.q().GetScreenXY().LPtoDP(d.fitSize(mode));
  // At least 1, since these are the divisors below.
  const int dx = std::max(1, fitted.cx + kFitMargin);
  const int dy = std::max(1, fitted.cy + kFitMargin);
  const int zx = std::min(available.cx * 100 / dx, kMaxFitZoom);
  const int zy = std::min(available.cy * 100 / dy, kMaxFitZoom);
  // The smaller of the two factors lets both width and height fit.
  d.setZoom(std::clamp(std::min(zx, zy), kMinZoom, kMaxZoom));
}

void LabelZoom::ZoomIn(bool fine) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // A quarter of the current zoom, or a tenth when fine, and at least 1 so that a small zoom still
  // grows: 100 goes to 125, or to 110 when fine.
  const int step = std::max(1, d.ZoomFactor / (fine ? 10 : 4));
  d.setZoom(std::min(d.ZoomFactor + step, kMaxZoom));
  ArrangeWorkPlace(FitNone);
}

void LabelZoom::ZoomOut(bool fine) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // A fifth undoes the quarter of ZoomIn: 125 goes back to 100. Integer division makes the fine
  // step only roughly its reverse: 110 / 12 is 9, which gives 101.
  const int step = std::max(1, d.ZoomFactor / (fine ? 12 : 5));
  d.setZoom(std::max(d.ZoomFactor - step, kMinZoom));
  ArrangeWorkPlace(FitNone);
}

void LabelZoom::Zoom(int percent) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  d.setZoom(percent);
  ArrangeWorkPlace(FitNone);
}

void LabelZoom::Zoom(TRect& rect) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // The stack holds at most kZoomDepth states, so the oldest one makes room.
  if (d.ZoomStack.size() == kZoomDepth)
    d.ZoomStack.pop_front();
  d.ZoomStack.emplace_back(d.ZoomFactor, d.ZoomOrigin);
  // Converted before the zoom changes, because the rectangle's pixels belong to the current
  // transform.
  const TLRect area = d.q().GetScreenXY().DPtoLP(rect);
  const int w = rect.Width() + 2 * kZoomRectMargin;
  const int h = rect.Height() + 2 * kZoomRectMargin;
  const TSize client = d.clientSize();
  int zx = 100;
  int zy = 100;
  // With a client of 800 by 600 and a rectangle of 190 by 90, w and h are 200 and 100, zx is 400
  // and zy 600. The smaller, applied to a current zoom of 50, gives 200. A zero w or h keeps the
  // current zoom.
  if (w != 0 && h != 0) {
    zx = static_cast<int>(client.cx * 100.0 / w);
    zy = static_cast<int>(client.cy * 100.0 / h);
  }
  // A view too small for the rectangle would give 0, which no transform can divide by.
  const int64_t zoom = int64_t{std::min(zx, zy)} * d.ZoomFactor / 100;
  d.setZoom(static_cast<int>(std::clamp<int64_t>(zoom, kMinZoom, kMaxZoom)));
  const TLPoint centre(Half(area.left + area.right), Half(area.top + area.bottom));
  // The centre counts from the label's corner, so the page origin and the label's offset on the
  // page are added to count from the work area's corner.
  d.ZoomOrigin = centre + d.workAreaPageOrigin() + TLSize(d.Settings.LabelOffsetX, d.Settings.LabelOffsetY);
  ArrangeWorkPlace(FitNone);
}

bool LabelZoom::UndoZoom() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.ZoomStack.empty())
    return false;
  const TZoomState state = d.ZoomStack.back();
  d.ZoomStack.pop_back();
  // Set before the layout, which with FitNone scrolls to whatever ZoomOrigin holds.
  d.ZoomOrigin = state.Origin;
  d.setZoom(state.Zoom);
  ArrangeWorkPlace(FitNone);
  return true;
}

// Sets the state only: the view is not laid out or scrolled, and the stack of UndoZoom is not
// touched.
void LabelZoom::RestoreZoomState(const TZoomState& state) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  d.ZoomOrigin = state.Origin;
  d.setZoom(state.Zoom);
}

namespace {

// The work area laid out around the page at the current zoom (raised until it fills the view), the
// zoom origin of the mode centred in the view, the scroll range and position of the view and its
// rulers.
void LayOutWorkArea(TLabelPrivate& d, int mode) {
  const TSize client = d.clientSize();
  // Raise the zoom until the work area fills the view; a page of no size never would.
  TSize page;
  TSize offset;
  TSize total;
  // Page, margins and total are worked out anew on each pass, as they all depend on the zoom,
  // which rises by one percent at a time up to kMaxZoom.
  for (;;) {
    page = d.q().GetScreenXY().LPtoDP(TLSize(d.Settings.PhysPageSizeX, d.Settings.PhysPageSizeY));
    offset = TSize(TLabelPrivate::kWorkAreaPages * page.cx, TLabelPrivate::kWorkAreaPages * page.cy);
    total = TSize(2 * offset.cx + page.cx, 2 * offset.cy + page.cy);
    const bool tooSmall = total.cx < client.cx || total.cy < client.cy;
    if (!tooSmall || page.cx <= 0 || page.cy <= 0 || d.ZoomFactor >= LabelZoom::kMaxZoom)
      break;
    d.setZoom(d.ZoomFactor + 1);
  }
  // Taken after the loop so that it uses the final zoom.
  const TSize labelOffset = d.q().GetScreenXY().LPtoDP(TLSize(d.Settings.LabelOffsetX, d.Settings.LabelOffsetY));
  d.q().SetOffset(TPoint(offset.cx + labelOffset.cx, offset.cy + labelOffset.cy));

  const TLSize pageOrigin = d.workAreaPageOrigin();
  const TLSize labelOrigin = pageOrigin + TLSize(d.Settings.LabelOffsetX, d.Settings.LabelOffsetY);
  // Each fit mode moves ZoomOrigin to the centre of what it fits. With FitNone no branch applies
  // and the former point is centred again.
  if (mode == LabelZoom::FitLabel) {
    d.ZoomOrigin = TLPoint(Half(d.Settings.LabelSizeX), Half(d.Settings.LabelSizeY)) + labelOrigin;
  } else if (mode == LabelZoom::FitPage) {
    d.ZoomOrigin = TLPoint(Half(d.Settings.PhysPageSizeX), Half(d.Settings.PhysPageSizeY)) + pageOrigin;
  } else if (mode == LabelZoom::FitObjects) {
    const TLRect all = d.q().GetElementsRect(false);
    d.ZoomOrigin = TLPoint(all.left + Half(all.Width()), all.top + Half(all.Height())) + labelOrigin;
  }

  TScroller* scroller = d.viewScroller();
  if (scroller && !d.clientTooSmallToCentre()) {
    // The range is the part of the work area outside the client, counted in scroll units rather
    // than pixels.
    scroller->SetRange((total.cx - client.cx) / scroller->XUnit, (total.cy - client.cy) / scroller->YUnit);
    TPoint centre = d.q().GetScreenXY().LPtoDP(d.ZoomOrigin);
    // Turns the centre into the view's left edge, not below 0: with a centre at 1000, a client of
    // 810 and a unit of 10 it is 1000 - 400 = 600, so the view scrolls to unit 60.
    centre.x = std::max(0, centre.x - (client.cx - scroller->XUnit) / 2);
    centre.y = std::max(0, centre.y - (client.cy - scroller->YUnit) / 2);
    scroller->ScrollTo(centre.x / scroller->XUnit, centre.y / scroller->YUnit);
    if (d.ViewData) {
      // Comes after ScrollTo, so that the rulers get the new position.
      d.ViewData->UpdateRulers(scroller->XRange, scroller->YRange, scroller->XPos, scroller->YPos);
      d.ViewData->InvalidateRulers();
    }
  }
}

// The view is drawn anew and the texts and barcodes lay themselves out again at their next update.
void RedrawAll(TLabelPrivate& d) {
  if (d.ParentWin)
    d.ParentWin->Invalidate(true);
  for (TObject* object : d.Objects)
    if (object->Kind == TObject::KindText || object->Kind == TObject::KindBarcode)
      object->bNeedsUpdate = true;
}

}  // namespace

// Lays out the work area at the zoom already set and redraws everything. An open on-screen edit
// gives up the focus before the geometry changes and gets it back afterwards.
void LabelZoom::ArrangeWorkPlace(int mode) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.OnScreenEdit)
    d.OnScreenEdit->KillFocus();
  LayOutWorkArea(d, mode);
  RedrawAll(d);
  if (d.OnScreenEdit)
    d.OnScreenEdit->SetFocus();
}

// Keeps the centred point when the view changes size. Texts and barcodes are laid out again only
// if filling the larger view raised the zoom.
void ViewResized(TLabel& label) {
  TLabelPrivate& d = TLabelPrivate::of(label);
  if (d.OnScreenEdit)
    d.OnScreenEdit->KillFocus();
  const int zoom = d.ZoomFactor;
  LayOutWorkArea(d, LabelZoom::FitNone);
  if (d.ZoomFactor != zoom)
    RedrawAll(d);
  if (d.OnScreenEdit)
    d.OnScreenEdit->SetFocus();
}

// Notes the point now at the centre of the view, so that the next layout with FitNone returns to
// it. It has to run while the zoom still matches the scroll position, as the conversion uses the
// current transform.
void LabelZoom::UpdateOrg() {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.clientTooSmallToCentre())
    return;
  const TScroller* scroller = d.viewScroller();
  const TSize client = d.clientSize();
  TPoint centre(Half(client.cx), Half(client.cy));
  if (scroller) {
    const TPoint scrolled = scroller->PixelPosition();
    centre = TPoint(centre.x + scrolled.x, centre.y + scrolled.y);
  }
  d.ZoomOrigin = d.q().GetScreenXY().DPtoLP(centre);
}

TLSize LabelZoom::GetCurrentZoomRectSize() const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  // The distance from the page's corner to the centred point, not the size of a rectangle.
  return TLSize(d.ZoomOrigin - TLPoint(d.workAreaPageOrigin()));
}

TSize LabelZoom::GetScrollerSize() const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  const TLabel& q = d.q();
  // The printer transform has its own offset and adjustment, and the view's scroll position plays
  // no part in it.
  if (q.IsPrinterTransformCurrent()) {
    const TPoint offset = q.GetPrnOffset();
    const TSize adjust = q.GetPrnOffsetAdjust();
    return TSize(-offset.x - adjust.cx, -offset.y - adjust.cy);
  }
  const TXY& current = q.GetCurrentXY();
  const bool unscaled = current.logPixels.cx == 1 && current.logPixels.cy == 1;
  const TScroller* scroller = d.viewScroller();
  const TPoint offset = q.GetPureOffset();
  if (unscaled || q.IsBitmapTransformCurrent() || !scroller)
    return TSize(-offset.x, -offset.y);
  const TPoint scrolled = scroller->PixelPosition();
  // On screen the scroll position counts too: scrolled by 300 with an offset of 120, the result is
  // 180.
  return TSize(scrolled.x - offset.x, scrolled.y - offset.y);
}

// Moves a rectangle in place from view pixels to work area pixels; without a scroller it stays as
// it is.
void LabelZoom::ScrollRect(TRect& rect) const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  if (const TScroller* scroller = d.viewScroller()) {
    const TPoint scrolled = scroller->PixelPosition();
    rect = TRect(rect.left + scrolled.x, rect.top + scrolled.y, rect.right + scrolled.x, rect.bottom + scrolled.y);
  }
}

void LabelZoom::SetMarginMode(bool on) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  // Set before CalcZoomFactor, because fitSize adds the room for dimension lines only when the
  // flag is on.
  d.bMarginMode = on;
  if (!d.ViewData)
    return;
  // Only switching on refits the page; switching off leaves zoom and position as they are.
  if (on) {
    CalcZoomFactor(FitPage);
    ArrangeWorkPlace(FitPage);
  }
  if (ViewChildFrame* child = d.ViewData->GetChild()) {
    if (on)
      child->CreateDimDialog(d.q());
    else
      child->DestroyDimDialog();
  }
}

// A null window sets the label's parent handle to 0, after which clientSize and viewScroller
// report no view.
void LabelZoom::SetParentWindow(TWindow* window) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  d.ParentWin = window;
  d.q().SetParent(window ? window->GetHandle() : 0);
}

int LabelZoom::GetZoomFactor() const { return TLabelPrivate::of(*this).ZoomFactor; }

// The mode last given to CalcZoomFactor; ZoomIn, ZoomOut and Zoom do not reset it.
int LabelZoom::GetWorkArea() const { return TLabelPrivate::of(*this).WorkArea; }

// In label units from the work area's corner, not from the label's or the page's.
TLPoint LabelZoom::GetZoomOrigin() const { return TLabelPrivate::of(*this).ZoomOrigin; }

bool LabelZoom::CanUndoZoom() const { return !TLabelPrivate::of(*this).ZoomStack.empty(); }

TZoomState LabelZoom::GetZoomState() const {
  const TLabelPrivate& d = TLabelPrivate::of(*this);
  return TZoomState(d.ZoomFactor, d.ZoomOrigin);
}

bool LabelZoom::IsMarginMode() const { return TLabelPrivate::of(*this).bMarginMode; }

TWindow* LabelZoom::GetParentWindow() const { return TLabelPrivate::of(*this).ParentWin; }

TLabelViewData* LabelZoom::GetViewData() const { return TLabelPrivate::of(*this).ViewData; }

void LabelZoom::SetViewData(TLabelViewData* viewData) { TLabelPrivate::of(*this).ViewData = viewData; }
