/*
 * Turns a printer set-up into a device context that can print. The set-up first passes through
 * MediaLayoutContext::Of, which for media-layout printers opens a library connection and puts the
 * layout's page into the DEVMODE; other printers keep their set-up unchanged. The result then
 * feeds the print target and, through it, the TPrintDC base.
 */
#include "printer/TVoraPrintDC.h"

#include "platform/PrinterDriver.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"


namespace {
TPrintSetup SetupOf(const QString& driver, const QString& device, const QString& output, const DevMode* devMode) {
  TPrintSetup setup;
  setup.SetDevNames(driver, device, output);
  setup.SetDevMode(devMode);
  return setup;
}
}  // namespace

MediaLayoutContext MediaLayoutContext::Of(const TPrintSetup& setup) {
  MediaLayoutContext context;
  context.Setup = setup;
  const QString& device = setup.GetDeviceName();
  const TCXPrinterInfo* info = GetCXPrinterInfo(device);
  if (!info || !info->bMediaLayout)
    return context;
  context.Connection = std::make_unique<TKestraWrapper>();
  try {
    context.LibraryDC = context.Connection->CreateDCA(device, setup.GetDevMode());
  } catch (const TXOwl&) {
    context.LibraryDC = nullptr;
  }
  // No context from the library: none at all, as a null device context.
  if (!context.LibraryDC) {
    context.Setup.SetDevMode(nullptr);
    return context;
  }
  // The page starts from the set-up's DEVMODE, else the driver's default, else a bare one for the
  // device; only paper size, width and length are then taken from the layout.
  DevMode page;
  if (setup.GetDevMode())
    page = *setup.GetDevMode();
  else if (Spooler::DocumentProperties(device, &page, nullptr, Spooler::DM_OUT_BUFFER) != Spooler::IDOK)
    page = DevMode(device);
  page.setPaperSize(context.LibraryDC->LayoutID);
  page.setPaperWidth(context.LibraryDC->PaperWidth);
  page.setPaperLength(context.LibraryDC->PaperLength);
  context.Setup.SetDevMode(&page);
  return context;
}

TVoraPrintDC::TVoraPrintDC(const QString& driver, const QString& device, const QString& output, const DevMode* devMode)
    : TVoraPrintDC(SetupOf(driver, device, output, devMode)) {}

TVoraPrintDC::TVoraPrintDC(const TPrintSetup& setup) : TVoraPrintDC(MediaLayoutContext::Of(setup)) {}

// Base order matters: the target is made from the Setup already moved into the first base, and
// TPrintDC borrows the target's raw pointers.
TVoraPrintDC::TVoraPrintDC(MediaLayoutContext context)
    : MediaLayoutContext(std::move(context)), TPrintTarget(TPrintTarget::Of(MediaLayoutContext::Setup)),
      TPrintDC(TPrintTarget::driver.get(), TPrintTarget::printer.get()) {}

// Runs before the bases are destroyed, so Connection still exists to take its context back.
TVoraPrintDC::~TVoraPrintDC() {
  if (LibraryDC)
    Connection->DeleteDC(LibraryDC);
}

std::unique_ptr<TPrintDC> TVoraPrintDC::CreateVoraPrintDC(const TPrintSetup& setup) {
  auto dc = std::make_unique<TVoraPrintDC>(setup);
  if (!dc->IsValid())
    return nullptr;
  return dc;
}

int TVoraPrintDC::VoraStartDoc(const QString& documentName, const QString& output) { return StartDoc(documentName, output); }
