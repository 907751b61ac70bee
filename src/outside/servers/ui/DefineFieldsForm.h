#pragma once
// The database session's Define fields dialog for a text table: delimited or fixed records, the
// quote and the separator, and the fields with their names, lengths and offsets, over a preview of
// the first lines of the table's file. Accepting gives the definitions (docs/database.md), which the
// session writes as the table's schema file.

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTableWidget;

class DefineFieldsForm : public QDialog {
  Q_OBJECT
public:
  // The preview reads at most this many lines and bytes of the file.
  static constexpr int kPreviewLines = 20;
  static constexpr qint64 kPreviewBytes = 64 * 1024;

  DefineFieldsForm(const QString& table, const QString& tableFile, const QString& definitions,
                   QWidget* parent = nullptr);

  // The definitions of the fields as the dialog shows them.
  QString Definitions() const;

  QRadioButton* DelimitedButton() const { return delimited_; }
  QRadioButton* FixedButton() const { return fixed_; }
  QLineEdit* DelimiterEdit() const { return delimiter_; }
  QLineEdit* SeparatorEdit() const { return separator_; }
  QCheckBox* NamesInFirstLineBox() const { return namesInFirstLine_; }
  QTableWidget* FieldTable() const { return fields_; }
  QPlainTextEdit* Preview() const { return preview_; }

  // Makes one field per item of the preview's first line (names from that line when it holds them),
  // each as long as its longest value in a delimited file.
  void FieldsFromFirstLine();
  void AddField(const QString& name, int length, int offset);
  void accept() override;

private:
  QChar separator() const;
  std::vector<int> LongestValues(int fields) const;

  QRadioButton* delimited_;
  QRadioButton* fixed_;
  QLineEdit* delimiter_;
  QLineEdit* separator_;
  QCheckBox* namesInFirstLine_;
  QTableWidget* fields_;
  QPlainTextEdit* preview_;
  QString tableFile_;
  QStringList lines_;
};
