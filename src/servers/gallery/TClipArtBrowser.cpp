/*
 * Offers the gallery to automation clients through Init and Open. Init stores the language, the
 * OEM row and the root and readies the dictionary; Open packs them into a GalleryRequest for the
 * function installed by SetGallery, which all objects share. The path that comes back is checked
 * against the root before the client sees it.
 */
#include "servers/gallery/TClipArtBrowser.h"

#include "servers/common/GuardedMember.h"
#include "servers/common/ServerLanguages.h"

#include <QDir>
#include <QFileInfo>

namespace {

TClipArtBrowser::Gallery& InstalledGallery() {
  static TClipArtBrowser::Gallery gallery;
  return gallery;
}

}  // namespace

void TClipArtBrowser::SetGallery(Gallery gallery) { InstalledGallery() = std::move(gallery); }

// A path that does not exist resolves to an empty string and is refused. The added slash keeps
// /art from matching /artwork/a.wmf, and it also means that a folder is not inside itself.
bool IsInsideFolder(const QString& path, const QString& folder) {
  const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
  const QString resolved = QFileInfo(path).canonicalFilePath();
  return !resolvedFolder.isEmpty() && resolved.startsWith(resolvedFolder + QLatin1Char('/'));
}

TClipArtBrowser::TClipArtBrowser() {
  const AutoParam number = AutoIn(AutoType::Long);
  AddMethod(QStringLiteral("Init"), kInitId, {number, number, AutoIn(AutoType::String)}, [this](AutoArgs& a) {
    return GuardedMember([&] {
      Init(a[0].ToLong(), a[1].ToLong(), a[2].ToString());
      return AutoVariant();
    });
  });
  AddMethod(QStringLiteral("Open"), kOpenId, {number, AutoOut(AutoType::String)}, [this](AutoArgs& a) {
    return GuardedMember([&] {
      const std::optional<QString> chosen = Open(static_cast<HWND>(a[0].ToLong()));
      if (!chosen)
        return AutoVariant(qint32(0));
      a[1] = AutoVariant(*chosen);
      return AutoVariant(qint32(1));
    });
  });
}

void TClipArtBrowser::Init(int languageIndex, int oemRow, const QString& rootFolder) {
  // First, so that an unknown OEM row fails before anything changes.
  QString helpFile = BuildHelpFileName(oemRow, languageIndex, QString::fromLatin1(TDM::kHelpExtension));
  languageIndex_ = languageIndex;
  oemRow_ = oemRow;
  rootFolder_ = rootFolder;
  // The module is kept across calls, so a later Init switches the language of the same dictionary.
  if (!dm_)
    dm_ = std::make_unique<TDM>();
  dm_->Dictionary.SetLanguage(GetLanguageDictionaryId(languageIndex));
  helpFile_ = std::move(helpFile);
}

std::optional<QString> TClipArtBrowser::Open(HWND owner) {
  if (!dm_)
    throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("Open was called before Init."));
  if (!InstalledGallery())
    return std::nullopt;
  // The dictionary is only lent to the gallery; dm_ goes on owning it.
  const std::optional<QString> chosen =
      InstalledGallery()(GalleryRequest{owner, &dm_->Dictionary, oemRow_, languageIndex_, rootFolder_, helpFile_});
  if (!chosen || !IsInsideFolder(*chosen, rootFolder_))
    return std::nullopt;
  return chosen;
}
