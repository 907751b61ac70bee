#pragma once
// voraApp: the application object as the documents see it. It owns the document manager with its
// three templates, counts the print jobs that hold the application, keeps the recent-files list,
// the printer override of labels opened by automation or macro, and the table of labels that
// automation clients opened, the print client and the auto-preview data file. It installs itself as
// the documents' application services and the target of dropped files while it lives, and with its
// main window the side bars (VoraBars) as the design views' toolbars. It runs macro lines and job
// files through its interpreter and acts on the command line when its event loop starts. Changes of
// the system's settings reach the print client through it (EvWinIniChange); the spooler's
// printer-list changes arrive as the "devices" change while it watches the list. Its windows are
// defined with the window layer (shell/ui), which it reaches through the main window's interfaces.

#include "platform/CupsPrinters.h"
#include "platform/WindowHandle.h"
#include "printing/voraClient.h"
#include "core/FileDrop.h"
#include "shell/JobFileRun.h"
#include "shell/MacroInterpreter.h"
#include "shell/PrinterListWatch.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class AppChildWindows;
class AppMainWindow;
class QObject;
class QWidget;
class TCommandEnabler;
class TMailer;
class VoraMenuBar;
class voraView;

class voraApp : public voraAppServices, public TDocumentViews, public IFileDropTarget {
public:
  // Commands of the job files: run one (112) or simulate one (119).
  static constexpr int CM_AUTOMATICPRINT = 112, CM_AUTOSIMULATE = 119;

  // arguments: the process's arguments, the program path first; they become Args.
  explicit voraApp(const QStringList& arguments = {});
  ~voraApp() override;
  voraApp(const voraApp&) = delete;
  voraApp& operator=(const voraApp&) = delete;

  // Runs the program's event loop over the application; its result is the exit code. Without a
  // main window the loop acts on the command line and ends. With one, InitInstance makes it first
  // (the frame posts the command-line command) and the loop runs until it closes; 0 at once when the
  // start was stopped.
  int Run(bool bWithWindow = false);
  // What makes and opens the main window: InitInstance, which lives with the program's windows
  // (shell/ui). The window layer installs it; without it a run with a window cannot start (TXOwl).
  using WindowStart = void (*)(voraApp&);
  static void InstallWindowStart(WindowStart start);
  // Run up to its event loop: false when the loop is not to run (no application loop, the start
  // was stopped, or the main window closed before the loop ran).
  bool Begin(bool bWithWindow);
  // Run's result when Begin answered false.
  int StatusWithoutLoop() const;

  // --- Start and end (ui/voraAppStart.cpp) ---
  // Makes the main window and opens it at its stored placement with the show command.
  void InitInstance();
  // Makes the main window, with the splash shown meanwhile when the start has no arguments and is
  // not silent. A failure is shown in a box and sets the stop flag.
  void InitMainWindow();
  bool IsStopped() const { return bStop; }
  // The show command the main window opens with (MainWindowPlacement's numbers).
  int GetShowCommand() const { return nCmdShow; }
  void SetShowCommand(int command) { nCmdShow = command; }
  // Whether the application may end: never while a print holds it. Saves the placement (not in
  // silent mode), and when agreed closes every document and the side bars.
  bool CanClose();
  QWidget* GetSplash() const;
  // The process's arguments, the program's path first.
  static QStringList Args;

  // Ends the program with the status (the main window closes).
  void CloseMainWindow(int status = 0);
  int GetExitStatus() const { return ExitStatus; }
  bool IsMainWindowClosed() const { return bMainWindowClosed; }
  // Silent mode: a job switch (-i, -x) or the silent switch; nothing asks the user.
  bool IsSilent() const { return bSilent; }

  // --- Command-line documents (CommandLineDocuments.cpp) ---
  // Acts on the arguments once (command 31980): restores the restart copies, runs the first job
  // file (and, with -i or -x, ends the program with the job's exit status), or opens the labels or
  // else the stocks named; with -p the labels print (without a main window at once, ending the run
  // with 1 when one does not print). Then, unless "/dde" is given, it offers the start-up open wizard.
  static constexpr int kProcessCommandLine = 31980;
  void ProcessCommandLine();
  // Shows the start-up open wizard and carries out its choice when no label window is open, nobody
  // is to be asked (silent, automation) and "WizardUsage" does not hide it.
  void OfferStartWizard();
  // 0 normal, 1 import (-i), 2 export (-x).
  int GetCommandLineMode() const { return CommandLineMode; }
  // Commands the bars and menus never show: the custom export (unless the OEM settings offer it)
  // and 748.
  static constexpr int kCustomExportCommand = 744, kNeverShownCommand = 748;
  // The product's name, the main window's caption.
  static constexpr const char* kProductName = "Corvane";
  // The main window's caption becomes the product name; false without a main window.
  bool UpdateMainWindowTitle();

