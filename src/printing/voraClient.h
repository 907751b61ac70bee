#pragma once
// voraClient: the print client of the designer's main window, as far as printing without a dialog
// goes. AutoPrint prints one job of a label document (quantity, skip, copies, label sets, an output
// port, options); StartPrint, PrintOne and EndPrint run a session that gathers many small print
// requests into full pages of one spooler job: nothing reaches the printer until a page is full.
//
// Quantities: -1 prints without limit, -2 takes the quantity from the label's quantity variable,
// 1 or more prints that many labels, anything else prints nothing.
//
// The port text is comma-separated fields, each possibly in double quotes: the first is the output
// port or file; a later field "APPEND" appends each label set's output to that file (the job is
// printed into a temporary file first). The option text holds "Key=Value" lines: "RecallPrinting",
// "StoreLocation", "NormalPrinting", "WriteRFID" and "PurePrint". Store and recall are not available
// for labels, so a recall print prints nothing.
//
// Print prints one job of one label: every print of the designer ends there. A job of the print
// dialog whose printer is no longer installed first asks which printer takes its place
// (TLabel::ReplaceMissingPrinter) and prints nothing when that is cancelled. It names the job (the
// one-shot PrintJobName first, else the document's file name, else its title), asks for the file of
// a print to file, runs the printer's page loop over a printout of the job and leaves the printer's
// set-up (device names, output port, job split) as it found it, also when the print raises.
//
// Output files (a print to file, a port, an "APPEND" target) come from users, job files and
// automation clients: the print goes into a temporary file first and the target, which must be a
// regular file or a new name, takes it whole once the document ended, before the run ends
// (PrintOutputFile.h): a delivery that fails fails the job, which leaves the target as it was and
// moves no counter on. An office printer's port file holds a PDF: label sets into one, or an append
// to a file that holds something, are refused before anything prints.
//
// An automatic print of a fixed quantity that the label's data cut short (a lookup out of records)
// reports kPartialPrint with the counts and raises kPrintFailed. A label loaded without its
// printer prints only once a printer was chosen for it: the print dialog asks which (Cancel prints
// nothing); any other print reports kPrinterMissing with the printer's name, and an automatic one
// raises kPrintFailed.
// A print whose labels were printed but whose end could not write the label's counter file reports
// kCountersNotWritten with the file and the reason (a box for the window's print), and an automatic
// one then raises kPrintFailed, so that a job does not end as though all were well.
//
// While a job prints and from StartPrint to EndPrint the application is busy (its busy counter is
// raised): it cannot close and its file commands are disabled.
//
// After an automatic print the labels printed are booked on the label's stock (TLabel::
// BookPrintedOnStock).
//
// The quick-print commands (CmFilePrint, CmFilePrintPreview, CallQuickPrint; voraClientQuickPrint
// .cpp) print the label of the active design view: the outside quick-print dialog opens with the
// job and the prompted variables, and prints or previews as often as the user asks until it is
// closed or accepted. However the loop ends, the label gets back its variables' input types, its
// zoom and its painting flags, its lookups are closed in normal view mode and the views repaint.
//
// The client's other commands (voraClientCommands.cpp) act on the active label or on every open
// label: the grid and guide-line options, the variable view modes and label parts, the test print,
// the label-file properties, the label import, the enablers of the print commands and the side
// bars' print-layout and zoom buttons. Respond finds a command, enabler or message in the client's
// response table (ClientResponseTable.h) and runs its handler.
//
// The device-change timer: a change of the "windows" or "devices" settings arms it (ArmDeviceTimer,
// a new change restarts the wait); kDeviceTimerDelay later the installed printers are read again and
// every design view re-checks its label's printer. While the printer set-up dialog is open it waits
// another round. A print or test print started while it is pending runs it at once.
//
// Failures: AutoPrint catches the print's failures (it stops at the failing label set) and returns
// normally; the label's printer keeps the error. Print raises TXOwl with kPrintAborted or
// kPrintFailed for the automatic print types (1 and 7) only; StartPrint, PrintOne and EndPrint
// raise them for every type. EndPrint closes the session also when its last page fails.

