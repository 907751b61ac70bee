#pragma once
// The image library's picture dialogs: the file dialog that picks a picture file, and the clip-art
// gallery. The user interface installs the chooser that shows them; without one both answer as on
// Cancel, so that nothing waits for a user who is not there.

#include "platform/WindowHandle.h"

#include <QString>

#include <functional>

struct PictureDialogRequest {
  HWND owner = 0;
  QString fileName;      // the name box's text: empty, or the current file's name
  QString initialFolder; // where the dialog starts (empty: the user's documents)
  int oemRow = 0;        // the caller's brand row
  int languageId = 0;    // the user interface's language
  bool clipArt = false;  // the clip-art gallery rather than the file dialog
};

// Shows the dialog; the chosen file's full path, or empty when the user cancelled.
using PictureChooser = std::function<QString(const PictureDialogRequest& request)>;
void SetPictureChooser(PictureChooser chooser);

// The file dialog: 1 with the chosen path in fileName (which presets the name box), 0 when the
// user cancelled (fileName unchanged). The flags are not read.
int vdibl4Open(HWND owner, QString& fileName, const QString& initialFolder, int oemRow, int languageId, int flags);
// The clip-art gallery: 1 with the chosen picture's path in fileName, 0 when cancelled.
int vdibl4OpenClipart(HWND owner, QString& fileName, int oemRow, int languageId);
