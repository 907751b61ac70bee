// The GS1-128 wizard driven without a window: the page flow, the rows and their order, the sample
// and the value hints, the checks of Next and of closing.
#include "EanWizardFixture.h"

#include "core/TDeskTop.h"
#include "functions/TEanWizardModel.h"
#include "variables/TPromptVar.h"

#include <functional>

namespace {

using namespace ean_wizard;

// Drives the GS1-128 wizard model as its dialog would: a test sets fields of Controls, calls the
// matching click or selection handler, then reads the page, View, the record and the reported
// messages. open() builds the model on the fixture's record, choose() picks an identifier, and
// fill() presses Next until the row is in the record; add() and addGroup() combine these. A row
// reaches the record only after its last page is accepted, and parts of a group are entered one
// after another in a walk. The model works on the record and label by reference, so both must
// outlive it.
class EanWizard : public EanWizardFixture {
protected:
  // The record stays in data, so opening again starts from the rows already stored: on the element
  // list if there are any, otherwise on the identifier page. SetupWindow must run first, as it
  // chooses that page.
  TEanWizardModel& open() {
    wizard = std::make_unique<TEanWizardModel>(&label, *data);
    wizard->SetupWindow();
    return *wizard;
  }
  int page() const { return wizard->GetCurrentPage(); }
  // On the identifier page: chooses the identifier.
  void choose(int appID) {
    // Setting the selection from code does not notify the model, so the handler that a click would
    // trigger is called by hand.
    ASSERT_EQ(page(), TEanWizardModel::AppIDPage);
    ASSERT_TRUE(wizard->Controls.AppIDs.SelectItemData(appID));
    wizard->LBAppIDListSelChange();
  }
  // Fills the pages of the row being added or edited until it is in the record (a group walk then
  // goes on with its next part): a fixed value, or a prompt when value is null. Gives the pages
  // passed through.
  std::vector<int> fill(const char* value, int multiplier = 0) {
    std::vector<int> pages;
    // Kept only to compare addresses. In a group walk bAdding stays true from part to part, and
    // the change of CurrentRow is what shows that this part is done.
    const TAppIDData* row = wizard->CurrentRow;
    // The guard ends the loop after ten pages, so a wizard that goes round in circles fails the
    // test instead of hanging it.
    for (int guard = 0; guard < 10 && (wizard->bAdding || wizard->bEditing) && wizard->CurrentRow == row; ++guard) {
      pages.push_back(page());
      if (page() == TEanWizardModel::MultiplierPage) {
        wizard->Controls.Multipliers.Selection = multiplier;
        wizard->LBMultiplierSelChange();
      }
      if (page() == TEanWizardModel::SourcePage) {
        // Both buttons are set, since no dialog is there to switch one off when the other is
        // pressed.
        wizard->Controls.FixedValue = value != nullptr;
        wizard->Controls.PromptedValue = value == nullptr;
      }
      if (page() == TEanWizardModel::ValuePage)
        wizard->Controls.Value = value;
      if (page() == TEanWizardModel::PromptPage)
        wizard->Controls.Prompt = "Enter it";
      wizard->NextClicked();
      // Next was refused and the page would stay the same, so the loop stops here; the refused
      // page is already in the list.
      if (!wizard->bNextOk)
        break;
    }
    return pages;
  }
  void add(int appID, const char* value, int multiplier = 0) {
    // A wizard opened on an empty record is already adding on the identifier page; once a row is
    // stored it rests on the list, and Add has to be pressed first.
    if (page() == TEanWizardModel::ElementsPage)
      wizard->AddClicked();
    choose(appID);
    fill(value, multiplier);
  }
  // The SSCC group's first part entered; the walk waits for the second.
  void startGroup() {
    if (page() == TEanWizardModel::ElementsPage)
      wizard->AddClicked();
    choose(SSCCGroup);
    fill("1");
  }
  // The parts fill their identifiers exactly: 1 + 16 characters, leaving the last of the 18 for
  // the computed check digit.
  void addGroup() {
    startGroup();
    fill("0950110153000001");
  }
  // These are the table's own IDs, not the codes printed in the barcode: both parts of the SSCC
  // have code 00 but appear as 101 and 102.
  std::vector<int> rowIDs() const {
    std::vector<int> ids;
    for (const auto& row : data->Rows)
      ids.push_back(row->AppID);
    return ids;
  }
  std::vector<QString> listed() const { return wizard->Controls.Elements.Strings; }
  void select(int row) {
    wizard->Controls.Elements.Selection = row;
    wizard->LBAppIDsSelChange();
  }

