#include "view/voraView.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "core/PositionDisplay.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "label/LabelPositions.h"
#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TObject.h"
#include "platform/TCommandEnabler.h"
#include "platform/TDC.h"
#include "platform/TScroller.h"
#include "platform/ui/AreaScroller.h"
#include "platform/ui/TWidgetDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printing/TProduction.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"
#include "text/TOnScreenEdit.h"
#include "view/ViewAccelerators.h"
#include "view/ViewResponseTable.h"
#include "view/ViewMainFrame.h"
#include "view/ViewToolbars.h"

#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <vector>

using ViewResponses::ResponseKind;
using ViewResponses::ViewMessage;
using ViewResponses::ViewResponse;

namespace {

// InvalidateObject widens an object's rectangle by this many pixels on every side.
constexpr int kObjectFrame = 6;
// Where a ruler's marker goes when its view scrolled: before the ruler's start, out of sight.
constexpr int kMarkerOffRuler = -32000;
constexpr unsigned kPlusKey = '+';
constexpr unsigned kMinusKey = '-';
// The label's phases of the simulation preview.
constexpr int kPreviewPageStage = 1;
constexpr int kPreviewLabelStage = 2;
constexpr int kPreviewFailed = 3;
// The forms of a position: main, header and tail label, or none.
constexpr int kMainForm = 1;
constexpr int kTailForm = 3;
constexpr int kNoForm = -1;

}  // namespace

voraView::voraView(voraDocument& document, QWidget* parent)
    : ScrollingWindow(parent, kScrollUnit, kScrollPage), Document(document), ViewData(&document.GetDocData()) {
  LoadCursors();
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  viewport()->setMouseTracking(true);
  Scroller->SetRange(kScrollRange, kScrollRange);
  Unit = GetLabel().GetUnit();
  SetupWindow();
  // A main frame takes the shortcut keys on its window; without one the view's window takes them.
  if (!InstalledMainFrame())
    ViewAccelerators::Install(*this, [this](int command) { EvCommand(command); });
}

voraView::~voraView() {
  if (ViewChildFrame* child = ViewData.GetChild(); child && InstalledToolbars())
    InstalledToolbars()->RemoveWindowMenu(child->GetFrameHandle());
  StickyTool = kDestroyedTool;
  if (State != StateSelect && State != StateSelected)
    AppServices().CheckSelect();
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->ClearCurrentView(*this);
  ViewData.ReleaseLabel(this);
}

TLabel& voraView::GetLabel() const { return *Document.GetLabel(); }

// The label draws into and measures against this window and reaches the child frame through the
// view data.
void voraView::SetupWindow() { ViewData.BindLabel(GetLabel(), this); }

// --- View state and the small members ------------------------------------------------------------

void voraView::SetState(int state) {
  PrevState = State;
  State = state;
}

void voraView::SetUnit(int unit) {
  if (unit == kLabelUnit)
    Unit = GetLabel().GetUnit();
  else if (unit == kNextUnit)
    Unit = (Unit + 1) % kDisplayUnitCount;
  else
    Unit = unit;
  ShowMousePos();
}

bool voraView::CanDesign(bool allowWhileEditing, bool ignoreModes) const {
  const TLabel& label = GetLabel();
  const bool editing = State == StateTextEdit || label.GetOnScreenEdit();
  if (editing && !allowWhileEditing)
    return false;
  if (!ignoreModes && (MarginMode != 0 || label.GetSettings().bDesignLocked))
    return false;
  return AppServices().GetBusyCount() == 0;
}

void voraView::InvalidateObject(TObject& object) {
  TLabel& label = GetLabel();
  const TLRect bounds = object.GetRect();
  const TPoint topLeft = label.GetScreenXY().LPtoDP(TLPoint(bounds.left, bounds.top));
  const TPoint bottomRight = label.GetScreenXY().LPtoDP(TLPoint(bounds.right, bounds.bottom));
  const TSize origin = GetScrollerSize();
  const TRect shown(std::min(topLeft.x, bottomRight.x) - origin.cx, std::min(topLeft.y, bottomRight.y) - origin.cy,
                    std::max(topLeft.x, bottomRight.x) - origin.cx, std::max(topLeft.y, bottomRight.y) - origin.cy);
  InvalidateRect(Inflated(shown, kObjectFrame, kObjectFrame));
}

