#pragma once
// The shortcut keys of the design view's commands, kept as the program's accelerator table: per row
// the flags (a virtual key, Shift, Ctrl, Alt; the last row marked), the key (a Windows virtual-key
// code, or a character code where the row names no virtual key) and the command. The main frame
// installs them on its window so that the keys become commands before the focused view sees them as
// keys, with or without a label open; a view without a main frame installs them on its own window.

#include <QKeySequence>

#include <functional>
#include <span>

class QWidget;

namespace ViewAccelerators {

enum Flag : unsigned char { FVIRTKEY = 0x01, FSHIFT = 0x04, FCONTROL = 0x08, FALT = 0x10, FLAST = 0x80 };

// Windows virtual-key codes of the table.
enum VirtualKey : unsigned short {
  VK_BACK = 0x08, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_ADD = 0x6B,
  VK_SUBTRACT = 0x6D, VK_F3 = 0x72,
};

struct Accelerator {
  unsigned char flags;
  unsigned short key;
  int command;
};

// The 37 rows in their order.
std::span<const Accelerator> Table();

// The key sequence of a row: a virtual key with its modifiers (the numeric keypad's + and - with
// the keypad modifier, digits and letters by their codes), or Ctrl with the letter of a control
// character.
QKeySequence Shortcut(const Accelerator& accelerator);

// The keys a menu shows for the command: its Ctrl+letter row where it has one (Ctrl+Z rather than
// Alt+Backspace), else its first row; empty when no row runs it.
QKeySequence ShortcutOf(int command);

// Adds the rows as actions of the window: each key, pressed in the window or a child of it, runs its
// command. A main window takes them for the whole window (Qt::WindowShortcut), so they work while
// nothing in it has the focus, as when no label is open.
void Install(QWidget& window, const std::function<void(int command)>& run,
             Qt::ShortcutContext context = Qt::WidgetWithChildrenShortcut);

}  // namespace ViewAccelerators
