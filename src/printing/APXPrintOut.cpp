/*
 * Turns a label job into printed pages, either for a page loop that calls HasPage and PrintPage or
 * for a session that calls PreparePage and PrintPreparedPage. Production decides which labels
 * stand on the next page; the code here places them in the grid and sends them to the maker's
 * driver in the cycles it asks for, or paints them on another printer. The page loop's page
 * numbers are split into band, form and logical page, and a new logical page makes Production move
 * on. Job.PrintedCount ties the steps together: it advances with the labels and is put back when
 * the same labels print again.
 */
#include "printing/APXPrintOut.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/LabelPositions.h"
#include "label/LabelStockLink.h"
#include "label/TLabel.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/ByteRecord.h"
#include "platform/DevMode.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printer/vdmProdQuery.h"
#include "printing/PrinterVariableRecords.h"
#include "printing/PrintTimesLog.h"
#include "printing/PrintoutPackets.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <limits>
#include <cstdint>
#include <vector>

namespace {

// The driver's general data: the most copies it makes of one page.
constexpr int kGeneralMaxCopies = 2;

int PrintoutLabelsPerPage(const TLabel& label) { return label.GetLabelsAcross() * label.GetLabelsDown(); }

// The label draws under its printer transform while it prints a page.
class PrinterTransform {
public:
  // The old transform is noted before the switch, so the destructor can select it again however
  // the page ends.
  explicit PrinterTransform(TLabel& label) : label_(label), saved_(label.GetCurrentXY()) {
    label.SetCurrentXY(label.GetPrinterXY());
  }
  ~PrinterTransform() { label_.SetCurrentXY(saved_); }
  PrinterTransform(const PrinterTransform&) = delete;
  PrinterTransform& operator=(const PrinterTransform&) = delete;

private:
  TLabel& label_;
  TXY& saved_;
};

// Every exit from a page puts the label back on the offset it had before.
class PrinterOffsetScope {
public:
  explicit PrinterOffsetScope(TLabel& label) : label_(label), saved_(label.GetPrnOffset()) {}
  ~PrinterOffsetScope() { label_.SetPrnOffset(saved_); }
  PrinterOffsetScope(const PrinterOffsetScope&) = delete;
  PrinterOffsetScope& operator=(const PrinterOffsetScope&) = delete;

private:
  TLabel& label_;
  // Held by value, because the label's offset is overwritten for the positions of the page.
  TPoint saved_;
};

} // namespace

APXPrintOut::APXPrintOut(TLabel& label, TVoraBasePrinter& printer, TProdInfo& job, TPrintType type, const QString& title)
    : TPrintout(title), Label(label), Printer(printer), Job(job),
      Production(label, type, job, PrintoutLabelsPerPage(label)) {
  PrintoutPackets::PageHeader& header = Production.GetLabelData();
  header.nCopies = 1;
  header.ParameterID = 0;
  header.ParameterValue = 1;
  header.bRFIDRead = Label.GetRFIDRead();
}

APXPrintOut::~APXPrintOut() = default;

// Returns false so that a caller can mark the error and give up in one statement. The printer's
// page loop stops once it sees the error.
bool APXPrintOut::fail() {
  Printer.SetError(TVoraBasePrinter::SP_ERROR);
  return false;
}

// With a header or tail label the form is chosen position by position from the position's status,
// so the page as a whole counts as a single form.
bool APXPrintOut::hasHeaderOrTail() const {
  const TLabelSettings& s = Label.GetSettings();
  return s.bHeaderLabel || s.bTailLabel;
}

int APXPrintOut::forms() const { return hasHeaderOrTail() ? 1 : std::max(Label.GetSettings().nLabelParts, 1); }

// Forms follow one another within a logical page: with 3 forms, banded pages 1 to 4 give forms 1,
// 2, 3, 1.
int APXPrintOut::formOfPage(int banded) const { return hasHeaderOrTail() ? 1 : (banded - 1) % forms() + 1; }

