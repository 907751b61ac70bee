// Painting the label page: which layers are drawn for which device, and in which order.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "objects/TOleObject.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TMemoryDC.h"
#include "platform/TWindow.h"
#include "printer/InstalledPrinters.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"

#include <algorithm>

namespace {
// The view mode of the print simulation's page stage and of its label stage.
constexpr int kSimulationPageStage = 1;
constexpr int kSimulationLabelStage = 2;
// Guide lines run across the whole window.
constexpr int kGuideLineLength = 9999;
// The view repaints a little around an object, for its selection marks.
constexpr int kRepaintMargin = 6;
// The landscape orientation of the label's page.
constexpr short kLandscape = 2;

const TPen& BandEdgePen() {
  static const TPen pen(TColor(0, 0, 255));
  return pen;
}
const TPen& PrintableLimitPen() {
  static const TPen pen(TColor(255, 0, 0));
  return pen;
}
const TPen& GuideLinePen() {
  static const TPen pen(TColor(128, 128, 128));
  return pen;
}

// A device rectangle or point less the scroll offset: where it lies in the window.
TRect Unscrolled(const TRect& r, const TSize& scroll) {
  return TRect(r.left - scroll.cx, r.top - scroll.cy, r.right - scroll.cx, r.bottom - scroll.cy);
}
TPoint Unscrolled(const TPoint& p, const TSize& scroll) { return TPoint(p.x - scroll.cx, p.y - scroll.cy); }

bool IsMoving(const TObject& object) {
  return object.SelState == TObject::Moving || object.SelState == TObject::Resizing;
}

}  // namespace

void LabelPainting::Paint(TDC& dc, const TRect& clip) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.bBadPrinter)
    return;
  const TLRect labelClip = d.q().GetCurrentXY().DPtoLP(clip);
  const bool printing = d.q().IsPrinterTransformCurrent();
  const bool pageLayers = !printing && d.ViewMode != kSimulationLabelStage;
  if (pageLayers)
    d.q().PaintBackground(dc, labelClip);
  d.paintBgPicture(dc, labelClip, printing);
  if (pageLayers)
    d.q().PaintGrid(dc, labelClip);
  if (!printing && d.ViewMode == kSimulationPageStage)
    return;
  if (!printing && (d.bStock || d.bMarginMode)) {
    // A stock and a label in margin mode show their layout lines instead of the objects; while
    // the layout is dragged the view draws the drag's feedback itself.
    if (d.StockLayout.IsStocking())
      d.StockLayout.PaintStockInfo();
    else if (!d.bPreview)
      d.StockLayout.PaintStockLines(dc);
    return;
  }
  // Texts printed in printer fonts measure on the printer; a view without a printer context
  // makes one for this paint.
  const bool ownPrnDC = !printing && !d.PrnDC && std::any_of(d.Objects.begin(), d.Objects.end(), [](TObject* o) {
    return o->Kind == TObject::KindText && o->IsInternal();
  });
  if (ownPrnDC)
    d.PrnDC = std::make_unique<TVoraPrintDC>(d.Printer.GetSetup());
  PaintAllObjects(dc, labelClip);
  if (d.OnScreenEdit)
    PaintOSE(dc, labelClip);
  PaintInverses(dc, labelClip);
  if (&d.q().GetCurrentXY() != &d.q().GetBitmapXY())
    PaintMovingObjects(dc, labelClip);
  const int rop = dc.GetROP2();
  PaintSels(dc, labelClip);
  dc.SetROP2(rop);
  d.deleteMarkedOleObjects();
  if (d.Settings.bMultiband && !printing)
    d.paintMultibandLines(dc);
  if (!printing && !d.Settings.GuideLines.empty() && DeskTop.bGuidelinesVisible && !d.bPreview && !d.bSingleLabelPreview)
    d.paintGuideLines(dc);
  if (ownPrnDC)
    d.PrnDC.reset();
}

