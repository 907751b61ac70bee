// The variable pages' handlers on a real label: the counter preview as the variable's own
// increments give it, the start and roll-over values cut to the length, and the joined-variables
// list with its refusals.
#include "functions/TConcOperator.h"
#include "support/ObjectFixture.h"
#include "support/TextFixture.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TIncStep.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/TTextWizardModel.h"

#include <array>
#include <memory>
#include <utility>

namespace {

// The label counts with the shipped formats.
class VariablePages : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    label.UpdateFormats();
    // Created after the formats are in place, since the wizard set up on it counts with the
    // label's formats.
    text = addTextObject("Text1");
    wizard = std::make_unique<TTextWizardModel>(*text, false, false);
    wizard->SetupWindow();
  }
  void TearDown() override {
    savedFormats.swap(GlobFormats);
    ObjectFixture::TearDown();
  }

  TVariablePageControls& controls() { return wizard->Controls; }

  // A variable of the label shown by a new text of that name, offered in the objects list.
  TVar* offer(const QByteArray& name, bool printerClock) {
    TVar* var = nullptr;
    if (printerClock) {
      // CreatePrompted() would give a prompted variable, so a clock variable is built by hand,
      // with its own ID, and added to the label.
      var = new TClockVar(&label, nextId);
      var->InputType = InputPrinterClock;
      label.GetVariables().Add(var);
    } else {
      var = label.GetVariables().CreatePrompted(name + "V");
    }
    // Moves on for prompted variables as well, so two clocks offered in one test never get the
    // same ID.
    ++nextId;
    var->LongName = name + "V";
    addTextObject(name)->LinkVariable(var);
    controls().Objects.AddString(QString::fromLatin1(name), var->ID);
    return var;
  }

  // Selecting in the list data alone triggers nothing; the handler call is what brings the Add
  // button up to date for the chosen object.
  void choose(const QByteArray& name) {
    controls().Objects.SelectString(QString::fromLatin1(name));
    wizard->CBLObjectsSelChange();
  }

  TText* text = nullptr;
  std::unique_ptr<TTextWizardModel> wizard;
  int nextId = 100;
  TFormats savedFormats;
};

// --- Counter preview -----------------------------------------------------------------------------

struct PreviewCase {
  const char* name;
  const char* start;
  bool down;
  int step;
  int labelsPerValue;
  // An empty string is not the same as nullptr here: it turns roll over on but leaves its value
  // blank, a case that must give an empty preview.
  const char* rollOver;  // nullptr: roll over off
  const char* preview;
};

class CounterPreview : public VariablePages, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(CounterPreview, ShowsTenValuesOfTheCounter) {
  const PreviewCase& c = GetParam();
  wizard->Choices = {.Variable = 1, .Counter = 1};
  TVariablePageControls& pages = controls();
  pages.StartValue = QString::fromLatin1(c.start);
  // Up and Down are separate flags of one choice, so both are set to keep exactly one of them on.
  pages.Up = !c.down;
  pages.Down = c.down;
  pages.Step = c.step;
  pages.LabelsPerValue = c.labelsPerValue;
  pages.RollOver = c.rollOver != nullptr;
  pages.RollOverValue = QString::fromLatin1(c.rollOver ? c.rollOver : "");
  wizard->CounterPreviewSetup();
  EXPECT_EQ(pages.CounterPreview, QString::fromLatin1(c.preview));
}

