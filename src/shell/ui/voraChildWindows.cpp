#include "shell/ui/voraChildWindows.h"

#include "core/ErrorHandler.h"
#include "core/Globals.h"
#include "core/RunLog.h"
#include "label/TLabel.h"
#include "platform/KeyState.h"
#include "platform/TXOwl.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/AppMainWindow.h"
#include "shell/TVoraBars.h"
#include "storage/TStockDocument.h"
#include "storage/ui/TStockView.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"
#include "view/voraChild.h"
#include "view/voraView.h"

#include <QEvent>
#include <QMdiSubWindow>
#include <QToolButton>

#include <algorithm>

namespace {

// A child window's close asks its view; an agreed close closes the document, which takes the window.
class ChildCloseFilter : public QObject {
public:
  static constexpr const char* kName = "ChildCloseFilter";

  ChildCloseFilter(voraChild& child, TDocument& document, voraDocManager& manager)
      : QObject(&child), Document(document), Manager(manager) {
    setObjectName(QLatin1String(kName));
  }
  // The filter of a child; null when it has none.
  static QObject* Of(const voraChild& child) { return child.findChild<QObject*>(QLatin1String(kName)); }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Close)
      return false;
    auto& child = static_cast<voraChild&>(*watched);
    voraView* view = child.GetDesignView();
    if (view && !view->CanClose()) {
      event->ignore();
      return true;
    }
    Manager.DeleteDoc(&Document);
    return false;
  }

private:
  TDocument& Document;
  voraDocManager& Manager;
};

}  // namespace

voraChildWindows::voraChildWindows(AppMainWindow& mainWindow, voraDocManager& documents)
    : MainWindow(mainWindow), Documents(documents) {}

voraChild* voraChildWindows::NewChild(TDocument& document, QWidget* view, bool maximised) {
  auto* child = new voraChild(MainWindow.GetClientWindow(), document.GetTitle());
  WriteLog("...set icon\r\n");
  WriteLog("...child create\r\n");
  WriteLog("...child show max\r\n");
  if (maximised) {
    child->showMaximized();
  } else {
    // Beside the others a window opens at two thirds of the workspace, room enough to work in.
    child->resize(MainWindow.GetClientWindow().viewport()->size() * 2 / 3);
    child->show();
  }
  VoraBars.SetActiveMDIChild(child->GetFrameHandle());
  VoraBars.AddWindowMenu(child->GetFrameHandle(), document.GetTitle());
  WriteLog("...child set client window\r\n");
  child->SetClientWindow(view);
  view->setEnabled(true);
  Children[&document] = child;
  child->installEventFilter(new ChildCloseFilter(*child, document, Documents));
  return child;
}

