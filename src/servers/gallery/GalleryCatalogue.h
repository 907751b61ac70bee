#pragma once
// The clip-art catalogue "pondrel.def": an INI file in the clip-art root whose sections "GROUP<n>"
// are the categories, "GROUP0" the invisible root of the tree. A section gives its display name
// ("Name" followed by the language suffix, else "Name"), the folder of its pictures below the root
// ("Location") and its sub-categories ("nSubGroups" numbers read from the list "SubGroups", commas
// or blanks between them). A section without a name is left out with everything below it.
//
// The reader walks the tree depth first from GROUP0 and keeps each category with its section
// number, so that the tree does not depend on the order the sections are numbered in. It reads at
// most "nSubGroups" numbers of a list and refuses, with one line to the log each, a sub-group that
// is no number, lies outside 1 to kMaxGroup, was met before (a list that leads back to an earlier
// section) or lies more than kMaxDepth levels below the root; the walk therefore ends on any
// catalogue, within a bounded depth.

#include <QList>
#include <QString>

#include <functional>
#include <map>

class IniFile;

struct TGalleryEntry {
  QString Name;
  QString Location;
  QList<int> SubGroups;  // section numbers, in display order
};

class GalleryCatalogue {
public:
  static constexpr int kMaxGroup = 9999;
  static constexpr int kMaxDepth = 32;
  static constexpr const char* kFileName = "pondrel.def";

  using Log = std::function<void(const QByteArray& line)>;

  // Reads the catalogue with the names of the language suffix ("GER").
  GalleryCatalogue(const IniFile& file, const QString& languageSuffix, const Log& log);

  bool IsEmpty() const { return entries_.empty(); }
  // The category of a section number; null for one that was not read.
  const TGalleryEntry* Entry(int section) const;
  // The section numbers read, in reading order (the root first).
  const QList<int>& Order() const { return order_; }

private:
  // Reads the section and what lies below it; false, and nothing listed, for a section without a name.
  bool LoadGalleryGroup(const IniFile& file, int section, int depth);
  void RefuseSubGroup(int section, const QString& item, const char* why);

  QByteArray nameKey_;
  Log log_;
  std::map<int, TGalleryEntry> entries_;
  QList<int> order_;
};
