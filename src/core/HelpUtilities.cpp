#include "core/HelpUtilities.h"

#include "outside/common/DialogHelp.h"

#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QUrl>

#include <optional>

QString HelpFileName;
QString HtmlHelpFileName;
std::unique_ptr<THtmlHelpDll> HtmlHelpLib;
bool tfF1Pressed = false;

unsigned HtmlHelpCommandFor(unsigned winHelpCommand) {
  switch (winHelpCommand) {
  case HELP_QUIT:
    return HH_CLOSE_ALL;
  case HELP_CONTENTS:
  case HELP_FINDER:
    return HH_DISPLAY_TOC;
  case HELP_CONTEXTMENU:
    return HH_TP_HELP_CONTEXTMENU;
  case HELP_WM_HELP:
    return HH_TP_HELP_WM_HELP;
  default:
    return HH_HELP_CONTEXT;
  }
}

quintptr THtmlHelpDll::HtmlHelpA(HWND, const QString& helpFolder, unsigned command, quintptr data) {
  if (command == HH_CLOSE_ALL || helpFolder.isEmpty())
    return 0;
  const bool bContents = command == HH_DISPLAY_TOC || data == kDefaultHelpTopic;
  const QString page = QDir(helpFolder).filePath(bContents ? QStringLiteral("index.html")
                                                           : QStringLiteral("%1.html").arg(data));
  if (!QFileInfo(page).isFile())
    return 0;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(page)) ? 1 : 0;
}

bool CallHelp(HWND, unsigned command, quintptr data) {
  if (!HtmlHelpLib)
    return false;  // no WinHelp viewer on this platform
  const unsigned htmlCommand = HtmlHelpCommandFor(command);
  if (HtmlHelpLib->HtmlHelpA(0, HtmlHelpFileName, htmlCommand, data) != 0)
    return true;
  return HtmlHelpLib->HtmlHelpA(0, HtmlHelpFileName, htmlCommand, kDefaultHelpTopic) != 0;
}

bool HelpInsteadOfCommand(HWND window, int command) {
  if (!tfF1Pressed)
    return false;
  tfF1Pressed = false;
  CallHelp(window, HELP_CONTEXT, quintptr(command));
  return true;
}

void InstallDialogHelp() {
  SetDialogHelpHandler([](HWND window, int topic) { CallHelp(window, HELP_CONTEXT, quintptr(topic)); });
}

namespace {

// The cursor the wait cursor replaced: none when no override cursor was showing.
std::optional<QCursor> savedCursor;

}  // namespace

void SetHourglass() {
  if (const QCursor* current = QGuiApplication::overrideCursor()) {
    savedCursor = *current;
    QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
  } else {
    savedCursor.reset();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  }
}

void ResetHourglass() {
  if (savedCursor)
    QGuiApplication::changeOverrideCursor(*savedCursor);
  else if (QGuiApplication::overrideCursor())
    QGuiApplication::restoreOverrideCursor();
}
