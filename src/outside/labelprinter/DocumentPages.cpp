/*
 * Builds the names of a document's page images and keeps the added pages as runs, which paths()
 * expands again through path().
 */
#include "outside/labelprinter/DocumentPages.h"

#include "outside/labelprinter/VirtualLabelDriver.h"

#include <QDir>

DocumentPages::DocumentPages(const QString& folder, const QString& title) {
  QString name = VirtualLabelDriver::fileNameOf(title);
  if (name.isEmpty()) name = QStringLiteral("document");
  // The name holds no separator: the folder's path is made once, not for every page.
  prefix_ = QDir(folder).filePath(name + QStringLiteral("-page-"));
}

QString DocumentPages::path(int page, int copies, int taken) const {
  // Page 7 with 3 copies and taken 2 ends in "-page-0007-3-copies-2.png"; a page above 9999 just
  // gets more digits.
  QString path = prefix_ + QStringLiteral("%1").arg(page, 4, 10, QLatin1Char('0'));
  if (copies > 1) path += QStringLiteral("-%1-copies").arg(copies);
  if (taken > 1) path += QStringLiteral("-%1").arg(taken);
  return path + QStringLiteral(".png");
}

void DocumentPages::add(int page, int copies, int taken) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
    // Only the latest run can grow: pages 1, 2, 3 named alike become one run, while a skipped or
    // repeated page starts another.
    if (last.last + 1 == page && last.copies == copies && last.taken == taken) {
      last.last = page;
      return;
    }
  }
  runs_.push_back({page, page, copies, taken});
}

QStringList DocumentPages::paths() const {
  QStringList pages;
  for (const Run& run : runs_)
    for (int page = run.first; page <= run.last; ++page) pages.append(path(page, run.copies, run.taken));
  return pages;
}
