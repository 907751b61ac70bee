#include "outside/image/ui/PictureFileDialog.h"

#include "platform/Folders.h"

#include <QFileInfo>

namespace {

const QStringList& PictureFilters() {
  static const QStringList filters = {
      QStringLiteral("Pictures (*.bmp *.dib *.png *.jpg *.jpeg *.gif *.tif *.tiff *.pcx *.jp2 *.j2k *.wmf *.emf)"),
      QStringLiteral("All files (*)")};
  return filters;
}

}  // namespace

PictureFileDialog::PictureFileDialog(const PictureDialogRequest& request, QWidget* parent)
    : QFileDialog(parent, request.clipArt ? QStringLiteral("Clip Art") : QStringLiteral("Open Picture")) {
  setOption(QFileDialog::DontUseNativeDialog);
  setFileMode(QFileDialog::ExistingFile);
  setAcceptMode(QFileDialog::AcceptOpen);
  setNameFilters(PictureFilters());
  const QString folder = request.initialFolder;
  setDirectory(!folder.isEmpty() && QFileInfo(folder).isDir() ? folder : Folders::documentsFolder());
  if (!request.fileName.isEmpty())
    selectFile(QFileInfo(request.fileName).fileName());
}

QString PictureFileDialog::Choice() const {
  const QStringList files = selectedFiles();
  return files.isEmpty() ? QString() : files.front();
}

void InstallPictureDialogs() {
  SetPictureChooser([](const PictureDialogRequest& request) {
    PictureFileDialog dialog(request, request.owner ? QWidget::find(static_cast<WId>(request.owner)) : nullptr);
    return dialog.exec() == QDialog::Accepted ? dialog.Choice() : QString();
  });
}
