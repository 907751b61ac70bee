#pragma once
// voraChildWindows: a window in the main window's MDI client for each label or stock document,
// with its entry in the side bars' window list and its label bound to the printer. Closing a window
// asks its view, and an agreed close closes the document, which takes the window.

#include "shell/AppChildWindows.h"

#include <map>

class AppMainWindow;
class QWidget;
class voraDocManager;

class voraChildWindows : public AppChildWindows {
public:
  voraChildWindows(AppMainWindow& mainWindow, voraDocManager& documents);

  // The window opens maximised when it is the first or the active one is maximised.
  void EvNewView(TDocument& document) override;
  // The view goes before its document; the windows left stay maximised as the closed one was.
  void EvCloseView(TDocument& document) override;
  // The document of the MDI client's current child: the window the user works in, also while a
  // dialog of the program has the focus.
  TDocument* ActiveDocument() const override;
  int Count() const override { return ChildCount; }
  voraChild* ChildOf(const TDocument& document) const override;
  void TitleChanged(TDocument& document) override;
  void BringForward(TDocument& document) override;

private:
  voraChild* NewChild(TDocument& document, QWidget* view, bool maximised);

  AppMainWindow& MainWindow;
  voraDocManager& Documents;
  std::map<TDocument*, voraChild*, std::less<>> Children;
  int ChildCount = 0;
};
