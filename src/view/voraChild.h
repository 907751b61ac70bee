#pragma once
// voraChild: the window of one open label, a child of the MDI client (voraClientWindow). Its client
// window is the label's design view; around it stand a horizontal and a vertical ruler (TRuler), a
// small button in the top-left corner that turns the label on screen by a quarter, and, unless the
// program runs as a real automation server, the modeless dimensions dialog. It is the hub through
// which the view reports to the status bar (printer, form, mouse position, changed mark, info text)
// and through which the side bars reach the view (colour, barcode, zoom).
//
// Layout in the child's client area of w x h pixels (right and bottom exclusive): the view at
// (21, 21, w, h), the button at (0, 0, 20, 20), the rulers at (20, 0, w, 21) and (0, 20, 21, h),
// sharing the corner pixel (20, 20), and the dimensions dialog with its top-left at (21, 21).
//
// The system's hot keys Ctrl+1 and Ctrl+Shift+1 carry no action: the window does not take them.

#include "label/ViewChildFrame.h"
#include "printing/ui/MDIChildActivation.h"

#include <QMdiSubWindow>
#include <QPointer>

class QToolButton;
class TDimensionsDialogWindow;
class TLabel;
class TRuler;
class voraClientWindow;
class voraView;

class voraChild : public QMdiSubWindow, public ViewChildFrame, public MDIChildActivation {
  Q_OBJECT
public:
  // The rotation button's command and bitmap.
  static constexpr int kRotateCommand = 742;
  static constexpr int kRotateBitmap = 1595;
  static constexpr int kButtonSize = 20;
  static constexpr int kRulerThickness = 21;
  // The enabler the MDI client runs after a turn, so the side bar's layout and zoom buttons follow.
  static constexpr int kSideBarEnabler = 650;

  voraChild(voraClientWindow& parent, const QString& title, QWidget* clientWnd = nullptr);
  ~voraChild() override;

  // The client window (the design view or a stock view), whose view data takes this child; the
  // previous one is given back. It gets the focus whenever the child is activated again.
  QWidget* SetClientWindow(QWidget* client);
  QWidget* GetClientWindow() const { return Client; }
  // The client window when it is a design view.
  voraView* GetDesignView() const;

  TRuler& GetHorizontalRuler() const { return *HRuler; }
  TRuler& GetVerticalRuler() const { return *VRuler; }
  QToolButton& GetRotateButton() const { return *RotateButton; }
  // Null under real automation.
  TDimensionsDialogWindow* GetDimDialog() const { return DimDialog; }

  // Binds the label to the child and both rulers.
  void SetLabel(TLabel* label);
  TLabel* GetLabel() const { return Label; }
  // The unit (0 cm, 1 in, 2 dots, 3 mm) for the rulers and a design view; the dimensions follow.
  void SetupUnit(int unit) override;
  // Places the windows of the layout; show: a stock view's dimensions dialog shows, otherwise the
  // work area is arranged again and the dialog disabled.
  void UpdateChildren(bool show);

  // --- ViewChildFrame ---
  void ShowPrinter(const QString& text) override;
  void ShowForm(const QString& text) override;
  void ShowInfo(const QString& text) override;
  TWindow& HorizontalRuler() override;
  TWindow& VerticalRuler() override;
  void DrawMarker(bool horizontal, int position, int extent) override;
  void ForgetMarker(bool horizontal) override;
  void CreateDimDialog(TLabel& label) override;
  void DestroyDimDialog() override;
  void UpdateDimDialog() override;
  void ShowMousePos(double x, double y, int unit, double width, double height, int kind) override;
  void SetCaption(const QString& title) override;
  void ShowModified(bool dirty) override;
  // The view took the focus: the status bar speaks of this window.
  void ShowAsActive() override;
  HWND GetFrameHandle() const override;

  // --- The side bars' messages ---
  // A colour-bar index and a barcode type go to a design view as they are; 0 without one.
  long EvSidebarSetColor(unsigned wParam, long lParam);
  long EvSidebarNewBarcode(unsigned wParam, long lParam);
  // The zoom in percent; 0 always (nothing without a label).
  long EvSidebarSetZoom(unsigned zoom, long);

  // --- Activation and the rotation button ---
  void EvMDIActivate(QMdiSubWindow* activated, QMdiSubWindow* deactivated) override;
  // Turns the label a quarter on screen with its printer's page orientation.
  void EvScreenRotationButtonClicked();

protected:
  // The last label window to close empties the status bar and the toolbar library's active child.
  void closeEvent(QCloseEvent* event) override;

private:
  // The size of the child's client area, which the layout divides.
  QSize ClientSize() const;

  QWidget* Area;
  TRuler* HRuler;
  TRuler* VRuler;
  QToolButton* RotateButton;
  TDimensionsDialogWindow* DimDialog = nullptr;
  QPointer<QWidget> Client;
  TLabel* Label = nullptr;
};
