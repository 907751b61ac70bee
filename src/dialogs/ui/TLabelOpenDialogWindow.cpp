/*
 * Gives the preview open dialog the label caption and file types, and passes each selection to its
 * TLabelOpenDialog model through ShowSelection.
 */
#include "dialogs/ui/TLabelOpenDialogWindow.h"

#include "core/ResourceModule.h"
#include "outside/open/FileDialogs.h"

TLabelOpenDialogWindow::TLabelOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder)
    : TPreviewOpenDialog(parent, ResourceText(TLabelOpenDialog::kCaptionText), folder, VoraOpen::NameFilters(filter)) {}

int TLabelOpenDialogWindow::SelectionChange(const QString& path) {
  return ShowSelection(Dialog, path, TLabelOpenDialog::kTextCount);
}
