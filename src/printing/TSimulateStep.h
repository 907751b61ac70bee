#pragma once
// One page of a simulation as its step dialog sees it, what the dialog shows of it, and the
// interface through which the simulation asks the user interface for the dialog. Without an
// installed dialog every page is answered as Cancel.

#include "core/TPrintType.h"
#include "core/TProdInfo.h"
#include "platform/Geometry.h"
#include "platform/WindowHandle.h"

#include <QString>

class TLabel;
class TProduction;

struct TSimulateStep {
  // The step dialog's results; Cancel is the dialog's cancel result.
  static constexpr int kDelay = 101;
  static constexpr int kNext = 102;
  static constexpr int kPrevious = 104;
  static constexpr int kInit = 204;
  static constexpr int kPrint = 205;
  static constexpr int kCancel = 2;
  // SimulateAction after the dialog: next or previous, still open (Cancel), back to the print
  // dialog, print.
  static constexpr int kActionMove = 0;
  static constexpr int kActionOpen = 1;
  static constexpr int kActionInit = 2;
  static constexpr int kActionPrint = 3;
  // The delay's interval and the language texts of the running delay and of the last page's Cancel.
  static constexpr int kDelayMs = 2000;
  static constexpr int kDelayRunningText = 7829;
  static constexpr int kLastPageCancelText = 7848;
  static constexpr int kTemplate = 17;

  TLabel* label = nullptr;
  // The last data label of this page and of the page before, counted over the run.
  int last = 0;
  int before = 0;
  int perPage = 1;
  bool fromDialog = false;
  TProdInfo* job = nullptr;
  TProduction* engine = nullptr;
  TPrintType type = PrintSimulationStep;
};

// What the step dialog shows of a page.
struct TSimulatePageText {
  QString labels;
  bool showQuantity = false;
  QString quantity;
  // The run's first page (Previous is off) and its last (Next and Delay are off).
  bool first = false;
  bool atEnd = false;
};

TSimulatePageText DescribeSimulatePage(const TSimulateStep& step);

class ISimulateDialog {
public:
  virtual ~ISimulateDialog() = default;
  // Shows the step dialog of a page: the result is one of TSimulateStep's. delay and place belong
  // to the simulation and carry from page to page (the dialog keeps its right and bottom edges in
  // place).
  virtual int Execute(HWND parent, const TSimulateStep& step, bool& delay, TRect& place) = 0;
};

// The user interface's step dialog; null: every page ends as on Cancel.
void SetSimulateDialog(ISimulateDialog* dialog);
ISimulateDialog* GetSimulateDialog();
