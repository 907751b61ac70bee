#pragma once
// The printer base class of the maker's printer library: the print set-up record (driver, device
// and output names, copies, flags and the current DEVMODE), the choice of printer through the
// spooler layer, the label-driver mode, and the error and abort state of a print job.

#include "platform/DevMode.h"
#include "platform/OfficePrinter.h"
#include "platform/SpoolerJobWatch.h"
#include "platform/WindowHandle.h"

#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class PrinterDriver;
class TPrintDC;
class TPrintout;

// The print set-up data of the class library's print dialog.
class TPrintSetup {
public:
  // Flags of the print dialog: the set-up variant, and the device context and default printer a
  // dialog could return instead of showing itself.
  static constexpr uint32_t PD_PRINTSETUP = 0x40;
  static constexpr uint32_t PD_RETURNDC = 0x100;
  static constexpr uint32_t PD_RETURNDEFAULT = 0x400;

  uint32_t Flags = 0;
  int Copies = 1;
  int Error = 0;

  const QString& GetDriverName() const { return driverName_; }
  const QString& GetDeviceName() const { return deviceName_; }
  const QString& GetOutputName() const { return outputName_; }
  void SetDevNames(const QString& driver, const QString& device, const QString& output) {
    driverName_ = driver, deviceName_ = device, outputName_ = output;
  }
  // The current DEVMODE, null when the printer is not usable.
  const DevMode* GetDevMode() const { return devMode_ ? &*devMode_ : nullptr; }
  DevMode* GetDevMode() { return devMode_ ? &*devMode_ : nullptr; }
  // Takes a copy of the block; null clears it.
  void SetDevMode(const DevMode* devMode) {
    if (devMode) devMode_ = *devMode;
    else devMode_.reset();
  }

private:
  QString driverName_;
  QString deviceName_;
  QString outputName_;
  std::optional<DevMode> devMode_;
};

// What a printer device context of a set-up draws through: the printer's own driver (virtual label
// printers) or the office printer (CUPS queues); neither when the printer cannot print.
struct TPrintTarget {
  TPrintTarget();
  TPrintTarget(TPrintTarget&&) noexcept;
  TPrintTarget& operator=(TPrintTarget&&) noexcept;
  ~TPrintTarget();
  static TPrintTarget Of(const TPrintSetup& setup);
  bool IsUsable() const { return driver || printer; }

  std::unique_ptr<PrinterDriver> driver;
  std::unique_ptr<OfficePrinter> printer;
};

class TVoraBasePrinter;

// The abort window of a job, which the user interface fills in: it shows the page being printed,
// and its Cancel makes the printer's context the user-abort context (TVoraBasePrinter::UserAbortDC).
class TAbortWindow {
public:
  virtual ~TAbortWindow() = default;
  // Shows the page number, and the number of pages when it is known (pages 0: not known), and lets
  // the window take its user's input.
  virtual void ShowPage(int page, int pages) = 0;
};

class TVoraBasePrinter {
public:
  // Error codes of a print job, as the class library reports them (SP_ERROR family).
  static constexpr int SP_ERROR = -1;
  static constexpr int SP_APPABORT = -2;
  static constexpr int SP_USERABORT = -3;
  static constexpr int SP_OUTOFDISK = -4;
  // The set-up's error after SetPrinter named no installed printer (the common dialog's code).
  static constexpr int kPrinterNotFound = 0x100B;

  explicit TVoraBasePrinter(void* application = nullptr);
  virtual ~TVoraBasePrinter() = default;

  TPrintSetup& GetSetup() { return setup_; }
  const TPrintSetup& GetSetup() const { return setup_; }

  // Selects a printer; afterwards the set-up holds its DEVMODE from the spooler, or none (and the
  // error kPrinterNotFound) when no installed printer has that device name.
  void SetPrinter(const QString& driver, const QString& device, const QString& output);

  // The print set-up dialog (VPrinterDialogs.h): on OK the set-up takes the chosen printer, with
  // its DEVMODE from the spooler when another one was chosen, and the chosen paper and
  // orientation as its driver accepts them. IDOK, or IDCANCEL (also without a dialog installed).
  virtual int ExecPrintDialog(HWND window);

  void SetVoraMode(bool voraDriver) { voraMode_ = voraDriver; }
  bool GetVoraMode() const { return voraMode_; }

  int GetError() const { return error_; }
  void SetError(int error) { error_ = error; }
  // Sets the error with what went wrong in words (the spooler's answer, the file that could not be
  // written); ReportError adds it to the error's text.
  void SetError(int error, const QString& reason) {
    error_ = error;
    errorReason_ = reason;
  }
  const QString& GetErrorReason() const { return errorReason_; }
  bool WasPrintingAborted() const { return aborted_; }
  // Stops the running job at its next page; the job ends with SP_APPABORT.
  void AbortPrinting();
  // With silent errors set, reported errors are collected (SilentErrors) instead of shown.
  void SetSilentError(bool silent) { silentError_ = silent; }
  bool GetSilentError() const { return silentError_; }
  // Reports an error of the last job once; returns its text, empty when there is none to report.
  QString ReportError();
  QStringList SilentErrors() const { return silentErrors_; }
  void ClearSilentErrors() { silentErrors_.clear(); }