  // --- Restart copies (RestartCopies.cpp) ---
  // Before the session ends: copies of the open labels and RestartManager.ini, read back by a
  // start with "/restartmanager".
  void SaveRestartCopies();
  static QString RestartFilePath();
  // Writes a copy of the label document to the file; the document keeps its path, title and
  // changed state. False when the copy could not be written.
  bool WriteCopy(voraDocument& document, const QString& copy);
  static QString RestartCopyFolder();

  // --- Job files (voraAppJobs.cpp) ---
  // Runs the job file with the print type (1 print, 3 simulation).
  JobFileOutcome AutoPrint(const QString& path, int printType);
  // The job-file commands: the user chooses a job file and it runs on the label being edited
  // unless it opens its own, which is closed at its end. Enabled while nothing prints.
  // With F1 held on the menu item, each shows its help topic (its own id) instead.
  void CmAutomaticPrint();
  void CmAutoSimulate();
  bool CeAutomaticPrint() const { return BusyCount == 0; }
  // The kind of a job file by its extension: ".xml" and ".csv" (any case) are foreign jobs.
  static constexpr int kMacroJob = 0, kXmlJob = 2, kCsvJob = 3;
  static int GetJobType(const QString& path);
  // The job file of macro lines made from a foreign job; empty when it cannot be converted.
  static QString ConvertToVoraJobFile(const QString& path, int jobType);
  MacroInterpreter& GetInterpreter() { return Interpreter; }
  // The label document of the active design window; null without one.
  voraDocument* ActiveDesignDocument();

  // --- Dropped files (DroppedFiles.cpp) ---
  // Opens every file of the bag in order, or brings an open one to the front; a file that no
  // template serves is skipped; stops at the first that cannot be fetched (reported with 180123).
  void AddFiles(const std::vector<TFileDrop>& bag) override;
  // AddFiles, giving the names of the files it did not open: those no template serves, those that
  // failed to open (the reason reported) and, from the first that cannot be fetched, the rest.
  std::vector<QString> OpenFiles(const std::vector<TFileDrop>& bag);
  // The local path of a file or web location; false when it cannot be fetched, reported as 180123
  // with the library's reason and "LabelName=" and the name.
  static bool FetchLocalCopy(const QString& name, QString& local);
  // Reports id with the text "LabelName=" and the name.
  static void ReportWithLabelName(int id, const QString& name);

  voraDocManager* GetDocManager() override { return &DocManager; }
  TDocTemplate* GetLabelTemplate() override { return DocManager.GetLabelTemplate(); }
  TDocTemplate* GetStockTemplate() override { return DocManager.GetStockTemplate(); }
  TDocTemplate* GetTextLabelTemplate() override { return DocManager.GetTextLabelTemplate(); }

  int GetBusyCount() const override { return BusyCount; }
  // A print job takes the application and gives it back; the commands follow either way.
  void BeginBusy() override;
  void EndBusy() override;

  // The file goes to the top of the side bars' recent-file list. Nothing while errors are silent or
  // after the restart manager restored the documents.
  void SaveMenuChoice(const QString& path) override;
  void SetRestoredByRestartManager(bool restored) { bRestored = restored; }

  // The printer that labels opened by automation or by macro print on; empty for none.
  void SetPrinterOverride(const QString& printer) { PrinterOverride = printer; }
  bool IsPrinterReplaced() const override { return !PrinterOverride.isEmpty(); }
  QString GetPrinterNameForCurrentLabel() const override { return PrinterOverride; }

