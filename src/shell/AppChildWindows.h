#pragma once
// The documents' windows in the main window's MDI client, as the application reaches them. The
// window layer makes them with the main window (voraApp::SetMainWindow); without a main window the
// documents have none.

#include "platform/TDocManager.h"

class voraChild;

class AppChildWindows : public TDocumentViews {
public:
  // The windows open, counting one that is being made.
  virtual int Count() const = 0;
  // The document's window; null when it has none.
  virtual voraChild* ChildOf(const TDocument& document) const = 0;
  // The document's window shows its new title.
  virtual void TitleChanged(TDocument& document) = 0;
  // The document's window comes to the front, restored when it was minimised.
  virtual void BringForward(TDocument& document) = 0;
};
