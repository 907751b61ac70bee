/*
 * Turns a fixed table of accelerator rows into Qt shortcuts. Shortcut reads a row's flags to
 * choose between a control character and a virtual key with modifiers; Install binds the results
 * to commands on a window, and ShortcutOf searches the same table for the keys a menu shows. The
 * table is constant, so a changed row reaches keys and menus alike.
 */
#include "view/ViewAccelerators.h"

#include <QAction>
#include <QWidget>

namespace ViewAccelerators {

namespace {

constexpr unsigned char kKey = FVIRTKEY;
constexpr unsigned char kShiftKey = FVIRTKEY | FSHIFT;
constexpr unsigned char kCtrlKey = FVIRTKEY | FCONTROL;
constexpr unsigned char kAltKey = FVIRTKEY | FALT;
// A character code: no modifier flags.
constexpr unsigned char kChar = 0;

// No two rows may resolve to the same keys, or Qt finds the shortcut ambiguous and triggers
// neither action: a character row 0x08 would clash with the Ctrl 'H' row.
constexpr Accelerator kTable[] = {
    {kKey, VK_DELETE, 24325},          {kShiftKey, VK_DELETE, 24322},    {kCtrlKey, VK_INSERT, 24323},
    {kShiftKey, VK_INSERT, 24324},     {kCtrlKey, VK_DELETE, 24326},     {kAltKey, VK_BACK, 24321},
    {kKey, VK_F3, 24353},              {kKey, VK_ADD, 103},              {kKey, VK_SUBTRACT, 121},
    {kAltKey | FSHIFT, VK_BACK, 24329}, {kChar, 0x14, 107},              {kChar, 0x01, 108},
    {kChar, 0x07, 122},                {kCtrlKey, 'H', 813},             {kKey, VK_PRIOR, 124},
    {kKey, VK_NEXT, 125},              {kCtrlKey, VK_PRIOR, 126},        {kCtrlKey, VK_NEXT, 127},
    {kChar, 0x18, 24322},              {kChar, 0x03, 24323},             {kChar, 0x16, 24324},
    {kChar, 0x1A, 24321},              {kChar, 0x19, 24329},             {kChar, 0x0E, 24331},
    {kChar, 0x0F, 24332},              {kChar, 0x13, 24333},             {kChar, 0x10, 24337},
    {kChar, 0x12, 24340},              {kAltKey, '0', 201},              {kAltKey, '1', 204},
    {kAltKey, '2', 202},               {kAltKey, '3', 203},              {kAltKey, '4', 207},
    {kAltKey, '5', 206},               {kAltKey, '6', 214},              {kAltKey, '7', 205},
    {kCtrlKey | FSHIFT | FLAST, 'S', 24334},
};

int QtKey(unsigned short key) {
  switch (key) {
  case VK_BACK: return Qt::Key_Backspace;
  case VK_PRIOR: return Qt::Key_PageUp;
  case VK_NEXT: return Qt::Key_PageDown;
  case VK_INSERT: return Qt::Key_Insert;
  case VK_DELETE: return Qt::Key_Delete;
  // The keypad bit travels inside the returned int, so the OR with the other modifiers in Shortcut
  // keeps it.
  case VK_ADD: return (Qt::KeypadModifier | Qt::Key_Plus).toCombined();
  case VK_SUBTRACT: return (Qt::KeypadModifier | Qt::Key_Minus).toCombined();
  case VK_F3: return Qt::Key_F3;
  // Digits and capital letters: Qt's codes are the virtual keys'.
  default: return key;
  }
}

}  // namespace

std::span<const Accelerator> Table() { return kTable; }

QKeySequence Shortcut(const Accelerator& accelerator) {
  // For example, 0x14 is 20, and Key_A + 20 - 1 is T, so that row becomes Ctrl+T.
  if (!(accelerator.flags & FVIRTKEY)) {
    // Control characters 1 to 26 are typed with Ctrl and the letters A to Z.
    return QKeySequence(Qt::ControlModifier | (Qt::Key_A + accelerator.key - 1));
  }
  // FLAST is not tested, so the closing row yields plain Ctrl+Shift+S.
  int modifiers = 0;
  if (accelerator.flags & FSHIFT)
    modifiers |= Qt::ShiftModifier;
  if (accelerator.flags & FCONTROL)
    modifiers |= Qt::ControlModifier;
  if (accelerator.flags & FALT)
    modifiers |= Qt::AltModifier;
  return QKeySequence(modifiers | QtKey(accelerator.key));
}

QKeySequence ShortcutOf(int command) {
  const Accelerator* shown = nullptr;
  for (const Accelerator& accelerator : kTable) {
    if (accelerator.command != command)
      continue;
    // A character row wins even after a virtual-key row was found: 24321 meets Alt+Backspace
    // first, then 0x1A returns Ctrl+Z.
    if (!(accelerator.flags & FVIRTKEY))
      return Shortcut(accelerator);
    if (!shown)
      shown = &accelerator;
  }
  return shown ? Shortcut(*shown) : QKeySequence();
}

// The window owns the actions, and each connection keeps its own copy of run, so what run refers
// to must stay valid while the actions can fire. A second call with the same window would
// duplicate each shortcut and make it ambiguous.
void Install(QWidget& window, const std::function<void(int command)>& run, Qt::ShortcutContext context) {
  for (const Accelerator& accelerator : kTable) {
    auto* action = new QAction(&window);
    action->setShortcut(Shortcut(accelerator));
    action->setShortcutContext(context);
    const int command = accelerator.command;
    QObject::connect(action, &QAction::triggered, &window, [run, command] { run(command); });
    window.addAction(action);
  }
}

}  // namespace ViewAccelerators
