#pragma once
// The text-file wizard's pages other than the fixed-width ones: Start and End (the data file's name),
// the file type (encoding), the data type (delimited or fixed, header row, first data row), the
// delimited page (separator and text qualifier, columns measured) and the summary of the fields.
// Each page shows a preview of the file in a fixed-pitch font.

#include "servers/common/ui/TMultiLangForm.h"
#include "servers/textsource/ui/TFormWizardForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPainter;
class QRadioButton;
class QScrollBar;
class QSpinBox;
class QTableWidget;

// A paint box whose painting and mouse handling the page gives.
class TPaintBox : public QWidget {
public:
  explicit TPaintBox(QWidget* parent);
  std::function<void(QPainter&)> onPaint;
  std::function<void(QPoint)> onMouseDown, onMouseMove, onMouseUp, onDoubleClick;
  // The character cell of the preview font.
  QSize CharacterSize() const;

protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A preview with its two scroll bars; the vertical one steps through the lines, five to a page.
class TPreviewPane : public QWidget {
public:
  TPreviewPane(QWidget* parent, QRect box);
  TPaintBox* Box() const { return box_; }
  int Line() const;
  int Column() const;
  void SetLines(int count);
  void SetWidth(int maximum, int page);

private:
  TPaintBox* box_;
  QScrollBar* vertical_;
  QScrollBar* horizontal_;
};

// Draws lines with their numbers, as the file-type and data-type pages show the file.
void PaintNumberedLines(QPainter& painter, const TPreviewPane& pane, const QStringList& lines);

class TWizardFrameStart : public TWizardFrame {
public:
  TWizardFrameStart(QWidget* parent, WizardContext& context);
  void EnterPage() override;

private:
  WizardContext& context_;
  QLabel* lblFileName_;
};

class TWizardFrameEnd : public TWizardFrame {
public:
  TWizardFrameEnd(QWidget* parent, WizardContext& context);
  void EnterPage() override;

private:
  WizardContext& context_;
  QLabel* lblFileName_;
};

class TWizardFrameFileType : public TWizardFrame {
public:
  TWizardFrameFileType(QWidget* parent, WizardContext& context);
  void EnterPage() override;
  void LeavePage() override;
  bool CanAdvance() override { return !context_.props.lines.isEmpty(); }

private:
  void CBFileEncodingChange();

  WizardContext& context_;
  QLabel* lblFileName_;
  QComboBox* cbFileEncoding_;
  TPreviewPane* preview_;
};

class TWizardFrameChoose : public TWizardFrame {
public:
  TWizardFrameChoose(QWidget* parent, WizardContext& context);
  void EnterPage() override;
  void LeavePage() override;
  // A file without a line of text has no data to describe.
  bool CanAdvance() override;

private:
  void chbUseHeaderRowClick();

  WizardContext& context_;
  QLabel* lblFileName_;
  QRadioButton* rbDelimited_;
  QRadioButton* rbFixed_;
  QCheckBox* chbUseHeaderRow_;
  QSpinBox* seStartRow_;
  TPreviewPane* preview_;
  bool filling_ = false;
  bool typeChanged_ = false;
};

// "Analyzing text file structure..." while the columns are measured.
class TWaitForm : public TMultiLangForm {
public:
  TWaitForm(QWidget* owner, TDictionary* dictionary);
};

class TWizardFrameDelimited : public TWizardFrame {
public:
  TWizardFrameDelimited(QWidget* parent, WizardContext& context);
  void EnterPage() override;
  void LeavePage() override;
  bool CanAdvance() override { return !context_.props.widths.empty(); }
  void CheckFields();

private:
  QChar ChosenSeparator() const;
  QChar ChosenQualifier() const;
  void Paint(QPainter& painter);

  WizardContext& context_;
  QRadioButton* rbTab_;
  QRadioButton* rbSemicolon_;
  QRadioButton* rbComma_;
  QRadioButton* rbOther_;
  QRadioButton* rbSpace_;
  QLineEdit* edOther_;
  QComboBox* cbQualifier_;
  TPreviewPane* preview_;
  TWaitForm* wait_ = nullptr;
  bool analysing_ = false;
};

class TWizardFrameSummary : public TWizardFrame {
public:
  TWizardFrameSummary(QWidget* parent, WizardContext& context);
  void EnterPage() override;

private:
  WizardContext& context_;
  QLabel* lblFileName_;
  QLabel* lblFileType_;
  QTableWidget* sgSummary_;
};