  // Declared in this class, so it is destroyed before the fixture's destructor releases the record
  // the wizard refers to.
  std::unique_ptr<TEanWizardModel> wizard;
};

TEST_F(EanWizard, ARecordWithoutRowsOpensOnTheIdentifierPageAdding) {
  open();
  EXPECT_EQ(page(), TEanWizardModel::AppIDPage);
  EXPECT_TRUE(wizard->bAdding);
  EXPECT_FALSE(wizard->IsPrevEnabled());
  EXPECT_FALSE(wizard->IsNextEnabled());  // nothing chosen yet
  EXPECT_FALSE(wizard->IsFinishEnabled());
  EXPECT_EQ(wizard->View.Caption, "GS1-128 Wizard");
  // Finish cannot take a row without an identifier: the wizard stays open (and does not press Next
  // for ever).
  wizard->FinishClicked();
  EXPECT_FALSE(wizard->IsClosed());
  EXPECT_EQ(page(), TEanWizardModel::AppIDPage);
  choose(GTIN);
  EXPECT_TRUE(wizard->IsNextEnabled());
  EXPECT_EQ(wizard->View.Caption, "GS1-128 Wizard");  // the identifier shows from the next page on
  wizard->NextClicked();
  EXPECT_EQ(wizard->View.Caption, "GS1-128 Wizard    [AI 01]");
  wizard->CmCancel();  // no row listed yet: the wizard closes
  EXPECT_TRUE(wizard->IsClosed());
  EXPECT_EQ(wizard->GetResult(), TWizzardFlow::kResultCancel);
  // The identifier was chosen, but its row was still being entered and had not been added to the
  // record.
  EXPECT_EQ(data->GetRowCount(), 0);
}

// One identifier with the pages that Next must lead through, in the order visited.
struct FlowCase {
  const char* name;
  int appID;
  const char* value;  // null: prompted
  std::vector<int> pages;
};

class PageFlow : public EanWizard, public ::testing::WithParamInterface<FlowCase> {};

// Index 1 is passed to every case but matters only where the multiplier page comes up. For the
// identifier with a length it means 2 * 1 + 1 = 3 characters, which is why that case enters ABC.
TEST_P(PageFlow, FollowsTheIdentifier) {
  const FlowCase& c = GetParam();
  open();
  choose(c.appID);
  EXPECT_EQ(fill(c.value, 1), c.pages);
  EXPECT_EQ(page(), TEanWizardModel::ElementsPage);
  EXPECT_EQ(data->GetRowCount(), 1);
}

// The numbers are page IDs, not positions: 1 identifier, 2 check digit, 3 source, 4 value, 5
// prompt, 6 multiplier or length. Page 6 comes directly after page 1, so the order of visits is
// not numerical.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, PageFlow,
    ::testing::Values(FlowCase{"CheckDigitAndFixedValue", GTIN, "0950110153000", {1, 2, 3, 4}},
                      FlowCase{"VariableLengthPrompted", Batch, nullptr, {1, 3, 5}},
                      FlowCase{"Multiplier", Weight, "001250", {1, 6, 3, 4}},
                      FlowCase{"Length", Sized, "ABC", {1, 6, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EanWizard, EditingAGroupMemberSkipsTheIdentifierPage) {
  open();
  choose(SSCCGroup);
  EXPECT_EQ(fill("1"), (std::vector<int>{1, 3, 4}));
  // The second part follows at once, without the list.
  EXPECT_TRUE(wizard->bAdding);
  EXPECT_EQ(page(), TEanWizardModel::SourcePage);
  fill("0950110153000001");
  EXPECT_EQ(rowIDs(), (std::vector<int>{Extension, SerialReference}));
  // The walk ends with the last part; a head left set would make the next row count as part of
  // this group.
  EXPECT_EQ(wizard->GroupHead, nullptr);
  select(0);
  wizard->EditClicked();
  EXPECT_EQ(page(), TEanWizardModel::SourcePage);
  EXPECT_EQ(wizard->Controls.Value, "1");
  fill("2");
  EXPECT_EQ(data->Row(0)->Var->DefaultValue.GetNarrow(), "2");
  // Edit puts a copy in place: a prompted variable under a new ID.
  EXPECT_EQ(data->Row(0)->Var->InputType, InputPrompted);
  EXPECT_EQ(data->Row(1)->Var->InputType, InputNotSet);
  // Still two, so the variable of the replaced row has left the record together with that row.
  EXPECT_EQ(data->Variables.GetItemsInContainer(), 2);
}

// The identifier holds 6 characters: AB and ABCD make 2 + 4 = 6 and are accepted. ABC would give 3
// + 4 = 7 and is refused, with the other part's length 4 in the message. Editing works on a copy,
// so the record still has AB after the refusal; XY brings the sum back to 6.
TEST_F(EanWizard, AnEditedPartMustFillTheGroupWithTheOtherParts) {
  open();
  choose(PartsGroup);
  fill("AB");
  fill("ABCD");
  ASSERT_EQ(rowIDs(), (std::vector<int>{PartOne, PartTwo}));
  select(0);
  wizard->EditClicked();
  fill("ABC");  // 3 + 4 characters for an identifier of 6
  EXPECT_EQ(page(), TEanWizardModel::ValuePage);
  ASSERT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kPartsMessage}));
  EXPECT_TRUE(reports[0].details.contains("Length1=4")) << reports[0].details.toStdString();
  EXPECT_EQ(data->Row(0)->Var->DefaultValue.GetNarrow(), "AB");
  wizard->Controls.Value = "XY";
  wizard->NextClicked();
  EXPECT_EQ(page(), TEanWizardModel::ElementsPage);
  EXPECT_EQ(data->Row(0)->Var->DefaultValue.GetNarrow(), "XY");
}

