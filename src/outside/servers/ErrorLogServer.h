#pragma once
// Stand-in of the maker's error-logging server "VLog5.ErrorHandler" and of its silent-error
// object "VLog5.SilentError".
//
// A report takes the message text of its id from the language module (with the caller's text put
// in its first place for a value, "%s" or "%1", or after it; other places stay empty: see
// Placeholders.h), adds the messages and details the caller sent (each detail with its id and the
// module's words for it, their places filled with the values of the detail's lines, before the
// caller's values the words did not take), writes it all to
// the error log and shows it in a message box, or, when a silent-error object comes with the
// report, fills that object instead: its message is the composed message, its detailed message
// the composed message followed, a line further, by the messages and details. A message text may start with "[OkCancel]", "[YesNo]" or
// "[YesNoCancel]" to ask a question; the answer is the Windows button id (1 OK, 2 Cancel, 6 Yes,
// 7 No). Without a way to ask (no message box installed, or silent), a question is answered
// with Cancel or No, so that nothing is done without a user. A message whose caller expects
// answers of its own lists its buttons instead, "[Discard=128|Ignore=64|Browse=256]"; without a
// user the first one is the answer.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"

#include <QList>
#include <QStringList>

#include <functional>

struct ErrorReport {
  enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, Choices };
  struct Choice {
    QString label;
    qint32 answer;
  };
  HWND owner = 0;
  qint32 id = 0;
  QString message;
  QString details{};
  Buttons buttons = Buttons::Ok;
  QList<Choice> choices{}; // the buttons of Buttons::Choices
};

class ErrorLogServer : public AutoMemberTable {
public:
  static constexpr qint32 kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7;

  // Shows a report and gives the id of the button chosen.
  using MessageBox = std::function<qint32(const ErrorReport&)>;
  static void SetMessageBox(MessageBox messageBox);

  ErrorLogServer();

  // The report of id with text inserted into its message, and the buttons its message asks
  // for; a readable fallback when the language module has no text for the id.
  static ErrorReport Compose(qint32 id, const QString& text);

private:
  qint32 Report(HWND owner, qint32 id, const QString& text, const QString& messages,
                const AutoObjectPtr& silent, qint32& answer);
  QString Details(const QString& messages) const;

  QStringList details_;
};

class SilentErrorObject : public AutoMemberTable {
public:
  SilentErrorObject();

private:
  void AddText(const QString& name, int id, int exId, QString SilentErrorObject::*field);

  qint32 errorId_ = 0;
  qint32 dialogAllowed_ = 0;
  QString message_;
  QString detailed_;
  QString solution_;
};
