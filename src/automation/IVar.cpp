/*
 * Lets a client read and set up one variable of a label, from its name and limits to its prompt,
 * increment steps and value. The constructor fills the member table in three passes, whose
 * closures refer to the variable and act on it directly. Some members write a field as it is,
 * while others go through a setter of the model, and that difference should be kept when a member
 * changes. Members that need the label test for it first, because a variable may have none.
 */
#include "automation/IVar.h"

#include "automation/AutoValues.h"
#include "platform/AutoVariant.h"
#include "variables/TOperators.h"
#include "label/TLabel.h"
#include "variables/TVar.h"

using namespace autovalues;

namespace {

// Most texts of a variable are kept narrow, so they are widened on the way out here and narrowed
// on the way in by NarrowOf.
QString WideOf(const QByteArray& narrow) { return TVoraContents(narrow).GetWide(); }
QByteArray NarrowOf(const QString& wide) { return TVoraContents(wide).GetNarrow(); }

// The three step members address the fields of the step kind; a numeric step has only the first.
int GetStep(const TIncStep& step, int which) {
  // The step kind decides which fields count: step 2 is the month of a date step and the minute of
  // a time step. SetStep must use the same mapping, or a client would read back another field than
  // it put.
  switch (step.StepKind) {
  case TIncStep::DateStep:
    return which == 1 ? step.StepDay : which == 2 ? step.StepMon : step.StepYear;
  case TIncStep::TimeStep:
    return which == 1 ? step.StepHour : which == 2 ? step.StepMin : step.StepSec;
  default:
    // A numeric step answers 0 for its second and third step.
    return which == 1 ? step.StepInt : 0;
  }
}

// Writes the field that GetStep reads for the same kind and number.
void SetStep(TIncStep& step, int which, int value) {
  switch (step.StepKind) {
  case TIncStep::DateStep:
    (which == 1 ? step.StepDay : which == 2 ? step.StepMon : step.StepYear) = value;
    break;
  // Time fields are a byte wide, so the low eight bits of the value are stored: 30 stays 30, and
  // 300 becomes 44.
  case TIncStep::TimeStep:
    (which == 1 ? step.StepHour : which == 2 ? step.StepMin : step.StepSec) = static_cast<std::uint8_t>(value);
    break;
  // A put to the second or third step of a numeric step changes nothing.
  default:
    if (which == 1)
      step.StepInt = value;
  }
}

}  // namespace

IVar::IVar(TVar& var) : ModelInterface(var, "IVar") {
  addSettings(var);
  addPromptAndSteps(var);
  addValueMembers(var);
}

