/*
 * Resolves the user's working folders and puts shortcuts to the installed samples in them.
 * CheckFolder leads the work: it asks GetMyDocuments for the base folder, creates what is missing
 * and calls CreateShortCut for the top folder and for the folder itself. FindProcByName stands
 * apart and looks through /proc for a running program.
 */
#include "core/FolderUtilities.h"

#include "core/DeskTopSettings.h"
#include "core/PerUseProxies.h"
#include "core/ServerBinding.h"
#include "core/TDeskTop.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr const char* kUtilitiesProgId = "VUtilities5.Utilities";

// A folder created with the folders above it when missing (a new user may have no documents folder
// yet); true when it exists afterwards.
bool ensureFolder(const QString& path) { return QFileInfo(path).isDir() || QDir().mkpath(path); }

}  // namespace

QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith('/'))
    folder += '/';
  return folder;
}

QString GetMyDocuments(bool& bFixedPath) {
  bFixedPath = false;
  DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::sDefaultDocLocation);
  // Only the exact text "COMMON" selects the fixed path; any other value means the user's own
  // documents folder.
  if (DeskTop.sDefaultDocLocation != "COMMON") {
    const QString personal = Folders::documentsFolder();
    return personal.isEmpty() ? QDir::homePath() + "/My Documents" : personal;
  }
  bFixedPath = true;
  DeskTopSettings::ReadAgain(DeskTop, &TDeskTop::sDefaultDocPath);
  return DeskTop.sDefaultDocPath.isEmpty() ? QDir::homePath() + "/My Documents" : DeskTop.sDefaultDocPath;
}

void CheckFolder(QString& folder) {
  if (!folder.startsWith(QLatin1String(kMyDocumentsPlaceholder)))
    return;
  bool bFixedPath = false;
  const QString docs = WithTrailingSlash(GetMyDocuments(bFixedPath));
  // The extra 1 skips the separator after the placeholder, so rest is relative and can be appended
  // to docs.
  QString rest = folder.mid(qsizetype(strlen(kMyDocumentsPlaceholder)) + 1);
  rest.replace('\\', '/');
  QString first = rest.contains('/') ? rest.left(rest.indexOf('/')) : QString();
  bool bFirstDropped = false;
  // A fixed path takes the place of "My Labels" as well. With the fixed path "/srv/docs", "My
  // Labels/Stocks" after the placeholder becomes "/srv/docs/Stocks"; without one the "My Labels"
  // level stays below the documents folder.
  if (bFixedPath && first == "My Labels") {
    rest = rest.mid(first.size() + 1);
    first.clear();
    bFirstDropped = true;
  }
  if (!first.isEmpty() || bFixedPath) {
    const QString top = docs + first;
    if (ensureFolder(top))
      CreateShortCut(top + "/Samples.lnk", "Samples");
  }
  const QString full = docs + rest;
  if (ensureFolder(full)) {
    const qsizetype slash = rest.indexOf('/');
    // The shortcut is named after the part below the first folder: "My Labels/Stocks" gives
    // "Stocks". When that first folder was already dropped, rest is that part and must not be cut
    // again.
    const QString tail = bFirstDropped || slash < 0 ? rest : rest.mid(slash + 1);
    if (tail == "STOCKS" || tail == "Stocks")
      CreateShortCut(full + "/Standard Stocks.lnk", tail);
    else
      CreateShortCut(full + "/Sample " + tail + ".lnk", tail);
  }
  folder = full;
}

void CreateShortCut(const QString& shortcutPath, const QString& name) {
  const QString destination = DeskTopSettings::ReadText(DeskTopSettings::Kept::InstallFolder);
  if (destination.isEmpty())
    return;
  // "Samples" lies directly in the installation folder and the other names lie below it, so
  // "Stocks" leads to "Samples/Stocks".
  const QString target = destination + (name == "Samples" ? "/" : "/Samples/") + name;
  if (!QFileInfo::exists(target))
    return;
  try {
    TIUtilitiesProxy utilities;
    BindOrLog(utilities, kUtilitiesProgId);
    utilities.CreateShortCut(shortcutPath, target, QString(), target, 1, QString(), 0);
  } catch (const AutoError&) {
    // The bind failure is in the run log; a shortcut is a convenience only.
  }
}

int FindProcByName(const QString& name) {
  if (name.isEmpty() || name.size() > 260)
    return 632;
  const QDir proc("/proc");
  if (!proc.exists())
    return 605;
  const QStringList pids = proc.entryList({"[0-9]*"}, QDir::Dirs);
  for (const QString& pid : pids) {
    // The exe link of another user's process usually cannot be read and then gives an empty
    // target. The comm file still holds the process name, ended by a line break that has to be
    // trimmed.
    QString executable = QFileInfo(proc.filePath(pid + "/exe")).symLinkTarget();
    if (executable.isEmpty()) {
      QFile comm(proc.filePath(pid + "/comm"));
      if (comm.open(QIODevice::ReadOnly))
        executable = QString::fromLocal8Bit(comm.readAll().trimmed());
    }
    if (QFileInfo(executable).fileName().compare(name, Qt::CaseInsensitive) == 0)
      return 1;
  }
  return 0;
}