#include "core/TPrintType.h"
#include "core/TProdInfo.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/WindowHandle.h"

#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class IPrintViews;
class TCommandEnabler;
class APXPrintOut;
class TDocument;
class TLabel;
class TVoraPrinter;
class TVar;
class DevMode;
class voraPrintView;
class voraChildView;
class TCommandEnabler;
namespace ClientResponses {
struct ClientMessage;
struct ClientResponse;
}

// The spooler name of the next print job; used once, then cleared.
extern QString PrintJobName;

class LabelSetsOutput;
namespace PrintOutputFile {
class Staged;
}

class voraClient {
public:
  static constexpr int kPrintAborted = 6515;
  static constexpr int kPrintFailed = 32742;
  // An automatic print of a fixed quantity whose data ran out before the quantity was printed.
  static constexpr int kPartialPrint = 96711;
  // A label whose printer was not installed when it was loaded, and no printer chosen for it since
  // (TLabel::GetMissingPrinter): nothing prints.
  static constexpr int kPrinterMissing = 96718;
  // A print whose labels were printed but whose end could not write the label's counter file
  // (TProdInfo::CountersNotWritten): the file keeps the values set aside for the print.
  static constexpr int kCountersNotWritten = 96726;
  // Each append copies this many bytes at a time.
  static constexpr int kAppendChunk = 1024;

  // The job of a print to file that comes from the print dialog (RunFlags bit 0) asks for its file.
  static constexpr int kRunFlagFromDialog = 0x1;
  // Print's export kind of an ordinary print.
  static constexpr int kNoExport = -1;
  // Help contexts of the print and preview commands.
  static constexpr unsigned kHelpFilePrint = 24337;
  static constexpr unsigned kHelpFilePrintPreview = 24340;
  // The quick-print dialog's opening modes and answers (0 or less: closed).
  static constexpr int kQuickPrint = 1, kQuickPreview = 2, kQuickAccept = 3, kQuickStore = 5;

  voraClient();
  ~voraClient();
  voraClient(const voraClient&) = delete;
  voraClient& operator=(const voraClient&) = delete;

  // The auto-preview data file makes every automatic print a run without printed output.
  void AutoPrint(int quantity, int skip, int copies, int labelSets, const QString* port, TPrintType type,
                 TDocument* doc, const QString& options);

  // The next AutoPrint keeps the values the variables reach (the label's updates stay stopped);
  // a one-shot request.
  void SetStopUpdates(bool stop) { bStopUpdates = stop; }

  // Prints one job of the label. view may be null (no design view: its steps are left out); port is
  // the output file (null or empty: the printer's own port), which a print to file takes as its file
  // when the job does not come from the print dialog. True when the job was printed whole.
  bool Print(voraPrintView* view, TLabel* label, TProdInfo& job, TPrintType type, const QString* port, int exportKind);
  // Runs the job without printing: page by page on the view (state voraPrintView::kPreview), with the
  // step dialog after every page, which moves back and forward through the pages shown or ends
  // the run; the job's SimulateAction tells the caller what the user chose (2 back to the print
  // dialog, 3 print). collect runs the pages without showing them or asking. The label's form,
  // side and variables are as before afterwards. An interactive run that stopped before the end
  // of its data raises TXOwl(kPrintAborted).
  void Simulate(voraPrintView* view, TLabel* label, TProdInfo& job, TPrintType type, bool fromDialog, bool collect);
  // The design views of the labels, installed by the user interface; none without one.
  void SetPrintViews(IPrintViews* views) { Views = views; }
  IPrintViews* GetPrintViews() const { return Views; }

  // Gives the variable's newest session value the labels of one session request.
  static void PrepareVarForPrint(TVar* var, int quantity);

