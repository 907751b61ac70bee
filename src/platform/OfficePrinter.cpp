/*
 * Builds the printer that a job draws for from the page the spooler gives for its queue and paper,
 * or null when it gives none.
 */
#include "platform/OfficePrinter.h"

#include "platform/Spooler.h"

#include <QPageSize>

#include <algorithm>

std::unique_ptr<OfficePrinter> MakeOfficePrinter(const QString& queue, const QSizeF& paperMillimetres, bool landscape,
                                                 int copies) {
  const std::optional<OfficePage> page = Spooler::JobPage(queue, paperMillimetres);
  if (!page)
    return nullptr;
  auto printer = std::make_unique<OfficePrinter>();
  printer->queue = queue;
  // Size and margins come from the spooler's page, not from the size asked for.
  printer->layout = QPageLayout(QPageSize(page->millimetres, QPageSize::Millimeter),
                                landscape ? QPageLayout::Landscape : QPageLayout::Portrait, page->margins,
                                QPageLayout::Millimeter);
  printer->media = page->media;
  printer->copies = std::max(1, copies);
  return printer;
}
