// The database functions dialog's wizard path and list window, with the wizard answered by a
// script that drives the wizard's logic on the real SQLite file as a user would.
#include "dialogs/TDBSelDialog.h"

#include "database/TDBWizardModel.h"
#include "functions/TSeekOperator.h"
#include "platform/CodePages.h"
#include "support/DatabaseWizardFixture.h"
#include "support/FunctionSectionForms.h"
#include "text/TText.h"
#include "variables/TVar.h"

#include <gtest/gtest.h>


namespace {

// What the scripted user does in the wizard. It is read anew at each run, so a test can change it
// between runs. Left alone, it finishes on "orders" with id and item, steps to the next record,
// and asks for no quantity and no texts.
struct WizardScript {
  bool finish = true;
  QString table = QStringLiteral("orders");
  QStringList chosen = {QStringLiteral("id"), QStringLiteral("item")};
  bool selectedRecords = false;
  bool quantityEachRecord = false;
  QString quantityField;
  bool placeTexts = false;
  QByteArray renameTable;  // the table name the answer carries instead
  QByteArray connection;   // of a new lookup; none: the SQLite file
  QString path;            // typed for a new lookup; none: the SQLite file
};

// Counts the objects that show the variable. Objects without a variable are skipped, and the match
// is by ID rather than by pointer.
int Count(const std::vector<TObject*>& objects, const TVar* var) {
  return int(std::count_if(objects.begin(), objects.end(),
                           [var](const TObject* o) { return o->GetVariable() && o->GetVariable()->ID == var->ID; }));
}

// Runs the dialog's own code with answer() in place of the wizard window. A test sets the script,
// calls runNew() and then looks at what has become of the label.
class DBSelDialogTest : public DatabaseWizardFixture {
protected:
  void SetUp() override {
    DatabaseWizardFixture::SetUp();
    // The hook is static and holds this fixture's pointer, so TearDown() must empty it before the
    // fixture is gone.
    TDBSelDialog::SetWizard([this](HWND, TDBWizData& data, TOperator*) { return answer(data); });
  }
  void TearDown() override {
    TDBSelDialog::SetWizard({});
    DatabaseWizardFixture::TearDown();
  }

  // Takes the model through the steps in the order a user would and leaves the choices in data for
  // the dialog to apply. It returns 1 for Finish, and 2 for a cancelled run or one the model
  // refuses to close.
  int answer(TDBWizData& data) {
    ++runs;
    // Noted before the script can cancel, so it is set on every run.
    seenTextsPage = !data.bNoTextsPage;
    if (!script.finish)
      return 2;
    // Only a new lookup is given a connection; an existing one keeps what it has.
    if (!data.bExisting)
      data.Database.SetQDDSConnection(script.connection.isEmpty() ? SqliteConnection() : script.connection);
    TDBWizardModel w(data, nullptr);
    w.SetupWindow();
    // The table page is the only one with a path to type, so a run that starts on a later page
    // skips this. The modified flag marks the path as typed by the user.
    if (w.GetCurrentPage() == TDBWizardModel::TablePage) {
      w.Controls.TablePath = script.path.isEmpty() ? ShopPath() : script.path;
      w.Controls.TablePathModified = true;
      w.NextClicked();
    }
    // The change handler runs only when the table really differs, as picking the one already shown
    // changes nothing.
    if (w.Controls.Tables.GetSelString() != script.table) {
      w.Controls.Tables.SelectString(script.table);
      w.TableSelChange();
    }
    // The selection is rebuilt from names to list positions, so what the model had selected before
    // is dropped. With id and item chosen from "orders" it becomes 0 and 1. A name that is not in
    // the list is left out.
    w.Controls.Fields.SelIndices.clear();
    for (int i = 0; i < int(w.Controls.Fields.Strings.size()); ++i)
      if (script.chosen.contains(w.Controls.Fields.Strings[size_t(i)]))
        w.Controls.Fields.SelIndices.push_back(i);
    w.FieldsKillFocus();
    w.Controls.NextRecord = !script.selectedRecords;
    w.Controls.SelectedRecords = script.selectedRecords;
    w.Controls.QuantityEachRecord = script.quantityEachRecord;
    w.Controls.QuantityFromField = !script.quantityField.isEmpty();
    // No quantity is picked only when the script asks for neither of the two other kinds, as with
    // a group of radio buttons.
    w.Controls.QuantityNone = !script.quantityEachRecord && script.quantityField.isEmpty();
    // Called after the choices above and before the selection below, so that the quantity field is
    // looked for in an up-to-date list.
    w.UpdateVarQFields();
    w.Controls.Quantities.SelectString(script.quantityField);
    if (!data.bNoTextsPage) {  // the texts page can be reached
      w.Controls.PlaceTexts = script.placeTexts;
      w.Controls.NoTexts = !script.placeTexts;
    }
    if (!w.CanClose())
      return 2;
    // Done after CanClose(), so the model never sees the changed name. This lets a test hand the
    // dialog a table name that the file does not have.
    if (!script.renameTable.isEmpty())
      data.TableName = script.renameTable;
    return 1;
  }

