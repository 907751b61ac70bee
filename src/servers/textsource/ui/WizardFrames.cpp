/*
 * Implements the preview pane and the wizard's pages, apart from the two field pages. A frame's
 * constructor makes empty controls, EnterPage fills them from the shared props, and LeavePage
 * writes the answers back; the work on the file itself is left to WizardSteps and SchemaFile. The
 * previews hold no text of their own: a scroll or a changed answer asks the paint box to redraw,
 * and its callback reads the lines from the props at that moment. Signals raised while a page
 * fills its controls must not count as user input, which the flags and the order of the calls take
 * care of.
 */
#include "servers/textsource/ui/WizardFrames.h"

#include "servers/textsource/FileStructure.h"
#include "servers/textsource/SchemaFile.h"
#include "servers/textsource/TextFileLines.h"
#include "servers/textsource/WizardSteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// The scroll range and the painting loops share this number; if they differed, the last lines
// could be out of reach or the view could scroll past them.
constexpr int kVisibleLines = 5;

QLabel* TextLabel(QWidget* parent, const QString& text, QRect place, bool bold = false) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(place);
  label->setWordWrap(true);
  if (bold) {
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
  }
  return label;
}

// The bold label that shows the data file, shortened to its width.
QLabel* FileNameLabel(QWidget* parent, QPoint at, int width) {
  QLabel* label = TextLabel(parent, QString(), QRect(at, QSize(width, 16)), true);
  label->setObjectName("lblFileName");
  // ShortenPathToWidth measures the label's size hint, which tells the width of the whole path
  // only while the text stays on one line.
  label->setWordWrap(false);
  return label;
}

void ShowFileName(QLabel* label, const QString& path, int width) { ShortenPathToWidth(*label, path, width); }

// Columns are placed by multiplying one character width, so the font has to be fixed pitch; the
// style hint asks for a monospaced substitute where Courier New is not installed.
QFont PreviewFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPointSize(8);
  font.setFixedPitch(true);
  font.setStyleHint(QFont::Monospace);
  return font;
}

QString SeparatorName(const WizardContext& context, QChar separator) {
  switch (separator.unicode()) {
  case u'\t':
    return context.Translate("Tabulator");
  case u';':
    return context.Translate("Semicolon");
  case u',':
    return context.Translate("Comma");
  case u' ':
    return context.Translate("Space");
  default:
    return context.Translate("Other") + QStringLiteral(" (") + separator + QLatin1Char(')');
  }
}

QString QualifierName(const WizardContext& context, QChar qualifier) {
  if (qualifier == QLatin1Char('"'))
    return context.Translate("Double quotes");
  if (qualifier == QLatin1Char('\''))
    return context.Translate("Quotes");
  return context.Translate("None");
}

}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
  setFont(PreviewFont());
  // Move events arrive with no button pressed too, so a handler that drags has to remember the
  // press itself.
  setMouseTracking(true);
  setObjectName("pbPreview");
}

// Both sides are at least 1 because callers divide by them, as TPreviewPane::Column does. One
// letter stands for all others, which holds for a fixed pitch font only.
QSize TPaintBox::CharacterSize() const {
  const QFontMetrics metrics(font());
  return {std::max(1, metrics.horizontalAdvance(QLatin1Char('A'))), std::max(1, metrics.height())};
}

// Clears the background first, so a callback only draws content and may return early, leaving an
// empty box.
void TPaintBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (onPaint)
    onPaint(painter);
}

void TPaintBox::mousePressEvent(QMouseEvent* event) {
  if (onMouseDown)
    onMouseDown(event->position().toPoint());
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) {
  if (onMouseMove)
    onMouseMove(event->position().toPoint());
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* event) {
  if (onMouseUp)
    onMouseUp(event->position().toPoint());
}

// Qt's default handler would treat the second press as a normal one. This one does not, so a
// double click gives onMouseDown, onMouseUp, onDoubleClick and onMouseUp, in that order.
void TPaintBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (onDoubleClick)
    onDoubleClick(event->position().toPoint());
}

