// What Finish makes of the variable pages of the text and barcode wizards: a prompted variable or
// counter, a currency conversion, a date or time, a database field's variable or a Concatenate of
// joined variables.
#include "wizards/TVariableObjectWizard.h"

#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "core/TKonv.h"
#include "database/TVoraField.h"
#include "functions/TConcOperator.h"
#include "functions/TEuroOperator.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kNumericFormat = 1;
constexpr int kAlphaFormat = 2;
constexpr int kClockLength = 9;
// The general data's word that is not 0 when the printer computes Concatenates itself.
constexpr int kConcatenateExportWord = 16;

// "stem" + ID as the variable's name.
void nameAfterID(TVar& var, const char* stem, int id) {
  // The ID in the name keeps names of one stem apart: stem "PromptV" with ID 12 gives "PromptV12".
  var.SetNames(QByteArray(stem) + QByteArray::number(id));
}

// The new variable already carries an ID from the label's list but is not in that list yet. The
// caller fills in the rest and must hand it over with vars.Add.
TPromptVar* newPrompted(TLabel& label) {
  TVars& vars = label.GetVariables();
  auto* var = new TPromptVar(&label, NewVarID(vars, 0));
  nameAfterID(*var, "PromptV", var->ID);
  var->InputType = InputPrompted;
  var->PromptType = TPromptVar::kAskOncePerRun;
  return var;
}

// The label's format accepts the value (in the variable's input picture).
bool formatTakes(TLabel& label, int formatId, const TVar& var, const TVoraContents& value) {
  const TFormat* format = label.FindFormat(formatId);
  return format && format->StringOK(value, *var.InputPicture);
}

}  // namespace

// Builds the picture from the right: decimal separator and two places first, then groups of up to
// three 9s until length is reached. With "," and "." as separators, length 8 gives "9.999,99".
// Length 7 gives "9999,99", because the one place left would hold a separator with no digit before
// it. A length the decimals already fill adds no group.
QString TVariableObjectWizard::NumberPicture(int length) {
  char thousands[8] = {};
  char decimal[8] = {};
  int digits = 0;
  int leadingZero = 0;
  TKonv(1).GetNumberPicture(thousands, decimal, digits, leadingZero);
  QString picture = CodePages::toWide(decimal) + QStringLiteral("99");
  bool firstGroup = true;
  while (picture.size() < length) {
    if (!firstGroup && length - picture.size() >= 2)
      picture.prepend(CodePages::toWide(thousands));
    const int group = std::min<int>(3, length - int(picture.size()));
    picture.prepend(QString(group, u'9'));
    firstGroup = false;
  }
  return picture;
}

// Returns 0 when Finish may go on, or the error's ID after reporting it. The test concerns just a
// date or time set to run on the printer's clock, on a printer whose flags include
// kClockTextAround. A printer that can put its clock into a Concatenate, or that computes
// Concatenates itself, passes without a trial.
int TVariableObjectWizard::CheckClockOnPrinter() {
  TLabel* label = GetObject().GetLabel();
  if (!label || !(Choices.Date || Choices.Time) || !Controls.HWIncrement || !(PrinterClockFlags() & kClockTextAround))
    return 0;
  const TSVisor& supervisor = label->GetSupervisor();
  if ((supervisor.GetGeneralFlags() & TSVisor::kPrinterClockInConcatenate) ||
      TSVisor::RecordWord(supervisor.GetGeneralData(), kConcatenateExportWord) != 0)
    return 0;
  // This clock is a trial: it gets the printer's input type, answers the two questions below and
  // is destroyed on return. The label's variables stay as they were.
  const std::unique_ptr<TVar> clock = MakeClock();
  clock->InputType = InputPrinterClock;
  if (clock->CanBeSetToRTC() && clock->IsLinkedRTCLengthOK())
    return 0;
  // Clearing the choice lets the next Finish through: this check then returns 0 at once and
  // MakeVariable falls back to the computer's clock.
  Controls.HWIncrement = 0;
  ExtVoraError.AddError(kClockNotOnPrinterDetail, TVoraContents());
  ErrorHandler(kClockNotOnPrinter, Owner);
  return kClockNotOnPrinter;
}