bool voraView::InClient(const TPoint& point) const {
  const TRect client = GetClientRect();
  return point.x >= client.left && point.x < client.right && point.y >= client.top && point.y < client.bottom;
}

int voraView::SelectOrSelected() const {
  return GetLabel().GetLSelRect().IsNull() ? StateSelect : StateSelected;
}

void voraView::MarkModified() {
  Document.SetDirty(true);
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(Document.IsDirty());
}

void voraView::UpdateColorPalette(bool force) {
  const TSVisor& supervisor = GetLabel().GetSupervisor();
  if (!force && !bCustomColors && !supervisor.HasColorPalettes())
    return;
  bCustomColors = supervisor.HasColorPalettes();
  ViewToolbars* toolbars = InstalledToolbars();
  if (bCustomColors) {
    const bool back = GetLabel().GetCurrentSide() != 0;
    const int count = std::min(supervisor.GetNumOfSupportedColors(back), kMostCustomColors);
    if (count > 0 && toolbars)
      toolbars->SetCustomColors(supervisor.GetSupportedColors(back).data(), count, 0);
  } else if (toolbars) {
    toolbars->SetCustomColors(nullptr, 0, 0);
  }
  InspectorSetColors();
}

// --- The label's window --------------------------------------------------------------------------

TSize voraView::GetScrollerSize() const {
  const TPoint offset = GetLabel().GetOffset();
  return TSize(Scroller->XPos * Scroller->XUnit - offset.x, Scroller->YPos * Scroller->YUnit - offset.y);
}

// --- Painting ------------------------------------------------------------------------------------

namespace {
// The rectangle's right and bottom edges lie outside it, as in Windows.
TRect ToTRect(const QRect& area) { return TRect(area.left(), area.top(), area.right() + 1, area.bottom() + 1); }
}  // namespace

void voraView::paintEvent(QPaintEvent* event) {
  if (AppServices().GetBusyCount() != 0 && !HeldPicture.isNull()) {
    QPainter painter(viewport());
    painter.setClipRect(event->rect());
    painter.drawPixmap(QPoint(0, 0), HeldPicture);
    return;
  }
  if (std::exchange(ResizedSincePaint, false) && KeepsDrawing()) {
    PaintFromKept(event->region());
  } else {
    Kept.Forget();
    TWidgetDC dc(*viewport());
    Paint(dc, true, ToTRect(event->rect()));
  }
  TWidgetDC dc(*viewport());
  PaintDragFeedback(dc);
}

// Draws into the kept drawing what it lacks of the area, a rectangle at a time so that a strip
// uncovered at the side draws only the objects in it, and shows the area from there. Each
// rectangle is drawn clipped to itself: an object drawn again for the next one would cover what
// lies above it in the one before.
void voraView::PaintFromKept(const QRegion& area) {
  QWidget& surface = *viewport();
  QImage& image = Kept.Image(DrawingKey(), surface.size(), surface.devicePixelRatioF());
  if (const QRegion missing = Kept.Missing(area); !missing.isEmpty()) {
    for (const QRect& part : missing) {
      TWidgetDC dc(surface, image, part);
      Paint(dc, true, ToTRect(part));
    }
    Kept.Add(missing);
  }
  QPainter painter(&surface);
  painter.setClipRegion(area);
  painter.drawImage(QPoint(0, 0), image);
}

bool voraView::viewportEvent(QEvent* event) {
  switch (event->type()) {
  case QEvent::Resize: ResizedSincePaint = true; break;
  case QEvent::PaletteChange:
  case QEvent::StyleChange:
  case QEvent::Hide: Kept.Forget(); break;
  default: break;
  }
  return ScrollingWindow::viewportEvent(event);
}

