#pragma once
// The image library's picture dialogs drawn with Qt's own (non-native) file dialog: an existing
// picture file of the kinds the library reads, the name box preset with the current file's name.
// The clip-art gallery is the same dialog under its own caption.

#include "outside/image/PictureDialogs.h"

#include <QFileDialog>

class PictureFileDialog : public QFileDialog {
  Q_OBJECT
public:
  PictureFileDialog(const PictureDialogRequest& request, QWidget* parent);
  // The chosen file, or empty.
  QString Choice() const;
};

// Makes the library show PictureFileDialog.
void InstallPictureDialogs();
