// Keyboard editing of the design view: the key table (ViewKeyTable), keyboard move and resize,
// the style shortcuts posted to the text bar, typed text for the in-place editor, the system keys
// in the zoom states, focus, and the commands the keys call (delete, the select tool, margin mode).
//
// Keys are Qt key codes. A key pressed with Alt but without Ctrl is a system key (the menu keys of
// the frame), as is F10; every other key goes to EvKeyDown.
#include "view/voraView.h"

#include "core/HelpUtilities.h"
#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TObject.h"
#include "platform/KeyState.h"
#include "platform/TMemoryDC.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "text/TOnScreenEdit.h"
#include "view/ViewKeyTable.h"
#include "view/ViewMainFrame.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>

namespace {

using ViewKeys::KeyCommand;

unsigned ModifierFlags() {
  unsigned flags = 0;
  if (KeyState::IsShiftHeld())
    flags |= voraView::MK_SHIFT;
  if (KeyState::IsCtrlHeld())
    flags |= voraView::MK_CONTROL;
  return flags;
}

// F2 double-clicks 2 pixels left of and below the object's top-right corner.
constexpr int kCornerInset = 2;
// The help contents.
constexpr int kHelpFinder = 11;

}  // namespace

// --- Qt's key events -----------------------------------------------------------------------------

void voraView::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  HeldKeys.insert(key);
  TypedText = event->text();
  // The press of Ctrl itself does not carry Ctrl among its modifiers, yet with Alt it is no system key.
  const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier) || key == Qt::Key_Control;
  const bool system = key == Qt::Key_F10 || (event->modifiers().testFlag(Qt::AltModifier) && !ctrl);
  const unsigned repeat = std::max(1, event->count());
  if (system) {
    EvSysKeyDown(key, repeat, 0);
    return;
  }
  EvKeyDown(key, repeat, 0);
  for (const QChar character : event->text())
    if (ViewKeys::IsEditorCharacter(character.unicode()))
      EvChar(character.unicode(), repeat, 0);
  event->accept();
}

void voraView::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat())
    return;
  HeldKeys.erase(event->key());
  const bool system = event->key() == Qt::Key_F10 || (event->modifiers().testFlag(Qt::AltModifier) &&
                                                      !event->modifiers().testFlag(Qt::ControlModifier));
  if (system)
    EvSysKeyUp(event->key(), 1, 0);
  else
    EvKeyUp(event->key(), 1, 0);
}

void voraView::inputMethodEvent(QInputMethodEvent* event) {
  if (!event->commitString().isEmpty())
    EvWmImeChar(event->commitString(), 1);
  event->accept();
}

void voraView::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  EvSetFocus();
}

void voraView::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  EvKillFocus();
}

// Tab and Shift+Tab walk the label's selection, not the focus chain.
bool voraView::focusNextPrevChild(bool) { return false; }

// --- Key down ------------------------------------------------------------------------------------

TPoint voraView::PointerInWindow() const {
  const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
  return TPoint(at.x(), at.y());
}