void IVar::addSettings(TVar& v) {
  AddLong("ID", 1, [&v] { return v.ID; });
  AddText("Name", 2, [&v] { return WideOf(v.LongName); }, [&v](const QString& t) { v.LongName = NarrowOf(t); });
  AddText("Description", 3, [&v] { return WideOf(v.Get_Description()); },
          [&v](const QString& t) { v.Description = NarrowOf(t); });
  AddText("Prefix", 4, [&v] { return WideOf(v.Prefix.GetNarrow()); },
          [&v](const QString& t) { v.Prefix = TVoraContents(NarrowOf(t)); });
  AddText("Suffix", 5, [&v] { return WideOf(v.Suffix.GetNarrow()); },
          [&v](const QString& t) { v.Suffix = TVoraContents(NarrowOf(t)); });
  // While the type is overloaded, the client is shown the saved type in its place.
  AddLong("VarType", 6, [&v] { return v.InputType == InputOverloaded ? v.SavedInputType : v.InputType; });
  AddLong("JustificationType", 7, [&v] { return v.Justification; }, [&v](int n) { v.Justification = n; });
  // A zero byte stands for no pad character and goes out as an empty text, not as a text holding a
  // null character.
  AddText("PadCharacter", 8, [&v] { return v.PadCharacter ? WideOf(QByteArray(1, v.PadCharacter)) : QString(); },
          [&v](const QString& t) {
            const QByteArray narrow = NarrowOf(t);
            // One byte is kept: "*0" stores '*', and an empty text clears the pad character. The
            // test must come before the first byte is read.
            v.PadCharacter = narrow.isEmpty() ? '\0' : narrow[0];
          });
  AddFlag("FixedLength", 9, [&v] { return v.FixedLength; }, [&v](bool on) { v.FixedLength = on; });
  // Set_Length may turn the value down, in which case the put is reported as refused.
  AddChecked("Length", 10, [&v] { return v.Length; }, [&v](long n) { return v.Set_Length(n); });
  AddFlag("IsMultiLine", 11, [&v] { return v.bMultiLine; }, [&v](bool on) { v.bMultiLine = on; });
  AddFlag("WordWrap", 12, [&v] { return v.bWordWrap; }, [&v](bool on) { v.bWordWrap = on; });
  AddFlag("BreakLines", 13, [&v] { return v.bBreakLines; }, [&v](bool on) { v.bBreakLines = on; });
  AddLong("LineLength", 14, [&v] { return v.nLineLength; }, [&v](int n) { v.nLineLength = n; });
  AddLong("LineCount", 15, [&v] { return v.nLines; }, [&v](int n) { v.nLines = n; });
  AddFlag("IsVarQuantity", 16, [&v] { return v.Get_bVarQuantity(); }, [&v](bool on) { v.Set_bVarQuantity(on); });
  AddFlag("StrictChecking", 17, [&v] { return v.bStrictChecking; }, [&v](bool on) { v.bStrictChecking = on; });
  AddFlag("HasMinValue", 18, [&v] { return v.HasMinValue; }, [&v](bool on) { v.HasMinValue = on; });
  // The limit is stored apart from its flag, so putting a value here does not set HasMinValue. The
  // maximum works the same way.
  AddText("MinValue", 19, [&v] { return WideOf(v.MinValue.GetNarrow()); },
          [&v](const QString& t) { v.MinValue = TVoraContents(NarrowOf(t)); });
  AddFlag("HasMaxValue", 20, [&v] { return v.HasMaxValue; }, [&v](bool on) { v.HasMaxValue = on; });
  AddText("MaxValue", 21, [&v] { return WideOf(v.MaxValue.GetNarrow()); },
          [&v](const QString& t) { v.MaxValue = TVoraContents(NarrowOf(t)); });
  AddLong("FormatID", 22, [&v] { return v.Get_FormatID(); }, [&v](int n) { v.Set_FormatID(n); });
  AddFlag("IsBasedOnQuantity", 23, [&v] { return v.BasedOnQuantity; }, [&v](bool on) { v.BasedOnQuantity = on; });
  // Reads the Lifetime field, but a put goes through SetLifetime and does not write the field
  // directly.
  AddLong("PromptCount", 24, [&v] { return v.Lifetime; }, [&v](int n) { v.SetLifetime(n); });
}

void IVar::addPromptAndSteps(TVar& v) {
  AddText("Prompt", 25, [&v] { return WideOf(v.Get_Prompt()); }, [&v](const QString& t) { v.Set_Prompt(NarrowOf(t)); });
  // The wide text goes to the contents as it is, whereas MinValue and MaxValue are narrowed first.
  AddText("DefaultValue", 26, [&v] { return v.Get_DefaultValue().GetWide(); },
          [&v](const QString& t) { v.Set_DefaultValue(TVoraContents(t)); });
  AddLong("DefType", 27, [&v] { return v.Get_DefType(); }, [&v](int n) { v.Set_DefType(n); });
  AddFlag("DynamicValue", 28, [&v] { return v.Get_bDynamicValue(); }, [&v](bool on) { v.Set_bDynamicValue(on); });
  AddFlag("ValueRequired", 29, [&v] { return v.Get_bValueRequired(); }, [&v](bool on) { v.Set_bValueRequired(on); });
  // The increment type and step kind can only be read, yet the kind governs what the three step
  // members below mean.
  AddLong("IncrementType", 30, [&v] { return v.IncrementType; });
  AddLong("IncrementKind", 31, [&v] { return v.IncStep.StepKind; });
  AddLong("IncrementCount", 32, [&v] { return v.Count; }, [&v](int n) { v.SetCount(n); });
  const char* const steps[] = {"IncrementStep", "IncrementStep2", "IncrementStep3"};
  // The ids come out as 33, 34 and 35. The step number is captured by value because the closures
  // run long after the loop has ended.
  for (int which = 1; which <= 3; ++which)
    AddLong(steps[which - 1], 32 + which, [&v, which] { return GetStep(v.IncStep, which); },
              [&v, which](int n) { SetStep(v.IncStep, which, n); });
  AddFlag("RollOver", 36, [&v] { return v.bRollOver; }, [&v](bool on) { v.bRollOver = on; });
  AddFlag("TraceOn", 37, [&v] { return v.bTraceOn; }, [&v](bool on) { v.bTraceOn = on; });
  AddLong("PictureType", 38, [&v] { return v.Get_PictureType(); }, [&v](int n) { v.Set_PictureType(n); });
  AddText("InputPicture", 39, [&v] { return v.Get_InputPicture(); }, [&v](const QString& t) { v.Set_InputPicture(t); });
  AddText("OutputPicture", 40, [&v] { return v.Get_OutputPicture(); },
          [&v](const QString& t) { v.Set_OutputPicture(t); });
  AddFlag("IsUsed", 41, [&v] { return v.IsUsed(false); });
}

