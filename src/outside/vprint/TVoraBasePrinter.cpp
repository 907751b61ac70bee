#include "outside/vprint/TVoraBasePrinter.h"

#include "platform/Spooler.h"

TVoraBasePrinter::TVoraBasePrinter(void* application) { (void)application; }

void TVoraBasePrinter::SetPrinter(const QString& driver, const QString& device, const QString& output) {
  setup_.SetDevNames(driver, device, output);
  DevMode devMode;
  const bool known = Spooler::DocumentProperties(device, &devMode, nullptr, Spooler::DM_OUT_BUFFER) == Spooler::IDOK;
  setup_.SetDevMode(known ? &devMode : nullptr);
}

void TVoraBasePrinter::AbortPrinting() {
  aborted_ = true;
  error_ = SP_APPABORT;
}

void TVoraBasePrinter::BeginJob() {
  error_ = 0;
  aborted_ = false;
  reported_ = false;
  printedPages_ = 0;
}

QString TVoraBasePrinter::ReportError() {
  if (error_ >= 0 || reported_) return {};
  reported_ = true;
  QString text;
  switch (error_) {
    case SP_APPABORT:
    case SP_USERABORT: text = QStringLiteral("Printing was cancelled."); break;
    case SP_OUTOFDISK: text = QStringLiteral("There is not enough disk space to print."); break;
    default: text = QStringLiteral("The printer %1 reported an error; the document was not printed.").arg(setup_.GetDeviceName());
  }
  if (silentError_) silentErrors_.append(text);
  return text;
}
