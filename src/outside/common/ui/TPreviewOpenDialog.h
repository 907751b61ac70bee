#pragma once
// The common library's open dialog with a preview: Qt's own (non-native) file dialog with a pane
// at its right that shows a picture and three lines of text about the selected file. Whenever the
// selection moves, SelectionChange gets the newly selected path; a derived dialog reads the file
// and fills the pane with SetPreview and SetPreviewText. A derived dialog may add buttons to the
// pane, whose clicks reach ProcessWMCommand with the button's id.

#include <QFileDialog>
#include <QImage>

#include <array>

class QLabel;
class QPushButton;
class QVBoxLayout;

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
  // Lets the dialog's model read the newly selected file (its SelectionChange), then shows the
  // model's preview picture (GetPreview, a DIB or null) and its first textCount texts (GetText).
  template <class PreviewModel>
  int ShowSelection(PreviewModel& model, const QString& path, int textCount) {
    const int result = model.SelectionChange(path);
    const auto* preview = model.GetPreview();
    SetPreview(preview ? preview->ToImage() : QImage());
    for (int line = 0; line < textCount; ++line)
      SetPreviewText(line, model.GetText(line));
    return result;
  }
  // A button of the pane below its texts; its object name is "Button<id>".
  QPushButton* AddPreviewButton(int id, const QString& text);
  // A click on the pane's button id; true when the dialog handled it.
  virtual bool ProcessWMCommand(int id);
  // A null image empties the picture.
  void SetPreview(const QImage& image);
  void SetPreviewText(int line, const QString& text);

private:
  QLabel* pPicture;
  QVBoxLayout* pPaneColumn;
  std::array<QLabel*, kPreviewTextCount> Texts{};
};
