/*
 * Reads the input's text with the input's own picture, moves the date forward in one step and
 * writes it through the output's picture. F calls SetupOutputVars first, because that copies the
 * picture the result is written with. The date and the amounts hold named references beside
 * InputVars, so replacing a variable, assigning and pasting must cover all four references.
 * Loading, saving and export go through the amounts in the fixed order days, months, years.
 */
#include "functions/TDateAddOperator.h"

#include "core/TDeskTop.h"
#include "functions/RecordValues.h"
#include "functions/TextNumbers.h"
#include "label/TLabel.h"
#include "variables/NewPicture.h"
#include "variables/TDatePicture.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <array>

namespace {

// Records below this version hold the three constants alone, without any variable IDs.
constexpr int kVersionWithVariables = 24;
// IncrementType of a step up.
constexpr int kStepUp = 1;

struct AmountKeys {
  const char* constant;
  const char* flag;
  const char* id;
  char exportLetter;
};

// The order must match the amounts arrays in DoSave and exportText, which use one index for both;
// reordering only this table would save the days as months.
constexpr std::array<AmountKeys, 3> kAmountKeys = {{
    {"Days", "bVarDay", "DayVarID", 'D'},
    {"Months", "bVarMonth", "MonthVarID", 'M'},
    {"Years", "bVarYear", "YearVarID", 'Y'},
}};

}  // namespace

TDateAddOperator::TDateAddOperator(TLabel* label, int id, TVars& variables, bool makeOutput) : TOperator(label, id) {
  Kind = OperatorDateAddition;
  if (!makeOutput)
    return;
  TVar* output = makeOutputVar(variables, "DateAddition");
  output->FormatID = kDateFormat;
  output->Format = Label ? Label->FindFormat(kDateFormat) : nullptr;
  output->InputPicture = NewPicture(PictureDate);
  // A starting picture, replaced by the input's as soon as SetupOutputVars finds an input.
  output->InputPicture->Picture = QStringLiteral("MM/DD/YY");
  output->OutputPicture = NewPicture(PictureDate);
}

TDateAddOperator::TDateAddOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorDateAddition; }

bool TDateAddOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  std::array<Amount*, 3> amounts = {&Days, &Months, &Years};
  // Replacing each amount whole also removes an earlier variable link, which matters for old
  // records that end after the constants.
  for (Amount* amount : amounts)
    *amount = Amount{ReadInt(io), false, {}};
  InVar = {};
  if (labelVersion() < kVersionWithVariables)
    return true;
  const int inputID = ReadInt(io);
  for (Amount* amount : amounts) {
    amount->FromVar = ReadBool(io);
    // The ID is read whenever the flag is set, even if no input has it, so the following fields
    // stay aligned. An amount that cannot be bound falls back to its constant.
    if (amount->FromVar && !amount->Var.BindByID(InputVars, ReadInt(io)))
      amount->FromVar = false;
  }
  // An input ID of 0 is a function whose date was never chosen; it loads, and F reports it.
  return inputID == 0 || InVar.BindByID(InputVars, inputID);
}

bool TDateAddOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  const std::array<const Amount*, 3> amounts = {&Days, &Months, &Years};
  for (size_t i = 0; i < amounts.size(); ++i)
    io.Write(amounts[i]->Constant, kAmountKeys[i].constant);
  if (labelVersion() < kVersionWithVariables)
    return true;
  io.Write(InVar.ID(), "InVarID");
  for (size_t i = 0; i < amounts.size(); ++i) {
    io.Write(amounts[i]->FromVar, kAmountKeys[i].flag);
    if (amounts[i]->FromVar)
      io.Write(amounts[i]->Var.ID(), kAmountKeys[i].id);
  }
  return true;
}

TVoraContents TDateAddOperator::textOf(const TVar& var) const {
  return labelInDataView() ? var.LastSetValue : var.CurrentValue;
}

bool TDateAddOperator::amountOf(const Amount& amount, int& value) const {
  if (!amount.FromVar) {
    value = amount.Constant;
    return true;
  }
  if (!amount.Var.Var)
    return false;
  value = static_cast<int>(LeadingInteger(textOf(*amount.Var.Var).GetNarrow()));
  return true;
}

void TDateAddOperator::SetupOutputVars() {
  TVar* output = firstOutput();
  if (!output || !InVar.Var)
    return;
  // Length and picture follow the input, so the result is laid out like the date it came from.
  output->Length = InVar.Var->Length;
  output->InputPicture->Picture = InVar.Var->InputPicture->Picture;
  UpdateObjectsOfOutputVar(output);
}

