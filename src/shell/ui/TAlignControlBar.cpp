/*
 * Turns the align bar's commands into calls of TLabel::Align on the bound view's label. CeAlign
 * binds CurrentView to the active view, and CeAlignOther and AlignClicked rely on that binding, so
 * CeAlign has to run first once the active view has changed.
 */
#include "shell/ui/TAlignControlBar.h"

#include "label/TLabel.h"
#include "platform/KeyState.h"
#include "platform/TCommandEnabler.h"
#include "view/voraView.h"

TAlignControlBar::TAlignControlBar(TVoraFrame& frame) : TVoraControlBar(kId, frame, kCommandIds) {}

unsigned TAlignControlBar::AlignFlags(int id) {
  switch (id) {
    case 170: return TLabel::kAlignTop;
    case 171: return TLabel::kAlignBottom;
    case 172: return TLabel::kAlignVCentre;
    case 173: return TLabel::kAlignLeft;
    case 174: return TLabel::kAlignRight;
    case 175: return TLabel::kAlignHCentre;
    case 176: return TLabel::kSpreadHorizontally;
    case 177: return TLabel::kSpreadVertically;
    default: return 0;
  }
}

bool TAlignControlBar::EvCommand(int id) {
  if (id < kFirstCommand || id > kLastCommand)
    return false;
  AlignClicked(id);
  return true;
}

void TAlignControlBar::AlignClicked(int id) {
  if (!CurrentView)
    return;
  TLabel& label = CurrentLabel();
  unsigned flags = AlignFlags(id);
  // Ctrl is read when the command runs, not sent with it: command 173 with Ctrl held gives
  // kAlignLeft | kAlignToLabel.
  if (KeyState::IsCtrlHeld())
    flags |= TLabel::kAlignToLabel;
  label.Align(flags);
  label.RecheckElements();
  CurrentView->Invalidate();
  MarkDocumentChanged();
}

bool TAlignControlBar::CanAlign() const {
  // The view is tested first, so that the label is asked for only while a view is bound.
  return CurrentView && !CurrentLabel().GetSelectedObjects().empty() && CurrentView->CanDesign(false, false);
}

void TAlignControlBar::CeAlign(TCommandEnabler& enabler) {
  CurrentView = ActiveView();
  enabler.Enable(CanAlign());
}

void TAlignControlBar::CeAlignOther(TCommandEnabler& enabler) { enabler.Enable(CanAlign()); }
