/*
 * Builds the editor dialog and ties its bar to the text in both directions. A control for
 * characters builds a format holding one property and hands it to merge, which applies it to the
 * text; the alignment buttons act on the paragraph directly. Going back, a cursor move runs
 * showFormat, which sets the bar from the text with signals blocked, so that showing a format does
 * not apply it. The constructor loads RTF or plain text into the editor's document, and Document
 * writes that document out as RTF.
 */
#include "outside/servers/ui/RichTextEditorForm.h"

#include "outside/common/StrictNumber.h"
#include "outside/servers/ServerTexts.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};
}  // namespace

RichTextEditorForm::RichTextEditorForm(const QString& document, QWidget* parent)
    : QDialog(parent), editor_(new QTextEdit), face_(new QFontComboBox), size_(new QComboBox),
      colour_(new QComboBox) {
  setWindowTitle(ServerTexts::Text(96500, QStringLiteral("Rich Text Editor")));
  editor_->setObjectName(QStringLiteral("document"));
  editor_->setAcceptRichText(true);
  // Only text that opens with exactly these characters goes to the RTF reader; a leading space is
  // enough to have it shown as plain text, control words and all.
  if (document.startsWith(QLatin1String("{\\rtf")))
    RtfReader::Read(document.toLatin1(), *editor_->document());
  else
    editor_->setPlainText(document);

  face_->setObjectName(QStringLiteral("face"));
  size_->setObjectName(QStringLiteral("size"));
  size_->setEditable(true);
  for (int points : kSizes)
    size_->addItem(QString::number(points));
  colour_->setObjectName(QStringLiteral("colour"));
  const std::pair<QString, QColor> colours[] = {
      {ServerTexts::Text(96501, "Black"), QColor(0, 0, 0)},      {ServerTexts::Text(96502, "Red"), QColor(255, 0, 0)},
      {ServerTexts::Text(96503, "Green"), QColor(0, 128, 0)},    {ServerTexts::Text(96504, "Blue"), QColor(0, 0, 255)},
      {ServerTexts::Text(96505, "Yellow"), QColor(255, 255, 0)}, {ServerTexts::Text(96506, "White"), QColor(255, 255, 255)}};
  for (const auto& [name, colour] : colours)
    colour_->addItem(name, colour);
  bold_ = addToggle(ServerTexts::Text(96507, QStringLiteral("B")), "bold");
  italic_ = addToggle(ServerTexts::Text(96508, QStringLiteral("I")), "italic");
  underline_ = addToggle(ServerTexts::Text(96509, QStringLiteral("U")), "underline");
  // The keys of a word processor press the buttons, in the text as anywhere in the window.
  bold_->setShortcut(QKeySequence::Bold);
  italic_->setShortcut(QKeySequence::Italic);
  underline_->setShortcut(QKeySequence::Underline);
  left_ = addToggle(ServerTexts::Text(96510, QStringLiteral("Left")), "left");
  centre_ = addToggle(ServerTexts::Text(96511, QStringLiteral("Centre")), "centre");
  right_ = addToggle(ServerTexts::Text(96512, QStringLiteral("Right")), "right");
  // A button group is exclusive by default: checking one alignment clears the other two, which is
  // why showFormat checks just one.
  auto* alignments = new QButtonGroup(this);
  for (QToolButton* button : {left_, centre_, right_})
    alignments->addButton(button);

  // The format holds the family alone, so merging it leaves the size, weight and colour of the
  // selected text as they were.
  connect(face_, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
    QTextCharFormat format;
    format.setFontFamilies({font.family()});
    merge(format);
  });
  // A size applies once chosen from the list or typed whole (Enter, or leaving the box): applied at
  // each keystroke, "14" would apply 1 and send the 4 into the text.
  connect(size_, &QComboBox::textActivated, this, &RichTextEditorForm::applySize);
  connect(size_->lineEdit(), &QLineEdit::editingFinished, this, [this] { applySize(size_->currentText()); });
  size_->lineEdit()->installEventFilter(this);
  connect(bold_, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontWeight(on ? QFont::Bold : QFont::Normal);
    merge(format);
  });
  connect(italic_, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontItalic(on);
    merge(format);
  });
  connect(underline_, &QToolButton::toggled, this, [this](bool on) {
    QTextCharFormat format;
    format.setFontUnderline(on);
    merge(format);
  });
  connect(colour_, &QComboBox::activated, this, [this](int index) {
    QTextCharFormat format;
    format.setForeground(colour_->itemData(index).value<QColor>());
    merge(format);
  });
  // clicked comes from a press, not from setChecked, so showFormat can check these buttons without
  // blocking their signals.
  connect(left_, &QToolButton::clicked, this, [this] { editor_->setAlignment(Qt::AlignLeft); });
  connect(centre_, &QToolButton::clicked, this, [this] { editor_->setAlignment(Qt::AlignHCenter); });
  connect(right_, &QToolButton::clicked, this, [this] { editor_->setAlignment(Qt::AlignRight); });
  connect(editor_, &QTextEdit::cursorPositionChanged, this, &RichTextEditorForm::showFormat);

  auto* bar = new QHBoxLayout;
  bar->addWidget(face_);
  bar->addWidget(size_);
  for (QToolButton* button : {bold_, italic_, underline_})
    bar->addWidget(button);
  bar->addWidget(colour_);
  for (QToolButton* button : {left_, centre_, right_})
    bar->addWidget(button);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(editor_);
  layout->addWidget(buttons);
  showFormat();
}

