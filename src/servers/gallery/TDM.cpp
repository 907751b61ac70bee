/*
 * Finds a language's help by testing whether it exists; the English fallback is built by name
 * alone, so the caller may get a path that leads nowhere.
 */
#include "servers/gallery/TDM.h"

#include "servers/common/OemRows.h"
#include "servers/common/ServerLanguages.h"

#include <QFileInfo>

QString BuildHelpFileName(int row, int language, const QString& extension) {
  QString binFolder = GetInstallBinDir(row);
  if (!binFolder.endsWith(QLatin1Char('/')))
    binFolder += QLatin1Char('/');
  const QString prefix = OemRows::Instance().HelpPrefix(row);
  const QString name = prefix + GetLanguageSuffix(language) + extension;
  if (QFileInfo::exists(binFolder + name))
    return binFolder + name;
  return binFolder + prefix + GetLanguageSuffix(kEnglishLanguageIndex) + extension;
}