// Turns the page's choices into a variable, plus the operator behind it for a conversion or
// Concatenate. The first choice that is set wins, in the order counter, prompted, clock, database,
// linked. The result is empty without a label, without a choice, or when the database field or its
// variable isn't found.
TPagesVariable TVariableObjectWizard::MakeVariable() {
  TLabel* label = GetObject().GetLabel();
  if (!label)
    return {};
  TVars& vars = label->GetVariables();
  const TVariablePageControls& c = Controls;

  if (Choices.Counter) {
    TPromptVar* var = newPrompted(*label);
    var->DefaultValue = TVoraContents(c.StartValue);
    var->CurrentValue = var->DefaultValue;
    var->Prompt = CodePages::toNarrow(c.CounterPrompt);
    var->DefaultType = c.AskAtPrint ? TPromptVar::kDefaultValue : TPromptVar::kFixedDefault;
    var->Length = c.CounterLength;
    // An increment type of 2 counts down and 1 counts up; CounterPreviewSetup uses the same
    // values.
    var->IncrementType = c.Down ? 2 : 1;
    var->SetCount(c.LabelsPerValue);
    var->IncStep = TIncStep(TIncStep::NumberStep);
    var->IncStep.StepInt = c.Step;
    var->bRollOver = c.RollOver != 0;
    var->HasMinValue = var->HasMaxValue = var->bRollOver;
    // The range must run from low to high whichever way the counter goes. Counting up from 1 to 99
    // gives minimum 1 and maximum 99; counting down from 99 to 1 swaps the two fields and gives
    // the same range.
    if (var->bRollOver) {
      const TVoraContents start(c.StartValue), rollOver(c.RollOverValue);
      var->MinValue = c.Down ? rollOver : start;
      var->MaxValue = c.Down ? start : rollOver;
    }
    // A start value that the numeric format refuses leaves the counter with format 0, so the value
    // typed is kept as it is.
    var->Set_FormatID(formatTakes(*label, kNumericFormat, *var, var->DefaultValue) ? kNumericFormat : 0);
    vars.Add(var);
    return {var};
  }

  if (Choices.Prompted) {
    TPromptVar* var = newPrompted(*label);
    var->Prompt = CodePages::toNarrow(c.PromptText);
    var->Length = c.PromptLength;
    var->Set_FormatID(c.FormatNumeric ? kNumericFormat : c.FormatAlpha ? kAlphaFormat : 0);
    // The amount joins the list before MakeCurrencyConversion asks that same list for a second new
    // ID.
    vars.Add(var);
    if (!c.Currency)
      return {var};
    return MakeCurrencyConversion(*var);
  }

  if (Choices.Date || Choices.Time) {
    std::unique_ptr<TVar> clock = MakeClock();
    // The ID is drawn here and not for the trial clock of CheckClockOnPrinter, which never enters
    // the list.
    clock->ID = NewVarID(vars, 0);
    nameAfterID(*clock, "ClockV", clock->ID);
    // The length is at least kClockLength and grows with the output picture, so the longest date
    // or time it can give still fits.
    clock->Length = std::max<int>(kClockLength, clock->OutputPicture->LongestValue());
    // Either of the two flags is enough, but the user's choice is needed as well; otherwise the
    // computer's clock fills the variable.
    const bool printer = c.HWIncrement && (PrinterClockFlags() & (kClockUsable | kClockSteps));
    clock->InputType = printer ? InputPrinterClock : InputComputerClock;
    TVar* var = clock.release();
    vars.Add(var);
    return {var};
  }

  if (Choices.Database) {
    TVoraField* field = nullptr;
    if (DatabaseFunction) {
      TFieldArray& fields = DatabaseFunction->Get_Fields();
      // The search stops at the first selected field with the wanted name; fields that aren't
      // selected don't count.
      for (int i = 0; i < fields.Get_Count() && !field; ++i)
        if (fields[i].bSelected && fields[i].name == FieldName)
          field = &fields[i];
    }
    if (!field || !field->Variable)
      return {};
    // The field brings its own variable, so nothing is created or added here and just its length
    // changes.
    field->Variable->Length = c.FieldLength;
    return {field->Variable};
  }

  if (Choices.Linked)
    return MakeConcatenate();
  return {};
}