void TLabelPrivate::paintBgPicture(TDC& dc, const TLRect& clip, bool printing) {
  if (ViewMode == kSimulationPageStage || !q().bBgPicture || !q().BgPicture)
    return;
  if (printing ? !q().bPrintBgPicture : q().PrintState.production && !q().bPrintBgPicture)
    return;
  const TRect shown = Unscrolled(q().CurrentXY->LPtoDP(q().GetLabelRect()), q().GetScrollerSize());
  if (q().bBgClip)
    dc.SelectClipRect(&shown);
  // Only the front of the main part shows the background picture.
  const bool otherPart = Settings.CurrentSide != 0 || (Settings.bHeaderLabel && Settings.CurrentPart == 2) ||
                         (Settings.bTailLabel && Settings.CurrentPart == 3);
  if (!otherPart)
    q().BgPicture->Show(dc, clip);
  if (q().bBgClip)
    dc.SelectClipRect(nullptr);
}

bool TLabelPrivate::onCurrentPage(const TObject& object, bool exactSide) const {
  return object.PageNumber == Settings.CurrentPart &&
         (object.Side == Settings.CurrentSide || (!exactSide && !Settings.bDoubleSided));
}

bool TLabelPrivate::paintsStatus(const TObject& object, bool printing) const {
  switch (object.Status) {
  case TObject::kStatusValid: return true;
  case TObject::kStatusInvalid:
    if (DeskTop.bPrintInvalidElements)
      return true;
    break;
  case TObject::kStatusNotShowing:
    if (DeskTop.bShowPhantomElements && bPreview)
      return true;
    break;
  default: break;
  }
  return !printing && !q().PrintState.production && !bPreview;
}

bool TLabelPrivate::paintsObject(const TObject& object, bool printing) const {
  if (!onCurrentPage(object, true) || IsMoving(object) || object.SelState == TObject::EditedInPlace)
    return false;
  if (!paintsStatus(object, printing))
    return false;
  // Simulation runs print the marker line on their first label only.
  if (object.bMarkerLine && q().PrintState.IsSimulation())
    return q().PrintState.labelsDone() == 1;
  return true;
}

TLRect TLabelPrivate::placedRect(const TLRect& rect, bool printing) const {
  if (!printing)
    return rect;
  const TLSize shift = q().CurrentXY->DPtoLP(TSize(q().PrnOffset.x, q().PrnOffset.y));
  return rect + shift;
}

void TLabelPrivate::showObject(TDC& dc, TObject& object, const TLRect& clip, bool cutOnly) {
  if (!repaints(object))
    return;
  if (object.IsInternal())
    object.Update();
  if (cutOnly)
    object.MaxCutOnlyShow(dc, clip);
  else
    object.Show(dc, clip);
}