// Returns 0 when the number of pages cannot be told beforehand or does not fit an int. Example:
// quantity 10 in 2 copies with 1 skipped place is 21 places; at 8 a page that rounds up to 3
// pages, and 2 forms without bands make 6.
int APXPrintOut::PageCount() const {
  const int perPage = Production.GetLabelsPerPage();
  if (Job.ProdKind != TProdInfo::kFixedQuantity || hasHeaderOrTail() || perPage < 1 || Job.Quantity < 1)
    return 0;
  const TLabelSettings& s = Label.GetSettings();
  const int64_t bands = s.bMultiband ? std::max(s.nBands, 1) : 1;
  const int64_t labels = int64_t{Job.Quantity} * Job.GetCopies() + Job.GetSkipOnPage(perPage);
  const int64_t pages = (labels + perPage - 1) / perPage * forms() * bands;
  return pages > std::numeric_limits<int>::max() ? 0 : int(pages);
}

// Bands change fastest, then forms, then logical pages. With 2 bands and 2 forms, page 4 is band 2
// of banded page 2 and still logical page 1; page 5 is band 1 of banded page 3, which starts
// logical page 2.
APXPrintOut::PageTerms APXPrintOut::pageTerms(int page) const {
  const TLabelSettings& s = Label.GetSettings();
  const int bands = s.bMultiband ? std::max(s.nBands, 1) : 1;
  PageTerms terms;
  terms.band = (page - 1) % bands + 1;
  terms.banded = (page + bands - 1) / bands;
  terms.logical = hasHeaderOrTail() ? terms.banded : (terms.banded - 1) / forms() + 1;
  return terms;
}

// With 8 labels a page, a count of 24 gives 3 copies, 20 gives 2 and 5 gives 1. With one label a
// page the count itself is the number of copies, and a count of 0 becomes 1.
int APXPrintOut::pageCopies() {
  // A step of identical labels that fills several pages is drawn once and repeated.
  const int count = Production.GetLabelData().nCopies;
  const int perPage = Production.GetLabelsPerPage();
  if (count <= 1 || perPage <= 1)
    return std::max(count, 1);
  return count < perPage ? 1 : count / perPage;
}

void APXPrintOut::applyPageCopies() {
  // With 3 copies on page 1, the printer's page loop goes on at page 4.
  nPageCopies = pageCopies();
  // The page loop goes on after the pages this one stands for.
  Printer.SetPrintedPages(nPageCopies);
}

// --- The run -------------------------------------------------------------------------------------

void APXPrintOut::BeginPrinting() {
  nPagesPrinted = 0;
  BeginPage(QRect());
  Job.PrintedCount = 0;
  const int perPage = Production.GetLabelsPerPage();
  // Skipping a whole page or more is dropped: with 8 labels a page, a skip of 7 stays and a skip
  // of 8 becomes 0.
  if (Job.SkipLabels >= perPage)
    Job.SkipLabels = 0;
  TSVisor& visor = Label.GetSupervisor();
  if (Job.ProdKind == TProdInfo::kUnlimited && Label.IsEndlessPrint()) {
    // A run without a natural end prints as many pages as the driver makes copies of one.
    QByteArray general = visor.GetGeneralData();
    // If the driver makes 999 copies of a page with 4 labels, the run becomes a fixed quantity of
    // 3996. The product is taken in 64 bits and limited to 1 up to INT32_MAX.
    const int64_t labels = int64_t{ByteRecord(general).i32(kGeneralMaxCopies)} * perPage;
    Job.ProdKind = TProdInfo::kFixedQuantity;
    Job.bUnlimited = false;
    Job.Quantity = static_cast<int32_t>(std::clamp<int64_t>(labels, 1, INT32_MAX));
  }
  EndPage();
  TempObjects.CreateTempPrintObjects(Label);
  TPrintout::BeginPrinting();
  TPrintDC* dc = GetPrintDC();
  if (dc && Job.bPurePrint && visor.IsVoraPrinter()) {
    QByteArray notice = PrintoutPackets::PurePrintNotice();
    // The driver's answer does not matter.
    visor.SendEscape(*dc, PrintoutPackets::kJobStartEscape, static_cast<int>(notice.size()), notice.data(), nullptr,
                     false);
  }
  // A run that cannot start has marked the printer's error: no page is printed.
  if (Production.BeginPrinting() != 0 || Printer.GetError() < 0) {
    bRunEnded = true;
    return;
  }
  // The first page is prepared here, so PrintPage must not ask Production for it again; it
  // recognises this case by a CurrentPage of -1.
  const int prepared = Production.PrepareNextPage(true);
  // A run without labels is no error: the quantity of 0 makes HasPage refuse the first page unless
  // a tail is pending.
  if (prepared == TProduction::kRunEndedEmpty) {
    bRunEnded = true;
    Job.ProdKind = TProdInfo::kFixedQuantity;
    Job.Quantity = 0;
  } else if (prepared < 0) {
    bRunEnded = true;
    fail();
  } else if (prepared > 0) {
    // The run ends within this page, so the answer is the number of labels and becomes the
    // quantity.
    Job.ProdKind = TProdInfo::kFixedQuantity;
    Job.Quantity = prepared;
    if (Production.GetLabelData().nCopies == 0)
      Production.GetLabelData().nCopies = 1;
  }
}

