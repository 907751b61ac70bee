/*
 * Docks one library toolbar at a side of the main frame and passes its size requests to the frame.
 * The side given at construction decides the object name, dock area, layout and orientation.
 * CreateBar makes the bar, and until then GetBar answers null; a size message arrives in event,
 * which hands the thickness to WMUpdateBarSize.
 */
#include "shell/ui/TSideBarWindow.h"

#include "outside/bars/ui/BarsMessage.h"
#include "outside/bars/ui/CommandBars.h"
#include "shell/ui/TVoraFrame.h"

TSideBarWindow::TSideBarWindow(TVoraFrame& frame, TSideNumber side) : QDockWidget(&frame), Frame(frame), Side(side) {
  // Qt's saveState and restoreState know a dock by its object name, so each side needs its own:
  // Left (1) gives SideBar9002.
  setObjectName(QStringLiteral("SideBar%1").arg(kFirstChildId + side));
  setFeatures(QDockWidget::NoDockWidgetFeatures);
  // An empty widget takes the place of the title bar Qt would otherwise draw.
  setTitleBarWidget(new QWidget(this));
}

Qt::DockWidgetArea TSideBarWindow::Area() const {
  // Side is the index, so the order must stay that of TSideNumber.
  static constexpr Qt::DockWidgetArea areas[] = {Qt::TopDockWidgetArea, Qt::LeftDockWidgetArea,
                                                 Qt::RightDockWidgetArea, Qt::BottomDockWidgetArea};
  return areas[Side];
}

bool TSideBarWindow::CreateBar() {
  BarWindow = new VoraToolBar(Frame.GetResModule(), TVoraFrame::kSideBarLayouts[Side], &Frame,
                              [this](int command) {
                                return CommandHint{Frame.GetHintText(command, 0),
                                                   Frame.GetHintText(command, TVoraFrame::kTooltipHint)};
                              },
                              this);
  BarWindow->setOrientation(Side == Left || Side == Right ? Qt::Vertical : Qt::Horizontal);
  setWidget(BarWindow);
  return true;
}

long TSideBarWindow::WMUpdateBarSize(unsigned wParam, long) {
  const int thickness = static_cast<int>(wParam);
  const bool across = Side == Left || Side == Right;
  Frame.UpdateBarSize(across ? QSize(thickness, 0) : QSize(0, thickness), Side);
  return 0;
}

bool TSideBarWindow::event(QEvent* event) {
  if (event->type() == BarsMessage::EventType()) {
    const auto* message = static_cast<BarsMessage*>(event);
    if (message->Message == BarsMessage::kUpdateBarSize)
      WMUpdateBarSize(static_cast<unsigned>(message->WParam), 0);
    return true;
  }
  return QDockWidget::event(event);
}
