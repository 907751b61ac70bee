#include "servers/textsource/FileStructure.h"

#include <algorithm>

namespace {

constexpr qsizetype kExaminedLines = 11;

bool AllOfFirstLength(const QStringList& examined) {
  return std::all_of(examined.begin(), examined.end(),
                     [&](const QString& line) { return line.size() == examined.front().size(); });
}

bool OccursAlike(const QStringList& examined, QChar candidate) {
  const qsizetype first = examined.front().count(candidate);
  if (first == 0)
    return false;
  return std::all_of(examined.begin(), examined.end(),
                     [&](const QString& line) { return line.isEmpty() || line.count(candidate) == first; });
}

QChar MostFrequent(const QStringList& examined) {
  QChar best = QLatin1Char(',');
  qsizetype bestCount = 0;
  for (const char16_t candidate : kDetectedSeparators) {
    qsizetype count = 0;
    for (const QString& line : examined)
      count += line.count(QChar(candidate));
    if (count > bestCount) {
      best = QChar(candidate);
      bestCount = count;
    }
  }
  return best;
}

}  // namespace

void DetectFileType(TMorvaneProps& props) {
  props.detectionDone = true;
  const QStringList examined = props.lines.mid(0, kExaminedLines);
  if (examined.isEmpty() || AllOfFirstLength(examined)) {
    props.delimited = false;
    return;
  }
  props.delimited = true;
  for (const char16_t candidate : kDetectedSeparators)
    if (OccursAlike(examined, QChar(candidate))) {
      props.separator = QChar(candidate);
      return;
    }
  props.separator = MostFrequent(examined);
}

QStringList SplitLine(QStringView line, QChar separator, QChar qualifier) {
  QStringList items;
  QString item;
  qsizetype itemStart = 0;
  bool quoted = false;
  const auto isQualifier = [&](qsizetype i) { return !qualifier.isNull() && line[i] == qualifier; };
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (isQualifier(i)) {
      if (i != itemStart && i + 1 < line.size() && isQualifier(i + 1)) {
        item += qualifier;
        ++i;
      } else {
        quoted = !quoted;
      }
    } else if (line[i] == separator && !quoted) {
      items.append(item);
      item.clear();
      itemStart = i + 1;
    } else {
      item += line[i];
    }
  }
  if (itemStart < line.size())
    items.append(item);
  return items;
}

void SplitLine(TMorvaneProps& props, SplitMode mode, QStringView line) {
  const QStringList items = SplitLine(line, props.separator, props.qualifier);
  if (mode == SplitMode::Items) {
    props.items = items;
    return;
  }
  for (qsizetype k = 0; k < items.size(); ++k)
    props.AddField(0, int(items[k].size()), QString(), int(k + 1), 0);
}