void APXPrintOut::EndPrinting() {
  // Production finishes first, while the temporary objects made in BeginPrinting still exist.
  Production.EndPrinting();
  NotePrintTime("End Print");
  TempObjects.DestroyTempPrintObjects();
}

// Relies on the state the previous page left behind: the job's count, the label's current form and
// bRunEnded. It has to be asked after a page is finished and before the next one begins.
bool APXPrintOut::HasPage(int page) {
  const PageTerms terms = pageTerms(page);
  const int current = hasHeaderOrTail() ? 1 : Label.GetCurrentPage();
  const int64_t formCount = forms();
  const bool fixed = Job.ProdKind == TProdInfo::kFixedQuantity;
  if (terms.banded < 1)
    return false;
  // The quantity is met. A later band of a page already begun still prints, and so does a pending
  // tail.
  if (Job.PrintedCount >= Job.Quantity && fixed && !Production.IsTailPending() && terms.band <= 1)
    return false;
  // Once the run has ended, the remaining forms of its last page still print: with 2 forms and
  // form 1 just done, the loop goes on; after form 2 it stops.
  if (bRunEnded && formCount <= current)
    return false;
  // Upper limit for a fixed quantity: 3 labels on 2 forms allow banded pages up to 6, or up to
  // Production's total of positions when that is larger.
  return !(terms.banded > Job.Quantity * formCount && terms.banded > Production.GetPositionsTotal() && fixed);
}

// Asks Production for the next labels and returns false when the page must not be printed. An
// answer of 0 means the run goes on, a negative one that it failed or has nothing left, and a
// positive one that it ends with this page.
bool APXPrintOut::startLogicalPage(bool setupCall) {
  const int prepared = Production.PrepareNextPage(false);
  if (prepared == 0)
    return true;
  bRunEnded = true;
  // The failures are told apart from the other negative answers first, because a run that has
  // merely ended must not mark the printer's error.
  if (prepared == TProduction::kInitFailed || prepared == TProduction::kUpdateFailed)
    return fail();
  if (prepared < 0) {
    // Nothing is left for this page: the page loop stops before the page starts, and the job's
    // quantity is what it printed.
    if (setupCall)
      Printer.SetPrintedPages(0);
    Job.ProdKind = TProdInfo::kFixedQuantity;
    Job.Quantity = Job.PrintedCount;
    return false;
  }
  // With 16 labels printed and an answer of 3, the quantity becomes 19, and mayPlace stops there.
  Job.ProdKind = TProdInfo::kFixedQuantity;
  Job.Quantity = Job.PrintedCount + prepared;
  if (Production.GetLabelData().nCopies == 0)
    Production.GetLabelData().nCopies = 1;
  return true;
}

