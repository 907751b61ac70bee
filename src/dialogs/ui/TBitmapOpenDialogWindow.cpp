#include "dialogs/ui/TBitmapOpenDialogWindow.h"

#include "core/ResourceModule.h"
#include "outside/image/ui/PictureFileDialog.h"
#include "outside/open/FileDialogs.h"
#include "outside/servers/ui/OutsideServerForms.h"

TBitmapOpenDialogWindow::TBitmapOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder)
    : TPreviewOpenDialog(parent, ResourceText(TBitmapOpenDialog::kCaptionText), folder, VoraOpen::NameFilters(filter)) {
  AddPreviewButton(TBitmapOpenDialog::kGalleryButton, ResourceText(TBitmapOpenDialog::kGalleryButtonText));
}

int TBitmapOpenDialogWindow::SelectionChange(const QString& path) {
  return ShowSelection(Dialog, path, TBitmapOpenDialog::kTextCount);
}

bool TBitmapOpenDialogWindow::ProcessWMCommand(int id) {
  if (id != TBitmapOpenDialog::kGalleryButton)
    return false;
  if (const std::optional<QString> chosen = Dialog.RunGallery(HWND(winId()))) {
    selectFile(*chosen);
    // Closes once the gallery's own window is gone, as a confirmed file does.
    QMetaObject::invokeMethod(this, &QDialog::accept, Qt::QueuedConnection);
  }
  return true;
}

QString TBitmapOpenDialogWindow::ChooseClipArt(const PictureDialogRequest& request) {
  TBitmapOpenDialogWindow dialog(OwnerWidget(request.owner), PictureFileTypes(), TBitmapOpenDialog::ClipArtRoot());
  // The gallery opens over the dialog once it shows, as a press of its button does.
  QMetaObject::invokeMethod(
      &dialog, [&dialog] { dialog.ProcessWMCommand(TBitmapOpenDialog::kGalleryButton); }, Qt::QueuedConnection);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().constFirst();
}