// Ten labels are shown, not ten different values: with two labels per value, 7 runs only to 11.
// Counting down from 20 in steps of 2 ends at 20 - 9 * 2 = 2. The roll-over value itself is still
// printed before the start value returns: 1, 2, 3, then 1.
INSTANTIATE_TEST_SUITE_P(
    ObjectWizards, CounterPreview,
    ::testing::Values(PreviewCase{"CountsUp", "1", false, 1, 1, nullptr, "1, 2, 3, 4, 5, 6, 7, 8, 9, 10"},
                      PreviewCase{"CountsDownInSteps", "20", true, 2, 1, nullptr, "20, 18, 16, 14, 12, 10, 8, 6, 4, 2"},
                      PreviewCase{"KeepsEachValueForItsLabels", "7", false, 1, 2, nullptr,
                                  "7, 7, 8, 8, 9, 9, 10, 10, 11, 11"},
                      PreviewCase{"RollsOverToTheStart", "1", false, 1, 1, "3", "1, 2, 3, 1, 2, 3, 1, 2, 3, 1"},
                      PreviewCase{"RollOverWithoutValueIsEmpty", "1", false, 1, 1, "", ""},
                      PreviewCase{"NoStartValueIsEmpty", "", false, 1, 1, nullptr, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A counter's preview goes when another kind of variable, or a fixed value, is chosen instead.
TEST_F(VariablePages, OnlyAChosenCounterIsPreviewed) {
  TVariablePageControls& pages = controls();
  pages.StartValue = QStringLiteral("1");
  pages.Up = true;
  pages.Down = false;
  pages.Step = 1;
  pages.LabelsPerValue = 1;
  const QString counted = QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10");
  wizard->Choices = {.Variable = 1, .Counter = 1};
  wizard->CounterPreviewSetup();
  ASSERT_EQ(pages.CounterPreview, counted);
  wizard->Choices = {.Variable = 1, .Prompted = 1};
  wizard->CounterPreviewSetup();
  EXPECT_TRUE(pages.CounterPreview.isEmpty()) << pages.CounterPreview.toStdString();
  // Filling the preview again gives the next check something to empty; otherwise it would pass on
  // what the prompted choice had already cleared.
  wizard->Choices = {.Variable = 1, .Counter = 1};
  wizard->CounterPreviewSetup();
  ASSERT_EQ(pages.CounterPreview, counted);
  // The counter choice is still set beneath the fixed one, so the preview has to look at Variable
  // as well as Counter.
  wizard->Choices = {.Fixed = 1, .Counter = 1};
  wizard->CounterPreviewSetup();
  EXPECT_TRUE(pages.CounterPreview.isEmpty()) << pages.CounterPreview.toStdString();
}

TEST_F(VariablePages, AShorterLengthCutsTheStartAndRollOverValues) {
  wizard->Choices = {.Variable = 1, .Counter = 1};
  controls().StartValue = QStringLiteral("12345");
  controls().RollOver = 1;
  controls().RollOverValue = QStringLiteral("99999");
  controls().AskAtPrint = 1;
  controls().CounterLength = 2;
  // One handler does all of this: it cuts both values to the new length from the left, so "12345"
  // becomes "12" and "99999" becomes "99", limits the edit to 2 characters, opens the prompt, and
  // renews the preview from the value already cut.
  wizard->RBStartPromptClicked();
  EXPECT_EQ(controls().StartValue, QStringLiteral("12"));
  EXPECT_EQ(controls().RollOverValue, QStringLiteral("99"));
  EXPECT_EQ(controls().StartValueLimit, 2);
  EXPECT_TRUE(controls().CounterPromptEnabled);
  EXPECT_EQ(controls().CounterPreview, QStringLiteral("12, 13, 14, 15, 16, 17, 18, 19, 20, 21"));

  // A length beyond the edit's range changes nothing.
  controls().CounterLength = 256;
  controls().StartValue = QStringLiteral("12345");
  wizard->RBStartPromptClicked();
  EXPECT_EQ(controls().StartValue, QStringLiteral("12345"));
}

// The value is emptied and not merely disabled, so an old 50 does not come back when roll over is
// turned on again.
TEST_F(VariablePages, TurningRollOverOffEmptiesItsValue) {
  controls().RollOver = 1;
  wizard->CBRollOverClicked();
  EXPECT_TRUE(controls().RollOverValueEnabled);
  controls().RollOverValue = QStringLiteral("50");
  controls().RollOver = 0;
  wizard->CBRollOverClicked();
  EXPECT_FALSE(controls().RollOverValueEnabled);
  EXPECT_TRUE(controls().RollOverValue.isEmpty());
}

// --- Date and time increments -------------------------------------------------------------------

struct ClockCase {
  const char* name;
  bool date;
  // The two kinds run in opposite directions: date steps start with the smallest unit and are
  // stored in that order, while time steps start with seconds but are compared as hours, minutes,
  // seconds.
  std::array<int, 3> steps;  // date: 322, 331, 332; time: 1600, 1601, 1602
  bool printerCannotStep;
  int incrementType;
  std::array<int, 3> stored;  // date: days, months, years; time: hours, minutes, seconds
};

class ClockIncrement : public VariablePages, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockIncrement, FollowsTheStepsAndThePrinterClock) {
  const ClockCase& c = GetParam();
  (c.date ? controls().DateSteps : controls().TimeSteps) = c.steps;
  TClockVar var(&label, 1);
  wizard->SetClockIncrement(var, c.date, c.printerCannotStep);
  EXPECT_EQ(var.IncrementType, c.incrementType);
  // Without an increment there is no step to compare, so the cases with type 0 leave their stored
  // values empty.
  if (!c.incrementType)
    return;
  const TIncStep& step = var.IncStep;
  EXPECT_EQ(step.StepKind, c.date ? TIncStep::DateStep : TIncStep::TimeStep);
  const std::array<int, 3> stored = c.date ? std::array<int, 3>{step.StepDay, step.StepMon, step.StepYear}
                                           : std::array<int, 3>{step.StepHour, step.StepMin, step.StepSec};
  EXPECT_EQ(stored, c.stored);
}

// One step above zero is enough for an increment. The time steps {30, 15, 2} are 30 seconds, 15
// minutes and 2 hours, stored as {2, 15, 30}. 999 seconds are held at 255, and -1 counts as 0,
// which leaves no increment at all.
INSTANTIATE_TEST_SUITE_P(
    ObjectWizards, ClockIncrement,
    ::testing::Values(ClockCase{"ZeroDateStepsGiveNoIncrement", true, {0, 0, 0}, false, 0, {}},
                      ClockCase{"DateSteps", true, {1, 2, 0}, false, 3, {1, 2, 0}},
                      ClockCase{"PrinterClockThatCannotStep", true, {1, 0, 0}, true, 0, {}},
                      ClockCase{"TimeSteps", false, {30, 15, 2}, false, 3, {2, 15, 30}},
                      ClockCase{"TimeStepsFitOneByte", false, {999, 0, 0}, false, 3, {0, 0, 255}},
                      ClockCase{"NegativeStepsCountAsNone", false, {-1, 0, 0}, false, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariablePages, APrinterClockTakesNoPrefixOrSuffixAboveItsLimit) {
  // {length given, length kept}: 32 characters do not fit a limit of 31 either.
  for (const auto& [given, kept] : {std::pair{40, 0}, std::pair{32, 0}, std::pair{31, 31}, std::pair{0, 0}}) {
    SCOPED_TRACE(given);
    controls().Prefix = QString(given, 'p');
    controls().Suffix = QString(given, 's');
    // An affix over the limit is dropped whole, not cut: 32 characters leave 0, while 31 stay 31.
    // Each of prefix and suffix is measured by itself, as both may keep their 31.
    wizard->LimitClockAffixes(true);
    EXPECT_EQ(controls().AffixLimit, 31);
    EXPECT_EQ(controls().Prefix.size(), kept);
    EXPECT_EQ(controls().Suffix.size(), kept);
  }
  controls().Prefix = QString(200, 'p');
  // For other variables the limit goes back up to the general maximum, so 200 characters pass
  // unchanged and a limit set earlier for a printer clock does not linger.
  wizard->LimitClockAffixes(false);
  EXPECT_EQ(controls().AffixLimit, TVariablePageControls::kMaxValue);
  EXPECT_EQ(controls().Prefix.size(), 200);
}

// --- Joined variables ----------------------------------------------------------------------------

struct JoinCase {
  const char* name;
  bool firstIsClock;
  bool secondIsClock;
  int message;  // 0: both are joined
};

class JoinVariables : public VariablePages, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(JoinVariables, APrinterClockStaysAlone) {
  const JoinCase& c = GetParam();
  offer("First", c.firstIsClock);
  offer("Second", c.secondIsClock);
  choose("First");
  wizard->LFAddClicked();
  choose("Second");
  wizard->LFAddClicked();
  const std::vector<QString> both{"First", "Second"}, first{"First"};
  // A refused Add leaves the list as it was, so the first entry remains and the second is simply
  // not taken.
  EXPECT_EQ(controls().Joined.Strings, c.message ? first : both);
  ASSERT_EQ(reports.size(), c.message ? 1u : 0u);
  if (c.message) {
    EXPECT_EQ(reports[0].id, c.message);
  }
}

// The rule holds in both directions: a printer clock refuses a follower, and it is refused itself
// once the list has an entry. Both give the same message.
INSTANTIATE_TEST_SUITE_P(ObjectWizards, JoinVariables,
                         ::testing::Values(JoinCase{"TwoPrompted", false, false, 0},
                                           JoinCase{"NothingAfterAClock", true, false, 1518},
                                           JoinCase{"NoClockAfterOthers", false, true, 1518}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VariablePages, APrinterClockMayBeTheOnlyEntry) {
  offer("Clock", true);
  choose("Clock");
  EXPECT_TRUE(controls().AddEnabled);
  wizard->LFAddClicked();
  EXPECT_EQ(controls().Joined.GetCount(), 1);
  EXPECT_FALSE(controls().AddEnabled) << "a listed object is not added twice";
  // Called although the button is grey: the handler checks for itself that the object is already
  // listed, and does so without a message.
  wizard->LFAddClicked();
  EXPECT_EQ(controls().Joined.GetCount(), 1);
  EXPECT_TRUE(reports.empty());
}

TEST_F(VariablePages, LinesMoveWithTheirVariables) {
  const TVar* a = offer("A", false);
  const TVar* b = offer("B", false);
  const TVar* cc = offer("C", false);
  for (const char* name : {"A", "B", "C"}) {
    choose(name);
    wizard->LFAddClicked();
  }
  TComboBoxData& joined = controls().Joined;
  // The handlers work on the selected line, and LFVarListSelChange() sets the buttons from it. The
  // middle of three lines is the one position from which both moves are possible.
  joined.Selection = 1;
  wizard->LFVarListSelChange();
  EXPECT_TRUE(controls().UpEnabled && controls().DownEnabled && controls().RemoveEnabled);

  wizard->LFUpClicked();
  EXPECT_EQ(joined.Strings, (std::vector<QString>{"B", "A", "C"}));
  // Names and IDs have to move together, since the variable is made from the IDs; a move of the
  // names alone would join in another order than the list shows. The selection follows the moved
  // line to the top, where Up is no longer possible.
  EXPECT_EQ(joined.ItemDatas, (std::vector<std::int32_t>{b->ID, a->ID, cc->ID}));
  EXPECT_EQ(joined.Selection, 0);
  EXPECT_FALSE(controls().UpEnabled);

  joined.Selection = 2;
  wizard->LFDownClicked();
  EXPECT_EQ(joined.Selection, 2) << "the last line stays";
  // Removes the selected last line, C. Nothing can be removed afterwards until a line is selected
  // again.
  wizard->LFRemClicked();
  EXPECT_EQ(joined.Strings, (std::vector<QString>{"B", "A"}));
  EXPECT_FALSE(controls().RemoveEnabled);
  choose("C");
  EXPECT_TRUE(controls().AddEnabled) << "a removed object can be added again";
}

// The separator edit is open only while the custom separator is chosen, so both directions are
// checked. The currency lists open in the same manner through RBFormatClicked().
TEST_F(VariablePages, TheCustomSeparatorAndCurrencyListsFollowTheirChoices) {
  controls().SeparatorCustom = 1;
  wizard->LFCustomClicked();
  EXPECT_TRUE(controls().CustomSeparatorEnabled);
  controls().SeparatorCustom = 0;
  wizard->LFCustomClicked();
  EXPECT_FALSE(controls().CustomSeparatorEnabled);
  controls().Currency = 1;
  wizard->RBFormatClicked();
  EXPECT_TRUE(controls().CurrencyListsEnabled);
}

// --- Objects list --------------------------------------------------------------------------------

class ObjectsList : public TextFixture {};

// Of the four other objects two are offered. Rfid is left out for the source of its contents and
// Made because it depends on the edited text; Edited itself is not listed either. The rest keep
// the order in which they were added to the label.
TEST_F(ObjectsList, OffersTheOtherObjectsGivingFixedTextsAVariable) {
  TText* edited = addText(TVoraContents("Mine"));
  edited->Name = "Edited";
  TText* fixed = addText(TVoraContents("AB"));
  fixed->Name = "Fixed";
  TText* rfid = addText(TVoraContents("Tag"));
  rfid->Name = "Rfid";
  rfid->ContentsSource = TObject::kRFIDContents;
  TVar* prompted = label.GetVariables().CreatePrompted("Asked");
  TText* asked = addText(TVoraContents("x"));
  asked->Name = "Asked";
  asked->LinkVariable(prompted);
  // A text made from the edited text's own variable cannot feed it.
  TVar* own = label.GetVariables().CreatePrompted("Own");
  edited->LinkVariable(own);
  TVar* joined = label.GetVariables().Create("Joined");
  joined->InputType = InputFunctionOutput;
  auto* concat = new TConcOperator(&label, 1, label.GetVariables(), false);
  label.GetOperators().Add(concat);
  ASSERT_EQ(concat->AddOutputVar(joined), 0);
  // Closes the chain that the list must recognise: Own feeds the operator, the operator feeds
  // Joined, and Made shows Joined. Offering Made to Edited would let a variable depend on itself.
  ASSERT_EQ(concat->AppendVar(own), 0);
  TText* made = addText(TVoraContents("y"));
  made->Name = "Made";
  made->LinkVariable(joined);

  TTextWizardModel wizard(*edited, true, false);
  wizard.SetupWindow();
  const TComboBoxData& objects = wizard.Controls.Objects;
  EXPECT_EQ(objects.Strings, (std::vector<QString>{"Fixed", "Asked"}));
  EXPECT_EQ(objects.Selection, 0);

  // Opening the wizard gave this text a second variable, because a list entry needs an ID to refer
  // to. It takes the object's name, the contents "AB" as its value and their length, 2; Asked
  // already had a variable and is listed with that one.
  TVar* kept = fixed->GetSecondVariable();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(objects.ItemDatas[0], kept->ID);
  EXPECT_EQ(kept->LongName, QByteArray("Fixed"));
  EXPECT_EQ(kept->DefaultValue.GetWide(), QStringLiteral("AB"));
  EXPECT_EQ(kept->Length, 2);
  EXPECT_EQ(objects.ItemDatas[1], prompted->ID);

  wizard.CmCancel();
  EXPECT_EQ(label.GetVariables().FindByID(kept->ID), kept) << "the fixed-value variable stays after Cancel";
  // An object that is not offered gets no variable either, so opening the wizard leaves it
  // unchanged.
  EXPECT_EQ(rfid->GetSecondVariable(), nullptr);
}

}  // namespace
