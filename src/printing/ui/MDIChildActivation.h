#pragma once
// A child of the MDI client that follows its activation: the client tells the child that lost
// and the child that gained the activation, both with the same pair (either may be null: the
// last child closed, or no child was active before).

class QMdiSubWindow;

class MDIChildActivation {
public:
  virtual ~MDIChildActivation() = default;
  virtual void EvMDIActivate(QMdiSubWindow* activated, QMdiSubWindow* deactivated) = 0;
};
