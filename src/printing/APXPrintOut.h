#pragma once
// The printout of one label job: the printer's page loop asks it page after page whether there is
// another page and has it draw the page. The print-run engine prepares each logical page; the
// printout decides for every physical page which logical page, band, form and side it is, places
// the labels of the page on the label grid in the label's print direction (the one walk of
// LabelPositions) and draws each label: on a printer run by the maker's driver through the page
// protocol, in which the driver leads each page in cycles (escape 6094) and gets the variables it
// processes itself before the labels (TLabel::PrintLabel); on any other printer by painting the
// label (TLabel::Paint).
//
// Successive physical pages of one logical page print the same labels again: another band of a
// label printed in bands, the second form of a two-form label, another copy. A step of identical
// labels that fills several pages is drawn once and stands for several pages (nPageCopies): the
// maker's driver repeats it through the page header, any other printer gets the page drawn again,
// and the page loop skips the pages it stands for (SetPrintedPages).
//
// A failure (an engine error, an element the label could not prepare or print, a refused 6094)
// marks the printer's error, so the page loop stops and the job fails.
//
// The session print drives the same printout itself: PreparePage and PrintPreparedPage.

#include "core/TPrintType.h"
#include "core/TProdInfo.h"
#include "platform/Geometry.h"
#include "platform/TPrintout.h"
#include "printing/TProduction.h"
#include "printing/TempPrintObjects.h"

class DevMode;
class TLabel;
class TOperator;
class TVar;
class TVoraBasePrinter;
class TVoraPrintDC;
struct vdmProdQuery;

class APXPrintOut : public TPrintout {
public:
  static constexpr int kProductionQuery = 6094;
  static constexpr int kExportHeaderEscape = 6120;

  // The job record stays the caller's; the run engine lives as long as the printout.
  APXPrintOut(TLabel& label, TVoraBasePrinter& printer, TProdInfo& job, TPrintType type, const QString& title);
  ~APXPrintOut() override;

  // The job's DEVMODE copy (not owned): its copy count follows the page copies.
  void SetDevMode(DevMode* devMode) { JobDevMode = devMode; }

  void BeginPrinting() override;
  void EndPrinting() override;
  bool HasPage(int page) override;
  // The physical pages of a fixed quantity of labels without header or tail labels: the labels with
  // their copies and the labels skipped, a page's labels at a time, in every form and band. 0 for
  // the other jobs, whose length shows only as they run.
  int PageCount() const override;
  void PrintPage(int page, QRect& rect, unsigned flags) override;
  // Called around the drawing of a plain page; nothing to do here.
  virtual void BeginPage(const QRect& rect) { (void)rect; }
  virtual void EndPage() {}

  // Prepares the next page of the run; false when the run has ended or failed (failure marks the
  // printer's error).
  bool PreparePage(bool first);
  // Prints the prepared page on a started page of dc; false (the printer's error marked) on failure.
  bool PrintPreparedPage(TVoraPrintDC& dc);

  TProduction& GetProduction() { return Production; }
  int GetPageCopies() const { return nPageCopies; }
  int GetPagesPrinted() const { return nPagesPrinted; }
  // Labels the run laid out so far.
  int GetLabelsDone() const { return Production.GetLabelsDone(); }

private:
  struct PageTerms {
    int band = 1;
    int banded = 1;   // the page counted without its bands
    int logical = 1;  // pages with the same logical page print the same labels
  };
  static constexpr int kExportHeaderSize = 170;
  // Where the export header carries the export variant of an export to form.
  static constexpr int kExportHeaderVariant = 84;

  PageTerms pageTerms(int page) const;
  // The label's forms: a label with a header or a tail label counts as one.
  int forms() const;
  bool hasHeaderOrTail() const;
  int formOfPage(int banded) const;
  // The form a position prints in (-1 nothing) and whether it counts as a label of the job.
  int formOfPosition(int position, int pageForm) const;
  bool counts(int form) const;
  bool fail();
  // How many identical physical pages the prepared page stands for.
  int pageCopies();
  void applyPageCopies();
  // The run's answer for a new logical page; false when the page is not to be drawn.
  bool startLogicalPage(bool setupCall);
  bool followContentsLength();
  bool printPlainPage(const QRect& rect);
  bool drawPlainPage(const QRect& rect);
  bool printMakerPage(TVoraPrintDC& dc);
  // The position may be filled: the walk stops at the first that may not.
  bool mayPlace(int count, bool tailNext) const;
  // The printer offset (dots) of the position at column and row in the current band.
  TPoint positionOffset(int column, int row) const;
  void sendExportHeader(TVoraPrintDC& dc);
  void sendPageHeader(TVoraPrintDC& dc);
  // One cycle of the driver's page: count is the job's count the labels of the cycle reach.
  bool runCycle(TVoraPrintDC& dc, int required, int& count);
  bool printPositions(TVoraPrintDC& dc, const vdmProdQuery* items, int itemCount, int& count);
  bool printSide(TVoraPrintDC& dc, const vdmProdQuery* items, int itemCount, int side, int sides, int& count);
  // The printer-processed variables (PrintoutVariables.cpp); false when a record could not be sent.
  bool sendVariableRecords(TVoraPrintDC& dc, const vdmProdQuery* items, int count);
  bool sendVariableRecord(TVoraPrintDC& dc, TVar& var, bool counter);
  bool sendFunctionRecord(TVoraPrintDC& dc, TVar& var, TOperator& function);
  bool sendClockRecords(TVoraPrintDC& dc);
  void sendLongTexts(TVoraPrintDC& dc, const TVar& var);
  void sendLongText(TVoraPrintDC& dc, const TVar& var, int part, const QByteArray& text);
  bool sendRecord(TVoraPrintDC& dc, QByteArray& bytes, int escape);

  TLabel& Label;
  TVoraBasePrinter& Printer;
  TProdInfo& Job;
  TProduction Production;
  TempPrintObjects TempObjects;
  DevMode* JobDevMode = nullptr;
  int nPageCopies = 1;
  bool bRunEnded = false;
  int nPagesPrinted = 0;
  PageTerms Terms;
  // The label's length followed its contents and changed for this page.
  bool bSizeChanged = false;
};