QToolButton* RichTextEditorForm::addToggle(const QString& text, const char* name) {
  auto* button = new QToolButton;
  button->setText(text);
  button->setObjectName(QString::fromLatin1(name));
  button->setCheckable(true);
  return button;
}

QToolButton* RichTextEditorForm::AlignButton(Qt::Alignment alignment) const {
  // Alignment is a set of flags, so single bits are tested instead of the whole value. What is
  // neither centred nor right, justified text included, gives the left button.
  if (alignment & Qt::AlignHCenter)
    return centre_;
  return alignment & Qt::AlignRight ? right_ : left_;
}

// The change goes to the selection, or to what is typed next.
void RichTextEditorForm::merge(const QTextCharFormat& format) {
  // The format goes in before the focus moves: leaving the size box fires editingFinished, and
  // with it applySize a second time.
  editor_->mergeCurrentCharFormat(format);
  editor_->setFocus();
}

bool RichTextEditorForm::eventFilter(QObject* watched, QEvent* event) {
  // The key is taken before the line edit sees it, so editingFinished does not fire for it and the
  // size is applied by hand. Passed on, Enter could reach the dialog and press its default button.
  if (watched == size_->lineEdit() && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      applySize(size_->currentText());
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void RichTextEditorForm::applySize(const QString& text) {
  const double points = ReadTypedNumber(text, locale()).value_or(0);
  // Text that gives no number counts as 0 and fails the lower limit; 10.5 passes. A size equal to
  // the one at the cursor is dropped, so leaving the box unchanged does not spread that size over
  // a selection of mixed sizes.
  if (points < 1 || points > 1638 || points == editor_->currentCharFormat().fontPointSize())
    return;
  QTextCharFormat format;
  format.setFontPointSize(points);
  merge(format);
}

// The bar follows the format at the cursor, without changing the text.
void RichTextEditorForm::showFormat() {
  const QTextCharFormat format = editor_->currentCharFormat();
  // The blockers last until the method returns. Without them setChecked on bold_ could emit
  // toggled, and merge would write the weight at the cursor over the whole selection and pull the
  // focus into the text.
  const QSignalBlocker blockers[] = {QSignalBlocker(face_), QSignalBlocker(size_), QSignalBlocker(bold_),
                                     QSignalBlocker(italic_), QSignalBlocker(underline_), QSignalBlocker(colour_)};
  // An unset family or size leaves its box as it was: the list is then empty, and the point size
  // 0.
  const QStringList families = format.fontFamilies().toStringList();
  if (!families.isEmpty())
    face_->setCurrentFont(QFont(families.first()));
  if (format.fontPointSize() > 0)
    size_->setCurrentText(locale().toString(format.fontPointSize()));
  bold_->setChecked(format.fontWeight() >= QFont::Bold);
  italic_->setChecked(format.fontItalic());
  underline_->setChecked(format.fontUnderline());
  const Qt::Alignment alignment = editor_->alignment();
  AlignButton(alignment)->setChecked(true);
}

QString RichTextEditorForm::Document() const { return QString::fromLatin1(RtfWriter::Write(*editor_->document())); }
