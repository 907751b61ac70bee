#include "platform/OfficePrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

#include <algorithm>

void OfficePrinterDelete::operator()(QPrinter* printer) const { delete printer; }

OfficePrinter MakeOfficePrinter(const QString& queue, const QSizeF& paperMillimetres, bool landscape, int copies) {
  OfficePrinter printer(new QPrinter(QPrinter::HighResolution));
  printer->setPrinterName(queue);
  if (!paperMillimetres.isEmpty())
    printer->setPageSize(QPageSize(paperMillimetres, QPageSize::Millimeter));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setCopyCount(std::max(1, copies));
  if (!printer->isValid())
    printer.reset();
  return printer;
}