// The elements of the first position are prepared ahead of the page, since their contents can
// change the label's length. A change is copied into JobDevMode and kept in bSizeChanged, which
// sendPageHeader reads.
bool APXPrintOut::followContentsLength() {
  TLabelSettings& s = Label.GetSettings();
  bSizeChanged = false;
  if (!s.bVariableLabelSize)
    return true;
  // Cleared before the elements are prepared, so that a flag still set afterwards comes from this
  // page's contents.
  s.bLabelSizeChanged = false;
  if (const int error = Production.PrepareElements(0)) {
    fail();
    ErrorHandler(error, Label.GetParent());
    return false;
  }
  if (!s.bLabelSizeChanged)
    return true;
  // The page takes the new length of the label's printer.
  const DevMode* current = Label.GetPrinter().GetSetup().GetDevMode();
  if (JobDevMode && current) {
    JobDevMode->setPaperWidth(current->paperWidth());
    JobDevMode->setPaperLength(current->paperLength());
  }
  bSizeChanged = true;
  return true;
}

// The printer's page loop calls this twice for a page: first with a rectangle at (-2, -2), which
// prepares without drawing, then with the real one. On the second call the logical page is already
// current, so Production is not asked again and the count returns to its value at the start of the
// page. An early return leaves the page undrawn.
void APXPrintOut::PrintPage(int page, QRect& rect, unsigned flags) {
  (void)flags;
  const bool setupCall = rect.left() == -2 && rect.top() == -2;
  const PageTerms terms = pageTerms(page);
  Terms = terms;
  // First page of the run, already prepared by BeginPrinting: it just becomes the current one.
  if (Job.CurrentPage == -1) {
    Job.CurrentPage = terms.logical;
    Job.PageStartCount = Job.PrintedCount;
    applyPageCopies();
  } else if (Job.CurrentPage == terms.logical) {
    // Another band, form or copy of the page prints the same labels again.
    Job.PrintedCount = Job.PageStartCount;
  } else {
    // The starting count is noted before anything is placed; later bands, forms and the drawing
    // call go back to it.
    Job.CurrentPage = terms.logical;
    Job.PageStartCount = Job.PrintedCount;
    if (!startLogicalPage(setupCall))
      return;
    applyPageCopies();
  }
  if (!followContentsLength())
    return;
  const PrinterOffsetScope offset(Label);
  if (setupCall)
    return;
  // Reached by the drawing call alone, so the set-up call adds nothing to the stock.
  Label.GetStockLink().AddStockPrinted(nPageCopies);
  if (Label.GetSupervisor().IsVoraPrinter()) {
    auto* dc = dynamic_cast<TVoraPrintDC*>(GetPrintDC());
    if (!dc || !printMakerPage(*dc))
      return;
  } else if (!printPlainPage(rect)) {
    return;
  }
  if (++nPagesPrinted == 1)
    NotePrintTime("After First Print");
}

// --- The label grid -----------------------------------------------------------------------------

bool APXPrintOut::mayPlace(int count, bool tailNext) const {
  // A fixed quantity of 10 lets a label through at count 9 and stops at 10. Two cases pass beyond
  // it: the position before was a tail label, or Production has reached its end and the mark is
  // not yet cleared. Other kinds of job have no limit here.
  return count < Job.Quantity || Job.ProdKind != TProdInfo::kFixedQuantity || tailNext || Production.IsEndReached();
}

// Returns -1 for a position that draws nothing. Without header or tail labels the filled positions
// share the page's form; with them the status itself is the form number.
int APXPrintOut::formOfPosition(int position, int pageForm) const {
  const int status = Production.GetStatusOfLabelOnPage(position);
  if (status == TProduction::kEmptyPosition)
    return -1;
  if (!hasHeaderOrTail())
    return pageForm;
  return status >= TProduction::kDataLabel && status <= TProduction::kTailLabel ? status : -1;
}

// Header and tail labels print without using up the quantity.
bool APXPrintOut::counts(int form) const { return hasHeaderOrTail() ? form == 1 : form != -1; }