void voraView::EvKeyDown(unsigned key, unsigned repeatCount, unsigned) {
  TLabel& label = GetLabel();
  if (key == Qt::Key_F1) {
    CallHelp(GetHandle(), kHelpFinder, 0);
    tfF1Pressed = false;
    return;
  }
  if (TOnScreenEdit* editor = label.GetOnScreenEdit()) {
    if (const unsigned code = ViewKeys::EditorKeyCode(static_cast<int>(key)))
      if (editor->ProcessKey(code, repeatCount, false) != oseContinue)
        EndInPlaceEditing();
    return;
  }
  const bool shift = KeyState::IsShiftHeld();
  if (!shift)
    ResizeRemainder = TSize();
  const int step = ViewKeys::KeyStep(AltHeld());

  ViewKeys::KeyDown press;
  press.key = static_cast<int>(key);
  press.shift = shift;
  press.ctrl = KeyState::IsCtrlHeld();
  press.canDesign = CanDesign(false, false);
  press.state = State;
  press.marginMode = MarginMode == 1;
  press.panning = bPanning;
  press.selectedObjects = static_cast<int>(label.GetSelectedObjects().size());
  const ViewKeys::KeyDecision decision = ViewKeys::DecideKeyDown(press);
  switch (decision.command) {
  case KeyCommand::TabSelection:
    label.TabSelection(shift || key == Qt::Key_Backtab);
    State = SelectOrSelected();
    AppServices().CheckSelect();
    StickyTool = 0;
    Invalidate();
    break;
  case KeyCommand::DoubleClick: EvLButtonDblClk(MK_KEYBOARD, PointerInWindow()); break;
  case KeyCommand::LeaveMargins: CmViewMargins(); break;
  case KeyCommand::SelectTool: CmObjectSelect(); break;
  case KeyCommand::StartPanning:
    bPanning = true;
    DragPoint = DragStart = PointerInWindow();
    EvSetCursor();
    break;
  case KeyCommand::Delete: CmEditDelete(); break;
  case KeyCommand::ContextMenu: EvRButtonUp(0, PointerInWindow()); break;
  case KeyCommand::EditSelected: EditSelectedObject(); break;
  case KeyCommand::Resize: KeyResize(static_cast<int>(key), step); break;
  case KeyCommand::Move:
    KeyMove(static_cast<int>(key), step);
    PostStyleShortcut();
    break;
  case KeyCommand::Nothing: break;
  }
  if (decision.stop)
    return;
  if (DragDropState != 0)
    EvMouseMove(ModifierFlags(), PointerInWindow());
  ShowMousePos();
}

// The selection's frame as the window shows it, handles included.
void voraView::KeyResize(int key, int step) {
  TLabel& label = GetLabel();
  const TSize requested = ViewKeys::ResizeRequest(key, step, ResizeRemainder);
  if (requested == TSize())
    return;
  CreateDragDC();
  InvalidateRect(SelectionFrame());
  label.PrepareForResize(requested.cx != 0 ? TLabel::kKeyboardWidth : TLabel::kKeyboardHeight);
  // What the objects took is read off the selection once they are laid out again: a text, for
  // one, grows by its font's steps.
  const TRect before = label.GetSelRect(0);
  TSize change = requested;
  label.ResizeBy(*DragDC, change);
  const bool changed = label.EndMoveResize(*DragDC);
  const TRect after = label.GetSelRect(0);
  const TSize applied(after.Width() - before.Width(), after.Height() - before.Height());
  ResizeRemainder = TSize(requested.cx - applied.cx, requested.cy - applied.cy);
  InvalidateRect(SelectionFrame());
  DeleteDragDC();
  if (changed)
    MarkModified();
}

void voraView::KeyMove(int key, int step) {
  const ViewKeys::KeyMove move = ViewKeys::MoveRequest(key, step);
  bHorzOnly = bHorzOnly || move.horizontal;
  bVertOnly = bVertOnly || move.vertical;
  if (move.offset == TSize())
    return;
  TLabel& label = GetLabel();
  CreateDragDC();
  InvalidateRect(SelectionFrame());
  label.PrepareForMove();
  label.MoveBy(*DragDC, move.offset, bHorzOnly, bVertOnly);
  const bool changed = label.EndMoveResize(*DragDC);
  InvalidateRect(SelectionFrame());
  DeleteDragDC();
  if (changed)
    MarkModified();
}

void voraView::PostStyleShortcut() {
  ViewMainFrame* frame = InstalledMainFrame();
  if (!frame)
    return;
  const ViewKeys::TextBarState bar{frame->GetBoldState(), frame->GetUnderlineState(), frame->GetItalicState()};
  const int command =
      ViewKeys::StyleShortcut([this](int key) { return HeldKeys.contains(key); }, TypedText, bar);
  if (command)
    frame->PostTextBarCommand(command);
}

