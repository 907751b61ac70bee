// The design view's pointer apart from its drags: the context menus of the right button, the
// wheel, the program's cursors and the position display, and the tool commands of the object bar.
#include "view/voraView.h"

#include "core/HelpUtilities.h"
#include "core/PositionDisplay.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TOleObject.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "outside/common/TMyUIHandle.h"
#include "platform/GdiTypes.h"
#include "platform/KeyState.h"
#include "platform/TMemoryDC.h"
#include "platform/TOcPart.h"
#include "platform/ui/AreaScroller.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"
#include "view/ViewMainFrame.h"
#include "view/ViewMouseRules.h"

#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <array>
#include <optional>

#include <algorithm>
#include <cstdlib>
namespace {

using namespace ViewMouse;

// Scroll lines of one wheel notch.
constexpr int kWheelLines = 3;
// The object menu's items sit 10 pixels up and left of the pointer.
constexpr int kObjectMenuShift = 10;
// The verb popup of an OLE object's menu stands in place of this item.
constexpr int kOleVerbsItem = 24370;

// The program's cursor of a resource name: the system's where it has one of that meaning, else a
// cross with the tool's mark beside it. The I-beam (no name) is the system's.
QCursor ProgramCursor(const char* name) {
  struct Named {
    const char* name;
    Qt::CursorShape shape;
    const char* mark;
  };
  static constexpr std::array<Named, CursorCount - 1> kNamed{{
      {"IDC_RECTANGLE", Qt::BitmapCursor, "\u25a1"}, {"IDC_LINE", Qt::BitmapCursor, "/"},
      {"IDC_ELLIPSE", Qt::BitmapCursor, "\u25cb"}, {"IDC_INVERSE", Qt::BitmapCursor, "\u25a0"},
      {"IDC_TEXT", Qt::BitmapCursor, "T"}, {"IDC_PARAGRAPH", Qt::BitmapCursor, "\u00b6"},
      {"IDC_RTF", Qt::BitmapCursor, "R"}, {"IDC_GRAPHICS", Qt::BitmapCursor, "P"},
      {"IDC_BARCODE", Qt::BitmapCursor, "|||"}, {"IDC_ZOOM", Qt::BitmapCursor, "+"},
      {"IDC_UNZOOM", Qt::BitmapCursor, "\u2212"}, {"IDC_MOVE", Qt::SizeAllCursor, ""},
      {"IDC_DDMOVE", Qt::DragMoveCursor, ""}, {"IDC_DDCOPY", Qt::DragCopyCursor, ""},
      {"IDC_DDDELETE", Qt::BitmapCursor, "\u00d7"}, {"IDC_DDNO", Qt::ForbiddenCursor, ""},
      {"IDC_HAND", Qt::OpenHandCursor, ""}, {"IDC_SPLITH", Qt::SplitHCursor, ""},
      {"IDC_SPLITV", Qt::SplitVCursor, ""}, {"IDC_CURVEDT", Qt::BitmapCursor, "~"},
  }};
  const auto found = std::find_if(kNamed.begin(), kNamed.end(),
                                  [name](const Named& named) { return qstrcmp(named.name, name) == 0; });
  if (found == kNamed.end())
    return QCursor(Qt::IBeamCursor);
  if (found->shape != Qt::BitmapCursor)
    return QCursor(found->shape);
  constexpr int kSize = 32;
  constexpr int kArm = 7;
  constexpr int kHot = kArm + 1;
  QPixmap picture(kSize, kSize);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setPen(Qt::black);
  painter.drawLine(0, kHot, 2 * kArm + 2, kHot);
  painter.drawLine(kHot, 0, kHot, 2 * kArm + 2);
  painter.drawText(QRect(kHot + 3, kHot + 3, kSize - kHot - 3, kSize - kHot - 3), Qt::AlignLeft | Qt::AlignTop,
                   QString::fromUtf8(found->mark));
  painter.end();
  return QCursor(picture, kHot, kHot);
}

Qt::CursorShape SizingCursor(int handle) {
  switch (handle) {
  case 0:
  case 8: return Qt::SizeFDiagCursor;
  case 2:
  case 6: return Qt::SizeBDiagCursor;
  case 1:
  case 7: return Qt::SizeVerCursor;
  default: return Qt::SizeHorCursor;
  }
}

// The label's point under a point of the window that is scrolled by the given size.
TPoint InLabel(const TPoint& point, const TSize& scrolled) {
  return TPoint(point.x + scrolled.cx, point.y + scrolled.cy);
}

}  // namespace

