#include "outside/servers/ErrorLogServer.h"

#include "outside/servers/ServerFiles.h"
#include "outside/servers/ServerTexts.h"

#include <QDateTime>

namespace {

ErrorLogServer::MessageBox& InstalledMessageBox() {
  static ErrorLogServer::MessageBox messageBox;
  return messageBox;
}

struct Marker {
  const char* text;
  ErrorReport::Buttons buttons;
};
constexpr Marker kMarkers[] = {{"[OkCancel]", ErrorReport::Buttons::OkCancel},
                               {"[YesNoCancel]", ErrorReport::Buttons::YesNoCancel},
                               {"[YesNo]", ErrorReport::Buttons::YesNo}};

ErrorReport::Buttons TakeMarker(QString& message) {
  for (const Marker& marker : kMarkers) {
    const QLatin1String text(marker.text);
    if (message.startsWith(text)) {
      message = message.mid(text.size()).trimmed();
      return marker.buttons;
    }
  }
  return ErrorReport::Buttons::Ok;
}

qint32 AnswerWithoutUser(ErrorReport::Buttons buttons) {
  switch (buttons) {
  case ErrorReport::Buttons::Ok: return ErrorLogServer::kIdOk;
  case ErrorReport::Buttons::YesNo: return ErrorLogServer::kIdNo;
  default: return ErrorLogServer::kIdCancel;
  }
}

void Put(const AutoObjectPtr& object, int id, const AutoVariant& value) {
  AutoArgs args{value};
  object->Invoke(id, AutoCallKind::PropertyPut, args);
}

} // namespace

void ErrorLogServer::SetMessageBox(MessageBox messageBox) { InstalledMessageBox() = std::move(messageBox); }

QString ErrorLogServer::MessageText(qint32 id, const QString& text, ErrorReport::Buttons* buttons) {
  QString message = ServerTexts::Text(id);
  if (message.isEmpty())
    message = QStringLiteral("An error occurred (error number %1).").arg(id);
  const ErrorReport::Buttons kind = TakeMarker(message);
  if (buttons)
    *buttons = kind;
  if (message.contains(QLatin1String("%s")))
    message.replace(message.indexOf(QLatin1String("%s")), 2, text);
  else if (!text.isEmpty())
    message += QStringLiteral("\n") + text;
  return message;
}

ErrorLogServer::ErrorLogServer() {
  using T = AutoType;
  AddMethod("Init", 201, {AutoIn(T::Long), AutoIn(T::Long), AutoIn(T::String)}, [this](AutoArgs& a) {
    product_ = a[0].ToLong();
    languageId_ = a[1].ToLong();
    helpFile_ = a[2].ToString();
    return AutoVariant(qint32(1));
  });
  AddMethod("GetErrorMessage", 202, {AutoIn(T::Long), AutoIn(T::String), AutoOut(T::String)},
            [](AutoArgs& a) {
              a[2] = AutoVariant(MessageText(a[0].ToLong(), a[1].ToString()));
              return AutoVariant(qint32(ServerTexts::Text(a[0].ToLong()).isEmpty() ? -1 : 0));
            });
  AddMethod("ErrorHandler", 203,
            {AutoIn(T::Long), AutoIn(T::Long), AutoIn(T::String), AutoIn(T::String), AutoIn(T::Object),
             AutoIn(T::Object), AutoOut(T::Long)},
            [this](AutoArgs& a) {
              qint32 answer = 0;
              const qint32 result = Report(static_cast<HWND>(a[0].ToLong()), a[1].ToLong(), a[2].ToString(),
                                           a[3].ToString(), a[4].ToObject(), answer);
              a[6] = AutoVariant(answer);
              return AutoVariant(result);
            });
  AddMethod("ClearDetailedErrors", 204, {}, [this](AutoArgs&) {
    details_.clear();
    return AutoVariant(qint32(0));
  });
  AddMethod("AddErrorDetail", 205, {AutoIn(T::Long), AutoIn(T::String)}, [this](AutoArgs& a) {
    const qint32 id = a[0].ToLong();
    details_ << (id != 0 ? QStringLiteral("%1: %2").arg(id).arg(a[1].ToString()) : a[1].ToString());
    return AutoVariant(qint32(0));
  });
  AddMethod("SetProduct", 206, {AutoIn(T::Long)}, [this](AutoArgs& a) {
    product_ = a[0].ToLong();
    return AutoVariant();
  });
}

QString ErrorLogServer::Details(const QString& messages) const {
  QStringList parts;
  if (!messages.isEmpty())
    parts << messages;
  parts << details_;
  return parts.join(QLatin1Char('\n'));
}

qint32 ErrorLogServer::Report(HWND owner, qint32 id, const QString& text, const QString& messages,
                              const AutoObjectPtr& silent, qint32& answer) {
  ErrorReport report;
  report.owner = owner;
  report.id = id;
  report.message = MessageText(id, text, &report.buttons);
  report.details = Details(messages);

  QString entry = QStringLiteral("%1  error %2%3: %4\n")
                      .arg(QDateTime::currentDateTime().toString(Qt::ISODate))
                      .arg(id)
                      .arg(silent ? QStringLiteral(" (silent)") : QString(), report.message);
  if (!report.details.isEmpty())
    entry += QStringLiteral("    ") + QString(report.details).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) +
             QLatin1Char('\n');
  ServerFiles::AppendToLog(ServerFiles::ErrorLogPath(), entry);

  if (silent) {
    Put(silent, 201, AutoVariant(id));
    Put(silent, 202, AutoVariant(report.message));
    Put(silent, 203, AutoVariant(report.details));
    answer = AnswerWithoutUser(report.buttons);
  } else if (InstalledMessageBox()) {
    answer = InstalledMessageBox()(report);
  } else {
    answer = AnswerWithoutUser(report.buttons);
  }
  return answer;
}

SilentErrorObject::SilentErrorObject() {
  AddGet("ErrorID", 201, [this](AutoArgs&) { return AutoVariant(errorId_); });
  AddPut("ErrorID", 201, AutoType::Long, [this](AutoArgs& a) {
    errorId_ = a[0].ToLong();
    return AutoVariant();
  });
  AddText("ErrorMessage", 202, 206, &SilentErrorObject::message_);
  AddText("DetailedMessage", 203, 207, &SilentErrorObject::detailed_);
  AddText("ProposedSolution", 204, 208, &SilentErrorObject::solution_);
  AddGet("IsDialogAllowed", 205, [this](AutoArgs&) { return AutoVariant(dialogAllowed_); });
  AddPut("IsDialogAllowed", 205, AutoType::Long, [this](AutoArgs& a) {
    dialogAllowed_ = a[0].ToLong();
    return AutoVariant();
  });
}

// A text property and its ...Ex method, which gives the text through an out argument. The
// method's long argument asks for nothing more here: the text is always given whole.
void SilentErrorObject::AddText(const QString& name, int id, int exId, QString SilentErrorObject::*field) {
  AddGet(name, id, [this, field](AutoArgs&) { return AutoVariant(this->*field); });
  AddPut(name, id, AutoType::String, [this, field](AutoArgs& a) {
    this->*field = a[0].ToString();
    return AutoVariant();
  });
  AddMethod(name + QStringLiteral("Ex"), exId, {AutoOut(AutoType::String), AutoIn(AutoType::Long)},
            [this, field](AutoArgs& a) {
              a[0] = AutoVariant(this->*field);
              return AutoVariant();
            });
}