void IVar::addValueMembers(TVar& v) {
  const AutoType number = AutoType::Long;
  // Id 0 is the default member in automation, the one a client reaches when it uses the object
  // without naming a member.
  AddText("Default", 0, [&v] { return v.Get_Default().GetWide(); });
  AddMethod("SetValue", 43, {AutoIn(AutoType::String, "Value")},
            [&v](AutoArgs& a) { return Long(v.SetValue(TVoraContents(a[0].ToString()))); });
  AddMethod("GetValue", 44, {}, [&v](AutoArgs&) { return AutoVariant(v.GetValue().GetWide()); });
  AddMethod("DependsOnFunction", 45, {AutoIn(number, "FunctionID")}, [&v](AutoArgs& a) {
    // A variable without a label, or an ID for which no function is found, leaves this null, and
    // the answer is then false.
    const TOperator* op = v.Label ? FindOp(v.Label->GetOperators(), a[0].ToLong()) : nullptr;
    return Flag(op && v.DependsOn(*op));
  });
  AddMethod("ShouldTraceNow", 46, {AutoIn(number, "bStart")}, [&v](AutoArgs& a) { return Flag(v.ShouldTraceNow(a[0].ToLong() != 0)); });
  AddFlag("IsDisabled", 47, [&v] { return v.bDisabled; }, [&v](bool on) { v.bDisabled = on; });
  AddFlag("IsInternal", 48, [&v] { return v.bInternal; });
  AddMethod("Undefine", 49, {}, [&v](AutoArgs&) { return Flag(v.Undefine()); });
  AddLong("PromptOrder", 50, [&v] { return v.PromptOrder; }, [&v](int n) { v.PromptOrder = n; });
  // The list is asked for only when the variable has one; otherwise the client gets an empty text.
  AddText("PickList", 51, [&v] {
    std::string list;
    if (v.HasListOfValues())
      v.GetListOfValues(v.Label, nullptr, list);
    return WideOf(QByteArray::fromStdString(list));
  });
  AddFlag("HasPickList", 52, [&v] { return v.HasListOfValues(); });
  AddMethod("GetPureValue", 53, {}, [&v](AutoArgs&) { return AutoVariant(v.GetPureValue()); });
  AddFlag("HasAdditionalListPropertyPage", 54, [&v] { return v.HasAdditionalListPropertyPage(); });
  AddMethod("ShowAdditionalPropertyPage", 55, {AutoIn(number, "Parent")},
            [&v](AutoArgs&) { return Long(v.ShowAdditionalPropertyPage()); });
  // No variable class keeps a selected list element.
  AddMethod("GetSelectedListElement", 56, {}, [](AutoArgs&) { return AutoVariant(QString()); });
  AddMethod("GetFormatChars", 57, {}, [&v](AutoArgs&) { return AutoVariant(WideOf(v.GetFormatChars())); });
  AddLong("Tag", 58, [&v] { return v.Tag; }, [&v](int n) { v.Tag = n; });
  AddFlag("AutoTrim", 59, [&v] { return v.bAutoTrim; }, [&v](bool on) { v.bAutoTrim = on; });
  // Runs the update with the label's LocalActiveX switched off and hands its error code to the
  // client. Without a label there is nothing to update, and the answer is 0.
  AddMethod("UpdateDependantOperators", 60, {}, [&v](AutoArgs&) {
    if (!v.Label)
      return Long(0);
    // The outputs are computed for the label, not queued as values set from outside.
    const bool localActiveX = v.Label->Get_LocalActiveX();
    v.Label->Set_LocalActiveX(false);
    const int error = v.DoUpdateDependantOperators();
    // Puts back the state found before the call, so a label that already had it off keeps it off.
    // A return added between the two puts would leave it off for good.
    v.Label->Set_LocalActiveX(localActiveX);
    return Long(error);
  });
  // The label is tested first because IsStoreVar needs one; a variable without a label answers
  // false.
  AddFlag("IsStoreVariable", 61, [&v] { return v.Label && v.IsStoreVar(*v.Label); });
}