// The box argument is the drawing area alone; the bars are added outside it. A box of 441 by 86
// makes a pane of 457 by 102, so a page has to leave 16 pixels free to the right and below.
TPreviewPane::TPreviewPane(QWidget* parent, QRect box) : QWidget(parent) {
  constexpr int kBar = 16;
  setGeometry(box.adjusted(0, 0, kBar, kBar));
  box_ = new TPaintBox(this);
  box_->setGeometry(0, 0, box.width(), box.height());
  vertical_ = new QScrollBar(Qt::Vertical, this);
  vertical_->setGeometry(box.width(), 0, kBar, box.height());
  vertical_->setPageStep(kVisibleLines);
  horizontal_ = new QScrollBar(Qt::Horizontal, this);
  horizontal_->setGeometry(0, box.height(), box.width(), kBar);
  for (QScrollBar* bar : {vertical_, horizontal_})
    connect(bar, &QScrollBar::valueChanged, box_, qOverload<>(&QWidget::update));
}

int TPreviewPane::Line() const { return vertical_->value(); }
// The bar counts pixels while painting moves by whole characters, so the rest is cut off: with
// characters 7 pixels wide, a value of 20 gives column 2.
int TPreviewPane::Column() const { return horizontal_->value() / box_->CharacterSize().width(); }

// The last page shows the last lines: the bar never scrolls past them.
void TPreviewPane::SetLines(int count) { vertical_->setRange(0, std::max(0, count - kVisibleLines)); }

// Both arguments are in pixels. With 7-pixel characters, a longest line of 100 and a page of 421,
// the range is 0 to 279, so the view can start at column 39 at most. Text narrower than the page
// leaves nothing to scroll.
void TPreviewPane::SetWidth(int maximum, int page) {
  horizontal_->setPageStep(std::max(1, page));
  horizontal_->setSingleStep(box_->CharacterSize().width());
  horizontal_->setRange(0, std::max(0, maximum - page));
}

void PaintNumberedLines(QPainter& painter, const TPreviewPane& pane, const QStringList& lines) {
  const TPaintBox& box = *pane.Box();
  const QSize cell = box.CharacterSize();
  const int first = pane.Line();
  const int last = std::min(int(lines.size()), first + kVisibleLines);
  const int numbers = painter.fontMetrics().horizontalAdvance(QString::number(last));
  for (int i = 0; first + i < last; ++i) {
    const int y = i * cell.height();
    painter.drawRect(0, y, numbers + 8, cell.height() + 1);
    painter.drawText(3, y + painter.fontMetrics().ascent(), QString::number(first + i + 1));
    // Scrolled text starts left of its area and the clip hides the part that would cover the
    // number. If the numbers take 14 pixels, text begins at 24; at column 3 with 7-pixel
    // characters x is 3, and the three characters before 24 are cut.
    const int x = numbers + 10 - pane.Column() * cell.width();
    painter.save();
    painter.setClipRect(QRect(QPoint(std::max(numbers + 10, x), y), QPoint(box.width() - 1, y + cell.height())));
    painter.drawText(x, y + painter.fontMetrics().ascent(), lines[first + i]);
    // Lifts the clip again, or the next line's number box would not be drawn.
    painter.restore();
  }
}

TWizardFrameStart::TWizardFrameStart(QWidget* parent, WizardContext& context) : TWizardFrame(parent), context_(context) {
  TextLabel(this, context.Translate("Welcome to the Text File Wizard"), {16, 16, 320, 40}, true);
  TextLabel(this, context.Translate("Text File Wizard will help you define the structure of the text file."),
            {16, 70, 320, 32});
  TextLabel(this, context.Translate("Text file used is:"), {16, 120, 320, 16});
  lblFileName_ = FileNameLabel(this, {16, 140}, 300);
  TextLabel(this, context.Translate("To continue, click Next."), {16, 270, 320, 16});
}

