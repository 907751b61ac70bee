// The label's dynamic-value file beside its document ("<name>.dvv"): the last values of prompted
// variables that keep them and the rollover state of counters, which change with every print run
// without the label itself being saved (docs/label-body.md). The lock a print holds on it, and
// what a print writes ahead, are in LabelDvvHold.cpp.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ControlCharNotation.h"
#include "core/RunLog.h"
#include "platform/Clock.h"
#include "platform/SideFile.h"
#include "variables/TPromptVar.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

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
  // The count the next print starts from: the reader fills it, and a print sets it at its end.
  QByteArray line = Join({var.LongName, shown.GetNarrow(), QByteArray::number(var.DynamicCount)});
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

// A line of an older file keeps only the time of day: its last moment that is not ahead of the
// clock, so that the clock is not taken to be behind the period.
QDateTime LatestPast(const QTime& time) {
  const QDateTime now = Clock::Now();
  const QDateTime today(now.date(), time);
  return today > now ? today.addDays(-1) : today;
}

// The key of a line: the variable's name, and whether it is the variable's rollover line.
QByteArray LineKey(const QByteArray& line) {
  const QList<QByteArray> fields = line.split('\t');
  const bool rollover = fields.size() == kRolloverTabs + 1 &&
                        (fields[4].startsWith(kDateKeyword) || fields[4].startsWith(kTimeKeyword));
  return fields[0] + (rollover ? "\tR" : "\tV");
}

// The name a line keeps its variable under: its first field.
QByteArray LineName(const QByteArray& line) { return line.left(line.indexOf('\t')); }

// The lines of a file's text, each with its line end; a last line without its line end is kept as
// it is.
QList<QByteArray> WholeLines(const QByteArray& text) {
  QList<QByteArray> lines;
  for (qsizetype start = 0; start < text.size();) {
    const qsizetype end = text.indexOf('\n', start);
    const qsizetype next = end < 0 ? text.size() : end + 1;
    lines << text.mid(start, next - start);
    start = next;
  }
  return lines;
}

// The whole lines of a file's text, each with its line end, by key; a last line without its line
// end is left out, as the reader leaves it.
std::map<QByteArray, QByteArray> LinesByKey(const QByteArray& text) {
  std::map<QByteArray, QByteArray> lines;
  for (const QByteArray& line : WholeLines(text))
    if (line.endsWith('\n'))
      lines.emplace(LineKey(line.chopped(1)), line);
  return lines;
}

// The names the whole lines of a file's text stand under; with values, those of value lines only.
std::set<QByteArray> LineNames(const QByteArray& text, bool values) {
  std::set<QByteArray> names;
  for (const auto& [key, line] : LinesByKey(text))
    if (!values || key.endsWith("\tV"))
      names.insert(LineName(line));
  return names;
}

// The value and the count of a value line.
std::pair<QString, int> ValueAndCount(const QByteArray& line) {
  const QList<QByteArray> fields = line.trimmed().split('\t');
  const QString value = fields.size() > 3 ? QString::fromUtf8(fields[3]) : TVoraContents(fields.value(1)).GetWide();
  return {value, fields.value(2).toInt()};
}

// Which of two values of a counter is further up: numbers by their value, other values by their
// length and then character by character, as a counter's characters step (9 + 1 = 10, z + 1 = aa).
int CompareUp(QString a, QString b) {
  a = a.trimmed();
  b = b.trimmed();
  const auto digits = [](const QString& value) {
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); });
  };
  if (digits(a) && digits(b)) {
    const auto significant = [](const QString& value) {
      qsizetype zeros = 0;
      while (zeros + 1 < value.size() && value[zeros] == QLatin1Char('0'))
        ++zeros;
      return value.mid(zeros);
    };
    a = significant(a);
    b = significant(b);
  }
  if (a.size() != b.size())
    return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