void LabelPainting::PaintAllObjects(TDC& dc, const TLRect& clip) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const bool printing = d.q().IsPrinterTransformCurrent();
  const TVoraBasePrinter* printer = d.Supervisor->GetPrinter();
  const bool cutOnly = printer && IsCutOnlyPrinter(printer->GetSetup().GetDeviceName());
  // The clip first: a scroll's paint shows few of the objects.
  const auto shows = [&](const TObject& object) {
    const TLRect& r = object.GetRect();
    const bool zeroSizedOle = object.Kind == TObject::KindOle && (r.Width() == 0 || r.Height() == 0);
    if (!d.placedRect(r, printing).Touches(clip) && !zeroSizedOle)
      return false;
    // A clipboard copy holds the selected objects only.
    if (d.bCopying && object.SelState != TObject::Selected)
      return false;
    return d.paintsObject(object, printing);
  };
  const auto draw = [&](TObject& object) {
    if (shows(object))
      d.showObject(dc, object, clip, cutOnly);
  };
  int drawMode = d.Supervisor->GetDrawMode();
  if (d.Supervisor->FullColorGraphics() && d.Settings.bMergeGraphics)
    drawMode = 2;
  if (drawMode == 1) {
    // Texts and barcodes first, then the rest (but inverse areas) with not-XOR, so that pictures
    // drawn inverting leave what lies under them readable.
    const auto textOrBarcode = [](const TObject* o) {
      return o->Kind == TObject::KindText || o->Kind == TObject::KindBarcode;
    };
    for (TObject* object : d.Objects)
      if (textOrBarcode(object))
        draw(*object);
    const int rop = dc.SetROP2(Gdi::R2_NOTXORPEN);
    for (TObject* object : d.Objects) {
      if (textOrBarcode(object) || object->Kind == TObject::KindInverse)
        continue;
      const bool plain = object->IsInvalid() || object->Status == TObject::kStatusInvalid;
      if (plain)
        dc.SetROP2(Gdi::R2_COPYPEN);
      draw(*object);
      if (plain)
        dc.SetROP2(Gdi::R2_NOTXORPEN);
    }
    dc.SetROP2(rop);
    return;
  }
  // Fixed objects before variable ones, pictures of each first; inverse areas come later. The
  // objects the clip shows are found first, in one walk, so that a paint of a small area, as a
  // scroll makes, asks no more of the others.
  std::vector<TObject*> shown;
  for (TObject* object : d.ZOrderList)
    if (object->Kind != TObject::KindInverse && shows(*object))
      shown.push_back(object);
  for (bool variable : {false, true})
    for (bool picture : {true, false})
      for (TObject* object : shown)
        if ((object->GetVariable() != nullptr) == variable && (object->GetPrintKind() == TObject::KindPicture) == picture)
          d.showObject(dc, *object, clip, cutOnly);
}

void LabelPainting::PaintInverses(TDC& dc, const TLRect& clip) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const bool printing = d.q().IsPrinterTransformCurrent();
  for (TObject* object : d.Objects) {
    if (object->Kind != TObject::KindInverse || !d.onCurrentPage(*object, false) || IsMoving(*object) ||
        !d.paintsStatus(*object, printing))
      continue;
    TLRect area = object->GetRect();
    area.Inflate(TLabelPrivate::kInverseMargin, TLabelPrivate::kInverseMargin);
    if (d.placedRect(area, printing).Touches(clip))
      d.showObject(dc, *object, clip, false);
  }
}

void LabelPainting::PaintMovingObjects(TDC& dc, const TLRect& clip) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  const bool printing = d.q().IsPrinterTransformCurrent();
  const TSize scroll = d.q().GetScrollerSize();
  for (TObject* object : d.Objects) {
    if (!IsMoving(*object) || !d.onCurrentPage(*object, false) || (printing && object->Status != TObject::kStatusValid) ||
        !object->GetRect().Touches(clip) || !d.repaints(*object))
      continue;
    if (!object->ObjectBitmap.IsNull()) {
      const TRect shown = Unscrolled(d.q().GetScreenXY().LPtoDP(object->GetRect()), scroll);
      TMemoryDC source(&dc);
      source.SelectObject(object->ObjectBitmap);
      dc.StretchBlt(shown, source, TRect(0, 0, object->ObjectBitmap.Width(), object->ObjectBitmap.Height()), Gdi::SRCAND);
    }
    object->Show(dc, clip);
  }
}

void LabelPainting::PaintSels(TDC& dc, const TLRect& clip) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (d.q().IsPrinterTransformCurrent() || d.bPreview)
    return;
  for (TObject* object : d.Objects)
    if (d.onCurrentPage(*object, false) && object->GetRect().Touches(clip))
      object->ShowSel(dc, clip);
}

void LabelPainting::PaintOSE(TDC& dc, const TLRect& clip) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  TText* text = d.OnScreenEdit ? d.OnScreenEdit->GetText() : nullptr;
  if (text && text->GetRect().Touches(clip) && d.repaints(*text))
    text->Show(dc, clip);
}

