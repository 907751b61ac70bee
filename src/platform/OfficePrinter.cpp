#include "platform/OfficePrinter.h"

#include "platform/Clock.h"
#include "platform/CupsPrinters.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <mutex>

void OfficePrinterDelete::operator()(QPrinter* printer) const { delete printer; }

namespace {

// Qt's description of a queue, kept for a while: Qt asks the spooler for the queue's attributes
// and its PPD each time it describes one, and a job makes its printer twice (for the page's
// measures, then to print). It is kept as long as the spooler's own answers are (CupsPrinters).
class QueueDescriptions {
public:
  static QPrinterInfo Of(const QString& queue) { return kept().of(queue); }

private:
  static QueueDescriptions& kept() {
    static QueueDescriptions descriptions;
    return descriptions;
  }
  // The description goes with the application, before Qt's printer plugin.
  QueueDescriptions() {
    qAddPostRoutine([] { kept().forget(); });
  }
  QPrinterInfo of(const QString& queue) {
    const std::lock_guard lock(guard_);
    const qint64 age = asked_.isValid() ? asked_.msecsTo(Clock::Now()) : -1;
    if (queue_ != queue || age < 0 || age >= CupsPrinters::kAnswerLifetimeMs) {
      info_ = QPrinterInfo::printerInfo(queue);
      queue_ = queue;
      asked_ = Clock::Now();
    }
    return info_;
  }
  void forget() {
    const std::lock_guard lock(guard_);
    info_ = QPrinterInfo();
    asked_ = QDateTime();
  }

  std::mutex guard_;
  QString queue_;
  QPrinterInfo info_;
  QDateTime asked_;
};

}  // namespace

OfficePrinter MakeOfficePrinter(const QString& queue, const QSizeF& paperMillimetres, bool landscape, int copies) {
  // Made for the queue itself: a printer made first for the default one asks the spooler which that
  // is and about it, and again about the queue.
  const QPrinterInfo info = QueueDescriptions::Of(queue);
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
