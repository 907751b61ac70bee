/*
 * Edits a text table's field definitions in a grid and turns the grid back into schema text. The
 * constructor fills the controls from the given definitions, or from a layout detected in the
 * file's first lines when none can be used. Definitions() builds its text from the controls at
 * each call, and accept() parses that text before the dialog may close. The lines read once at
 * construction serve the preview, the detection and the guessed fields, whereas the longest values
 * are measured in the file itself.
 */
#include "outside/servers/ui/DefineFieldsForm.h"

#include "outside/database/ConnectionText.h"
#include "outside/database/TextLayoutDetection.h"
#include "outside/database/TextSchema.h"
#include "outside/database/TextTableReader.h"
#include "outside/servers/ServerTexts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Column numbers of the grid, in the order of the header labels the constructor sets.
enum FieldsColumn { NameColumn, LengthColumn, OffsetColumn };
// The length a new field gets at least.
constexpr int kDefaultLength = 20;

// The first lines of a file, within the preview's bounds, decoded as the session reads the table.
QStringList FirstLines(const QString& path) {
  QFile file(path);
  if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
    return {};
  // Of a 100000-byte file 65536 bytes are read, and what follows the last '\n' among them is
  // dropped. Without a '\n' in those bytes nothing is cut.
  QByteArray bytes = file.read(DefineFieldsForm::kPreviewBytes);
  // A preview that ends inside the file ends with its last whole line, not inside a character.
  if (!file.atEnd() && bytes.contains('\n'))
    bytes.truncate(bytes.lastIndexOf('\n') + 1);
  const QString text = TextTableReader::Decode(bytes, TextSchema());
  // The pair "\r\n" stands first in the pattern so that it counts as one break; otherwise an empty
  // line would appear between its two characters.
  QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
  return lines.mid(0, DefineFieldsForm::kPreviewLines);
}

// A field name as a definition holds it: no line breaks, quoted when it holds a comma or a quote.
QString DefinitionName(QString name) {
  // Each definition is one line of the schema text, so a break inside a name would split its entry
  // in two.
  name.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  if (!name.contains(QLatin1Char(',')) && !name.contains(QLatin1Char('"')))
    return name;
  // Inner quotes are doubled before the outer ones are added: a"b,c becomes "a""b,c".
  return QLatin1Char('"') + name.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

}  // namespace