// The width passed here is the one the label was made with in the constructor; change the two
// together.
void TWizardFrameStart::EnterPage() { ShowFileName(lblFileName_, context_.props.dataFile, 300); }

TWizardFrameEnd::TWizardFrameEnd(QWidget* parent, WizardContext& context) : TWizardFrame(parent), context_(context) {
  TextLabel(this, context.Translate("Completing the Text File Wizard"), {16, 8, 320, 32}, true);
  TextLabel(this, context.Translate("Text File Wizard will create a schema file (.SCH) based on the information you have entered."),
            {16, 44, 320, 32});
  TextLabel(this, context.Translate("It will include text file structure information and will be saved to the same folder where the text file is located."),
            {16, 80, 320, 44});
  TextLabel(this, context.Translate("If you will try to use the same text file some other time, settings will be read from the schema file and Wizard steps will be skipped."),
            {16, 128, 320, 44});
  TextLabel(this, context.Translate("Text file:"), {16, 190, 320, 16});
  lblFileName_ = FileNameLabel(this, {16, 208}, 290);
  TextLabel(this, context.Translate("To confirm settings and to close this wizard, click Finish."), {16, 260, 320, 32});
}

void TWizardFrameEnd::EnterPage() { ShowFileName(lblFileName_, context_.props.dataFile, 290); }

TWizardFrameFileType::TWizardFrameFileType(QWidget* parent, WizardContext& context)
    : TWizardFrame(parent), context_(context) {
  lblFileName_ = FileNameLabel(this, {16, 8}, 340);
  cbFileEncoding_ = new QComboBox(this);
  cbFileEncoding_->setObjectName("CBFileEncoding");
  cbFileEncoding_->setGeometry(16, 40, 200, 22);
  preview_ = new TPreviewPane(this, {16, 80, 441, 86});
  // The callback uses this frame without a check, which holds because the box is its descendant
  // and is destroyed with it.
  preview_->Box()->onPaint = [this](QPainter& painter) {
    PaintNumberedLines(painter, *preview_, context_.props.previewLines);
  };
}

void TWizardFrameFileType::EnterPage() {
  ShowFileName(lblFileName_, context_.props.dataFile, 340);
  // The lines have to be loaded before SetLines below takes their count for the scroll range.
  WizardSteps::LoadFileLines(context_.props, context_.dm);
  // The index in this list is cast to WizardEncoding and back, so the entries must stay in the
  // order of its values.
  for (const char* entry : {"Automatic detection", "ASCII (8-bit)", "UTF-8", "UTF-16"})
    cbFileEncoding_->addItem(context_.Translate(entry));
  cbFileEncoding_->setCurrentIndex(int(context_.props.encoding));
  preview_->SetLines(int(context_.props.previewLines.size()));
  // Connected only after the list is filled and the index set; earlier, those steps would each
  // count as a change and load the file again.
  connect(cbFileEncoding_, &QComboBox::currentIndexChanged, this, [this] { CBFileEncodingChange(); });
}

// The new encoding goes into the props before the lines are loaded again. The scroll range is then
// reset, since the number of lines may differ, and the redraw reads the new lines.
void TWizardFrameFileType::CBFileEncodingChange() {
  context_.props.encoding = static_cast<WizardEncoding>(cbFileEncoding_->currentIndex());
  WizardSteps::LoadFileLines(context_.props, context_.dm);
  preview_->SetLines(int(context_.props.previewLines.size()));
  preview_->Box()->update();
  // The cast gives null when the frame does not sit in a wizard dialog, and then there are no
  // buttons to refresh.
  if (auto* form = dynamic_cast<TWizardForm*>(window()))
    form->UpdateButtons();
}

void TWizardFrameFileType::LeavePage() {
  context_.props.encoding = static_cast<WizardEncoding>(cbFileEncoding_->currentIndex());
  // The lines serve this page's preview and are loaded anew on each entry. A later page that reads
  // previewLines needs them filled again first.
  context_.props.previewLines.clear();
}

