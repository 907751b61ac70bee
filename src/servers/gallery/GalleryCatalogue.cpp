/*
 * Reads the category tree once, in the constructor, and keeps it for lookup by section number.
 * LoadGalleryGroup calls itself for the sub-groups it accepts and enters a section in entries_ and
 * order_ before its children, so entries_ doubles as the record of what was already met.
 * RefuseSubGroup reports a skipped item, and the walk goes on with the next.
 */
#include "servers/gallery/GalleryCatalogue.h"

#include "platform/IniFile.h"

#include <QRegularExpression>

namespace {

QByteArray SectionOf(int section) { return "GROUP" + QByteArray::number(section); }

// The items of a list: commas or blanks separate them, double quotes may enclose one.
QStringList ListItems(const QString& list) {
  static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
  QStringList items = list.split(separators, Qt::SkipEmptyParts);
  // The quotes are dropped after the split, so a blank inside them still separates: "1 2" in
  // quotes gives 1 and 2.
  for (QString& item : items)
    item.remove(QLatin1Char('"'));
  return items;
}

}  // namespace

GalleryCatalogue::GalleryCatalogue(const IniFile& file, const QString& languageSuffix, const Log& log)
    : nameKey_("Name" + languageSuffix.toLatin1()), log_(log) {
  LoadGalleryGroup(file, 0, 0);
}

const TGalleryEntry* GalleryCatalogue::Entry(int section) const {
  const auto found = entries_.find(section);
  return found == entries_.end() ? nullptr : &found->second;
}

bool GalleryCatalogue::LoadGalleryGroup(const IniFile& file, int section, int depth) {
  const QByteArray name = SectionOf(section);
  QByteArray text = file.value(name, nameKey_);
  if (text.isEmpty())
    text = file.value(name, "Name");
  if (text.isEmpty())
    return false;
  TGalleryEntry& entry = entries_[section];
  entry.Name = QString::fromUtf8(text);
  entry.Location = QString::fromUtf8(file.value(name, "Location"));
  order_.append(section);
  // A missing or unreadable count gives 0, and no sub-group is read. Refused items use up the
  // count too: with a count of 2 and the list "x,5,6", x is refused, 5 is tried and 6 is not
  // reached.
  const int wanted = file.value(name, "nSubGroups").trimmed().toInt();
  const QStringList items = ListItems(QString::fromUtf8(file.value(name, "SubGroups")));
  for (qsizetype i = 0; i < items.size() && i < wanted; ++i) {
    bool isNumber = false;
    const int sub = items[i].toInt(&isNumber);
    if (!isNumber)
      RefuseSubGroup(section, items[i], "it is no number");
    else if (sub < 1 || sub > kMaxGroup)
      RefuseSubGroup(section, items[i], "it is out of range");
    else if (entries_.count(sub) != 0)
      RefuseSubGroup(section, items[i], "it was listed before");
    else if (depth >= kMaxDepth)
      RefuseSubGroup(section, items[i], "it lies too deep");
    else if (LoadGalleryGroup(file, sub, depth + 1))
      entry.SubGroups.append(sub);  // a map's entries stay where they are while the walk adds more
  }
  return true;
}

// Without a log function the item is left out silently.
void GalleryCatalogue::RefuseSubGroup(int section, const QString& item, const char* why) {
  if (log_)
    log_(QStringLiteral("%1: GROUP%2 lists the sub-group \"%3\", which is left out: %4")
             .arg(QLatin1String(kFileName))
             .arg(section)
             .arg(item, QLatin1String(why))
             .toUtf8());
}
