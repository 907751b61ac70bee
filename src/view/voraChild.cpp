/*
 * Ties one label's view, rulers, rotation button and dimensions dialog together and passes
 * messages between them and the rest of the program. Resizes enter through ClientArea and end in
 * UpdateChildren; reports from the view go out to the status bar; side-bar messages and button
 * clicks go in to the view or the label. Client and Label are set separately, by SetClientWindow
 * and SetLabel, and either may be missing, as may the dialog, the status bar, the toolbars and the
 * main frame, so a method tests for these before using them.
 */
#include "view/voraChild.h"

#include "core/PrintFlags.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "dialogs/TVoraStatusBar.h"
#include "dialogs/ui/TDimensionsDialogWindow.h"
#include "label/TLabel.h"
#include "platform/TCommandEnabler.h"
#include "platform/WindowHandles.h"
#include "printing/ui/voraClientWindow.h"
#include "storage/voraAppServices.h"
#include "storage/ui/TStockView.h"
#include "view/TRuler.h"
#include "view/ViewMainFrame.h"
#include "view/ViewToolbars.h"
#include "view/voraView.h"

#include <QCloseEvent>
#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace {

// The picture of the rotation button: a turning arrow.
QIcon RotateBitmap() {
  QPixmap pixmap(voraChild::kButtonSize - 4, voraChild::kButtonSize - 4);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 1.5));
  const QRectF circle(3, 3, pixmap.width() - 6, pixmap.height() - 6);
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock: the arc
  // starts at twelve and runs 270 degrees over the left side to three. The arrowhead at its start,
  // (8, 3) in the 16-pixel picture, points right, so the arrow turns clockwise.
  painter.drawArc(circle, 90 * 16, 270 * 16);
  const QPointF tip(circle.center().x(), circle.top());
  painter.drawLine(tip, tip + QPointF(-3, -2.5));
  painter.drawLine(tip, tip + QPointF(-3, 2.5));
  return QIcon(pixmap);
}

// Resizes of the child's client area reach the child's layout.
class ClientArea : public QWidget {
public:
  explicit ClientArea(voraChild& child) : Child(child) {}

protected:
  void resizeEvent(QResizeEvent*) override {
    Child.UpdateChildren(false);
    if (ViewToolbars* toolbars = InstalledToolbars())
      toolbars->SetActiveMDIChild(Child.GetFrameHandle());
  }

private:
  voraChild& Child;
};

}  // namespace

// Area must stay declared before the rulers and the button in the class: members are initialised
// in declaration order, and the others take Area as their parent.
voraChild::voraChild(voraClientWindow& parent, const QString& title, QWidget* clientWnd)
    : QMdiSubWindow(nullptr), Area(new ClientArea(*this)), HRuler(new TRuler(Area, true)),
      VRuler(new TRuler(Area, false)), RotateButton(new QToolButton(Area)) {
  setWindowTitle(title);
  setWidget(Area);
  RotateButton->setIcon(RotateBitmap());
  RotateButton->setToolTip(ResourceText(kRotateCommand));
  RotateButton->setFocusPolicy(Qt::NoFocus);
  RotateButton->setEnabled(false);
  connect(RotateButton, &QToolButton::clicked, this, [this] { EvScreenRotationButtonClicked(); });
  // Under real automation DimDialog stays null for the child's whole life, which is why the
  // methods below test it.
  if (!bRealAutomation) {
    DimDialog = new TDimensionsDialogWindow(Area);
    DimDialog->hide();
    DimDialog->setEnabled(false);
  }
  parent.addSubWindow(this);
  if (clientWnd)
    SetClientWindow(clientWnd);
}

// The view reaches its frame while it goes: it goes first.
voraChild::~voraChild() { delete Client; }

QWidget* voraChild::SetClientWindow(QWidget* client) {
  QWidget* previous = Client;
  Client = client;
  // qobject_cast gives null for a null client, so passing null falls through both branches and
  // merely detaches the current one.
  if (auto* view = qobject_cast<voraView*>(client))
    view->GetViewData().SetChild(this);
  else if (auto* stock = qobject_cast<TStockView*>(client))
    stock->GetViewData().SetChild(this);
  if (client) {
    // setParent hides a widget, hence the show after it.
    client->setParent(Area);
    client->show();
    // The view gets the focus back whenever the child is activated again.
    setFocusProxy(client);
    // The rulers and the dimensions dialog stay above the view.
    HRuler->raise();
    // The last one raised lies on top, so the vertical ruler covers the horizontal one in their
    // shared corner pixel, and the dialog ends above them all.
    VRuler->raise();
    RotateButton->raise();
    if (DimDialog)
      DimDialog->raise();
  }
  return previous;
}

