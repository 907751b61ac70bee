/*
 * Computes a straight line from one input number and stores, copies and exports the settings for
 * it. InVar, VarA and VarB refer to variables in InputVars, which the base class maintains; bVarA
 * and bVarB choose between a variable and the constant text. F turns the operands into numbers,
 * checks them in turn and hands the formatted result to the first output. Loading and saving must
 * keep the same field order.
 */
#include "functions/TLinFuncOperator.h"

#include "core/TDeskTop.h"
#include "functions/RecordValues.h"
#include "outside/common/StrictNumber.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <cmath>

namespace {

// Records of labels below this version end after the two constants; both LoadOwnValues and DoSave
// test it.
constexpr int kLinFuncVersionWithVariables = 24;
// An output of this format takes whole numbers.
constexpr int kIntegerFormat = 1;

// The stored choice of A: a variable or the constant, and whether x is divided by it.
enum AChoice : unsigned short { AConstant = 0, AVariable = 1, AConstantDivides = 2, AVariableDivides = 3 };

}  // namespace

TLinFuncOperator::TLinFuncOperator(TLabel* label, int id, TVars& variables, bool makeOutput) : TOperator(label, id) {
  Kind = OperatorLinear;
  if (makeOutput)
    makeOutputVar(variables, "LinearF");
}

// The blank carries kind 0 or whatever was copied from it, so the kind is set again here.
TLinFuncOperator::TLinFuncOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorLinear; }

// An input ID of 0 is a function whose x was never chosen; it loads, and F reports it.
bool TLinFuncOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  // The references and flags are cleared before the version test, so an older record leaves none
  // from an earlier load.
  AConst = records::ReadString(io);
  BConst = records::ReadString(io);
  InVar = {};
  VarA = {};
  VarB = {};
  bVarA = bVarB = bDivide = false;
  if (labelVersion() < kLinFuncVersionWithVariables)
    return true;
  const int inputID = ReadInt(io);
  unsigned short choice = AConstant;
  io.Read(choice);
  // The stored number packs two flags: 3 sets both bVarA and bDivide, 2 only bDivide. A number
  // above 3 sets neither.
  bVarA = choice == AVariable || choice == AVariableDivides;
  bDivide = choice == AConstantDivides || choice == AVariableDivides;
  // The ID is in the record only when the flag is set, and it is read even if binding then fails,
  // which keeps the stream in step. An unknown ID falls back to the constant.
  if (bVarA && !VarA.BindByID(InputVars, ReadInt(io)))
    bVarA = false;
  bVarB = ReadBool(io);
  if (bVarB && !VarB.BindByID(InputVars, ReadInt(io)))
    bVarB = false;
  // Unlike A and B, x has no constant to fall back on, so a nonzero ID missing from the inputs
  // rejects the record.
  return inputID == 0 || InVar.BindByID(InputVars, inputID);
}

bool TLinFuncOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  records::WriteString(io, AConst, "AConst");
  records::WriteString(io, BConst, "BConst");
  if (labelVersion() < kLinFuncVersionWithVariables)
    return true;
  io.Write(InVar.ID(), "InVarID");
  // Dividing adds 2 to the choice: a variable A that divides is 1 + 2 = 3, the value LoadOwnValues
  // unpacks.
  const unsigned short choice = (bVarA ? AVariable : AConstant) + (bDivide ? AConstantDivides : 0);
  io.Write(choice, "bVarA");
  if (bVarA)
    io.Write(VarA.ID(), "VarAID");
  io.Write(bVarB, "bVarB");
  if (bVarB)
    io.Write(VarB.ID(), "VarBID");
  return true;
}

// A chosen but unbound variable falls through to the constant. Blanks alone count as empty and
// give 0.
std::optional<double> TLinFuncOperator::Operand(bool fromVar, const NamedVarRef& var, const QByteArray& constant) {
  if (fromVar && var.Var)
    return var.Var->GetStrictFPValue();
  return constant.trimmed().isEmpty() ? 0.0 : ReadNumberStrictly(QString::fromLatin1(constant));
}

