#include "outside/vprint/TVoraBasePrinter.h"

#include "outside/vprint/DriverPapers.h"
#include "outside/vprint/VPrinterDialogs.h"
#include "platform/DeviceCaps.h"
#include "platform/MessageBox.h"
#include "platform/OfficePrinter.h"
#include "platform/Spooler.h"
#include "platform/StopSignals.h"
#include "platform/TPrintDC.h"
#include "platform/TPrintout.h"

#include <algorithm>
#include <climits>

TPrintTarget::TPrintTarget() = default;
TPrintTarget::TPrintTarget(TPrintTarget&&) noexcept = default;
TPrintTarget& TPrintTarget::operator=(TPrintTarget&&) noexcept = default;
TPrintTarget::~TPrintTarget() = default;

TPrintTarget TPrintTarget::Of(const TPrintSetup& setup) {
  TPrintTarget target;
  const DevMode* devMode = setup.GetDevMode();
  if (!devMode) return target;
  target.driver = Spooler::CreateDriver(setup.GetDeviceName(), *devMode);
  if (target.driver) return target;
  const QSizeF paper = devMode->paperWidth() > 0 && devMode->paperLength() > 0
                          ? QSizeF(devMode->paperWidth() / 10.0, devMode->paperLength() / 10.0)
                          : QSizeF();
  target.printer = MakeOfficePrinter(setup.GetDeviceName(), paper,
                                     devMode->orientation() == DevMode::DMORIENT_LANDSCAPE, setup.Copies);
  return target;
}

namespace {
// The device context of the set-up's printer, owning what it draws through. The target is a base
// so that it is built before, and destroyed after, the context that refers to it.
class SetupContext : private TPrintTarget, public TPrintDC {
public:
  explicit SetupContext(TPrintTarget target)
      : TPrintTarget(std::move(target)), TPrintDC(TPrintTarget::driver.get(), TPrintTarget::printer.get()) {}
};
}  // namespace

TVoraBasePrinter::TVoraBasePrinter(void* application) { (void)application; }

void TVoraBasePrinter::SetPrinter(const QString& driver, const QString& device, const QString& output) {
  setup_.SetDevNames(driver, device, output);
  DevMode devMode;
  const bool known = Spooler::DocumentProperties(device, &devMode, nullptr, Spooler::DM_OUT_BUFFER) == Spooler::IDOK;
  setup_.SetDevMode(known ? &devMode : nullptr);
  setup_.Error = known ? 0 : kPrinterNotFound;
}

int TVoraBasePrinter::ExecPrintDialog(HWND window) {
  PrintSetupDialog* dialog = InstalledPrintSetupDialog();
  const DevMode* devMode = setup_.GetDevMode();
  TPrintSetupChoice choice{setup_.GetDeviceName(), devMode ? devMode->paperSize() : 0, devMode ? devMode->orientation() : 0};
  if (!dialog || !dialog->Choose(window, setup_, choice))
    return IDCANCEL;
  TakeSetupChoice(choice);
  return IDOK;
}

void TVoraBasePrinter::TakeSetupChoice(const TPrintSetupChoice& choice) {
  if (choice.device.compare(setup_.GetDeviceName(), Qt::CaseInsensitive) != 0) {
    const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(choice.device);
    const std::optional<PrinterInfo> info = handle ? Spooler::GetPrinter(*handle) : std::nullopt;
    SetPrinter(QStringLiteral("winspool"), info ? info->name : choice.device, info ? info->port : QString());
  }
  const DevMode* current = setup_.GetDevMode();
  if (!current)
    return;
  DevMode wanted = *current;
  if (choice.orientation > 0)
    wanted.setOrientation(choice.orientation);
  if (choice.paper > 0 && choice.paper != wanted.paperSize()) {
    wanted.setPaperSize(choice.paper);
    for (const DriverPaper& paper : DriverPapers(setup_.GetDeviceName(), current))
      if (paper.id == choice.paper && paper.hasSize) {
        wanted.setPaperWidth(paper.width);
        wanted.setPaperLength(paper.length);
      }
  }
  DevMode accepted;
  if (Spooler::DocumentProperties(setup_.GetDeviceName(), &accepted, &wanted,
                                  Spooler::DM_IN_BUFFER | Spooler::DM_OUT_BUFFER) == Spooler::IDOK)
    setup_.SetDevMode(&accepted);
}