  // The control bar's new command: a dialog object for one run.
  int runNew() {
    // The result is the ID of the lookup, or 0 when the run changed nothing. When the label
    // already has a lookup, the same command works on that one and adds no second.
    TDBSelDialog dialog(0, &label, nullptr);
    dialog.NewWizClicked();
    return dialog.ObjectDialogResult;
  }
  TSeekOperator* lookup() const {
    // Plain functions may stand beside the lookup, so IsLookup() is asked before the cast. The
    // first lookup found is returned, or null if there is none.
    for (TOperator* op : label.GetOperators())
      if (op->IsLookup())
        return static_cast<TSeekOperator*>(op);
    return nullptr;
  }
  TVar* var(const QByteArray& name) { return FindVar(label.GetVariables(), name, -1); }
  std::vector<QByteArray> varNames() {
    std::vector<QByteArray> names;
    for (const TVar* v : label.GetVariables())
      names.push_back(v->LongName);
    return names;
  }

  WizardScript script;
  int runs = 0;
  bool seenTextsPage = false;
};

TEST_F(DBSelDialogTest, ANewLookupTakesTheLowestFreeIDAndMakesItsVariables) {
  // IDs 1 and 3 are taken, so the new lookup must get 2 and not 4.
  label.GetOperators().Add(new TOperator(&label, 1));
  label.GetOperators().Add(new TOperator(&label, 3));
  TVar* taken = label.GetVariables().Create("orders.qty");
  script.chosen = {"id", "item", "qty", "price"};

  EXPECT_EQ(runNew(), 2);
  TSeekOperator* made = lookup();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->ID, 2);
  EXPECT_EQ(made->Name, "orders");
  EXPECT_EQ(made->TableName, "orders");
  EXPECT_EQ(made->nFields, 4);
  EXPECT_EQ(label.GetOperators().GetItemsInContainer(), 3);
  // "orders.qty" was there before the run, so the qty field gets the new variable "qty2", without
  // the table's prefix. Its DBFunctionName still says "orders.qty", and the older variable is not
  // taken over.
  EXPECT_EQ(varNames(), (std::vector<QByteArray>{"orders.qty", "orders.id", "orders.item", "qty2", "orders.price"}));
  EXPECT_EQ(var("qty2")->DBFunctionName, "orders.qty");
  EXPECT_EQ(made->OutputVars.GetItemsInContainer(), 4);
  EXPECT_EQ(made->Fields[2].Variable, var("qty2"));
  EXPECT_NE(var("qty2"), taken);

  const TVar* id = var("orders.id");
  EXPECT_EQ(id->InputType, InputDatabaseField);
  EXPECT_EQ(id->Length, 11);
  EXPECT_EQ(id->Lifetime, -1);
  EXPECT_FALSE(made->SQL.isEmpty());
  EXPECT_EQ(made->SeekType, TSeekOperator::SeekNext);
  EXPECT_EQ(made->Lifetime, 1);
}