void voraView::LoadCursors() {
  for (int index = 0; index < kCursorCount; ++index)
    Cursors[index] = ProgramCursor(CursorResource(index));
}

// --- Right-button release and the context menus --------------------------------------------------

void voraView::EvRButtonUp(unsigned flags, const TPoint& p) {
  if (MarginMode || bPanning)
    return;
  switch (State) {
  case StateBand:
  case StateMoving:
  case StateResizing:
  case StateZoomBand:
  case StateAddBand: EvLButtonUp(flags, p); break;
  default: break;
  }
  if (!CanDesign(false, false))
    return;
  TLabel& label = GetLabel();
  const TPoint at = InLabel(p, GetScrollerSize());
  ContextPoint = p;
  ContextObject = nullptr;
  const QPoint screen = viewport()->mapToGlobal(QPoint(p.x, p.y));
  if (TOleObject* ole = label.OleObjectClicked(at)) {
    SelectedPart = ole->GetPart();
    if (!SelectedPart)
      return;
    ShowContextMenu(MenuOleObject, screen, 0);
  } else if (TObject* object = label.GetClickedObject(at)) {
    // The menu's enablers ask for the object under it.
    ContextObject = object;
    ShowContextMenu(ContextMenuFor(false, object->Kind, 0), screen - QPoint(kObjectMenuShift, kObjectMenuShift),
                    object->Kind);
  } else {
    ShowContextMenu(ContextMenuFor(false, 0, label.GetAction(at)), screen, 0);
  }
}

QMenu* voraView::GetContextMenu() const { return ContextMenu.get(); }

void voraView::ShowContextMenu(int id, const QPoint& screen, int objectKind) {
  Action = TLabel::kActionNone;
  const std::optional<std::vector<TModule::MenuItem>> items =
      ResourceModule ? ResourceModule->LoadMenu(id) : std::nullopt;
  if (!items)
    return;
  ContextMenu = std::make_unique<QMenu>(this);
  for (const TModule::MenuItem& item : *items) {
    if (item.command == 0) {
      ContextMenu->addSeparator();
    } else if (item.command == kOleVerbsItem && id == MenuOleObject) {
      // The part's verbs: none, as no part runs here.
      QMenu* verbs = ContextMenu->addMenu(SelectedPart->GetName() + QLatin1Char(' ') + ResourceText(kOleVerbsCaption));
      verbs->setEnabled(false);
    } else {
      QAction* action = ContextMenu->addAction(item.text);
      const int command = item.command;
      action->setData(command);
      connect(action, &QAction::triggered, this, [this, command] { EvCommand(command); });
    }
  }
  if (RemovesShapeItems(objectKind)) {
    for (const int position : kItemsRemovedForShapes) {
      const QList<QAction*> actions = ContextMenu->actions();
      if (position < actions.size())
        ContextMenu->removeAction(actions[position]);
    }
  }
  // Each item shows what its command's enabler says, as the menu bar's items do.
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->UpdateMenu(*ContextMenu);
  // The object under the menu serves the menu's own commands, which run as it hides: a menu closed
  // unused leaves the menu bar's commands to the selection, as the object may then be deleted.
  connect(ContextMenu.get(), &QMenu::aboutToHide, this, [this, menu = ContextMenu.get()] {
    QTimer::singleShot(0, menu, [this] { ContextObject = nullptr; });
  });
  ContextMenu->popup(screen);
}

