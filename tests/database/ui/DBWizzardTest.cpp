// The database wizard's window and the database session's dialogs under the offscreen platform,
// used through their controls: the whole path of a new lookup as a user takes it, and each
// session dialog over the real SQLite file and text folder.
#include "database/ui/TDBWizzard.h"

#include "database/TVoraCursor.h"
#include "dialogs/TDBSelDialog.h"
#include "functions/TSeekOperator.h"
#include "outside/servers/ui/BrowseDatabaseForm.h"
#include "outside/servers/ui/DatabaseDialogForms.h"
#include "outside/servers/ui/DefineFieldsForm.h"
#include "outside/servers/ui/DefineOrderForm.h"
#include "outside/servers/ui/SelectRecordsForm.h"
#include "support/DatabaseWizardFixture.h"
#include "text/TText.h"
#include "variables/TVar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

#include <functional>

namespace {

// Puts the real dialog forms behind the database session and lets a test act inside them. Opening
// such a dialog blocks the caller until it closes, so a test first queues its action with
// whenShown() and then makes the call that opens the dialog.
class DBWizzardWindow : public DatabaseWizardFixture {
protected:
  void SetUp() override {
    DatabaseWizardFixture::SetUp();
    InstallDatabaseDialogs(&forms);
  }
  void TearDown() override {
    // The wizard hook is static and would outlive this test, so it is emptied before the base
    // fixture goes down.
    TDBSelDialog::SetWizard({});
    DatabaseWizardFixture::TearDown();
  }

