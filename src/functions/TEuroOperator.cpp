/*
 * Converts one input amount into several target currencies by way of the euro and writes each
 * result, rounded, to the variable of its target. The operator stores currency names and looks
 * them up in the global table when it needs a rate, so the table must be loaded before a
 * conversion. Targets pairs each name with a variable that is also in OutputVars; loading, cloning
 * and pasting have to keep those two in step. The export text carries a ready-made factor for one
 * variable at a time.
 */
#include "functions/TEuroOperator.h"

#include "core/TDeskTop.h"
#include "functions/RecordValues.h"
#include "label/TLabel.h"
#include "variables/TMoneyPicture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

// A code's step and how the rounded amount is written.
struct RoundingRule {
  const char* step;
  double perUnit;  // steps in one unit of the currency; 0 writes the amount as it is
  // In "%.1f0" the last 0 is plain text: 2.5 is written as 2.50.
  const char* format;
};

// The position is the rounding code that DoSave writes, so reordering the entries would change
// what saved labels mean. The steps 0.01, 0.10 and 1 need no factor, because their formats already
// round to that many decimals.
constexpr std::array<RoundingRule, TEuroOperator::kLastRounding + 1> kRoundings = {{
    {"0.01", 0, "%.2f"},
    {"0.05", 20, "%.2f"},
    {"0.10", 0, "%.1f0"},
    {"0.25", 4, "%.2f"},
    {"0.50", 2, "%.1f0"},
    {"1", 0, "%.0f"},
    {"5", 0.2, "%.0f"},
    {"10", 0.1, "%.0f"},
    {"50", 0.02, "%.0f"},
    {"100", 0.01, "%.0f"},
}};

// A loaded code is not checked, so one outside the table falls back to entry 0, two decimals.
const RoundingRule& RuleOf(int rounding) {
  return kRoundings[rounding >= 0 && rounding <= TEuroOperator::kLastRounding ? rounding : 0];
}

// A rate that a conversion can divide by.
bool Convertible(const TEuroCurrency* currency) { return currency && currency->Rate > 0; }

}  // namespace

// Var is copied as a pointer, so both entries name the same variable until the caller replaces it.
// VarName is not carried over.
TEuroVar& TEuroVar::operator=(const TEuroVar& source) {
  CurrencyName = source.CurrencyName;
  Symbol = source.Symbol;
  Var = source.Var;
  VarID = source.VarID;
  return *this;
}

TEuroOperator::TEuroOperator(TLabel* label, int id) : TOperator(label, id) { Kind = OperatorCurrency; }

TEuroOperator::TEuroOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorCurrency; }

// The name must match exactly, and the first of several equal names wins. The pointer leads into
// the global table and ends with its next load.
const TEuroCurrency* TEuroOperator::FindCurrency(const QByteArray& name) {
  for (const TEuroCurrency& currency : EuroCurrencies) {
    if (currency.Name == name)
      return &currency;
  }
  return nullptr;
}

TEuroVar* TEuroOperator::FindEuroVar(const QByteArray& name) {
  for (TEuroVar& target : Targets) {
    if (target.CurrencyName == name)
      return &target;
  }
  return nullptr;
}

void TEuroOperator::GimmeRoundingString(QByteArray& out) const { out = RuleOf(Rounding).step; }

QByteArray TEuroOperator::RoundedText(double amount, int rounding) {
  const RoundingRule& rule = RuleOf(rounding);
  double rounded = amount;
  if (rule.perUnit > 0) {
    // The magnitude is rounded and the sign put back, so halves go away from zero. With step 0.05,
    // 2.37 gives 47.4 steps, then 47, then 2.35; with step 50, 130 gives 2.6 steps, then 3, then
    // 150.
    const double steps = std::floor(std::fabs(amount) * rule.perUnit + 0.5);
    rounded = std::copysign(steps, amount) / rule.perUnit;
  }
  return QString::asprintf(rule.format, rounded).toLatin1();
}

// The copy keeps the ID but works on clones of the variables, so later changes to the live ones do
// not reach it. Each clone is entered in undoVariables as well.
TOperator* TEuroOperator::CloneForUndo(TVars& undoVariables) {
  auto* copy = new TEuroOperator(Label, ID);
  copy->copySettings(*this);
  copy->InCurrency = InCurrency;
  copy->Rounding = Rounding;
  for (const TVar* input : InputVars) {
    TVar* clone = input->Clone();
    copy->InputVars.Add(clone);
    undoVariables.Add(clone);
  }
  for (const TEuroVar& target : Targets) {
    TEuroVar entry(target);
    if (target.Var) {
      entry.Var = target.Var->Clone();
      copy->OutputVars.Add(entry.Var);
      undoVariables.Add(entry.Var);
    }
    copy->Targets.push_back(entry);
  }
  return copy;
}

// Reads in the order DoSave writes. OutputVars must already be filled, since the targets find
// their variables there by ID.
bool TEuroOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  InCurrency = records::ReadString(io);
  const int count = ReadInt(io);
  Targets.clear();
  {
    records::ListForm form(io, "CurrencyData", 2);
    for (int i = 0; i < count; ++i) {
      TEuroVar target;
      target.CurrencyName = records::ReadString(io);
      target.VarID = ReadInt(io);
      target.Var = FindVar(OutputVars, target.VarID);
      // A target without its variable is dropped, but only after both its values are read, so that
      // the next entry starts at the right place.
      if (!target.Var)
        continue;
      const TEuroCurrency* currency = FindCurrency(target.CurrencyName);
      // The symbol is not in the record; it comes from the current table and stays empty for an
      // unknown currency.
      target.Symbol = currency ? currency->Symbol : QByteArray();
      Targets.push_back(target);
    }
  }
  Rounding = ReadInt(io);
  return true;
}

