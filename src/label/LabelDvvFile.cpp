// The label's dynamic-value file beside its document ("<name>.dvv"): the last values of prompted
// variables that keep them and the rollover state of counters, which change with every print run
// without the label itself being saved (docs/label-body.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ControlCharNotation.h"
#include "core/RunLog.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/StopSignals.h"
#include "variables/TPromptVar.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {

constexpr char kDateKeyword[] = "ROLLOVERDATE";
constexpr char kTimeKeyword[] = "ROLLOVERTIME";
// A rollover line has its name, three numbers and the keyword.
constexpr int kRolloverTabs = 4;
// The file holds a line or two per variable: anything larger is not one of ours.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;

TPromptVar* DynamicPrompt(TVar* var) {
  auto* prompt = dynamic_cast<TPromptVar*>(var);
  if (!prompt || var->GetStoredInputType() != InputPrompted)
    return nullptr;
  return prompt->DefaultType != TPromptVar::kNoDefault && prompt->bDynamicValue ? prompt : nullptr;
}

// Kinds 0, 2 and 3 roll over with the time, the others with the date.
bool RollsOverWithTime(const TVar& var) {
  return var.DateRolloverType == 0 || var.DateRolloverType == 2 || var.DateRolloverType == 3;
}

// The rollover of a time of day (kind 8) happened at LastRolloverTime on RolloverDate.
constexpr int kTimeOfDayRollover = 8;

QByteArray Join(std::initializer_list<QByteArray> fields) {
  QByteArray line;
  for (const QByteArray& field : fields) {
    if (!line.isEmpty())
      line += '\t';
    line += field;
  }
  return line + '\n';
}

QByteArray ValueLine(const TPromptVar& var) {
  // Control characters, tabs and line ends included, are written in the notation.
  const TVoraContents shown = DecodeContents(var.DefaultValue, true, false);
  QByteArray line = Join({var.LongName, shown.GetNarrow(), QByteArray::number(var.GetCurrentCount())});
  if (!shown.IsEmpty()) {
    line.chop(1);
    line += '\t' + shown.GetWide().toUtf8() + '\n';
  }
  return line;
}

// The moment goes with the line as seconds since 1970, so that the period of an hourly or minute
// rollover (and the last rollover of a daily one at a time) is known whole.
QByteArray RolloverLine(const TVar& var) {
  if (RollsOverWithTime(var)) {
    const QTime time = var.RolloverTime.time();
    return Join({var.LongName, QByteArray::number(time.hour()), QByteArray::number(time.minute()),
                 QByteArray::number(time.second()),
                 kTimeKeyword + QByteArray(" ") + QByteArray::number(var.RolloverTime.toSecsSinceEpoch())});
  }
  const QDate date = var.RolloverDate;
  QByteArray keyword = kDateKeyword;
  if (var.DateRolloverType == kTimeOfDayRollover)
    keyword += ' ' + QByteArray::number(QDateTime(date, var.LastRolloverTime).toSecsSinceEpoch());
  return Join({var.LongName, QByteArray::number(date.day()), QByteArray::number(date.month()),
               QByteArray::number(date.year()), keyword});
}

// The text after the keyword and its separator: a time value in seconds since 1970, or nothing.
std::optional<QDateTime> MomentAfter(const QByteArray& field, const char* keyword) {
  const qsizetype at = field.indexOf(keyword);
  const QByteArray rest = field.mid(at + qstrlen(keyword) + 1).trimmed();
  if (at < 0 || rest.isEmpty())
    return std::nullopt;
  bool ok = false;
  const qint64 seconds = rest.toLongLong(&ok);
  if (!ok)
    return std::nullopt;
  return QDateTime::fromSecsSinceEpoch(seconds);
}

// A prompted variable that keeps its last value in the file, or a counter that keeps its rollover
// state there.
bool KeptInDvvFile(TVar& var) { return DynamicPrompt(&var) || (var.bRollOver && var.DataChange); }

// The file's text, or nothing when it is missing, unreadable or too large to be one of ours.
std::optional<QByteArray> ReadDynamicValues(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || file.size() > kLargestFile || !file.open(QIODevice::ReadOnly))
    return std::nullopt;
  return file.read(kLargestFile);
}

}  // namespace