// Cancel acts in steps: with a row already listed it ends the adding and returns to the list, and
// the wizard stays open. The first part remains, while the second goes together with its variable.
TEST_F(EanWizard, CancelInAGroupWalkDropsThePartBeingEntered) {
  open();
  startGroup();
  ASSERT_TRUE(wizard->bAdding);
  wizard->CmCancel();
  EXPECT_FALSE(wizard->IsClosed());
  EXPECT_EQ(page(), TEanWizardModel::ElementsPage);
  EXPECT_FALSE(wizard->bAdding);
  EXPECT_EQ(rowIDs(), (std::vector<int>{Extension}));
  EXPECT_EQ(data->Variables.GetItemsInContainer(), 1);
}

// The message names the open walk, not the empty value that Finish reports for an ordinary row.
TEST_F(EanWizard, ClosingInTheMiddleOfAGroupWalkIsRefused) {
  open();
  startGroup();
  wizard->FinishClicked();
  EXPECT_FALSE(wizard->IsClosed());
  EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kWalkOpen}));
}

TEST_F(EanWizard, AnSSCCBarcodeStartsWithTheGroupOfItsCode) {
  // Set before open(), because SetupWindow reads it when it decides how to start.
  data->bSSCC = true;
  open();
  EXPECT_EQ(wizard->GroupHead, FindAppID(SSCCGroup));
  EXPECT_EQ(wizard->CurrentRow->AppID, Extension);
  EXPECT_EQ(page(), TEanWizardModel::SourcePage);
}

TEST_F(EanWizard, AnSSCCBarcodeWithoutTheCode00CannotClose) {
  data->bSSCC = true;
  open();
  wizard->CmCancel();  // drops the SSCC walk; nothing listed, so the wizard closes
  ASSERT_TRUE(wizard->IsClosed());
  // The cancelled walk left the record empty and bSSCC set, so the new wizard starts the same walk
  // again.
  open();
  wizard->PrevClicked();  // back on the identifier page, where an ordinary identifier ends the walk
  choose(GTIN);
  fill("0950110153000");
  wizard->FinishClicked();
  EXPECT_FALSE(wizard->IsClosed());
  EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kNoSSCC}));
}

