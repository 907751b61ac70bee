#pragma once
// A command enabler in the manner of the window class library: it asks the window that handles a
// command whether the command's button or menu item is enabled and checked now. The asked window
// sets what applies; an enabler nobody handled leaves the item as it was.

class TCommandEnabler {
public:
  enum CheckState : int { Unchecked = 0, Checked = 1, Indeterminate = 2 };

  explicit TCommandEnabler(int id) : Id(id) {}

  int GetId() const { return Id; }
  void Enable(bool enable = true) {
    bEnabled = enable;
    bHandled = true;
  }
  void SetCheck(int state) {
    Check = state;
    bHandled = true;
  }
  bool IsEnabled() const { return bEnabled; }
  int GetCheck() const { return Check; }
  // Whether a window answered.
  bool WasHandled() const { return bHandled; }

private:
  int Id;
  bool bEnabled = true;
  int Check = Unchecked;
  bool bHandled = false;
};
