#pragma once
// The virtual label printers as a printer source: one printer per profile file ("*.ini") in a
// profile folder (the system folder's "printers" folder). Their output (escape log and page
// images) goes to a folder of its own per printer below the output folder. The printer of the
// coarsest resolution (the first of them) is the source's default: a machine without a print
// server starts on the plain label printer.

#include "outside/labelprinter/VirtualLabelDriver.h"
#include "outside/labelprinter/VirtualPrinterProfile.h"
#include "platform/PrinterSource.h"

#include <memory>

class VirtualPrinters : public PrinterSource {
public:
  VirtualPrinters(const QString& profileFolder = defaultProfileFolder(),
                  const QString& outputFolder = defaultOutputFolder());

  // The system folder's "printers" folder.
  static QString defaultProfileFolder();
  // "printer-output" in the user's state folder.
  static QString defaultOutputFolder();

  QList<PrinterInfo> printers() override;
  std::optional<PrinterInfo> printer(const QString& name) override;
  QList<PaperSize> papers(const QString& printer) override;
  std::optional<QSize> pageLimit(const QString& printer, bool largest) override;
  int maxCopies(const QString& printer) override;
  QList<QPair<int, QString>> bins(const QString& printer) override;
  QList<QPair<int, int>> resolutions(const QString& printer) override;
  void validate(const QString& printer, DevMode& devMode) override;
  std::unique_ptr<PrinterDriver> createDriver(const QString& printer, const DevMode& devMode) override;

  std::shared_ptr<const VirtualPrinterProfile> profile(const QString& printer) const;
  // Profiles that could not be read, with the reason.
  QStringList problems() const { return problems_; }
  QString outputFolder(const QString& printer) const;
  // A driver for a device context of the printer, working on that DEVMODE (the printer's default
  // when null); null for a printer that is not one of these.
  std::unique_ptr<VirtualLabelDriver> createLabelDriver(const QString& printer, const DevMode* devMode = nullptr) const;

private:
  PrinterInfo infoOf(const VirtualPrinterProfile& profile) const;
  const VirtualPrinterProfile* defaultProfile() const;

  QList<std::shared_ptr<const VirtualPrinterProfile>> profiles_;
  QList<PrinterInfo> infos_;  // one a profile, in the same order
  QStringList problems_;
  QString outputFolder_;
};