// Finish does not simply close: it presses Next for the row in progress until the row is stored or
// a page refuses its input. After a refusal the wizard stays on that page, and another Finish goes
// on from there once the input is filled in.
TEST_F(EanWizard, FinishTakesTheRowBeingAddedAndClosesWithSix) {
  open();
  add(GTIN, "0950110153000");
  wizard->AddClicked();
  choose(Weight);
  wizard->NextClicked();  // multiplier page
  wizard->FinishClicked();
  // The second row stops at its empty value.
  EXPECT_FALSE(wizard->IsClosed());
  EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kWrongValueMessage}));
  wizard->Controls.Value = "001250";
  wizard->FinishClicked();
  ASSERT_TRUE(wizard->IsClosed());
  // Opened again on its rows, a prompted row is refused without its prompt.
  wizard.reset();
  open();
  EXPECT_EQ(page(), TEanWizardModel::ElementsPage);
  wizard->AddClicked();
  choose(Batch);
  wizard->NextClicked();
  wizard->Controls.FixedValue = 0;
  wizard->Controls.PromptedValue = 1;
  wizard->NextClicked();
  wizard->FinishClicked();
  EXPECT_FALSE(wizard->IsClosed());
  // The reports are not cleared between the two wizards, so only the latest one is looked at.
  EXPECT_EQ(reportedIDs().back(), TEanWizardModel::kNoPrompt);
  wizard->Controls.Prompt = "Enter it";
  wizard->FinishClicked();
  EXPECT_TRUE(wizard->IsClosed());
  EXPECT_EQ(wizard->GetResult(), TEanWizardModel::kResultFinish);
  EXPECT_EQ(rowIDs(), (std::vector<int>{GTIN, Weight, Batch}));
  const TPromptVar& batch = *data->Row(2)->Var;
  EXPECT_EQ(batch.DefaultType, TPromptVar::kNoDefault);
  EXPECT_EQ(batch.Prompt, "Enter it");
  EXPECT_EQ(batch.Length, 20);
  EXPECT_EQ(batch.LongName, "Batch" + QByteArray::number(batch.ID));
  // The identifier allows 14 characters, but the check digit is computed by default, so the
  // variable asks for 13 and takes only digits.
  const TPromptVar& gtin = *data->Row(0)->Var;
  EXPECT_TRUE(gtin.FixedLength);
  EXPECT_EQ(gtin.Length, 13);
  EXPECT_EQ(gtin.Format, &numeric);
}

// What the value page should tell the user for an identifier. lengthIndex is the selection in the
// multiplier list and has no effect on identifiers without a multiplier or length.
struct HintCase {
  const char* name;
  int appID;
  bool computed;  // the check digit is computed
  int lengthIndex;
  int maxLength;
  const char* shape;
};

class ValueHints : public EanWizard, public ::testing::WithParamInterface<HintCase> {};

TEST_P(ValueHints, GiveTheLengthAndTheCharacters) {
  const HintCase& c = GetParam();
  open();
  choose(c.appID);
  wizard->Controls.CalcCheckDigit = c.computed;
  wizard->Controls.EnterCheckDigit = !c.computed;
  wizard->Controls.Multipliers.Selection = c.lengthIndex;
  // The check digit buttons were changed without a notification; this handler works the hints out
  // again from the current controls, also for identifiers that have no multiplier.
  wizard->LBMultiplierSelChange();
  EXPECT_EQ(wizard->View.ValueMaxLength, c.maxLength);
  EXPECT_EQ(wizard->View.ValueShape, c.shape);
}