bool TEuroOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  records::WriteString(io, InCurrency, "InCurrency");
  io.Write(static_cast<int>(Targets.size()), "nCurrencies");
  {
    records::ListForm form(io, "CurrencyData", 2);
    for (const TEuroVar& target : Targets) {
      records::WriteString(io, target.CurrencyName, "OutCurrency");
      // The variable's present ID takes precedence, because the stored VarID may be out of date.
      io.Write(target.Var ? target.Var->ID : target.VarID, "VarID");
    }
  }
  io.Write(Rounding, "Rounding");
  return true;
}

int TEuroOperator::F() {
  TVar* input = firstInput();
  const TEuroCurrency* source = FindCurrency(InCurrency);
  if (!input || !Convertible(source))
    return kMissingVariable;
  const std::optional<double> amount = input->GetStrictFPValue();
  if (!amount)
    return notANumber(*input);
  // Rates are units per euro: 100 at a source rate of 2 is 50 euros, which a target rate of 1.5
  // turns into 75.
  const double euros = source->ToEuro(*amount);
  // The first failure ends the run; targets handled before it keep their new values.
  for (TEuroVar& target : Targets) {
    const TEuroCurrency* currency = FindCurrency(target.CurrencyName);
    if (!target.Var || !Convertible(currency))
      return kMissingVariable;
    const double converted = currency->FromEuro(euros);
    // A very large amount can overflow to infinity, which must not reach the variable as text.
    if (!std::isfinite(converted))
      return notANumber(TVoraContents(QByteArray::number(converted)));
    TVoraContents text(RoundedText(converted, Rounding));
    if (const int refused = takeResult(*target.Var, target.Var->SetFPValue(text)))
      return refused;
  }
  return 0;
}

namespace {

// The label's first free variant of the name: the name followed by 1, 2, 3, ...
QByteArray FreeName(const TVars& variables, const QByteArray& name) {
  for (int n = 1;; ++n) {
    const QByteArray candidate = name + QByteArray::number(n);
    if (!FindVar(variables, candidate, -1))
      return candidate;
  }
}

}  // namespace

// Each target gets a variable of its own, copied from the source's, and writes to it.
TEuroOperator& TEuroOperator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  Kind = OperatorCurrency;
  const auto* euro = dynamic_cast<const TEuroOperator*>(&source);
  if (!euro || euro == this)
    return *this;
  InCurrency = euro->InCurrency;
  Rounding = euro->Rounding;
  Targets.clear();
  for (const TEuroVar& from : euro->Targets) {
    TEuroVar entry;
    entry = from;
    if (from.Var && Label) {
      TVars& variables = Label->GetVariables();
      TVar* copy = from.Var->Clone();
      // ID and name are chosen against the label's variables, and the copy is added before the
      // next target is handled. Two targets whose variables are both named Price thus get Price1
      // and Price2, provided these are free.
      copy->ID = NewVarID(variables, 0);
      copy->LongName = FreeName(variables, from.Var->LongName);
      variables.Add(copy);
      OutputVars.Add(copy);
      entry.Var = copy;
      entry.VarID = copy->ID;
    }
    Targets.push_back(entry);
  }
  return *this;
}

void TEuroOperator::PrepareForPaste() {
  // Names are noted because AfterPaste finds the variables again by name among OutputVars.
  for (TEuroVar& target : Targets)
    target.VarName = target.Var ? target.Var->LongName : QByteArray();
  bPasting = true;
}

void TEuroOperator::AfterPaste() {
  // Without a preceding PrepareForPaste the noted names mean nothing, and the loop would cut the
  // targets off from their variables.
  if (!bPasting)
    return;
  for (TEuroVar& target : Targets)
    target.Var = target.VarName.isEmpty() ? nullptr : FindVar(OutputVars, target.VarName, -1);
  bPasting = false;
}

ExportText TEuroOperator::exportText() const {
  ExportText text;
  // The input's ID is added only when startExport agrees; CanBeExported then judges the text by
  // IsSound.
  if (startExport(text, "CURO", DeskTop.bExportingToTerminal))
    text.Command("OI").Number(firstInputID());
  return text;
}

bool TEuroOperator::CanBeExported(int exportType) const {
  return exportAllowed(exportType) && exportText().IsSound();
}

void TEuroOperator::GetVCForExport(TVoraContents& out) { out = TVoraContents(exportText().Finish()); }

// The length field always counts the whole text, also when the source currency is unknown and
// no factor follows.
void TEuroOperator::AdvancedGetVCForExport(TVar* variable, TVoraContents& out) {
  ExportText text = exportText();
  QByteArray step;
  GimmeRoundingString(step);
  // Both fields are padded on the left to four characters, so step 1 becomes three spaces and a 1.
  // Longer text is not cut.
  text.Data(InCurrency.rightJustified(4, ' ')).Command(step.rightJustified(4, ' '));
  const TEuroCurrency* source = FindCurrency(InCurrency);
  if (source && Convertible(source)) {
    const double perSource = source->ToEuro(1);
    for (const TEuroVar& target : Targets) {
      const TEuroCurrency* currency = FindCurrency(target.CurrencyName);
      if (target.Var != variable || !currency)
        continue;
      // The factor is target units per source unit: source rate 2 and target rate 1.5 give 0.750.
      text.Command(QString::asprintf("%.3f", perSource * currency->FromEuro(1)).toLatin1());
      if (const auto* money = dynamic_cast<const TMoneyPicture*>(variable->OutputPicture.get()))
        text.Command("P").Plain(money->Placement).Command("PM").Data(TVoraContents(money->CurrencySymbol).GetNarrow());
      else
        text.Command("PPM");
    }
  }
  out = TVoraContents(text.Finish());
}
