#pragma once
// What the label and stock documents need of the application object: its document manager and
// templates, its busy counter, the recent-files list, the printer override of labels opened by
// automation or macro, its automation label tables, the import of a stock, and what the design
// view asks of the shell (the toolbox buttons, command processing, the focus leaving a view);
// printing's part (the busy counter a print session takes, the auto-preview file) is the TPrintHost
// it extends. The shell's application object implements this interface and installs itself at start;
// without an installed application (a test, a tool over the model) every member gives the answer of
// an application that holds nothing: no manager, not busy, no override, nothing open.

#include "platform/WindowHandle.h"
#include "printing/TPrintHost.h"

#include <QString>

class TDocTemplate;
class TDocument;
class TLabel;
class voraClient;
class voraDocManager;
class voraDocument;

class voraAppServices : public TPrintHost {
public:
  // --- Documents (voraDocManager.cpp) ---
  // The application's document manager; null while none exists.
  virtual voraDocManager* GetDocManager() { return nullptr; }
  // The templates of binary labels (".lbl"), stocks (".stk") and text-form labels (".lbt").
  virtual TDocTemplate* GetLabelTemplate() { return nullptr; }
  virtual TDocTemplate* GetStockTemplate() { return nullptr; }
  virtual TDocTemplate* GetTextLabelTemplate() { return nullptr; }
  // Moves the path to the top of the recent-files list.
  virtual void SaveMenuChoice(const QString& /*path*/) {}
  // The document's title changed with its path: its window and the window list show the new one.
  virtual void DocTitleChanged(TDocument& /*document*/) {}
  // The document's window comes to the front, as the active one.
  virtual void BringForward(TDocument& /*document*/) {}

  // --- Automation labels and printer override (voraDocument.cpp) ---
  // Whether a printer override is set for labels opened by automation or by macro, and its name.
  virtual bool IsPrinterReplaced() const { return false; }
  virtual QString GetPrinterNameForCurrentLabel() const { return {}; }
  // The label document of a file for an automation client: the one open of that path, else the
  // file opened and its document marked as created by automation; null when it cannot be opened.
  virtual voraDocument* LabelOpenEx(const QString& /*path*/) { return nullptr; }
  // Whether a label of that path is open in the automation label tables.
  virtual bool AutoLabelOpened(const QString& /*path*/) const { return false; }
  // Closes and deletes the automation label of that path.
  virtual void AutoLabelExClose(const QString& /*path*/) {}
  // The label of the stock file at path, opened without a window; null when it cannot be read.
  // The caller owns the label.
  virtual TLabel* ImportStock(const QString& /*path*/, const QString& /*webPath*/) { return nullptr; }
  // Runs the stock manager's management window over the main window; false when there is no
  // application to run it.
  virtual bool ManageStocks() { return false; }

  // --- Macro lines and automatic printing (DocumentAutomation.cpp) ---
  // Runs one macro line in the application's interpreter; false stops a job.
  virtual bool OneLineProduction(int /*printType*/, const QString& /*line*/) { return false; }
  // The client that prints; none without one, so that every print answers false.
  virtual voraClient* GetPrintClient() { return nullptr; }
  // What macro lines and automation sessions switch for the whole program. Kept also by an
  // application that holds nothing, as the lines that set them expect.
  struct TMacroSwitches {
    // IGNOREERROR: the failures of SET, PRINTER and SETPRINTPARAM lines are not reported.
    bool bIgnoreErrors = false;
    // PARENTPRINTJOBID: the print job this program's jobs belong to.
    QString ParentPrintJobID;
    // USERNAME and WORKSTATION: who and where the jobs run for.
    QString UserName;
    QString Workstation;
    // A label document's automation session belongs to a parent print job.
    bool bSessionState = false;
  };
  TMacroSwitches& GetMacroSwitches() { return MacroSwitches; }

  // --- Design view ---
  // The toolbox shows the select tool (201), the rectangle tool (207) or the inverse-area tool (205)
  // as the chosen one.
  virtual void CheckSelect() {}
  virtual void CheckRect() {}
  virtual void CheckInverse() {}
  // The toolbox shows the tool of that button as the chosen one (the buttons of the design view's
  // tools, 201 to 220).
  virtual void CheckTool(int /*button*/) {}
  // False while commands are to be ignored (a driver's dialog runs).
  virtual bool IsCommandProcessingEnabled() const { return true; }

private:
  TMacroSwitches MacroSwitches;
};

// The installed application, or one that holds nothing. The installer keeps it alive while it is
// installed; installing null removes it.
voraAppServices& AppServices();
void InstallAppServices(voraAppServices* application);
