#pragma once
// The editor window of the rich-text editor server: the document in a text box with a bar for the
// face, the size, bold, italic, underline, the colour and the paragraph alignment of the selection
// (or of what is typed next). Accepting gives the document as RTF.

#include <QDialog>

class QComboBox;
class QFontComboBox;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

class RichTextEditorForm : public QDialog {
public:
  // document: RTF, or plain text.
  explicit RichTextEditorForm(const QString& document, QWidget* parent = nullptr);

  // The edited document as RTF.
  QString Document() const;

  QTextEdit* Editor() const { return editor_; }
  QFontComboBox* FaceBox() const { return face_; }
  QComboBox* SizeBox() const { return size_; }
  QToolButton* BoldButton() const { return bold_; }
  QToolButton* ItalicButton() const { return italic_; }
  QToolButton* UnderlineButton() const { return underline_; }
  QComboBox* ColourBox() const { return colour_; }
  QToolButton* AlignButton(Qt::Alignment alignment) const;

protected:
  // Enter in the size box applies the size typed; it does not close the editor.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QToolButton* addToggle(const QString& text, const char* name);
  void merge(const QTextCharFormat& format);
  // The size typed or chosen in the size box, in points, for the selection; other text is refused.
  void applySize(const QString& text);
  void showFormat();

  QTextEdit* editor_;
  QFontComboBox* face_;
  QComboBox* size_;
  QToolButton* bold_;
  QToolButton* italic_;
  QToolButton* underline_;
  QComboBox* colour_;
  QToolButton* left_;
  QToolButton* centre_;
  QToolButton* right_;
};
