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

  // Hands CUPS a finished PDF (or any file type CUPS converts) as one job. The job id, or 0 with
  // the CUPS error text in `error`.
  static int printFile(const QString& printer, const QString& path, const QString& title, int copies,
                       QString* error = nullptr);
};