  // Acts on the dialog of that class once it runs modally.
  template <class Dialog>
  void whenShown(std::function<void(Dialog&)> act) {
    // A zero timer fires only when an event loop runs. Here that is the dialog's own modal loop,
    // so the dialog is the active modal widget by then, and whenShown() has to come before the
    // blocking call.
    QTimer::singleShot(0, [act] {
      auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      act(*dialog);
    });
  }
  // A missing control, or one of another class, gives null and a failure that names the id. The
  // check is not a fatal one because gtest's ASSERT macros only work in functions that return
  // void.
  template <class Widget>
  static Widget* control(const TDBWizzard& wizard, int id) {
    auto* widget = qobject_cast<Widget*>(wizard.Control(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  // Sets the state of every row, so rows that are not named lose an earlier selection. A name the
  // list does not have is passed over silently.
  static void choose(QListWidget* list, const QStringList& items) {
    for (int i = 0; i < list->count(); ++i)
      list->item(i)->setSelected(items.contains(list->item(i)->text()));
  }

  DatabaseDialogForms forms;
};

TEST_F(DBWizzardWindow, ANewLookupWithTwoFieldsPlacedAsTexts) {
  InstallDBWizard();
  // A fatal assertion inside the lambda leaves only the lambda, not the test. The flag is set just
  // before Finish, so checking it afterwards proves that the walk got through all the pages.
  bool checked = false;
  whenShown<TDBWizzard>([this, &checked](TDBWizzard& wizard) {
    EXPECT_EQ(wizard.CurrentPageShown(), TDBWizardModel::TablePage);
    EXPECT_FALSE(wizard.FinishButton()->isEnabled());
    EXPECT_FALSE(wizard.NextButton()->isEnabled());
    auto* path = control<QLineEdit>(wizard, 103);
    path->setText(ShopPath());
    // setText() clears the modified flag and does not emit textEdited. Both are supplied by hand
    // so that the wizard takes the path as typed by a user.
    path->setModified(true);
    emit path->textEdited(path->text());
    EXPECT_TRUE(wizard.NextButton()->isEnabled());
    wizard.NextButton()->click();
    ASSERT_EQ(wizard.CurrentPageShown(), TDBWizardModel::FieldsPage);
    auto* tables = control<QComboBox>(wizard, 136);
    const int orders = tables->findText(QStringLiteral("orders"));
    tables->setCurrentIndex(orders);
    // setCurrentIndex() does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is sent here to make the wizard load the fields of "orders".
    emit tables->activated(orders);
    auto* fields = control<QListWidget>(wizard, 105);
    ASSERT_EQ(fields->count(), 4);
    choose(fields, {"item", "qty"});
    wizard.NextButton()->click();
    EXPECT_EQ(wizard.CurrentPageShown(), TDBWizardModel::NavigationPage);
    EXPECT_FALSE(control<QRadioButton>(wizard, 1003)->isEnabled());
    wizard.NextButton()->click();
    EXPECT_EQ(wizard.CurrentPageShown(), TDBWizardModel::TextsPage);
    // Nothing is changed on this page before Finish, so the two texts found on the label later
    // come from its starting state.
    EXPECT_TRUE(control<QRadioButton>(wizard, 112)->isChecked());
    checked = true;
    wizard.FinishButton()->click();
  });
  TDBSelDialog dialog(0, &label, nullptr);
  dialog.NewWizClicked();
  EXPECT_TRUE(checked);
  // The result is the ID of the function that was made. The cast also yields null when no function
  // has that ID, so the one check below covers both cases.
  const auto* lookup = dynamic_cast<TSeekOperator*>(label.GetOperators().FindByID(dialog.ObjectDialogResult));
  ASSERT_NE(lookup, nullptr);
  EXPECT_EQ(lookup->TableName, "orders");
  ASSERT_EQ(label.GetObjects().size(), 2u);
  // The texts stand in the order they were placed, which here is the order of the chosen fields:
  // item, then qty.
  const std::vector<TObject*>& placed = label.GetZOrder();
  EXPECT_EQ(placed[0]->GetVariable()->LongName, "orders.item");
  EXPECT_EQ(placed[1]->GetVariable()->LongName, "orders.qty");
  EXPECT_EQ(placed[0]->GetRect().top, 500);
  EXPECT_TRUE(reports.empty());
}

TEST_F(DBWizzardWindow, CancelLeavesTheLabelWithoutALookup) {
  InstallDBWizard();
  whenShown<TDBWizzard>([](TDBWizzard& wizard) { wizard.CancelButton()->click(); });
  TDBSelDialog dialog(0, &label, nullptr);
  dialog.NewWizClicked();
  EXPECT_EQ(dialog.ObjectDialogResult, 0);
  EXPECT_TRUE(label.GetOperators().IsEmpty());
}

TEST_F(DBWizzardWindow, BrowsePicksASqliteFileAndTable) {
  whenShown<BrowseDatabaseForm>([this](BrowseDatabaseForm& form) {
    EXPECT_EQ(form.PasswordEdit()->echoMode(), QLineEdit::Password);
    form.FileEdit()->setText(ShopPath());
    form.ListTables();
    const QList<QListWidgetItem*> orders = form.TableList()->findItems(QStringLiteral("orders"), Qt::MatchExactly);
    // The match is exact, so a table whose name merely contains "orders" does not count. The size
    // is asserted first because front() needs a non-empty list.
    ASSERT_EQ(orders.size(), 1);
    form.TableList()->setCurrentItem(orders.front());
    form.accept();
  });
  QString connection, table;
  // The return value 0 stands for an accepted dialog. The chosen source comes back as connection
  // text, which is parsed again below instead of being compared letter by letter.
  ASSERT_EQ(IQDSession->BrowseDB(0, connection, table), 0);
  EXPECT_EQ(table, "orders");
  const ConnectionText chosen = ConnectionText::Parse(connection);
  EXPECT_TRUE(chosen.Is(ConnectionText::kSqlite));
  EXPECT_EQ(chosen.database, ShopPath());
}

TEST_F(DBWizzardWindow, BrowseOffersOnlyTheSourcesOwnTables) {
  // The form is never run modally here: its constructor alone picks the kind, lists the tables and
  // selects the table it was given.
  BrowseDatabaseForm form(QString::fromUtf8(TextConnection()), QStringLiteral("stock.txt"));
  EXPECT_EQ(form.KindBox()->currentIndex(), BrowseDatabaseForm::TextFolder);
  QStringList listed;
  for (int i = 0; i < form.TableList()->count(); ++i)
    listed << form.TableList()->item(i)->text();
  EXPECT_EQ(listed, (QStringList{"items.csv", "stock.txt"}));
  EXPECT_EQ(form.Table(), "stock.txt");
  form.TableList()->setCurrentItem(nullptr);
  form.accept();
  // A QDialog's result starts out as Rejected, so this check alone would also pass if accept() did
  // nothing. The error text shows that it ran and refused the missing table.
  EXPECT_EQ(form.result(), QDialog::Rejected);
  EXPECT_FALSE(form.ErrorLabel()->text().isEmpty());
}

TEST_F(DBWizzardWindow, DefinedFieldsBecomeTheSchemaTheTextTableIsReadWith) {
  TVoraDatabase database(&label);
  database.SetQDDSConnection(TextConnection());
  ASSERT_TRUE(database.Open(0, false, nullptr));
  whenShown<DefineFieldsForm>([](DefineFieldsForm& form) {
    EXPECT_TRUE(form.Preview()->toPlainText().startsWith("1,Apple"));
    form.FieldsFromFirstLine();
    // The first line, which starts with "1,Apple", holds two values and so gives two rows. It is
    // data and not names, which is why the names are typed in below.
    ASSERT_EQ(form.FieldTable()->rowCount(), 2);
    form.FieldTable()->item(0, 0)->setText(QStringLiteral("Number"));
    form.FieldTable()->item(1, 0)->setText(QStringLiteral("Name"));
    form.accept();
  });
  QByteArray definitions;
  EXPECT_EQ(database.DefineFieldsForTable(0, "items.csv", definitions), 1);
  EXPECT_TRUE(QFile::exists(QDir(TextFolder()).filePath("ITEMS.SCH")));
  // The names typed into the dialog come back from the table itself, so the schema file written on
  // accept is what the reading goes by.
  EXPECT_EQ(database.GetFields(0, "items.csv", nullptr, nullptr, true, nullptr), "Number,Name");
  database.Close();
}

// A UTF-8 table without a byte-order mark whose first line names its fields: the dialog shows it as
// UTF-8, takes the names from that line and makes each field as long as its longest value, and the
// records read back are the lines after the names, whole.
TEST_F(DBWizzardWindow, ATableOfNamesInUtf8IsReadWhole) {
  const QString longName = QStringLiteral("Oberb\u00fcrgermeisterin Lindqvist-M\u00fcller");
  QFile table(QDir(TextFolder()).filePath(QStringLiteral("people.csv")));
  ASSERT_TRUE(table.open(QIODevice::WriteOnly));
  table.write((QStringLiteral("Name,City\r\nM\u00fcller,L\u00fcdenscheid\r\n") + longName + QStringLiteral(",K\u00f6ln\r\n")).toUtf8());
  // Closing flushes the buffered text, so the dialog finds the whole file on disk.
  table.close();
  TVoraDatabase database(&label);
  database.SetQDDSConnection(TextConnection());
  ASSERT_TRUE(database.Open(0, false, nullptr));
  whenShown<DefineFieldsForm>([&longName](DefineFieldsForm& form) {
    EXPECT_TRUE(form.Preview()->toPlainText().contains(QStringLiteral("M\u00fcller,L\u00fcdenscheid")))
        << form.Preview()->toPlainText().toStdString();
    // The box has to be ticked before the fields are taken, or the first line would count as data.
    form.NamesInFirstLineBox()->click();
    form.FieldsFromFirstLine();
    ASSERT_EQ(form.FieldTable()->rowCount(), 2);
    EXPECT_EQ(form.FieldTable()->item(0, 0)->text(), QStringLiteral("Name"));
    // Lengths count characters, not bytes: the long name has 36 characters, while its two umlauts
    // make it 38 bytes in UTF-8.
    EXPECT_EQ(form.FieldTable()->item(0, 1)->text().toInt(), longName.size());
    // The longest city, "Lüdenscheid", has only 11 characters, yet the field gets 20.
    EXPECT_EQ(form.FieldTable()->item(1, 1)->text().toInt(), 20) << "a short field keeps room";
    form.accept();
  });
  QByteArray definitions;
  ASSERT_EQ(database.DefineFieldsForTable(0, "people.csv", definitions), 1);
  TVoraCursor cursor(&database);
  ASSERT_EQ(cursor.OpenTable("people.csv", QByteArray(), 1, 0, false, nullptr), 0);
  QStringList names;
  while (cursor.GetNextRecord()) {
    TVoraContents value;
    EXPECT_TRUE(cursor.GetField("Name", value));
    names << value.GetWide();
  }
  EXPECT_EQ(names, QStringList({QStringLiteral("M\u00fcller"), longName}));
  database.Close();
}

TEST_F(DBWizzardWindow, TheSortOrderNamesTheTablesFields) {
  TVoraDatabase database(&label);
  database.SetQDDSConnection(SqliteConnection());
  ASSERT_TRUE(database.Open(0, false, nullptr));
  whenShown<DefineOrderForm>([](DefineOrderForm& form) {
    QTableWidget* fields = form.FieldTable();
    ASSERT_EQ(fields->rowCount(), 4);
    // Rows follow the table's columns id, item, qty and price, so price is row 3. Its first check
    // takes it into the order and its second makes it descending, which gives "price DESC".
    EXPECT_EQ(fields->item(3, 0)->text(), "price");
    fields->item(3, 0)->setCheckState(Qt::Checked);
    fields->item(3, 1)->setCheckState(Qt::Checked);
    form.accept();
  });
  QByteArray order;
  EXPECT_EQ(database.DefineOrderForTable(0, "orders", order), 1);
  EXPECT_EQ(order, "price DESC");
  database.Close();
}

TEST_F(DBWizzardWindow, SelectedRecordsWithQuantitiesFeedThePrintRun) {
  auto* lookup = new TSeekOperator(&label, 1);
  label.GetOperators().Add(lookup);
  lookup->Name = "orders";
  lookup->Database->SetQDDSConnection(SqliteConnection());
  lookup->TableName = "orders";
  lookup->SeekType = TSeekOperator::SeekSelected;
  lookup->BasedOnQuantity = lookup->bEnteredForEachRecord = true;
  lookup->Lifetime = -1;
  TVar* item = label.GetVariables().Create("orders.item");
  item->InputType = InputDatabaseField;
  item->UseCount = 1;  // shown on the label
  TVar* quantity = label.GetVariables().Create(TSeekOperator::kQuantityVariable);
  quantity->InputType = InputDatabaseField;
  for (TVar* var : {item, quantity})
    ASSERT_EQ(lookup->AddOutputVar(var), 0);
  for (const char* name : {"id", "item", "qty", "price"}) {
    TVoraField field;
    field.name = name;
    // Field numbers start at 1: the count is read before the field is added, so id gets 1 and
    // price gets 4. Only item is selected and tied to a variable.
    field.Number = lookup->Fields.Get_Count() + 1;
    field.bSelected = field.name == "item";
    field.Variable = field.bSelected ? item : nullptr;
    lookup->Fields.Add(field);
  }
  // Comes after the table, the fields and the output variables have been set, so that the
  // statement is made from the finished lookup.
  lookup->CreateSQLStatement();

  whenShown<SelectRecordsForm>([](SelectRecordsForm& form) {
    QTableWidget* records = form.RecordTable();
    ASSERT_EQ(records->rowCount(), 2);
    ASSERT_EQ(records->columnCount(), 6);  // the check, four fields and the quantity
    form.CheckAll(true);
    records->item(0, 5)->setText(QStringLiteral("3"));
    records->item(1, 5)->setText(QStringLiteral("5"));
    form.accept();
  });
  EXPECT_EQ(lookup->DoSelectRecords(0), 2);
  // Each checked record is kept as its number, a star and its quantity, with commas between:
  // quantities 3 and 5 give "1*3,2*5".
  EXPECT_EQ(lookup->SelectionText, "1*3,2*5");
  EXPECT_TRUE(label.IsDirty());

  ASSERT_EQ(lookup->Init(1, false), 0);
  // Each call steps to the next chosen record and fills both variables together, so Apple comes
  // with 3 and then Pear with 5. Init() has to come first.
  ASSERT_EQ(lookup->F(), 0);
  EXPECT_EQ(item->CurrentValue.GetNarrow(), "Apple");
  EXPECT_EQ(quantity->CurrentValue.GetNarrow(), "3");
  ASSERT_EQ(lookup->F(), 0);
  EXPECT_EQ(item->CurrentValue.GetNarrow(), "Pear");
  EXPECT_EQ(quantity->CurrentValue.GetNarrow(), "5");
  lookup->Close();
}

}  // namespace
