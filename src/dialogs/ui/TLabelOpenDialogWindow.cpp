#include "dialogs/ui/TLabelOpenDialogWindow.h"

#include "core/ResourceModule.h"
#include "outside/open/FileDialogs.h"

TLabelOpenDialogWindow::TLabelOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder)
    : TPreviewOpenDialog(parent, ResourceText(TLabelOpenDialog::kCaptionText), folder, VoraOpen::NameFilters(filter)) {}

int TLabelOpenDialogWindow::SelectionChange(const QString& path) {
  const int result = Dialog.SelectionChange(path);
  const TDib* preview = Dialog.GetPreview();
  SetPreview(preview ? preview->ToImage() : QImage());
  for (int line = 0; line < TLabelOpenDialog::kTextCount; ++line)
    SetPreviewText(line, Dialog.GetText(line));
  return result;
}