voraView* voraChild::GetDesignView() const { return qobject_cast<voraView*>(Client); }

QSize voraChild::ClientSize() const { return Area->size(); }

// --- Label and unit ------------------------------------------------------------------------------

void voraChild::SetLabel(TLabel* label) {
  // The child does not own the label. Zoom, activation and the rotation button follow this
  // pointer, so it must be replaced before the label goes. The dimensions dialog is not bound here
  // but in CreateDimDialog.
  Label = label;
  HRuler->SetLabel(label);
  VRuler->SetLabel(label);
}

void voraChild::SetupUnit(int unit) {
  HRuler->SetUnit(unit);
  VRuler->SetUnit(unit);
  if (voraView* view = GetDesignView())
    view->SetUnit(unit);
  UpdateDimDialog();
}

// --- Layout --------------------------------------------------------------------------------------

void voraChild::UpdateChildren(bool show) {
  // Resizes can arrive before a client window is set; there is nothing to arrange then.
  if (!Client)
    return;
  const int w = ClientSize().width(), h = ClientSize().height();
  const int t = kRulerThickness, b = kButtonSize;
  // A QRect made of two points includes the second, hence the minus 1. With w = 400 and h = 300
  // the view covers (21, 21) to (399, 299), that is 379 x 279 pixels; the horizontal ruler is 380
  // x 21 and the vertical one 21 x 280.
  Client->setGeometry(QRect(QPoint(t, t), QPoint(w - 1, h - 1)));
  RotateButton->setGeometry(QRect(0, 0, b, b));
  HRuler->setGeometry(QRect(QPoint(b, 0), QPoint(w - 1, t - 1)));
  VRuler->setGeometry(QRect(QPoint(0, b), QPoint(t - 1, h - 1)));
  // Without the dialog the pass ends with the placing: the view data is not told of the resize
  // either.
  if (!DimDialog)
    return;
  DimDialog->move(t, t);
  voraView* view = GetDesignView();
  if (show) {
    if (!view) {
      DimDialog->setEnabled(true);
      DimDialog->show();
    }
    return;
  }
  if (view) {
    view->GetViewData().ViewResized();
  } else if (auto* stock = qobject_cast<TStockView*>(Client)) {
    stock->GetViewData().ViewResized();
  }
  Client->update();
  // Disabling only takes the input away; a dialog that is showing stays visible.
  DimDialog->setEnabled(false);
}

// --- Status feeds --------------------------------------------------------------------------------

void voraChild::ShowPrinter(const QString& text) {
  if (StatusBar)
    StatusBar->SetPrinter(this, text);
}

void voraChild::ShowForm(const QString& text) {
  if (StatusBar)
    StatusBar->SetForm(this, text);
}

void voraChild::ShowInfo(const QString& text) {
  if (StatusBar)
    StatusBar->SetInfo(this, text);
}

void voraChild::ShowMousePos(double x, double y, int unit, double width, double height, int kind) {
  if (StatusBar)
    StatusBar->SetPosition(this, x, y, unit, width, height, kind);
}

// Only the frame's own title changes; voraView::SetDocTitle calls this and then updates the window
// list itself.
void voraChild::SetCaption(const QString& title) { setWindowTitle(title); }

void voraChild::ShowModified(bool dirty) {
  if (StatusBar)
    StatusBar->SetModified(this, dirty);
}

// A handle of the registry: a native window inside the MDI client is not wanted.
HWND voraChild::GetFrameHandle() const { return WindowHandles::Of(*this); }

// --- Rulers --------------------------------------------------------------------------------------

TWindow& voraChild::HorizontalRuler() { return *HRuler; }

TWindow& voraChild::VerticalRuler() { return *VRuler; }

// After scrolling, the view passes position -32000 to put the marker out of sight, so positions
// before the ruler's start must go through unchanged.
void voraChild::DrawMarker(bool horizontal, int position, int extent) {
  (horizontal ? HRuler : VRuler)->DrawMarker(position, extent);
}

void voraChild::ForgetMarker(bool horizontal) { (horizontal ? HRuler : VRuler)->ForgetMarker(); }

// --- Dimensions dialog ---------------------------------------------------------------------------

void voraChild::CreateDimDialog(TLabel& label) {
  if (!DimDialog)
    return;
  // The label is bound first, so that the refresh works with the label just given and not with an
  // earlier one.
  DimDialog->SetLabel(&label);
  DimDialog->UpdateDimensions();
  DimDialog->setEnabled(true);
  DimDialog->show();
  DimDialog->raise();
  UpdateChildren(false);
}

