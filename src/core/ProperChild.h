#pragma once
// The MDI child a command started from: remembered before a modal step (an outside dialog may
// activate another window) and made the active child again afterwards. The MDI client's window
// installs itself as the host; without one nothing is remembered or activated.

class QObject;

class IProperChildHost {
public:
  virtual ~IProperChildHost() = default;
  // The active child; null when none is.
  virtual QObject* CurrentChild() const = 0;
  // Activates the child when it is still one of the client's.
  virtual void ActivateChild(QObject* child) = 0;
};

void InstallProperChildHost(IProperChildHost* host);
IProperChildHost* GetProperChildHost();
// The active child of the installed host; null without a host.
QObject* GetProperChild();
// Makes the child active again; a null child or one that is gone is left alone.
void SetProperChild(QObject* child);
