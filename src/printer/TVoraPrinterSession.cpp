#include "printer/TVoraPrinter.h"

#include "platform/TPrintout.h"
#include "platform/TXOwl.h"
#include "printer/TVoraPrintDC.h"

#include <climits>

namespace {
constexpr int kPrinterError = 32742;
} // namespace

// The error code is the printer's: negative once the job failed. Callers may clear it to 0 between
// the calls of a session; that does not end the session's document.
bool TVoraPrinter::StartPrint(void* window, TPrintout& printout, bool prompt, bool showAbort) {
  (void)window, (void)prompt, (void)showAbort;
  BeginJob();
  SetError(1);
  std::unique_ptr<TPrintDC> dc = TVoraPrintDC::CreateVoraPrintDC(GetSetup());
  if (!dc)
    throw TXOwl(kPrinterError, QString());
  SessionDC.reset(static_cast<TVoraPrintDC*>(dc.release()));
  SessionPrintout = &printout;
  SetPageSizes(*SessionDC);
  printout.SetPrintParams(SessionDC.get(), TVoraBasePrinter::GetPageSize());
  // Copies are the printout's: the device prints each page once.
  GetSetup().Copies = 1;
  nSessionPage = 0;
  bSessionPrinting = bSessionDocument = false;
  return true;
}

bool TVoraPrinter::PrintOne() {
  if (!SessionPrintout)
    return false;
  TPrintout& printout = *SessionPrintout;
  if (nSessionPage == 0) {
    nSessionPage = 1;
    bSessionPrinting = true;
    printout.BeginPrinting();
    if (TakeStopRequest() || WasPrintingAborted()) {
      printout.EndPrinting();
      bSessionPrinting = false;
      return false;
    }
    const int started = SessionDC->VoraStartDoc(printout.GetTitle(), SessionOutput);
    SetError(started != 0 ? started : SP_ERROR, started > 0 ? QString() : SessionDC->LastError());
    bSessionDocument = started > 0;
    printout.BeginDocument(1, INT_MAX, TPrintout::pfBoth);
  }
  while (GetError() >= 0 && !WasPrintingAborted() && printout.HasPage(nSessionPage)) {
    // The set-up call may tell that nothing is to be printed (0 pages) or that the page stands
    // for several.
    SetPrintedPages(1);
    QRect setupRect(-2, -2, 0, 0);
    printout.PrintPage(nSessionPage, setupRect, TPrintout::pfBoth);
    if (GetPrintedPages() == 0 || WasPrintingAborted() || GetError() < 0)
      break;
    if (const int started = SessionDC->StartPage(); started <= 0) {
      SetError(started < 0 ? started : SP_ERROR, SessionDC->LastError());
      break;
    }
    QRect pageRect(QPoint(0, 0), TVoraBasePrinter::GetPageSize());
    printout.PrintPage(nSessionPage, pageRect, TPrintout::pfBoth);
    if (GetPrintedPages() > 1)
      nSessionPage += GetPrintedPages() - 1;
    if (WasPrintingAborted())
      break;
    if (const int ended = SessionDC->EndPage(); ended < 0 && GetError() >= 0)
      SetError(ended, SessionDC->LastError());
    ++nSessionPage;
    BetweenPages();
    TakeStopRequest();
  }
  return GetError() >= 0 && !WasPrintingAborted();
}

bool TVoraPrinter::EndPrint() {
  if (!SessionPrintout)
    return false;
  // A document that was started is always closed: ended when it printed well, else aborted.
  if (bSessionDocument) {
    if (GetError() >= 0 && !WasPrintingAborted())
      EndDocument(*SessionDC, nSessionPage - 1);
    else
      SessionDC->AbortDoc();
  }
  if (bSessionPrinting) {
    SessionPrintout->EndDocument();
    SessionPrintout->EndPrinting();
  }
  SessionDC.reset();
  SessionOutput.clear();
  SessionPrintout = nullptr;
  nSessionPage = 0;
  bSessionPrinting = bSessionDocument = false;
  if (WasPrintingAborted())
    SetError(SP_APPABORT);
  return GetError() >= 0;
}
