/*
 * Reads the preview and texts of a selected file through a loader picked from its path. The loader
 * lives for one call, so its results are taken over before it goes.
 */
#include "dialogs/TLabelOpenDialog.h"

#include "dialogs/PreviewLoaders.h"
#include "platform/TXOwl.h"

#include <QFileInfo>

namespace {

std::unique_ptr<TPreviewLoader> LoaderFor(const QString& path) {
  const QString upper = path.toUpper();
  if (upper.contains(QStringLiteral(".LBL")))
    return std::make_unique<TVoraLoader>();
  if (upper.contains(QStringLiteral(".STK")))
    return std::make_unique<TStockLoader>();
  return nullptr;
}

}  // namespace

int TLabelOpenDialog::SelectionChange(const QString& path) {
  // Dropped before any check, so each early return leaves no picture from the file selected
  // before.
  Preview.reset();
  if (!QFileInfo(path).isFile())
    return 1;
  const std::unique_ptr<TPreviewLoader> loader = LoaderFor(path);
  if (!loader)
    return 1;
  loader->SetDocPath(path);
  try {
    if (!loader->Open(0))
      return 1;
  } catch (const TXOwl&) {
    // A file that cannot be opened shows nothing; the dialog reports no error.
    return 1;
  }
  // Ownership moves out of the loader, which is destroyed on return.
  Preview = std::move(loader->Preview);
  Texts = {QString::fromLocal8Bit(loader->Author), QString::fromLocal8Bit(loader->Description),
           QString::fromLocal8Bit(loader->Title)};
  return 1;
}
