// The variable links of label objects: linking with the compatibility checks, unlinking to a fixed
// sample value, the value-list questions passed on to the variable and the function that feeds it.

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

constexpr int kPrinterClockOnOtherKind = 15038;
constexpr int kVariableFailsFormat = 15011;
constexpr int kFormatNotSubset = 15010;
// Caps the sample, so that a variable of great length does not fill the object with characters.
constexpr int kLongestSample = 30;

QByteArray FormatName(const TFormat* format) { return format ? format->Name.GetNarrow() : QByteArray(); }

// The sample starts at the first 'a' or 'A' the format allows, else at its second character.
char SampleStart(const TFormat& format) {
  // The walk through the format's characters ends when it carries over, comes back to the first
  // character or yields 0, so it stops even for a format without the letter.
  const char first = format.FirstChar(false);
  char c = first;
  do {
    if (c == 'a' || c == 'A')
      return c;
    int carry = 0;
    c = format.NextChar(c, 1, carry);
    if (carry != 0)
      break;
  } while (c != first && c != 0);
  return format.FirstChar(true);
}

// Takes successive characters of the format. The carry is ignored, so a short format starts again
// from wherever NextChar wraps to. A zero character ends the sample early, and without a format a
// length of 4 gives AAAA.
QByteArray Sample(const TFormat* format, int length) {
  QByteArray sample;
  if (!format)
    return QByteArray(length, 'A');
  char c = SampleStart(*format);
  for (int i = 0; i < length && c != 0; ++i) {
    sample += c;
    int carry = 0;
    c = format->NextChar(c, 1, carry);
  }
  return sample;
}

// The label's function of kind 9 whose outputs hold a variable with the ID of var.
TOperator* ProviderOf(const TLabel* label, const TVar& var) {
  if (!label)
    return nullptr;
  // The cast is needed because GetOperators is not const; the search itself changes nothing.
  // Outputs are compared by ID and not by address.
  for (TOperator* op : const_cast<TLabel*>(label)->GetOperators()) {
    if (op->Kind != OperatorExternal)
      continue;
    const bool feeds = std::any_of(op->OutputVars.begin(), op->OutputVars.end(),
                                   [&](const TVar* output) { return output->ID == var.ID; });
    if (feeds)
      return op;
  }
  return nullptr;
}

}  // namespace

// Must run before the object changes, as SetVariable does. The selection is noted first; then
// either the whole selection is recorded, for a grouped object, or this object alone.
void TObject::recordUndo() {
  if (!Label)
    return;
  Label->RecordChange(LabelUndoRing::kNoteSelection);
  if (IsGrouped())
    Label->RecordChange(LabelUndoRing::kChangeChanged, Label->GetSelectedObjects());
  else
    Label->RecordChange(LabelUndoRing::kChangeChanged, *this);
}

bool TObject::ShowsVariable(std::int32_t id) const { return Variable && Variable->ID == id; }

bool TObject::CarriesVariable(std::int32_t id) const {
  return ShowsVariable(id) || (SecondVariable && SecondVariable->ID == id);
}

// Returns 0 on success and -1 when the variable is unknown or does not fit. An id of -1 also
// returns 0 but leaves the link as it is. The undo step is recorded in all these cases.
int TObject::SetVariable(int id) {
  recordUndo();
  if (id == -1)
    return 0;
  TVar* var = Label ? FindVar(Label->GetVariables(), id) : nullptr;
  if (!var || !IsCompatibleWith(var, false))
    return -1;
  // Called before and after the change, so that both the old and the new outline are redrawn.
  Invalidate();
  LinkVariable(var);
  TVoraContents placeholder;
  var->GetUnknownValue(placeholder, false, false);
  takeContents(placeholder);
  bNeedsUpdate = true;
  Update();
  updateGroup();
  Invalidate();
  return 0;
}

// Zero means that export is allowed. A fixed object, or one with a printer variable, passes
// without a look at its kind; otherwise the variable's own refusal comes before the test of the
// kind.
int TObject::CanBeExported(int exportKind) {
  if (!Variable || bPrinterVariable)
    return 0;
  if (const int refused = Variable->CanBeExported(exportKind))
    return refused;
  switch (Kind) {
  case KindText:
  case KindBarcode:
  case KindRichText:
  case KindExportable:
  case KindCurvedText:
  case KindParagraph: return 0;
  default: return kKindNotExportable;
  }
}

