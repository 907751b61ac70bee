#pragma once
// What printing needs of the application: its busy counter, which a print job takes, the
// auto-preview data file and the side bars' print-layout and zoom buttons. The application's services (voraAppServices) implement it and install it
// with themselves; without an installed application every member gives the answer of an application
// that holds nothing: not busy, no auto-preview file, no side bars.

#include <QString>
#include <QStringList>

class TPrintHost {
public:
  virtual ~TPrintHost() = default;

  // The auto-preview data file; empty when none is set.
  virtual QString GetAutoPreviewDataFile() const { return {}; }
  // A print session takes the application and gives it back.
  virtual void BeginBusy() {}
  virtual void EndBusy() {}
  // Non-zero while a print job holds the application: the print commands are then disabled.
  virtual int GetBusyCount() const { return 0; }

  // The program runs without its user interface (automation, embedding, silent and "/X" starts).
  virtual bool IsWithoutUserInterface() const { return false; }
  // The side bars show the page orientation and rotated value, and the zoom, of the active label.
  virtual void UpdatePrintLayout(int /*orientation*/, int /*rotated*/) {}
  virtual void UpdateZoom(int /*zoom*/) {}
};

// The installed application, or one that holds nothing. The installer keeps it alive while it is
// installed; installing null removes it.
TPrintHost& PrintHost();
void InstallPrintHost(TPrintHost* host);
