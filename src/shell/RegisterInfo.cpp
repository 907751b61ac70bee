/*
 * Installs one picture per size under two icon names, the application's and the document's, and
 * removes them again. Writing and removing both take their paths from IconPath, so a change there
 * moves both together, and icons already written under the old paths would be left behind.
 */
#include "shell/RegisterInfo.h"

#include "outside/bars/ShippedPictures.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The program's picture as a 32-pixel square, drawn from the same rectangles as its scalable
// picture; the two serve both icons.
constexpr const char* kProgramPicture = "/pictures/1002.png";
constexpr IconSize kIconSizes[] = {IconSize::Pixels32, IconSize::Scalable};

QString PictureFile(IconSize size) {
  return size == IconSize::Scalable ? ProgramPicturePath() : ShippedData::folder() + kProgramPicture;
}

void writeIcon(const char* iconName, IconSize size, const QByteArray& picture) {
  const QString path = IconPath(iconName, size);
  RemoveLink(path);
  // The theme folders may not exist yet for this user; if they cannot be made, the icon is
  // skipped.
  if (QDir().mkpath(QFileInfo(path).absolutePath()))
    FileReplace::write(path, picture, nullptr);
}

}  // namespace

void RemoveLink(const QString& path) {
  // True for a link whose target is gone as well; an ordinary file is left alone.
  if (QFileInfo(path).isSymLink())
    QFile::remove(path);
}

// Any name but the application's is filed as a document type: "vora.Document.1" at 32 pixels ends
// in icons/hicolor/32x32/mimetypes/vora.Document.1.png.
QString IconPath(const char* iconName, IconSize size) {
  const bool application = QLatin1String(iconName) == QLatin1String(kApplicationIconName);
  const bool scalable = size == IconSize::Scalable;
  return Folders::desktopDataFolder() + "/icons/hicolor/" + (scalable ? "scalable/" : "32x32/") +
         (application ? "apps/" : "mimetypes/") + QLatin1String(iconName) + (scalable ? ".svg" : ".png");
}

void RegisterInfo() {
  for (const IconSize size : kIconSizes) {
    QFile source(PictureFile(size));
    // An unreadable picture costs only its own size; the other is still written.
    if (!source.open(QIODevice::ReadOnly))
      continue;
    const QByteArray picture = source.readAll();
    writeIcon(kApplicationIconName, size, picture);
    writeIcon(kDocumentIconName, size, picture);
  }
}

void UnRegisterInfo() {
  for (const IconSize size : kIconSizes) {
    QFile::remove(IconPath(kApplicationIconName, size));
    QFile::remove(IconPath(kDocumentIconName, size));
  }
}
