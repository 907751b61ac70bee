#pragma once
// TVoraControlBar: a control bar of the design window (text, align, database). It binds itself to
// the design view that is active (CurrentView) from one of its enablers and forgets the view when
// the view goes; bNeedUpdate makes the next binding run bind again, as after a printer change.
// bIgnoreChange swallows the one list notification that moving the focus or reporting an error
// makes the library echo back.

#include "shell/ui/TExBarWindow.h"

class TLabel;
class TVoraFrame;
class voraView;

class TVoraControlBar : public TExBarWindow {
  Q_OBJECT
public:
  // The caption is the program text of the bar's id minus this.
  static constexpr int kCaptionOffset = 3150;

  TVoraControlBar(int id, TVoraFrame& frame, std::span<const int> commandIds);

  voraView* GetCurrentView() const { return CurrentView; }
  // Whether the bar works on objects of the kind.
  virtual bool WorkOnObject(int /*kind*/) const { return true; }
  virtual void SelectionChanged(TLabel& /*label*/) {}
  void NeedUpdate() { bNeedUpdate = true; }
  virtual void ClearCurrentView() { CurrentView = nullptr; }
  // An in-place text editor is open (and the bar works on texts), or a selected object is of a
  // kind the bar works on.
  bool AnyObjectsSelected(TLabel& label) const;

  bool bIgnoreChange = false;

protected:
  // The design view of the frame's active child; null without one.
  voraView* ActiveView() const;
  // The active view when design work may go on in it: its label's printer is usable and the view
  // allows design work (while editing in place when allowWhileEditing).
  voraView* DesignableView(bool allowWhileEditing) const;
  // The binding run: without a designable view the bar forgets its view and the command is off;
  // otherwise it is on, and the bar binds to the view (true) when the view changed or an update
  // was asked.
  bool BindToActiveView(TCommandEnabler& enabler, bool allowWhileEditing);
  TLabel& CurrentLabel() const;
  // The current view's document is changed and its window shows it.
  void MarkDocumentChanged() const;

  TVoraFrame& Frame;
  voraView* CurrentView = nullptr;
  bool bNeedUpdate = false;
};
