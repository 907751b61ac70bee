#pragma once
// Closing the active label without keeping its changes, as a user does it: File > Close, No when
// the program asks whether to save, until no label or stock window is left.

#include "journeys/AssembledProgram.h"

namespace journeys {

// More labels than a journey opens.
inline constexpr int kMostLabelsOpen = 8;

// The view of the active window, a design view or a stock's; null once the window closes.
inline QWidget* activeWindowsView() {
  voraChild* child = AssembledProgram::activeChild();
  return child ? child->GetClientWindow() : nullptr;
}

inline void closeEveryLabelDiscarding(UserSteps& user) {
  for (int open = 0; activeWindowsView() && open < kMostLabelsOpen; ++open) {
    user.At(*AssembledProgram::frame(), QStringLiteral("File > Close"),
            [](QWidget&) { AssembledProgram::chooseMenuItem(voraDocManager::CM_FILECLOSE); });
    // The question comes once the command runs; a label without changes closes without one.
    const QPointer<QWidget> view = activeWindowsView();
    user.When(
        QStringLiteral("the save question or the label closed"),
        [view]() -> QWidget* {
          QWidget* modal = QApplication::activeModalWidget();
          if (modal)
            return qobject_cast<QMessageBox*>(modal) ? modal : nullptr;
          return view ? nullptr : AssembledProgram::frame();
        },
        [](QWidget& window) {
          if (auto* box = qobject_cast<QMessageBox*>(&window))
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  }
}

}  // namespace journeys