  void StartPrint(const QString* port, TPrintType type, TDocument* doc);
  void PrintOne(int quantity, int skip);
  void EndPrint(bool flag);
  bool IsSessionOpen() const { return SessionJobPrintOut && SessionLabel; }
  // The label of the open session; none without one.
  TLabel* GetJobLabel() const { return SessionLabel; }
  // The DEVMODE copy of the open session; none without one.
  DevMode* GetJobDM() const { return SessionDevMode.get(); }

  // File Print and Print Preview: help on the command when it was asked for, else the quick print
  // in the mode of the command.
  void CmFilePrint();
  void CmFilePrintPreview();
  // The quick-print loop over the label of the active design view; nothing without one.
  void CallQuickPrint(int mode);

  // --- Exports to terminals and to form (voraClientExport.cpp) ---
  // The export kinds: Print's and the objects' check of a terminal export, and the form export's
  // check.
  static constexpr int kTerminalExport = 0, kHandheldExport = 2, kFormExport = 3;
  // Export to the keyboard terminal: the label is printed once into a job file in the export
  // folder, its variables and functions written beside it, and the downloader
  // "gantrel.Downloader" is started on them. The handheld export writes the XML side file and
  // tells the user which folder holds the files. Both
  // export flags of the preferences are on only while the export runs, however it ends.
  void CmFileExportToGantrel();
  void CeFileExportToGantrel(TCommandEnabler& enabler);
  void CmFileExportToPocket();
  void CeFileExportToPocket(TCommandEnabler& enabler);
  // Export to form: the label goes to the printer as a stored form, in the store variant the
  // label or the user chooses.
  void CmFileExportToForm();
  void CeFileExportToForm(TCommandEnabler& enabler);
  void DoExport(int kind);
  // Where an export to a terminal writes its files: the export folder of the preferences, made
  // with the folders above it when missing; the label's own folder while the preferences name
  // none or their folder cannot be made.
  static QString ExportFolder(const TLabel& label);
  // Prints the label of the view (or, for a label without a window, the label given) as a stored
  // form of that variant into output (empty: the printer's port); writeFiles first names output
  // after the label (".exp" beside it) and writes the label's variables beside it (".lvr"). True
  // when the form was printed.
  bool DoExportToForm(voraPrintView* view, int variant, const QString& output, bool writeFiles,
                      TLabel* windowless = nullptr);

  // What the print commands do to every child window: repaint it, paint it at once, recompute the
  // values of a design view's label, take a design view's label's settings from its stock.
  static void InvalidateChildView(voraChildView& child);
  static void UpdateChildView(voraChildView& child);
  static void RefreshChildValues(voraChildView& child);
  static void RefreshChildStock(voraChildView& child);

  // --- Client commands (voraClientCommands.cpp) ---
  static constexpr unsigned kDeviceTimer = 1;
  static constexpr int kDeviceTimerDelay = 5000;
  // Command ids of the client's own commands.
  enum ClientCommandId : int {
    CmFileLabelSetupId = 113, CmOptionsLanguageId = 118, CmOptionsSnapToGridId = 122, CmOptionsGridVisibleId = 123,
    CmFileExportToPocketId = 146, CmFileExportToFormId = 147, CmViewNormalId = 165, CmViewDataId = 166, CmVBarsUpdateId = 650, CmViewHeaderId = 702, CmViewTailId = 703,
    CmImportLabelId = 704, CmTestPrintId = 706, CmFilePropertiesId = 718, CmViewMainId = 719,
    CmConfigCustomExportId = 748, CmSnapToGuidelinesId = 812, CmGuidelinesVisibleId = 813, CmFileExportToGantrelId = 820,
    CmFilePrintId = 24337, CmFilePrintSetupId = 24338, CmFilePrintPreviewId = 24340, CmFilePrintPropertiesId = 24342,
  };
  // The label's current part: main, header and tail label; "Label View Mode" counts them from 0.
  static constexpr int kMainPart = 1, kHeaderPart = 2, kTailPart = 3;
  // "Variable View Mode": variables show their placeholders, or their current values.
  static constexpr int kNormalView = 0, kDataView = 1;
  // The side bars' cached layout while no label window is active.
  static constexpr int kNoLayout = -999;