// F2: a double click just inside the top-right corner of the one selected object. A corner at 0
// is a point like any other.
void voraView::EditSelectedObject() {
  TLabel& label = GetLabel();
  const TObject* object = label.GetSelectedObjects().front();
  const TLRect& rect = object->GetRect();
  const bool fixedText =
      !object->GetVariable() && (object->Kind == TObject::KindText || object->Kind == TObject::KindRichText);
  const TPoint corner = label.GetScreenXY().LPtoDP(TLPoint(rect.right, rect.top));
  const TSize o = GetScrollerSize();
  EvLButtonDblClk(fixedText ? unsigned{MK_CONTROL} : 0u,
                  TPoint(corner.x - o.cx - kCornerInset, corner.y - o.cy + kCornerInset));
}

// --- Characters, key up and the system keys ------------------------------------------------------

void voraView::EvChar(unsigned character, unsigned repeatCount, unsigned) {
  TOnScreenEdit* editor = GetLabel().GetOnScreenEdit();
  if (editor && editor->ProcessKey(character, repeatCount, true) != oseContinue)
    EndInPlaceEditing();
}

long voraView::EvWmImeChar(const QString& text, unsigned repeatCount) {
  for (const QChar character : text) {
    TOnScreenEdit* editor = GetLabel().GetOnScreenEdit();
    if (!editor)
      break;
    if (editor->ProcessKey(character.unicode(), repeatCount, true) != oseContinue)
      EndInPlaceEditing();
  }
  return 0;
}

void voraView::EvKeyUp(unsigned key, unsigned, unsigned) {
  ResizeRemainder = TSize();
  if (GetLabel().GetOnScreenEdit())
    return;
  if (key == Qt::Key_Space && bPanning && (State == StateSelect || State == StateSelected)) {
    bPanning = false;
    EvSetCursor();
  }
  if (DragDropState != 0)
    EvMouseMove(ModifierFlags(), PointerInWindow());
  ShowMousePos();
}

void voraView::EvSysKeyDown(unsigned key, unsigned repeatCount, unsigned flags) {
  if (key == Qt::Key_F10 && KeyState::IsShiftHeld()) {
    EvRButtonUp(0, PointerInWindow());
    return;
  }
  if (State == StateZoomTool || State == StateZoomBand) {
    EvSetCursor();
    return;
  }
  // Alt with Ctrl or an arrow reaches the frame's menus, not the view.
  (void)repeatCount;
  (void)flags;
}

void voraView::EvSysKeyUp(unsigned, unsigned, unsigned) {
  if (State == StateZoomTool || State == StateZoomBand)
    EvSetCursor();
}

// --- Focus ---------------------------------------------------------------------------------------

void voraView::EvSetFocus() {
  if (StickyTool == kDestroyedTool)
    return;
  TLabel& label = GetLabel();
  if (TOnScreenEdit* editor = label.GetOnScreenEdit())
    editor->SetFocus();
  ViewChildFrame* child = ViewData.GetChild();
  if (child)
    child->ShowAsActive();
  label.ShowForm();
  label.ShowPrinter();
  if (child)
    child->ShowModified(Document.IsDirty());
}

void voraView::EvKillFocus() {
  if (TOnScreenEdit* editor = GetLabel().GetOnScreenEdit())
    editor->KillFocus();
}

// --- Commands the keys call ----------------------------------------------------------------------

void voraView::CmEditDelete() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditDeleteId))
    return;
  TLabel& label = GetLabel();
  if (TOnScreenEdit* editor = label.GetOnScreenEdit()) {
    if (editor->ProcessKey(TOnScreenEdit::kKeyDelete, 1, false) != oseContinue)
      EndInPlaceEditing();
    return;
  }
  if (!CanDesign(false, false))
    return;
  DeleteSelection();
}

void voraView::CmObjectSelect() {
  if (HelpInsteadOfCommand(GetHandle(), CmObjectSelectId))
    return;
  State = SelectOrSelected();
  EvSetCursor();
  AppServices().CheckSelect();
  StickyTool = 0;
}

void voraView::CmViewMargins() {
  if (HelpInsteadOfCommand(GetHandle(), CmViewMarginsId))
    return;
  MarginMode = MarginMode == 1 ? 0 : 1;
  GetLabel().SetMarginMode(MarginMode == 1);
  if (MarginMode == 0)
    GetLabel().RecheckElements();
  Invalidate(true);
}
