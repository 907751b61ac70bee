// The text wizard's Finish on a real label with the shipped formats (optionally on a shipped
// virtual label printer): the variable it makes of the pages, the checks that refuse it, the fixed
// value a text keeps, the font with its size rules, and the response table that routes the
// controls' notifications.
#include "core/ResourceModule.h"
#include "functions/TConcOperator.h"
#include "support/LabelPrinter.h"
#include "support/LabelRecordStreams.h"
#include "support/TextFixture.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/CurrentVariableType.h"
#include "wizards/TTextWizardModel.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Exchanges global state for the length of one test. Wizard and edited text live in the fixture,
// so the references open() and editedText() hand out stay good until the next call or TearDown.
class TextWizardFinish : public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    // savedFormats is empty at this point, so the swap parks the global formats in the fixture and
    // leaves an empty global list for the shipped file to fill. TearDown swaps back, which keeps
    // one test's formats out of the next.
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    // The label is there before the shipped formats are loaded, so it has to be updated after the
    // load and before a wizard is opened on it.
    label.UpdateFormats();
    savedType = CurrentVariableType;
  }
  void TearDown() override {
    CurrentVariableType = savedType;
    // The wizard works on the text by reference. Members are destroyed in reverse order, which
    // would free detached before wizard; the explicit reset ends the wizard while its text still
    // exists.
    wizard.reset();
    savedFormats.swap(GlobFormats);
    TextFixture::TearDown();
  }

  // Opens the wizard and runs SetupWindow, as the tests expect the pages to be filled from the
  // text before they change them. The returned reference dies with the next open() or
  // wizard.reset(). Anything the wizard reads on opening, such as the text's variable or
  // CurrentVariableType, must be set before this call.
  TTextWizardModel& open(TText& text, bool preset = false) {
    wizard = std::make_unique<TTextWizardModel>(text, true, preset);
    wizard->SetupWindow();
    return *wizard;
  }

  // A text named so, detached from the label as the label's editing has it while its wizard runs.
  TText* editedText(const QByteArray& name, const char* contents = "") {
    TText* text = addText(TVoraContents(contents));
    text->Name = name;
    label.DetachObject(text, false);
    // The fixture owns the text from here on, because the label no longer holds it. A second
    // editedText() in the same test frees the first text, so a wizard still open on that one has
    // to be reset before.
    detached.reset(text);
    return text;
  }

  std::unique_ptr<TTextWizardModel> wizard;
  std::unique_ptr<TText> detached;
  TFormats savedFormats;
  int savedType = kNoVariableType;
};