void TVoraBasePrinter::AbortPrinting() {
  aborted_ = true;
  error_ = SP_APPABORT;
}

namespace {
TVoraBasePrinter::AbortWindowFactory& AbortWindows() {
  static TVoraBasePrinter::AbortWindowFactory factory;
  return factory;
}
}  // namespace

void TVoraBasePrinter::SetAbortWindowFactory(AbortWindowFactory factory) { AbortWindows() = std::move(factory); }

std::unique_ptr<TAbortWindow> TVoraBasePrinter::CreateAbortWindow(void* window, TPrintout& printout) {
  (void)printout;
  return AbortWindows() ? AbortWindows()(*this, window) : nullptr;
}

void TVoraBasePrinter::BeginJob() {
  error_ = 0;
  errorReason_.clear();
  aborted_ = false;
  userAbort_ = false;
  reported_ = false;
  printedPages_ = 0;
  pagesHandedOver_ = 0;
}

bool TVoraBasePrinter::TakeStopRequest() {
  if (!StopSignals::Requested())
    return false;
  if (!aborted_)
    errorReason_ = QStringLiteral("The program was asked to stop (%1); %2").arg(QLatin1String(StopSignals::SignalName()), HandedOver(pagesHandedOver_));
  userAbort_ = aborted_ = true;
  return true;
}

QString TVoraBasePrinter::HandedOver(int pages) {
  return pages > 0 ? QStringLiteral("%1 pages of this print had been handed over to the printer.").arg(pages)
                   : QStringLiteral("nothing of this print had been handed over to the printer.");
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
  if (!errorReason_.isEmpty()) text += QLatin1Char(' ') + errorReason_;
  if (silentError_) silentErrors_.append(text);
  return text;
}

bool TVoraBasePrinter::DeliverDocument() {
  QString reason;
  if (!delivery_ || delivery_(&reason)) return true;
  SetError(SP_ERROR, reason);
  return false;
}

namespace {
TVoraBasePrinter::PageBreak& PageBreaks() {
  static TVoraBasePrinter::PageBreak pageBreak;
  return pageBreak;
}
}  // namespace

void TVoraBasePrinter::SetPageBreak(PageBreak pageBreak) { PageBreaks() = std::move(pageBreak); }

void TVoraBasePrinter::BetweenPages() {
  if (PageBreaks()) PageBreaks()(*this);
}

namespace {
// A failed call of the device context: its result, and the context's reason as the job's.
int DeviceFailure(TVoraBasePrinter& printer, const TPrintDC& dc, int result) {
  if (result <= 0) printer.SetError(result < 0 ? result : TVoraBasePrinter::SP_ERROR, dc.LastError());
  return result;
}
}  // namespace

bool TVoraBasePrinter::EndDocument(TPrintDC& dc, int pages) {
  if (const int ended = dc.EndDoc(); ended < 0) DeviceFailure(*this, dc, ended);
  else if (DeliverDocument()) {
    pagesHandedOver_ += pages;
    return true;
  }
  dc.TakeBackDocument();
  return false;
}

std::unique_ptr<TPrintDC> TVoraBasePrinter::CreatePrintDC(const TPrintSetup& setup) {
  TPrintTarget target = TPrintTarget::Of(setup);
  if (!target.IsUsable()) return nullptr;
  return std::make_unique<SetupContext>(std::move(target));
}

void TVoraBasePrinter::SetJobSplit(bool split, int pages) {
  splitJob_ = split && pages > 0;
  splitPages_ = pages;
}

unsigned TVoraBasePrinter::CalcBandingFlags(const TPrintDC& dc) const {
  (void)dc;
  return TPrintout::pfBoth;
}

