#include "printing/TerminalVariableFile.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace TerminalVariableFile {

namespace {

struct Family {
  const char* section; // the section name before its number
  const char* count;   // the key of its count in "GENERAL"
};

// In the order the text form writes them; the longer of two names with the same end goes first.
constexpr std::array<Family, 13> kFamilies = {{
    {"PROMPTVAR", "nPromptVariables"},   {"CLOCKVAR", "nClockVariables"},
    {"DBVARIABLE", "nDBVariables"},      {"VARIABLE", "nGenVariables"},
    {"CONC", "nConcFunctions"},          {"SUBSET", "nSubsetFunctions"},
    {"LINFUNC", "nLinFunctions"},        {"DBFUNC", "nDBFunctions"},
    {"EAN128", "nEan128Functions"},      {"ALGO", "nAlgoFunctions"},
    {"DATEADD", "nDateAddFunctions"},    {"EURO", "nEuroFunctions"},
    {"EXTERNAL", "nExternalFunctions"},
}};
constexpr int kPromptFamily = 0;
// The order of the counts in "GENERAL": prompted, clock, function output, database, functions.
constexpr std::array<int, 13> kCountOrder = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12};

struct Section {
  int family = -1;
  QList<QByteArray> lines;
};

int FamilyOf(const QByteArray& name) {
  for (int i = 0; i < int(kFamilies.size()); ++i) {
    const QByteArray prefix(kFamilies[i].section);
    bool numbered = false;
    if (name.startsWith(prefix) && name.size() > prefix.size())
      name.mid(prefix.size()).toInt(&numbered);
    if (numbered)
      return i;
  }
  return -1;
}

bool IsDisabled(const Section& section) { return section.lines.contains("bDisabled=TRUE"); }

// A line the downloader reads differently: the counts the text form names after a section's type
// are dropped (they are written in "GENERAL"), booleans become words and numbered keys lose their
// "_".
bool TakeLine(QByteArray& line) {
  static const QRegularExpression count(QStringLiteral("^[a-z0-9]+[a-z]\\d+="));
  static const QRegularExpression numbered(QStringLiteral("^(InVar|OutVar|VarID)_(\\d+)="));
  static const QStringList booleans = {"FixedLength", "ValueRequired", "Used",        "Delimited",
                                       "StrictChecking", "MultiLine",  "WordWrap",    "HasMinValue",
                                       "HasMaxValue",    "bDisabled",  "TraceOn",     "BreakLines"};
  // Latin-1 keeps every byte of the value as it is.
  QString text = QString::fromLatin1(line);
  if (count.match(text).hasMatch())
    return false;
  text.replace(numbered, QStringLiteral("\\1\\2="));
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  const QString value = text.mid(equals + 1).trimmed();
  if (equals > 0 && booleans.contains(text.left(equals)) && (value == QLatin1String("0") || value == QLatin1String("1")))
    text = text.left(equals + 1) + (value == QLatin1String("1") ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
  line = text.toLatin1();
  return true;
}

} // namespace

QByteArray FromTextForm(const QByteArray& textForm) {
  QList<Section> sections;
  for (QByteArray line : textForm.split('\n')) {
    if (line.endsWith('\r'))
      line.chop(1);
    if (line.startsWith('[') && line.endsWith(']')) {
      sections.append(Section{FamilyOf(line.mid(1, line.size() - 2)), {}});
      continue;
    }
    if (!sections.isEmpty() && !line.isEmpty() && TakeLine(line))
      sections.last().lines.append(line);
  }
  std::array<int, kFamilies.size()> counts{};
  QByteArray records;
  for (const Section& section : sections) {
    if (section.family < 0 || (section.family == kPromptFamily && IsDisabled(section)))
      continue;
    const int number = ++counts[size_t(section.family)];
    records += "\r\n[" + QByteArray(kFamilies[size_t(section.family)].section) + QByteArray::number(number) + "]\r\n";
    for (const QByteArray& line : section.lines)
      records += line + "\r\n";
  }
  QByteArray out = "[GENERAL]\r\n";
  for (const int family : kCountOrder)
    out += QByteArray(kFamilies[size_t(family)].count) + '=' + QByteArray::number(counts[size_t(family)]) + "\r\n";
  return out + records;
}

} // namespace TerminalVariableFile