QString TLabel::GetDvvPath() const {
  const QString document = GetDocPath();
  if (document.isEmpty())
    return {};
  const QFileInfo info(document);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".dvv"));
}

void TLabel::SaveDynamicValues() {
  const QString path = GetDvvPath();
  if (path.isEmpty())
    return;
  QByteArray text;
  for (TVar* var : d->Variables) {
    if (const TPromptVar* prompt = DynamicPrompt(var))
      text += ValueLine(*prompt);
    if (var->bRollOver && var->DataChange)
      text += RolloverLine(*var);
  }
  if (text.isEmpty()) {
    QFile::remove(path);
    d->DynamicValuesSeen.clear();
    return;
  }
  QString error;
  if (!FileReplace::write(path, text, &error))
    WriteLog(".%s cannot be written: %s\r\n", path.toUtf8().constData(), error.toUtf8().constData());
  else
    d->DynamicValuesSeen = text;
}

void TLabel::LoadDynamicValues() {
  const std::optional<QByteArray> text = ReadDynamicValues(GetDvvPath());
  if (!text)
    return;
  d->DynamicValuesSeen = *text;
  d->takeDynamicText(*text);
}

bool TLabel::HoldDynamicValues() {
  const QString path = GetDvvPath();
  if (d->DynamicValuesLock || path.isEmpty() ||
      std::none_of(d->Variables.begin(), d->Variables.end(), [](TVar* var) { return KeptInDvvFile(*var); }))
    return true;
  auto lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
  // A run may print for longer than any age: only a lock whose program has ended is stale.
  lock->setStaleLockTime(0);
  if (!StopSignals::TryLock(*lock, kDynamicValuesWaitMs)) {
    if (lock->error() == QLockFile::LockFailedError)
      return false;
    WriteLog(".%s cannot be locked: the run goes on without a lock\r\n", path.toUtf8().constData());
    return true;
  }
  d->DynamicValuesLock = std::move(lock);
  // Another program's run may have printed since this label read the file.
  if (const std::optional<QByteArray> text = ReadDynamicValues(path); text && *text != d->DynamicValuesSeen) {
    d->DynamicValuesSeen = *text;
    d->takeDynamicText(*text);
  }
  return true;
}

void TLabel::ReleaseDynamicValues() { d->DynamicValuesLock.reset(); }

void TLabelPrivate::takeDynamicText(const QByteArray& text) {
  const qsizetype end = text.lastIndexOf('\n');
  if (end < 0)
    return;
  for (const QByteArray& line : text.left(end).split('\n'))
    takeDynamicLine(line);
}

void TLabelPrivate::takeDynamicLine(const QByteArray& line) {
  const QList<QByteArray> fields = line.split('\t');
  const QByteArray& name = fields[0];
  const bool rollover = fields.size() == kRolloverTabs + 1;
  if (rollover && fields[4].startsWith(kDateKeyword)) {
    const QDate date(fields[3].toInt(), fields[2].toInt(), fields[1].toInt());
    const std::optional<QDateTime> moment = MomentAfter(fields[4], kDateKeyword);
    for (TVar* var : Variables) {
      if (!var->bRollOver || !var->DataChange || var->LongName != name)
        continue;
      if (var->DateRolloverType == kTimeOfDayRollover)
        var->LastRolloverTime = moment ? moment->time() : Clock::TimeOfDay();
      var->RolloverDate = date;
    }
    return;
  }
  if (rollover && fields[4].startsWith(kTimeKeyword)) {
    const QTime time(fields[1].toInt(), fields[2].toInt(), fields[3].toInt());
    const std::optional<QDateTime> moment = MomentAfter(fields[4], kTimeKeyword);
    for (TVar* var : Variables)
      if (var->LongName == name)
        var->RolloverTime = moment ? *moment : QDateTime(Clock::Today(), time);
    return;
  }
  if (fields.size() < 3)
    return;
  const TVoraContents value = fields.size() > 3 ? TVoraContents(QString::fromUtf8(fields[3])) : TVoraContents(fields[1]);
  for (TVar* var : Variables) {
    TPromptVar* prompt = DynamicPrompt(var);
    if (!prompt || var->LongName != name)
      continue;
    prompt->DefaultValue = EncodeContents(value, false);
    prompt->CurrentValue = prompt->DefaultValue;
    prompt->DynamicCount = fields[2].toInt();
  }
}