int TDateAddOperator::F() {
  SetupOutputVars();
  TVar* input = InVar.Var;
  if (!input || !input->Format || input->Format->ID != kDateFormat)
    return kMissingVariable;
  TVoraContents date = textOf(*input);
  // In the data view the last set value may still be empty; the current value then stands in.
  if (date.IsEmpty())
    date = input->CurrentValue;
  TIncStep step(TIncStep::DateStep);
  if (!amountOf(Days, step.StepDay) || !amountOf(Months, step.StepMon) || !amountOf(Years, step.StepYear))
    return kMissingVariable;
  // All three amounts must be known and checked before the date moves, as the step below only goes
  // up.
  if (step.StepDay < 0 || step.StepMon < 0 || step.StepYear < 0)
    return kNegativeAmount;
  TDatePicture picture;
  picture.Picture = input->InputPicture->Picture;
  picture.StringOK(date);
  picture.Increment(date, step, kStepUp);
  // This test stays ahead of the changes to the output's picture and value. One day added to 31
  // December 9999 ends here.
  if (!TDatePicture::IsValidDate(picture.Day, picture.Month, picture.Year))
    return kDateOutOfRange;
  TVar* output = firstOutput();
  if (!output)
    return kMissingVariable;
  output->InputPicture->Clear();
  TVoraContents result;
  output->InputPicture->SetOutputValue(date, result, &picture);
  return takeResult(*output, output->SetCurrentValue(result));
}

void TDateAddOperator::ChangeVar(TVar* old, TVar* now) {
  // One variable may serve as the date and as an amount at once, so every reference is offered the
  // change.
  for (NamedVarRef* ref : {&InVar, &Days.Var, &Months.Var, &Years.Var})
    ref->Change(old, now);
}

TDateAddOperator& TDateAddOperator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  Kind = OperatorDateAddition;
  if (const auto* dates = dynamic_cast<const TDateAddOperator*>(&source); dates && dates != this) {
    // The reference is copied only when the amount uses it; a constant amount ends up without a
    // link. The constant is copied in both cases.
    for (auto [to, from] : {std::pair{&Days, &dates->Days}, {&Months, &dates->Months}, {&Years, &dates->Years}})
      *to = Amount{from->Constant, from->FromVar, from->FromVar ? from->Var : NamedVarRef{}};
    InVar = dates->InVar;
  }
  return *this;
}

void TDateAddOperator::PrepareForPaste() {
  // Names are noted because the references are bound again by name, not by ID, once the paste is
  // done.
  for (NamedVarRef* ref : {&InVar, &Days.Var, &Months.Var, &Years.Var})
    ref->NoteName();
  bPasting = true;
}

void TDateAddOperator::AfterPaste() {
  if (!bPasting)
    return;
  for (NamedVarRef* ref : {&InVar, &Days.Var, &Months.Var, &Years.Var})
    ref->BindByName(InputVars);
  bPasting = false;
}

ExportText TDateAddOperator::exportText() const {
  ExportText text;
  if (!startExport(text, "DADO", DeskTop.bExportingToTerminal))
    return text;
  text.Command("OI").Number(InVar.ID());
  const std::array<const Amount*, 3> amounts = {&Days, &Months, &Years};
  // An amount is its letter followed by F and the constant, or by the variable's ID: 30 fixed days
  // give D, F and 30.
  for (size_t i = 0; i < amounts.size(); ++i) {
    text.Command(QByteArray(1, kAmountKeys[i].exportLetter));
    if (amounts[i]->FromVar)
      text.Number(amounts[i]->Var.ID());
    else
      text.Command("F").Plain(amounts[i]->Constant);
  }
  const TVar* output = firstOutput();
  QString picture = output ? output->InputPicture->Picture : QString();
  // An output without a picture borrows the one of the first input.
  if (picture.isEmpty() && firstInput())
    picture = firstInput()->InputPicture->Picture;
  return text.Command("P").Data(TVoraContents(picture).GetNarrow());
}

bool TDateAddOperator::CanBeExported(int exportType) const {
  // Amount variables are inputs too, so a clock among them also prevents the export.
  for (const TVar* input : InputVars) {
    if (input->InputType == InputPrinterClock)
      return false;
  }
  return exportAllowed(exportType) && exportText().IsSound();
}

void TDateAddOperator::GetVCForExport(TVoraContents& out) { out = TVoraContents(exportText().Finish()); }