  // The entry of the client's response table that answered the message; null when none did.
  const ClientResponses::ClientResponse* Respond(ClientResponses::ClientMessage& message);

  // Printer set-up (voraClientSetup.cpp): the print set-up dialog over the active label's printer,
  // shown again after a printer that is not installed or not usable (message 11300) until one is
  // chosen or the dialog is cancelled. Chosen, the label takes the printer, paper and orientation
  // and is bound to its printer again; cancelled, it stays as it was. A label that follows the
  // default printer has none to choose.
  void CmFilePrintSetup();
  // Printer properties (voraClientSetup.cpp): the driver's settings of the active label's printer
  // are edited; confirmed, the label takes them. The label is bound to its printer again either way.
  void CmFilePrintProperties();
  void CmPrintEnable(TCommandEnabler& enabler);
  void CmPrintSetupEnable(TCommandEnabler& enabler);
  void CmFileLabelSetup();
  void CeFileLabelSetup(TCommandEnabler& enabler);
  void CmOptionsLanguage();
  // Dropped files go to the installed file-drop target (the application) to be opened.
  void EvDropFiles(const QStringList& files);
  // The system's colours changed: the client and every view paint again in them.
  void EvSysColorChange();
  // The client window fills its background with its own brush (the system's application-workspace
  // colour); the message answers that the background is erased.
  bool EvEraseBkgnd() const { return true; }

  void CmOptionsSnapToGrid();
  void CeOptionsSnapToGrid(TCommandEnabler& enabler);
  void CmOptionsGridVisible();
  void CeOptionsGridVisible(TCommandEnabler& enabler);
  void CmSnapToGuidelines();
  void CeSnapToGuidelines(TCommandEnabler& enabler);
  void CmGuidelinesVisible();
  void CeGuidelinesVisible(TCommandEnabler& enabler);
  void CmViewNormal();
  void CeViewNormal(TCommandEnabler& enabler);
  void CmViewData();
  void CeViewData(TCommandEnabler& enabler);
  void CmViewMain();
  void CeViewMain(TCommandEnabler& enabler);
  void CmViewHeader();
  void CeViewHeader(TCommandEnabler& enabler);
  void CmViewTail();
  void CeViewTail(TCommandEnabler& enabler);
  // Prints one label of the active label as a test, its values and view mode as before afterwards.
  void CmTestPrint();
  void CmTestPrint(TCommandEnabler& enabler);
  void CmFileProperties();
  void CmFileProperties(TCommandEnabler& enabler);
  void CmConfigCustomExport() {}
  void CeConfigCustomExport(TCommandEnabler& enabler);
  void CmImportLabel();
  void CeImportLabel(TCommandEnabler& enabler);
  // The side bars follow the active label's orientation, rotated value and zoom; the toolbar
  // library hears only of changes.
  void CeVBarsUpdate(TCommandEnabler& enabler);

  void InvalidateAll(bool update);
  void WinIniChange(const QString& section);
  void UpdateLabelSettingsForEachView();

  void ArmDeviceTimer();
  void EvTimer(unsigned id);
  bool IsTimerPending() const { return bTimerPending; }
  // The wait after the last change: kDeviceTimerDelay, or shorter for a test.
  void SetDeviceTimerDelay(int ms) { DeviceTimer.setInterval(ms); }
  // The printer set-up dialog is open: the device-change timer waits.
  void SetPrintSetupOpen(bool open) { bPrintSetupOpen = open; }

private:
  // The active design view, when it shows a label, and its label; null without one.
  voraPrintView* activeView() const;
  TLabel* activeLabel() const;
  // The label of the active design view, with its view; null without one.
  TLabel* activeLabel(voraPrintView** view) const;
  // Help on a printer command when it was asked for (false), else true once a pending
  // device-change timer has run.
  bool startPrinterCommand(int helpContext);
  // The print set-up dialog over the printer, the device-change timer waiting meanwhile; true on OK.
  bool showSetupDialog(TVoraPrinter& printer);
  // The print set-up dialog over the printer until a usable printer is chosen (true) or the
  // dialog is cancelled (false).
  bool choosePrinter(TVoraPrinter& printer);
  void setupDesignPrinter(voraPrintView& view, TLabel& label);
  void setupStockPrinter(voraChildView& view, TLabel& label);
  // The label of the active design or stock view; null without one.
  TLabel* childLabel() const;
  void forEachChildView(const std::function<void(voraChildView&)>& visit) const;
  // Variables whose input a print overloaded get their own input type and lifetime back.
  static void RestoreOverloadedInputs(TLabel& label);
  // Runs the device-change timer's work now when it is pending.
  void runPendingDeviceTimer();
  // An option command: help when asked for, else the option toggles and is saved.
  void toggleOption(int id, bool& option, bool repaint);
  void setVariableViewMode(int id, int mode);
  // The label's part shown and "Label View Mode" are the part's.
  bool isPartShown(int part) const;
  void showLabelPart(int part);
  void enableLabelPart(TCommandEnabler& enabler, int part, bool present);

