#include "shell/RegisterInfo.h"

#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/ShippedData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The program's picture (a 32-pixel square) serves both icons.
constexpr const char* kProgramPicture = "/pictures/1002.png";

void writeIcon(const char* iconName, const QByteArray& picture) {
  const QString path = IconPath(iconName);
  RemoveLink(path);
  if (QDir().mkpath(QFileInfo(path).absolutePath()))
    FileReplace::write(path, picture, nullptr);
}

}  // namespace

void RemoveLink(const QString& path) {
  if (QFileInfo(path).isSymLink())
    QFile::remove(path);
}

QString IconPath(const char* iconName) {
  const bool application = QLatin1String(iconName) == QLatin1String(kApplicationIconName);
  return Folders::desktopDataFolder() + "/icons/hicolor/32x32/" + (application ? "apps/" : "mimetypes/") +
         QLatin1String(iconName) + ".png";
}

void RegisterInfo() {
  QFile source(ShippedData::folder() + kProgramPicture);
  if (!source.open(QIODevice::ReadOnly))
    return;
  const QByteArray picture = source.readAll();
  writeIcon(kApplicationIconName, picture);
  writeIcon(kDocumentIconName, picture);
}

void UnRegisterInfo() {
  QFile::remove(IconPath(kApplicationIconName));
  QFile::remove(IconPath(kDocumentIconName));
}