TEST_F(TextWizardFinish, FixedContentsGiveTheTextAFixedValueNamedAfterIt) {
  TText* text = editedText("Price");
  TTextWizardModel& w = open(*text);
  // The tests write the transfer record directly, standing in for what a user types; FinishClicked
  // then reads it.
  w.Xfer.Contents = TVoraContents(QStringLiteral("abc"));
  w.Xfer.ObjectName = QStringLiteral("Price");

  w.FinishClicked();
  ASSERT_TRUE(w.IsClosed());
  // A fixed value is kept as the text's second variable, apart from the one GetVariable() returns
  // for variable contents. It is nonetheless registered in the label under its ID, takes the
  // object's name, and gets its length from the contents: "abc" gives 3.
  TVar* fixed = text->GetSecondVariable();
  ASSERT_NE(fixed, nullptr);
  ASSERT_NE(dynamic_cast<TPromptVar*>(fixed), nullptr);
  EXPECT_EQ(label.GetVariables().FindByID(fixed->ID), fixed);
  EXPECT_EQ(fixed->DefaultValue.GetWide(), QStringLiteral("abc"));
  EXPECT_EQ(fixed->Length, 3);
  EXPECT_EQ(fixed->Get_DefType(), TPromptVar::kFixedDefault);
  EXPECT_EQ(fixed->LongName, QByteArray("Price"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("abc"));
}

// Text typed outside the program's code page (CJK and an emoji) keeps every character through
// Finish, its fixed value, a save and a reopen, and prints as typed, not as "?".
TEST_F(TextWizardFinish, TextOutsideTheCodePageIsKeptSavedAndPrinted) {
  // Four characters but five UTF-16 units, since the emoji takes a surrogate pair. Code that cut
  // or converted unit by unit would show up in the comparisons below.
  const QString typed = QStringLiteral("\u6F22\u5B57 \U0001F600");
  // Prints the contents on a label and printer of its own, with font and position fixed, so two
  // pages can differ only through their contents.
  const auto printed = [](const QString& contents) {
    TLabel printedLabel;
    LabelPrinter printer;
    printer.bind(printedLabel);
    auto* shown = new TText(&printedLabel, printedLabel.IncObjectCount(), 100, 100);
    shown->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    shown->Contents = TVoraContents(contents);
    printedLabel.AttachObject(shown);
    shown->GetLimits();
    shown->SetupSizes(false);
    shown->Update();
    printer.printPage(printedLabel);
    return printer.lastPage();
  };
  // The label saves the printer it is bound to, which it binds again on opening.
  label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
  label.ChangePrinter(false, false, true);
  // Drops whatever the change of printer reported, so that the check after Finish sees the
  // wizard's reports alone.
  reports.clear();
  TText* text = editedText("Kanji");
  TTextWizardModel& w = open(*text);
  w.Xfer.Contents = TVoraContents(typed);
  w.Xfer.ObjectName = QStringLiteral("Kanji");
  w.FinishClicked();
  ASSERT_TRUE(w.IsClosed());
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(text->Contents.GetWide(), typed);
  ASSERT_NE(text->GetSecondVariable(), nullptr);
  EXPECT_EQ(text->GetSecondVariable()->DefaultValue.GetWide(), typed);

  // release() ends the fixture's ownership as the text goes back to the label; otherwise detached
  // would delete an object that is still attached. The text has to be attached again here or the
  // label would be saved without it.
  label.AttachObject(detached.release());
  LabelRecordStreams saved;
  saved.write([&](TIO& io) { ASSERT_TRUE(label.Save(io)); });
  TLabel reopened;
  ASSERT_TRUE(saved.read<bool>([&](TIO& io) { return reopened.Load(io); }));
  ASSERT_EQ(reopened.GetObjects().size(), 1u);
  const auto* read = dynamic_cast<const TText*>(reopened.GetObjects().front());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Contents.GetWide(), typed);

  // Compares the reloaded text's page with a page of question marks in the same places, which is
  // what a lossy conversion would print. The null check comes first because a missing page would
  // also differ from that one and let the comparison pass.
  const QImage page = printed(read->Contents.GetWide());
  ASSERT_FALSE(page.isNull());
  EXPECT_NE(page, printed(QStringLiteral("?? ?")));
}

// A printer font that takes only its code page's characters says so at Finish; the text keeps
// what was typed.
TEST_F(TextWizardFinish, APrinterFontThatCannotPrintTheTextSaysSo) {
  // The order matters: the printer is bound, its capabilities are read, and only then is the text
  // laid out, since the layout decides whether bPrinterFont is set.
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  label.GetSupervisor().ReadCapabilities(*label.GetPrnDC());
  // The accented Latin word fits the font's code page and passes silently, while the two CJK
  // characters bring the message. It is a warning and no refusal: the wizard closes in both rounds
  // and the contents stay as typed.
  for (const auto& [contents, warned] : {std::pair{QStringLiteral("Caf\u00E9"), false},
                                         std::pair{QStringLiteral("\u6F22\u5B57"), true}}) {
    SCOPED_TRACE(contents.toStdString());
    reports.clear();
    TText* text = editedText("Shelf");
    text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
    layOut(*text);
    ASSERT_TRUE(text->bPrinterFont);
    ASSERT_FALSE(text->FontFlags & TText::kUnicodeFont);
    TTextWizardModel& w = open(*text);
    w.Xfer.Contents = TVoraContents(contents);
    w.Xfer.ObjectName = QStringLiteral("Shelf");
    w.FinishClicked();
    EXPECT_TRUE(w.IsClosed());
    EXPECT_EQ(reportedIds(), warned ? std::vector<qint32>{TTextWizardModel::kUnprintableCharacters}
                                    : std::vector<qint32>{});
    EXPECT_EQ(text->Contents.GetWide(), contents);
    // The next round's editedText() frees this text, so the wizard that refers to it goes first.
    wizard.reset();
  }
}

struct NameCase {
  const char* name;
  const char* other;   // another object of the label
  const char* chosen;  // the name typed in the wizard
  bool linkedWithoutVariables;
  int refusal;         // 0: Finish closes
};

class TextWizardNames : public TextWizardFinish, public ::testing::WithParamInterface<NameCase> {};