  // The abort window's maker, set by the user interface; without one no window is shown.
  // The window is the handle Print was given: the abort window belongs to its main window.
  using AbortWindowFactory = std::function<std::unique_ptr<TAbortWindow>(TVoraBasePrinter& printer, void* window)>;
  static void SetAbortWindowFactory(AbortWindowFactory factory);
  // The abort window of a job printed with progress; null without a user interface.
  std::unique_ptr<TAbortWindow> CreateAbortWindow(void* window, TPrintout& printout);
  // The abort window's Cancel: the running job stops after its current page, aborted by the user.
  void UserAbortDC() { userAbort_ = true; }
  bool IsUserAbort() const { return userAbort_; }

  void SetPrintedPages(int pages) { printedPages_ = pages; }
  int GetPrintedPages() const { return printedPages_; }

  // Starts a job: clears the error and its reason, the abort flag and the reported mark.
  void BeginJob();

  // What completes a job's output once the device ended its document, before the printout ends:
  // a print to file is put in place or appended to its target. False with the reason fails the
  // job (the printout then ends as after any failed job). None by default.
  using DocumentDelivery = std::function<bool(QString* reason)>;
  void SetDocumentDelivery(DocumentDelivery delivery) { delivery_ = std::move(delivery); }
  // Runs the delivery of the document just ended; a failure becomes the job's error.
  bool DeliverDocument();
  // Ends the context's document of that many pages and delivers it; a document that could not be
  // ended (its output not written) or delivered is taken back from the printer, and fails the job.
  bool EndDocument(TPrintDC& dc, int pages);
  // A signal asked the program to stop (StopSignals): the job is aborted as by its Cancel, and its
  // reason says so and what of the job the printer already had. False while none did.
  bool TakeStopRequest();
  // The pages of the running job's documents that reached their target. A job that stops aborts the
  // document it is in, so these are all it prints; HandedOver says so of that many pages.
  int PagesHandedOver() const { return pagesHandedOver_; }
  static QString HandedOver(int pages);

  // Runs between the pages of a job (the application answers waiting calls there, which may ask
  // the job to stop); none by default.
  using PageBreak = std::function<void(TVoraBasePrinter& printer)>;
  static void SetPageBreak(PageBreak pageBreak);
  void BetweenPages();

  // Makes the printer device context of a job from the set-up; null when the printer cannot print.
  using DCFactory = std::function<std::unique_ptr<TPrintDC>(const TPrintSetup&)>;

  // Runs the printout's page loop: SetPrintParams, GetDialogInfo, BeginPrinting, the document, and
  // for each page the set-up call of PrintPage (rectangle left and top -2, printed pages preset to
  // 1) before the page starts and the drawing call on the started page; then EndDocument and
  // EndPrinting. With progress the abort window shows each page's number; its Cancel aborts the
  // job after the page. createDC defaults to the set-up's printer (its driver, or Qt's printer for one
  // without). The print dialog (prompt) belongs to the user interface and is not shown here.
  // True when every page was printed.
  bool Print(void* window, TPrintout& printout, bool prompt, const DCFactory& createDC = {}, bool progress = false);
  // The device context of the set-up's printer: through its own driver, or Qt's printer for a
  // printer without one; null when it cannot print.
  static std::unique_ptr<TPrintDC> CreatePrintDC(const TPrintSetup& setup);
  // Splits long jobs into spooler documents of `pages` pages.
  void SetJobSplit(bool split, int pages);
  // The output of the next jobs: a port or file name; empty for the printer's own port.
  void SetAutoPort(const QString& port) { autoPort_ = port; }
  // How the next jobs wait for the spooler to finish what they hand to a CUPS queue.
  void SetSpoolerWait(SpoolerWait wait) { spoolerWait_ = wait; }
  // The printout flags of the current band: a page is printed as one band of graphics and text.
  unsigned CalcBandingFlags(const TPrintDC& dc) const;
  // The page size in device units from the context (HORZRES, VERTRES).
  void SetPageSizes(const TPrintDC& dc);
  QSize GetPageSize() const { return pageSize_; }

private:
  void TakeSetupChoice(const struct TPrintSetupChoice& choice);

  TPrintSetup setup_;
  bool voraMode_ = false;
  int error_ = 0;
  QString errorReason_;
  DocumentDelivery delivery_;
  bool aborted_ = false;
  bool userAbort_ = false;
  bool reported_ = false;
  SpoolerWait spoolerWait_;
  bool silentError_ = false;
  QStringList silentErrors_;
  int printedPages_ = 0;
  int pagesHandedOver_ = 0;  // the pages of this job's documents that reached their target
  bool splitJob_ = false;
  int splitPages_ = 0;
  QString autoPort_;
  QSize pageSize_;
};
