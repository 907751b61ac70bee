#pragma once
// The label open dialog (TLabelOpenDialog) as a window: the common library's open dialog with a
// preview, whose pane shows the selected label's or stock's stored picture and its author,
// description and title.

#include "dialogs/TLabelOpenDialog.h"
#include "outside/common/ui/TPreviewOpenDialog.h"

class TLabelOpenDialogWindow : public TPreviewOpenDialog {
  Q_OBJECT
public:
  // The file types as "description|patterns|...".
  TLabelOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder);

  const TLabelOpenDialog& Model() const { return Dialog; }

protected:
  int SelectionChange(const QString& path) override;

private:
  TLabelOpenDialog Dialog;
};
