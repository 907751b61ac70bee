// What the variable pages make on Finish and how they follow the kind chosen, on a real label with
// the shipped formats and currencies, and on a virtual label printer whose clock cannot step: the
// Concatenate of joined variables, the currency conversion with the number picture of the user's
// settings, the clock's format list and increments, and the database field's variable.
#include "core/TKonv.h"
#include "database/TVoraField.h"
#include "functions/TConcOperator.h"
#include "functions/TEuroCurrency.h"
#include "functions/TEuroOperator.h"
#include "functions/TSeekOperator.h"
#include "support/LabelPrinter.h"
#include "support/TextFixture.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/TTextWizardModel.h"

#include <memory>
#include <string>

namespace {

// Here the text stays attached to the label, and the tests mostly call MakeVariable() or a page
// handler directly, so the result can be examined without closing the wizard.
class VariablePageFinish : public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    label.UpdateFormats();
    text = addText(TVoraContents("x"));
    text->Name = "Mine";
  }
  void TearDown() override {
    wizard.reset();
    // A printer that a test holds in a local variable is gone when the test body ends, before
    // TearDown runs. The label must not keep its device context until the label itself is taken
    // down.
    label.SetPrnDC(nullptr);
    savedFormats.swap(GlobFormats);
    TextFixture::TearDown();
  }
  TTextWizardModel& open() {
    wizard = std::make_unique<TTextWizardModel>(*text, false, false);
    wizard->SetupWindow();
    return *wizard;
  }

  TText* text = nullptr;
  std::unique_ptr<TTextWizardModel> wizard;
  TFormats savedFormats;
};

TEST_F(VariablePageFinish, JoinedVariablesBecomeAConcatenateInListOrder) {
  TVar* first = label.GetVariables().CreatePrompted("First");
  TVar* second = label.GetVariables().CreatePrompted("Second");
  TTextWizardModel& w = open();
  w.Choices = {.Variable = 1, .Linked = 1};
  // Second goes in before First, and the shown strings differ from the variable names. The
  // operator must therefore follow the list's order and the stored IDs: neither creation order nor
  // the alphabet would give second, first.
  w.Controls.Joined.AddString(QStringLiteral("B"), second->ID);
  w.Controls.Joined.AddString(QStringLiteral("A"), first->ID);
  w.Controls.SeparatorNone = 0;
  w.Controls.SeparatorCustom = 1;
  // Six characters, of which the first five, "-/-/-", are kept as the separator.
  w.Controls.CustomSeparator = QStringLiteral("-/-/-/");
  w.Controls.Prefix = QStringLiteral("<");

  // MakeVariable() returns the pair the pages describe: the variable that will feed the text and
  // the function that computes it, or a null function where none is needed.
  const TPagesVariable made = w.MakeVariable();
  auto* concat = dynamic_cast<TConcOperator*>(made.function);
  ASSERT_NE(concat, nullptr);
  EXPECT_TRUE(label.GetOperators().Contains(concat));
  EXPECT_EQ(concat->Get_Name(), "Conc " + QByteArray::number(concat->ID));
  EXPECT_EQ(concat->VarIDs, (std::vector<std::int32_t>{second->ID, first->ID}));
  EXPECT_EQ(concat->Separator, QByteArray("-/-/-")) << "five characters at most";
  ASSERT_NE(made.var, nullptr);
  EXPECT_EQ(made.var->InputType, InputFunctionOutput);
  EXPECT_EQ(made.var->LongName, "ConcV" + QByteArray::number(made.var->ID));
  EXPECT_EQ(made.var->Prefix.GetWide(), QStringLiteral("<"));
  EXPECT_EQ(made.var->FindParentOperator(), concat);
  EXPECT_TRUE(first->DependantOperators.Contains(concat));
}

