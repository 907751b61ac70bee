#include "platform/OfficePrinter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

void OfficePrinterDelete::operator()(QPrinter* printer) const { delete printer; }

OfficePrinter MakeOfficePrinter(const QString& queue, const QSizeF& paperMillimetres, bool landscape, int copies) {
  // Made for the queue itself: a printer made first for the default one asks the spooler which that
  // is and about it, and again about the queue.
  const QPrinterInfo info = QPrinterInfo::printerInfo(queue);
  OfficePrinter printer(info.isNull() ? new QPrinter(QPrinter::HighResolution) : new QPrinter(info, QPrinter::HighResolution));
  printer->setPrinterName(queue);
  if (!paperMillimetres.isEmpty())
    printer->setPageSize(QPageSize(paperMillimetres, QPageSize::Millimeter));
  printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  printer->setCopyCount(std::max(1, copies));
  if (!printer->isValid())
    printer.reset();
  return printer;
}
