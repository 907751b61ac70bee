#pragma once
// What a key pressed in the design view does, decided without the window: the key table of the
// view's key-down handler, the step of a keyboard move (1 pixel, 15 with Alt), the size change a
// Shift+arrow asks for on top of what the last repeat could not apply, the offset of a Ctrl+arrow,
// and the text bar command of the Ctrl style shortcuts.
//
// Keys are Qt key codes. Editing keys (Tab, Delete, Shift+arrow resize, Ctrl+arrow move) act only
// while the view lets the label be edited (voraView::CanDesign(false, false)): not under the
// label's design lock, not in margin mode and not while a print holds the application. Escape,
// Enter, Space and the context-menu keys do not edit and are always answered.

#include "platform/Geometry.h"

#include <functional>

class QString;

namespace ViewKeys {

// What the view does for a pressed key.
enum class KeyCommand {
  Nothing,
  TabSelection,   // select the next object (the previous one with Shift)
  DoubleClick,    // Enter: a double click at the pointer, marked as made from the keyboard
  LeaveMargins,   // Escape in margin mode
  SelectTool,     // Escape otherwise
  StartPanning,   // Space in an idle state
  Delete,         // the delete command
  ContextMenu,    // the Applications key, Shift+F10
  EditSelected,   // F2 on one selected object: double click inside its top-right corner
  Resize,         // Shift held: keyboard resize
  Move,           // Ctrl held: keyboard move, then the style shortcuts
};

struct KeyDown {
  int key = 0;
  bool shift = false;
  bool ctrl = false;
  // voraView::CanDesign(false, false).
  bool canDesign = true;
  int state = 1;
  bool marginMode = false;
  bool panning = false;
  int selectedObjects = 0;
};

struct KeyDecision {
  KeyCommand command = KeyCommand::Nothing;
  // The handler ends after the command: the drag feedback and the position display are not
  // refreshed.
  bool stop = false;
};

KeyDecision DecideKeyDown(const KeyDown& press);

// The key code the in-place text editor takes for a Qt key (TOnScreenEdit's key codes: Tab 9,
// Enter 13, Escape 27, End, Home, the arrows, Delete 46; letters and digits by their capitals);
// 0 for a key the editor has no code for.
unsigned EditorKeyCode(int key);
// Whether a typed character goes to the in-place editor as a character: printable ones and
// Backspace; the other control characters are keys the editor took at key down.
bool IsEditorCharacter(char16_t character);

// The pixels one arrow press moves or resizes by.
constexpr int kKeyStep = 1;
constexpr int kKeyStepWithAlt = 15;
inline int KeyStep(bool alt) { return alt ? kKeyStepWithAlt : kKeyStep; }

// Shift+arrow: the size change to ask the label for, the remainder that earlier repeats could not
// apply plus this key's step (Left narrower, Right wider, Up lower, Down higher). Other keys ask
// for the remainder alone.
TSize ResizeRequest(int key, int step, const TSize& remainder);

// Ctrl+arrow: the offset and the axis the arrow moves along (horizontal for Left and Right,
// vertical for Up and Down); other keys move nothing.
struct KeyMove {
  TSize offset;
  bool horizontal = false;
  bool vertical = false;
};
KeyMove MoveRequest(int key, int step);

// The text bar's buttons as the style shortcuts read them.
struct TextBarState {
  bool bold = false;
  bool underline = false;
  bool italic = false;
};
// Text bar commands of the style shortcuts: switching a style on or off, and the font size steps.
enum TextBarCommand : int {
  CmBoldOn = 301, CmItalicOn = 302, CmUnderlineOn = 305, CmBoldOff = 311, CmItalicOff = 312,
  CmUnderlineOff = 315, CmFontSmaller = 508, CmFontLarger = 509,
};
// The command Ctrl with the keys down posts to the text bar, or 0. The first of B, U, I, the key
// that types "<" and the key that types ">" that is down wins; typed is the text the pressed key
// types, which tells the size keys of the keyboard's layout.
int StyleShortcut(const std::function<bool(int key)>& isDown, const QString& typed, const TextBarState& bar);

}  // namespace ViewKeys
