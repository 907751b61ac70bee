// The database wizard in the assembled program (Database > Database wizard on a new label): its
// pages are listed by their own titles; a text file's name typed in opens its folder of text files
// with the file as the table, and Define fields starts with the layout of the file; a file that is
// no database says why it cannot be opened; an ODBC data source typed by its name lists its tables
// and fields. The texts it places for a table's fields lie on a small label, and print each field's
// value.
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "database/ui/TDBWizzard.h"
#include "outside/servers/ui/DefineFieldsForm.h"
#include "support/OdbcSandbox.h"
#include "support/SqliteFileMaker.h"
#include "text/TText.h"
#include "view/voraView.h"

#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>

namespace journeys {
namespace {

class DatabaseWizard : public PrintedJourney {
protected:
  // A new label, then Database > Database wizard; act runs in the wizard.
  static void inTheWizard(UserSteps& user, std::function<void(TDBWizzard&)> act) {
    newLabel(user);
    runWizard(user, std::move(act));
  }
  // Database > Database wizard on the label in the window; act runs in the wizard.
  static void runWizard(UserSteps& user, std::function<void(TDBWizzard&)> act) {
    user.At(*frame(), QStringLiteral("Database > Database wizard"), [](QWidget&) { chooseMenuItem(voraView::CmDatabaseEditId); });
    user.In("TDBWizzard", [act = std::move(act)](QWidget& window) { act(static_cast<TDBWizzard&>(window)); });
  }
  static void typePath(TDBWizzard& wizard, const QString& path) {
    QWidget* edit = wizard.Control(TDBWizardModel::kTablePathControl);
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClicks(edit, path);
  }
  static void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  static QStringList texts(QListWidget* list) {
    QStringList shown;
    for (int row = 0; list && row < list->count(); ++row)
      shown << list->item(row)->text();
    return shown;
  }
  static void closeAll(UserSteps& user) {
    closeUnsaved(user);
    ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  }
};

TEST_F(DatabaseWizard, ListsItsPagesByTheirTitles) {
  auto pages = std::make_shared<QStringList>();
  UserSteps user;
  inTheWizard(user, [pages](TDBWizzard& wizard) {
    // The list of the pages beside the field list.
    for (QListWidget* list : wizard.findChildren<QListWidget*>())
      if (list != wizard.Control(TDBWizardModel::kFieldListControl) && list->count() > 0)
        *pages = texts(list);
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(*pages, QStringList({"Database and table", "Fields", "Records", "Quantity field", "Text objects"}));
  closeAll(user);
}

TEST_F(DatabaseWizard, ATypedTextFileIsTheTableOfItsFolder) {
  const QString people = documents(QStringLiteral("people.csv"));
  writeFile(people, "name,city\r\nAda,London\r\nGrace,Arlington\r\n");
  auto tables = std::make_shared<QString>();
  UserSteps user;
  inTheWizard(user, [people, tables](TDBWizzard& wizard) {
    typePath(wizard, people);
    click(wizard.NextButton());
    auto* table = qobject_cast<QComboBox*>(wizard.Control(136));
    *tables = table ? table->currentText() : QString();
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(*tables, QStringLiteral("people.csv"));
  closeAll(user);
}

// The name of an ODBC data source typed where a file is asked for opens the data source, as Help
// says: its table's fields are listed, where the wizard said the path does not exist.
TEST_F(DatabaseWizard, ATypedDataSourceNameOpensTheDataSource) {
  OdbcSandbox odbc;
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  const QString path = documents(QStringLiteral("shop.sqlite"));
  QFile::remove(path);
  ASSERT_TRUE(MakeSqliteFile(path, {QStringLiteral("CREATE TABLE people (name TEXT, city TEXT)"),
                                    QStringLiteral("INSERT INTO people VALUES ('Ada', 'London')")}));
  odbc.AddDataSource(QStringLiteral("labelshop"), OdbcSandbox::kSqliteDriver, {"Database=" + path});
  auto fields = std::make_shared<QStringList>();
  UserSteps user;
  inTheWizard(user, [fields](TDBWizzard& wizard) {
    typePath(wizard, QStringLiteral("labelshop"));
    click(wizard.NextButton());
    *fields = texts(qobject_cast<QListWidget*>(wizard.Control(TDBWizardModel::kFieldListControl)));
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(*fields, QStringList({"name", "city"}));
  closeAll(user);
}

// A typed CSV of semicolons, without field definitions: Define fields starts delimited by the
// semicolon, as the text-file wizard detects the file's layout, with a field for each item of the
// first line, where its field list was empty.
TEST_F(DatabaseWizard, DefineFieldsStartsWithTheLayoutOfTheFile) {
  const QString parcels = documents(QStringLiteral("parcels.csv"));
  writeFile(parcels, "name;city\r\nAda;London\r\nGrace;Arlington\r\n");
  auto shown = std::make_shared<QStringList>();
  UserSteps user;
  inTheWizard(user, [parcels](TDBWizzard& wizard) {
    typePath(wizard, parcels);
    click(wizard.NextButton());
    click(wizard.NextButton());
  });
  user.InA<DefineFieldsForm>(QStringLiteral("Define fields"), [shown](DefineFieldsForm& form) {
    *shown << (form.DelimitedButton()->isChecked() ? QStringLiteral("delimited") : QStringLiteral("fixed"))
           << form.SeparatorEdit()->text();
    // A field for each item of the file's first line.
    for (int row = 0; row < form.FieldTable()->rowCount(); ++row)
      *shown << (form.FieldTable()->item(row, 0) ? form.FieldTable()->item(row, 0)->text() : QString());
    clickButtonText(form, "Cancel");
  });
  user.In("TDBWizzard", [](QWidget& window) { click(static_cast<TDBWizzard&>(window).CancelButton()); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(*shown, QStringList({"delimited", ";", "Field1", "Field2"}));
  closeAll(user);
}

TEST_F(DatabaseWizard, AFileThatIsNoDatabaseSaysWhy) {
  const QString notes = documents(QStringLiteral("notes.db"));
  writeFile(notes, "Shopping list: labels, ribbon, glue.\n");
  auto told = std::make_shared<QStringList>();
  UserSteps user;
  inTheWizard(user, [notes](TDBWizzard& wizard) {
    typePath(wizard, notes);
    click(wizard.NextButton());
  });
  user.InA<QMessageBox>(QStringLiteral("the reason"), [told](QMessageBox& box) {
    *told << box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  user.In("TDBWizzard", [](QWidget& window) {
    auto& wizard = static_cast<TDBWizzard&>(window);
    EXPECT_EQ(wizard.CurrentPageShown(), TDBWizardModel::TablePage) << "the wizard stays on the table";
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(told->size(), 1);
  // The reason, with the file's name, is in the message itself.
  EXPECT_TRUE(told->at(0).startsWith(QStringLiteral("The database cannot be opened.\n\n"))) << told->at(0).toStdString();
  EXPECT_TRUE(told->at(0).contains(notes)) << told->at(0).toStdString();
  closeAll(user);
}

// A table of fields of 20 or 60 characters, a text placed for each on a label narrower than a
// field's sample at the texts' size: each text takes the size at which its sample lies on the label,
// where the samples ran as wide as the fields past the label's edge, and the printed label shows
// every field's value where its text stands.
struct FieldsOnLabel {
  const char* name;
  const char* column;
  int widthMm, heightMm;
  friend void PrintTo(const FieldsOnLabel& row, std::ostream* out) { *out << row.name; }
};

class PlacedTexts : public DatabaseWizard, public ::testing::WithParamInterface<FieldsOnLabel> {};

TEST_P(PlacedTexts, LieOnTheLabelAndPrintTheirValues) {
  REQUIRE_TOOL("tesseract");
  const FieldsOnLabel& row = GetParam();
  const QString path = documents(QStringLiteral("addresses.sqlite"));
  QFile::remove(path);
  const QList<std::pair<QByteArray, QString>> fields = {{"name", "Ada"}, {"city", "Leeds"}, {"zip", "42"}};
  const QString column = QLatin1String(row.column);
  ASSERT_TRUE(MakeSqliteFile(path, {QStringLiteral("CREATE TABLE addresses (name %1, city %1, zip %1)").arg(column),
                                    QStringLiteral("INSERT INTO addresses VALUES ('Ada', 'Leeds', '42')")}));
  UserSteps user;
  newLabelOfSize(user, kPrinter, row.widthMm, row.heightMm);
  runWizard(user, [path](TDBWizzard& wizard) {
    typePath(wizard, path);
    while (wizard.CurrentPageShown() != TDBWizardModel::TextsPage && wizard.NextButton()->isEnabled())
      click(wizard.NextButton());
    ASSERT_EQ(wizard.CurrentPageShown(), TDBWizardModel::TextsPage);
    click(wizard.FinishButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const TLabel* label = activeLabel();
  QMap<QByteArray, TLRect> placed;
  for (const TObject* object : label->GetObjects())
    if (dynamic_cast<const TText*>(object))
      placed.insert(object->GetName(), object->GetRect());
  ASSERT_EQ(placed.size(), fields.size());
  for (auto at = placed.cbegin(); at != placed.cend(); ++at) {
    const TLRect& rect = at.value();
    EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= label->GetWidth() && rect.bottom <= label->GetHeight())
        << at.key().toStdString() << " lies at " << rect.left << "," << rect.top << " - " << rect.right << ","
        << rect.bottom;
  }
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const QImage page(printedPage());
  ASSERT_FALSE(page.isNull());
  for (const auto& [name, value] : fields)
    EXPECT_TRUE(PrintedTextIs(page, onPage(placed.value(name)), value)) << name.toStdString();
  closeAll(user);
}

INSTANTIATE_TEST_SUITE_P(DatabaseWizard, PlacedTexts,
                         ::testing::Values(FieldsOnLabel{"TwentyCharactersOn40mm", "VARCHAR(20)", 40, 30},
                                           FieldsOnLabel{"SixtyCharactersOn100mm", "VARCHAR(60)", 100, 50}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
