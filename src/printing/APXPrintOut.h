#pragma once
// The printout of one label job on a printer run by the maker's driver: the print-run engine
// prepares each page, and the driver leads each page in cycles. A pure print is announced to the
// driver when the job begins; every page starts with its header (copies, print parameter,
// whether the page is incomplete, RFID read). In every cycle the driver names the print
// kinds it requires (escape 6094); the printout describes the variables the printer processes
// itself when they are asked for, and then places the label on each filled position of the page
// (labels across, then down, from the label offset, a label size and a gap apart) and has the
// label print its elements for those kinds. A cycle that asks for printer clocks gets the clocks'
// records instead of the labels.
//
// A failure (a refused 6094, an element the label could not print, a run that cannot step) marks
// the printer's error, so the printer's page loop stops and the job fails. A printer without the
// maker's driver cannot print this way: the job fails at its first page.
//
// The printout serves the page loop of TVoraBasePrinter::Print (HasPage prepares the next page,
// PrintPage draws it) and a session that starts and ends its pages itself (PreparePage and
// PrintPreparedPage).

#include "platform/TPrintout.h"
#include "core/TPrintType.h"
#include "label/TProdInfo.h"
#include "printing/TProduction.h"

class TLabel;
class TOperator;
class TVar;
class TVoraBasePrinter;
class TVoraPrintDC;
struct vdmProdQuery;

class APXPrintOut : public TPrintout {
public:
  static constexpr int kProductionQuery = 6094;

  // The job record stays the caller's; the run engine lives as long as the printout.
  APXPrintOut(TLabel& label, TVoraBasePrinter& printer, TProdInfo& job, TPrintType type, const QString& title);
  ~APXPrintOut() override;

  // Starts and ends the run engine's job.
  void BeginPrinting() override;
  void EndPrinting() override;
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
  // How many identical physical pages the prepared page stands for.
  int pageCopies();
  void sendPageHeader(TVoraPrintDC& dc);
  bool runCycle(TVoraPrintDC& dc, int required);
  bool printPositions(TVoraPrintDC& dc, const vdmProdQuery* items, int count);
  // The printer-processed variables (PrintoutVariables.cpp); false when a record could not be sent.
  bool sendVariableRecords(TVoraPrintDC& dc, const vdmProdQuery* items, int count);
  bool sendVariableRecord(TVoraPrintDC& dc, TVar& var, bool counter);
  bool sendFunctionRecord(TVoraPrintDC& dc, TVar& var, TOperator& function);
  bool sendClockRecords(TVoraPrintDC& dc);
  void sendLongTexts(TVoraPrintDC& dc, const TVar& var);
  void sendLongText(TVoraPrintDC& dc, const TVar& var, int part, const QByteArray& text);
  bool sendRecord(TVoraPrintDC& dc, QByteArray& bytes, int escape);
  // The printer offset (dots) of a page position.
  QPoint positionOffset(int position) const;

  TLabel& Label;
  TVoraBasePrinter& Printer;
  TProduction Production;
  bool bEnded = false;
  int nPageCopies = 1;
};
