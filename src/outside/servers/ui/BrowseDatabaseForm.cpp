/*
 * Lets the user pick a table from a SQLite file, an ODBC data source or a folder of text files.
 * The constructor fills the fields from a given connection text; chosen does the reverse and
 * builds a connection from the fields of the current kind. ListTables opens that connection to
 * fill the table list, and accept closes the dialog only once a table is selected. The caller then
 * reads Connection and Table.
 */
#include "outside/servers/ui/BrowseDatabaseForm.h"

#include "outside/database/OdbcDatabase.h"
#include "outside/servers/ServerTexts.h"
#include "outside/servers/SessionDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// A line edit with a button that browses for its value.
QWidget* WithBrowseButton(QLineEdit* edit, QWidget* owner, const std::function<void()>& browse) {
  auto* row = new QWidget(owner);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(edit, 1);
  auto* button = new QPushButton(QStringLiteral("..."), row);
  // With owner as the context object, the connection ends when the form is destroyed, so browse
  // cannot run on a dead form.
  QObject::connect(button, &QPushButton::clicked, owner, browse);
  layout->addWidget(button);
  return row;
}

}  // namespace

BrowseDatabaseForm::BrowseDatabaseForm(const QString& connection, const QString& table, QWidget* parent)
    : QDialog(parent), kind_(new QComboBox(this)), pages_(new QStackedWidget(this)), file_(new QLineEdit(this)),
      source_(new QComboBox(this)), folder_(new QLineEdit(this)), mask_(new QLineEdit(this)),
      delimited_(new QCheckBox(ServerTexts::Text(96127, QStringLiteral("Fields between delimiters")), this)),
      delimiter_(new QLineEdit(this)), separator_(new QLineEdit(this)), password_(new QLineEdit(this)),
      tables_(new QListWidget(this)), error_(new QLabel(this)) {
  setWindowTitle(ServerTexts::Text(96122, QStringLiteral("Choose a Database")));
  kind_->addItems({ServerTexts::Text(96123, QStringLiteral("SQLite file")),
                   ServerTexts::Text(96124, QStringLiteral("ODBC data source")),
                   ServerTexts::Text(96125, QStringLiteral("Folder of text files"))});
  // The pages stand in the same order as the entries of kind_, because the index of one is passed
  // straight to the other below. The same indexes are compared with OdbcSource and TextFolder, so
  // a new kind has to fit all three.
  pages_->addWidget(filePage());
  pages_->addWidget(sourcePage());
  pages_->addWidget(folderPage());
  // The password is never shown, and the dialog keeps it only in the connection it hands back.
  password_->setEchoMode(QLineEdit::Password);
  error_->setWordWrap(true);
  auto* form = new QFormLayout;
  form->addRow(ServerTexts::Text(96126, QStringLiteral("Kind:")), kind_);
  form->addRow(pages_);
  form->addRow(ServerTexts::Text(96128, QStringLiteral("Password:")), password_);
  auto* list = new QPushButton(ServerTexts::Text(96129, QStringLiteral("&Tables")), this);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // The action role keeps the dialog open when this button is clicked.
  buttons->addButton(list, QDialogButtonBox::ActionRole);
  connect(list, &QPushButton::clicked, this, &BrowseDatabaseForm::ListTables);
  // accept is virtual, so this reaches the form's own check and not just the base class.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(kind_, &QComboBox::currentIndexChanged, pages_, &QStackedWidget::setCurrentIndex);
  // Tables listed for one kind must not remain to be accepted with a connection of another.
  connect(kind_, &QComboBox::currentIndexChanged, tables_, &QListWidget::clear);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(tables_, 1);
  layout->addWidget(error_);
  layout->addWidget(buttons);

  // Comes after the connections above, so that setting the kind here also switches the page.
  const ConnectionText given = ConnectionText::Parse(connection);
  if (given.Is(ConnectionText::kOdbc)) {
    kind_->setCurrentIndex(OdbcSource);
    // A data source that no longer exists gives -1 from findData, which leaves nothing selected.
    source_->setCurrentIndex(source_->findData(given.database));
  } else if (given.Is(ConnectionText::kText)) {
    kind_->setCurrentIndex(TextFolder);
    folder_->setText(given.database);
  } else {
    file_->setText(given.database);
  }
  mask_->setText(given.fileMask);
  delimited_->setChecked(given.delimited);
  delimiter_->setText(given.delimiter);
  // Shown in escaped form, since a tab or a space could not be seen in the field; chosen turns it
  // back.
  separator_->setText(ConnectionText::EscapedSeparator(given.separator));
  password_->setText(given.password);
  if (!given.database.isEmpty()) {
    ListTables();
    // ListTables has selected the first table; the given one replaces it if it is found, otherwise
    // the first stays selected.
    const QList<QListWidgetItem*> found = tables_->findItems(table, Qt::MatchExactly);
    if (!found.isEmpty())
      tables_->setCurrentItem(found.front());
  }
}

