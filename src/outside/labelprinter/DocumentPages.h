#pragma once
// The page images one document wrote, which an abort takes back. A page image's name follows from
// the document's name, the page number, the copies the page stands for and the number that sets it
// apart from an earlier job's page of the same name; the pages are kept as runs of pages named alike,
// so that a job of any length keeps a few runs instead of a name for every page.

#include <QString>
#include <QStringList>

#include <vector>

class DocumentPages {
public:
  DocumentPages() = default;
  // The pages of a document whose images go to the folder, their names made from the title.
  DocumentPages(const QString& folder, const QString& title);

  // The page's image: "<name>-page-<nnnn>[-<copies>-copies][-<taken>].png", with no "-<taken>" for
  // 1, the first name tried.
  QString path(int page, int copies, int taken) const;
  void add(int page, int copies, int taken);
  // Every page's image, in the order they were added.
  QStringList paths() const;
  void clear() { runs_.clear(); }

private:
  struct Run {
    int first, last, copies, taken;
  };
  QString prefix_;  // the folder and "<name>-page-"
  std::vector<Run> runs_;
};
