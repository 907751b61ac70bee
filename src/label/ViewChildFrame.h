#pragma once
// What a label's view data asks of the MDI child frame that holds the view (voraChild of the design
// view, which fills it in): the three status texts, the two rulers, which are windows with
// scrollers and show the mouse with a marker, the dimensions dialog of margin mode, the status bar's
// mouse position and changed mark, and the frame's own window.

#include "platform/WindowHandle.h"

#include <QString>

class TLabel;
class TWindow;

class ViewChildFrame {
public:
  virtual ~ViewChildFrame() = default;

  // The status bar's printer, form and message panes.
  virtual void ShowPrinter(const QString& text) = 0;
  virtual void ShowForm(const QString& text) = 0;
  virtual void ShowInfo(const QString& text) = 0;
  virtual TWindow& HorizontalRuler() = 0;
  virtual TWindow& VerticalRuler() = 0;
  // The ruler's mouse marker: on the horizontal ruler at a view x over a width, on the vertical one
  // at a view y over a height (1 marks a point). A marker shown before is taken away first.
  virtual void DrawMarker(bool horizontal, int position, int extent) {}
  // The ruler forgets its marker without drawing (the view repaints under it).
  virtual void ForgetMarker(bool horizontal) {}
  // Opens and closes the dialog that edits the label's dimension lines.
  virtual void CreateDimDialog(TLabel& label) = 0;
  virtual void DestroyDimDialog() = 0;
  // Shows the label's layout values again in the dimensions dialog while it is open.
  virtual void UpdateDimDialog() {}
  // The rulers, the design view's position display and the dimensions dialog take the unit (0 cm,
  // 1 in, 2 dot, 3 mm).
  virtual void SetupUnit(int /*unit*/) {}

  // --- Stock view (TStockView.cpp) ---
  // The mouse position in the unit (0 cm, 1 in, 2 dot, 3 mm), with a size (-1: none) and the kind
  // of display; the document's changed mark; the status bar takes its texts from this frame.
  virtual void ShowMousePos(double x, double y, int unit, double width, double height, int kind) {}
  virtual void ShowModified(bool dirty) {}
  virtual void ShowAsActive() {}
  // The frame's caption: the document's title.
  virtual void SetCaption(const QString& /*title*/) {}
  // The frame's window (the window list names it); 0 when it has none.
  virtual HWND GetFrameHandle() const { return 0; }
};