TWizardFrameChoose::TWizardFrameChoose(QWidget* parent, WizardContext& context) : TWizardFrame(parent), context_(context) {
  lblFileName_ = FileNameLabel(this, {16, 4}, 340);
  auto* group = new QGroupBox(context.Translate("Data type"), this);
  group->setGeometry(16, 22, 441, 70);
  rbDelimited_ = new QRadioButton(context.Translate("&Delimited"), group);
  rbDelimited_->setObjectName("rbDelimited");
  rbDelimited_->setGeometry(8, 18, 110, 20);
  rbFixed_ = new QRadioButton(context.Translate("&Fixed"), group);
  rbFixed_->setObjectName("rbFixed");
  rbFixed_->setGeometry(8, 42, 110, 20);
  TextLabel(group, context.Translate("Characters separate each field."), {130, 18, 300, 20});
  TextLabel(group, context.Translate("Fields are aligned in columns."), {130, 42, 300, 20});
  chbUseHeaderRow_ = new QCheckBox(context.Translate("&Use first line as header row"), this);
  chbUseHeaderRow_->setObjectName("chbUseHeaderRow");
  chbUseHeaderRow_->setGeometry(16, 98, 220, 20);
  QLabel* startRow = TextLabel(this, context.Translate("&Start import at row:"), {250, 98, 130, 20});
  seStartRow_ = new QSpinBox(this);
  seStartRow_->setObjectName("seStartRow");
  seStartRow_->setGeometry(385, 96, 72, 22);
  // The label's letter moves to the box it names, and the label shows the words without the "&".
  startRow->setBuddy(seStartRow_);
  preview_ = new TPreviewPane(this, {16, 126, 441, 86});
  // Unlike the file type page, this preview shows props.lines, not previewLines.
  preview_->Box()->onPaint = [this](QPainter& painter) { PaintNumberedLines(painter, *preview_, context_.props.lines); };
  for (QRadioButton* button : {rbDelimited_, rbFixed_})
    connect(button, &QRadioButton::clicked, this, [this] { typeChanged_ = true; });
  connect(chbUseHeaderRow_, &QCheckBox::clicked, this, [this] { chbUseHeaderRowClick(); });
}

void TWizardFrameChoose::EnterPage() {
  filling_ = true;
  TMorvaneProps& props = context_.props;
  ShowFileName(lblFileName_, props.dataFile, 340);
  // Must come first: the lines, their longest length and the proposed answers used below are read
  // from the props after this step.
  WizardSteps::EnterDataType(props, context_.dm);
  preview_->SetLines(int(props.lines.size()));
  const QSize cell = preview_->Box()->CharacterSize();
  preview_->SetWidth(cell.width() * props.longestLine, preview_->Box()->width() - 20);
  // The limits go in before the value, because a spin box forces a value into its current range. A
  // new one ends at 99, so a start row of 150 set first would become 99.
  seStartRow_->setMaximum(std::max(1, int(props.lines.size())));
  chbUseHeaderRow_->setChecked(props.useHeaderRow);
  const int first = std::max(1, WizardSteps::FirstDataRow(props));
  // A header row takes the first row, so the data can start one below it: with first 3 and 20
  // lines the minimum is 4. In a file of one line the maximum of 1 wins.
  seStartRow_->setMinimum(props.useHeaderRow ? std::min(first + 1, seStartRow_->maximum()) : first);
  seStartRow_->setValue(WizardSteps::ProposedStartRow(props));
  (props.delimited ? rbDelimited_ : rbFixed_)->setChecked(true);
  typeChanged_ = false;
  filling_ = false;
}

// Next stays disabled while no row of the file qualifies as the first data row.
bool TWizardFrameChoose::CanAdvance() { return WizardSteps::FirstDataRow(context_.props) > 0; }