// --- The wheel -----------------------------------------------------------------------------------

void voraView::EvMouseWheel(unsigned flags, int delta, const TPoint&) {
  if (flags & MK_CONTROL) {
    if (delta > 0)
      GetLabel().ZoomIn(true);
    else
      GetLabel().ZoomOut(true);
    ForgetRulerMarkers();
    return;
  }
  const bool across = flags & MK_SHIFT;
  const int code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
  for (int line = 0; line < kWheelLines; ++line) {
    if (across)
      EvHScroll(code);
    else
      EvVScroll(code);
  }
}

// --- The cursor ----------------------------------------------------------------------------------

bool voraView::EvSetCursor() {
  CursorInput input;
  input.state = State;
  input.action = Action;
  input.dragDropState = DragDropState;
  input.panning = bPanning;
  input.alt = AltHeld();
  const Tool tool = ToolOf(State);
  if (tool.kind == TObject::KindText || tool.kind == TObject::KindParagraph) {
    const TObject* under = GetLabel().GetClickedObject(InLabel(DragPoint, GetScrollerSize()));
    input.overFixedText = under && under->Kind == tool.kind && !under->GetVariable();
  }
  const int cursor = CursorFor(input);
  if (cursor == kCursorArrow)
    viewport()->setCursor(Qt::ArrowCursor);
  else if (cursor >= kCursorSizing)
    viewport()->setCursor(SizingCursor(cursor - kCursorSizing));
  else if (cursor >= 0)
    viewport()->setCursor(Cursors[cursor]);
  return true;
}

int voraView::GetCursorIndex() const {
  const QCursor shown = viewport()->cursor();
  for (int index = 0; index < kCursorCount; ++index)
    if (Cursors[index].shape() == shown.shape() &&
        (shown.shape() != Qt::BitmapCursor || Cursors[index].pixmap().cacheKey() == shown.pixmap().cacheKey()))
      return index;
  return -1;
}

// --- The position display ------------------------------------------------------------------------

void voraView::ShowMousePos() {
  ViewChildFrame* child = ViewData.GetChild();
  if (!child)
    return;
  TLabel& label = GetLabel();
  const bool shift = KeyState::IsShiftHeld();
  ShownPosition position;
  if (State == StateMoving || State == StateResizing || shift || KeyState::IsCtrlHeld()) {
    const TLRect selection = label.GetLSelRect();
    position.x = selection.left * kCentimetresPerLabelUnit;
    position.y = selection.top * kCentimetresPerLabelUnit;
    if (State == StateResizing || shift) {
      position.width = selection.Width() * kCentimetresPerLabelUnit;
      position.height = selection.Height() * kCentimetresPerLabelUnit;
    }
  } else {
    const TLPoint at = label.GetScreenXY().DPtoLP(MousePos);
    position.x = at.x * kCentimetresPerLabelUnit;
    position.y = at.y * kCentimetresPerLabelUnit;
  }
  const ShownPosition shown = InDisplayUnit(position, Unit, TSize(label.GetResX(), label.GetResY()));
  const int kind = State == StateHorzGuide ? 2 : State == StateVertGuide ? 1 : 0;
  child->ShowMousePos(shown.x, shown.y, Unit, shown.width, shown.height, kind);
}

// --- Tool commands -------------------------------------------------------------------------------

bool voraView::ChooseTool(int state, int helpContext) {
  if (HelpInsteadOfCommand(GetHandle(), helpContext))
    return false;
  PrevState = State;
  State = state;
  StickyTool = KeyState::IsShiftHeld() ? state : 0;
  EvSetCursor();
  return true;
}

void voraView::CmObjectBox() {
  if (ChooseTool(StateRectangleTool, CmObjectBoxId))
    AppServices().CheckRect();
}

void voraView::CmObjectInverse() {
  if (ChooseTool(StateInverseTool, CmObjectInverseId))
    AppServices().CheckInverse();
}