// GTIN allows 14 characters, one fewer when the check digit is computed. Length index 2 stands for
// 2 * 2 + 1 = 5 characters, and because that length is chosen it is exact, whereas the batch has
// only an upper limit.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, ValueHints,
    ::testing::Values(HintCase{"ComputedCheckDigit", GTIN, true, 0, 13, "13 characters, digits only"},
                      HintCase{"EnteredCheckDigit", GTIN, false, 0, 14, "14 characters, digits only"},
                      HintCase{"VariableLength", Batch, true, 0, 20, "at most 20 characters, any characters"},
                      HintCase{"LengthIndexTwo", Sized, true, 2, 5, "5 characters, any characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// The batch is chosen after the numeric identifier on purpose: the restriction to digits must be
// lifted again and the choice of all characters restored.
TEST_F(EanWizard, ANumericIdentifierTakesTheNumericFormatOnly) {
  open();
  choose(GTIN);
  EXPECT_EQ(wizard->View.ValueFormat, &numeric);
  EXPECT_FALSE(wizard->View.AllCharsEnabled);
  EXPECT_EQ(wizard->View.ValueChars, "Characters allowed: numeric");
  choose(Batch);
  EXPECT_EQ(wizard->View.ValueFormat, &all);
  EXPECT_TRUE(wizard->View.AllCharsEnabled);
  EXPECT_EQ(wizard->Controls.AllChars, 1);
}

// A fixed value with the text its refusal must contain; an empty detail means that the value is
// accepted.
struct ValueCase {
  const char* name;
  int appID;
  const char* value;
  const char* detail;  // empty: accepted
};

class FixedValue : public EanWizard, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(FixedValue, IsCheckedAgainstTheExpectedLength) {
  const ValueCase& c = GetParam();
  open();
  choose(c.appID);
  // Passes the pages in between with their defaults, which are a computed check digit, length
  // index 0 and a fixed value.
  while (page() != TEanWizardModel::ValuePage)
    wizard->NextClicked();
  wizard->Controls.Value = c.value;
  wizard->NextClicked();
  if (!*c.detail) {
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(data->GetRowCount(), 1);
    return;
  }
  // Refused: the page keeps its input, the record stays as it was.
  EXPECT_EQ(page(), TEanWizardModel::ValuePage);
  EXPECT_EQ(wizard->Controls.Value, c.value);
  EXPECT_EQ(wizard->View.FocusControl, TEanWizardModel::kValueControl);
  EXPECT_EQ(data->GetRowCount(), 0);
  ASSERT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kWrongValueMessage}));
  // The detail's words filled with its values, no place left standing.
  EXPECT_TRUE(reports[0].details.contains(QString::fromUtf8(c.detail))) << reports[0].details.toStdString();
  EXPECT_FALSE(reports[0].details.contains(u'%')) << reports[0].details.toStdString();
}

// With the check digit computed, GTIN takes exactly 13 characters, so 12 and also the complete 14
// are refused. The batch takes 1 to 20; empty is refused although its length is variable. Length
// index 0 means 2 * 0 + 1 = 1 character, so AB is one too long.
INSTANTIATE_TEST_SUITE_P(
    Lengths, FixedValue,
    ::testing::Values(
        ValueCase{"ThirteenWithComputedDigit", GTIN, "0950110153000", ""},
        ValueCase{"TwelveIsShort", GTIN, "095011015300", "1208: 13 characters, digits only"},
        ValueCase{"FourteenIsLong", GTIN, "09501101530003", "1208: 13 characters"},
        ValueCase{"VariableUpToMax", Batch, "12345678901234567890", ""},
        ValueCase{"VariableEmpty", Batch, "", "1208: at most 20 characters, any characters"},
        ValueCase{"LengthIndexZeroIsOne", Sized, "AB", "1208: 1 characters"}),
    [](const auto& info) { return std::string(info.param.name); });

// The source page accepts the choice of a prompt without a text; the check comes when Next leaves
// the prompt page, which then stays open.
TEST_F(EanWizard, AnEmptyPromptIsRefused) {
  open();
  choose(Batch);
  wizard->NextClicked();
  wizard->Controls.FixedValue = 0;
  wizard->Controls.PromptedValue = 1;
  wizard->NextClicked();
  ASSERT_EQ(page(), TEanWizardModel::PromptPage);
  wizard->NextClicked();
  EXPECT_EQ(page(), TEanWizardModel::PromptPage);
  EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kNoPrompt}));
}