// Ticking the box moves a start row of 1 to 2 but leaves 5 alone; in a file of one line both limit
// and value stay at 1. Clearing it only lowers the limit, so the value is kept.
void TWizardFrameChoose::chbUseHeaderRowClick() {
  if (chbUseHeaderRow_->isChecked()) {
    seStartRow_->setMinimum(std::min(2, seStartRow_->maximum()));
    seStartRow_->setValue(std::max(2, seStartRow_->value()));
  } else {
    seStartRow_->setMinimum(1);
  }
  if (!filling_)
    context_.props.ClearFields();
}

// Hands over all answers at once and changes nothing in the frame, so a second call passes the
// same values.
void TWizardFrameChoose::LeavePage() {
  WizardSteps::LeaveDataType(context_.props, seStartRow_->value(), rbDelimited_->isChecked(),
                             chbUseHeaderRow_->isChecked(), typeChanged_);
}

TWaitForm::TWaitForm(QWidget* owner, TDictionary* dictionary) : TMultiLangForm(owner, dictionary) {
  setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  setFixedSize(407, 69);
  auto* panel = new QLabel(QStringLiteral("Analyzing text file structure..."), this);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setAlignment(Qt::AlignCenter);
  panel->setGeometry(rect());
  TranslateForm();
}

TWizardFrameDelimited::TWizardFrameDelimited(QWidget* parent, WizardContext& context)
    : TWizardFrame(parent), context_(context) {
  auto* group = new QGroupBox(context.Translate("Delimiter"), this);
  group->setGeometry(16, 4, 441, 70);
  const auto radio = [&](const char* name, const char* text, QRect place) {
    auto* button = new QRadioButton(context.Translate(text), group);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(place);
    // Neither clicked nor the textEdited signal below fires when the program sets a control. The
    // qualifier box's currentTextChanged does, which is why CheckFields also tests analysing_.
    connect(button, &QRadioButton::clicked, this, [this] { CheckFields(); });
    return button;
  };
  rbTab_ = radio("rbTab", "&Tab", {8, 18, 90, 20});
  rbSemicolon_ = radio("rbSemicolon", "&Semicolon", {100, 18, 100, 20});
  rbComma_ = radio("rbComma", "&Comma", {210, 18, 90, 20});
  rbOther_ = radio("rbOther", "&Other:", {8, 42, 80, 20});
  rbSpace_ = radio("rbSpace", "S&pace", {300, 18, 90, 20});
  // The button is hidden but still in use: a stored space separator checks it, and ChosenSeparator
  // reads it back.
  rbSpace_->hide();
  edOther_ = new QLineEdit(group);
  edOther_->setObjectName("edOther");
  edOther_->setGeometry(90, 42, 30, 20);
  connect(edOther_, &QLineEdit::textEdited, this, [this] { CheckFields(); });
  TextLabel(this, context.Translate("Text &qualifier:"), {16, 80, 100, 20});
  cbQualifier_ = new QComboBox(this);
  cbQualifier_->setObjectName("cbQualifier");
  // Has to come before lineEdit() is used, which returns null for a box that is not editable.
  cbQualifier_->setEditable(true);
  cbQualifier_->lineEdit()->setMaxLength(1);
  cbQualifier_->setGeometry(120, 78, 100, 22);
  connect(cbQualifier_, &QComboBox::currentTextChanged, this, [this] { CheckFields(); });
  preview_ = new TPreviewPane(this, {16, 120, 441, 71});
  preview_->Box()->onPaint = [this](QPainter& painter) { Paint(painter); };
}

