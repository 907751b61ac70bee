#pragma once
// The zoom dialog: the user types a zoom percent or picks one of the fixed zooms. The caller fills
// the transfer buffer with the current percent; Execute answers kOk (zoom to the percent in the
// buffer), kActualSize, kWholeLabel, kWholePage, kAllElements (each button ends the dialog at once
// with its own id), or anything else for a cancel. The button of all elements is offered only when
// the label has elements.
//
// The window runs through the installed TZoomDialogRun (ui/TZoomDialogWindow.h installs it; tests
// script it); without one the dialog answers as cancelled.

#include "platform/WindowHandle.h"

#include <functional>

class TZoomDialog;

// Runs the dialog's window modally; its result is Execute's.
using TZoomDialogRun = std::function<int(TZoomDialog& dialog)>;

class TZoomDialog {
public:
  static constexpr int kTemplate = 27;
  // The percent edit and the results.
  static constexpr int kPercentEdit = 101;
  static constexpr int kOk = 1;
  static constexpr int kCancel = 2;
  static constexpr int kActualSize = 102;
  static constexpr int kWholeLabel = 103;
  static constexpr int kWholePage = 104;
  static constexpr int kAllElements = 105;
  // What the percent edit takes.
  static constexpr int kMinPercent = 5;
  static constexpr int kMaxPercent = 3000;
  // The window's texts in the language module: the caption, the edit's label and the four buttons.
  static constexpr int kCaptionText = 96420;
  static constexpr int kPercentText = 96421;
  static constexpr int kActualSizeText = 96422;
  static constexpr int kWholeLabelText = 96423;
  static constexpr int kWholePageText = 96424;
  static constexpr int kAllElementsText = 96425;

  struct TransferBuffer {
    int Percent = 100;
  };

  static void SetRun(TZoomDialogRun run);

  TZoomDialog(HWND parent, bool hasElements) : Parent(parent), bHasElements(hasElements) {}

  int Execute();
  HWND GetParent() const { return Parent; }
  bool HasElements() const { return bHasElements; }

  TransferBuffer Transfer;

private:
  HWND Parent;
  bool bHasElements;
};