QWidget* BrowseDatabaseForm::filePage() {
  auto* page = new QWidget(this);
  auto* form = new QFormLayout(page);
  form->addRow(ServerTexts::Text(96130, QStringLiteral("File:")),
               WithBrowseButton(file_, this, [this] { browseForFile(); }));
  return page;
}

QWidget* BrowseDatabaseForm::sourcePage() {
  auto* page = new QWidget(this);
  for (const QString& name : OdbcDatabase::DataSources()) {
    const QString driver = OdbcDatabase::DriverOf(name);
    // The label may carry the driver, as in "Sales (SQLite3)", while the item's data is the bare
    // "Sales". Lookups and chosen use the data, never the label.
    source_->addItem(driver.isEmpty() ? name : name + QStringLiteral(" (") + driver + QLatin1Char(')'), name);
  }
  auto* form = new QFormLayout(page);
  form->addRow(ServerTexts::Text(96131, QStringLiteral("Data source:")), source_);
  return page;
}

QWidget* BrowseDatabaseForm::folderPage() {
  auto* page = new QWidget(this);
  delimiter_->setMaxLength(1);
  // Two characters leave room for an escape such as \t; the delimiter above has no escapes and
  // needs one.
  separator_->setMaxLength(2);
  auto* form = new QFormLayout(page);
  form->addRow(ServerTexts::Text(96132, QStringLiteral("Folder:")),
               WithBrowseButton(folder_, this, [this] { browseForFolder(); }));
  form->addRow(ServerTexts::Text(96133, QStringLiteral("File mask:")), mask_);
  form->addRow(delimited_);
  form->addRow(ServerTexts::Text(96134, QStringLiteral("Delimiter:")), delimiter_);
  form->addRow(ServerTexts::Text(96135, QStringLiteral("Separator (\\t tab, \\s space):")), separator_);
  return page;
}

void BrowseDatabaseForm::browseForFile() {
  const QString path = QFileDialog::getOpenFileName(this, windowTitle(), file_->text());
  // An empty path means the user cancelled; the field and the table list then stay as they were.
  if (!path.isEmpty()) {
    file_->setText(path);
    ListTables();
  }
}

void BrowseDatabaseForm::browseForFolder() {
  const QString path = QFileDialog::getExistingDirectory(this, windowTitle(), folder_->text());
  if (!path.isEmpty()) {
    folder_->setText(path);
    ListTables();
  }
}

ConnectionText BrowseDatabaseForm::chosen() const {
  ConnectionText connection;
  switch (kind_->currentIndex()) {
  case OdbcSource:
    connection.driver = QString::fromLatin1(ConnectionText::kOdbc);
    connection.database = source_->currentData().toString();
    connection.odbcDriver = OdbcDatabase::DriverOf(connection.database);
    break;
  case TextFolder:
    connection.driver = QString::fromLatin1(ConnectionText::kText);
    connection.database = folder_->text();
    // An empty mask, like an empty delimiter below, keeps the value a new ConnectionText starts
    // with.
    connection.fileMask = mask_->text().isEmpty() ? connection.fileMask : mask_->text();
    connection.delimited = delimited_->isChecked();
    connection.delimiter = delimiter_->text().isEmpty() ? connection.delimiter : delimiter_->text()[0];
    connection.separator = ConnectionText::UnescapedSeparator(separator_->text(), connection.separator);
    break;
  // The SQLite page sets no driver and leaves the one a new ConnectionText has.
  default: connection.database = file_->text(); break;
  }
  connection.password = password_->text();
  return connection;
}

void BrowseDatabaseForm::ListTables() {
  tables_->clear();
  error_->clear();
  try {
    // Opens the data source from the current fields on each call. On a failure the reason appears
    // under the list, which stays empty, so accept refuses until a listing succeeds.
    tables_->addItems(SessionDatabase::OpenDataSource(chosen())->Tables());
    if (tables_->count() > 0)
      tables_->setCurrentRow(0);
  } catch (const DatabaseFailure& failure) {
    error_->setText(failure.Text());
  }
}

QString BrowseDatabaseForm::Connection() const {
  try {
    // When no connection text can be made from the fields, the result is empty, which accept
    // treats as nothing chosen.
    return chosen().Text();
  } catch (const DatabaseFailure&) {
    return QString();
  }
}

QString BrowseDatabaseForm::Table() const {
  const QListWidgetItem* item = tables_->currentItem();
  return item ? item->text() : QString();
}

void BrowseDatabaseForm::accept() {
  // Only a table of the data source's own list can be chosen.
  if (!tables_->currentItem() || Connection().isEmpty()) {
    error_->setText(ServerTexts::Text(96136, QStringLiteral("Choose a table of the database.")));
    return;
  }
  QDialog::accept();
}
