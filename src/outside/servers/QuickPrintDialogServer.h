#pragma once
// Stand-in of the maker's quick-print dialog "VUtilities5.QuickPrintDialog": before a print it
// shows the job text and the values of the label's prompted variables for the user to check and
// edit. The variables come as an automation collection ("Count", "Item" by 1-based index, each
// item with "Name" and "DefaultValue", as the label's variables offer them); confirmed values are
// written back through it. Without a dialog
// (no user interface installed, as for automation clients and unattended runs) Execute confirms
// with everything unchanged.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"

#include <QList>
#include <QStringList>

#include <functional>

struct QuickPrintRequest {
  struct Variable {
    QString name;
    QString value;
  };
  QString jobText;
  QList<Variable> variables;
  // Names of the variables that take part in storing the label in the printer and in recalling it.
  QStringList storeVariables;
  QStringList recallVariables;
};

class QuickPrintDialogServer : public AutoMemberTable {
public:
  static constexpr qint32 kCancelled = 0, kConfirmed = 1;

  // Shows the dialog, lets the user edit the request and gives kCancelled or kConfirmed.
  using Dialog = std::function<qint32(HWND owner, QuickPrintRequest& request)>;
  static void SetDialog(Dialog dialog);

  QuickPrintDialogServer();

private:
  qint32 Execute(HWND owner, const QString& jobText, const AutoObjectPtr& variables);

  QString dialogData_;
  AutoObjectPtr storeList_;
  AutoObjectPtr recallList_;
};
