#pragma once
// TVoraPrintDC: the program's printer device context, made from a printer set-up (driver, device
// and output names and the DEVMODE). It draws and answers escapes through the printer's own driver
// (the virtual label printers) or through Qt's printer (CUPS queues); for a printer that cannot
// print it is a context without a target, which answers only the standard escapes. It owns what it
// draws through.

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TPrintDC.h"

class TVoraPrintDC : private TPrintTarget, public TPrintDC {
public:
  TVoraPrintDC(const QString& driver, const QString& device, const QString& output, const DevMode* devMode);
  explicit TVoraPrintDC(const TPrintSetup& setup);
  ~TVoraPrintDC() override;

  // The printer could be opened: the context prints through a driver or Qt's printer.
  bool IsValid() const { return IsUsable(); }

  // The printer-DC factory handed to the printer's page loops: a context of the set-up's printer,
  // none when the printer cannot be opened.
  static std::unique_ptr<TPrintDC> CreateVoraPrintDC(const TPrintSetup& setup);
  // Starts the document under that name, into the output file when one is given; the StartDoc
  // result (negative on failure).
  int VoraStartDoc(const QString& documentName, const QString& output);

private:
  explicit TVoraPrintDC(TPrintTarget target);
};