  // --- Labels of automation clients (ClientLabels.cpp) ---
  // Errors of LabelOpenEx; the most labels open for clients at once.
  static constexpr int kTooManyClientLabels = 1582, kLabelFileMissing = 1583, kLabelNotOpened = 1584,
                       kNotALabelDocument = 1586, kNoLabelTemplate = 1617;
  static constexpr size_t kMostClientLabels = 100;
  // The file a label name asks for: a web location as it is, a path from the current folder, a
  // bare name from the labels folder.
  static QString RequestedLabelPath(const QString& name);
  // The open label document of that path, whoever opened it; null when none.
  voraDocument* FindOpenLabel(const QString& path) const;
  // The label document of a file for an automation client: the one open of that path (the user's
  // window or a job's label included), else the file opened without a window, read-only unless the
  // RWOpen preference is set, and kept in the table of client labels. Null, with the error in
  // SilentError (1582 too many, 1583 no such file, 1584 not opened, 1586 no label, 1617 no
  // template, 180123 no local copy), when it cannot be opened.
  voraDocument* LabelOpenEx(const QString& name) override;
  // Closes the labels that LabelOpenEx opened whose automation object nobody holds any more, unless
  // a window shows one or a job works on it. Nothing is closed while a print holds the application:
  // false then.
  bool CloseUnheldClientLabels();
  // No view binds a label opened without a window to its printer: this binds it, as a view does,
  // so that it prints at once.
  static void BindLabelToPrinter(voraDocument& document);
  bool AutoLabelOpened(const QString& path) const override;
  void AutoLabelExClose(const QString& path) override;

  // The one-line interpreter of the shell.
  bool OneLineProduction(int printType, const QString& line) override {
    return Interpreter.OneLineProduction(printType, line);
  }
  voraClient* GetPrintClient() override { return &PrintClient; }
  // With a file set, every automatic print runs without printed output.
  QString GetAutoPreviewDataFile() const override { return AutoPreviewDataFile; }
  void SetAutoPreviewDataFile(const QString& file) { AutoPreviewDataFile = file; }

  // --- Settings changes and the side bars (voraApp.cpp) ---
  // The spooler's printer list is first compared this long after the command line was handled, then
  // less often while it does not change (PrinterListWatch).
  static constexpr int kPrinterWatchInterval = 2000;
  // A change of a section of the system's settings: "windows" and "devices" (in any case) arm the
  // client's device-change timer; any other section goes to every design view at once.
  void EvWinIniChange(const QString& section);
  void WatchPrinterList(int intervalMs = kPrinterWatchInterval) { PrinterWatch.Start(intervalMs); }
  // Set at start-up for automation, embedding, silent and "/X" starts: the side bars are not updated.
  void SetNoUserInterface(bool on) { bNoUserInterface = on; }
  bool IsWithoutUserInterface() const override { return bNoUserInterface; }
  void UpdatePrintLayout(int orientation, int rotated) override;
  void UpdateZoom(int zoom) override;

  // --- Stock import (voraApp.cpp) ---
  // Reads the stock file at path through a stock document without a window and hands its label
  // over; null (the reason reported) when the file cannot be read.
  TLabel* ImportStock(const QString& path, const QString& webPath) override;
  // The label set-up's stock management is the Manage stocks command.
  bool ManageStocks() override {
    CmManageStocks();
    return true;
  }

  // --- Label import (voraAppImport.cpp) ---
  static constexpr int kImportCommand = 131, kBatchImportCommand = 196;
  // No converter offers a format; the two texts of a converter's own error box.
  static constexpr int kNoConverters = 1169, kConverterFailedText = 1170, kImportCaption = 1002;
  static constexpr int kImportDialogTitle = 96767;
  // The import dialog's file types hold at most this many characters.
  static constexpr int kImportFilterLimit = 1023;
  // The batch converter, beside the program.
  static constexpr const char* kBatchConverter = "brannic5";
  // The user picks a file of one of the formats the converter libraries offer; it is converted to
  // a text label in the import folder, which becomes a new untitled label. 1169 when no converter
  // offers a format.
  void CmImport();
  bool CeImport() const { return true; }
  // Converts source into the text label output with converter library number library (from 0, in
  // the preferences' order) and its format (from 1). A converter's own error shows in its box, or
  // in a silent run goes to SilentError with the converter's text; a program message it answers is
  // reported. False when the file was not converted.
  bool ImportLabel(int library, int format, const QString& source, const QString& output);
  // Opens the text-form label without a window and hands its label to a new label document at path
  // (empty: untitled), marked changed; null (nothing left waiting for the next new label) when
  // either document cannot be made.
  TDocument* LabelFromTextForm(const QString& textLabel, const QString& path);
  static QString BatchConverterPath();
  // Starts the batch converter; enabled only when it is there.
  void CmBatchImport();
  bool CeBatchImport() const;

