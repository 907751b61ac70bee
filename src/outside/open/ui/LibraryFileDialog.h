#pragma once
// The open/save library's file dialog, drawn with Qt's own (non-native) file dialog so that a web
// location typed into the name box can be taken as it is.

#include "outside/open/FileDialogs.h"

#include <QFileDialog>

class LibraryFileDialog : public QFileDialog {
  Q_OBJECT
public:
  LibraryFileDialog(const FileDialogPlan& plan, QWidget* parent);
  // The files chosen and the type shown when the dialog was accepted.
  FileDialogChoice Choice() const;

public slots:
  void accept() override;

private:
  QString TypedText() const;
  int FileTypeIndex() const; // 0-based

  QString typed_; // the name box's text when accepted
};

// Makes the library show LibraryFileDialog.
void InstallFileDialogs();