void TLabelPrivate::deleteMarkedOleObjects() {
  for (;;) {
    auto marked = std::find_if(Objects.begin(), Objects.end(), [](TObject* object) {
      auto* ole = object->Kind == TObject::KindOle ? dynamic_cast<TOleObject*>(object) : nullptr;
      return ole && ole->bDeleteMark;
    });
    if (marked == Objects.end())
      return;
    (*marked)->Invalidate();
    q().DetachObject(*marked, true);
  }
}

void TLabelPrivate::drawScreenLine(TDC& dc, const TLPoint& a, const TLPoint& b, const TPen& pen) {
  const TSize scroll = q().GetScrollerSize();
  dc.SelectObject(pen);
  dc.MoveTo(Unscrolled(q().ScreenXY.LPtoDP(a), scroll));
  dc.LineTo(Unscrolled(q().ScreenXY.LPtoDP(b), scroll));
  dc.RestorePen();
}

void TLabelPrivate::paintMultibandLines(TDC& dc) {
  const bool landscape = Orientation == kLandscape;
  const int bands = std::max(1, Settings.nBands);
  const int32_t length = landscape ? Settings.LabelSizeY : Settings.LabelSizeX;
  const int32_t bandWidth = ((bands - 1) * Settings.Overlap + length) / bands;
  // Beyond the printable limits of each band lies the page's non-printing margin.
  const int32_t margin = landscape ? Settings.PhysPageSizeY - Settings.PageSizeY - Settings.PageOffsetY
                                   : Settings.PhysPageSizeX - Settings.PageSizeX - Settings.PageOffsetX;
  const auto line = [&](int32_t at, const TPen& pen) {
    if (landscape)
      drawScreenLine(dc, TLPoint(0, at), TLPoint(Settings.LabelSizeX, at), pen);
    else
      drawScreenLine(dc, TLPoint(at, 0), TLPoint(at, Settings.LabelSizeY), pen);
  };
  const bool limits = Settings.Overlap < margin;
  int32_t at = 0;
  for (int band = 1; band < bands; ++band) {
    at += bandWidth;
    line(at, BandEdgePen());
    if (limits)
      line(at - margin, PrintableLimitPen());
    at -= Settings.Overlap;
    line(at, BandEdgePen());
    if (limits)
      line(at + margin, PrintableLimitPen());
  }
}

void TLabelPrivate::paintGuideLines(TDC& dc) {
  const TSize scroll = q().GetScrollerSize();
  dc.SelectObject(GuideLinePen());
  for (const TGuideLine& guide : Settings.GuideLines) {
    const TPoint at = Unscrolled(q().ScreenXY.LPtoDP(guide.Point), scroll);
    dc.MoveTo(guide.bHorizontal ? TPoint(0, at.y) : TPoint(at.x, 0));
    dc.LineTo(guide.bHorizontal ? TPoint(kGuideLineLength, at.y) : TPoint(at.x, kGuideLineLength));
  }
  dc.RestorePen();
}

void LabelPainting::InvalidateObject(TObject* object) {
  TLabelPrivate& d = TLabelPrivate::of(*this);
  if (!d.ParentWin || !object)
    return;
  const TRect device = Inflated(d.q().GetScreenXY().LPtoDP(object->GetRect()), kRepaintMargin, kRepaintMargin);
  d.ParentWin->InvalidateRect(Unscrolled(device, d.q().GetScrollerSize()), true);
}

bool LabelPainting::IsSingleLabelPreview() const { return TLabelPrivate::of(*this).bSingleLabelPreview; }

void LabelPainting::SetSingleLabelPreview(bool on) { TLabelPrivate::of(*this).bSingleLabelPreview = on; }

int LabelPainting::GetViewMode() const { return TLabelPrivate::of(*this).ViewMode; }

void LabelPainting::SetViewMode(int mode) { TLabelPrivate::of(*this).ViewMode = mode; }


void LabelPainting::SetSimulationLimit(int labels) { TLabelPrivate::of(*this).SimulationLimit = labels; }