// Puts an operator between two variables: amount goes in, and the new converted variable comes out
// and is what the object shows. The caller must have a label, as it is dereferenced unchecked.
TPagesVariable TVariableObjectWizard::MakeCurrencyConversion(TVar& amount) {
  TLabel& label = *GetObject().GetLabel();
  TVars& vars = label.GetVariables();
  const TVariablePageControls& c = Controls;
  auto* euro = new TEuroOperator(&label, NewOpID(label.GetOperators()));
  euro->Set_Name("Euro " + QByteArray::number(euro->ID));
  euro->InCurrency = CodePages::toNarrow(c.SourceCurrency.GetSelString());
  euro->Rounding = c.Rounding.GetSelItemData(0);

  auto* converted = new TVar(&label, NewVarID(vars, 0));
  converted->InputType = InputFunctionOutput;
  converted->Length = c.PromptLength;
  // The name carries the amount's ID and not its own, which pairs the two: "PromptV7" belongs to
  // "EuroV7" even if the converted variable's ID is 8.
  nameAfterID(*converted, "EuroV", amount.ID);
  // Both variables take the same float picture, so the typed amount and the result show the same
  // separators and two decimals.
  for (TVar* var : {&amount, converted}) {
    var->Set_PictureType(PictureFloat);
    var->Set_InputPicture(NumberPicture(var->Length));
    var->Set_OutputPicture(NumberPicture(var->Length));
  }
  vars.Add(converted);

  // The target ties the currency to its variable by pointer and by ID; the same variable is also
  // registered as the operator's output below.
  TEuroVar target;
  target.CurrencyName = CodePages::toNarrow(c.TargetCurrency.GetSelString());
  target.Var = converted;
  target.VarID = converted->ID;
  euro->AddInputVar(&amount);
  euro->AddOutputVar(converted);
  euro->Targets.push_back(target);
  label.GetOperators().Add(euro);
  return {converted, euro};
}

TPagesVariable TVariableObjectWizard::MakeConcatenate() {
  TLabel& label = *GetObject().GetLabel();
  TVars& vars = label.GetVariables();
  const TVariablePageControls& c = Controls;
  auto* concat = new TConcOperator(&label, NewOpID(label.GetOperators()), vars, true);
  concat->Set_Name("Conc " + QByteArray::number(concat->ID));
  // The operator already has an output variable once constructed, so none is created here and the
  // first one is taken.
  TVar* output = *concat->OutputVars.begin();
  output->Length = 10;
  nameAfterID(*output, "ConcV", output->ID);
  // The order of the list is the order of joining. IDs whose variable can't be found are passed
  // over.
  for (const std::int32_t id : c.Joined.ItemDatas)
    if (TVar* input = FindVariable(id))
      concat->AppendVar(input);
  if (c.SeparatorLineBreak)
    concat->Separator = "\r\n";
  else if (c.SeparatorCustom)
    concat->Separator = CodePages::toNarrow(c.CustomSeparator.left(TVariablePageControls::kMaxSeparator));
  output->Prefix = TVoraContents(c.Prefix);
  output->Suffix = TVoraContents(c.Suffix);
  // The output is set up last, when inputs, separator, prefix and suffix are all in place.
  concat->SetupOutputVars();
  label.GetOperators().Add(concat);
  return {output, concat};
}