void voraChildWindows::EvNewView(TDocument& document) {
  WriteLog("...EvNewView BEGIN\r\n");
  SetProgressValue(80);
  voraClientWindow& client = MainWindow.GetClientWindow();
  WriteLog("...mdiClient created\r\n");
  // Without an active window (the last one closed) the new one is maximised as the first is.
  const QMdiSubWindow* active = client.GetActiveChild();
  const bool maximised = !active || active->isMaximized();
  ++ChildCount;
  if (!document.GetDocPath().isEmpty())
    WriteLog("...get doc path\r\n");
  auto* labelDocument = dynamic_cast<voraDocument*>(&document);
  auto* stock = dynamic_cast<TStockDocument*>(&document);
  voraView* view = nullptr;
  voraChild* child = nullptr;
  TLabel* label = labelDocument ? labelDocument->GetLabel() : stock ? stock->GetLabel() : nullptr;
  if (labelDocument) {
    view = new voraView(*labelDocument);
    view->PreventClose(true);
    WriteLog("...Label\r\n");
    WriteLog("...new child\r\n");
    child = NewChild(document, view, maximised);
    // The label turns on screen once its design view is in the window.
    child->GetRotateButton().setEnabled(true);
  } else if (stock) {
    WriteLog("...Stock\r\n");
    child = NewChild(document, new TStockView(*stock), maximised);
  }
  if (child && label) {
    WriteLog("...view set child\r\n");
    WriteLog("...child set label\r\n");
    child->SetLabel(label);
    WriteLog("...child update children\r\n");
    child->UpdateChildren(true);
    WriteLog("...mdiactivate\r\n");
    client.setActiveSubWindow(child);
    try {
      WriteLog("...before change printer\r\n");
      label->ChangePrinter(true, false, false);
      WriteLog("...after change printer\r\n");
    } catch (const TXOwl& error) {
      if (view)
        view->PreventClose(false);
      WriteLog("...change printer failed\r\n");
      label->SetBadPrinter();
      ErrorHandler(error.Code(), 0);
      Children.erase(&document);
      child->removeEventFilter(ChildCloseFilter::Of(*child));
      delete child;
      --ChildCount;
      HideProgress();
      return;
    }
    SetProgressValue(90);
    WriteLog("...recheck elements\r\n");
    label->RecheckElements();
    WriteLog("...set unit\r\n");
    if (view)
      view->SetUnit(voraView::kLabelUnit);
    WriteLog("...child setup unit\r\n");
    child->SetupUnit(label->GetUnit());
    label->ShowPrinter();
    label->ShowForm();
    label->ShowInfo(false);
    WriteLog("...file label setup\r\n");
    // A new label opens its set-up, unless Shift is held.
    if (view && document.GetDocPath().isEmpty()) {
      if (KeyState::IsShiftHeld())
        label->ClearFirstSetup();
      else
        QMetaObject::invokeMethod(view, [view] { view->EvCommand(voraView::CmFileLabelSetupId); }, Qt::QueuedConnection);
    }
    if (view)
      view->PreventClose(false);
  }
  HideProgress();
  WriteLog("...Progress hidden\r\n");
  WriteLog("...EvNewView END\r\n");
}

voraChild* voraChildWindows::ChildOf(const TDocument& document) const {
  const auto found = Children.find(&document);
  return found == Children.end() ? nullptr : found->second;
}

TDocument* voraChildWindows::ActiveDocument() const {
  const QMdiSubWindow* active = MainWindow.GetClientWindow().GetActiveChild();
  const auto found = std::find_if(Children.begin(), Children.end(),
                                  [active](const auto& each) { return each.second == active; });
  return found == Children.end() ? nullptr : found->first;
}

void voraChildWindows::TitleChanged(TDocument& document) {
  if (voraChild* child = ChildOf(document); child && child->GetDesignView())
    child->GetDesignView()->SetDocTitle(document.GetTitle());
}

void voraChildWindows::BringForward(TDocument& document) {
  voraChild* child = ChildOf(document);
  if (!child)
    return;
  if (child->isMinimized())
    child->showNormal();
  MainWindow.GetClientWindow().setActiveSubWindow(child);
}

void voraChildWindows::EvCloseView(TDocument& document) {
  voraChild* child = ChildOf(document);
  if (!child)
    return;
  Children.erase(&document);
  ChildCount = std::max(ChildCount - 1, 0);
  VoraBars.RemoveWindowMenu(child->GetFrameHandle());
  if (QObject* filter = ChildCloseFilter::Of(*child))
    child->removeEventFilter(filter);
  // The view goes before its document; the child may be inside its own close.
  const bool maximised = child->isMaximized();
  delete child->SetClientWindow(nullptr);
  child->close();
  child->deleteLater();
  // The windows left stay in view: maximised as the closed one was, else at their size. A window
  // closed before and not yet deleted is still in the client's list, its label gone: it is passed by.
  MainWindow.GetClientWindow().ForEachChild([this, maximised](QMdiSubWindow& left) {
    const bool open =
        std::any_of(Children.begin(), Children.end(), [&left](const auto& each) { return each.second == &left; });
    if (!open)
      return;
    if (maximised)
      left.showMaximized();
    else if (left.isMinimized())
      left.showNormal();
  });
}
