#pragma once
// Qt's printer of an office printer (a CUPS queue). The platform layer is the only one that links Qt's
// print support, whose printer class brings the widget libraries with it: the layers above make the
// printer here, hold it and hand it to a printer device context (TPrintDC) without seeing its class.

#include <QSizeF>
#include <QString>

#include <memory>

class QPrinter;

struct OfficePrinterDelete {
  void operator()(QPrinter* printer) const;
};
using OfficePrinter = std::unique_ptr<QPrinter, OfficePrinterDelete>;

// The queue's printer at high resolution, with the paper (an empty size leaves the queue's own), the
// orientation and the copies (at least 1); null when the queue is unknown to Qt.
OfficePrinter MakeOfficePrinter(const QString& queue, const QSizeF& paperMillimetres, bool landscape, int copies);