// Row 2 is the second part of the SSCC, and deleting it takes the first part along, since one part
// alone is not a complete identifier. The fixture answers OK to a question without a set answer,
// and the wizard does not take that as consent, so the first click deletes nothing. Afterwards no
// row is selected, Delete is disabled and the sample is built from the two rows left.
TEST_F(EanWizard, DeleteAsksAndDeletesAGroupWhole) {
  open();
  add(GTIN, "0950110153000");
  addGroup();
  add(Batch, "B1");
  ASSERT_EQ(rowIDs(), (std::vector<int>{GTIN, Extension, SerialReference, Batch}));
  select(2);
  wizard->DeleteClicked();  // answered No
  EXPECT_EQ(data->GetRowCount(), 4);
  answers[TEanWizardModel::kDeleteQuestion] = TEanWizardModel::kDeleteAnswer;
  wizard->DeleteClicked();
  EXPECT_EQ(rowIDs(), (std::vector<int>{GTIN, Batch}));
  EXPECT_EQ(listed(), (std::vector<QString>{"GTIN", "Batch"}));
  EXPECT_EQ(data->Variables.GetItemsInContainer(), 2);
  EXPECT_FALSE(wizard->View.DeleteEnabled);
  EXPECT_EQ(data->SampleText, "(01)0950110153000(10)B1");
}

// A move from a fixed start order: the row selected, the direction, and the order and selection
// expected afterwards.
struct MoveCase {
  const char* name;
  int selected;
  bool up;
  std::vector<int> order;
  int selection;
};

class MoveRows : public EanWizard, public ::testing::WithParamInterface<MoveCase> {};

// Rows A, G1, G2, X: a group moves as a block and other rows go past it whole.
TEST_P(MoveRows, KeepGroupsTogether) {
  const MoveCase& c = GetParam();
  open();
  add(GTIN, "0950110153000");
  addGroup();
  add(Batch, "B1");
  select(c.selected);
  if (c.up)
    wizard->UpClicked();
  else
    wizard->DownClicked();
  // The record and the visible list are compared separately, because a move has to change both in
  // the same way.
  EXPECT_EQ(rowIDs(), c.order);
  std::vector<QString> names;
  for (int id : c.order)
    names.push_back(QString::fromLatin1(FindAppID(id)->Description));
  EXPECT_EQ(listed(), names);
  EXPECT_EQ(wizard->Controls.Elements.Selection, c.selection);
}

// The selection stays with the row that was selected, not with its old index: moving the group up
// from G2 takes that row from index 2 to 1. X moving up passes both parts at once, from 3 to 1,
// because stopping at 2 would split the group. At either end the order and selection stay as they
// were.
INSTANTIATE_TEST_SUITE_P(
    Moves, MoveRows,
    ::testing::Values(MoveCase{"UpOnXJumpsTheGroup", 3, true, {GTIN, Batch, Extension, SerialReference}, 1},
                      MoveCase{"UpOnG2MovesTheGroup", 2, true, {Extension, SerialReference, GTIN, Batch}, 1},
                      MoveCase{"DownOnG1MovesTheGroup", 1, false, {GTIN, Batch, Extension, SerialReference}, 2},
                      MoveCase{"DownOnAJumpsTheGroup", 0, false, {Extension, SerialReference, GTIN, Batch}, 2},
                      MoveCase{"FirstDoesNotMoveUp", 0, true, {GTIN, Extension, SerialReference, Batch}, 0},
                      MoveCase{"LastDoesNotMoveDown", 3, false, {GTIN, Extension, SerialReference, Batch}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// The GTIN appears with its 13 entered digits, without the computed one. The group shows code 00
// once, followed by 1 and the 16 digits of the second part. A prompted value is not known yet and
// is drawn as 20 letters A, the batch's maximum. SampleData is the same without codes and
// brackets.
TEST_F(EanWizard, TheSampleShowsCodesSeparatorsAndData) {
  open();
  add(GTIN, "0950110153000");
  add(Weight, "001250", 3);
  addGroup();
  add(Batch, nullptr);
  EXPECT_EQ(data->SampleText, "(01)0950110153000(3103)001250(00)10950110153000001(10)AAAAAAAAAAAAAAAAAAAA");
  EXPECT_EQ(data->SampleData, "0950110153000001250" "10950110153000001" "AAAAAAAAAAAAAAAAAAAA");
  EXPECT_EQ(wizard->Controls.Sample, QString::fromLatin1(data->SampleText));
  wizard->Controls.LeftSeparator.clear();
  wizard->Controls.RightSeparator.clear();
  // The edits take effect when they lose the focus. An empty edit is stored as 0, which drops the
  // brackets but keeps the codes.
  wizard->SepKillFocus();
  EXPECT_EQ(data->SampleText, "010950110153000310300125000" "10950110153000001" "10AAAAAAAAAAAAAAAAAAAA");
  EXPECT_EQ(data->LeftSeparator, 0);
}

// Only Yes changes the order: the variable-length batch trades places with the last row and the
// weight stays in the middle. No closes with the order as entered, and Cancel returns to the
// wizard with the rows unchanged.
TEST_F(EanWizard, AVariableLengthElementBeforeAFixedLastOneMayBeExchanged) {
  for (const qint32 answer : {ErrorLogServer::kIdCancel, ErrorLogServer::kIdNo, ErrorLogServer::kIdYes}) {
    SCOPED_TRACE(answer);
    data = std::make_unique<TEanWizData>(&label);
    reports.clear();
    answers[TEanWizardModel::kExchangeQuestion] = answer;
    open();
    add(Batch, "B1");
    add(Weight, "001250");
    add(GTIN, "0950110153000");
    wizard->FinishClicked();
    EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kExchangeQuestion}));
    EXPECT_EQ(wizard->IsClosed(), answer != ErrorLogServer::kIdCancel);
    // The list and the record keep the same order, so that later moves act on the right rows.
    const std::vector<int> order = answer == ErrorLogServer::kIdYes ? std::vector<int>{GTIN, Weight, Batch}
                                                                   : std::vector<int>{Batch, Weight, GTIN};
    EXPECT_EQ(rowIDs(), order);
    std::vector<QString> names;
    for (int id : order)
      names.push_back(QString::fromLatin1(FindAppID(id)->Description));
    EXPECT_EQ(listed(), names);
  }
}

