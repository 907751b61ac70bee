/*
 * Connects the servers to their Qt windows: one installing call hands over functions and an object
 * that the servers call later to show a form. The handlers turn the owner's window handle into a
 * parent widget, run the window modally and give back a result the server understands. The error
 * box does the same for a report, mapping its button set to Qt buttons and the clicked button to a
 * Windows id.
 */
#include "outside/servers/ui/OutsideServerForms.h"

#include "outside/servers/QuickPrintDialogServer.h"
#include "outside/servers/RichTextEditorServer.h"
#include "outside/servers/ServerTexts.h"
#include "outside/servers/StockManagerServer.h"
#include "outside/servers/ui/DatabaseDialogForms.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "outside/servers/ui/RichTextEditorForm.h"
#include "outside/servers/ui/StockManagerWindow.h"
#include "platform/InProcessHost.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

namespace {

QMessageBox::StandardButtons ButtonsOf(ErrorReport::Buttons buttons) {
  switch (buttons) {
  case ErrorReport::Buttons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
  case ErrorReport::Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
  case ErrorReport::Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  // The report brings its own buttons, which ShowErrorReport adds, so no standard one is wanted.
  case ErrorReport::Buttons::Choices: return QMessageBox::NoButton;
  default: return QMessageBox::Ok;
  }
}

qint32 AnswerOf(int button) {
  switch (button) {
  case QMessageBox::Ok: return ErrorLogServer::kIdOk;
  case QMessageBox::Yes: return ErrorLogServer::kIdYes;
  case QMessageBox::No: return ErrorLogServer::kIdNo;
  default: return ErrorLogServer::kIdCancel;
  }
}

} // namespace

qint32 ShowErrorReport(const ErrorReport& report) {
  const bool question = report.buttons != ErrorReport::Buttons::Ok;
  // The reasons that came with the report (the session's words, the record, the line) are part of
  // what the user reads, not hidden under a button.
  const QString text = report.details.isEmpty() ? report.message : report.message + QStringLiteral("\n\n") + report.details;
  QMessageBox box(question ? QMessageBox::Question : QMessageBox::Warning,
                  ServerTexts::Text(96100, QStringLiteral("tandrel")), text, ButtonsOf(report.buttons),
                  OwnerWidget(report.owner));
  // For a button added with its own label exec() returns no meaningful value, so each button is
  // kept with its answer and compared with clickedButton(). If none matches, AnswerOf() translates
  // the standard button, or gives cancel.
  QList<QPair<QAbstractButton*, qint32>> choices;
  for (const ErrorReport::Choice& choice : report.choices)
    choices.emplaceBack(box.addButton(choice.label, QMessageBox::ActionRole), choice.answer);
  const int button = box.exec();
  for (const auto& [choice, answer] : choices)
    if (box.clickedButton() == choice)
      return answer;
  return AnswerOf(button);
}

void InstallOutsideServerForms() {
  InProcessHost::SetFormsAllowed(true);
  ErrorLogServer::SetMessageBox(&ShowErrorReport);
  // Static because its address is handed over and must stay valid after this function returns.
  static DatabaseDialogForms databaseDialogs;
  InstallDatabaseDialogs(&databaseDialogs);
  QuickPrintDialogServer::SetDialog([](HWND owner, QuickPrintRequest& request) {
    QuickPrintDialogForm form(request, OwnerWidget(owner));
    // The form ends through done(answer), so exec() returns the server's own answer code, or 0
    // when the dialog is rejected.
    return form.exec();
  });
  RichTextEditorServer::SetEditor([](HWND owner, QString& document) {
    RichTextEditorForm form(document, OwnerWidget(owner));
    if (form.exec() != QDialog::Accepted)
      return RichTextEditorServer::kCancelled;
    // The caller's document is replaced only here, after an accept; cancelling leaves it
    // unchanged.
    document = form.Document();
    return RichTextEditorServer::kAccepted;
  });
  StockManagerServer::SetManageWindow([](HWND owner, StockManagerServer& server) {
    StockManagerWindow window(server, OwnerWidget(owner));
    window.exec();
    // The window works on the server by reference, and its own result is not passed on.
    return qint32(0);
  });
  StockManagerServer::SetMinimumNotice([](HWND owner, const QString& text) {
    QMessageBox::information(OwnerWidget(owner), ServerTexts::Text(96110, QStringLiteral("Stock Management")), text);
  });
}
