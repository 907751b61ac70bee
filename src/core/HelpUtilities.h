#pragma once
// Help for the program's windows, and the wait cursor. The HTML help is a folder of pages shown in
// the program's own help window: "index.html" holds the contents and the default topic,
// "<context id>.html" the topic of one help context. Contexts that share a page (the commands of a
// menu) are listed in the folder's "topics.ini" ([Topics] <context id>=<page file>), and their page
// marks each one's section with an anchor named by its number. WinHelp files do not exist on this
// platform; HelpFileName is kept for the callers that name it.

#include "platform/WindowHandle.h"

#include <QString>
#include <QUrl>

#include <memory>

// WinHelp commands the program sends.
enum WinHelpCommand : unsigned {
  HELP_CONTEXT = 0x0001,
  HELP_QUIT = 0x0002,
  HELP_CONTENTS = 0x0003,
  HELP_CONTEXTMENU = 0x000a,
  HELP_FINDER = 0x000b,
  HELP_WM_HELP = 0x000c,
};

// HTML help commands.
enum HtmlHelpCommand : unsigned {
  HH_DISPLAY_TOC = 1,
  HH_HELP_CONTEXT = 15,
  HH_TP_HELP_CONTEXTMENU = 16,
  HH_TP_HELP_WM_HELP = 17,
  HH_CLOSE_ALL = 18,
};

// The topic HTML help shows when a context has no page of its own.
inline constexpr quintptr kDefaultHelpTopic = 9999999;

unsigned HtmlHelpCommandFor(unsigned winHelpCommand);

// The largest file of the help folder the help window reads: far above any page, picture or style
// sheet of the help.
inline constexpr qint64 kLargestHelpFile = 4 * 1024 * 1024;

// A file of the help folder that the help window shows (a page, its picture, its style sheet): its
// bytes, at most kLargestHelpFile of them. False with the reason in error for anything else: a file
// outside the folder (a link of a page, or a symbolic link in the folder, leads there), a pipe, a
// device, a folder, a file too large. The pages are trusted only as far as their folder.
bool ReadHelpFile(const QString& helpFolder, const QUrl& url, QByteArray& bytes, QString* error);

// The window that shows help pages; the user interface fills it in (shell/ui/HelpWindow.h).
class HelpViewer {
public:
  virtual ~HelpViewer() = default;
  // Shows the page file at the anchor (its top when empty), with contents as the page its Contents
  // button leads to; true when shown.
  virtual bool ShowPage(const QString& page, const QString& anchor, const QString& contents) = 0;
  // Closes the help window.
  virtual void CloseAll() = 0;
};

// The HTML help control: finds the page of a command in the help folder and has the viewer show it.
class THtmlHelpDll {
public:
  explicit THtmlHelpDll(std::unique_ptr<HelpViewer> viewer);
  // Shows the page of the command. Non-zero (a "window") when a page was shown.
  quintptr HtmlHelpA(HWND owner, const QString& helpFolder, unsigned command, quintptr data);

private:
  std::unique_ptr<HelpViewer> Viewer;
};

// The WinHelp file and the HTML help folder; set by ConstructGlobals.
extern QString HelpFileName;
extern QString HtmlHelpFileName;
// Present while HTML help is usable.
extern std::unique_ptr<THtmlHelpDll> HtmlHelpLib;

// Context-help mode: set when the user asked for help on the next command, which then shows its
// help instead of running and clears the flag.
extern bool tfF1Pressed;

// Shows help for a window (0: the main window); true when help was shown. A context without a page
// of its own shows the default topic; when not even that page is there, a message says so.
bool CallHelp(HWND window, unsigned command, quintptr data);
// Context-help mode for one command: when the mode is on, clears it, shows the help of the command
// (its id as help context) for the window and answers true, and the command does not run. False,
// and nothing shown, outside the mode.
bool HelpInsteadOfCommand(HWND window, int command);

// Lets the common dialogs and wizards show their help topics through CallHelp.
void InstallDialogHelp();

// Shows the wait cursor, remembering the cursor it replaces; the pair does not nest.
void SetHourglass();
// Puts back the cursor the last SetHourglass replaced.
void ResetHourglass();
