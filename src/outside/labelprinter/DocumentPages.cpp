#include "outside/labelprinter/DocumentPages.h"

#include "outside/labelprinter/VirtualLabelDriver.h"

#include <QDir>

DocumentPages::DocumentPages(const QString& folder, const QString& title)
    : folder_(folder), name_(VirtualLabelDriver::fileNameOf(title)) {
  if (name_.isEmpty()) name_ = QStringLiteral("document");
}

QString DocumentPages::path(int page, int copies, int taken) const {
  QString stem = QStringLiteral("%1-page-%2").arg(name_).arg(page, 4, 10, QLatin1Char('0'));
  if (copies > 1) stem += QStringLiteral("-%1-copies").arg(copies);
  if (taken > 1) stem += QStringLiteral("-%1").arg(taken);
  return QDir(folder_).filePath(stem + QStringLiteral(".png"));
}

void DocumentPages::add(int page, int copies, int taken) {
  if (!runs_.empty()) {
    Run& last = runs_.back();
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
