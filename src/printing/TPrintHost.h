#pragma once
// What printing needs of the application: its busy counter, which a print job takes, and the
// auto-preview data file. The application's services (voraAppServices) implement it and install it
// with themselves; without an installed application every member gives the answer of an application
// that holds nothing: not busy, no auto-preview file.

#include <QString>

class TPrintHost {
public:
  virtual ~TPrintHost() = default;

  // The auto-preview data file; empty when none is set.
  virtual QString GetAutoPreviewDataFile() const { return {}; }
  // A print session takes the application and gives it back.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  // Non-zero while a print job holds the application: file and print commands are then disabled.
  virtual int GetBusyCount() const { return 0; }
};

// The installed application, or one that holds nothing. The installer keeps it alive while it is
// installed; installing null removes it.
TPrintHost& PrintHost();
void InstallPrintHost(TPrintHost* host);
