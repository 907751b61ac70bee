#pragma once
// What printing needs of a label's design view: the window that owns the print's dialogs, the
// return of its child frame to the front after the printer's dialogs, and its editing state. The
// design view implements it; the print client finds a label's view through an IPrintViews the
// user interface installs. Without a view the print runs without these steps.

#include "platform/Geometry.h"
#include "platform/WindowHandle.h"

#include <QString>

#include <functional>

class TLabel;
class TProduction;
class voraPrintView;

// The window of one MDI child that the print client's per-child operations act on: a design view
// or a stock view (the user interface offers no other windows to them).
class voraChildView {
public:
  virtual ~voraChildView() = default;
  // Marks the whole window for repainting.
  virtual void Repaint() = 0;
  // Paints the window at once, not at the next event loop turn.
  virtual void RepaintNow() = 0;
  // The design view; null for any other window.
  virtual voraPrintView* AsDesignView() { return nullptr; }
  // The label of a stock view; null for any other window.
  virtual TLabel* StockLabel() const { return nullptr; }
  // The window's label is bound to its printer again after the printer's set-up changed.
  virtual void ChangePrinter() = 0;
  // The window zooms to show the whole label, or the whole page.
  virtual void CmZoomToLabel() = 0;
  virtual void CmZoomToPage() = 0;
};

class voraPrintView : public voraChildView {
public:
  // The view's editing states after a print: nothing selected, objects selected.
  static constexpr int kNoSelection = 1;
  static constexpr int kObjectsSelected = 3;

  virtual ~voraPrintView() = default;
  virtual HWND GetHandle() const = 0;
  // Makes the view's child frame the active one again, when it has one.
  virtual void ActivateChild() = 0;
  virtual void SetState(int state) = 0;
  voraPrintView* AsDesignView() override { return this; }
  virtual TLabel* PrintedLabel() const = 0;
  // Gives the view the keyboard focus.
  virtual void FocusView() = 0;
  // The child frame shows that the document was changed.
  virtual void ShowModified() = 0;
  // Margin editing is on: the label cannot be printed meanwhile.
  virtual bool GetMode() const = 0;
  // A change of the system's settings section; "devices" and "windows" make the label re-check its
  // printer.
  virtual void WinIniChange(const QString& section) = 0;

  // The preview of a simulation: the view paints the engine's current page (state kPreview) with
  // the given number of positions, until ResetState puts its previous state back.
  static constexpr int kPreview = 20;
  virtual void SetProduction(TProduction* production) = 0;
  virtual void SetNPerPage(int n) = 0;
  virtual void ResetState() = 0;
  // The view's window on the screen: the preview's step dialog opens in its bottom-right corner,
  // off the label it previews. Empty where the view has no window.
  virtual TRect ScreenRect() const { return TRect(); }
};

class IPrintViews {
public:
  virtual ~IPrintViews() = default;
  // The design view of the label; null when it has none.
  virtual voraPrintView* ViewOf(const TLabel& label) = 0;
  // The design view of the active child; null when no child is active or it is no design view.
  virtual voraPrintView* ActiveDesignView() { return nullptr; }
  // Calls visit for the window of every child, in the order of creation.
  virtual void ForEachChildView(const std::function<void(voraChildView&)>&) {}
  // The window of the active child; null when no child is active or it is neither a design nor a
  // stock view.
  virtual voraChildView* ActiveChildView() { return nullptr; }
  // The client's own window is painted again, its background erased.
  virtual void InvalidateClient() {}
  // The window of the MDI client: it owns the client's dialogs and what the exports start; 0
  // without one.
  virtual HWND ClientHandle() const { return 0; }
};
