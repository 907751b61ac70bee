// The object wizards' frame on a real label: the page a text wizard opens on and the history Prev
// walks back through, the page graph with its Next rules, the help topics and headings of the
// variable pages, and the show-mode bits saved in the registry.
#include "core/OutsideServerSettings.h"
#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "platform/Registry.h"
#include "support/ObjectFixture.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/CurrentVariableType.h"
#include "wizards/TEllipseWizardModel.h"
#include "wizards/TRectWizardModel.h"
#include "wizards/TTextWizardModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Page = TVariableObjectWizard::Page;

// What the text's variable is.
enum class VarKind { None, Prompted, Counter, Clock, Database, Currency, Concatenated, OtherFunction };

// The tests work on one text object: giveVariable() links a variable to it, then open() builds the
// wizard and sets up its window. CurrentVariableType and DeskTop.nWizardUsage are globals that the
// tests write, so their values are kept here and put back after each test; otherwise a preset kind
// or a show-mode bit would leak into the next one.
class TextWizardFrame : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    savedType = CurrentVariableType;
    savedUsage = DeskTop.nWizardUsage;
    text = addTextObject("Text1");
  }
  void TearDown() override {
    CurrentVariableType = savedType;
    DeskTop.nWizardUsage = savedUsage;
    ObjectFixture::TearDown();
  }

  // Has to run before open(), because the wizard picks its start page while it is set up.
  // VarKind::None creates nothing and leaves the text unlinked. The return type must stay void, as
  // ASSERT_EQ leaves the function with a plain return.
  void giveVariable(VarKind kind) {
    if (kind == VarKind::None)
      return;
    TVar* var = label.GetVariables().Create("Var1");
    switch (kind) {
    case VarKind::Prompted: var->InputType = InputPrompted; break;
    // Shares the input type with Prompted; the increment type alone tells the two apart and moves
    // the start from the prompt page to the counter page.
    case VarKind::Counter:
      var->InputType = InputPrompted;
      var->IncrementType = 1;
      break;
    case VarKind::Clock: var->InputType = InputPrinterClock; break;
    case VarKind::Database: var->InputType = InputDatabaseField; break;
    // A function output like the two cases after it, but the money picture makes the wizard open
    // on the prompt page instead of the general page.
    case VarKind::Currency:
      var->InputType = InputFunctionOutput;
      var->Set_PictureType(PictureMoney);
      break;
    case VarKind::Concatenated: {
      var->InputType = InputFunctionOutput;
      // The label gets the operator first, then the variable becomes its output. That tie sends
      // the start to the linked page, where a bare function output stays on the general page.
      auto* concat = new TConcOperator(&label, 1, label.GetVariables(), false);
      label.GetOperators().Add(concat);
      ASSERT_EQ(concat->AddOutputVar(var), 0);
      break;
    }
    default: var->InputType = InputFunctionOutput; break;
    }
    text->LinkVariable(var);
  }

  // Takes preset before editing, while the constructor wants editing first. Each call replaces the
  // wizard, so a reference from an earlier call is dead afterwards.
  TTextWizardModel& open(bool preset, bool editing = false) {
    wizard = std::make_unique<TTextWizardModel>(*text, editing, preset);
    wizard->SetupWindow();
    return *wizard;
  }

  // Reads the preference back from the registry, not from DeskTop, so that a saved value can be
  // told from one changed in memory. The result is empty when the key cannot be opened.
  static std::optional<RegistryValue> savedWizardUsage() {
    auto key = RegistryKey::open(RegistryRoot::CurrentUser, QString(kPreferencesRoot) + "\\GUIProfile",
                                 RegistryKey::Access::Read, false);
    return key ? key->value("WizardUsage") : std::nullopt;
  }

  TText* text = nullptr;
  std::unique_ptr<TTextWizardModel> wizard;
  int savedType = kNoVariableType;
  std::uint32_t savedUsage = 0;
};

// --- Start page and history ----------------------------------------------------------------------

struct StartCase {
  // Becomes part of the test's name, so within a suite it must be unique and made of letters,
  // digits or underscores, as GoogleTest demands.
  const char* name;
  VarKind var;
  bool preset;
  // Written to CurrentVariableType before the wizard opens. The cases use 1 for prompted, 2 for
  // counter, 3 for date, 4 for time, 5 for database and 6 for linked.
  int presetKind;
  int startPage;
  // Pages passed before the start page, oldest first.
  std::vector<int> history;
};

class TextWizardStart : public TextWizardFrame, public ::testing::WithParamInterface<StartCase> {};

