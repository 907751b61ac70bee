#pragma once
// voraApp: the application object as the documents see it. It owns the document manager with its
// three templates, counts the print jobs that hold the application, keeps the recent-files list,
// the printer override of labels opened by automation or macro, and the table of labels that
// automation clients opened. It installs itself as the documents' application services while it
// lives.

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

  voraDocManager* GetDocManager() override { return &DocManager; }
  TDocTemplate* GetLabelTemplate() override { return DocManager.GetLabelTemplate(); }
  TDocTemplate* GetStockTemplate() override { return DocManager.GetStockTemplate(); }
  TDocTemplate* GetTextLabelTemplate() override { return DocManager.GetTextLabelTemplate(); }

  int GetBusyCount() const override { return BusyCount; }
  // A print job takes the application and gives it back.
  void BeginBusy() { ++BusyCount; }
  void EndBusy() { BusyCount = BusyCount > 0 ? BusyCount - 1 : 0; }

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

  // --- Stock import (voraApp.cpp) ---
  // Reads the stock file at path through a stock document without a window and hands its label
  // over; null (the reason reported) when the file cannot be read.
  TLabel* ImportStock(const QString& path, const QString& webPath) override;

private:
  bool IsStillOpen(const voraDocument* document) const;

  voraDocManager DocManager;
  int BusyCount = 0;
  QStringList RecentFiles;
  bool bRestored = false;
  QString PrinterOverride;
  std::vector<voraDocument*> AutoLabels;
};
