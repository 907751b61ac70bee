/*
 * Runs the database wizard's model without a window: the tests write into Controls what a user
 * would type or choose, call the matching handler, and then look at the page, the controls and the
 * TDBWizData behind them. The pages lead from the table over fields and navigation to quantity and
 * texts, the last two being optional. NextClicked reads the table path and moves on; CanClose does
 * the final checks and reports what is missing. Reports and dialog calls are recorded by the
 * fixture, and answers to them have to be set beforehand.
 */
#include "database/TDBWizardModel.h"

#include "core/TDeskTop.h"
#include "text/TText.h"
#include "support/DatabaseWizardFixture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <gtest/gtest.h>

namespace {

using Page = TDBWizardModel::Page;

// One step of the page table. Pages are 0 table, 1 fields, 2 navigation, 3 quantity and 4 texts;
// name becomes part of the test name and may hold only letters, digits and underscores.
struct FlowCase {
  const char* name;
  int page;
  bool quantityFromField;
  bool noTextsPage;
  int next;
};

class DBWizardFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(DBWizardFlow, FollowsThePageTable) {
  const FlowCase& c = GetParam();
  TLabel label;
  TDBWizData data(&label);
  data.bNoTextsPage = c.noTextsPage;
  TDBWizardModel wizard(data, nullptr);
  wizard.Controls.QuantityFromField = c.quantityFromField;
  EXPECT_EQ(wizard.GetNextPage(c.page), c.next);
}

// Page 3 follows page 2 only when the quantity is taken from a field, and page 4 is left out with
// noTextsPage. When neither remains, kNoPage comes back. Page 1 leads to 2 even with noTextsPage
// set.
INSTANTIATE_TEST_SUITE_P(
    Pages, DBWizardFlow,
    ::testing::Values(FlowCase{"TableToFields", 0, false, false, 1}, FlowCase{"FieldsToNavigation", 1, false, true, 2},
                      FlowCase{"NavigationToQuantity", 2, true, true, 3},
                      FlowCase{"NavigationToTexts", 2, false, false, 4},
                      FlowCase{"NavigationEndsWithoutTexts", 2, false, true, TDBWizardModel::kNoPage},
                      FlowCase{"QuantityToTexts", 3, true, false, 4},
                      FlowCase{"QuantityEndsWithoutTexts", 3, true, true, TDBWizardModel::kNoPage},
                      FlowCase{"TextsEnd", 4, false, false, TDBWizardModel::kNoPage},
                      FlowCase{"SixEnds", 6, false, false, TDBWizardModel::kNoPage},
                      FlowCase{"OtherToTable", 9, false, false, 0}),
    [](const ::testing::TestParamInfo<FlowCase>& info) { return std::string(info.param.name); });

struct NextCase {
  const char* name;
  int page;
  const char* path;
  bool tableChosen;
  bool noTextsPage;
  bool quantityFromField;
  bool enabled;
};

class DBWizardNext : public ::testing::TestWithParam<NextCase> {};

TEST_P(DBWizardNext, IsEnabledAsThePageAllows) {
  const NextCase& c = GetParam();
  TLabel label;
  TDBWizData data(&label);
  data.bNoTextsPage = c.noTextsPage;
  TDBWizardModel wizard(data, nullptr);
  wizard.SelectPage(c.page);
  wizard.Controls.TablePath = QString::fromLatin1(c.path);
  if (c.tableChosen)
    wizard.Controls.Tables.AddString(QStringLiteral("orders"), 0, true);
  wizard.Controls.QuantityFromField = c.quantityFromField;
  EXPECT_EQ(wizard.IsNextEnabled(), c.enabled);
  // Finish asks for a path only: in TableOnly the chosen table enables Next but not Finish.
  EXPECT_EQ(wizard.IsFinishEnabled(), *c.path != 0);
}

// On page 0 a path or a chosen table is enough for Next. On the later pages the button is off
// where no page follows, as on page 2 with neither quantity nor texts to come.
INSTANTIATE_TEST_SUITE_P(
    Buttons, DBWizardNext,
    ::testing::Values(NextCase{"NoPathNoTable", 0, "", false, false, false, false},
                      NextCase{"PathOnly", 0, "/data/shop.db", false, false, false, true},
                      NextCase{"TableOnly", 0, "", true, false, false, true},
                      NextCase{"NavigationWithTexts", 2, "x", false, false, false, true},
                      NextCase{"NavigationLastWithoutTexts", 2, "x", false, true, false, false},
                      NextCase{"NavigationToQuantityWithoutTexts", 2, "x", false, true, true, true},
                      NextCase{"QuantityLastWithoutTexts", 3, "x", false, true, true, false},
                      NextCase{"QuantityToTexts", 3, "x", false, false, true, true},
                      NextCase{"TextsIsLast", 4, "x", false, false, false, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

class DBWizardTest : public DatabaseWizardFixture {
protected:
  // The connection is set before the model is built and set up, since the first state of the
  // controls depends on it, such as whether the tables are shown.
  TDBWizardModel& newWizard(const QByteArray& connection) {
    freshData().Database.SetQDDSConnection(connection);
    wizard = std::make_unique<TDBWizardModel>(*data, nullptr);
    wizard->SetupWindow();
    return *wizard;
  }
  // An existing lookup on orders: id and item chosen, qty not; item gives the quantity.
  TDBWizardModel& existingWizard() {
    TDBWizData& d = freshData();
    d.Database.SetQDDSConnection(SqliteConnection());
    d.TableName = "orders";
    d.DatabasePath = ShopPath().toUtf8();
    // With bExisting the set-up takes the selection from OldFields, opens on the fields page and
    // then clears the flag.
    d.bExisting = d.bNoTextsPage = true;
    for (const auto& [name, chosen] : {std::pair{"id", true}, std::pair{"item", true}, std::pair{"qty", false}}) {
      TVoraField field;
      field.name = name;
      field.bSelected = chosen;
      d.OldFields.Add(field);
    }
    d.QuantityFieldName = "item";
    wizard = std::make_unique<TDBWizardModel>(d, nullptr);
    wizard->SetupWindow();
    return *wizard;
  }
  // Acts like typing in the edit: the modified flag marks a path that has not been dealt with yet.
  void typePath(const QString& path) {
    wizard->Controls.TablePath = path;
    wizard->Controls.TablePathModified = true;
  }

  // The old wizard goes first because it works on the old data by reference; replacing the data
  // under it would leave it with a deleted object.
  TDBWizData& freshData() {
    wizard.reset();
    data = std::make_unique<TDBWizData>(&label);
    return *data;
  }

  // Declared before wizard, so it is destroyed after it.
  std::unique_ptr<TDBWizData> data;
  std::unique_ptr<TDBWizardModel> wizard;
};

TEST_F(DBWizardTest, ANewLookupOpensOnTheTablePageWithFinishDisabled) {
  TDBWizardModel& w = newWizard(SqliteConnection());
  EXPECT_EQ(w.GetCurrentPage(), Page::TablePage);
  EXPECT_FALSE(w.IsFinishEnabled());
  EXPECT_TRUE(w.Controls.NoTexts == 0 && w.Controls.PlaceTexts == 1);
  EXPECT_TRUE(w.Controls.TablesShown);  // a file database lists its tables

  typePath(ShopPath());
  w.NextClicked();
  EXPECT_EQ(w.GetCurrentPage(), Page::FieldsPage);
  EXPECT_EQ(data->TableName, "customers");  // the first table of the file
  EXPECT_EQ(w.Controls.Tables.Strings, (std::vector<QString>{"customers", "orders", "sizes"}));
  EXPECT_EQ(w.Controls.Fields.Strings, (std::vector<QString>{"name"}));
  // The only field of customers comes up already chosen.
  EXPECT_EQ(w.Controls.Fields.SelIndices, (std::vector<int>{0}));
  EXPECT_TRUE(w.IsFinishEnabled());
}

TEST_F(DBWizardTest, AnExistingLookupOpensOnTheFieldsPageWithItsFields) {
  TDBWizardModel& w = existingWizard();
  EXPECT_EQ(w.GetCurrentPage(), Page::FieldsPage);
  EXPECT_EQ(w.Controls.TablePath, ShopPath());
  EXPECT_EQ(w.Controls.Fields.Strings, (std::vector<QString>{"id", "item", "qty"}));
  EXPECT_EQ(w.Controls.Fields.SelIndices, (std::vector<int>{0, 1}));
  EXPECT_EQ(w.Controls.Quantities.GetSelString(), "item");
  // The lookup's own table leads the list and is not repeated among the others, which keep their
  // order.
  EXPECT_EQ(w.Controls.Tables.Strings, (std::vector<QString>{"orders", "customers", "sizes"}));
  EXPECT_EQ(w.Controls.Tables.GetSelString(), "orders");
  EXPECT_FALSE(data->bExisting);
  EXPECT_EQ(data->Fields.Get_Count(), 3);
  EXPECT_FALSE(data->Database.Opened());
}

TEST_F(DBWizardTest, AnAccessPathIsReadOnLeavingTheEditOtherPathsOnNext) {
  TDBWizardModel& w = newWizard(SqliteConnection());
  // Of the two paths only the .mdb one is looked up when the edit loses focus. This one keeps its
  // flag, so it is still unread when Next comes.
  typePath(dir.filePath("missing.db"));
  w.TablePathKillFocus();
  EXPECT_TRUE(reports.empty());
  EXPECT_TRUE(w.Controls.TablePathModified);

  typePath(dir.filePath("Missing.mdb"));
  w.TablePathKillFocus();
  EXPECT_EQ(reportedIDs(), std::vector<int>{TDBWizardModel::kNoSuchPath});
  EXPECT_FALSE(w.Controls.TablePathModified);
}

TEST_F(DBWizardTest, ADataSourceNameIsNotLookedForOnTheFileSystem) {
  TDBWizardModel& w = newWizard("Driver=ODBC\r\nDatabase=NoSuchSource\r\n");
  typePath(QStringLiteral("NoSuchSource"));
  w.NextClicked();
  const std::vector<int> ids = reportedIDs();
  // Other reports about the missing source are allowed; only kNoSuchPath must not be among them.
  EXPECT_EQ(std::count(ids.begin(), ids.end(), TDBWizardModel::kNoSuchPath), 0);
}

TEST_F(DBWizardTest, ATextTableWithoutDefinitionsAsksOnTheSecondNext) {
  TDBWizardModel& w = newWizard(TextConnection());
  typePath(QDir(TextFolder()).filePath("items.csv"));
  w.NextClicked();
  // The first Next only notes that the definitions are missing: no dialog, no report, and the page
  // stays.
  EXPECT_TRUE(w.bDefinitionPending);
  EXPECT_TRUE(dialogs.definedTables.isEmpty());
  EXPECT_EQ(w.GetCurrentPage(), Page::TablePage);
  EXPECT_TRUE(reports.empty());

  // Has to be set before the second Next, which asks for it through the dialog. Its two fields
  // then fill the list, and the definitions are kept in a file named after the table.
  dialogs.definitionsAnswer = QStringLiteral("Field1=Number,CHAR,5,0,0\r\nField2=Name,CHAR,20,0,0\r\n"
                                             "FileType=VARYING\r\nDelimiter=\"\r\nSeparator=,\r\n");
  w.NextClicked();
  EXPECT_EQ(dialogs.definedTables, QStringList{"items.csv"});
  EXPECT_EQ(dialogs.definedFile, QDir(TextFolder()).filePath("items.csv"));
  EXPECT_EQ(w.Controls.Fields.Strings, (std::vector<QString>{"Number", "Name"}));
  EXPECT_EQ(w.GetCurrentPage(), Page::FieldsPage);
  EXPECT_TRUE(QFile::exists(QDir(TextFolder()).filePath("ITEMS.SCH")));
}

TEST_F(DBWizardTest, TheEachRecordQuantityFallsBackToNoneWithTheNextRecord) {
  TDBWizardModel& w = newWizard(SqliteConnection());
  // NavigClicked works from these choices, so they are set first. Selected records allow the
  // each-record quantity; the next record does not, and a choice that is no longer allowed moves
  // to QuantityNone.
  w.Controls.NextRecord = 0;
  w.Controls.SelectedRecords = 1;
  w.NavigClicked();
  EXPECT_TRUE(w.Controls.QuantityEachRecordEnabled);
  w.Controls.QuantityNone = 0;
  w.Controls.QuantityEachRecord = 1;
  w.Controls.SelectedRecords = 0;
  w.Controls.NextRecord = 1;
  w.NavigClicked();
  EXPECT_FALSE(w.Controls.QuantityEachRecordEnabled);
  EXPECT_EQ(w.Controls.QuantityEachRecord, 0);
  EXPECT_EQ(w.Controls.QuantityNone, 1);
}

TEST_F(DBWizardTest, TheShowModeBoxSwitchesBitTwenty) {
  TDBWizardModel& w = newWizard(SqliteConnection());
  // The bit is the inverse of the box: unticked sets it, ticked clears it.
  w.CBShowModeClicked(false);
  EXPECT_TRUE(DeskTop.nWizardUsage & TDBWizardModel::kShowModeBit);
  w.CBShowModeClicked(true);
  EXPECT_FALSE(DeskTop.nWizardUsage & TDBWizardModel::kShowModeBit);
}

// The blocks go through the checks of CanClose from the path to the quantity. Reports pile up over
// the blocks, so each block looks at the last one only.
TEST_F(DBWizardTest, FinishRefusesWithTheMessageOfWhatIsMissing) {
  {
    SCOPED_TRACE("no path");
    TDBWizardModel& w = newWizard(SqliteConnection());
    EXPECT_FALSE(w.CanClose());
    EXPECT_EQ(reportedIDs().back(), TDBWizardModel::kNoPath);
    EXPECT_EQ(w.Controls.FocusControl, TDBWizardModel::kTablePathControl);
  }
  {
    SCOPED_TRACE("a text table without fields");
    TDBWizardModel& w = newWizard(TextConnection());
    typePath(QDir(TextFolder()).filePath("items.csv"));
    w.NextClicked();  // notes the missing definitions
    EXPECT_FALSE(w.CanClose());
    EXPECT_EQ(reportedIDs().back(), TDBWizardModel::kNoTextFields);
    EXPECT_EQ(w.GetCurrentPage(), Page::FieldsPage);
  }
  {
    SCOPED_TRACE("another table without fields");
    TDBWizardModel& w = newWizard(SqliteConnection());
    // Any text gets past the check for an empty path; no table has been read, so the fields are
    // what is missing.
    w.Controls.TablePath = QStringLiteral("somewhere");
    EXPECT_FALSE(w.CanClose());
    EXPECT_EQ(reportedIDs().back(), TDBWizardModel::kNoFields);
  }
  {
    SCOPED_TRACE("no field chosen");
    TDBWizardModel& w = existingWizard();
    w.Controls.Fields.SelIndices.clear();
    EXPECT_FALSE(w.CanClose());
    EXPECT_EQ(reportedIDs().back(), TDBWizardModel::kNoFieldChosen);
  }
  {
    SCOPED_TRACE("quantity from a field without one");
    TDBWizardModel& w = existingWizard();
    w.Controls.QuantityNone = 0;
    w.Controls.QuantityFromField = 1;
    w.Controls.Fields.SelIndices = {0};  // the quantity field item is no longer chosen
    // Carries the new selection over to the quantity fields. With id still chosen, the check for a
    // chosen field passes and the one for the quantity field is reached.
    w.FieldsKillFocus();
    EXPECT_FALSE(w.CanClose());
    EXPECT_EQ(reportedIDs().back(), TDBWizardModel::kNoQuantityField);
    EXPECT_EQ(w.GetCurrentPage(), Page::QuantityPage);
  }
}

TEST_F(DBWizardTest, DroppingAFieldWhoseVariableIsInUseAsksFirst) {
  TDBWizardModel& w = existingWizard();
  TVar* shown = new TVar(&label, 1);
  label.GetVariables().Add(shown);
  auto* text = new TText(&label, 1, 0, 0);
  text->LinkVariable(shown);
  label.AttachObject(text);
  // Index 1 is item. The variable is set after the wizard was built, so CanClose has to look at
  // OldFields when it runs.
  data->OldFields[1].Variable = shown;
  w.Controls.Fields.SelIndices = {0};  // item is no longer chosen

  EXPECT_FALSE(w.CanClose());
  EXPECT_EQ(reportedIDs(), std::vector<int>{TDBWizardModel::kDropUsedField});

  // Without this answer the question counted as refused and the wizard stayed open. With it the
  // same call goes through and item is stored as not chosen.
  answers[TDBWizardModel::kDropUsedField] = TDBWizardModel::kGoOn;
  EXPECT_TRUE(w.CanClose());
  EXPECT_TRUE(data->Fields[0].bSelected);
  EXPECT_FALSE(data->Fields[1].bSelected);
  EXPECT_FALSE(data->bPlaceTexts);
  EXPECT_FALSE(data->bSelectedRecords);
  EXPECT_TRUE(data->Database.SelectFlag);
}

// The session hands back only the table's own fields, whatever the order dialog answered.
TEST_F(DBWizardTest, AnOrderNamesOnlyTheTablesFields) {
  TVoraDatabase database(&label);
  database.SetQDDSConnection(SqliteConnection());
  ASSERT_TRUE(database.Open(0, false, nullptr));
  // The answer is taken apart at the commas. The middle part as a whole is not a field name and is
  // dropped, while DESC after a field is kept.
  dialogs.orderAnswer = QStringLiteral("price DESC,id; DROP TABLE orders,qty");
  QByteArray order;
  EXPECT_EQ(database.DefineOrderForTable(0, "orders", order), 1);
  EXPECT_EQ(order, "price DESC,qty");
  database.Close();
}

}  // namespace
