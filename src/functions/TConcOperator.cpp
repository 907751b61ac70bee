/*
 * Joins values in the order of VarIDs, which may name a variable repeatedly, while AppendVar links
 * that variable to InputVars just once. F looks each ID up there and spends a character budget
 * taken from the output's length, which SetupOutputVars derives from the inputs beforehand.
 * PrepareForPaste with AfterPaste, and SaveLinkedData with UpdateLinkedData, are pairs that carry
 * the entries over a change as positions or object names. The searches for clocks and counters and
 * the printer hooks follow nested Concatenates and stop at a circle.
 */
#include "functions/TConcOperator.h"

#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "functions/EncodedText.h"
#include "functions/LinkWalk.h"
#include "functions/RecordValues.h"
#include "label/TLabel.h"
#include "printer/TSVisor.h"
#include "variables/TVar.h"
#include "variables/TVarElement.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

// An entry whose variable is not there (a paste that did not bring it).
constexpr int kMissingEntry = -1;
constexpr int kSeparatorBuffer = TConcOperator::kMaxSeparator + 1;
constexpr int kPrinterClockType = 3;

// Each call of the test overwrites found, so the result is right only because the callback's true
// return ends the walk.
const TVarElement* FirstObject(const TLabel& label, const std::function<bool(const TVarElement&)>& test) {
  const TVarElement* found = nullptr;
  label.AnyVarElement([&](const TVarElement& object) {
    found = test(object) ? &object : nullptr;
    return found != nullptr;
  });
  return found;
}

// The Concatenate that makes the variable, or none.
TConcOperator* ConcatenateOf(const TVar& var) {
  // The cast also gives null when a function of another kind makes the variable.
  return dynamic_cast<TConcOperator*>(var.FindParentOperator());
}

// The first input, at any depth of Concatenates, that the test picks.
bool FindInput(const TConcOperator& op, const std::function<bool(const TVar&)>& test, TVar** found,
               LinkPath& path) {
  LinkStep step(path, &op);
  // A function already on the path ends this branch; without that, functions linked in a ring
  // would recurse without end.
  if (step.IsCircle())
    return false;
  for (TVar* input : op.InputVars) {
    // An input is tested itself before the Concatenate behind it is searched, so the first hit in
    // input order wins, depth first.
    if (test(*input)) {
      if (found)
        *found = input;
      return true;
    }
    const TConcOperator* parent = input->InputType == InputFunctionOutput ? ConcatenateOf(*input) : nullptr;
    if (parent && FindInput(*parent, test, found, path))
      return true;
  }
  return false;
}

// Writes prefix, field and suffix for the entries in VarIDs order. An input made by another
// Concatenate is replaced by that function's own entries. For variable ID 7 the field is two
// escape characters, #003 and 007.
void AppendHooks(const TConcOperator& op, TVoraContents& out, LinkPath& path) {
  LinkStep step(path, &op);
  if (step.IsCircle())
    return;
  const int entries = static_cast<int>(op.VarIDs.size());
  for (int i = 0; i < entries; ++i) {
    TVar* var = FindVar(op.InputVars, op.VarIDs[i]);
    if (!var)
      continue;
    if (const TConcOperator* parent = ConcatenateOf(*var); parent && var->DependsOn(*parent)) {
      AppendHooks(*parent, out, path);
      continue;
    }
    out += var->Prefix;
    out += TVoraContents(QByteArray(2, ExportText::kEscape) + "#003" + QByteArray::number(var->ID).rightJustified(3, '0'));
    out += var->Suffix;
    if (i != entries - 1)
      out += TVoraContents(op.Separator);
  }
}

}  // namespace

TConcOperator::TConcOperator(TLabel* label, int id, TVars& variables, bool makeOutput) : TOperator(label, id) {
  Kind = OperatorConcatenate;
  if (makeOutput)
    makeOutputVar(variables, "Concatenate");
}

TConcOperator::TConcOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorConcatenate; }

