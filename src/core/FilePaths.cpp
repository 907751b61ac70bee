/*
 * Finds files that a label refers to when they are not where the stored path says. The searches
 * build an ordered list of candidate paths and take the first that exists, so the order of the
 * list decides which of several files with the same name wins. Local candidates are tested through
 * FindFileByRealName. Web candidates are tested and fetched through TVoraOpenSave.
 */
#include "core/FilePaths.h"

#include "core/FolderUtilities.h"
#include "core/TVoraOpenSave.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The file's name and extension: the text after the last separator ("/", or "\" of paths stored
// on Windows).
QString fileNamePart(const QString& path) {
  // Without a separator both searches give -1, so the cut lands at 0 and the whole text is the
  // name.
  const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return path.mid(cut + 1);
}

// The folder part with its trailing separator ("" when the path has no folder).
QString folderPart(const QString& path) {
  return path.left(path.size() - fileNamePart(path).size());
}

// A path with a drive (an absolute path, or a Windows drive letter kept from another computer).
bool isRooted(const QString& path) {
  return path.startsWith('/') || path.startsWith('\\') || (path.size() >= 2 && path[1] == ':');
}

// The parent of a folder that ends in "/", again ending in "/"; the root stays the root.
QString parentFolder(const QString& folder) {
  // "/a/b/" becomes "/a/b", whose last "/" is at 2, which gives "/a/". For "/" nothing is left to
  // search and the root is returned.
  const QString trimmed = folder.chopped(1);
  const qsizetype cut = trimmed.lastIndexOf('/');
  return cut < 0 ? QStringLiteral("/") : trimmed.left(cut + 1);
}

}  // namespace

QString FindFileByRealName(const QString& path) {
  if (path.isEmpty())
    return {};
  const QFileInfo given(path);
  if (given.exists())
    return path;
  const QString name = given.fileName();
  if (name.isEmpty())
    return {};
  // Sorting by name makes the choice repeatable when several entries differ only in case.
  QStringList entries = given.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name);
  for (const QString& entry : entries)
    if (entry.compare(name, Qt::CaseInsensitive) == 0)
      return given.dir().filePath(entry);
  return {};
}

QString Get2ndFileName(const QString& stored, const QString& labelPath, const QString& subFolder,
                       const QString& defaultFolder) {
  const QString name = fileNamePart(stored);
  QStringList candidates{stored};
  if (!isRooted(stored))
    candidates << WithTrailingSlash(defaultFolder) + stored;
  candidates << WithTrailingSlash(defaultFolder.isEmpty() ? QStringLiteral("/") : defaultFolder) + name;
  if (!labelPath.isEmpty()) {
    const QString labelFolder = WithTrailingSlash(QFileInfo(labelPath).absolutePath());
    candidates << labelFolder + name;
    // With the label "/work/labels/a.lbl", subFolder "Pictures" and the name "x.bmp", this gives
    // "/work/Pictures/x.bmp".
    candidates << parentFolder(labelFolder) + subFolder + "/" + name;
  }
  for (const QString& candidate : candidates)
    if (const QString found = FindFileByRealName(candidate); !found.isEmpty())
      return found;
  return candidates.last();
}

QString Get2ndFileNameEx(const QString& stored, const QString& labelPath, const QString& subFolder,
                         const QString& defaultFolder, const QString& labelWebLocation, bool& bWebFile) {
  bWebFile = TVoraOpenSave::IsWebFile(stored);
  const bool bLabelOnWeb = TVoraOpenSave::IsWebFile(labelWebLocation);
  // A local file that is missing goes to the web search only when the label itself came from the
  // web. Everything else takes the local search.
  if (!bWebFile && !(bLabelOnWeb && FindFileByRealName(stored).isEmpty()))
    return Get2ndFileName(stored, labelPath, subFolder, defaultFolder);

  const QString name = fileNamePart(stored);
  const QString webFolder = folderPart(labelWebLocation);
  QStringList candidates{stored};
  if (bLabelOnWeb) {
    candidates << webFolder + name;
    if (const qsizetype slash = webFolder.lastIndexOf('/'); slash >= 0)
      candidates << webFolder.left(slash) + "/" + subFolder + "/" + name;
  }
  TVoraOpenSave openSave;
  for (const QString& candidate : candidates) {
    if (!TVoraOpenSave::IsWebFile(candidate) || openSave.FileExist(candidate) != 0)
      continue;
    QString local;
    int flags = 1;
    // The first candidate that exists settles the result: when its copy fails, later candidates
    // are not tried.
    return openSave.ToLocal(candidate, local, &flags) == 0 ? local : QString();
  }
  return {};
}

void LabelPathToLower(QString& path, QString& out) {
  out = path;
  if (!path.contains(QLatin1String(".lbl"), Qt::CaseInsensitive) &&
      !path.contains(QLatin1String(".lbt"), Qt::CaseInsensitive))
    out += QLatin1String(".lbl");
}

void GetFileName(QString& out, const QString& result, int index) {
  // "/d", "a" and "b", each ended by a zero, plus the final zero split into "/d", "a", "b" and
  // empty parts. The first empty part ends the names, so index 1 gives "/d/b".
  const QStringList parts = result.split(QChar(0));
  const QString folder = parts.value(0);
  if (parts.size() < 2 || parts[1].isEmpty()) {
    out = folder;
    return;
  }
  const QString base = WithTrailingSlash(folder);
  int n = 0;
  for (qsizetype i = 1; i < parts.size() && !parts[i].isEmpty(); ++i, ++n)
    if (n == index) {
      out = base + parts[i];
      return;
    }
  out = folder;
}