void voraChild::DestroyDimDialog() {
  if (!DimDialog)
    return;
  // The dialog is only put away: it remains a child of Area, and the next CreateDimDialog shows
  // the same one again.
  DimDialog->hide();
  DimDialog->setEnabled(false);
}

void voraChild::UpdateDimDialog() {
  if (DimDialog)
    DimDialog->UpdateDimensions();
}

// --- Side bars -----------------------------------------------------------------------------------

long voraChild::EvSidebarSetColor(unsigned wParam, long) {
  voraView* view = GetDesignView();
  return view ? view->EvSidebarSetColor(static_cast<int>(wParam)) : 0;
}

long voraChild::EvSidebarNewBarcode(unsigned wParam, long lParam) {
  voraView* view = GetDesignView();
  return view ? view->EvSidebarNewBarcode(static_cast<int>(wParam), lParam) : 0;
}

long voraChild::EvSidebarSetZoom(unsigned zoom, long) {
  // Zooming goes straight to the label, so unlike colour and barcode it needs no design view.
  if (!Label)
    return 0;
  Label->Zoom(static_cast<int>(zoom));
  HRuler->ForgetMarker();
  VRuler->ForgetMarker();
  return 0;
}

// --- Activation ----------------------------------------------------------------------------------

// As activation does, a window of automation or of an automatic print leaves the status bar alone.
void voraChild::ShowAsActive() {
  if (StatusBar && !bRealAutomation && !bAutoPrinting)
    StatusBar->SetActiveMDIChild(this);
}

void voraChild::EvMDIActivate(QMdiSubWindow* activated, QMdiSubWindow* deactivated) {
  if (bRealAutomation || bAutoPrinting)
    return;
  ViewToolbars* toolbars = InstalledToolbars();
  // Clearing happens only when no child follows. In a switch between two children the one left
  // does nothing, and the newly active one overwrites the texts.
  if (!activated && deactivated == this) {
    if (toolbars)
      toolbars->SetActiveMDIChild(0);
    if (StatusBar) {
      StatusBar->SetActiveMDIChild(nullptr);
      StatusBar->ClearAll();
    }
  }
  // This test comes after the clearing on purpose of order: a busy program still empties the
  // status bar but announces no new active child.
  if (activated != this || AppServices().GetBusyCount() != 0)
    return;
  if (toolbars)
    toolbars->SetActiveMDIChild(GetFrameHandle());
  if (!StatusBar)
    return;
  // The status bar learns the active child before the label's texts are sent.
  StatusBar->SetActiveMDIChild(this);
  // The message area too tells of this label, not of the window active before.
  if (Label) {
    Label->ShowPrinter();
    Label->ShowForm();
    Label->ShowInfo(false);
    ShowModified(Label->IsDirty());
  }
}

void voraChild::closeEvent(QCloseEvent* event) {
  QMdiSubWindow::closeEvent(event);
  // The base class decides first; a refused close leaves the status bar and toolbars as they are.
  if (!event->isAccepted() || !mdiArea())
    return;
  // The list may still hold this child, so it is left out of the test. If two other windows are
  // listed but already hidden, this one counts as the last and the status bar is emptied.
  const QList<QMdiSubWindow*> children = mdiArea()->subWindowList();
  // Children closed before go when the event loop turns: they are hidden meanwhile.
  if (std::none_of(children.begin(), children.end(),
                   [this](const QMdiSubWindow* other) { return other != this && !other->isHidden(); }))
    EvMDIActivate(nullptr, this);
}

// --- Screen rotation -----------------------------------------------------------------------------

void voraChild::EvScreenRotationButtonClicked() {
  voraView* view = GetDesignView();
  // Nothing turns while the label may not be designed: the design lock, margin editing, a print.
  if (!Label || !view || !view->CanDesign(false, false))
    return;
  QWidget* focus = Client;
  Label->TurnOnScreen();
  // Invalidate also discards the view's kept drawing. Its key holds zoom, origin, side, page and
  // object counts but no rotation, so the key alone would not reveal a turn.
  view->Invalidate();
  HRuler->Invalidate();
  VRuler->Invalidate();
  // The changed mark is read after the turn, so it shows whatever the turn did to the label's
  // state.
  ShowModified(Label->IsDirty());
  if (ViewMainFrame* frame = InstalledMainFrame(); frame && mdiArea()) {
    TCommandEnabler sideBar(kSideBarEnabler);
    frame->ClientCommandEnable(sideBar);
  }
  if (focus)
    focus->setFocus();
}
