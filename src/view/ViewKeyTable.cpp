/*
 * Maps key presses to decisions and leaves carrying them out to the caller. DecideKeyDown picks a
 * command from the key and the view's condition; ResizeRequest and MoveRequest turn an arrow and a
 * step into pixels, and StyleShortcut picks a text bar command. EditorKeyCode and
 * IsEditorCharacter translate and filter input for the in-place editor. The functions keep no
 * state, so a resize remainder must be carried between calls by the caller.
 */
#include "view/ViewKeyTable.h"

#include "text/TOnScreenEdit.h"

#include <QString>
#include <qnamespace.h>

namespace ViewKeys {

namespace {

constexpr int kIdleWithoutSelection = 1;
constexpr int kIdleWithSelection = 3;

bool IsIdle(int state) { return state == kIdleWithoutSelection || state == kIdleWithSelection; }

constexpr KeyDecision Go(KeyCommand command) { return {command, false}; }
constexpr KeyDecision Stop(KeyCommand command) { return {command, true}; }

// Keys outside the table: Shift resizes, Ctrl moves, each only while the label may be edited.
KeyDecision ByModifiers(const KeyDown& press) {
  if (!press.canDesign)
    return Go(KeyCommand::Nothing);
  // Shift is tested first, so Shift and Ctrl held together resize.
  if (press.shift)
    return Go(KeyCommand::Resize);
  if (press.ctrl)
    return Go(KeyCommand::Move);
  return Go(KeyCommand::Nothing);
}

}  // namespace

// A key with its own case is settled there and does not fall back to the modifiers: Ctrl+Delete
// gives Delete rather than Move, and Tab outside an idle state gives Nothing even with Ctrl held.
KeyDecision DecideKeyDown(const KeyDown& press) {
  switch (press.key) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return Go(press.canDesign && IsIdle(press.state) ? KeyCommand::TabSelection : KeyCommand::Nothing);
  case Qt::Key_Return:
  case Qt::Key_Enter: return Go(KeyCommand::DoubleClick);
  case Qt::Key_Escape: return Stop(press.marginMode ? KeyCommand::LeaveMargins : KeyCommand::SelectTool);
  case Qt::Key_Space:
    return Go(!press.panning && IsIdle(press.state) ? KeyCommand::StartPanning : KeyCommand::Nothing);
  case Qt::Key_Delete: return Go(press.canDesign ? KeyCommand::Delete : KeyCommand::Nothing);
  case Qt::Key_Menu: return Go(KeyCommand::ContextMenu);
  case Qt::Key_F2:
    return press.selectedObjects == 1 ? Go(KeyCommand::EditSelected) : Stop(KeyCommand::Nothing);
  case Qt::Key_F10:
    if (press.shift)
      return Go(KeyCommand::ContextMenu);
    // Shift is already ruled out, so F10 can only become Move, with Ctrl, or Nothing.
    return ByModifiers(press);
  default: return ByModifiers(press);
  }
}

// Named keys are translated one by one because Qt's codes for them differ from the editor's. Space
// and function keys, among others, fall through to 0.
unsigned EditorKeyCode(int key) {
  switch (key) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab: return TOnScreenEdit::kKeyTab;
  case Qt::Key_Return:
  case Qt::Key_Enter: return TOnScreenEdit::kKeyEnter;
  case Qt::Key_Escape: return TOnScreenEdit::kKeyEsc;
  case Qt::Key_End: return TOnScreenEdit::kKeyEnd;
  case Qt::Key_Home: return TOnScreenEdit::kKeyHome;
  case Qt::Key_Left: return TOnScreenEdit::kKeyLeft;
  case Qt::Key_Up: return TOnScreenEdit::kKeyUp;
  case Qt::Key_Right: return TOnScreenEdit::kKeyRight;
  case Qt::Key_Down: return TOnScreenEdit::kKeyDown;
  case Qt::Key_Delete: return TOnScreenEdit::kKeyDelete;
  case Qt::Key_Backspace: return TOnScreenEdit::kCharBackspace;
  default: break;
  }
  // Qt's codes of letters and digits are the capitals and digits themselves, as the editor's are.
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return static_cast<unsigned>(key);
  return 0;
}

// Backspace lies below 0x20 and needs its own test; Tab (0x09) fails the lower bound, and 0x7f is
// excluded by name.
bool IsEditorCharacter(char16_t character) {
  constexpr char16_t kFirstPrintable = 0x20;
  constexpr char16_t kDeleteCharacter = 0x7f;
  return character == TOnScreenEdit::kCharBackspace || (character >= kFirstPrintable && character != kDeleteCharacter);
}

// With a remainder of (4, 0) and a step of 15, Right asks for (19, 0) and Left for (-11, 0); the
// other axis keeps its remainder.
TSize ResizeRequest(int key, int step, const TSize& remainder) {
  TSize change = remainder;
  switch (key) {
  case Qt::Key_Left: change.cx -= step; break;
  case Qt::Key_Right: change.cx += step; break;
  case Qt::Key_Up: change.cy -= step; break;
  case Qt::Key_Down: change.cy += step; break;
  default: break;
  }
  return change;
}

KeyMove MoveRequest(int key, int step) {
  switch (key) {
  case Qt::Key_Left: return {TSize(-step, 0), true, false};
  case Qt::Key_Right: return {TSize(step, 0), true, false};
  case Qt::Key_Up: return {TSize(0, -step), false, true};
  case Qt::Key_Down: return {TSize(0, step), false, true};
  default: return {};
  }
}

int StyleShortcut(const std::function<bool(int key)>& isDown, const QString& typed, const TextBarState& bar) {
  if (isDown(Qt::Key_B))
    return bar.bold ? CmBoldOff : CmBoldOn;
  if (isDown(Qt::Key_U))
    return bar.underline ? CmUnderlineOff : CmUnderlineOn;
  if (isDown(Qt::Key_I))
    return bar.italic ? CmItalicOff : CmItalicOn;
  // Either the typed text or the key code is enough, so a layout that types "<" from another key
  // still matches.
  if (typed == QLatin1String("<") || isDown(Qt::Key_Less))
    return CmFontSmaller;
  if (typed == QLatin1String(">") || isDown(Qt::Key_Greater))
    return CmFontLarger;
  return 0;
}

}  // namespace ViewKeys
