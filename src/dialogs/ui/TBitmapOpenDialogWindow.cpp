/*
 * Feeds selection changes in the preview file dialog to a TBitmapOpenDialog model and adds a
 * button that runs the model's gallery. A gallery pick is kept apart from the dialog's own
 * selection, and Choice prefers it. ChooseClipArt makes the same gallery call on a model of its
 * own, without a dialog window.
 */
#include "dialogs/ui/TBitmapOpenDialogWindow.h"

#include "core/ResourceModule.h"
#include "outside/image/ui/PictureFileDialog.h"
#include "outside/open/FileDialogs.h"
#include "outside/servers/ui/OutsideServerForms.h"

TBitmapOpenDialogWindow::TBitmapOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder)
    : TPreviewOpenDialog(parent, ResourceText(TBitmapOpenDialog::kCaptionText), folder, VoraOpen::NameFilters(filter)) {
  setObjectName(QStringLiteral("TBitmapOpenDialogWindow"));
  AddPreviewButton(TBitmapOpenDialog::kGalleryButton, ResourceText(TBitmapOpenDialog::kGalleryButtonText));
}

QString TBitmapOpenDialogWindow::Choice() const {
  // value(0) yields an empty string when nothing is selected, so no check of the list is needed.
  return GalleryChoice.isEmpty() ? selectedFiles().value(0) : GalleryChoice;
}

int TBitmapOpenDialogWindow::SelectionChange(const QString& path) {
  return ShowSelection(Dialog, path, TBitmapOpenDialog::kTextCount);
}

bool TBitmapOpenDialogWindow::ProcessWMCommand(int id) {
  if (id != TBitmapOpenDialog::kGalleryButton)
    return false;
  // Without a pick the stored choice and the selection stay as they were and the dialog stays
  // open. The command counts as handled either way.
  if (const std::optional<QString> chosen = Dialog.RunGallery(HWND(winId()))) {
    GalleryChoice = *chosen;
    selectFile(*chosen);
    // Closes once the gallery's own window is gone, as a confirmed file does; the file is the
    // gallery's, whatever folder the dialog shows.
    QMetaObject::invokeMethod(this, [this] { done(QDialog::Accepted); }, Qt::QueuedConnection);
  }
  return true;
}

QString TBitmapOpenDialogWindow::ChooseClipArt(const PictureDialogRequest& request) {
  TBitmapOpenDialog gallery;
  return gallery.RunGallery(request.owner).value_or(QString());
}