  // --- Menu commands and label operations (voraAppCommands.cpp) ---
  static constexpr int kManageStocksCommand = 705, kAlgosCommand = 130, kFileSendCommand = 24345,
                       kUpgradeLinkCommand = 31950, kClearPrinterCacheCommand = 149, kNewFromTemplateCommand = 654;
  static constexpr int kToolsFirst = 31890, kToolsLast = 31897, kProviderSetupsFirst = 31920, kProviderSetupsLast = 31935;
  // The help menu's item that carries the product name.
  static constexpr int kHelpOnTheWebItem = 185;
  // No mail program can be asked.
  static constexpr int kNoMailProgram = 1269;
  // The placeholders of the tools and the provider set-ups; false for other commands.
  bool EvMenuCommand(int id);
  void MenuCommandEnable(TCommandEnabler& enabler);
  // The stock manager's window; its error is reported with its detail under "Stock Management
  // Module". Every label view takes the changed stocks afterwards.
  void CmManageStocks();
  // The check-digit library's algorithm dialog; enabled while nothing prints.
  void CmAlgos();
  bool CeAlgos() const { return BusyCount == 0; }
  // Sends a copy of the current document, named by its title with ".lbl", with the desktop's mail
  // program (1269 when there is none). The document keeps its path, title and changed state.
  void CmFileSend();
  bool CeFileSend() const;
  // Opens the reseller's upgrade page: only an http or https address.
  void CmUpgradeLink();
  // After menus are set (ui/voraAppWindows.cpp): the product name before the help item 185
  // (once), and the reseller's upgrade item before the help menu's last item when the three
  // preferences ask for it.
  void PreProcessMenu(VoraMenuBar& menuBar);
  // Empties the font cache; every design view re-binds its label's printer and repaints.
  void CmTransClearPrinterCache();
  // The labels picked in the templates folder open as new, untitled, changed labels.
  void CmNewFromTemplate();
  // The program's version: 1 major, 2 minor, 3 release, 4 build, else "major.minor.release.build"
  // (with the extra part after a blank when the product version has one).
  static QString GetVersion(int kind);

  // --- Design view (voraApp.cpp) ---
  // The toolbox of the side bars shows the tool as chosen.
  void CheckSelect() override;
  void CheckRect() override;
  void CheckInverse() override;
  void CheckTool(int button) override;
  // Commands are ignored while processing is off (a driver's dialog runs).
  void EnableCommandProcessing(bool enable) { bCommandProcessing = enable; }
  bool IsCommandProcessingEnabled() const override { return bCommandProcessing; }

  // --- Main window, views, help and commands (ui/voraAppWindows.cpp; the views' calls voraApp.cpp) ---
  // The help menu's commands and Exit.
  static constexpr int kHelpAboutCommand = 2009, kHelpContentsCommand = 2001, kHelpUsingCommand = 2002,
                       kExitCommand = 24310;
  // The main window, or none; documents opened while it lives get windows.
  void SetMainWindow(AppMainWindow* window);
  AppMainWindow* GetMainWindow() const { return MainWindow; }
  // A label or stock document gets its child window in the MDI client (maximised when it is the
  // first or the active one is maximised), an entry in the window list and its printer.
  void EvNewView(TDocument& document) override;
  // The document's window goes; a job document's binding is cleared with it.
  void EvCloseView(TDocument& document) override;
  // The document of the MDI client's current child: the window the user works in, also while a
  // dialog of the program has the focus.
  TDocument* ActiveDocument() const override;
  int GetChildCount() const;
  // The label's design view shows the document's new title in its window and the window list.
  void DocTitleChanged(TDocument& document) override;
  void BringForward(TDocument& document) override;
  // The label document the job file works on; owned when the job opened it.
  void SetJobDocument(TDocument* document, bool owned);
  TDocument* GetJobDocument() const { return JobDocument; }