// The offset in device units that puts a label in its grid place. With a label offset of 50, no
// page offset, a width of 1000 and a gap of 30, column 1 starts at 50 + 1030 = 1080 before
// conversion.
TPoint APXPrintOut::positionOffset(int column, int row) const {
  const TLabelSettings& s = Label.GetSettings();
  int64_t x = int64_t{s.LabelOffsetX} - s.PageOffsetX + column * (int64_t{s.LabelSizeX} + s.GapX);
  int64_t y = int64_t{s.LabelOffsetY} - s.PageOffsetY + row * (int64_t{s.LabelSizeY} + s.GapY);
  if (s.bMultiband && s.nBands > 1) {
    // Band b shows its part of the long label: the bands before it are moved off the page.
    const DevMode* devMode = Label.GetPrinter().GetSetup().GetDevMode();
    const bool landscape = devMode && devMode->orientation() == DevMode::DMORIENT_LANDSCAPE;
    // Neighbouring bands share the overlap. Upright, with a paper size of 2000 and an overlap of
    // 100, band 2 moves x back by 1900 and band 3 by 3800; in landscape y moves instead.
    const int64_t bandLength = landscape ? int64_t{s.PaperSizeY} - s.Overlap : int64_t{s.PaperSizeX} - s.Overlap;
    (landscape ? y : x) -= bandLength * (Terms.band - 1);
  }
  TXY& xy = Label.GetPrinterXY();
  // The sums are made in 64 bits and cut to half the 32-bit range before LPtoDP, which takes
  // 32-bit values here.
  const auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN / 2, INT32_MAX / 2)); };
  return TPoint(xy.LPtoDP(clamp(x), true), xy.LPtoDP(clamp(y), false));
}

// --- A page on any other printer ----------------------------------------------------------------

bool APXPrintOut::printPlainPage(const QRect& rect) {
  TLabelSettings& s = Label.GetSettings();
  const int savedCount = Job.PrintedCount;
  Label.SetCurrentPage(formOfPage(Terms.banded));
  // The back side works with its own label offset. The stored settings come back after the page,
  // so the next front page starts from the normal ones.
  if (s.IsLabelBackSide()) {
    s.StoreSettings();
    s.CalculateLabelOffset();
  } else {
    s.RestoreSettings();
  }
  // A printer without copies of single pages gets the page drawn again for each copy.
  TPrintDC* dc = GetPrintDC();
  bool drawn = dc != nullptr;
  for (int copy = 0; drawn && copy < nPageCopies; ++copy) {
    if (copy > 0) {
      // One drawing already adds nPageCopies for a label, so a redraw starts from the same count:
      // 8 labels in 3 copies add 24, not 72.
      Job.PrintedCount = savedCount;
      // The page loop starts the first copy's page and ends the last one's; the breaks between
      // copies are made here.
      drawn = dc->EndPage() > 0 && dc->StartPage() > 0;
    }
    drawn = drawn && drawPlainPage(rect);
  }
  // Further forms of these labels follow, so the count moves on only with the last form.
  if (Label.GetCurrentPage() < forms() && !hasHeaderOrTail())
    Job.PrintedCount = savedCount;
  s.RestoreSettings();
  // drawPlainPage has marked its own errors; a missing device context is marked here.
  return drawn || (dc == nullptr && fail());
}

