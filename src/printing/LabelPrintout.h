#pragma once
// The printout of one label job on a printer run by the maker's driver: the print-run engine
// prepares each page, and the driver leads each page in cycles. In every cycle it names the print
// kinds it requires (escape 6094); the printout then places the label on each filled position of
// the page (labels across, then down, from the label offset, a label size and a gap apart) and has
// the label print its elements for those kinds. Cycles that ask for printer clocks, and the
// printer-processed variable records, are not sent: the program's variables are all stepped here.
//
// A failure (a refused 6094, an element the label could not print, a run that cannot step) marks
// the printer's error, so the printer's page loop stops and the job fails. A printer without the
// maker's driver cannot print this way: the job fails at its first page.
//
// The printout serves the page loop of TVoraBasePrinter::Print (HasPage prepares the next page,
// PrintPage draws it) and a session that starts and ends its pages itself (PreparePage and
// PrintPreparedPage).

#include "platform/TPrintout.h"
#include "printing/TPrintType.h"
#include "printing/TProdInfo.h"
#include "printing/TProduction.h"

class TLabel;
class TVoraBasePrinter;
class TVoraPrintDC;
struct vdmProdQuery;

class LabelPrintout : public TPrintout {
public:
  static constexpr int kProductionQuery = 6094;
  // The print kind of the printer-clock cycle.
  static constexpr int kPrinterClockKind = 317;

  // The job record stays the caller's; the run engine lives as long as the printout.
  LabelPrintout(TLabel& label, TVoraBasePrinter& printer, TProdInfo& job, TPrintType type, const QString& title);
  ~LabelPrintout() override;

  bool HasPage(int page) override;
  void PrintPage(int page, QRect& rect, unsigned flags) override;

  // Prepares the next page of the run; false when the run has ended or failed (failure marks the
  // printer's error).
  bool PreparePage(bool first);
  // Prints the prepared page on a started page of dc; false (the printer's error marked) on failure.
  bool PrintPreparedPage(TVoraPrintDC& dc);

  TProduction& GetProduction() { return Production; }
  // Labels the run laid out so far.
  int GetLabelsDone() const { return Production.GetLabelsDone(); }

private:
  bool fail();
  bool runCycle(TVoraPrintDC& dc, int required);
  bool printPositions(TVoraPrintDC& dc, const vdmProdQuery* items, int count);
  // The printer offset (dots) of a page position.
  QPoint positionOffset(int position) const;

  TLabel& Label;
  TVoraBasePrinter& Printer;
  TProduction Production;
  bool bEnded = false;
};