  // Every message of the program before it is dispatched: F1, Shift+F1 (context help), Escape,
  // and the cursor in context-help mode; true when it was consumed.
  bool ProcessAppMsg(QObject* receiver, QEvent* event);
  // In context-help mode or with F1 held: the command's help is shown instead; true then.
  bool HelpInsteadOfCommand(int id);
  bool IsContextHelp() const { return bContextHelp; }
  // One command the application answers, with its handler.
  struct AppCommand {
    int id;
    void (voraApp::*handler)();
  };
  // The application's commands (file commands, help, job files, the menu commands), in the order
  // they are searched; the placeholder ranges of the tools and provider set-ups are not listed.
  static std::span<const AppCommand> Commands();
  // Runs one of Commands() or a placeholder; false for others.
  bool EvCommand(int id);
  void CommandEnable(TCommandEnabler& enabler);
  void CmFileNew();
  void CmFileNewStock();
  void CmFileOpen();
  void CmFileSave();
  void CmFileSaveAs();
  // Closes the current document's window, which asks to save it.
  void CmFileClose();
  void CmExit();

  // The object tools and object commands (201-210, 213, 214, 220, 107, 108, 120, 121, 413-422, 430,
  // 431): off without an active label window; with one, its design view's enabling answers.
  static bool IsObjectCommand(int id);
  void CeObjectEnable(TCommandEnabler& enabler, voraView* activeView);
  void CmHelpContents();
  void CmHelpAbout();
  // Opens recent-file entry wParam, or activates its window when it is open; 0 always.
  long CmRecentFile(unsigned wParam, long lParam);
  // The window list's child is activated; 0 always.
  long EvSideBarMDIActivate(HWND child, long lParam);

private:
  HWND MainWindowHandle() const;
  void RemoveMailCopies();
  bool IsStillOpen(const voraDocument* document) const;
  void RunJobCommand(int command, int printType);
  TDocTemplate* DroppedFileTemplate(const QString& name) const;
  void RestoreRestartCopies();
  void HideUnofferedCommands();
  // The command line's arguments that hold one of the extensions, names split at blanks rebuilt.
  std::vector<TFileDrop> NamedFiles(const QStringList& extensions) const;
  // Opens the files named one by one; false when one could not be opened (its name and, from a
  // silent report, its reason are on the standard error stream).
  bool OpenNamedFiles(const std::vector<TFileDrop>& named);
  // Prints one label of each open label named, as an automation client's print does; false when
  // one did not print (its reason is on the standard error stream).
  bool PrintNamedLabels(const std::vector<TFileDrop>& named);

  int ExitStatus = 0;
  bool bMainWindowClosed = false;
  bool bSilent = false;
  int CommandLineMode = 0;
  // Where the job-file dialog opens: the folder of the last job file chosen.
  QString JobDirectory;
  bool bCommandLineProcessed = false;
  void ShowHelp(unsigned command, quintptr data);

  voraDocManager DocManager;
  int BusyCount = 0;
  bool bRestored = false;
  AppMainWindow* MainWindow = nullptr;
  // The frame and the splash window, owned here; the frame tells the application of itself
  // (SetMainWindow).
  std::unique_ptr<QObject> Frame;
  std::unique_ptr<QObject> Splash;
  bool bStop = false;
  int nCmdShow = 5;
  std::unique_ptr<QObject> MessageFilter;
  // The documents' windows while the main window lives.
  std::unique_ptr<AppChildWindows> ChildWindows;
  TDocument* JobDocument = nullptr;
  bool bJobDocumentOwned = false;
  bool bContextHelp = false;
  bool bHelpOpened = false;
  QString PrinterOverride;
  std::vector<voraDocument*> AutoLabels;
  QString AutoPreviewDataFile;
  bool bCommandProcessing = true;
  bool bNoUserInterface = false;
  std::unique_ptr<TMailer> Mailer;
  bool bCreateMailer = true;
  // The folders of the copies sent by mail, removed when the application ends.
  QStringList MailCopies;
  // From a start with the main window on: its questions to CUPS wait a bounded time, so that a
  // server that does not answer leaves the window answering its user.
  std::optional<CupsPrinters::BoundedWait> WindowCupsWait;
  // Declared last: a session it holds ends before the documents go.
  voraClient PrintClient;
  MacroInterpreter Interpreter{*this};
  PrinterListWatch PrinterWatch{[this] { EvWinIniChange(QStringLiteral("devices")); }};
};
