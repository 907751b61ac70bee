#pragma once
// TStockView: the window that shows a stock document's label and lets the user drag the edges,
// gaps, offsets and corner radii of its layout with the mouse. A press on a layout line starts a
// drag, the release applies it through the label's stock services and marks the document changed;
// a release where the press was (a click) only switches which of the two lines of a zero gap is
// shown. The mouse position goes to the child frame's status bar in the view's unit.
//
// The view is the label's window (a ScrollingWindow): the label reads its client size and its
// scroller and repaints it. The scroller moves in steps of 10 pixels; its range and position follow
// the label's work area (TLabel::ArrangeWorkPlace) and the scroll bars. While a print job holds the
// application the view paints nothing. The view forgets the label when it goes; the document keeps
// it.

#include "platform/Geometry.h"
#include "platform/ui/WidgetWindow.h"
#include "printing/voraPrintView.h"
#include "storage/TCommonViewData.h"

#include <memory>

class TLabel;
class TScroller;
class TStockDocument;

class TStockView : public ScrollingWindow, public voraChildView {
  Q_OBJECT

public:
  // The commands the view answers (ExecuteCommand).
  enum StockViewCommand : int {
    CmZoomInId = 103, CmZoomOutId = 104, CmFileLabelSetupId = 113, CmZoomToLabelId = 115, CmZoomToPageId = 116,
  };
  // Units of the position display; SetUnit also takes these two.
  static constexpr int kLabelUnit = -2;
  static constexpr int kNextUnit = -1;
  static constexpr int kScrollUnit = 10;

  explicit TStockView(TStockDocument& document, QWidget* parent = nullptr);
  ~TStockView() override;

  TStockDocument& GetDocument() const { return Document; }
  TLabel& GetLabel() const;
  TCommonViewData& GetViewData() { return ViewData; }

  // The unit of the position display (0 cm, 1 in, 2 dot, 3 mm); kLabelUnit takes the label's,
  // kNextUnit the next one. The display shows the last mouse point in it at once.
  void SetUnit(int unit);
  int GetUnit() const { return Unit; }
  // Where the label's top-left lies under the scrolled view: the scrolled distance less the
  // label's offset on its work area.
  TSize GetScrollerSize() const;
  // Runs one of the view's commands; false for an id that is not the view's. In context-help mode
  // the zoom-in, zoom-out and set-up commands show their help instead.
  bool ExecuteCommand(int id);
  // A layout drag is in progress: the code of the dragged value, 0 when none.
  int GetAction() const { return Action; }

  // As one of the print client's child windows.
  void Repaint() override { Invalidate(true); }
  void RepaintNow() override { viewport()->repaint(); }
  TLabel* StockLabel() const override { return &GetLabel(); }
  void ChangePrinter() override { ViewData.ChangePrinter(); }
  void CmZoomToLabel() override { ExecuteCommand(CmZoomToLabelId); }
  void CmZoomToPage() override { ExecuteCommand(CmZoomToPageId); }

protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void focusInEvent(QFocusEvent* event) override;

private:
  void SetupWindow();
  void ShowMousePos();
  // The view point moved by the scroll origin: where it lies in the label's device units.
  TPoint Scrolled(const TPoint& point) const;
  void TrackMouse(const TPoint& point);
  void EndDrag(const TPoint& point);

  TStockDocument& Document;
  TCommonViewData ViewData;
  int Unit = 0;
  int Action = 0;
  TPoint DragStart;
  // The last mouse point with the scroll origin added.
  TPoint LastMousePoint;
};