TEST_P(TextWizardNames, RefuseWhatWouldBeAmbiguous) {
  const NameCase& c = GetParam();
  // This object stays attached to the label while the edited text is detached, so the edited
  // text's own name "Mine" is free to be kept and only the other object can clash.
  addText(TVoraContents("x"))->Name = c.other;
  TText* text = editedText("Mine", "abc");
  TTextWizardModel& w = open(*text);
  w.Xfer.ObjectName = QString::fromLatin1(c.chosen);
  if (c.linkedWithoutVariables)
    w.Choices = {.Variable = 1, .Linked = 1};

  w.FinishClicked();
  EXPECT_EQ(w.IsClosed(), c.refusal == 0);
  if (c.refusal) {
    // Comparing the whole list also shows that a refused Finish reports once and does not go on to
    // further messages.
    EXPECT_EQ(reportedIds(), std::vector<qint32>{c.refusal});
  }
}

// "LABEL" clashes with "Label", so names are compared without regard to case; "Labels" is
// accepted, so a common beginning is no clash. The linked case uses a valid name and leaves the
// joined list empty, which makes the empty list the sole reason for its refusal.
INSTANTIATE_TEST_SUITE_P(ObjectWizards, TextWizardNames,
                         ::testing::Values(NameCase{"OtherCase", "Label", "LABEL", false, 1291},
                                           NameCase{"Empty", "Label", "", false, 1293},
                                           NameCase{"LinkedWithoutVariables", "Label", "Mine", true, 1292},
                                           NameCase{"Distinct", "Label", "Labels", false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWizardFinish, APresetCounterBecomesAPromptedVariableThatCounts) {
  // Read when the wizard opens with preset on, so it is set before open(). The value 2 brings up
  // the counter page with Variable and Counter already chosen, without a click. TearDown restores
  // the global.
  CurrentVariableType = 2;
  TText* text = editedText("Serial");
  TTextWizardModel& w = open(*text, true);
  EXPECT_EQ(w.GetCurrentPage(), TVariableObjectWizard::CounterPage);
  EXPECT_EQ(w.GetHistory(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(w.Choices.Counter && w.Choices.Variable);
  w.Controls.StartValue = QStringLiteral("1");
  w.Controls.CounterLength = 4;
  w.Controls.Step = 2;

  w.FinishClicked();
  ASSERT_TRUE(w.IsClosed()) << testing::PrintToString(reportedIds());
  auto* var = dynamic_cast<TPromptVar*>(text->GetVariable());
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(label.GetVariables().FindByID(var->ID), var);
  EXPECT_EQ(var->LongName, QByteArray("Serial"));
  EXPECT_EQ(var->DefaultValue.GetWide(), QStringLiteral("1"));
  EXPECT_EQ(var->Get_DefType(), TPromptVar::kFixedDefault);
  EXPECT_EQ(var->IncrementType, 1);
  EXPECT_EQ(var->IncStep.StepInt, 2);
  // The length comes from the page's counter length, not from the start value, which has one
  // character.
  EXPECT_EQ(var->Length, 4);
  EXPECT_EQ(var->Get_FormatID(), 1) << "the numeric format takes the start value";
  EXPECT_EQ(var->UseCount, 1);
}

// Both texts link the same variable, which gives two uses. Finish with a fixed value removes only
// the edited text's use, so the count falls to 1 and the variable stays registered in the label.
TEST_F(TextWizardFinish, AVariableOtherObjectsShowStaysWhenTheTextLetsItGo) {
  TVar* shared = label.GetVariables().CreatePrompted("Shared");
  addText(TVoraContents("x"))->LinkVariable(shared);
  TText* text = editedText("Mine");
  text->LinkVariable(shared);
  TTextWizardModel& w = open(*text);
  ASSERT_EQ(w.GetCurrentPage(), TVariableObjectWizard::PromptPage);
  // Assigning a whole Choices record puts every choice not named here back to its default, so the
  // prompted choice made on opening is gone as well.
  w.Choices = {.Fixed = 1};
  w.Xfer.Contents = TVoraContents(QStringLiteral("own"));

  w.FinishClicked();
  ASSERT_TRUE(w.IsClosed());
  EXPECT_EQ(text->GetVariable(), nullptr);
  EXPECT_EQ(label.GetVariables().FindByID(shared->ID), shared);
  EXPECT_EQ(shared->UseCount, 1);
}

TEST_F(TextWizardFinish, AVariableOnlyTheTextShowedLeavesTheLabel) {
  TVar* own = label.GetVariables().CreatePrompted("Own");
  TText* text = editedText("Mine");
  text->LinkVariable(own);
  TTextWizardModel& w = open(*text);
  w.Choices = {.Fixed = 1};
  w.Xfer.Contents = TVoraContents(QStringLiteral("own"));

  // The text was the variable's only user, so Finish removes it from the label. The pointer own is
  // not used after this call.
  w.FinishClicked();
  ASSERT_TRUE(w.IsClosed());
  // The fixed value the text now keeps may take the freed ID: the name tells the two apart.
  EXPECT_EQ(label.GetVariables().FindByName("Own"), nullptr);
  ASSERT_NE(text->GetSecondVariable(), nullptr);
  EXPECT_EQ(text->GetSecondVariable()->LongName, QByteArray("Mine"));
}

TEST_F(TextWizardFinish, AnEmptyPageShowsItselfAndKeepsTheWizardOpen) {
  TText* text = editedText("Mine");
  TTextWizardModel& w = open(*text);
  w.Choices = {.Variable = 1, .Counter = 1};
  w.Controls.StartValue.clear();

  w.FinishClicked();
  EXPECT_FALSE(w.IsClosed());
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TTextWizardModel::kStartEmpty});
  // Finish itself turns to the page with the missing value, so the user lands where the start
  // value has to be typed. No variable has been given to the text by then.
  EXPECT_EQ(w.GetCurrentPage(), TVariableObjectWizard::CounterPage);
  EXPECT_EQ(text->GetVariable(), nullptr);
}

// --- Printer-side counting -----------------------------------------------------------------------

TEST_F(TextWizardFinish, TwoAcrossCannotBeCountedByThePrinter) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  label.GetSupervisor().ReadCapabilities(*label.GetPrnDC());
  TText* text = editedText("Serial", "1");
  text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
  layOut(*text);
  ASSERT_TRUE(text->bPrinterFont);
  // Two labels side by side do not stop the wizard from offering printer counting, as
  // CanHWIncrement() below is still true. The refusal comes only at Finish.
  label.GetSettings().WebX = 2;
  TTextWizardModel& w = open(*text);
  w.Choices = {.Variable = 1, .Counter = 1};
  w.Controls.FormatNumeric = 1;
  w.Controls.StartValue = QStringLiteral("1");
  w.Controls.CounterLength = 4;
  ASSERT_TRUE(w.CanHWIncrement());
  w.Controls.HWIncrement = 1;

  w.FinishClicked();
  EXPECT_FALSE(w.IsClosed());
  ASSERT_EQ(reportedIds(), std::vector<qint32>{TTextWizardModel::kPrinterCannotCount});
  // The message carries the supervisor's reason code in its details, so the test can tell this
  // refusal from another cause with the same message.
  EXPECT_TRUE(reports.front().details.contains(QString::number(TSVisor::kTooManyLabelsOnPage)))
      << reports.front().details.toStdString();
  // The failed Finish clears the box itself and leaves the text's own flag alone. That is why a
  // second Finish, with nothing else changed, succeeds.
  EXPECT_EQ(w.Controls.HWIncrement, 0);
  EXPECT_FALSE(text->bHWCounter);

  // Counted by the program, the same counter is taken.
  w.FinishClicked();
  EXPECT_TRUE(w.IsClosed());
}

// --- Font ---------------------------------------------------------------------------------------

struct SnapCase {
  const char* name;
  int asked;  // tenths of a point
  int given;
};

class FontSizeSnap : public ::testing::TestWithParam<SnapCase> {};

TEST_P(FontSizeSnap, TakesTheListedSizeThatReachesIt) {
  EXPECT_EQ(TTextWizardModel::SnapFontSize(GetParam().asked, {80, 100, 120}), GetParam().given);
}

// The listed sizes are 8, 10 and 12 points. Asked for 110, the next size up is 120; 140 lies above
// the list and takes its last entry; 60 takes 80. 84 stays as it is, because 84 and the listed 80
// both have 8 whole points.
INSTANTIATE_TEST_SUITE_P(ObjectWizards, FontSizeSnap,
                         ::testing::Values(SnapCase{"BetweenTakesTheNextUp", 110, 120},
                                           SnapCase{"AboveTakesTheLast", 140, 120},
                                           SnapCase{"BelowTakesTheSmallest", 60, 80},
                                           SnapCase{"SameWholePointsStays", 84, 84}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextWizardFinish, TheFontDialogAlwaysChangesTheFont) {
  TText* text = editedText("Mine", "abc");
  TTextWizardModel& w = open(*text);
  EXPECT_FALSE(w.GetFontChanged());

  // Cancelled: the dialog leaves the record alone.
  w.SelectFont = [](TFontChoice&) {};
  w.FontSelectClicked();
  EXPECT_TRUE(w.GetFontChanged());

  w.SelectFont = [](TFontChoice& choice) {
    choice.font.SetFaceName(QStringLiteral("Liberation Serif"));
    // Sizes are tenths of a point, so 5 is half a point. It is raised to 10, which the font text
    // shows as "1.0 Pt" and Finish stores as the height; the width stays 0.
    choice.size = 5;
  };
  w.FontSelectClicked();
  EXPECT_EQ(w.Font.size, 10) << "half a point becomes one";
  EXPECT_EQ(w.Xfer.FontText, QStringLiteral("Liberation Serif 1.0 Pt"));

  w.FinishClicked();
  ASSERT_TRUE(w.IsClosed());
  EXPECT_EQ(text->LogFont.FaceName(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(text->PtSizeY, 10);
  EXPECT_EQ(text->PtSizeX, 0);
}

// --- Response table -----------------------------------------------------------------------------

struct ResponseCase {
  int control;
  int notification;
  const char* handler;  // nullptr: the wizard does not answer
};

TEST_F(TextWizardFinish, TheResponseTableRoutesEachControlToItsHandler) {
  TText* text = editedText("Mine");
  TTextWizardModel& w = open(*text);
  // Control and notification form the key together: 314 answers a lost focus but not a click, and
  // 316 has an entry for each of two notifications. Several controls share one handler, for
  // example 313 and 7350.
  const std::vector<ResponseCase> cases = {
      {112, kNotifyClicked, "FontSelectClicked"},        {313, kNotifyClicked, "RBVarsClicked"},
      {7350, kNotifyClicked, "RBVarsClicked"},           {347, kNotifyClicked, "DefineDatabaseClicked"},
      {346, kNotifySelChange, "CBFieldsSelChange"},      {348, kNotifyNumberChange, "NEFieldLengthKillFocus"},
      {314, kNotifyKillFocus, "RBStartPromptClicked"},   {320, kNotifyNumberChange, "CounterLengthChanged"},
      {325, kNotifyClicked, "RBVarFixedClicked"},        {309, kNotifyKillFocus, "CounterPreviewSetup"},
      {316, kNotifyComboKillFocus, "ClockPreviewSetup"}, {316, kNotifySelChange, "ClockPreviewSetup"},
      {327, kNotifySetFocus, "ClockPreviewSetup"},       {1476, kNotifySetFocus, "CounterPreviewSetup"},
      {335, kNotifyClicked, "CBRollOverClicked"},        {337, kNotifyClicked, "RBFormatClicked"},
      {7356, kNotifyClicked, "LFUpClicked"},             {7363, kNotifyClicked, "LFCustomClicked"},
      {7353, kNotifySelChange, "LFVarListSelChange"},    {28115, kNotifyClicked, "NEditButtonClicked"},
      {1590, kNotifyClicked, "CBHWIncrementClicked"},    {1485, kNotifySelChange, "ClockPreviewSetup"},
      {1602, kNotifyNumberChange, "ClockPreviewSetup"},  {314, kNotifyClicked, nullptr},
      {1590, kNotifyComboKillFocus, nullptr},
  };
  for (const ResponseCase& c : cases) {
    const TWizardResponse* entry = w.Find(c.control, c.notification);
    if (!c.handler) {
      EXPECT_EQ(entry, nullptr) << c.control;
      continue;
    }
    ASSERT_NE(entry, nullptr) << c.control << " " << c.notification;
    EXPECT_STREQ(entry->handler, c.handler) << c.control;
  }

  // The entry runs its handler: roll over turned on opens its value.
  w.Controls.RollOver = 1;
  EXPECT_TRUE(w.Respond(335, kNotifyClicked));
  EXPECT_TRUE(w.Controls.RollOverValueEnabled);
}

}  // namespace