// A counter's value line (theirs) stands further along its count than another (mine): a save or a
// print never takes a counter back behind a position another program kept.
bool FurtherAlong(const TVar& counter, const QByteArray& theirs, const QByteArray& mine) {
  const auto [theirValue, theirCount] = ValueAndCount(theirs);
  const auto [myValue, myCount] = ValueAndCount(mine);
  const int up = CompareUp(theirValue, myValue);
  if (up != 0)
    return counter.IncrementType == 2 ? up < 0 : up > 0;
  return theirCount > myCount;
}

// A prompted variable that keeps its last value in the file, or a counter that keeps its rollover
// state there.
bool KeptInDvvFile(TVar& var) { return DynamicPrompt(&var) || (var.bRollOver && var.DataChange); }

// A counter that keeps its position in the file: were its line lost, it would start again.
bool KeptCounter(TVar& var) { return DynamicPrompt(&var) && (var.IncrementType == 1 || var.IncrementType == 2); }

}  // namespace

QString LabelDynamicValues::GetDvvPath() const {
  const QString document = TLabelPrivate::of(*this).q().GetDocPath();
  if (document.isEmpty())
    return {};
  const QFileInfo info(document);
  return info.dir().filePath(info.completeBaseName() + QStringLiteral(".dvv"));
}

bool TLabelPrivate::keepsDynamicValues() const {
  return std::any_of(Variables.begin(), Variables.end(), [](TVar* var) { return KeptInDvvFile(*var); });
}

QString TLabelPrivate::keptCounterPositions() const {
  QStringList positions;
  for (TVar* var : Variables) {
    if (KeptCounter(*var))
      positions << QStringLiteral("%1 goes on at %2")
                       .arg(QString::fromUtf8(var->LongName),
                            DecodeContents(DynamicPrompt(var)->DefaultValue, true, false).GetWide());
  }
  return positions.join(QStringLiteral(", "));
}

std::map<QByteArray, QByteArray> TLabelPrivate::formerNamesInFile(const std::set<QByteArray>& filed) const {
  std::set<QByteArray> own;
  for (TVar* var : Variables)
    if (KeptInDvvFile(*var))
      own.insert(var->LongName);
  std::map<QByteArray, QByteArray> renamed;
  for (TVar* var : Variables) {
    const auto former = DynamicNames.find(var->ID);
    if (!KeptInDvvFile(*var) || filed.contains(var->LongName) || former == DynamicNames.end())
      continue;
    // The latest name first: the file was written under it last.
    const auto found = std::find_if(former->second.rbegin(), former->second.rend(), [&](const QByteArray& name) {
      return filed.contains(name) && !own.contains(name) && !renamed.contains(name);
    });
    if (found != former->second.rend())
      renamed.emplace(*found, var->LongName);
  }
  return renamed;
}

QByteArray TLabelPrivate::underOwnNames(const QByteArray& text) const {
  const std::map<QByteArray, QByteArray> renamed = formerNamesInFile(LineNames(text, false));
  QByteArray result;
  for (const QByteArray& line : WholeLines(text)) {
    const auto name = renamed.find(LineName(line));
    result += name == renamed.end() ? line : name->second + line.mid(name->first.size());
  }
  return result;
}

QString TLabelPrivate::undecidedCounters(const QByteArray& text) const {
  const std::set<QByteArray> valued = LineNames(text, true);
  const std::map<QByteArray, QByteArray> renamed = formerNamesInFile(LineNames(text, false));
  // A line under a name the label's variables have or had is theirs, a leftover at worst.
  std::set<QByteArray> known;
  for (TVar* var : Variables)
    known.insert(var->LongName);
  for (const auto& [id, names] : DynamicNames)
    known.insert(names.begin(), names.end());
  QStringList strangers, lineless;
  for (const QByteArray& name : valued)
    if (!known.contains(name))
      strangers << QString::fromUtf8(name);
  for (TVar* var : Variables) {
    const bool placed = valued.contains(var->LongName) || std::any_of(renamed.begin(), renamed.end(), [&](const auto& each) {
                          return each.second == var->LongName && valued.contains(each.first);
                        });
    if (KeptCounter(*var) && !placed)
      lineless << QString::fromUtf8(var->LongName);
  }
  if (strangers.isEmpty() || lineless.isEmpty())
    return {};
  return QStringLiteral("it keeps the values of %1, which no variable of the label is called, and none of the "
                        "counter %2: which is which cannot be told, so the counter does not start again; give its "
                        "line the counter's name, or delete it where the counter is to start again")
      .arg(strangers.join(QStringLiteral(", ")), lineless.join(QStringLiteral(", ")));
}