// The copy points at the label's own input variables, found by ID, but gets clones of the outputs,
// which are listed in undoVariables too. An ID the label no longer has stays in VarIDs without an
// input, and a repeated ID adds its variable once.
TOperator* TConcOperator::CloneForUndo(TVars& undoVariables) {
  auto* copy = new TConcOperator(Label, ID, undoVariables, false);
  copy->copySettings(*this);
  copy->Separator = Separator;
  copy->VarIDs = VarIDs;
  copy->PastePositions = PastePositions;
  copy->bLinkedDataSaved = bLinkedDataSaved;
  copy->LinkedObjectNames = LinkedObjectNames;
  for (int id : VarIDs) {
    TVar* var = Label ? FindVar(Label->GetVariables(), id) : nullptr;
    if (var && !FindVar(copy->InputVars, id))
      copy->InputVars.Add(var);
  }
  for (const TVar* output : OutputVars) {
    TVar* clone = output->Clone();
    undoVariables.Add(clone);
    copy->OutputVars.Add(clone);
  }
  return copy;
}

bool TConcOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  Separator = records::ReadCText(io, kSeparatorBuffer);
  const int count = ReadInt(io);
  // The full count is asked for before the cut below, so that reading does not stop in the middle
  // of the list: of 600 IDs the first 512 stay.
  VarIDs = records::ReadIDs(io, count, "VarIDs");
  if (static_cast<int>(VarIDs.size()) > kMaxEntries) {
    WriteLog("Concatenate %d: %d entries cut to %d\r\n", ID, static_cast<int>(VarIDs.size()), kMaxEntries);
    VarIDs.resize(kMaxEntries);
  }
  return true;
}

// The base part, the separator, the count and the IDs must keep this order, because LoadOwnValues
// reads them back the same way.
bool TConcOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  records::WriteCText(io, Separator.left(kMaxSeparator), "Separator");
  io.Write(static_cast<int>(VarIDs.size()), "nVariables");
  records::WriteIDs(io, VarIDs, "VarID", "VarIDs");
  return true;
}

TConcOperator& TConcOperator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  Kind = OperatorConcatenate;
  // A pending relink is dropped, so UpdateLinkedData does nothing until SaveLinkedData has run
  // again.
  bLinkedDataSaved = false;
  // A source of another kind hands over the base fields alone; separator and entries then stay as
  // they were.
  if (const auto* conc = dynamic_cast<const TConcOperator*>(&source); conc && conc != this) {
    Separator = conc->Separator;
    VarIDs = conc->VarIDs;
  }
  return *this;
}

int TConcOperator::AppendVar(TVar* var) {
  if (static_cast<int>(VarIDs.size()) >= kMaxEntries)
    return kMissingVariable;
  // Linking comes before listing, so a refused variable leaves VarIDs unchanged. A variable that
  // is already an input gets a further entry without a second link.
  if (!FindVar(InputVars, var->ID)) {
    if (const int refused = AddInputVar(var))
      return refused;
  }
  VarIDs.push_back(var->ID);
  return 0;
}

// Works out the output's length from the inputs. Inputs of 5 and 3 characters with a one-character
// separator give 5 + 1 + 3 = 9. With CR LF they give two lines of width 5 and a length of 2 x 5 +
// 2 = 12. Without an output nothing changes.
void TConcOperator::SetupOutputVars() {
  TVar* output = firstOutput();
  if (!output)
    return;
  const bool lines = multiLineSeparator();
  const int separator = EncodedLength(Separator.constData());
  int width = 0;
  int widest = 0;
  int lineCount = lines ? 0 : 1;
  int single = 0;
  bool multiLineInput = false;
  bool first = true;
  for (const TVar* input : InputVars) {
    if (!first) {
      single += separator;
      if (width > 0)
        width += separator;
    }
    first = false;
    if (input->bMultiLine) {
      widest = std::max(widest, width + input->nLineLength);
      width = input->nLineLength;
      multiLineInput = true;
      lineCount += input->nLines - 1;
    } else {
      width += input->FullLength();
      widest = std::max(widest, width);
    }
    // With CR LF each input ends its own line, so the width starts again at 0. A 3-line input has
    // added 2 lines above and gets its third here.
    if (lines) {
      width = 0;
      ++lineCount;
    }
    single += input->FullLength();
  }
  if (lines || multiLineInput) {
    output->bMultiLine = true;
    if (!output->Prefix.IsEmpty() || !output->Suffix.IsEmpty())
      widest += output->Prefix.Length() + output->Suffix.Length();
    output->nLineLength = widest;
    output->nLines = lineCount;
    // Each line counts at full width, plus two characters for every break between lines.
    output->Length = lineCount * widest + 2 * (lineCount - 1);
  } else {
    output->bMultiLine = false;
    output->nLines = 1;
    output->Length = single;
  }
  output->Length = std::min(output->Length, kMaxLength);
  UpdateObjectsOfOutputVar(output);
}