DefineFieldsForm::DefineFieldsForm(const QString& table, const QString& tableFile, const QString& definitions,
                                   QWidget* parent)
    : QDialog(parent),
      delimited_(new QRadioButton(ServerTexts::Text(96140, QStringLiteral("&Delimited")), this)),
      fixed_(new QRadioButton(ServerTexts::Text(96141, QStringLiteral("&Fixed width")), this)),
      delimiter_(new QLineEdit(QStringLiteral("\""), this)), separator_(new QLineEdit(QStringLiteral(","), this)),
      namesInFirstLine_(new QCheckBox(ServerTexts::Text(96142, QStringLiteral("Names in the first line")), this)),
      fields_(new QTableWidget(0, 3, this)), preview_(new QPlainTextEdit(this)), tableFile_(tableFile),
      lines_(FirstLines(tableFile)) {
  setWindowTitle(ServerTexts::Text(96143, QStringLiteral("Define Fields")) + QStringLiteral(" - ") + table);
  delimiter_->setMaxLength(1);
  // Two characters leave room for an escaped separator such as \t, while the quote above is a
  // single character.
  separator_->setMaxLength(2);
  fields_->setHorizontalHeaderLabels({ServerTexts::Text(96144, QStringLiteral("Name")),
                                      ServerTexts::Text(96145, QStringLiteral("Length")),
                                      ServerTexts::Text(96146, QStringLiteral("Offset"))});
  fields_->horizontalHeader()->setStretchLastSection(true);
  preview_->setReadOnly(true);
  preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
  preview_->setPlainText(lines_.join(QLatin1Char('\n')));
  auto* options = new QFormLayout;
  // Both radio buttons have the dialog as parent, which makes them exclusive without a button
  // group, so checking one of them is enough below.
  options->addRow(delimited_, fixed_);
  options->addRow(ServerTexts::Text(96147, QStringLiteral("Quote:")), delimiter_);
  options->addRow(ServerTexts::Text(96148, QStringLiteral("Separator (\\t tab, \\s space):")), separator_);
  options->addRow(namesInFirstLine_);
  auto* guess = new QPushButton(ServerTexts::Text(96149, QStringLiteral("Fields from the &first line")), this);
  auto* add = new QPushButton(ServerTexts::Text(96150, QStringLiteral("&Add field")), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Buttons of the action role emit neither accepted nor rejected, so these two change the grid
  // and leave the dialog open.
  buttons->addButton(guess, QDialogButtonBox::ActionRole);
  buttons->addButton(add, QDialogButtonBox::ActionRole);
  connect(guess, &QPushButton::clicked, this, &DefineFieldsForm::FieldsFromFirstLine);
  connect(add, &QPushButton::clicked, this, [this] { AddField(QString(), kDefaultLength, 0); });
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(options);
  layout->addWidget(fields_, 1);
  layout->addWidget(preview_, 1);
  layout->addWidget(buttons);

  // Stays empty when the text is empty, when the parser returns nothing and when it throws; all
  // three lead to the detected layout.
  std::optional<TextSchema> given;
  try {
    if (!definitions.isEmpty())
      given = ParseFieldDefinitions(definitions.toUtf8(), table);
  } catch (const DatabaseFailure&) {
    // Definitions that cannot be read are started over.
  }
  if (!given) {
    // A table without definitions starts as the text-file wizard proposes its layout, a delimited
    // one with the fields of its first line.
    const TextLayout layout = DetectTextLayout(lines_);
    (layout.delimited ? delimited_ : fixed_)->setChecked(true);
    if (layout.delimited) {
      // The radio button and the separator must be set before the fields are guessed, because the
      // guess splits the line by separator() and measures values only while Delimited is checked.
      // A fixed-width layout starts with an empty grid.
      separator_->setText(ConnectionText::EscapedSeparator(layout.separator));
      FieldsFromFirstLine();
    }
    return;
  }
  (given->delimited ? delimited_ : fixed_)->setChecked(true);
  delimiter_->setText(given->delimiter);
  separator_->setText(ConnectionText::EscapedSeparator(given->separator));
  namesInFirstLine_->setChecked(given->useHeaderRow);
  for (const DatabaseField& field : given->fields)
    AddField(field.name, field.length, field.offset);
}

// The box holds the escaped form. The guess, the measuring and the written definitions all take
// the character from here, so they agree on it.
QChar DefineFieldsForm::separator() const {
  return ConnectionText::UnescapedSeparator(separator_->text(), QLatin1Char(','));
}

// Fills all three cells of the new row. Definitions() uses each cell's item without a null check,
// so a row added any other way must set them too.
void DefineFieldsForm::AddField(const QString& name, int length, int offset) {
  const int row = fields_->rowCount();
  fields_->insertRow(row);
  fields_->setItem(row, NameColumn, new QTableWidgetItem(name));
  fields_->setItem(row, LengthColumn, new QTableWidgetItem(QString::number(length)));
  fields_->setItem(row, OffsetColumn, new QTableWidgetItem(QString::number(offset)));
}

// Replaces all rows, also those typed by hand, and leaves the grid empty when the file gave no
// lines.
void DefineFieldsForm::FieldsFromFirstLine() {
  fields_->setRowCount(0);
  if (lines_.isEmpty())
    return;
  const QString quote = delimiter_->text();
  const QStringList items = lines_.front().split(separator());
  const std::vector<int> longest = LongestValues(int(items.size()));
  for (int i = 0; i < items.size(); ++i) {
    // With a comma and the double quote, the line "City", Zip gives City and Zip if the names box
    // is checked, otherwise Field1 and Field2. The size test keeps an item that is one lone quote,
    // since it both starts and ends with the quote.
    QString item = items[i].trimmed();
    if (!quote.isEmpty() && item.startsWith(quote) && item.endsWith(quote) && item.size() >= 2)
      item = item.mid(1, item.size() - 2);
    const QString name = namesInFirstLine_->isChecked() && !item.isEmpty() ? item : QStringLiteral("Field%1").arg(i + 1);
    // A result that is not empty must hold one length per item, as it is indexed by the item's
    // position. Without one, the length of the first line's item is used.
    const int valueLength = longest.empty() ? int(item.size()) : longest[size_t(i)];
    // A longest value of 35 gives length 35, one of 8 gives 20.
    AddField(name, std::max(kDefaultLength, valueLength), 0);
  }
}

// A delimited table's fields are as long as their longest values in the whole file, so that no value
// is cut; nothing when the records are of fixed width or the file cannot be read.
std::vector<int> DefineFieldsForm::LongestValues(int fields) const {
  if (!delimited_->isChecked() || tableFile_.isEmpty())
    return {};
  TextSchema schema;
  schema.delimiter = delimiter_->text().isEmpty() ? QChar() : delimiter_->text().front();
  schema.separator = separator();
  schema.useHeaderRow = namesInFirstLine_->isChecked();
  // With a line of names the records begin at row 2, so a long column name is not measured as a
  // value.
  schema.startRow = schema.useHeaderRow ? 2 : 1;
  // The schema needs one entry per column; the lengths stay 0 because they are what is being
  // sought.
  for (int i = 0; i < fields; ++i)
    schema.fields.push_back({QStringLiteral("Field%1").arg(i + 1), FieldText, 0, 0});
  try {
    return TextTableReader::LongestValues(tableFile_, schema);
  } catch (const DatabaseFailure&) {
    // An empty result makes the caller fall back to the first line, so an unreadable file does not
    // stop the guess.
    return {};
  }
}

QString DefineFieldsForm::Definitions() const {
  QString text;
  int number = 0;
  for (int row = 0; row < fields_->rowCount(); ++row) {
    const QString name = fields_->item(row, NameColumn)->text().trimmed();
    if (name.isEmpty())
      continue;
    // A second named row City with length 30 and offset 0 gives Field2=City,CHAR,30,0,0. The
    // number counts the rows written, so a skipped nameless row leaves no gap. Length or offset
    // text that is no number becomes 0.
    text += QStringLiteral("Field%1=%2,CHAR,%3,0,%4\r\n")
                .arg(++number)
                .arg(DefinitionName(name))
                .arg(fields_->item(row, LengthColumn)->text().toInt())
                .arg(fields_->item(row, OffsetColumn)->text().toInt());
  }
  text += QStringLiteral("FileType=%1\r\n").arg(QLatin1String(delimited_->isChecked() ? "VARYING" : "FIXED"));
  // The line of names is no record.
  if (namesInFirstLine_->isChecked())
    text += QStringLiteral("UseHeaderRow=1\r\n");
  text += QStringLiteral("Delimiter=%1\r\n").arg(delimiter_->text().isEmpty() ? QStringLiteral("\"") : delimiter_->text());
  text += QStringLiteral("Separator=%1\r\n").arg(ConnectionText::EscapedSeparator(separator()));
  return text;
}

void DefineFieldsForm::accept() {
  // Only definitions the session can read are handed back.
  try {
    // Parses the same text the caller will get from Definitions(). If it gives nothing or throws,
    // the dialog stays open with the entries as typed.
    if (!ParseFieldDefinitions(Definitions().toUtf8(), windowTitle()))
      return;
  } catch (const DatabaseFailure&) {
    return;
  }
  QDialog::accept();
}
