#pragma once
// The picture open dialog (TBitmapOpenDialog) as a window: the common library's open dialog with a
// preview, whose pane shows the selected picture with its size and colour depth, and a button into
// the clip-art gallery. A picture chosen in the gallery becomes the dialog's file, and the dialog
// closes as if the user had confirmed it.

#include "dialogs/TBitmapOpenDialog.h"
#include "outside/common/ui/TPreviewOpenDialog.h"

class TBitmapOpenDialogWindow : public TPreviewOpenDialog {
  Q_OBJECT
public:
  // The file types as "description|patterns|...".
  TBitmapOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder);

  const TBitmapOpenDialog& Model() const { return Dialog; }

protected:
  int SelectionChange(const QString& path) override;
  bool ProcessWMCommand(int id) override;

private:
  TBitmapOpenDialog Dialog;
};