  struct PortText {
    QString output;
    bool append = false;
  };
  static PortText ParsePort(const QString* port);
  voraPrintView* viewOf(const TLabel& label) const;
  // The kind of quantity of a requested quantity; false for one that prints nothing.
  static bool TakeQuantityKind(TProdInfo& job, int quantity);
  static QString TakeJobName(const TLabel& label);
  // The file a print to file goes to; empty when the dialog was cancelled or no file was given.
  QString printToFileTarget(voraPrintView* view, const TLabel& label, const TProdInfo& job, const QString* port) const;
  // Runs the printer's page loop; true when the job was printed.
  bool runPrint(voraPrintView* view, TLabel& label, TProdInfo& job, TPrintType type, const QString& output,
                TVoraBasePrinter::DocumentDelivery delivery);
  // Prints one label set of an automatic print: type 1 through Print, type 7 without output.
  void printAutoJob(TLabel& label, TProdInfo& job, TPrintType type, const QString* port);
  void runWithoutOutput(TLabel& label, TProdInfo& job);
  void printSessionPages();
  void raiseOnFailure(bool printed) const;
  void closeSession();
  // Whether the store variables were given their values (or there were none to ask for).
  static bool PromptStoreVariables(TLabel& label);
  // Asks whether the label's name may be cut to the printer's longest form name; false ends.
  static bool AcceptFormName(const TLabel& label, HWND owner);
  // The store variant of an export to form; false when the user cancelled its choice.
  static bool ChooseFormVariant(TLabel& label, HWND owner, int& variant);
  // Starts the downloader on the export files of the label.
  void RunDownloader(const TLabel& label);
  // What every export does to the label and the views at its end.
  void RefreshAfterExport(TLabel& label, TProdInfo& job);
  // One print answer of the quick-print dialog: the job's label sets one after another.
  void printLabelSets(voraPrintView& view, TLabel& label, TProdInfo& job, const TProdInfo& saved, bool fromPreview);
  // The value-stack mode of label set `set` (counted from 1) of `sets`.
  static int labelSetMode(int sets, int set) {
    return sets <= 1 ? TProdInfo::kSingleLabelSet : set == 1 ? TProdInfo::kFirstLabelSet : TProdInfo::kLaterLabelSet;
  }

  IPrintViews* Views = nullptr;
  // While a job line prints its label sets into a port: the one output they go into.
  LabelSetsOutput* SetsOutput = nullptr;
  bool bStopUpdates = false;
  TProdInfo SessionInfo;
  bool bSessionFirst = true;
  std::unique_ptr<APXPrintOut> SessionJobPrintOut;
  TLabel* SessionLabel = nullptr;
  std::unique_ptr<DevMode> SessionDevMode;
  int nSessionPending = 0;
  int nSessionSkip = 0;
  std::unique_ptr<PrintOutputFile::Staged> SessionStaged;
  bool bSessionAppend = false;

  bool bTimerPending = false;
  bool bPrintSetupOpen = false;
  QTimer DeviceTimer;
};
