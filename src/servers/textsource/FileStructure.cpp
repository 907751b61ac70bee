/*
 * Settles how a text file is split into columns and cuts single lines by that rule. Detection puts
 * the layout into the wizard's state; the SplitLine that takes the state then uses its separator
 * and qualifier to fill the item list or to widen the columns.
 */
#include "servers/textsource/FileStructure.h"

void DetectFileType(TMorvaneProps& props) {
  props.detectionDone = true;
  const TextLayout layout = DetectTextLayout(props.lines);
  props.delimited = layout.delimited;
  if (layout.delimited)
    props.separator = layout.separator;
}

QStringList SplitLine(QStringView line, QChar separator, QChar qualifier) {
  QStringList items;
  QString item;
  qsizetype itemStart = 0;
  bool quoted = false;
  const auto isQualifier = [&](qsizetype i) { return !qualifier.isNull() && line[i] == qualifier; };
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (isQualifier(i)) {
      // The itemStart test lets an empty quoted item, as in "",x, open and close its quotes
      // instead of yielding a quote character.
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