void TWizardFrameDelimited::EnterPage() {
  TMorvaneProps& props = context_.props;
  // Holds CheckFields back while the controls are being filled; otherwise a half-filled page would
  // overwrite the stored separator and qualifier.
  analysing_ = false;
  wait_ = new TWaitForm(this, &context_.dm.Dictionary);
  preview_->SetLines(int(props.previewLines.size()));
  cbQualifier_->addItems({QStringLiteral("\""), QStringLiteral("'"),
                          QLatin1Char('(') + context_.Translate("none") + QLatin1Char(')')});
  if (props.qualifier == QLatin1Char('"'))
    cbQualifier_->setCurrentIndex(0);
  else if (props.qualifier == QLatin1Char('\''))
    cbQualifier_->setCurrentIndex(1);
  else if (props.qualifier.isNull())
    cbQualifier_->setCurrentIndex(2);
  else
    cbQualifier_->setEditText(props.qualifier);
  switch (props.separator.unicode()) {
  // A separator not set yet is shown as a tab.
  case 0:
  case u'\t':
    rbTab_->setChecked(true);
    break;
  case u';':
    rbSemicolon_->setChecked(true);
    break;
  case u',':
    rbComma_->setChecked(true);
    break;
  case u' ':
    rbSpace_->setChecked(true);
    break;
  default:
    rbOther_->setChecked(true);
    edOther_->setText(props.separator);
  }
  edOther_->setEnabled(rbOther_->isChecked());
  analysing_ = true;
  // Stored fields are kept without a new analysis when the first line now splits into fewer items
  // than there are fields. With 3 fields, 5 items start the analysis and 2 do not.
  const QStringList first = SplitLine(props.previewLines.value(0), ChosenSeparator(), ChosenQualifier());
  if (props.fields.empty() || first.size() >= qsizetype(props.fields.size()))
    CheckFields();
}

// The result is never null: "Other" with an empty edit box falls through to the comma, just as the
// comma button does.
QChar TWizardFrameDelimited::ChosenSeparator() const {
  if (rbTab_->isChecked())
    return QLatin1Char('\t');
  if (rbSemicolon_->isChecked())
    return QLatin1Char(';');
  if (rbSpace_->isChecked())
    return QLatin1Char(' ');
  if (rbOther_->isChecked() && !edOther_->text().isEmpty())
    return edOther_->text().front();
  return QLatin1Char(',');
}

QChar TWizardFrameDelimited::ChosenQualifier() const {
  if (cbQualifier_->currentIndex() == 2 && cbQualifier_->currentText() == cbQualifier_->itemText(2))
    return QChar();
  const QString text = cbQualifier_->currentText();
  return text.isEmpty() ? QChar() : text.front();
}

// Runs on each change of an answer. The choices go into the props first, because MeasureColumns
// works from there and Paint later splits the lines with the same two characters, so text and
// column widths agree.
void TWizardFrameDelimited::CheckFields() {
  if (!analysing_)
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  wait_->show();
  edOther_->setEnabled(rbOther_->isChecked());
  TMorvaneProps& props = context_.props;
  props.separator = ChosenSeparator();
  props.qualifier = ChosenQualifier();
  WizardSteps::MeasureColumns(props, preview_->Line());
  const int cell = preview_->Box()->CharacterSize().width();
  // The longest line is counted in characters and the scroll bar in pixels, hence the
  // multiplication.
  preview_->SetWidth(props.longestLine * cell, preview_->Box()->width() - 10);
  // Qt keeps override cursors on a stack, so each call that sets one needs exactly one that
  // restores it.
  QApplication::restoreOverrideCursor();
  preview_->Box()->update();
  wait_->hide();
  if (auto* form = dynamic_cast<TWizardForm*>(window()))
    form->UpdateButtons();
}

