#include "printer/TVoraPrintDC.h"

#include "platform/PrinterDriver.h"

#include <QPrinter>

namespace {
TPrintSetup SetupOf(const QString& driver, const QString& device, const QString& output, const DevMode* devMode) {
  TPrintSetup setup;
  setup.SetDevNames(driver, device, output);
  setup.SetDevMode(devMode);
  return setup;
}
}  // namespace

TVoraPrintDC::TVoraPrintDC(const QString& driver, const QString& device, const QString& output, const DevMode* devMode)
    : TVoraPrintDC(SetupOf(driver, device, output, devMode)) {}

TVoraPrintDC::TVoraPrintDC(const TPrintSetup& setup) : TVoraPrintDC(TPrintTarget::Of(setup)) {}

TVoraPrintDC::TVoraPrintDC(TPrintTarget target)
    : TPrintTarget(std::move(target)), TPrintDC(TPrintTarget::driver.get(), TPrintTarget::printer.get()) {}

TVoraPrintDC::~TVoraPrintDC() = default;

std::unique_ptr<TPrintDC> TVoraPrintDC::CreateVoraPrintDC(const TPrintSetup& setup) {
  auto dc = std::make_unique<TVoraPrintDC>(setup);
  if (!dc->IsValid())
    return nullptr;
  return dc;
}

int TVoraPrintDC::VoraStartDoc(const QString& documentName, const QString& output) { return StartDoc(documentName, output); }