// Clears the error list first, so that what it holds afterwards comes from this check. With
// checkValue the variable's current value is tested against the format; without it the two formats
// are compared.
bool TObject::IsCompatibleWith(TVar* var, bool checkValue) {
  ExtVoraError.Done();
  if (var->InputType == InputPrinterClock && Kind != KindText && Kind != KindBarcode) {
    ExtVoraError.AddError(kPrinterClockOnOtherKind, TVoraContents());
    return false;
  }
  if (var->InputType == InputPrinterClock && !acceptsPrinterClock(*var))
    return false;
  // The format tests are skipped when neither the variable nor the caller asks for them, and
  // during an export to the printer.
  if (!(var->bStrictChecking || checkValue) || DeskTop.bExportingToPrinter)
    return true;
  if (!Format)
    return true;
  if (!checkValue) {
    if (var->Format && var->Format->IsSubsetOf(*Format))
      return true;
    ExtVoraError.AddError(kFormatNotSubset, TVoraContents("FormatName=" + FormatName(var->Format) +
                                                          "\r\nCorrectFormatName=" + FormatName(Format)));
    return false;
  }
  TVoraContents value;
  if (var->GetCurrentValue(value, this, false) != 0)
    return false;
  const TOperator* source = var->FindParentOperator();
  // A value from a GS1 function, or any value during a test print, is accepted even if it does not
  // match the format.
  if ((source && source->IsGS1()) || Format->StringOK(value, *var->OutputPicture) ||
      (Label && Label->GetPrintState().testPrint))
    return true;
  ExtVoraError.AddError(kVariableFailsFormat,
                        TVoraContents("FormatName=" + FormatName(Format) + "\r\nContents=") + value);
  return false;
}

// The length is the smallest of the variable's length, 30 and, for a barcode, its data length: 50
// characters in a barcode of 12 give 12. A data length of 0 sets no limit.
TVoraContents TObject::GetFixedSample() {
  if (!Variable)
    return {};
  int length = std::min(Variable->FullLength(), kLongestSample);
  const int dataLength = Kind == KindBarcode ? GetDataLen() : 0;
  if (dataLength > 0 && dataLength < length)
    length = dataLength;
  return TVoraContents(Sample(Format, length));
}

void TObject::SetFixed() {
  if (!Variable)
    return;
  // Taken before unlinking, because GetFixedSample returns nothing once Variable is null.
  const TVoraContents sample = GetFixedSample();
  TVar* var = Variable;
  // The object lets go of the variable before removeFeedingFunction may delete it; var must not be
  // used after that call.
  LinkVariable(nullptr);
  if (var->InputType == InputRichText)
    removeFeedingFunction(*var);
  SetCurrentValue(sample, -1, -1);
  bNeedsUpdate = true;
}

// Deletes the function that feeds the variable together with all its output variables, which can
// include var itself. The inputs survive and merely drop their link to the function.
void TObject::removeFeedingFunction(TVar& var) {
  TOperator* op = var.FindParentOperator();
  if (!op || !Label)
    return;
  for (TVar* input : op->InputVars)
    input->DependantOperators.Detach(op);
  // The outputs are copied out because the function, and its list with it, is deleted before they
  // are.
  std::vector<TVar*> outputs(op->OutputVars.begin(), op->OutputVars.end());
  Label->GetOperators().Detach(op);
  delete op;
  for (TVar* output : outputs) {
    Label->GetVariables().Detach(*output);
    delete output;
  }
}

bool TObject::HasListOfValues(TLabel* /*label*/) { return Variable && Variable->HasListOfValues(); }

bool TObject::GetListOfValues(TLabel* label, std::string& out) {
  // Cleared first, so that a false result does not leave an earlier list in out.
  out.clear();
  return Variable && Variable->HasListOfValues() && Variable->GetListOfValues(label, this, out);
}

bool TObject::IsElementCurrentlyFixed(TLabel* label, bool flag) {
  return Variable && Variable->IsElementCurrentlyFixed(label, this, flag);
}

// Returns 0 and leaves out untouched when there is no variable or the contents are not fixed at
// present.
int TObject::GetFixedData(TLabel* label, TVoraContents& out, bool flag) {
  if (!Variable || !IsElementCurrentlyFixed(label, flag))
    return 0;
  return Variable->GetFixedData(label, this, out);
}

int TObject::SetFixedData(TLabel* label, TVoraContents& data) {
  return Variable ? Variable->SetFixedData(label, this, data) : 1;
}

// Looks for a feeding function only for rich-text and overloaded variables. SavedInputType counts
// too, so a variable whose input type was changed from rich text still finds its function.
TOperator* TObject::GetContentsSource() const {
  if (!Variable)
    return nullptr;
  const int type = Variable->InputType;
  if (type == InputRichText || type == InputOverloaded || Variable->SavedInputType == InputRichText)
    return ProviderOf(Label, *Variable);
  return nullptr;
}

// Adds plain function outputs to the cases that GetContentsSource covers.
TOperator* TObject::GetContentsSourceProvider() const {
  if (Variable && Variable->InputType == InputFunctionOutput)
    return ProviderOf(Label, *Variable);
  return GetContentsSource();
}
