#pragma once
// Program-wide switches that macro lines and automation sessions set, read by the label document's
// automation and the label's automation state.

#include <QString>

struct TAutomationSwitches {
  // IGNOREERROR: the failures of SET, PRINTER and SETPRINTPARAM lines are not reported.
  bool bIgnoreErrors = false;
  // PARENTPRINTJOBID: the print job this program's jobs belong to.
  QString ParentPrintJobID;
  // A label document's automation session belongs to a parent print job.
  bool bSessionState = false;
};

extern TAutomationSwitches AutomationSwitches;
