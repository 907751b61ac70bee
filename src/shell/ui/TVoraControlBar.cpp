/*
 * Ties a control bar to the design view of the frame's active child. BindToActiveView looks the
 * view up through DesignableView and stores it in CurrentView; CurrentLabel and
 * MarkDocumentChanged dereference that pointer unchecked, so call them only while a view is bound.
 */
#include "shell/ui/TVoraControlBar.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TObject.h"
#include "platform/TCommandEnabler.h"
#include "platform/TModule.h"
#include "printing/ui/voraClientWindow.h"
#include "shell/ui/TVoraFrame.h"
#include "storage/voraDocument.h"
#include "text/TOnScreenEdit.h"
#include "view/voraChild.h"
#include "view/voraView.h"

TVoraControlBar::TVoraControlBar(int id, TVoraFrame& frame, std::span<const int> commandIds)
    : TExBarWindow(id, &frame, commandIds), Frame(frame) {
  // A bar with id 3160 would take text 10.
  setWindowTitle(frame.GetResModule().LoadString(id - kCaptionOffset));
}

bool TVoraControlBar::AnyObjectsSelected(TLabel& label) const {
  const TOnScreenEdit* editor = label.GetOnScreenEdit();
  // An editor in another mode doesn't count; the selected objects then decide.
  if (editor && editor->GetMode() == oseDesign && WorkOnObject(TObject::KindText))
    return true;
  for (const TObject* object : label.GetSelectedObjects())
    if (WorkOnObject(object->Kind))
      return true;
  return false;
}

voraView* TVoraControlBar::ActiveView() const {
  auto* child = qobject_cast<voraChild*>(Frame.GetClientWindow().GetActiveChild());
  return child ? child->GetDesignView() : nullptr;
}

voraView* TVoraControlBar::DesignableView(bool allowWhileEditing) const {
  voraView* view = ActiveView();
  if (!view || view->GetLabel().IsBadPrinter() || !view->CanDesign(allowWhileEditing, false))
    return nullptr;
  return view;
}

bool TVoraControlBar::BindToActiveView(TCommandEnabler& enabler, bool allowWhileEditing) {
  voraView* view = DesignableView(allowWhileEditing);
  if (!view) {
    // Keeps the virtual clear from running again on every pass without a view; bNeedUpdate stays
    // set for the next binding.
    if (CurrentView)
      ClearCurrentView();
    enabler.Enable(false);
    return false;
  }
  enabler.Enable(true);
  // False here means nothing was rebound, though the command is on.
  if (view == CurrentView && !bNeedUpdate)
    return false;
  // Must precede the assignment, since clearing nulls CurrentView.
  ClearCurrentView();
  CurrentView = view;
  bNeedUpdate = false;
  return true;
}

TLabel& TVoraControlBar::CurrentLabel() const { return CurrentView->GetLabel(); }

void TVoraControlBar::MarkDocumentChanged() const {
  CurrentView->GetDocument().SetDirty(true);
  if (ViewChildFrame* child = CurrentView->GetViewData().GetChild())
    child->ShowModified(true);
}