// The label to edit, as the design view shows it without a print or simulation holding it.
bool voraView::KeepsDrawing() const {
  return (State == StateSelect || State == StateSelected) && !GetLabel().GetOnScreenEdit() &&
         AppServices().GetBusyCount() == 0 && HeldPicture.isNull();
}

KeptDrawing::Key voraView::DrawingKey() const {
  const TLabel& label = GetLabel();
  return KeptDrawing::Key{label.GetZoomFactor(),        GetScrollerSize(),
                          label.GetCurrentSide(),       label.GetCurrentPage(),
                          label.GetObjects().size(),    label.GetSelectedObjects().size()};
}

void voraView::Invalidate(bool erase) {
  Kept.Forget();
  ScrollingWindow::Invalidate(erase);
}

void voraView::InvalidateRect(const TRect& rect, bool erase) {
  Kept.Forget();
  ScrollingWindow::InvalidateRect(rect, erase);
}

void voraView::HoldPicture(bool hold) {
  HeldPicture = hold && isVisible() ? viewport()->grab() : QPixmap();
  if (!hold)
    Invalidate();
}

void voraView::Paint(TDC& dc, bool, const TRect& rect) {
  // A print job holds the label's printer and transforms meanwhile.
  if (AppServices().GetBusyCount() != 0)
    return;
  TLabel& label = GetLabel();
  const TSize origin = GetScrollerSize();
  const TRect area(rect.left + origin.cx, rect.top + origin.cy, rect.right + origin.cx, rect.bottom + origin.cy);
  if (Production && State == StatePreview) {
    PaintPreview(dc, area);
    return;
  }
  label.SetCurrentXY(label.GetScreenXY());
  label.Paint(dc, area);
}

// The page of the running simulation: the page with the labels' outlines once, then each label
// position of the page in print order, prepared by the engine and painted moved to its place.
// A position the engine cannot prepare is reported and ends its row (its column in the orders that
// walk column by column); the phase stays failed and later paints show nothing until the
// simulation starts again.
void voraView::PaintPreview(TDC& dc, const TRect& area) {
  TLabel& label = GetLabel();
  if (label.GetViewMode() == kPreviewFailed)
    return;
  // Texts in printer fonts measure on the printer; a label without a printer context gets one for
  // this paint.
  const bool ownPrnDC = !label.GetPrnDC();
  if (ownPrnDC)
    label.SetPrnDC(std::make_unique<TVoraPrintDC>(label.GetPrinter().GetSetup()));
  const auto dropPrnDC = qScopeGuard([&label, ownPrnDC] {
    if (ownPrnDC)
      label.SetPrnDC(nullptr);
  });
  label.SetCurrentXY(label.GetScreenXY());
  label.SetSimulationLimit(nPerPage);
  label.SetViewMode(kPreviewPageStage);
  label.Paint(dc, area);
  label.SetViewMode(kPreviewLabelStage);

  const TLabelSettings& s = label.GetSettings();
  const int64_t pitchX = int64_t{s.LabelSizeX} + s.GapX, pitchY = int64_t{s.LabelSizeY} + s.GapY;
  const bool forms = s.bHeaderLabel || s.bTailLabel;
  const int skipped = Production->GetProdInfo().SkipLabels;
  const TPoint offset = label.GetOffset();
  const int form = label.GetCurrentPage();
  // Even print orders walk row by row, odd ones column by column: a failure ends that line.
  const bool byRows = s.PrintOrder % 2 == 0;
  int counter = 0;
  int failedLine = -1;
  WalkLabelPositions(s, [&](int column, int row) {
    if (++counter > nPerPage)
      return false;
    const int line = byRows ? row : column;
    if (counter <= skipped || line == failedLine)
      return true;
    if (const int result = Production->PrepareElements(counter - 1); result != 0) {
      label.SetViewMode(kPreviewFailed);
      ErrorHandler(result, GetHandle());
      failedLine = line;
      return true;
    }
    const TSize moved = label.GetScreenXY().LPtoDP(TLSize(static_cast<int32_t>(column * pitchX), static_cast<int32_t>(row * pitchY)));
    const auto restore = qScopeGuard([&] {
      label.SetOffset(offset);
      label.SetCurrentPage(form);
    });
    if (forms) {
      const int status = Production->GetStatusOfLabelOnPage(counter - 1);
      label.SetCurrentPage(status >= kMainForm && status <= kTailForm ? status : kNoForm);
    }
    label.SetOffset(TPoint(offset.x + moved.cx, offset.y + moved.cy));
    label.Paint(dc, TRect(area.left - moved.cx, area.top - moved.cy, area.right - moved.cx, area.bottom - moved.cy));
    return true;
  });
  if (label.GetViewMode() != kPreviewFailed)
    label.SetViewMode(0);
}