// With x = 9, A = 4 and B = 1 the result is 37, or 3.25 when dividing. The first operand that
// fails ends the evaluation, before the output is touched.
int TLinFuncOperator::F() {
  if (!InVar.Var)
    return kMissingVariable;
  const std::optional<double> x = InVar.Var->GetStrictFPValue();
  if (!x)
    return notANumber(*InVar.Var);
  const std::optional<double> a = Operand(bVarA, VarA, AConst);
  if (!a)
    return bVarA && VarA.Var ? notANumber(*VarA.Var) : notANumber(TVoraContents(AConst));
  const std::optional<double> b = Operand(bVarB, VarB, BConst);
  if (!b)
    return bVarB && VarB.Var ? notANumber(*VarB.Var) : notANumber(TVoraContents(BConst));
  // An empty constant A reads as 0 and so ends here too when dividing.
  if (bDivide && *a == 0)
    return kDivisionByZero;
  const double y = bDivide ? *x / *a + *b : *a * *x + *b;
  // Finite operands can still overflow, as 1e300 * 1e300 does, and an infinite result must not
  // reach the output as text.
  if (!std::isfinite(y))
    return notANumber(TVoraContents(QByteArray::number(y)));
  TVar* output = firstOutput();
  if (!output)
    return kMissingVariable;
  // Whole-number outputs get the rounded value without decimals: 2.7 becomes "3". Others get eight
  // decimals, so 3.25 becomes "3.25000000".
  if (output->Format && output->Format->ID == kIntegerFormat) {
    TVoraContents text(QString::asprintf("%.0f", y).toLatin1());
    return takeResult(*output, output->SetCurrentValue(text));
  }
  TVoraContents text(QString::asprintf("%.8f", y).toLatin1());
  return takeResult(*output, output->SetFPValue(text));
}

// One variable may serve as x, A and B at once, so all three references are offered the change.
void TLinFuncOperator::ChangeVar(TVar* old, TVar* now) {
  InVar.Change(old, now);
  VarA.Change(old, now);
  VarB.Change(old, now);
}

// The base assignment copies the source's kind, which may be another one, so it is set back. Only
// a linear source supplies constants and references; otherwise the present ones stay.
TLinFuncOperator& TLinFuncOperator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  Kind = OperatorLinear;
  if (const auto* linear = dynamic_cast<const TLinFuncOperator*>(&source); linear && linear != this) {
    AConst = linear->AConst;
    BConst = linear->BConst;
    bVarA = linear->bVarA;
    bVarB = linear->bVarB;
    bDivide = linear->bDivide;
    InVar = linear->InVar;
    VarA = bVarA ? linear->VarA : NamedVarRef{};
    VarB = bVarB ? linear->VarB : NamedVarRef{};
  }
  return *this;
}

void TLinFuncOperator::PrepareForPaste() {
  for (NamedVarRef* ref : {&InVar, &VarA, &VarB})
    ref->NoteName();
  bPasting = true;
}

// Without a preceding PrepareForPaste there are no freshly noted names to bind by. Assigning to
// the function also clears bPasting and so cancels the rebinding.
void TLinFuncOperator::AfterPaste() {
  if (!bPasting)
    return;
  for (NamedVarRef* ref : {&InVar, &VarA, &VarB})
    ref->BindByName(InputVars);
  bPasting = false;
}

// In the short form startExport has already written all there is. Otherwise x, A and B follow in
// that order, with "F" marking a constant in place of a variable's ID, under the same fallback as
// Operand.
ExportText TLinFuncOperator::exportText() const {
  ExportText text;
  if (!startExport(text, "LFNO", DeskTop.bExportingToTerminal))
    return text;
  text.Command("O").Plain(bDivide ? 1 : 0);
  text.Command("I").Number(InVar.ID(), 4).Command("M");
  if (bVarA && VarA.Var)
    text.Number(VarA.ID()).Command("A");
  else
    text.Command("F").Data(AConst).Command("A");
  if (bVarB && VarB.Var)
    text.Number(VarB.ID());
  else
    text.Command("F").Data(BConst);
  return text;
}

// The definition is built in full just to test it, so the answer depends on the export mode in
// force at the time.
bool TLinFuncOperator::CanBeExported(int exportType) const {
  return exportAllowed(exportType) && exportText().IsSound();
}

void TLinFuncOperator::GetVCForExport(TVoraContents& out) { out = TVoraContents(exportText().Finish()); }
