#include "outside/open/ui/LibraryFileDialog.h"

#include "platform/ui/WidgetHandles.h"

#include <QComboBox>
#include <QLineEdit>

LibraryFileDialog::LibraryFileDialog(const FileDialogPlan& plan, QWidget* parent) : QFileDialog(parent) {
  setOption(QFileDialog::DontUseNativeDialog);
  // The patterns stay out of sight: the types read as their descriptions.
  setOption(QFileDialog::HideNameFilterDetails);
  setOption(QFileDialog::DontConfirmOverwrite, !plan.bConfirmOverwrite);
  switch (plan.mode) {
  case FileDialogPlan::Mode::Open: setFileMode(QFileDialog::ExistingFile); break;
  case FileDialogPlan::Mode::OpenMany: setFileMode(QFileDialog::ExistingFiles); break;
  case FileDialogPlan::Mode::Save:
    setFileMode(QFileDialog::AnyFile);
    setAcceptMode(QFileDialog::AcceptSave);
    break;
  }
  setDirectory(plan.folder);
  if (!plan.nameFilters.isEmpty()) {
    setNameFilters(plan.nameFilters);
    selectNameFilter(plan.nameFilters.value(plan.selectedFilter));
  }
  setDefaultSuffix(plan.defaultSuffix);
  if (!plan.title.isEmpty())
    setWindowTitle(plan.title);
  if (!plan.fileName.isEmpty())
    selectFile(plan.fileName);
}

QString LibraryFileDialog::TypedText() const {
  const QLineEdit* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
  return edit ? edit->text() : QString();
}

int LibraryFileDialog::FileTypeIndex() const {
  // The type box knows its position even when two types read the same.
  if (const QComboBox* types = findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
    return qMax(0, types->currentIndex());
  return 0;
}

void LibraryFileDialog::accept() {
  typed_ = TypedText();
  // A web location is no local path for Qt to check: it goes back as typed.
  if (VoraOpen::IsWebLocation(typed_))
    QDialog::accept();
  else
    QFileDialog::accept();
}

FileDialogChoice LibraryFileDialog::Choice() const {
  FileDialogChoice choice;
  choice.files = VoraOpen::ChosenFiles(typed_, selectedFiles());
  choice.filter = FileTypeIndex();
  return choice;
}

void InstallFileDialogs() {
  VoraOpen::SetFileDialog([](const FileDialogPlan& plan, FileDialogChoice& choice) {
    LibraryFileDialog dialog(plan, FindWidget(plan.owner));
    if (dialog.exec() != QDialog::Accepted)
      return false;
    choice = dialog.Choice();
    return true;
  });
}
