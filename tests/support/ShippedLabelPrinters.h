#pragma once
// The shipped virtual label printers as the spooler's printers, and a label's driver supervisor
// bound to one of them with the printer-clock record, the general data and the memory card read
// from its driver, as the print run reads them.

#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ShippedLabelPrinters {
public:
  // The shipped profiles, or those of another folder.
  explicit ShippedLabelPrinters(const QString& folder = QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"))
      : printers_(std::make_shared<VirtualPrinters>(folder,
                                                    qEnvironmentVariable("TANDREL_TEST_HOME") +
                                                        QStringLiteral("/shipped-printer-output"))) {
    Spooler::addSource(printers_);
  }
  ~ShippedLabelPrinters() { Spooler::clearSources(); }

  // The supervisor keeps the printer, so the printers must outlive it.
  void bind(TSVisor& visor, const QString& name) {
    auto printer = std::make_unique<TVoraBasePrinter>();
    printer->SetPrinter(QStringLiteral("winspool"), name, QString());
    ASSERT_TRUE(printer->GetSetup().GetDevMode()) << name.toStdString();
    visor.PreparePrinter(printer.get());
    auto driver = printers_->createLabelDriver(name, printer->GetSetup().GetDevMode());
    TPrintDC dc(*driver);
    visor.ReadPrnClock(dc);
    visor.ReadGeneralData(dc);
    visor.ReadFonts(dc);
    visor.ReadMemoryCards(dc);
    bound_.push_back(std::move(printer));
  }

  // The driver of a shipped printer with its default DEVMODE, writing into the test's home.
  std::unique_ptr<VirtualLabelDriver> driver(const QString& name) { return printers_->createLabelDriver(name); }

private:
  std::shared_ptr<VirtualPrinters> printers_;
  std::vector<std::unique_ptr<TVoraBasePrinter>> bound_;
};
