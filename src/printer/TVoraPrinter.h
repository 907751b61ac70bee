#pragma once
// The program's printer object: a printer base that selects installed printers by name, hands out
// copies of its DEVMODE, merges a DEVMODE stored with a label into the printer's current one and
// tells whether the printer takes paper sizes of its own. Every label owns one.
//
// A session keeps one print job open across calls: StartPrint creates the device context and
// prepares the printout without printing; each PrintOne prints the pages the printout offers then
// (the document starts with the first); EndPrint ends the document, or aborts it when the job was
// aborted or a page failed, and closes the session. Copies come from the printout, never from the
// device.

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/DevMode.h"
#include "printer/TKestraWrapper.h"

#include <QSize>
#include <QString>

#include <memory>
#include <optional>

class TPrintout;
class TVoraPrintDC;

class TVoraPrinter : public TVoraBasePrinter {
public:
  // SetVoraPrinter: the printer is not installed.
  static constexpr int kUnknownPrinter = 1012;
  // MergeDevMode: the driver gives no DEVMODE size.
  static constexpr int kNoDevModeSize = 1507;
  // The driver version a stored DEVMODE takes when the driver version is forced.
  static constexpr int kForcedDriverVersion = 0x400;

  TVoraPrinter();
  ~TVoraPrinter() override;

  // Selects the default printer of the installed-printer list.
  void GetDefaultPrinter();
  // Selects an installed printer by name (driver field, device and port of its list entry, and a
  // copy of its DEVMODE); throws TXOwl with kUnknownPrinter when it is not listed.
  void SetVoraPrinter(const QString& name);
  // Selects the printer; true when the set-up then holds a DEVMODE.
  bool IsPrinterGood(const QString& driver, const QString& device, const QString& port);
  // The print set-up dialog over the set-up (ExecPrintDialog); its result, IDOK or IDCANCEL.
  int SetupPrinter(HWND window);
  // The print set-up dialog is open.
  bool IsInSetup() const { return bInSetup; }
  void ClearError() { SetError(0); }
  // The errors kept unshown while errors were silent, one a line; taking them forgets them.
  QString TakeErrorText();
  // A copy of the current DEVMODE with its private part; none while no printer is selected.
  std::optional<DevMode> GetLocalDevMode() const;

  // The driver merges what it accepts of the stored DEVMODE (public fields and its private part)
  // into its current defaults, and the result becomes the set-up's DEVMODE. forceDriverVersion
  // first makes the stored driver version 0x400. Throws TXOwl with kUnknownPrinter when the
  // printer cannot be opened, kNoDevModeSize when the driver gives no DEVMODE size. A media-layout
  // printer's custom layout takes the stored paper size first; when the stored block came from
  // another printer, the printer's own DEVMODE with the custom layout selected is taken instead.
  void MergeDevMode(DevMode stored, bool forceDriverVersion);
  // The printer accepts paper sizes of its own: the current paper code is above 255, or (judging
  // the current code alone when the driver lists no papers) one of the driver's papers is.
  bool AllowCustomSize() const;

  // The paper of the current DEVMODE in 0.1 mm: codes above 40 give the DEVMODE's own width and
  // length, others the standard size of the code; landscape exchanges them unless the printer
  // already reports them exchanged.
  QSize GetPageSize() const;
  // The size of a paper code up to 40 in 0.1 mm (code 0 and unknown codes: Letter).
  static QSize StandardPaperSize(int code);
  // A paper name of the user's own: it holds no upper-case letter.
  static bool IsCustomName(const QString& paper);

  // --- Session (TVoraPrinterSession.cpp) ---
  // Opens a session: the device context of the set-up (failure raises TXOwl 32742) and the
  // printout's parameters. The abort window is the page loop's; showAbort is kept for it.
  bool StartPrint(void* window, TPrintout& printout, bool prompt, bool showAbort);
  // Prints the pages the printout offers now; false once printing cannot go on.
  bool PrintOne();
  // Ends (or, after an abort or a failed page, aborts) the document and closes the session; true
  // when no error is left.
  bool EndPrint();
  bool IsSessionPrint() const { return SessionPrintout != nullptr; }
  // The output file of the session's document; empty for the printer's port.
  void SetSessionOutput(const QString& output) { SessionOutput = output; }

  // The printer reports width and length of the page exchanged; once set the flag stays set.
  bool HasTwistedPageSize() const { return bTwistedPageSize; }
  void SetTwistedPageSize(bool twisted) {
    if (!bTwistedPageSize)
      bTwistedPageSize = twisted;
  }

private:
  TKestraWrapper KestraWrapper;
  bool bTwistedPageSize = false;
  bool bInSetup = false;
  std::unique_ptr<TVoraPrintDC> SessionDC;
  TPrintout* SessionPrintout = nullptr;
  QString SessionOutput;
  int nSessionPage = 0;
  bool bSessionPrinting = false;
  bool bSessionDocument = false;
};
