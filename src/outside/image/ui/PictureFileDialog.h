#pragma once
// The image library's picture file dialog drawn with Qt's own (non-native) file dialog: an existing
// picture file of the kinds the library reads, the name box preset with the current file's name.
// The clip-art gallery is the program's to show: it hands its chooser to InstallPictureDialogs.

#include "outside/image/PictureDialogs.h"

#include <QFileDialog>

class PictureFileDialog : public QFileDialog {
  Q_OBJECT
public:
  PictureFileDialog(const PictureDialogRequest& request, QWidget* parent);
  // The chosen file, or empty.
  QString Choice() const;
};

// The file types of the pictures the library reads, as "description|patterns|...".
QString PictureFileTypes();

// Makes the library show PictureFileDialog for a picture file, and clipArt for the clip-art gallery.
void InstallPictureDialogs(PictureChooser clipArt);