// Both inputs of the choice, the variable and the global kind, are in place before the wizard is
// set up. In VariableBeforePresetKind a counter variable meets preset kind 4: the wizard opens on
// the counter page, not the date and time page, with history {0, 1}, and two Prev clicks lead to
// page 1 and then page 0.
TEST_P(TextWizardStart, OpensOnThePageOfTheVariableWithItsHistory) {
  const StartCase& c = GetParam();
  giveVariable(c.var);
  CurrentVariableType = c.presetKind;
  TTextWizardModel& w = open(c.preset);
  EXPECT_EQ(w.GetCurrentPage(), c.startPage);
  EXPECT_EQ(w.GetHistory(), c.history);
  // Prev walks back through the history.
  for (auto page = c.history.rbegin(); page != c.history.rend(); ++page) {
    // One click per history entry, from the newest to the oldest; a case with an empty history
    // skips the loop and checks the start page alone.
    w.PrevClicked();
    EXPECT_EQ(w.GetCurrentPage(), *page);
  }
}

INSTANTIATE_TEST_SUITE_P(
    ObjectWizards, TextWizardStart,
    ::testing::Values(
        // The object's variable decides, whatever the preset.
        StartCase{"Prompted", VarKind::Prompted, false, kNoVariableType, Page::PromptPage, {0}},
        StartCase{"CounterSkipsTheVarsPage", VarKind::Counter, false, kNoVariableType, Page::CounterPage, {0}},
        StartCase{"Clock", VarKind::Clock, false, kNoVariableType, Page::DateTimePage, {0}},
        StartCase{"DatabaseField", VarKind::Database, false, kNoVariableType, Page::DatabasePage, {0}},
        StartCase{"CurrencyConversion", VarKind::Currency, false, kNoVariableType, Page::PromptPage, {0}},
        StartCase{"Concatenation", VarKind::Concatenated, false, kNoVariableType, Page::LinkedPage, {0}},
        StartCase{"OtherFunctionStaysOnTheGeneralPage", VarKind::OtherFunction, false, kNoVariableType,
                  Page::GeneralPage, {}},
        StartCase{"VariableBeforePresetKind", VarKind::Counter, true, 4, Page::CounterPage, {0, 1}},
        // Without a variable the preset kind decides; a preset start passes through page 1.
        StartCase{"PresetPrompted", VarKind::None, true, 1, Page::PromptPage, {0, 1}},
        StartCase{"PresetCounter", VarKind::None, true, 2, Page::CounterPage, {0, 1}},
        StartCase{"PresetDate", VarKind::None, true, 3, Page::DateTimePage, {0, 1}},
        StartCase{"PresetTime", VarKind::None, true, 4, Page::DateTimePage, {0, 1}},
        StartCase{"PresetDatabase", VarKind::None, true, 5, Page::DatabasePage, {0, 1}},
        StartCase{"PresetLinked", VarKind::None, true, 6, Page::LinkedPage, {0, 1}},
        StartCase{"PresetNoneChoosesOnPageOne", VarKind::None, true, kNoVariableType, Page::VarsPage, {0}},
        StartCase{"KindSetButNotPreset", VarKind::None, false, 2, Page::GeneralPage, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The wizard is opened a second time after the variable is unlinked, so the second answer comes
// from a fresh setup and not from what the first wizard found.
TEST_F(TextWizardFrame, OnlyAnOtherFunctionsResultIsShownAsSuch) {
  giveVariable(VarKind::OtherFunction);
  EXPECT_TRUE(open(false).ShowsFunctionResult());
  text->LinkVariable(nullptr);
  EXPECT_FALSE(open(false).ShowsFunctionResult());
}

// --- Page graph ----------------------------------------------------------------------------------

struct NextCase {
  const char* name;
  TVariableChoices choices;
  int page;
  int nextPage;  // where Next goes; the page itself when Next is disabled
};

class TextWizardNext : public TextWizardFrame, public ::testing::WithParamInterface<NextCase> {};

// The choices are assigned after setup, replacing what the wizard read from the text, and
// SelectPage jumps straight to the page under test. NextClicked is called even where Next is
// disabled: the click must then leave the page as it is.
TEST_P(TextWizardNext, FollowsTheChoices) {
  const NextCase& c = GetParam();
  TTextWizardModel& w = open(false);
  w.Choices = c.choices;
  w.SelectPage(c.page);
  EXPECT_EQ(w.IsNextEnabled(), c.nextPage != c.page);
  EXPECT_TRUE(w.IsFinishEnabled()) << "Finish is allowed on every page";
  w.NextClicked();
  EXPECT_EQ(w.GetCurrentPage(), c.nextPage);
}

// Sets one member and leaves the others at their defaults. kVariable likewise names no kind, which
// is why it leads from the vars page to the date and time page.
constexpr TVariableChoices kFixed{.Fixed = 1};
constexpr TVariableChoices kVariable{.Variable = 1};

// A case whose two pages are equal expects Next to be disabled. Read in sequence, the counter
// cases give the longest way: general, vars, counter, second counter page, advanced.
INSTANTIATE_TEST_SUITE_P(
    ObjectWizards, TextWizardNext,
    ::testing::Values(NextCase{"FixedContentsHaveNoNext", kFixed, Page::GeneralPage, Page::GeneralPage},
                      NextCase{"VariableContentsGoToTheKinds", kVariable, Page::GeneralPage, Page::VarsPage},
                      NextCase{"Counter", {.Variable = 1, .Counter = 1}, Page::VarsPage, Page::CounterPage},
                      NextCase{"Prompted", {.Variable = 1, .Prompted = 1}, Page::VarsPage, Page::PromptPage},
                      NextCase{"Linked", {.Variable = 1, .Linked = 1}, Page::VarsPage, Page::LinkedPage},
                      NextCase{"Database", {.Variable = 1, .Database = 1}, Page::VarsPage, Page::DatabasePage},
                      NextCase{"Date", {.Variable = 1, .Date = 1}, Page::VarsPage, Page::DateTimePage},
                      NextCase{"NoKindChosenMeansTheClock", kVariable, Page::VarsPage, Page::DateTimePage},
                      NextCase{"CounterGoesOnToItsSecondPage", kVariable, Page::CounterPage,
                               Page::CounterAdvancedPage},
                      NextCase{"PromptToAdvanced", kVariable, Page::PromptPage, Page::AdvancedPage},
                      NextCase{"SecondCounterPageToAdvanced", kVariable, Page::CounterAdvancedPage,
                               Page::AdvancedPage},
                      NextCase{"ClockToAdvanced", kVariable, Page::DateTimePage, Page::AdvancedPage},
                      NextCase{"DatabaseToAdvanced", kVariable, Page::DatabasePage, Page::AdvancedPage},
                      NextCase{"LinkedToAdvanced", kVariable, Page::LinkedPage, Page::AdvancedPage},
                      NextCase{"AdvancedIsTheLast", kVariable, Page::AdvancedPage, Page::AdvancedPage}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Help topics and headings --------------------------------------------------------------------

struct HelpCase {
  const char* name;
  int page;
  TVariableChoices choices;
  int topic;
  // Where this is 0, the expected title is looked up in PageTable() by page number.
  int heading;  // 0: the page's own
};

class TextWizardHelp : public TextWizardFrame, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(TextWizardHelp, AddsThePagesOffset) {
  const HelpCase& c = GetParam();
  TTextWizardModel& w = open(false);
  // Entry i holds 10 + i, so the value found in a heading tells which entry was taken.
  w.SetPageValues({10, 11, 12, 13, 14, 15, 16, 17, 18});
  w.Choices = c.choices;
  w.SelectPage(c.page);
  EXPECT_EQ(w.GetHelpTopic(), c.topic);
  const tagV3WIZSECTION heading = w.GetV3Controls(c.page);
  EXPECT_EQ(heading.title, c.heading ? c.heading : TTextWizardModel::PageTable()[size_t(c.page)].heading);
  // The date and time page has two entries, 5 for a date and 6 otherwise, so with Date chosen the
  // expected value is 10 + 5 = 15, and 16 with Time or neither. The database page uses entry 7,
  // giving 17; the remaining pages use their own number.
  const int valueIndex = c.page == Page::DateTimePage ? (c.choices.Date ? 5 : 6)
                         : c.page == Page::DatabasePage ? 7
                                                        : c.page;
  EXPECT_EQ(heading.value, 10 + valueIndex);
}

// The same page changes its topic with the choices: the date and time page gives 63 with neither
// choice, 66 with Time and 67 with Date. A Date choice also moves the database page to 67, though
// its heading stays the page's own.
INSTANTIATE_TEST_SUITE_P(ObjectWizards, TextWizardHelp,
                         ::testing::Values(HelpCase{"General", Page::GeneralPage, {}, 63, 0},
                                           HelpCase{"CounterAdvancedTime", Page::CounterAdvancedPage, {.Time = 1}, 64, 0},
                                           HelpCase{"CounterAdvanced", Page::CounterAdvancedPage, {}, 63, 0},
                                           HelpCase{"Date", Page::DateTimePage, {.Date = 1}, 67, 1426},
                                           HelpCase{"Time", Page::DateTimePage, {.Time = 1}, 66, 1428},
                                           HelpCase{"NeitherShowsTheTimeHeading", Page::DateTimePage, {}, 63, 1428},
                                           HelpCase{"DatabaseWithDate", Page::DatabasePage, {.Date = 1}, 67, 0},
                                           HelpCase{"Advanced", Page::AdvancedPage, {}, 65, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWizardFrame, PagesTakeTheirTemplatesAndHelpIdsForTheRun) {
  const std::vector<std::int32_t> templates{1521, 1522, 1524, 1523, 1523, 1525, 1526, 1564, 1527, 1591};
  EXPECT_EQ(open(false, false).GetTemplateList(), templates);
  EXPECT_EQ(wizard->GetPageHelpId(Page::AdvancedPage), 7544);
  // This call replaces the wizard, so the general page's id in the next line is asked of the
  // editing wizard. The advanced page changes its id with editing, from 7544 to 8021.
  EXPECT_EQ(open(false, true).GetPageHelpId(Page::AdvancedPage), 8021);
  EXPECT_EQ(wizard->GetPageHelpId(Page::GeneralPage), 7541);

  TRectangle* box = addShape(TLRect(3000, 1000, 5000, 2000));
  EXPECT_EQ(TRectWizardModel(*box, false).GetPageTemplate(0), TShapeWizardModel::kNewTemplate);
  EXPECT_EQ(TRectWizardModel(*box, true).GetPageTemplate(0), TShapeWizardModel::kEditTemplate);
}

// --- Show mode -----------------------------------------------------------------------------------

struct ShowModeCase {
  const char* name;
  int kind;
  // The bit of DeskTop.nWizardUsage that belongs to this kind of object; set means that its
  // show-mode box is off.
  std::uint32_t bit;
};

// The preferences are written to a registry of the test's own.
class ObjectWizardShowMode : public TextWizardFrame, public ::testing::WithParamInterface<ShowModeCase> {
protected:
  // The base fixture runs first so that it keeps the usage bits before a test changes them. The
  // environment variable is set before bLoaded, and TearDown() undoes the two in reverse, so
  // bLoaded is true just while the registry is redirected.
  void SetUp() override {
    TextWizardFrame::SetUp();
    ASSERT_TRUE(registry.isValid());
    setenv("TANDREL_USER_CONFIG_DIR", QFile::encodeName(registry.path()).constData(), 1);
    DeskTop.bLoaded = true;
  }
  void TearDown() override {
    DeskTop.bLoaded = false;
    unsetenv("TANDREL_USER_CONFIG_DIR");
    TextWizardFrame::TearDown();
  }

  // The casts are unchecked, so the object must be of the kind the parameter names. An ellipse is
  // a TRectangle too, which is why both shapes are cast to the same type.
  std::unique_ptr<TObjectWizard> make(TObject& object) {
    switch (GetParam().kind) {
    case TObject::KindRectangle: return std::make_unique<TRectWizardModel>(static_cast<TRectangle&>(object), false);
    case TObject::KindEllipse: return std::make_unique<TEllipseWizardModel>(static_cast<TRectangle&>(object), false);
    default: return std::make_unique<TTextWizardModel>(static_cast<TText&>(object), false, false);
    }
  }
  QTemporaryDir registry;
};

TEST_P(ObjectWizardShowMode, TheBoxSwitchesItsBitAndSavesItAtOnce) {
  const ShowModeCase& c = GetParam();
  TObject* object = c.kind == TObject::KindText ? static_cast<TObject*>(addTextObject("Object1"))
                                                : addShape(TLRect(3000, 1000, 5000, 2000), false, false,
                                                           c.kind == TObject::KindEllipse);
  // Starts with the case's bit cleared. For text, 935 & ~2 is 933 and switching the box off gives
  // 935; for a rectangle bit 8 is not in 935, so the value goes from 935 to 943, and for an
  // ellipse from 935 to 951.
  DeskTop.nWizardUsage = 935u & ~c.bit;
  std::unique_ptr<TObjectWizard> w = make(*object);
  w->SetupWindow();

  w->CBShowModeClicked(false);
  w->CmCancel();
  EXPECT_EQ(w->GetResult(), TWizzardFlow::kResultCancel);
  EXPECT_EQ(DeskTop.nWizardUsage, 935u | c.bit) << "cancel keeps the choice";
  // Stops here if nothing was saved, because the next line dereferences the optional.
  ASSERT_TRUE(savedWizardUsage().has_value());
  EXPECT_EQ(savedWizardUsage()->number, 935u | c.bit);

  // A second wizard turns the box on again without setup, Finish or Cancel, so the click by itself
  // must clear the bit both in memory and in the registry.
  w = make(*object);
  w->CBShowModeClicked(true);
  EXPECT_EQ(DeskTop.nWizardUsage, 935u & ~c.bit);
  EXPECT_EQ(savedWizardUsage()->number, 935u & ~c.bit);
}

INSTANTIATE_TEST_SUITE_P(ObjectWizards, ObjectWizardShowMode,
                         ::testing::Values(ShowModeCase{"Text", TObject::KindText, 2},
                                           ShowModeCase{"Rectangle", TObject::KindRectangle, 8},
                                           ShowModeCase{"Ellipse", TObject::KindEllipse, 16}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
