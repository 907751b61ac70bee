/*
 * Turns a picture name from a variable's value into the path of an existing file, or an empty
 * string. The graphics folder and the label's folder are made canonical first, then candidate
 * paths are built from them and tried in order. Each candidate is made canonical too before the
 * folder test, so links and parent steps are resolved by then.
 */
#include "objects/PictureFolders.h"

#include "core/TDeskTop.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace {

QStringList CanonicalRoots(const QString& labelPath) {
  QStringList roots;
  for (const QString& folder : {DeskTop.sGraphicsDir, labelPath.isEmpty() ? QString() : QFileInfo(labelPath).path()}) {
    const QString root = folder.isEmpty() ? QString() : QFileInfo(folder).canonicalFilePath();
    if (!root.isEmpty())
      roots << root;
  }
  return roots;
}

bool Inside(const QString& path, const QStringList& roots) {
  // The added slash keeps a sibling out: with the root /a/pics, the path /a/pics2/x.png does not
  // match.
  for (const QString& root : roots)
    if (path.startsWith(root.endsWith('/') ? root : root + '/'))
      return true;
  return false;
}

QStringList Candidates(const QString& value, const QStringList& roots) {
  QStringList candidates;
  if (QDir::isAbsolutePath(value))
    candidates << value;
  else
    for (const QString& root : roots)
      candidates << root + '/' + value;
  const QString name = QFileInfo(value).fileName();
  if (!name.isEmpty())
    for (const QString& root : roots)
      candidates << root + '/' + name;
  return candidates;
}

}  // namespace

QString ResolveValuePicture(const QString& value, const QString& labelPath) {
  if (value.contains(QStringLiteral("://")))
    return {};
  const QStringList roots = CanonicalRoots(labelPath);
  for (const QString& candidate : Candidates(QString(value).replace('\\', '/'), roots)) {
    const QFileInfo info(candidate);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty() && QFileInfo(canonical).isFile() && Inside(canonical, roots))
      return canonical;
  }
  return {};
}
