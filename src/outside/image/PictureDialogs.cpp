/*
 * Passes both dialog calls to one shared chooser through a common helper, which turns the returned
 * path into 1 or 0.
 */
#include "outside/image/PictureDialogs.h"

namespace {

// The static is built on first use, so a chooser can be installed even while other globals are
// still being initialised.
PictureChooser& InstalledChooser() {
  static PictureChooser chooser;
  return chooser;
}

int Choose(const PictureDialogRequest& request, QString& fileName) {
  if (!InstalledChooser())
    return 0;
  const QString chosen = InstalledChooser()(request);
  if (chosen.isEmpty())
    return 0;
  fileName = chosen;
  return 1;
}

}  // namespace

void SetPictureChooser(PictureChooser chooser) { InstalledChooser() = std::move(chooser); }

int vdibl4Open(HWND owner, QString& fileName, const QString& initialFolder, int oemRow, int languageId,
               int /*flags*/) {
  return Choose({owner, fileName, initialFolder, oemRow, languageId, false}, fileName);
}

int vdibl4OpenClipart(HWND owner, QString& fileName, int oemRow, int languageId) {
  return Choose({owner, fileName, QString(), oemRow, languageId, true}, fileName);
}
