#pragma once
// voraApp: the application object as the documents see it. It owns the document manager with its
// three templates, counts the print jobs that hold the application, keeps the recent-files list,
// the printer override of labels opened by automation or macro, and the table of labels that
// automation clients opened, the print client and the auto-preview data file. It installs itself as
// the documents' application services, the target of dropped files, and the side bars (VoraBars)
// as the design views' toolbars, while it lives. It runs macro lines and job files through its
// interpreter and acts on the command line when its event loop starts.

#include "printing/voraClient.h"
#include "core/FileDrop.h"
#include "shell/JobFileRun.h"
#include "shell/MacroInterpreter.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"

#include <QString>
#include <QStringList>

#include <vector>

class voraApp : public voraAppServices, public IFileDropTarget {
public:
  // The recent-files list holds at most this many paths.
  static constexpr int kMaxRecentFiles = 9;

  // Commands of the job files: run one (112) or simulate one (119).
  static constexpr int CM_AUTOMATICPRINT = 112, CM_AUTOSIMULATE = 119;

  // arguments: the process's arguments, the program path first.
  explicit voraApp(const QStringList& arguments = {});
  ~voraApp() override;
  voraApp(const voraApp&) = delete;
  voraApp& operator=(const voraApp&) = delete;

  // Runs the program's event loop over the application, which first acts on the command line; its
  // result is the exit code. Without a main window the loop ends once that has run.
  int Run();
  // Ends the program with the status (the main window closes).
  void CloseMainWindow(int status = 0);
  int GetExitStatus() const { return ExitStatus; }
  bool IsMainWindowClosed() const { return bMainWindowClosed; }
  // Silent mode: a job switch (-i, -x) or the silent switch; nothing asks the user.
  bool IsSilent() const { return bSilent; }

  // --- Command-line documents (CommandLineDocuments.cpp) ---
  // Acts on the arguments once: restores the restart copies, runs the first job file (and, with
  // -i or -x, ends the program with the job's exit status), or opens the labels or else the
  // stocks named.
  void ProcessCommandLine();
  // 0 normal, 1 import (-i), 2 export (-x).
  int GetCommandLineMode() const { return CommandLineMode; }

  // --- Restart copies (RestartCopies.cpp) ---
  // Before the session ends: copies of the open labels and RestartManager.ini, read back by a
  // start with "/restartmanager".
  void SaveRestartCopies();
  static QString RestartFilePath();
  static QString RestartCopyFolder();

  // --- Job files (voraAppJobs.cpp) ---
  // Runs the job file with the print type (1 print, 3 simulation).
  JobFileOutcome AutoPrint(const QString& path, int printType);
  // The job-file commands: the user chooses a job file and it runs on the label being edited
  // unless it opens its own, which is closed at its end. Enabled while nothing prints.
  void CmAutomaticPrint();
  void CmAutoSimulate();
  bool CeAutomaticPrint() const { return BusyCount == 0; }
  MacroInterpreter& GetInterpreter() { return Interpreter; }
  // The label document of the active design window; null without one.
  voraDocument* ActiveDesignDocument();

  // --- Dropped files (DroppedFiles.cpp) ---
  // Opens every file of the bag in order, or brings an open one to the front; a file that no
  // template serves is skipped; stops at the first that cannot be fetched (reported with 180123).
  void AddFiles(const std::vector<TFileDrop>& bag) override;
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
  // A print job takes the application and gives it back.
  void BeginBusy() override { ++BusyCount; }
  void EndBusy() override { BusyCount = BusyCount > 0 ? BusyCount - 1 : 0; }

  // Nothing while errors are silent or after the restart manager restored the documents.
  void SaveMenuChoice(const QString& path) override;
  const QStringList& GetRecentFiles() const { return RecentFiles; }
  void SetRestoredByRestartManager(bool restored) { bRestored = restored; }

  // The printer that labels opened by automation or by macro print on; empty for none.
  void SetPrinterOverride(const QString& printer) { PrinterOverride = printer; }
  bool IsPrinterReplaced() const override { return !PrinterOverride.isEmpty(); }
  QString GetPrinterNameForCurrentLabel() const override { return PrinterOverride; }

  // Opens a label file through its template (matched by the file name) and keeps it in the table
  // of automation labels; null when it cannot be opened.
  voraDocument* LabelOpenEx(const QString& path) override;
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

  // --- Stock import (voraApp.cpp) ---
  // Reads the stock file at path through a stock document without a window and hands its label
  // over; null (the reason reported) when the file cannot be read.
  TLabel* ImportStock(const QString& path, const QString& webPath) override;

  // --- Design view (voraApp.cpp) ---
  // The toolbox of the side bars shows the tool as chosen.
  void CheckSelect() override;
  void CheckRect() override;
  void CheckInverse() override;
  void CheckTool(int button) override;
  // Commands are ignored while processing is off (a driver's dialog runs).
  void EnableCommandProcessing(bool enable) { bCommandProcessing = enable; }
  bool IsCommandProcessingEnabled() const override { return bCommandProcessing; }

private:
  bool IsStillOpen(const voraDocument* document) const;
  void RunJobCommand(int printType);
  TDocTemplate* DroppedFileTemplate(const QString& name) const;
  void RestoreRestartCopies();
  // The command line's arguments that hold one of the extensions, names split at blanks rebuilt.
  std::vector<TFileDrop> NamedFiles(const QStringList& extensions) const;

  QStringList Args;
  int ExitStatus = 0;
  bool bMainWindowClosed = false;
  bool bSilent = false;
  int CommandLineMode = 0;
  // Where the job-file dialog opens: the folder of the last job file chosen.
  QString JobDirectory;
  bool bCommandLineProcessed = false;

  voraDocManager DocManager;
  int BusyCount = 0;
  QStringList RecentFiles;
  bool bRestored = false;
  QString PrinterOverride;
  std::vector<voraDocument*> AutoLabels;
  QString AutoPreviewDataFile;
  bool bCommandProcessing = true;
  // Declared last: a session it holds ends before the documents go.
  voraClient PrintClient;
  MacroInterpreter Interpreter{*this};
};