void TVoraBasePrinter::SetPageSizes(const TPrintDC& dc) {
  pageSize_ = QSize(dc.GetDeviceCaps(DeviceCaps::HORZRES), dc.GetDeviceCaps(DeviceCaps::VERTRES));
}

bool TVoraBasePrinter::Print(void* window, TPrintout& printout, bool prompt, const DCFactory& createDC, bool progress) {
  (void)prompt;
  // A signal to end the program stops the job as Cancel does.
  const StopSignals stopSignals;
  BeginJob();
  std::unique_ptr<TPrintDC> dc = createDC ? createDC(setup_) : CreatePrintDC(setup_);
  if (!dc) {
    SetError(SP_ERROR, QStringLiteral("The printer %1 cannot be used now; it may have been removed.").arg(setup_.GetDeviceName()));
    return false;
  }
  dc->SetSpoolerWait(spoolerWait_);
  SetPageSizes(*dc);
  printout.SetPrintParams(dc.get(), pageSize_);
  int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
  printout.GetDialogInfo(minPage, maxPage, fromPage, toPage);
  if (fromPage < 1) fromPage = 1;
  if (toPage < fromPage) toPage = INT_MAX;

  const std::unique_ptr<TAbortWindow> abortWindow = progress ? CreateAbortWindow(window, printout) : nullptr;
  printout.BeginPrinting();
  // A printout whose run could not start has marked the error: no document is opened for it. A
  // stop asked for while it started (waiting for another run's lock) ends the job here.
  if (error_ >= 0 && !TakeStopRequest())
    error_ = DeviceFailure(*this, *dc, dc->StartDoc(printout.GetTitle(), autoPort_));
  if (error_ > 0) {
    printout.BeginDocument(fromPage, toPage, TPrintout::pfBoth);
    int pagesInDocument = 0;
    // A page may stand for several (the printed-pages count): the loop goes on after them.
    for (int64_t page = fromPage; page <= toPage && !aborted_ && error_ > 0 && printout.HasPage(int(page));
         page += std::max(printedPages_, 1)) {
      if (splitJob_ && pagesInDocument == splitPages_) {
        // A stop asked for while the document was handed over ends the job after it.
        if (!EndDocument(*dc, pagesInDocument) || TakeStopRequest()) break;
        error_ = DeviceFailure(*this, *dc, dc->StartDoc(printout.GetTitle(), autoPort_));
        pagesInDocument = 0;
        if (error_ <= 0) break;
      }
      if (abortWindow) abortWindow->ShowPage(int(page), printout.PageCount());
      // The set-up call lets the printout apply copies and DEVMODE changes before the page starts.
      printedPages_ = 1;
      QRect setupRect(-2, -2, 0, 0);
      printout.PrintPage(int(page), setupRect, TPrintout::pfBoth);
      // No page to print: the run ended before this page started.
      if (aborted_ || error_ <= 0 || printedPages_ == 0) break;
      error_ = DeviceFailure(*this, *dc, dc->StartPage());
      if (error_ <= 0) break;
      QRect pageRect(QPoint(0, 0), pageSize_);
      printout.PrintPage(int(page), pageRect, CalcBandingFlags(*dc));
      if (const int ended = dc->EndPage(); ended < 0 && error_ > 0) DeviceFailure(*this, *dc, ended);
      ++pagesInDocument;
      // Cancel in the abort window stops the job after its page; so may a call answered here, and
      // a signal to end the program.
      BetweenPages();
      TakeStopRequest();
      if (userAbort_) aborted_ = true;
    }
    printout.EndDocument();
    // The output is complete only once delivered; a job whose output could not be written or did
    // not arrive failed, and the printer takes back what it printed of it. A document handed over
    // ends the job well, whenever a stop is asked for meanwhile; one that was not stops it.
    if (aborted_ || error_ <= 0) dc->AbortDoc();
    else if (!EndDocument(*dc, pagesInDocument)) TakeStopRequest();
  }
  printout.EndPrinting();
  if (aborted_) error_ = userAbort_ ? SP_USERABORT : SP_APPABORT;
  else if (error_ == 0) error_ = SP_ERROR;
  return error_ > 0;
}