void TWizardFrameDelimited::Paint(QPainter& painter) {
  const TMorvaneProps& props = context_.props;
  // Without measured widths there are no columns to place the items in.
  if (props.widths.empty())
    return;
  const QSize cell = preview_->Box()->CharacterSize();
  const int column = preview_->Column();
  const int last = std::min(int(props.previewLines.size()), preview_->Line() + kVisibleLines);
  for (int i = preview_->Line(); i < last; ++i) {
    const QStringList items = SplitLine(props.previewLines[i], props.separator, props.qualifier);
    int start = 0;
    // Items beyond the measured columns are not drawn, as they have no width to take up.
    for (qsizetype k = 0; k < items.size() && k < qsizetype(props.widths.size()); ++k) {
      const int x = std::max(1, (start - column) * cell.width());
      painter.drawText(x, (i - preview_->Line()) * cell.height() + painter.fontMetrics().ascent(), items[k]);
      start += props.widths[size_t(k)];
    }
  }
  int start = 0;
  // A column starts where the widths before it end: widths 6, 4 and 9 start at 0, 6 and 10.
  // Scrolled by 2 with 7-pixel characters, the lines fall at -14, 28 and 56, the first outside the
  // box.
  for (const int width : props.widths) {
    const int x = (start - column) * cell.width();
    painter.drawLine(x, 0, x, preview_->Box()->height());
    start += width;
  }
}

void TWizardFrameDelimited::LeavePage() {
  // Stored again here because EnterPage may have skipped the analysis, and LeaveDelimited takes
  // both from the props.
  context_.props.separator = ChosenSeparator();
  context_.props.qualifier = ChosenQualifier();
  WizardSteps::LeaveDelimited(context_.props);
  delete wait_;
  wait_ = nullptr;
}

TWizardFrameSummary::TWizardFrameSummary(QWidget* parent, WizardContext& context)
    : TWizardFrame(parent), context_(context) {
  lblFileName_ = FileNameLabel(this, {16, 4}, 320);
  lblFileType_ = TextLabel(this, QString(), {16, 24, 441, 16});
  lblFileType_->setObjectName("lblFileType");
  sgSummary_ = new QTableWidget(this);
  sgSummary_->setObjectName("sgSummary");
  sgSummary_->setGeometry(16, 48, 441, 190);
  sgSummary_->verticalHeader()->hide();
}

// Expects a table without rows, which holds because the dialog makes a new frame for each visit.
// On a second call for the same frame the new rows would go in above the old ones.
void TWizardFrameSummary::EnterPage() {
  TMorvaneProps& props = context_.props;
  ShowFileName(lblFileName_, props.dataFile, 320);
  lblFileType_->setText(props.delimited ? context_.Translate("Delimited") + QStringLiteral(" (") +
                                              context_.Translate("Separator:") + QLatin1Char(' ') +
                                              SeparatorName(context_, props.separator) + QStringLiteral(", ") +
                                              context_.Translate("Text qualifier:") + QLatin1Char(' ') +
                                              QualifierName(context_, props.qualifier) + QLatin1Char(')')
                                        : context_.Translate("Fixed"));
  // Has to run before the loop below, which shows the names, positions and lengths as the props
  // then hold them.
  SchemaFile::CompleteFields(props, context_.Translate("Field"));
  QStringList headers{QString(), context_.Translate("Field name")};
  if (!props.delimited)
    headers << context_.Translate("Position");
  headers << context_.Translate("Length");
  // The count is set before the labels, since the table labels only columns that exist.
  sgSummary_->setColumnCount(int(headers.size()));
  sgSummary_->setHorizontalHeaderLabels(headers);
  // A delimited file has no position column, so its third column is the length; both columns are
  // 50 wide, so one list serves either layout.
  const int widths[] = {30, 170, 50, 50};
  for (int c = 0; c < sgSummary_->columnCount(); ++c)
    sgSummary_->setColumnWidth(c, widths[c]);
  int row = 0;
  for (const TDataField& field : props.fields) {
    // Skipped fields take no row and no number: of A, B (skipped) and C, the table shows 1 A and 2
    // C.
    if (field.skip)
      continue;
    sgSummary_->insertRow(row);
    QStringList cells{QString::number(row + 1), field.name};
    if (!props.delimited)
      cells << QString::number(field.position);
    cells << QString::number(field.length);
    // The table takes ownership of each item, so nothing has to free them here.
    for (qsizetype c = 0; c < cells.size(); ++c)
      sgSummary_->setItem(row, int(c), new QTableWidgetItem(cells[c]));
    ++row;
  }
  sgSummary_->setEnabled(row > 0);
}