// Two variables come out of this: the prompted amount that goes into the operator and the
// converted result that the text shows. The source currency is not set here and comes out as the
// first entry, so the target is set to the second.
TEST_F(VariablePageFinish, ACurrencyConversionTakesThePromptedAmount) {
  LoadEuroCurrencies(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/EURO.DEF"));
  ASSERT_GE(EuroCurrencies.size(), 2u);
  TTextWizardModel& w = open();
  w.Choices = {.Variable = 1, .Prompted = 1};
  w.Controls.Currency = 1;
  w.Controls.PromptText = QStringLiteral("Amount?");
  w.Controls.PromptLength = 10;
  w.Controls.TargetCurrency.Selection = 1;
  w.Controls.Rounding.Selection = 2;

  const TPagesVariable made = w.MakeVariable();
  auto* euro = dynamic_cast<TEuroOperator*>(made.function);
  ASSERT_NE(euro, nullptr);
  EXPECT_EQ(euro->InCurrency, EuroCurrencies[0].Name);
  ASSERT_EQ(euro->Targets.size(), 1u);
  EXPECT_EQ(euro->Targets[0].CurrencyName, EuroCurrencies[1].Name);
  EXPECT_EQ(euro->Targets[0].Var, made.var);
  EXPECT_EQ(euro->Rounding, 2);
  ASSERT_EQ(euro->InputVars.GetItemsInContainer(), 1);
  TVar* amount = euro->InputVars[0];
  EXPECT_EQ(amount->Get_Prompt(), QByteArray("Amount?"));
  // The result's name is built from the ID of the amount, not from its own, unlike the joined
  // variable above, which carries its own ID.
  EXPECT_EQ(made.var->LongName, "EuroV" + QByteArray::number(amount->ID));
  EXPECT_EQ(made.var->Length, 10);
  for (TVar* var : {amount, made.var}) {
    EXPECT_EQ(var->Get_PictureType(), PictureFloat);
    EXPECT_EQ(var->Get_InputPicture(), TVariableObjectWizard::NumberPicture(10));
    EXPECT_EQ(label.GetVariables().FindByID(var->ID), var);
  }
}

// The expected strings are put together from the signs TKonv reports, so the test holds under
// whatever regional settings it runs.
TEST(NumberPicture, GroupsTheDigitsBeforeTheDecimalSign) {
  char thousands[8] = {};
  char decimal[8] = {};
  int digits = 0, leadingZero = 0;
  TKonv(1).GetNumberPicture(thousands, decimal, digits, leadingZero);
  const QString t = QString::fromLatin1(thousands), d = QString::fromLatin1(decimal);
  // The length counts the signs too. With one-character signs, 6 gives three digits, the decimal
  // sign and two decimals. At 7 the extra place would hold a leading thousands sign, so it becomes
  // a fourth digit; at 8 there is room for a digit in front of the sign, giving 9, sign, 999,
  // sign, 99.
  const std::vector<std::pair<int, QString>> cases = {
      {3, d + "99"}, {6, "999" + d + "99"}, {7, "9999" + d + "99"}, {8, "9" + t + "999" + d + "99"},
      {10, "999" + t + "999" + d + "99"}};
  for (const auto& [length, picture] : cases)
    EXPECT_EQ(TVariableObjectWizard::NumberPicture(length), picture) << length;
}

TEST_F(VariablePageFinish, ADatabaseFieldGivesItsOwnVariable) {
  auto* lookup = new TSeekOperator(&label, 1);
  label.GetOperators().Add(lookup);
  TVar* fieldVar = label.GetVariables().Create("Street");
  fieldVar->InputType = InputDatabaseField;
  TVoraField skipped;
  skipped.name = "Hidden";
  skipped.Length = 80;
  TVoraField street;
  street.name = "Street";
  street.Length = 60;
  street.bSelected = true;
  street.Variable = fieldVar;
  lookup->Get_Fields().Add(skipped);
  lookup->Get_Fields().Add(street);
  // The wizard fills its field list on opening, so the lookup and its fields have to be in the
  // label before this call.
  TTextWizardModel& w = open();
  EXPECT_EQ(w.Controls.Fields.Strings, (std::vector<QString>{"Street"})) << "only the chosen fields";
  EXPECT_EQ(w.FieldName, QByteArray("Street"));
  EXPECT_EQ(w.Controls.FieldLength, fieldVar->Length) << "the field's variable gives the length";
  // Choosing a field proposes a length from the field instead of the variable: the field has 60,
  // the proposal stops at 32.
  w.CBFieldsSelChange();
  EXPECT_EQ(w.Controls.FieldLength, 32) << "a field proposes 32 at most";

  w.Choices = {.Variable = 1, .Database = 1};
  w.Controls.FieldLength = 12;
  // The field already has a variable, so no new one and no function is made; the length from the
  // page, 12, is written to the existing variable.
  const TPagesVariable made = w.MakeVariable();
  EXPECT_EQ(made.var, fieldVar);
  EXPECT_EQ(made.function, nullptr);
  EXPECT_EQ(fieldVar->Length, 12);
}

TEST_F(VariablePageFinish, ChoosingADateFillsTheComputerClocksFormats) {
  LoadDefaultPictures(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/PICTURES.DEF"));
  TTextWizardModel& w = open();
  w.Choices = {.Variable = 1, .Date = 1};
  w.RBVarsClicked();
  // A reference into the wizard's controls, so the count checked after switching to the counter is
  // that of the same list, emptied by then.
  const TComboBoxData& formats = w.Controls.ComputerClockFormats;
  ASSERT_GT(formats.GetCount(), 0);
  EXPECT_TRUE(formats.HasSelection());
  EXPECT_EQ(w.Controls.HWIncrementCaption, TVariableObjectWizard::kPrinterClockCaption);
  w.ClockPreviewSetup();
  EXPECT_FALSE(w.Controls.ClockPreview.isEmpty());
  EXPECT_FALSE(w.Controls.DateSample.isEmpty());

  w.Choices = {.Variable = 1, .Counter = 1};
  w.RBVarsClicked();
  w.ClockPreviewSetup();
  EXPECT_EQ(formats.GetCount(), 0);
  EXPECT_TRUE(w.Controls.FormatNumeric && !w.Controls.FormatAny) << "a counter starts numeric";
  EXPECT_EQ(w.Controls.HWIncrementCaption, TVariableObjectWizard::kPrinterCountsCaption);
  EXPECT_TRUE(w.Controls.ClockPreview.isEmpty());
  LoadDefaultPictures(QString());
}

// The printer's clock box on the date page of a printer with a clock: open for a text in a printer
// font; grey for any other text, with the reason as its hint.
TEST_F(VariablePageFinish, ThePrinterClockBoxSaysWhyItIsGrey) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  label.GetSupervisor().ReadCapabilities(*label.GetPrnDC());
  for (const bool printerFont : {false, true}) {
    SCOPED_TRACE(printerFont ? "printer font" : "other font");
    text->LogFont.SetFaceName(printerFont ? QStringLiteral("TT Sans") : QStringLiteral("Liberation Sans"));
    // The layout sets bPrinterFont from the face name and the bound printer, so it runs before the
    // wizard opens on the text.
    layOut(*text);
    ASSERT_EQ(text->bPrinterFont, printerFont);
    TTextWizardModel& w = open();
    w.Choices = {.Variable = 1, .Date = 1};
    w.SelectPage(TVariableObjectWizard::DateTimePage);
    EXPECT_EQ(w.Controls.HWIncrementEnabled, printerFont);
    // A hint of 0 means there is nothing to explain, which goes with an enabled box.
    EXPECT_EQ(w.Controls.HWIncrementHint, printerFont ? 0 : TVariableObjectWizard::kPrinterClockNeedsPrinterFont);
  }
}

// A printer clock without date and time steps (bit 2): its increments are disabled and a date on
// it does not move on.
TEST_F(VariablePageFinish, AClockThatCannotStepTakesNoIncrement) {
  // Flags 0x0001 leave bit 2 clear, so this clock has no steps. Its list holds one picture, which
  // is why that picture is the selected one below.
  auto printer = BindLabelPrinter(label, {{QStringLiteral("Clock/Flags"), QStringLiteral("0x0001")},
                                          {QStringLiteral("Clock/ListB"), QStringLiteral("DD.MM.YY")}});
  label.GetSupervisor().ReadPrnClock(printer->dc());
  TTextWizardModel& w = open();
  w.Choices = {.Variable = 1, .Date = 1};
  w.Controls.DateSteps = {1, 0, 0};
  w.Controls.HWIncrement = 1;
  // Changing a control's value does not run its handler, so the test calls it, as a click would.
  w.CBHWIncrementClicked();
  EXPECT_FALSE(w.Controls.DateStepsEnabled);
  EXPECT_TRUE(w.Controls.PrinterClockListShown);
  EXPECT_EQ(w.Controls.PrinterClockFormats.GetSelString(), QStringLiteral("DD.MM.YY"));

  const TPagesVariable made = w.MakeVariable();
  ASSERT_NE(made.var, nullptr);
  EXPECT_EQ(made.var->InputType, InputPrinterClock);
  // The day step entered above is still in the controls, but the printer's clock cannot carry it
  // out, so the variable gets no increment.
  EXPECT_EQ(made.var->IncrementType, 0);
  EXPECT_EQ(made.var->Get_OutputPicture(), QStringLiteral("DD.MM.YY"));
  EXPECT_EQ(made.var->LongName, "ClockV" + QByteArray::number(made.var->ID));

  w.Controls.HWIncrement = 0;
  w.CBHWIncrementClicked();
  EXPECT_TRUE(w.Controls.DateStepsEnabled) << "the computer's clock steps";
}

}  // namespace
