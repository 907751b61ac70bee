/*
 * Shows a Windows-style message box as a modal QMessageBox and turns the pressed button back into
 * its ID code. MessageBoxAnswers gives the codes, each code becomes one button, and the two
 * vectors stay parallel so that a position in one names its partner in the other. Installing it
 * hands these functions to the platform's message box and beep calls.
 */
#include "platform/ui/WidgetMessageBox.h"

#include "platform/MessageBox.h"
#include "platform/ui/WidgetHandles.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <vector>

namespace {

QMessageBox::StandardButton ButtonOf(int answer) {
  switch (answer) {
  case IDCANCEL: return QMessageBox::Cancel;
  case IDABORT: return QMessageBox::Abort;
  case IDRETRY: return QMessageBox::Retry;
  case IDIGNORE: return QMessageBox::Ignore;
  case IDYES: return QMessageBox::Yes;
  case IDNO: return QMessageBox::No;
  default: return QMessageBox::Ok;
  }
}

QMessageBox::Icon IconOf(unsigned style) {
  switch (style & MB_ICONMASK) {
  case MB_ICONSTOP: return QMessageBox::Critical;
  case MB_ICONQUESTION: return QMessageBox::Question;
  case MB_ICONEXCLAMATION: return QMessageBox::Warning;
  case MB_ICONINFORMATION: return QMessageBox::Information;
  default: return QMessageBox::NoIcon;
  }
}

}  // namespace

int ShowWidgetMessageBox(HWND owner, const QString& text, const QString& caption, unsigned style) {
  QMessageBox box(IconOf(style), caption, text, QMessageBox::NoButton, OwnerWidget(owner));
  box.setObjectName(QStringLiteral("MessageBox"));
  const std::vector<int> answers = MessageBoxAnswers(style);
  std::vector<QPushButton*> buttons;
  for (const int answer : answers)
    buttons.push_back(box.addButton(ButtonOf(answer)));
  // The default button's number sits in bits 8 to 11: MB_DEFBUTTON2 is 0x100, which gives 1, the
  // second button. A number beyond the buttons falls back to the first.
  const size_t preset = (style & MB_DEFMASK) >> 8;
  box.setDefaultButton(buttons[preset < buttons.size() ? preset : 0]);
  // Closing the box answers as its Cancel would, or as its only button.
  const int refusal = UnansweredMessageBox(style);
  for (size_t i = 0; i < answers.size(); ++i)
    if (answers[i] == refusal)
      box.setEscapeButton(buttons[i]);
  box.exec();
  // A box ended without one of these buttons falls through to the refusal.
  for (size_t i = 0; i < answers.size(); ++i)
    if (box.clickedButton() == buttons[i])
      return answers[i];
  return refusal;
}

void InstallWidgetMessageBox() {
  SetMessageBoxHandler(&ShowWidgetMessageBox);
  SetMessageBeepHandler([](unsigned) { QApplication::beep(); });
}