// The rows go straight into the record, since entering 512 through the pages would add nothing to
// the check.
TEST_F(EanWizard, TheRecordHoldsAtMost512Rows) {
  for (int i = 0; i < TEanWizData::kMaxRows; ++i) {
    auto row = std::make_unique<TAppIDData>(&label, data->Variables, false);
    row->AppID = Batch;
    ASSERT_TRUE(data->AppendRow(std::move(row)));
  }
  EXPECT_FALSE(data->AppendRow(std::make_unique<TAppIDData>(&label, data->Variables, false)));
  open();
  EXPECT_EQ(wizard->Controls.Elements.GetCount(), TEanWizData::kMaxRows);
  EXPECT_FALSE(wizard->View.AddEnabled);
  // Called although the button is disabled: the handler itself must refuse as well and not begin a
  // row that the record could not take.
  wizard->AddClicked();
  EXPECT_FALSE(wizard->bAdding);
  EXPECT_EQ(page(), TEanWizardModel::ElementsPage);
}

// The rows' variables live in the record while the wizard runs, so a new ID has to be free in both
// places. With 1 taken on the label, the first row gets 2 and the second 3, and the label still
// holds just its one variable.
TEST_F(EanWizard, NewVariablesTakeIDsThatNeitherTheRecordNorTheLabelUses) {
  label.GetVariables().Create("Taken");  // ID 1
  open();
  add(GTIN, "0950110153000");
  add(Batch, "B1");
  EXPECT_EQ(data->Row(0)->Var->ID, 2);
  EXPECT_EQ(data->Row(1)->Var->ID, 3);
  EXPECT_EQ(label.GetVariables().GetItemsInContainer(), 1);
}

TEST_F(EanWizard, TheShowModeBoxSetsOrClearsBit0x40OfWizardUsage) {
  // The setting is global and is put back at the end; the checks in between are EXPECTs, so a
  // failed one does not skip that.
  const std::uint32_t saved = DeskTop.nWizardUsage;
  open();
  EXPECT_TRUE(wizard->IsCheckBoxHidden(TWizzardFlow::ShowModeBox));
  DeskTop.nWizardUsage = 0x3;
  // The box works in reverse: false sets the bit, 0x3 + 0x40 = 0x43, and true clears it again. The
  // two low bits belong to other settings and must not change.
  wizard->CBShowModeClicked(false);
  EXPECT_EQ(DeskTop.nWizardUsage, 0x43u);
  wizard->CBShowModeClicked(true);
  EXPECT_EQ(DeskTop.nWizardUsage, 0x3u);
  DeskTop.nWizardUsage = saved;
}

}  // namespace
