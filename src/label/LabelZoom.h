#pragma once
// The label's zoom, its work area in the design view, the view's scroll position and the view the
// label is shown in. The design view shows the label on a work area of 31 x 31 pages: 15 pages of
// room on every side of the page. The zoom origin, the point shown at the centre of the view, is kept
// in label units of the work area; the offset is where the label's top-left lies on it, in screen
// pixels. The label is built on this part, which keeps no state of its own: the zoom and the view are
// the label's (its private part), and the steps are in LabelZoom.cpp.

#include "core/LabelGeometry.h"
#include "platform/Geometry.h"

class TLabelViewData;
class TWindow;
struct TZoomState;

class LabelZoom {
public:
  // The zoom's bounds in percent, and how many rectangle zooms UndoZoom can go back.
  static constexpr int kMinZoom = 3;
  static constexpr int kMaxZoom = 3000;
  static constexpr int kZoomDepth = 20;
  // What CalcZoomFactor and ArrangeWorkPlace fit into the view.
  enum FitMode { FitNone = 0, FitLabel = 1, FitPage = 2, FitObjects = 3 };
  int GetZoomFactor() const;
  // The last fit mode passed to CalcZoomFactor.
  int GetWorkArea() const;
  TLPoint GetZoomOrigin() const;
  // The zoom that fits the label, the page (both with 40 mm of room for a stock or in margin mode)
  // or the objects into the view, within 3 to 3000 percent. FitNone only records the mode.
  void CalcZoomFactor(int mode);
  // One step in or out (fine for the mouse wheel), within 3 to 3000 percent, then a new layout.
  void ZoomIn(bool fine);
  void ZoomOut(bool fine);
  // Takes the percent as given, then a new layout (which may raise it to fill the view).
  void Zoom(int percent);
  // Zooms so that the device rectangle fills the view, within 3 to 3000 percent; the state before
  // is kept for UndoZoom, the newest 20 of them.
  void Zoom(TRect& rect);
  // Goes back to the state before the last rectangle zoom; false when none is kept.
  bool UndoZoom();
  bool CanUndoZoom() const;
  // The zoom percent and origin, and their return (a command that lets the view change them).
  TZoomState GetZoomState() const;
  void RestoreZoomState(const TZoomState& state);
  // Lays the work area out around the page at the current zoom (raised until the work area fills
  // the view), centres the zoom origin of the mode in the view and sets the scroll range and
  // position of the view and its rulers.
  void ArrangeWorkPlace(int mode);
  // The point at the centre of the view becomes the zoom origin (after the view scrolled).
  void UpdateOrg();
  // The zoom origin relative to the page's top-left.
  TLSize GetCurrentZoomRectSize() const;
  // What drawing subtracts from device points under the current transform: the printer offset
  // (with its adjustment) for the printer, the label offset for bitmaps, the scroll position less
  // the label offset for the screen.
  TSize GetScrollerSize() const;
  // The rectangle moved by the view's scroll position (unchanged without a scrolling view).
  void ScrollRect(TRect& rect) const;
  // Margin mode: the view shows and edits the dimension lines; switching it on fits the page.
  bool IsMarginMode() const;
  void SetMarginMode(bool on);
  // The view window the label is shown in (not owned); it also becomes the parent handle.
  TWindow* GetParentWindow() const;
  void SetParentWindow(TWindow* window);
  // The view's data, through which status texts and ruler updates reach the view (not owned).
  TLabelViewData* GetViewData() const;
  void SetViewData(TLabelViewData* viewData);

protected:
  LabelZoom() = default;
  ~LabelZoom() = default;
};