// --- Scrolling -----------------------------------------------------------------------------------

void voraView::EvHScroll(int code) { ScrollBy(*horizontalScrollBar(), code); }

void voraView::EvVScroll(int code) { ScrollBy(*verticalScrollBar(), code); }

void voraView::ScrollBy(QScrollBar& bar, int code) {
  switch (code) {
  case SB_LINEUP: bar.triggerAction(QAbstractSlider::SliderSingleStepSub); break;
  case SB_LINEDOWN: bar.triggerAction(QAbstractSlider::SliderSingleStepAdd); break;
  case SB_PAGEUP: bar.triggerAction(QAbstractSlider::SliderPageStepSub); break;
  case SB_PAGEDOWN: bar.triggerAction(QAbstractSlider::SliderPageStepAdd); break;
  case SB_TOP: bar.triggerAction(QAbstractSlider::SliderToMinimum); break;
  case SB_BOTTOM: bar.triggerAction(QAbstractSlider::SliderToMaximum); break;
  default: break;
  }
}

void voraView::scrollContentsBy(int dx, int dy) {
  if (Scroller->IsApplying()) {
    // The label moved the view (a resize keeps its centre): what is kept moves with it, and the
    // paint that follows draws anew unless it is a resize's.
    Kept.Scrolled(QPoint(dx * Scroller->XUnit, dy * Scroller->YUnit), DrawingKey());
    viewport()->update();
    return;
  }
  const TSize before = GetScrollerSize();
  Scroller->TakeBarPositions();
  if (dx)
    Scrolled(true);
  if (dy)
    Scrolled(false);
  // What the view shows moves with the label, and only the strip that comes into sight is painted.
  // Feedback drawn at window places (a band, a guide line or margin line dragged) and the
  // simulation's page, which its engine prepares as a whole, are painted anew.
  const bool windowFeedback = State == StateBand || State == StateZoomBand || State == StateAddBand ||
                              State == StateHorzGuide || State == StateVertGuide || MarginMode;
  if (windowFeedback || State == StatePreview || !HeldPicture.isNull()) {
    Invalidate();
    return;
  }
  const TSize after = GetScrollerSize();
  // The paint of the uncovered strip that follows draws anew and forgets what is kept anyway: moving
  // it with the pixels would cost every wheel step a copy of the whole image.
  Kept.Forget();
  // The rectangle keeps child windows (an object edited in place) where the label put them.
  viewport()->scroll(before.cx - after.cx, before.cy - after.cy, viewport()->rect());
}

// The label keeps the point at the centre; the ruler of the axis follows without its marker.
void voraView::Scrolled(bool horizontal) {
  GetLabel().UpdateOrg();
  if (ViewChildFrame* child = ViewData.GetChild()) {
    child->DrawMarker(horizontal, kMarkerOffRuler, 1);
    TWindow& ruler = horizontal ? child->HorizontalRuler() : child->VerticalRuler();
    if (TScroller* rulerScroller = ruler.GetScroller())
      rulerScroller->ScrollTo(horizontal ? Scroller->XPos : 0, horizontal ? 0 : Scroller->YPos);
  }
}

// --- Zoom ----------------------------------------------------------------------------------------

void voraView::ForgetRulerMarkers() {
  if (ViewChildFrame* child = ViewData.GetChild()) {
    child->ForgetMarker(true);
    child->ForgetMarker(false);
  }
}

