#pragma once
// The office printer (a CUPS queue) a job prints on: the queue, the paper it prints on and the job's
// copies. A printer device context (TPrintDC) draws the job's pages for it as PDF, which the spooler
// is handed as one job. The paper comes from what the printer sources know of the queue, so that
// making the printer asks the spooler no more than the job's own look-up of its printer did.

#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <memory>

struct OfficePrinter {
  // The resolution the pages are drawn at.
  static constexpr int kResolution = 1200;

  QString queue;       // empty: the pages go only to the document's output file
  QPageLayout layout;  // the paper, its orientation and the margins the printer cannot print on
  QString media;       // the spooler's name of the paper; empty for the queue's own
  int copies = 1;
};

// The queue's printer with the paper (an empty size leaves the queue's own), the orientation and the
// copies (at least 1); null for a queue no printer source knows.
std::unique_ptr<OfficePrinter> MakeOfficePrinter(const QString& queue, const QSizeF& paperMillimetres, bool landscape,
                                                 int copies);
