#pragma once
// The picture open dialog (TBitmapOpenDialog) as a window: the common library's open dialog with a
// preview, whose pane shows the selected picture with its size and colour depth, and a button into
// the clip-art gallery. A picture chosen in the gallery becomes the dialog's file, and the dialog
// closes as if the user had confirmed it.
//
// The designer's clip-art command comes here (ChooseClipArt): it opens the gallery alone, over the
// design window; a gallery cancelled, or one that cannot be shown, places no picture.

#include "dialogs/TBitmapOpenDialog.h"
#include "outside/common/ui/TPreviewOpenDialog.h"
#include "outside/image/PictureDialogs.h"

class TBitmapOpenDialogWindow : public TPreviewOpenDialog {
  Q_OBJECT
public:
  // The file types as "description|patterns|...".
  TBitmapOpenDialogWindow(QWidget* parent, const QString& filter, const QString& folder);

  const TBitmapOpenDialog& Model() const { return Dialog; }
  // The picture the gallery chose, else the file selected in the dialog; empty for none.
  QString Choice() const;

  // The clip-art gallery's picture, chosen over the request's window; empty when the user cancelled.
  static QString ChooseClipArt(const PictureDialogRequest& request);

protected:
  int SelectionChange(const QString& path) override;
  bool ProcessWMCommand(int id) override;

private:
  TBitmapOpenDialog Dialog;
  QString GalleryChoice;
};
