#pragma once
// voraApp: the application object as the documents see it. It owns the document manager with its
// three templates, counts the print jobs that hold the application, keeps the recent-files list,
// the printer override of labels opened by automation or macro, and the table of labels that
// automation clients opened, the print client and the auto-preview data file. It installs itself as
// the documents' application services, and the side bars (VoraBars) as the design views' toolbars,
// while it lives. Changes of the system's settings reach the print client through it
// (EvWinIniChange); the spooler's printer-list changes arrive as the "devices" change while it
// watches the list.

#include "printing/voraClient.h"
#include "shell/PrinterListWatch.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"

#include <QString>
#include <QStringList>

#include <vector>

class voraApp : public voraAppServices {
public:
  // The recent-files list holds at most this many paths.
  static constexpr int kMaxRecentFiles = 9;

  voraApp();
  ~voraApp() override;
  voraApp(const voraApp&) = delete;
  voraApp& operator=(const voraApp&) = delete;

  // Runs the program's event loop over the application; its result is the exit code. Without a
  // main window the loop ends once the work queued at the start has run.
  int Run();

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
  bool AutoLabelOpened(const QString& path) const override;
  void AutoLabelExClose(const QString& path) override;

  // The one-line interpreter of the shell.
  bool OneLineProduction(int printType, const QString& line) override;
  voraClient* GetPrintClient() override { return &PrintClient; }
  // With a file set, every automatic print runs without printed output.
  QString GetAutoPreviewDataFile() const override { return AutoPreviewDataFile; }
  void SetAutoPreviewDataFile(const QString& file) { AutoPreviewDataFile = file; }

  // --- Settings changes and the side bars (voraApp.cpp) ---
  // The spooler's printer list is compared this often while it is watched.
  static constexpr int kPrinterWatchInterval = 1000;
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

  voraDocManager DocManager;
  int BusyCount = 0;
  QStringList RecentFiles;
  bool bRestored = false;
  QString PrinterOverride;
  std::vector<voraDocument*> AutoLabels;
  QString AutoPreviewDataFile;
  bool bCommandProcessing = true;
  bool bNoUserInterface = false;
  // Declared last: a session it holds ends before the documents go.
  voraClient PrintClient;
  PrinterListWatch PrinterWatch{[this] { EvWinIniChange(QStringLiteral("devices")); }};
};