void TLabelPrivate::noteDynamicNames() {
  for (TVar* var : Variables) {
    if (!KeptInDvvFile(*var))
      continue;
    std::vector<QByteArray>& names = DynamicNames[var->ID];
    std::erase(names, var->LongName);
    names.push_back(var->LongName);
  }
}

void LabelDynamicValues::LoadDynamicValues() {
  TLabelPrivate* const d = &TLabelPrivate::of(*this);
  std::optional<QByteArray> text;
  QString error;
  // A file that cannot be read changes nothing here; a print refuses to go on without it.
  if (!TLabelPrivate::readDynamicFile(GetDvvPath(), text, &error) || !text)
    return;
  d->DynamicValuesSeen = *text;
  d->takeDynamicText(d->underOwnNames(*text));
  d->noteDynamicNames();
}

bool TLabelPrivate::readDynamicFile(const QString& path, std::optional<QByteArray>& text, QString* error) {
  text.reset();
  return path.isEmpty() || SideFile::read(path, kLargestFile, text, error);
}

bool TLabelPrivate::writeDynamicText(const QByteArray& text, QString* error) {
  const QString path = q().GetDvvPath();
  if (path.isEmpty())
    return true;
  if (!(text.isEmpty() ? SideFile::remove(path, error) : SideFile::write(path, text, error)))
    return false;
  DynamicValuesSeen = text;
  return true;
}

std::vector<std::pair<const TVar*, QByteArray>> TLabelPrivate::dynamicLines(const std::vector<const TPromptVar*>& standIns) const {
  std::vector<std::pair<const TVar*, QByteArray>> lines;
  for (TVar* var : Variables) {
    if (const TPromptVar* prompt = DynamicPrompt(var)) {
      const auto standIn = std::find_if(standIns.begin(), standIns.end(),
                                        [prompt](const TPromptVar* other) { return other->LongName == prompt->LongName; });
      lines.emplace_back(var, ValueLine(standIn != standIns.end() ? **standIn : *prompt));
    }
    if (var->bRollOver && var->DataChange)
      lines.emplace_back(var, RolloverLine(*var));
  }
  return lines;
}

QByteArray TLabelPrivate::dynamicText(const std::vector<const TPromptVar*>& standIns) const {
  QByteArray text;
  for (const auto& [var, line] : dynamicLines(standIns))
    text += line;
  return text;
}

void TLabelPrivate::takeNewerDynamicText(const QByteArray& disk) {
  const std::map<QByteArray, QByteArray> seen = LinesByKey(underOwnNames(DynamicValuesSeen));
  const std::map<QByteArray, QByteArray> written = LinesByKey(underOwnNames(disk));
  QByteArray merged;
  for (const auto& [var, mine] : dynamicLines()) {
    const QByteArray key = LineKey(mine.chopped(1));
    const auto theirs = written.find(key);
    const auto before = seen.find(key);
    const bool changedHere = before == seen.end() || before->second != mine;
    const bool counter = key.endsWith("\tV") && (var->IncrementType == 1 || var->IncrementType == 2);
    const bool takeTheirs =
        theirs != written.end() && (!changedHere || (counter && FurtherAlong(*var, theirs->second, mine)));
    merged += takeTheirs ? theirs->second : mine;
  }
  DynamicValuesSeen = disk;
  takeDynamicText(merged);
}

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
        var->RolloverTime = moment ? *moment : LatestPast(time);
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