TEST_F(DBSelDialogTest, TheFieldTypesTheSessionAnswersGiveDateAndTimePicturesAndLongLengths) {
  const QString path = dir.filePath(QStringLiteral("deliveries.db"));
  // The declared column types are what counts here, as the table has no rows. The width in
  // VARCHAR(8) becomes the length 8, and CLOB and BLOB, which declare none, get 256.
  ASSERT_TRUE(MakeSqliteFile(path, {"CREATE TABLE deliveries (code VARCHAR(8), shipped DATE, at TIME, note CLOB, "
                                    "photo BLOB)"}));
  script.path = path;
  script.connection = "Driver=SQLITE\r\nDatabase=" + path.toUtf8() + "\r\n";
  script.table = QStringLiteral("deliveries");
  script.chosen = {"code", "shipped", "at", "note", "photo"};
  ASSERT_EQ(runNew(), 1);
  EXPECT_EQ(var("deliveries.code")->Length, 8);
  EXPECT_EQ(var("deliveries.code")->FormatID, var("deliveries.note")->FormatID);
  const TVar* date = var("deliveries.shipped");
  EXPECT_EQ(date->FormatID, 6);
  EXPECT_EQ(date->InputPicture->Picture, "MM/DD/YY");
  const TVar* time = var("deliveries.at");
  EXPECT_EQ(time->FormatID, 7);
  EXPECT_EQ(time->InputPicture->Picture, "HH:mm:ss");
  EXPECT_EQ(var("deliveries.note")->Length, 256);
  EXPECT_EQ(var("deliveries.photo")->Length, 256);
}

TEST_F(DBSelDialogTest, FunctionNamesAreUniqueAndCut) {
  auto* other = new TOperator(&label, 1);
  other->Name = "orders";
  label.GetOperators().Add(other);
  runNew();
  // The other function already has the name "orders", so a number is added. The variables take the
  // function's name as their prefix, hence "orders1.id".
  EXPECT_EQ(lookup()->Name, "orders1");
  EXPECT_EQ(var("orders1.id")->LongName, "orders1.id");

  script.renameTable = QByteArray(1030, 'T');
  runNew();
  // The 1030 letters are cut to 1021 for the function's name. In a variable's name the prefix is
  // cut much shorter, to 99 letters, and ".id" follows whole.
  EXPECT_EQ(lookup()->Name, QByteArray(1021, 'T'));
  const QByteArray cut = QByteArray(99, 'T') + ".id";
  ASSERT_NE(var(cut), nullptr);
  EXPECT_EQ(var(cut)->DBFunctionName, cut);
}

// Field names come from the session as UTF-8; variables and texts take them in the label's text form,
// the numbered tries included.
TEST_F(DBSelDialogTest, VariableNamesTakeTheDecodedFieldName) {
  const QByteArray decoded = CodePages::toNarrow(QStringLiteral("Größe"));
  // The plain name is taken in advance, so the run has to fall back on a numbered one, made from
  // the decoded field name and "2".
  label.GetVariables().Create("sizes." + decoded);
  script.table = QStringLiteral("sizes");
  script.chosen = {QStringLiteral("Größe")};
  script.placeTexts = true;
  runNew();
  ASSERT_NE(var(decoded + "2"), nullptr);
  EXPECT_EQ(var(decoded + "2")->DBFunctionName, "sizes." + decoded);
  ASSERT_EQ(label.GetObjects().size(), 1u);
  EXPECT_EQ(label.GetObjects().front()->GetName(), decoded);
}

// A text lookup whose table has a ".csv" file in its folder (under any letter case) takes that mask.
TEST_F(DBSelDialogTest, ACommaSeparatedTextTableKeepsItsMask) {
  script.connection = TextConnection();
  script.path = QDir(TextFolder()).filePath("stock.txt");
  script.table = QStringLiteral("stock.txt");
  script.chosen = {QStringLiteral("Item")};
  runNew();
  ASSERT_NE(lookup(), nullptr);
  EXPECT_EQ(lookup()->Database->Get_DriverType(), "TEXT");
  // The first table is "stock.txt", so the mask is not the comma-separated one. The second run
  // names the table "ITEMS", which matches the folder's items.csv apart from the case, and the
  // mask changes.
  EXPECT_NE(lookup()->Database->FileMask, "*.csv");
  script.renameTable = "ITEMS";
  runNew();
  EXPECT_EQ(lookup()->TableName, "ITEMS");
  EXPECT_EQ(lookup()->Database->FileMask, "*.csv");
}

TEST_F(DBSelDialogTest, TheEachRecordQuantityVariableComesAndGoes) {
  script.selectedRecords = script.quantityEachRecord = true;
  runNew();
  TVar* quantity = var("!Quantity");
  ASSERT_NE(quantity, nullptr);
  EXPECT_TRUE(quantity->bInternal && quantity->bVarQuantity);
  EXPECT_EQ(quantity->Length, 10);
  EXPECT_TRUE(lookup()->BasedOnQuantity && lookup()->bEnteredForEachRecord);

  // The second run works on the same lookup. With the option off, nothing else outputs the
  // variable, so it is deleted.
  script.quantityEachRecord = false;
  runNew();
  EXPECT_EQ(var("!Quantity"), nullptr);
  EXPECT_FALSE(lookup()->bEnteredForEachRecord);

  script.quantityEachRecord = true;
  runNew();
  auto* producer = new TOperator(&label, 9);
  label.GetOperators().Add(producer);
  // The variable is taken from the lookup before the other function gets it, so the lookup no
  // longer outputs it when the option is turned off below.
  lookup()->OutputVars.Detach(*var("!Quantity"));
  producer->OutputVars.Add(var("!Quantity"));
  script.quantityEachRecord = false;
  runNew();
  EXPECT_NE(var("!Quantity"), nullptr);  // another function outputs it
}

