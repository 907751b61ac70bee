#pragma once
// Stand-in of the maker's quick-print dialog "VUtilities5.QuickPrintDialog": before a print it
// shows the job text and the values of the label's prompted variables for the user to check and
// edit. The variables come as an automation collection ("Count", "Item" by 1-based index, each
// item with "Name", "Prompt", "DefaultValue" and "SetValue", as the label's variables offer them);
// each row shows the variable's prompt (its name when it has none). A variable whose "PictureType"
// is a list (5) takes only the values its "InputPicture" lists: its row offers them to choose
// from. A value is checked by the
// variable itself (SetValue) when its cell is left and when an answer other than closing is given:
// a value it refuses is marked in its row, the answer is not taken and the dialog says why with the
// variable's message (1021 to 1025); nothing of it is kept. The values of every answer but closing
// are the values the run prints and the defaults the next dialog shows. Execute opens in a mode (1 print, 2 preview) and
// answers what the user chose: 1 print, 2 preview, 3 accept and close, 5 store the label in the
// printer, 0 closed; GetDialogDataEx then gives the edited job text. Without a dialog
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
    // The question the label asks for the value; empty when it asks none.
    QString prompt;
    // The values of a variable that takes only those of its list; empty for any other.
    QStringList choices = {};
    // What the dialog shows the user: the question, else the variable's name.
    QString Asked() const { return prompt.isEmpty() ? name : prompt; }
  };
  QString jobText;
  QList<Variable> variables{};
  // The mode the dialog opens in: QuickPrintDialogServer::kModePrint or kModePreview.
  qint32 mode = 1;
  // Names of the variables that take part in storing the label in the printer and in recalling it.
  QStringList storeVariables;
  QStringList recallVariables;
  // Why the variable of the row refuses the value; empty when it takes it. The server fills it in;
  // without it every value is taken.
  std::function<QString(qsizetype row, const QString& value)> refusal{};
};

// The job text the dialog edits: "key=value" items, each in double quotes when it holds a blank, a
// comma or a double quote (doubled inside), joined by commas.
namespace QuickPrintJobText {
QStringList Items(const QString& commaText);
// The value of the key's item; empty when there is none.
QString Value(const QString& commaText, const QString& key);
// Sets the key's item (appended when missing) and gives the text again in its comma form.
QString WithValue(const QString& commaText, const QString& key, const QString& value);
// The items as lines, each ending in CR LF: the form GetDialogDataEx gives.
QString LineForm(const QString& commaText);
} // namespace QuickPrintJobText

class QuickPrintDialogServer : public AutoMemberTable {
public:
  static constexpr qint32 kModePrint = 1, kModePreview = 2;
  // The answers: closed, print, preview, accept and close, store in the printer.
  static constexpr qint32 kCancelled = 0, kConfirmed = 1, kPreview = 2, kAccepted = 3, kStore = 5;

  // Shows the dialog, lets the user edit the request and gives one of the answers; an answer of
  // kCancelled or less keeps the request as it came.
  using Dialog = std::function<qint32(HWND owner, QuickPrintRequest& request)>;
  static void SetDialog(Dialog dialog);

  QuickPrintDialogServer();

private:
  qint32 Execute(HWND owner, const QString& jobText, const AutoObjectPtr& variables, qint32 mode);

  QString dialogData_;
  AutoObjectPtr storeList_;
  AutoObjectPtr recallList_;
};