TVoraContents TConcOperator::inputValue(TVar& var) const {
  // The clock type is cleared just for this read. An early return before it is set back would
  // leave the shared variable changed.
  const bool clockForPrint = var.IsPrinterClockVarForPrint();
  if (clockForPrint)
    var.SavedClockType = 0;
  // Exported to the terminal, the printer fills the fields of a join of several inputs in.
  const bool asReference = !labelInDataView() && InputVars.GetItemsInContainer() > 1 && DeskTop.bExportingToTerminal;
  TVoraContents value;
  var.GetCurrentValue(value, nullptr, !asReference);
  if (clockForPrint)
    var.SavedClockType = kPrinterClockType;
  return value;
}

int TConcOperator::F() {
  // The line layout has to be up to date before the budget is read from the output;
  // bKeepConcatLength leaves the length as it stands.
  if (multiLineSeparator() && !DeskTop.bKeepConcatLength)
    SetupOutputVars();
  TVar* output = firstOutput();
  if (!output)
    return kMissingVariable;
  // The budget counts separators as well as values. With 6 characters, a hyphen and the inputs
  // ABCD and EFG, the result is ABCD-E and the walk ends.
  int budget = output->FullLength();
  const TVoraContents separator(EncodeString(Separator, kMaxSeparator));
  const int separatorLength = EncodedLength(Separator.constData());
  const bool datePicture = output->OutputPicture->Type == PictureDate;
  TVoraContents result;
  bool first = true;
  for (int id : VarIDs) {
    if (budget <= 0)
      break;
    TVar* var = FindVar(InputVars, id);
    // Leaving here comes before the output is set, so a lost entry does not produce a partial
    // join.
    if (!var)
      return kMissingVariable;
    // No separator is written while the result is still empty, so an empty value followed by A
    // gives just A. Later empty values do count: A, nothing and B give A--B.
    if (!first && !separator.IsEmpty() && !result.IsEmpty()) {
      const int taken = std::min(separatorLength, budget);
      result += separator.Left(taken);
      budget -= taken;
    }
    first = false;
    const TVoraContents value = inputValue(*var);
    const int taken = std::min(value.Length(), budget);
    // A date output takes the value whole, though the budget falls only by the part that fits.
    result += datePicture ? value : value.Left(taken);
    budget -= taken;
  }
  return takeResult(*output, output->SetCurrentValue(result));
}

// Turns each ID into a position among the inputs, because IDs may change during the paste.
// InputVars must therefore keep its order until AfterPaste turns the positions back into IDs.
void TConcOperator::PrepareForPaste() {
  PastePositions.clear();
  for (int id : VarIDs) {
    int position = kMissingEntry;
    for (int i = 0; i < InputVars.GetItemsInContainer(); ++i) {
      if (InputVars[i]->ID == id)
        position = i;
    }
    PastePositions.push_back(position);
  }
  bPasting = true;
}

// An entry whose variable did not come with the paste is left without a variable, so that F
// reports it instead of joining some other variable.
void TConcOperator::AfterPaste() {
  if (!bPasting)
    return;
  for (size_t i = 0; i < VarIDs.size(); ++i) {
    // An entry beyond the saved positions counts as lost too.
    const int position = i < PastePositions.size() ? PastePositions[i] : kMissingEntry;
    const bool present = position >= 0 && position < InputVars.GetItemsInContainer();
    VarIDs[i] = present ? InputVars[position]->ID : kMissingEntry;
  }
  bPasting = false;
}

void TConcOperator::SaveLinkedData(TVarElement* object) {
  LinkedObjectNames.clear();
  for (int id : VarIDs) {
    if (!Label || !FindVar(Label->GetVariables(), id))
      continue;
    // The object passed in takes precedence over others that show the same variable. An entry that
    // no object shows leaves no name and is not linked again.
    if (object && object->CarriesVariable(id)) {
      LinkedObjectNames.push_back(object->GetName());
    } else if (const TVarElement* shows = FirstObject(*Label, [id](const TVarElement& o) { return o.CarriesVariable(id); })) {
      LinkedObjectNames.push_back(shows->GetName());
    }
  }
  // The inputs may go only now, since the names above were found through VarIDs and the label.
  ClearInputVars();
  VarIDs.clear();
  bLinkedDataSaved = true;
}

