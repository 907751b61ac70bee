#pragma once
// What a label's view data asks of the MDI child frame that holds the view (voraChild of the design
// view, which fills it in): the three status texts, the two rulers, which are windows with
// scrollers, the dimensions dialog of margin mode, and the status bar's mouse position and changed
// mark.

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
  // Opens and closes the dialog that edits the label's dimension lines.
  virtual void CreateDimDialog(TLabel& label) = 0;
  virtual void DestroyDimDialog() = 0;
  // Shows the label's layout values again in the dimensions dialog while it is open.
  virtual void UpdateDimDialog() {}

  // --- Stock view (TStockView.cpp) ---
  // The mouse position in the unit (0 cm, 1 in, 2 dot, 3 mm), with a size (-1: none) and the kind
  // of display; the document's changed mark; the status bar takes its texts from this frame.
  virtual void ShowMousePos(double x, double y, int unit, double width, double height, int kind) {}
  virtual void ShowModified(bool dirty) {}
  virtual void ShowAsActive() {}
};
