#pragma once
// TVoraPrintDC: the program's printer device context, made from a printer set-up (driver, device
// and output names and the DEVMODE). It draws and answers escapes through the printer's own driver
// (the virtual label printers) or through Qt's printer (CUPS queues); for a printer that cannot
// print it is a context without a target, which answers only the standard escapes. It owns what it
// draws through. A media-layout printer's context comes from the maker's library, over a connection
// of its own: it prints on the page of the connection's current media layout.

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/TPrintDC.h"
#include "printer/TKestraWrapper.h"

// The library's side of a media-layout printer's context: the connection and the context it made,
// and the set-up the context prints with. Built before, and destroyed after, the context itself.
struct MediaLayoutContext {
  static MediaLayoutContext Of(const TPrintSetup& setup);

  std::unique_ptr<TKestraWrapper> Connection;
  KRDM_DeviceContext* LibraryDC = nullptr;
  TPrintSetup Setup;
};

class TVoraPrintDC : private MediaLayoutContext, private TPrintTarget, public TPrintDC {
public:
  TVoraPrintDC(const QString& driver, const QString& device, const QString& output, const DevMode* devMode);
  explicit TVoraPrintDC(const TPrintSetup& setup);
  ~TVoraPrintDC() override;

  // The printer could be opened: the context prints through a driver or Qt's printer.
  bool IsValid() const { return IsUsable(); }
  // The context came from the media-layout library, which takes it back on destruction.
  bool IsFromLibrary() const { return LibraryDC != nullptr; }

  // The printer-DC factory handed to the printer's page loops: a context of the set-up's printer,
  // none when the printer cannot be opened.
  static std::unique_ptr<TPrintDC> CreateVoraPrintDC(const TPrintSetup& setup);
  // Starts the document under that name, into the output file when one is given; the StartDoc
  // result (negative on failure).
  int VoraStartDoc(const QString& documentName, const QString& output);

private:
  explicit TVoraPrintDC(MediaLayoutContext context);
};
