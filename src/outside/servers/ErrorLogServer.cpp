#include "outside/servers/ErrorLogServer.h"

#include "outside/common/Placeholders.h"
#include "outside/servers/ServerFiles.h"
#include "outside/servers/ServerTexts.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QRegularExpression>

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

// "[Label=answer|Label=answer...]"; nothing when the text is not such a list.
QList<ErrorReport::Choice> ChoicesOf(QStringView list) {
  QList<ErrorReport::Choice> choices;
  for (QStringView item : list.split(QLatin1Char('|'))) {
    const qsizetype equals = item.lastIndexOf(QLatin1Char('='));
    bool ok = false;
    const qint32 answer = equals > 0 ? item.mid(equals + 1).trimmed().toInt(&ok) : 0;
    if (!ok)
      return {};
    choices << ErrorReport::Choice{item.left(equals).trimmed().toString(), answer};
  }
  return choices;
}

// Takes the leading button marker off the message and sets the report's buttons from it.
void TakeMarker(QString& message, ErrorReport& report) {
  for (const Marker& marker : kMarkers) {
    const QLatin1String text(marker.text);
    if (message.startsWith(text)) {
      message = message.mid(text.size()).trimmed();
      report.buttons = marker.buttons;
      return;
    }
  }
  const qsizetype close = message.startsWith(QLatin1Char('[')) ? message.indexOf(QLatin1Char(']')) : -1;
  if (close < 0)
    return;
  report.choices = ChoicesOf(QStringView(message).mid(1, close - 1));
  if (report.choices.isEmpty())
    return;
  report.buttons = ErrorReport::Buttons::Choices;
  message = message.mid(close + 1).trimmed();
}

qint32 AnswerWithoutUser(const ErrorReport& report) {
  switch (report.buttons) {
  case ErrorReport::Buttons::Ok: return ErrorLogServer::kIdOk;
  case ErrorReport::Buttons::YesNo: return ErrorLogServer::kIdNo;
  case ErrorReport::Buttons::Choices: return report.choices.first().answer;
  default: return ErrorLogServer::kIdCancel;
  }
}

// The values of a detail's lines: "Length=13" gives "13", a line without "=" itself.
QStringList ValuesOfLines(const QStringList& lines) {
  QStringList values;
  for (const QString& line : lines)
    values << line.mid(line.indexOf(u'=') + 1);
  return values;
}

// A detail as its id and, in words, the language module's text of the id with the caller's values
// after it: "15016: The barcode engine cannot ... (Contents=12)". Words with places for values take
// the values of the detail's lines in turn ("1208: at most 13 characters, digits"); the lines they
// leave follow in brackets.
QString DetailText(qint32 id, const QString& values) {
  if (id == 0)
    return values;
  const QString words = ServerTexts::Text(id);
  if (words.isEmpty())
    return QStringLiteral("%1: %2").arg(id).arg(values);
  QStringList lines = values.split(QRegularExpression(QStringLiteral("\\r?\\n")), Qt::SkipEmptyParts);
  int places = 0;
  const QString filled = FillPlaceholders(words, ValuesOfLines(lines), &places);
  const QString rest = places > 0 ? lines.mid(places).join(QStringLiteral("\r\n")) : values;
  return rest.isEmpty() ? QStringLiteral("%1: %2").arg(id).arg(filled)
                        : QStringLiteral("%1: %2 (%3)").arg(id).arg(filled, rest);
}

void Put(const AutoObjectPtr& object, int id, const AutoVariant& value) {
  AutoArgs args{value};
  object->Invoke(id, AutoCallKind::PropertyPut, args);
}

} // namespace

void ErrorLogServer::SetMessageBox(MessageBox messageBox) { InstalledMessageBox() = std::move(messageBox); }

ErrorReport ErrorLogServer::Compose(qint32 id, const QString& text) {
  ErrorReport report;
  report.id = id;
  QString message = ServerTexts::Text(id);
  if (message.isEmpty())
    message = QStringLiteral("An error occurred (error number %1).").arg(id);
  TakeMarker(message, report);
  int places = 0;
  message = FillPlaceholders(message, {text}, &places);
  if (places == 0 && !text.isEmpty())
    message += QStringLiteral("\n") + text;
  report.message = message;
  return report;
}

ErrorLogServer::ErrorLogServer() {
  using T = AutoType;
  // The texts come from the program's language module and there is no help to show, so the
  // language, help file and product given here change nothing.
  AddMethod("Init", 201, {AutoIn(T::Long), AutoIn(T::Long), AutoIn(T::String)},
            [](AutoArgs&) { return AutoVariant(qint32(1)); });
  AddMethod("GetErrorMessage", 202, {AutoIn(T::Long), AutoIn(T::String), AutoOut(T::String)},
            [](AutoArgs& a) {
              a[2] = AutoVariant(Compose(a[0].ToLong(), a[1].ToString()).message);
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
    details_ << DetailText(a[0].ToLong(), a[1].ToString());
    return AutoVariant(qint32(0));
  });
  AddMethod("SetProduct", 206, {AutoIn(T::Long)}, [](AutoArgs&) { return AutoVariant(); });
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
  ErrorReport report = Compose(id, text);
  report.owner = owner;
  report.details = Details(messages);

  QString entry = QStringLiteral("%1  error %2%3: %4\n")
                      .arg(Clock::Now().toString(Qt::ISODate))
                      .arg(id)
                      .arg(silent ? QStringLiteral(" (silent)") : QString(), report.message);
  if (!report.details.isEmpty())
    entry += QStringLiteral("    ") + QString(report.details).replace(QLatin1Char('\n'), QStringLiteral("\n    ")) +
             QLatin1Char('\n');
  ServerFiles::AppendToLog(ServerFiles::ErrorLogPath(), entry);

  if (silent) {
    Put(silent, 201, AutoVariant(id));
    Put(silent, 202, AutoVariant(report.message));
    // The detailed message is the whole report: the composed message, then what came with it.
    Put(silent, 203, AutoVariant(report.details.isEmpty() ? report.message : report.message + QLatin1Char('\n') + report.details));
    answer = AnswerWithoutUser(report);
  } else if (InstalledMessageBox()) {
    answer = InstalledMessageBox()(report);
  } else {
    answer = AnswerWithoutUser(report);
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
