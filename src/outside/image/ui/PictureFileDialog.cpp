/*
 * Turns a picture request into an open dialog and registers one chooser with the library. That
 * chooser passes clip-art requests to the given callback and runs the dialog modally for the
 * others. An empty string comes back when the dialog is cancelled or no clip-art callback was
 * given.
 */
#include "outside/image/ui/PictureFileDialog.h"

#include "outside/open/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/ui/WidgetHandles.h"

#include <QFileInfo>

QString PictureFileTypes() {
  return QStringLiteral("Pictures|*.bmp;*.dib;*.png;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.pcx;*.jp2;*.j2k;*.wmf;*.emf|"
                        "All files|*|");
}

PictureFileDialog::PictureFileDialog(const PictureDialogRequest& request, QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Open Picture")) {
  setObjectName(QStringLiteral("PictureFileDialog"));
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilters(VoraOpen::NameFilters(PictureFileTypes()));
  const QString folder = request.initialFolder;
  setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : Folders::documentsFolder());
  // Only the name part is selected, since a full path would move the dialog away from the folder
  // set above.
  if (!request.fileName.isEmpty())
    selectFile(QFileInfo(request.fileName).fileName());
}

QString PictureFileDialog::Choice() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

void InstallPictureDialogs(PictureChooser clipArt) {
  SetPictureChooser([clipArt = std::move(clipArt)](const PictureDialogRequest& request) {
    if (request.clipArt)
      return clipArt ? clipArt(request) : QString();
    PictureFileDialog dialog(request, FindWidget(request.owner));
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : QString();
  });
}
