#pragma once
// A small dialog that lists exported files (list box 103, in the caller's order) under a caption
// (static text 104) loaded from the language module by string id; id 0 keeps the text the
// dialog was made with. It opens centred on the screen. No export path of the program shows it.

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;

class TExportFinishedDialog : public QDialog {
public:
  static constexpr int kMaxCaption = 512;

  TExportFinishedDialog(QWidget* parent, const QStringList& files, int captionId);

  QListWidget* Files() const { return files_; }
  QLabel* Caption() const { return caption_; }

private:
  void SetupWindow(const QStringList& files, int captionId);

  QListWidget* files_;
  QLabel* caption_;
};
