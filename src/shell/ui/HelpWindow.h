#pragma once
// The program's help window: the shipped HTML pages in a text browser, with Contents, Back and
// Forward. It reads the files of the help folder (the contents page's) alone, each up to a bound: a
// link out of the folder, to a device or a pipe shows why it is not followed. One window serves every request and shows the page asked for last. While a modal dialog
// runs, the window belongs to it, so that the user can read and scroll the help beside the dialog
// (a window outside it would be blocked); it closes with the dialog. Closed by the user, the
// window hides and keeps its history for the next request.

#include "core/HelpUtilities.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class HelpBrowser;
class QPushButton;
class QTextBrowser;

class HelpWindow : public QWidget {
  Q_OBJECT
public:
  explicit HelpWindow(QWidget* owner);

  // Shows the page; the Contents button leads to contents, whose folder holds what the window reads.
  void ShowPage(const QUrl& page, const QUrl& contents);

  QTextBrowser& Browser() const;
  QPushButton& ContentsButton() const { return *pContents; }
  QPushButton& BackButton() const { return *pBack; }
  QPushButton& ForwardButton() const { return *pForward; }

private:
  void showTitle();
  // The window, frame and all, no larger than the free area of its screen (without panels), where
  // the window manager places it.
  void fitFreeArea();

  HelpBrowser* pBrowser;
  QPushButton* pContents;
  QPushButton* pBack;
  QPushButton* pForward;
  QUrl Contents;
};

// The help viewer the HTML help control calls: the one help window.
class HelpWindowViewer : public HelpViewer {
public:
  bool ShowPage(const QString& page, const QString& anchor, const QString& contents) override;
  void CloseAll() override;

  // The help window, while it is open.
  static HelpWindow* Shown();

private:
  static QPointer<HelpWindow>& window();
};

// Makes help requests show their pages in the help window.
void InstallHelpWindow();