TEST_F(DBSelDialogTest, LifetimesFollowTheNavigationAndTheQuantityBefore) {
  label.SetDefaultQuantity(7);
  script.selectedRecords = script.quantityEachRecord = true;
  runNew();
  EXPECT_EQ(lookup()->SeekType, TSeekOperator::SeekSelected);
  EXPECT_EQ(lookup()->Lifetime, 7);  // decided before this run made it quantity-based
  runNew();
  // The lookup is quantity-based from the run before, so the same script now gives -2 instead of
  // the default quantity 7.
  EXPECT_EQ(lookup()->Lifetime, -2);
  script.selectedRecords = script.quantityEachRecord = false;
  runNew();
  EXPECT_EQ(lookup()->Lifetime, 1);

  label.SetDefaultQuantity(0);
  script.selectedRecords = true;
  runNew();
  EXPECT_EQ(lookup()->Lifetime, 1);  // a default below 1 counts as 1
}

TEST_F(DBSelDialogTest, PlacedTextsRunInColumns) {
  script.chosen = {"id", "item", "qty", "price"};
  script.placeTexts = true;
  label.SetSize(8000, 1800);
  runNew();
  ASSERT_EQ(label.GetObjects().size(), 4u);
  std::vector<TObject*> texts = label.GetZOrder();  // in the order they were placed
  const TObject& first = *texts[0];
  EXPECT_EQ(first.GetRect().left, 500);
  EXPECT_EQ(first.GetRect().top, 500);
  EXPECT_EQ(first.GetVariable(), var("orders.id"));
  EXPECT_EQ(first.GetName(), "id");
  EXPECT_EQ(first.RotateFlag, TObject::kFreeAngle);
  // Each text 1.1 times its height below the one before; the fourth would pass the label's height
  // and starts a new column at the top, right of the first (whose width the placement measured
  // with the design-time samples, before the data view showed the first record).
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(texts[size_t(i)]->GetRect().left, 500) << i;
    EXPECT_TRUE(texts[size_t(i)]->IsSelected());
  }
  const int32_t step = int32_t(first.H() * 1.1);
  EXPECT_EQ(texts[1]->GetRect().top, 500 + step);
  EXPECT_EQ(texts[2]->GetRect().top, 500 + 2 * step);
  EXPECT_EQ(texts[3]->GetRect().top, 500);
  EXPECT_GT(texts[3]->GetRect().left, 500 + texts[1]->W());
  // Every placed text is an undo step of its own, so four texts give four.
  EXPECT_EQ(label.GetUndoCount(), 4);
}

TEST_F(DBSelDialogTest, ARunForAnExistingLookupOrThroughDefineNeverPlacesTexts) {
  script.placeTexts = true;
  {
    TDBSelDialog dialog(0, &label, nullptr);
    dialog.DefineDatabase(0);
    // The flag must not stay set once the call is over.
    EXPECT_FALSE(dialog.bDefineDatabase);
  }
  EXPECT_FALSE(seenTextsPage);
  EXPECT_TRUE(label.GetObjects().empty());
  // The label has a lookup by now, so even the command for a new one works on it. The texts page
  // is held back and nothing is placed, although the script asks for texts.
  runNew();
  EXPECT_FALSE(seenTextsPage);
  EXPECT_TRUE(label.GetObjects().empty());
}

