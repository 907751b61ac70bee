#include "printing/APXPrintOut.h"

#include "label/TLabel.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrintDC.h"
#include "printer/vdmProdQuery.h"
#include "printing/PrinterVariableRecords.h"
#include "printing/PrintoutPackets.h"

#include <algorithm>
#include <vector>

namespace {
int PrintoutLabelsPerPage(const TLabel& label) { return label.GetLabelsAcross() * label.GetLabelsDown(); }
} // namespace

APXPrintOut::APXPrintOut(TLabel& label, TVoraBasePrinter& printer, TProdInfo& job, TPrintType type, const QString& title)
    : TPrintout(title), Label(label), Printer(printer), Production(label, type, job, PrintoutLabelsPerPage(label)) {}

APXPrintOut::~APXPrintOut() = default;

bool APXPrintOut::fail() {
  Printer.SetError(TVoraBasePrinter::SP_ERROR);
  return false;
}

bool APXPrintOut::PreparePage(bool first) {
  if (bEnded)
    return false;
  const int prepared = Production.PrepareNextPage(first);
  if (prepared == TProduction::kRunEndedEmpty)
    return bEnded = true, false;
  if (prepared < 0)
    return bEnded = true, fail();
  // A positive answer: the run ended with this page.
  bEnded = prepared > 0;
  nPageCopies = pageCopies();
  const int positions = Production.GetLabelsPerPage();
  for (int position = 0; position < positions; ++position)
    if (Production.GetStatusOfLabelOnPage(position) != TProduction::kEmptyPosition)
      return true;
  // Nothing is left of the labels asked for; a session may ask for more.
  return false;
}

int APXPrintOut::pageCopies() {
  // A step of identical labels that fills several pages is drawn once and repeated.
  const int count = Production.GetLabelData().nCopies;
  const int perPage = Production.GetLabelsPerPage();
  if (count <= 1 || perPage <= 1)
    return std::max(count, 1);
  return count < perPage ? 1 : count / perPage;
}

void APXPrintOut::BeginPrinting() {
  // A run that cannot start has marked the printer's error: no page is printed.
  if (Production.BeginPrinting() != 0) {
    bEnded = true;
    return;
  }
  TPrintDC* dc = GetPrintDC();
  TSVisor& visor = Label.GetSupervisor();
  if (!dc || !Production.GetProdInfo().bPurePrint || !visor.IsVoraPrinter())
    return;
  QByteArray notice = PrintoutPackets::PurePrintNotice();
  // The driver's answer does not matter.
  visor.SendEscape(*dc, PrintoutPackets::kJobStartEscape, static_cast<int>(notice.size()), notice.data(), nullptr, false);
}

bool APXPrintOut::HasPage(int page) { return PreparePage(page == 1); }

void APXPrintOut::EndPrinting() { Production.EndPrinting(); }

void APXPrintOut::PrintPage(int page, QRect& rect, unsigned flags) {
  (void)page, (void)flags;
  // The set-up call before the page starts has nothing to change.
  if (rect.left() == -2)
    return;
  auto* dc = dynamic_cast<TVoraPrintDC*>(GetPrintDC());
  if (!dc)
    fail();
  else
    PrintPreparedPage(*dc);
}

bool APXPrintOut::PrintPreparedPage(TVoraPrintDC& dc) {
  TSVisor& visor = Label.GetSupervisor();
  if (!visor.IsVoraPrinter())
    return fail();
  const TPoint savedOffset = Label.GetPrnOffset();
  sendPageHeader(dc);
  int required = 0;
  bool printed = visor.SendEscape(dc, kProductionQuery, 0, nullptr, &required, false) >= 0 && required >= 0;
  while (printed && required != 0) {
    printed = runCycle(dc, required) &&
              visor.SendEscape(dc, kProductionQuery, 0, nullptr, &required, false) >= 0 && required >= 0;
  }
  Label.SetPrnOffset(savedOffset);
  if (!printed)
    return fail();
  Label.AddStockPrinted(nPageCopies);
  return true;
}

void APXPrintOut::sendPageHeader(TVoraPrintDC& dc) {
  const TProdInfo& job = Production.GetProdInfo();
  const int positions = Production.GetLabelsPerPage();
  int filled = 0;
  for (int position = 0; position < positions; ++position)
    filled += Production.GetStatusOfLabelOnPage(position) != TProduction::kEmptyPosition;
  const TLabelSettings& settings = Label.GetSettings();
  // The engine's block carries its step's label count; the page goes with its page copies.
  PrintoutPackets::PageHeader& header = Production.GetLabelData();
  const int labels = header.nCopies;
  header.nCopies = nPageCopies;
  header.bIncomplete = filled < positions || job.SkippedLabels != job.SkipLabels ||
                       (settings.bMultiband && settings.nBands >= 1);
  header.bRFIDRead = Label.GetRFIDRead();
  QByteArray bytes = header.ToBytes();
  header.nCopies = labels;
  // The driver's answer does not matter.
  Label.GetSupervisor().SendEscape(dc, PrintoutPackets::kPageHeaderEscape, static_cast<int>(bytes.size()), bytes.data(),
                                   nullptr, false);
}

bool APXPrintOut::runCycle(TVoraPrintDC& dc, int required) {
  std::vector<vdmProdQuery> items(static_cast<std::size_t>(required));
  int filled = 0;
  if (Label.GetSupervisor().SendEscape(dc, kProductionQuery, required * static_cast<int>(sizeof(vdmProdQuery)),
                                       items.data(), &filled, false) < 0)
    return false;
  filled = std::clamp(filled, 0, required);
  const auto asked = [&items, filled](int key) { return PrinterVariableRecord::IsRequired(items.data(), filled, key); };
  if ((asked(PrinterVariableRecord::kOtherVariables) || asked(PrinterVariableRecord::kPrinterCounter) ||
       asked(PrinterVariableRecord::kFunctionOutput)) &&
      !sendVariableRecords(dc, items.data(), filled))
    return false;
  if (asked(PrinterVariableRecord::kPrinterClock))
    return sendClockRecords(dc);
  return printPositions(dc, items.data(), filled);
}

bool APXPrintOut::printPositions(TVoraPrintDC& dc, const vdmProdQuery* items, int count) {
  const int positions = Production.GetLabelsPerPage();
  for (int position = 0; position < positions; ++position) {
    if (Production.GetStatusOfLabelOnPage(position) == TProduction::kEmptyPosition)
      continue;
    if (Production.PrepareElements(position) != 0)
      return false;
    const QPoint offset = positionOffset(position);
    Label.SetPrnOffset(TPoint(offset.x(), offset.y()));
    if (Label.PrintLabel(dc, items, count, position) != 0)
      return false;
  }
  return true;
}

QPoint APXPrintOut::positionOffset(int position) const {
  const TLabelSettings& settings = Label.GetSettings();
  const int across = Label.GetLabelsAcross();
  const int32_t left = settings.LabelOffsetX + (position % across) * (settings.LabelSizeX + settings.GapX);
  const int32_t top = settings.LabelOffsetY + (position / across) * (settings.LabelSizeY + settings.GapY);
  TXY& xy = const_cast<TLabel&>(Label).GetPrinterXY();
  return QPoint(xy.LPtoDP(left, true), xy.LPtoDP(top, false));
}
