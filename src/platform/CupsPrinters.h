#pragma once
// The CUPS destinations as a printer source, through libcups. The server is the one libcups
// finds by itself (CUPS_SERVER, client.conf, the local socket); a machine without a CUPS server
// simply has no printers here.

#include "platform/PrinterSource.h"

class CupsPrinters : public PrinterSource {
public:
  QList<PrinterInfo> printers() override;
  std::optional<PrinterInfo> printer(const QString& name) override;
  QList<PaperSize> papers(const QString& printer) override;
  int maxCopies(const QString& printer) override;
  QList<QPair<int, int>> resolutions(const QString& printer) override;

  // How long a print waits for the spooler to finish its job before it takes the job as accepted.
  static constexpr int kJobWaitMs = 5000;

  // Hands CUPS a finished PDF (or any file type CUPS converts) as one job of that many copies on
  // that media (empty: the queue's default). The job id, or 0 with the spooler's answer in `error`
  // (a queue that refuses jobs, a printer that no longer exists).
  static int printFile(const QString& printer, const QString& path, const QString& title, int copies,
                       QString* error = nullptr, const QString& media = QString());
  // Waits up to waitMs for the job to end; false with the reason in `error` when the spooler
  // cancelled or aborted it. A job still waiting or printing then, or one the spooler no longer
  // lists, counts as accepted.
  static bool waitForJob(const QString& printer, int job, int waitMs, QString* error = nullptr);
};
