#pragma once
// What the label document's automation needs of the application object: its one-line macro
// interpreter, its auto-preview data file and its print client. The shell installs the
// application's services; without them (a model on its own, as in most tests) no line is run, no
// preview data file is set and there is no print client, so every print answers false.

#include <QString>

class voraClient;

class AppMacroServices {
public:
  virtual ~AppMacroServices() = default;

  // Runs one macro line in the application's interpreter; false stops a job.
  virtual bool OneLineProduction(int printType, const QString& line) {
    (void)printType, (void)line;
    return false;
  }
  // The auto-preview data file; empty when none is set.
  virtual QString GetAutoPreviewDataFile() const { return {}; }
  // The MDI client that prints; none without a main window.
  virtual voraClient* GetPrintClient() { return nullptr; }

  // The installed services, or the defaults above.
  static AppMacroServices& Current();
  // Null restores the defaults. The caller keeps ownership.
  static void Install(AppMacroServices* services);
};