void TConcOperator::UpdateLinkedData(TVarElement* object, const QByteArray& name) {
  if (!bLinkedDataSaved)
    return;
  bLinkedDataSaved = false;
  VarIDs.clear();
  for (const QByteArray& linked : LinkedObjectNames) {
    if (linked == name && object) {
      // The object passed in brings both its variables, first then second; any other object brings
      // one, its second only when it has no first.
      for (TVar* var : {object->GetVariable(), object->GetSecondVariable()}) {
        if (var)
          AppendVar(var);
      }
      continue;
    }
    const TVarElement* named = Label ? FirstObject(*Label, [&linked](const TVarElement& o) {
      return o.GetName() == linked && (o.GetVariable() || o.GetSecondVariable());
    })
                                 : nullptr;
    if (named)
      AppendVar(named->GetVariable() ? named->GetVariable() : named->GetSecondVariable());
  }
  // The layout depends on the inputs, so it waits until all of them are linked again.
  SetupOutputVars();
  LinkedObjectNames.clear();
}

bool TConcOperator::HasRTCLinked(TVar** found) const {
  if (found)
    *found = nullptr;
  // A join that goes to the printer as a function reports no clock, whatever its inputs are. By
  // then found is already null, so it holds nothing after a false.
  if (Label && Label->GetSupervisor().IsConcatenateExportEnabled() && IsExportedAsOperator())
    return false;
  LinkPath path;
  return FindInput(*this, [](const TVar& var) { return var.InputType == InputPrinterClock; }, found, path);
}

bool TConcOperator::HasHWCounterLinked(TVar** found) const {
  if (found)
    *found = nullptr;
  if (!Label)
    return false;
  const TLabel& label = *Label;
  LinkPath path;
  return FindInput(
      *this, [&label](const TVar& var) { return var.InputType == InputPrompted && var.IsHWCounter(label); }, found,
      path);
}

void TConcOperator::GetOperatorInputVarsHooks(TOperator& function, TVoraContents& out) {
  const auto* conc = dynamic_cast<const TConcOperator*>(&function);
  if (!conc)
    return;
  LinkPath path;
  AppendHooks(*conc, out, path);
}

void TConcOperator::GetOperatorHook(TVoraContents& out) { GetOperatorInputVarsHooks(*this, out); }

// Each output must be used on an element of the label, and so must each input that is connected to
// one. An input without such a connection does not stand in the way.
bool TConcOperator::IsExportedAsOperator() const {
  if (!Label)
    return false;
  for (const TVar* output : OutputVars) {
    if (!output->IsUsedOnElement(*Label))
      return false;
  }
  for (const TVar* input : InputVars) {
    if (input->IsConnectedToElement(*Label) && !input->IsUsedOnElement(*Label))
      return false;
  }
  return true;
}

ExportText TConcOperator::exportText() const {
  ExportText text;
  const bool pocket = DeskTop.bExportingToPocket != 0;
  if (!startExport(text, "CONO", DeskTop.bExportingToTerminal && pocket))
    return text;
  text.Command("OS").Data(Separator).Command("S");
  // A pocket export ends after the separator; input IDs are written only for the other exports.
  if (pocket)
    return text;
  const int lastPosition = InputVars.GetItemsInContainer() - 1;
  for (int position = 0; position < static_cast<int>(VarIDs.size()); ++position) {
    if (!FindVar(InputVars, VarIDs[position]))
      continue;
    text.Number(VarIDs[position]);
    if (position != lastPosition)
      text.Command(",");
  }
  return text;
}

bool TConcOperator::CanBeExported(int exportType) const {
  bool allowed = exportAllowed(exportType);
  for (const TVar* output : OutputVars) {
    // An output that stands for a linked field lifts a refusal by export type, but the escape test
    // and the soundness test below still apply.
    if (output->GetOriginalVarIDForLinkedField() != -1)
      allowed = true;
  }
  // An escape character in a separator, prefix or suffix would be taken for the start of a printer
  // command.
  bool labelData = !EncodeString(Separator, kMaxSeparator).contains(ExportText::kEscape);
  for (const TVar* input : InputVars)
    labelData = labelData && !HoldsEscape(input->Prefix) && !HoldsEscape(input->Suffix);
  return allowed && labelData && exportText().IsSound();
}

void TConcOperator::GetVCForExport(TVoraContents& out) { out = TVoraContents(exportText().Finish()); }