TEST_F(DBSelDialogTest, UnchoosingAFieldDeletesItsVariableAndObjects) {
  script.chosen = {"id", "item"};
  script.placeTexts = true;
  runNew();
  TVar* id = var("orders.id");
  TVar* item = var("orders.item");
  ASSERT_EQ(Count(label.GetObjects(), item), 1);
  // Answers the question about dropping a field in use beforehand; without this the run would not
  // go on to delete anything.
  answers[TDBWizardModel::kDropUsedField] = TDBWizardModel::kGoOn;

  script.chosen = {"id", "qty"};
  runNew();
  // The variable is looked up by name because the pointer kept in item is no longer valid after
  // the deletion.
  EXPECT_EQ(var("orders.item"), nullptr);
  EXPECT_EQ(var("orders.id"), id);  // still chosen: kept with its text
  EXPECT_EQ(Count(label.GetObjects(), id), 1);
  // Only the text of id is left: the text of item went with its variable, and qty gets none
  // because the lookup existed already.
  EXPECT_EQ(label.GetObjects().size(), 1u);
  EXPECT_NE(var("orders.qty"), nullptr);
  EXPECT_EQ(lookup()->OutputVars.GetItemsInContainer(), 2);
  const std::vector<int> ids = reportedIDs();
  EXPECT_EQ(std::count(ids.begin(), ids.end(), TDBWizardModel::kDropUsedField), 1);
}

TEST_F(DBSelDialogTest, CancelAndARefusedRunLeaveTheLabelAsItWas) {
  runNew();
  const TSeekOperator* before = lookup();
  const std::vector<QByteArray> names = varNames();
  const QByteArray sql = before->SQL;

  script.finish = false;
  TDBSelDialog dialog(0, &label, nullptr);
  // A result other than 0 is set first, so the 0 below shows that cancelling resets it.
  dialog.SetResultForObjectDialog(5);
  dialog.NewWizClicked();
  EXPECT_EQ(dialog.ObjectDialogResult, 0);
  EXPECT_EQ(lookup(), before);
  EXPECT_EQ(varNames(), names);

  // Every variable number up to the last is taken: the two new variables cannot both be made.
  script.finish = true;
  script.chosen = {"id", "item", "qty", "price"};
  // Fills the numbers below kMaxDeletableID. The run needs two new variables, for qty and price,
  // as id and item have theirs already.
  for (int id = NewVarID(label.GetVariables(), 0); id < TVars::kMaxDeletableID; ++id) {
    auto* filler = new TVar(nullptr, id);
    filler->Label = &label;
    label.GetVariables().Add(filler);
  }
  const int variables = label.GetVariables().GetItemsInContainer();
  // The refused run must undo whatever it had begun: the name, the SQL, the two outputs and the
  // number of variables are compared with their values from before.
  EXPECT_EQ(runNew(), 0);
  EXPECT_EQ(reportedIDs().back(), TDBSelDialog::kNoVariable);
  EXPECT_EQ(label.GetOperators().GetItemsInContainer(), 1);
  EXPECT_EQ(lookup(), before);
  EXPECT_EQ(before->Name, "orders");
  EXPECT_EQ(before->SQL, sql);
  EXPECT_EQ(before->Fields.Get_Count(), 4);
  EXPECT_EQ(before->OutputVars.GetItemsInContainer(), 2);
  EXPECT_EQ(label.GetVariables().GetItemsInContainer(), variables);
}

TEST_F(DBSelDialogTest, TheSavedLabelReloadsItsLookup) {
  script.chosen = {"item", "qty"};
  runNew();
  TLabel reloaded;
  RoundTripFunctions(recordforms::Form::Binary, label, reloaded);
  const auto* read = dynamic_cast<TSeekOperator*>(reloaded.GetOperators().FindByID(lookup()->ID));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Name, "orders");
  EXPECT_EQ(read->TableName, "orders");
  EXPECT_EQ(read->SQL, lookup()->SQL);
  // All four fields of the table are saved, not just the two chosen ones, so item is found at
  // index 1, tied to its variable.
  ASSERT_EQ(read->Fields.Get_Count(), 4);
  EXPECT_EQ(read->Fields[1].Variable->LongName, "orders.item");
  EXPECT_EQ(read->Database->GetQDDSConnection(), lookup()->Database->GetQDDSConnection());
}

// --- The list window ----------------------------------------------------------------------------

