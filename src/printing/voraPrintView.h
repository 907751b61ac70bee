#pragma once
// What printing needs of a label's design view: the window that owns the print's dialogs, the
// return of its child frame to the front after the printer's dialogs, and its editing state. The
// design view implements it; the print client finds a label's view through an IPrintViews the
// user interface installs. Without a view the print runs without these steps.

#include "platform/WindowHandle.h"

class TLabel;
class TProduction;

class voraPrintView {
public:
  // The view's editing states after a print: nothing selected, objects selected.
  static constexpr int kNoSelection = 1;
  static constexpr int kObjectsSelected = 3;

  virtual ~voraPrintView() = default;
  virtual HWND GetHandle() const = 0;
  // Makes the view's child frame the active one again, when it has one.
  virtual void ActivateChild() = 0;
  virtual void SetState(int state) = 0;

  // The preview of a simulation: the view paints the engine's current page (state kPreview) with
  // the given number of positions, until ResetState puts its previous state back.
  static constexpr int kPreview = 20;
  virtual void SetProduction(TProduction* production) = 0;
  virtual void SetNPerPage(int n) = 0;
  virtual void ResetState() = 0;
  // Paints the view at once, not at the next event loop turn.
  virtual void RepaintNow() = 0;
};

class IPrintViews {
public:
  virtual ~IPrintViews() = default;
  // The design view of the label; null when it has none.
  virtual voraPrintView* ViewOf(const TLabel& label) = 0;
};