bool APXPrintOut::drawPlainPage(const QRect& rect) {
  BeginPage(rect);
  const PrinterTransform printerTransform(Label);
  // QRect's right and bottom are the last points inside, so 1 is added for the outer edge: a width
  // of 100 from 0 has right 99 and clips at 100.
  const TRect clip(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
  const int pageForm = Label.GetCurrentPage();
  int position = 0;
  bool tailNext = false, drawn = true;
  WalkLabelPositions(Label.GetSettings(), [&](int column, int row) {
    if (!mayPlace(Job.PrintedCount, tailNext))
      return false;
    // The mark may have let this position past the quantity; clearing it keeps it from letting the
    // following ones through as well.
    if (Production.IsEndReached())
      Production.ClearEndReached();
    // Positions count from 1 here and from 0 in Production: with 2 skipped labels the first one
    // drawn is position 3, index 2.
    if (++position <= Job.SkipLabels)
      return true;
    if (const int error = Production.PrepareElements(position - 1)) {
      drawn = fail();
      ErrorHandler(error, Label.GetParent());
      return false;
    }
    Label.SetPrnOffset(positionOffset(column, row));
    const int form = formOfPosition(position - 1, pageForm);
    Label.SetCurrentPage(form);
    if (form != -1)
      Label.Paint(*GetPrintDC(), clip);
    if (counts(form))
      Job.PrintedCount += nPageCopies;
    // The page's form is put back after each label, because printPlainPage reads it to tell
    // whether further forms follow.
    Label.SetCurrentPage(pageForm);
    tailNext = hasHeaderOrTail() && Production.GetStatusOfLabelOnPage(position - 1) == TProduction::kTailLabel;
    return true;
  });
  EndPage();
  return drawn;
}

// --- A page on the maker's driver ---------------------------------------------------------------

bool APXPrintOut::PreparePage(bool first) {
  // Once the run has ended, Production is not asked again.
  if (bRunEnded)
    return false;
  const int prepared = Production.PrepareNextPage(first);
  if (prepared == TProduction::kRunEndedEmpty)
    return bRunEnded = true, false;
  if (prepared < 0)
    return bRunEnded = true, fail();
  // A positive answer: the run ended with this page.
  bRunEnded = prepared > 0;
  // Read after PrepareNextPage, since the copies come from the label count of the step just
  // prepared.
  nPageCopies = pageCopies();
  const int positions = Production.GetLabelsPerPage();
  for (int position = 0; position < positions; ++position)
    if (Production.GetStatusOfLabelOnPage(position) != TProduction::kEmptyPosition)
      return true;
  // Nothing is left of the labels asked for; a session may ask for more.
  return false;
}

bool APXPrintOut::PrintPreparedPage(TVoraPrintDC& dc) {
  const PrinterOffsetScope offset(Label);
  // Band and form left over from an earlier PrintPage must not affect this page's offsets.
  Terms = PageTerms();
  Label.GetStockLink().AddStockPrinted(nPageCopies);
  return printMakerPage(dc);
}

// The driver runs the page in cycles. A query without a buffer tells how many table entries the
// next cycle has; 0 ends the page and a negative value is a failure. The cycles go over the same
// labels for different print kinds, so the job's count stays still until the last one is done.
bool APXPrintOut::printMakerPage(TVoraPrintDC& dc) {
  TSVisor& visor = Label.GetSupervisor();
  if (!visor.IsVoraPrinter())
    return fail();
  if (DeskTop.bExportingToForm || DeskTop.bExportingToTerminal)
    sendExportHeader(dc);
  const int savedCount = Job.PrintedCount;
  Label.SetCurrentPage(formOfPage(Terms.banded));
  sendPageHeader(dc);
  int count = Job.PrintedCount;
  int required = 0;
  bool printed = visor.SendEscape(dc, kProductionQuery, 0, nullptr, &required, false) >= 0 && required >= 0;
  while (printed && required != 0) {
    // Each cycle starts again from the job's count: at 16 printed and 8 labels on the page, every
    // cycle that places labels ends at 24, and the page adds 8 however many cycles it took.
    count = Job.PrintedCount;
    printed = runCycle(dc, required, count) &&
              visor.SendEscape(dc, kProductionQuery, 0, nullptr, &required, false) >= 0 && required >= 0;
  }
  if (!printed) {
    // The page ends at once; the job's count stays as it was before the page.
    Job.PrintedCount = savedCount;
    return fail();
  }
  // Cleared after the last cycle, because the earlier ones walk the same positions and mayPlace
  // needs the mark in them too.
  if (Production.IsEndReached())
    Production.ClearEndReached();
  // A page whose last cycle placed nothing still counts as one label.
  if (Job.PrintedCount == count && !hasHeaderOrTail())
    ++Job.PrintedCount;
  else
    Job.PrintedCount = count;
  // Another form of the same labels follows, so they are not counted yet.
  if (Label.GetCurrentPage() < forms() && !hasHeaderOrTail())
    Job.PrintedCount = savedCount;
  return true;
}

void APXPrintOut::sendExportHeader(TVoraPrintDC& dc) {
  QByteArray bytes(kExportHeaderSize, '\0');
  const ByteRecord record(bytes);
  record.setI16(0, kExportHeaderSize);
  record.setI16(2, DeskTop.bExportingToForm ? 1 : 0);
  // Overwrites bytes in place and cuts longer text to the field, so the block keeps its size. A
  // 20-character name in the 15-byte field loses its last 5.
  const auto put = [&bytes](int offset, int field, const QByteArray& text) {
    bytes.replace(offset, std::min<qsizetype>(text.size(), field), text.left(field));
  };
  if (DeskTop.bExportingToTerminal) {
    const QByteArray escapes(2, '\x1b');
    put(4, 16, escapes + "#003999");
    put(20, 32, escapes + "#003998");
    put(52, 32, escapes + "#003997");
  } else {
    const QString path = Label.GetDocPath();
    // Only the last suffix is dropped: "box.v2.lbl" gives "box.v2".
    const QByteArray name = QFileInfo(path).completeBaseName().toLocal8Bit();
    put(4, 15, path.isEmpty() || name.isEmpty() ? QByteArray("NEWLABEL") : name);
  }
  if (DeskTop.bExportingToForm)
    record.setI16(kExportHeaderVariant, static_cast<int16_t>(DeskTop.nExportVariant));
  // The driver's answer does not matter.
  Label.GetSupervisor().SendEscape(dc, kExportHeaderEscape, kExportHeaderSize, bytes.data(), nullptr, false);
}

void APXPrintOut::sendPageHeader(TVoraPrintDC& dc) {
  const int positions = Production.GetLabelsPerPage();
  int filled = 0;
  for (int position = 0; position < positions; ++position)
    filled += Production.GetStatusOfLabelOnPage(position) != TProduction::kEmptyPosition;
  const TLabelSettings& settings = Label.GetSettings();
  // The engine's block carries its step's label count; the page goes with its page copies.
  PrintoutPackets::PageHeader& header = Production.GetLabelData();
  const int labels = header.nCopies;
  // The header goes out with page copies, then gets its label count back, since pageCopies divides
  // that count: with 24 labels at 8 a page, 3 is sent and 24 restored.
  header.nCopies = nPageCopies;
  // Set when the page differs from a plain full one: empty positions, a changed skip, a new layout
  // or length, or bands.
  header.bIncomplete = filled < positions || Job.SkippedLabels != Job.SkipLabels || Production.HasLayoutChanged() ||
                       bSizeChanged || (settings.bMultiband && settings.nBands >= 1);
  header.bRFIDRead = Label.GetRFIDRead();
  QByteArray bytes = header.ToBytes();
  header.nCopies = labels;
  // The driver's answer does not matter.
  Label.GetSupervisor().SendEscape(dc, PrintoutPackets::kPageHeaderEscape, static_cast<int>(bytes.size()), bytes.data(),
                                   nullptr, false);
}

bool APXPrintOut::runCycle(TVoraPrintDC& dc, int required, int& count) {
  // Room for the number of entries the first query told. With 5 entries the second query passes 15
  // bytes, as an entry is packed to 3.
  std::vector<vdmProdQuery> items(static_cast<std::size_t>(required));
  int filled = 0;
  if (Label.GetSupervisor().SendEscape(dc, kProductionQuery, required * static_cast<int>(sizeof(vdmProdQuery)),
                                       items.data(), &filled, false) < 0)
    return false;
  // Limits what the driver reports to the buffer's size, so later reads stay inside the table.
  filled = std::clamp(filled, 0, required);
  const auto asked = [&items, filled](int key) { return PrinterVariableRecord::IsRequired(items.data(), filled, key); };
  // Variable values go to the driver before the labels of the same cycle are printed.
  if ((asked(PrinterVariableRecord::kOtherVariables) || asked(PrinterVariableRecord::kPrinterCounter) ||
       asked(PrinterVariableRecord::kFunctionOutput)) &&
      !sendVariableRecords(dc, items.data(), filled))
    return false;
  // A cycle that asks for the printer's clock sends the clock records and places no labels, so
  // count is unchanged.
  if (asked(PrinterVariableRecord::kPrinterClock))
    return sendClockRecords(dc);
  return printPositions(dc, items.data(), filled, count);
}

bool APXPrintOut::printPositions(TVoraPrintDC& dc, const vdmProdQuery* items, int itemCount, int& count) {
  TLabelSettings& s = Label.GetSettings();
  // The page is walked twice only when the double-sided web holds more than one label; otherwise
  // one walk gives each label its back offset as well.
  const int sides = s.bDoubleSided && (s.WebX > 1 || s.WebY > 1) ? 2 : 1;
  const int savedSide = s.CurrentSide;
  // Begins from the front's settings even when the label stands on its back side.
  if (s.IsLabelBackSide())
    s.RestoreSettings();
  const int cycleStart = count;
  bool printed = true;
  for (int side = 0; printed && side < sides; ++side) {
    s.CurrentSide = side;
    if (s.IsLabelBackSide()) {
      // The back carries the same labels as the front, so 8 labels on two sides count as 8, not
      // 16.
      count = cycleStart;
      s.StoreSettings();
      s.CalculateLabelOffset();
    }
    printed = printSide(dc, items, itemCount, side, sides, count);
  }
  // The side goes back to what it was before the cycle, along with the front's settings if that
  // was the front.
  s.CurrentSide = savedSide;
  if (savedSide == 0)
    s.RestoreSettings();
  return printed;
}

// Walks the grid for one side and advances the caller's count, not the job's, because a later
// cycle may have to place the same labels again. Returning false from the walk's function stops
// it; printed tells whether that was a failure or just the end of the labels.
bool APXPrintOut::printSide(TVoraPrintDC& dc, const vdmProdQuery* items, int itemCount, int side, int sides,
                            int& count) {
  TLabelSettings& s = Label.GetSettings();
  const int pageForm = Label.GetCurrentPage();
  // The back of each label gets its own offset when the printer prints both sides of one label.
  const bool backOffset = s.bDoubleSided && ((side == 0 && sides == 1) || (side == 1 && sides == 2));
  int position = 0;
  bool tailNext = false, printed = true;
  WalkLabelPositions(s, [&](int column, int row) {
    if (!mayPlace(count, tailNext))
      return false;
    if (++position <= Job.SkipLabels)
      return true;
    if (const int error = Production.PrepareElements(position - 1)) {
      // The printer's error is not marked here: the false result travels up to printMakerPage,
      // which marks it.
      printed = false;
      ErrorHandler(error, Label.GetParent());
      return false;
    }
    Label.SetPrnOffset(positionOffset(column, row));
    if (backOffset) {
      // On the front the back's offset is worked out under temporary settings, restored right
      // after. On side 1 printPositions has already switched to them.
      if (side == 0) {
        s.StoreSettings();
        s.CalculateLabelOffset();
      }
      Label.SetBackPrnOffset(positionOffset(column, row));
      if (side == 0)
        s.RestoreSettings();
    }
    const int form = formOfPosition(position - 1, pageForm);
    Label.SetCurrentPage(form);
    // The label's elements print by the form and side being printed.
    const int printedPage = Label.GetPrintPage(), printedSide = Label.GetPrintSide();
    Label.SetPrintPosition(form, side);
    // A position without a form counts as drawn, so an empty place does not fail the page. A
    // nonzero result from PrintLabel does, and ends the walk.
    const bool drawn = form == -1 || Label.PrintLabel(dc, items, itemCount, LabelPositionNumber(s, column, row)) == 0;
    Label.SetPrintPosition(printedPage, printedSide);
    if (drawn && counts(form))
      count += nPageCopies;
    // The next position and printMakerPage's check for further forms both need the page's own form
    // again.
    Label.SetCurrentPage(pageForm);
    tailNext = hasHeaderOrTail() && Production.GetStatusOfLabelOnPage(position - 1) == TProduction::kTailLabel;
    printed = drawn;
    return drawn;
  });
  return printed;
}