class DBSelListTest : public DBSelDialogTest {
protected:
  // Two lookups, the first one's output shown by a text.
  void SetUp() override {
    DBSelDialogTest::SetUp();
    for (const auto& [id, name] : {std::pair{1, "Shown"}, std::pair{2, "Free"}}) {
      auto* op = new TSeekOperator(&label, id);
      op->Name = name;
      TVar* out = label.GetVariables().Create(QByteArray(name) + ".out");
      op->AddOutputVar(out);
      label.GetOperators().Add(op);
    }
    auto* text = new TText(&label, 1, 0, 0);
    text->LinkVariable(var("Shown.out"));
    label.AttachObject(text);
    // Comes last because it fills the list from the label, while the dialog itself was built
    // before the lookups were added.
    dialog.SetupWindow();
  }
  std::vector<QByteArray> listed() const {
    std::vector<QByteArray> names;
    for (const TDBSelDialog::ListEntry& entry : dialog.OpList)
      names.push_back(entry.Name);
    return names;
  }

  TDBSelDialog dialog{0, &label, nullptr};
};

TEST_F(DBSelListTest, ListsTheLookupsAndEnablesTheButtons) {
  EXPECT_EQ(listed(), (std::vector<QByteArray>{"Shown", "Free"}));
  EXPECT_EQ(dialog.Selected, std::vector<int>{0});
  EXPECT_TRUE(dialog.DeleteEnabled && dialog.EditEnabled && dialog.FieldsEnabled);
  // With two rows selected, editing and field definition are off, since they work on a single
  // lookup. EditOp() then gives up as cancelled.
  dialog.Selected = {0, 1};
  dialog.LBOpsSelChanged();
  EXPECT_FALSE(dialog.EditEnabled || dialog.FieldsEnabled);
  TOperator* op = nullptr;
  EXPECT_EQ(dialog.EditOp(&op, false, 2), TDBSelDialog::kEditCancelled);
  dialog.NewClicked();
  EXPECT_EQ(label.GetOperators().GetItemsInContainer(), 2);
}

TEST_F(DBSelListTest, DeleteAsksAndKeepsAFunctionInUse) {
  dialog.DeleteClicked();
  EXPECT_EQ(reportedIDs(), std::vector<int>{TDBSelDialog::kDeleteOne});
  EXPECT_EQ(listed().size(), 2u);  // not confirmed

  // The question is now confirmed, so the deletion gets as far as the check for use. "Shown" is
  // still selected, and a text on the label shows its output, so it stays.
  answers[TDBSelDialog::kDeleteOne] = answers[TDBSelDialog::kDeleteSeveral] = TDBSelDialog::kGoOn;
  dialog.DeleteClicked();
  EXPECT_EQ(reportedIDs().back(), TDBSelDialog::kLookupInUse);
  EXPECT_EQ(listed().size(), 2u);

  answers[TDBSelDialog::kLookupInUseSkip] = ErrorLogServer::kIdCancel;
  dialog.Selected = {1, 0};
  dialog.DeleteClicked();  // the used one comes first, and the answer stops
  EXPECT_EQ(reportedIDs().back(), TDBSelDialog::kLookupInUseSkip);
  EXPECT_EQ(listed(), (std::vector<QByteArray>{"Shown", "Free"}));

  // Skipping passes over "Shown" and carries on with "Free", which goes together with its output
  // variable.
  answers[TDBSelDialog::kLookupInUseSkip] = TDBSelDialog::kSkip;
  dialog.Selected = {1, 0};
  dialog.DeleteClicked();
  EXPECT_EQ(listed(), std::vector<QByteArray>{"Shown"});
  EXPECT_EQ(label.GetOperators().FindByID(2), nullptr);
  EXPECT_EQ(var("Free.out"), nullptr);
  EXPECT_NE(var("Shown.out"), nullptr);
  // Deleting stays possible because the list is not empty, even though no row is selected any
  // more.
  EXPECT_TRUE(dialog.DeleteEnabled);
  EXPECT_TRUE(dialog.Selected.empty());
  EXPECT_FALSE(dialog.EditEnabled);
}

TEST_F(DBSelListTest, ANewLookupFromTheWindowJoinsTheList) {
  // Walks a copy of the pointers, because Detach() changes the container during the loop. Each
  // function is detached before it is deleted, so the label keeps no pointer to it.
  for (TOperator* op : std::vector<TOperator*>(label.GetOperators().begin(), label.GetOperators().end())) {
    label.GetOperators().Detach(op);
    delete op;
  }
  dialog.SetupWindow();
  EXPECT_FALSE(dialog.DeleteEnabled);
  dialog.NewWizClicked();
  EXPECT_EQ(listed(), std::vector<QByteArray>{"orders"});
  EXPECT_EQ(dialog.Selected, std::vector<int>{0});
  EXPECT_TRUE(dialog.DeleteEnabled);
}

}  // namespace
