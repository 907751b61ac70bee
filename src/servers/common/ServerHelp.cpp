/*
 * Turns a help context into a page file in the given folder and hands it to the desktop's URL
 * handler, provided the file exists.
 */
#include "servers/common/ServerHelp.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

bool ShowPage(const QString& helpFolder, int context) {
  const QString page = QDir(helpFolder).filePath(context == kServerDefaultHelpTopic ? QStringLiteral("index.html")
                                                                                     : QStringLiteral("%1.html").arg(context));
  return QFileInfo(page).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(page));
}

}  // namespace

bool ShowServerHelp(const QString& helpFolder, int context) {
  if (helpFolder.isEmpty())
    return false;
  // The default page is tried when the topic's file is missing and also when opening it failed.
  return ShowPage(helpFolder, context) || ShowPage(helpFolder, kServerDefaultHelpTopic);
}
