/*
 * Turns help requests into pages shown by the help window, and switches the wait cursor. A request
 * enters through CallHelp, is translated from a WinHelp to an HTML help command, and THtmlHelpDll
 * picks the page file and passes it to the viewer. CallHelp falls back to the default topic before
 * it reports that the pages are missing. HtmlHelpLib and HtmlHelpFileName must be set first;
 * without HtmlHelpLib no help is shown.
 */
#include "core/HelpUtilities.h"

#include "outside/common/DialogHelp.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>

#include <optional>

QString HelpFileName;
QString HtmlHelpFileName;
std::unique_ptr<THtmlHelpDll> HtmlHelpLib;
bool tfF1Pressed = false;

// Commands not listed, HELP_CONTEXT among them, are treated as a request for one context.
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

namespace {

// The page that topics.ini names for a context without a page of its own; empty when it names none
// or names anything but a page of the folder itself.
QString SharedTopicPage(const QDir& folder, quintptr topic) {
  const QString map = folder.filePath(QStringLiteral("topics.ini"));
  if (!QFileInfo(map).isFile())
    return {};
  const QSettings topics(map, QSettings::IniFormat);
  const QString page = topics.value(QStringLiteral("Topics/%1").arg(topic)).toString();
  // The leading dot also rules out "..", so the name can only stand for an entry directly in the
  // folder.
  if (page.isEmpty() || page.contains(QLatin1Char('/')) || page.contains(QLatin1Char('\\')) || page.startsWith(QLatin1Char('.')))
    return {};
  return folder.filePath(page);
}

}  // namespace

bool ReadHelpFile(const QString& helpFolder, const QUrl& url, QByteArray& bytes, QString* error) {
  // Both paths are resolved through symbolic links before they are compared, so a link is judged
  // by where it leads. The added "/" keeps "/help2/a.html" from passing as a file of "/help". A
  // missing file resolves to an empty path and fails the same test.
  const QString folder = QDir(helpFolder).canonicalPath();
  const QString file = url.isLocalFile() ? QFileInfo(url.toLocalFile()).canonicalFilePath() : QString();
  if (folder.isEmpty() || !file.startsWith(folder + QLatin1Char('/'))) {
    *error = QStringLiteral("it is not a file of the help folder %1").arg(helpFolder);
    return false;
  }
  std::optional<RegularFile::Contents> contents;
  if (!RegularFile::read(file, kLargestHelpFile, contents, error))
    return false;
  if (!contents) {
    *error = QStringLiteral("it is not there");
    return false;
  }
  bytes = std::move(contents->bytes);
  return true;
}

THtmlHelpDll::THtmlHelpDll(std::unique_ptr<HelpViewer> viewer) : Viewer(std::move(viewer)) {}

quintptr THtmlHelpDll::HtmlHelpA(HWND, const QString& helpFolder, unsigned command, quintptr data) {
  if (command == HH_CLOSE_ALL) {
    Viewer->CloseAll();
    return 0;
  }
  if (helpFolder.isEmpty())
    return 0;
  const QDir folder(helpFolder);
  const QString contents = folder.filePath(QStringLiteral("index.html"));
  // The contents command and the default topic both lead to index.html, whatever data the contents
  // command carries.
  const bool bContents = command == HH_DISPLAY_TOC || data == kDefaultHelpTopic;
  QString page = bContents ? contents : folder.filePath(QStringLiteral("%1.html").arg(data));
  QString anchor;
  if (!bContents && !QFileInfo(page).isFile()) {
    // For context 120 without a "120.html", topics.ini may name a shared page, which is then
    // opened at the anchor "120". A page of its own is opened at the top.
    page = SharedTopicPage(folder, data);
    anchor = QString::number(data);
  }
  if (page.isEmpty() || !QFileInfo(page).isFile())
    return 0;
  return Viewer->ShowPage(page, anchor, contents) ? 1 : 0;
}

bool CallHelp(HWND, unsigned command, quintptr data) {
  if (!HtmlHelpLib)
    return false;  // no WinHelp viewer on this platform
  const unsigned htmlCommand = HtmlHelpCommandFor(command);
  if (HtmlHelpLib->HtmlHelpA(0, HtmlHelpFileName, htmlCommand, data) != 0)
    return true;
  // Closing always returns 0 from HtmlHelpA. Without this exit the retry below would take that for
  // a missing page and send another request.
  if (htmlCommand == HH_CLOSE_ALL)
    return false;
  if (HtmlHelpLib->HtmlHelpA(0, HtmlHelpFileName, htmlCommand, kDefaultHelpTopic) != 0)
    return true;
  const QString folder = QDir::toNativeSeparators(HtmlHelpFileName);
  MessageBox(0, QStringLiteral("The help pages cannot be found in \"%1\".").arg(folder), QStringLiteral("Help"),
             MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool HelpInsteadOfCommand(HWND window, int command) {
  if (!tfF1Pressed)
    return false;
  // Cleared before the help is shown, so the mode covers one command only and the next one runs
  // normally.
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
  // An existing override cursor is replaced in place and copied first, because the change
  // overwrites it. Without one, a new override is pushed. ResetHourglass reads savedCursor to know
  // which of the two to undo. A second call before the reset would save the wait cursor itself.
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
