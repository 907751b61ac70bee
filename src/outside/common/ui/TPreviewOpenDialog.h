#pragma once
// The common library's open dialog with a preview: Qt's own (non-native) file dialog with a pane
// at its right that shows a picture and three lines of text about the selected file. Whenever the
// selection moves, SelectionChange gets the newly selected path; a derived dialog reads the file
// and fills the pane with SetPreview and SetPreviewText.

#include <QFileDialog>
#include <QImage>

#include <array>

class QLabel;

class TPreviewOpenDialog : public QFileDialog {
  Q_OBJECT
public:
  static constexpr int kPreviewTextCount = 3;
  // The picture area of the pane, in pixels.
  static constexpr int kPreviewSide = 160;

  // The file types as Qt's name filters ("description (pattern pattern)").
  TPreviewOpenDialog(QWidget* parent, const QString& title, const QString& folder, const QStringList& filters);

  QLabel* PreviewPicture() const { return pPicture; }
  QLabel* PreviewText(int line) const { return Texts.at(line); }

protected:
  // The path of the newly selected file (empty when nothing is selected).
  virtual int SelectionChange(const QString& path);
  // A null image empties the picture.
  void SetPreview(const QImage& image);
  void SetPreviewText(int line, const QString& text);

private:
  QLabel* pPicture;
  std::array<QLabel*, kPreviewTextCount> Texts{};
};
