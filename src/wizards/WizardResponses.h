#pragma once
// The response table of an object wizard: which handler a notification of one of its controls
// runs. The window connects each control's signals to TObjectWizard::Respond with the control's id
// and the notification code; tests send the codes directly. The first entry for a control and a
// notification wins.

#include <functional>
#include <initializer_list>
#include <vector>

// Notification codes of the wizards' controls.
enum TWizardNotification : int {
  kNotifyClicked = 0,           // a button or box was clicked
  kNotifySelChange = 1,         // the selection of a combo or list box changed
  kNotifyComboKillFocus = 4,    // a combo box lost the focus
  kNotifySetFocus = 256,        // an edit got the focus
  kNotifyKillFocus = 512,       // an edit lost the focus
  kNotifyNumberChange = 1538,   // a number or unit edit changed its value
};

struct TWizardResponse {
  int controlId;
  int notification;
  // The handler's name, as the wizard declares it.
  const char* handler;
  std::function<void()> run;
};

using TWizardResponseTable = std::vector<TWizardResponse>;

// Appends one entry per control and notification, all running the same handler.
inline void Route(TWizardResponseTable& table, std::initializer_list<int> controls,
                  std::initializer_list<int> notifications, const char* handler, const std::function<void()>& run) {
  for (const int control : controls)
    for (const int notification : notifications)
      table.push_back({control, notification, handler, run});
}