void voraView::CmZoomIn() {
  if (HelpInsteadOfCommand(GetHandle(), CmZoomInId))
    return;
  if (TOnScreenEdit* editor = GetLabel().GetOnScreenEdit()) {
    editor->ProcessKey(kPlusKey, 1, true);
    return;
  }
  GetLabel().ZoomIn(false);
  ForgetRulerMarkers();
}

void voraView::CmZoomOut() {
  if (HelpInsteadOfCommand(GetHandle(), CmZoomOutId))
    return;
  if (TOnScreenEdit* editor = GetLabel().GetOnScreenEdit()) {
    editor->ProcessKey(kMinusKey, 1, true);
    return;
  }
  GetLabel().ZoomOut(false);
  ForgetRulerMarkers();
}

void voraView::ZoomTo(int mode) {
  GetLabel().CalcZoomFactor(mode);
  GetLabel().ArrangeWorkPlace(mode);
  ForgetRulerMarkers();
  if (State == StateZoomTool)
    State = SelectOrSelected();
}

void voraView::CmZoomToLabel() { ZoomTo(TLabel::FitLabel); }

void voraView::CmZoomToPage() { ZoomTo(TLabel::FitPage); }

void voraView::CmZoomToElements() { ZoomTo(TLabel::FitObjects); }

void voraView::CeZoomToElements(TCommandEnabler& enabler) { enabler.Enable(GetLabel().HasElementsArea()); }

void voraView::CmDefaultZoom() {
  if (DeskTop.nDefaultZoom == 1)
    CmZoomToLabel();
  else
    CmZoomToPage();
}

// --- Commands ------------------------------------------------------------------------------------

void voraView::CmFilePrint() {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->ClientCommand(CmFilePrintId);
}

void voraView::CmPassToClient(int id) {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->ClientCommand(id);
}

void voraView::CePassToClient(TCommandEnabler& enabler) {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->ClientCommandEnable(enabler);
}

bool voraView::EvCommand(int id) {
  if (!AppServices().IsCommandProcessingEnabled())
    return false;
  if (ViewMainFrame* frame = InstalledMainFrame(); frame && frame->OfferCommand(id))
    return true;
  ViewMessage message{.kind = ResponseKind::Command, .id = id};
  return Respond(message) != nullptr;
}

bool voraView::CommandEnable(TCommandEnabler& enabler) {
  ViewMessage message{.kind = ResponseKind::Enabler, .id = enabler.GetId(), .enabler = &enabler};
  return Respond(message) != nullptr;
}

const ViewResponse* voraView::Respond(ViewMessage& message) {
  const ViewResponse* entry = ViewResponses::Find(message.kind, message.id);
  if (entry)
    entry->dispatch(*this, message);
  return entry;
}

// --- Closing and the frame -----------------------------------------------------------------------

bool voraView::CanClose() {
  // The save prompt must be able to show its message box.
  const QScopedValueRollback silent(bSilentError, false);
  if (AppServices().GetBusyCount() != 0 || bPreventClose)
    return false;
  voraDocManager* manager = AppServices().GetDocManager();
  if (manager && !manager->FlushDoc(Document))
    return false;
  if (ViewChildFrame* child = ViewData.GetChild(); child && InstalledToolbars())
    InstalledToolbars()->RemoveWindowMenu(child->GetFrameHandle());
  return true;
}

void voraView::SetDocTitle(const QString& title) {
  ViewChildFrame* child = ViewData.GetChild();
  if (!child)
    return;
  child->SetCaption(title);
  if (InstalledToolbars())
    InstalledToolbars()->UpdateWindowMenu(child->GetFrameHandle(), title);
}

void voraView::EvGetMinMaxInfo(TMinMaxInfo& info) const {
  if (AppServices().GetBusyCount() == 0)
    return;
  info.ptMaxSize = TPoint(kBusyMaxSize, kBusyMaxSize);
  info.ptMaxTrackSize = TPoint(kBusyMaxSize, kBusyMaxSize);
}
