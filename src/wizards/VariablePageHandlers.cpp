// The handlers of the variable pages that the text and barcode wizards share.
#include "wizards/TVariableObjectWizard.h"

#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TObject.h"
#include "platform/CodePages.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QStringList>

#include <algorithm>
#include <array>

#include <utility>

namespace {

constexpr int kPreviewValues = 10;

void cutTo(QString& value, int length) {
  if (value.size() > length)
    value.truncate(length);
}

// A variable counts as a printer clock by its own input type or by what IsPrnClock reports. The
// clock that call may hand back isn't needed here.
bool isPrinterClock(const TVar& var) {
  TVar* clock = nullptr;
  return var.InputType == InputPrinterClock || var.IsPrnClock(clock);
}

// A text or barcode without any variable gets the one that keeps its fixed value.
TVar* giveFixedValue(TLabel& label, TObject& object) {
  // Stays null for objects other than barcodes and texts of kind KindText; those get no variable
  // and FillObjectsList leaves them out.
  const TVoraContents* contents = nullptr;
  if (auto* text = dynamic_cast<TText*>(&object); text && object.Kind == TObject::KindText)
    contents = &text->Contents;
  else if (auto* barcode = dynamic_cast<TBarcode*>(&object))
    contents = &barcode->Contents;
  if (!contents)
    return nullptr;
  TVars& vars = label.GetVariables();
  TPromptVar* var = TPromptVar::MakeFixedValue(&label, NewVarID(vars, 0), object.Name, *contents).release();
  vars.Add(var);
  // Kept as the second variable, where the next FillObjectsList finds it and so doesn't create
  // another.
  object.SetSecondVariable(var);
  return var;
}

}  // namespace

// Hands failed back unchanged, so a check can record its detail and be tested in one expression.
bool TVariableObjectWizard::NoteRefusal(bool failed, int detail) {
  if (failed)
    ExtVoraError.AddError(detail, TVoraContents());
  return failed;
}

// Gives null both without a label and for an unknown ID, so a result that isn't null also proves
// that there is a label.
TVar* TVariableObjectWizard::FindVariable(int id) const {
  TLabel* label = GetObject().GetLabel();
  return label ? label->GetVariables().FindByID(id) : nullptr;
}

// --- Objects list --------------------------------------------------------------------------------

bool TVariableObjectWizard::canJoin(const TVar& var) const {
  // A variable that depends on one of this object's own variables would close a circle if it were
  // joined into this object's contents.
  for (const TVar* own : {GetObject().GetVariable(), GetObject().GetSecondVariable()})
    if (own && var.DependsOn(*own))
      return false;
  // A Concatenate's output is refused when a printer clock or printer counter is linked into it;
  // other variables have no such bar.
  const auto* concat = dynamic_cast<const TConcOperator*>(var.FindParentOperator());
  TVar* found = nullptr;
  return !concat || (!concat->HasRTCLinked(&found) && !concat->HasHWCounterLinked(&found));
}

// Lists the other objects by name, with their variable's ID as item data. Filling can change the
// label: a text or barcode without a variable gets one through giveFixedValue, whether or not
// canJoin then accepts it.
void TVariableObjectWizard::FillObjectsList() {
  TComboBoxData& objects = Controls.Objects;
  objects.Clear();
  TLabel* label = GetObject().GetLabel();
  if (!label)
    return;
  for (TObject* other : label->GetObjects()) {
    if (other == &GetObject() || other->ContentsSource == TObject::kRFIDContents)
      continue;
    // The first variable has precedence; the second is used only when there is no first.
    TVar* var = other->GetVariable() ? other->GetVariable() : other->GetSecondVariable();
    if (!var)
      var = giveFixedValue(*label, *other);
    if (var && canJoin(*var))
      objects.AddString(CodePages::toWide(other->Name), var->ID, objects.GetCount() == 0);
  }
}

// --- Counter -------------------------------------------------------------------------------------

void TVariableObjectWizard::RBStartPromptClicked() {
  TVariablePageControls& c = Controls;
  // A length above the maximum changes nothing: limits, values and preview stay as they were until
  // a valid length is typed.
  if (c.CounterLength > TVariablePageControls::kMaxCounterLength)
    return;
  c.StartValueLimit = c.CounterLength;
  // A longer value loses its end, not its start: "12345" at length 3 becomes "123".
  cutTo(c.StartValue, c.CounterLength);
  c.RollOverValueLimit = c.CounterLength;
  cutTo(c.RollOverValue, c.CounterLength);
  c.CounterPromptEnabled = c.AskAtPrint != 0;
  CounterPreviewSetup();
}

// Pads pure digits with zeros on the left: "7" at length 4 gives "0007". An empty value or one
// with another character, such as "A7", comes back unchanged, and a value already longer isn't cut
// here.
QString TVariableObjectWizard::CounterValue(const QString& typed, int length) {
  const bool digits = !typed.isEmpty() && std::all_of(typed.begin(), typed.end(), [](QChar c) {
    return c >= u'0' && c <= u'9';
  });
  return digits ? typed.rightJustified(length, u'0') : typed;
}

void TVariableObjectWizard::CounterLengthChanged() {
  TVariablePageControls& c = Controls;
  // The length typed is the counter's: its values take leading zeros up to it.
  if (c.CounterLength <= TVariablePageControls::kMaxCounterLength) {
    c.StartValue = CounterValue(c.StartValue, c.CounterLength);
    c.RollOverValue = CounterValue(c.RollOverValue, c.CounterLength);
  }
  // Runs after the padding, as it sets the new limits, cuts what is too long and rebuilds the
  // preview from the final values.
  RBStartPromptClicked();
}

void TVariableObjectWizard::CBRollOverClicked() {
  TVariablePageControls& c = Controls;
  c.RollOverValueEnabled = c.RollOver != 0;
  // Turning roll-over off forgets its value. After it is turned on again, the preview stays empty
  // until a new value is entered.
  if (!c.RollOver)
    c.RollOverValue.clear();
  CounterPreviewSetup();
}

// Plays the counter through on a scratch variable that never joins the label, so no ID is used up.
// Direction, step, count and range are set as in MakeVariable; a change to one needs the same
// change in the other, or the preview shows values that the label won't print.
void TVariableObjectWizard::CounterPreviewSetup() {
  TVariablePageControls& c = Controls;
  c.CounterPreview.clear();
  if (!Choices.Variable || !Choices.Counter || c.StartValue.isEmpty() || (c.RollOver && c.RollOverValue.isEmpty()))
    return;
  TPromptVar scratch(GetObject().GetLabel());
  scratch.Set_FormatID(0);
  scratch.Length = c.CounterLength;
  scratch.CurrentValue = TVoraContents(c.StartValue);
  scratch.IncrementType = c.Down ? 2 : 1;
  scratch.IncStep.StepInt = c.Step;
  scratch.SetCount(c.LabelsPerValue);
  scratch.bRollOver = c.RollOver != 0;
  if (scratch.bRollOver) {
    scratch.HasMinValue = scratch.HasMaxValue = true;
    const bool down = scratch.IncrementType == 2;
    scratch.MinValue = TVoraContents(down ? c.RollOverValue : c.StartValue);
    scratch.MaxValue = TVoraContents(down ? c.StartValue : c.RollOverValue);
  }
  QStringList values{scratch.GetPureValue()};
  // The start value is already in the list, so the loop increments nine times to reach ten values.
  while (values.size() < kPreviewValues) {
    scratch.Increment(1, 1);
    values.push_back(scratch.GetPureValue());
  }
  c.CounterPreview = values.join(QStringLiteral(", "));
}

// --- Date and time ------------------------------------------------------------------------------

void TVariableObjectWizard::SetClockIncrement(TVar& var, bool date, bool printerCannotStep) const {
  const std::array<int, 3>& steps = date ? Controls.DateSteps : Controls.TimeSteps;
  const bool none = printerCannotStep || std::all_of(steps.begin(), steps.end(), [](int step) { return step < 1; });
  var.IncrementType = none ? 0 : 3;
  if (none)
    return;
  TIncStep step(date ? TIncStep::DateStep : TIncStep::TimeStep);
  if (date) {
    // Negative entries become 0: date steps of -1, 2 and 0 add no days, two months and no years.
    const auto dateStep = [](int value) { return std::clamp(value, 0, kMaxDateStep); };
    step.StepDay = dateStep(steps[0]);
    step.StepMon = dateStep(steps[1]);
    step.StepYear = dateStep(steps[2]);
  } else {
    // Time steps are stored seconds first, so 0, 30 and 1 mean one hour and thirty minutes.
    // Clamping comes before the cast, which would otherwise wrap a large entry.
    const auto timeStep = [](int value) { return std::uint8_t(std::clamp(value, 0, kMaxTimeStep)); };
    step.StepHour = timeStep(steps[2]);
    step.StepMin = timeStep(steps[1]);
    step.StepSec = timeStep(steps[0]);
  }
  var.IncStep = step;
}

void TVariableObjectWizard::LimitClockAffixes(bool printerClock) {
  TVariablePageControls& c = Controls;
  c.AffixLimit = printerClock ? kMaxClockAffix : TVariablePageControls::kMaxValue;
  // A prefix or suffix over the limit is emptied, not cut, so no fragment of it gets printed.
  for (QString* affix : {&c.Prefix, &c.Suffix})
    if (affix->size() > c.AffixLimit)
      affix->clear();
}

// --- Format and separator choices ----------------------------------------------------------------

void TVariableObjectWizard::RBFormatClicked() { Controls.CurrencyListsEnabled = Controls.Currency != 0; }

void TVariableObjectWizard::LFCustomClicked() { Controls.CustomSeparatorEnabled = Controls.SeparatorCustom != 0; }

// --- Joined variables ----------------------------------------------------------------------------

bool TVariableObjectWizard::isJoined(const QString& name) const {
  // The comparison is by the object's name shown in the list, not by variable ID.
  for (const QString& listed : Controls.Joined.Strings)
    if (listed == name)
      return true;
  return false;
}

// Add depends on the joined list as well as on the selection, which is why LFAddClicked and
// LFRemClicked call this too.
void TVariableObjectWizard::CBLObjectsSelChange() {
  const TComboBoxData& objects = Controls.Objects;
  Controls.AddEnabled = objects.HasSelection() && !isJoined(objects.GetSelString());
}

void TVariableObjectWizard::LFVarListSelChange() {
  const TComboBoxData& joined = Controls.Joined;
  const bool selected = joined.HasSelection();
  // Each direction needs a neighbour: with three entries and the first selected, Up is off and
  // Down is on.
  Controls.UpEnabled = selected && joined.Selection > 0;
  Controls.DownEnabled = selected && joined.Selection < joined.GetCount() - 1;
  Controls.RemoveEnabled = selected;
}

// Compares the candidate with each joined variable and returns the error to show, or 0. A printer
// counter or printer clock can thus stand alone, as an empty list refuses nothing, but neither can
// be combined with another variable. The caller must make sure that there is a label.
int TVariableObjectWizard::joinRefusal(TVar& var) const {
  const TLabel& label = *GetObject().GetLabel();
  for (const std::int32_t id : Controls.Joined.ItemDatas) {
    const TVar* listed = FindVariable(id);
    if (!listed)
      continue;
    if (listed->HWIncrement(label) || var.HWIncrement(label))
      return kJoinedPrinterCounter;
    if (isPrinterClock(*listed) || isPrinterClock(var))
      return kJoinedPrinterClock;
  }
  return 0;
}

void TVariableObjectWizard::LFAddClicked() {
  const TComboBoxData& objects = Controls.Objects;
  if (!objects.HasSelection() || isJoined(objects.GetSelString()))
    return;
  const std::int32_t id = objects.GetSelItemData();
  if (TVar* var = FindVariable(id)) {
    if (const int refusal = joinRefusal(*var)) {
      ErrorHandler(refusal, Owner);
      return;
    }
  }
  Controls.Joined.AddString(objects.GetSelString(), id);
  CBLObjectsSelChange();
}

void TVariableObjectWizard::LFRemClicked() {
  TComboBoxData& joined = Controls.Joined;
  if (!joined.HasSelection())
    return;
  const auto at = size_t(joined.Selection);
  // Names and IDs are parallel lists: both lose the same position, or later entries would point to
  // the wrong variable.
  joined.Strings.erase(joined.Strings.begin() + std::ptrdiff_t(at));
  joined.ItemDatas.erase(joined.ItemDatas.begin() + std::ptrdiff_t(at));
  // The selection goes before the two updates, which read it to switch the buttons.
  joined.Selection = -1;
  LFVarListSelChange();
  CBLObjectsSelChange();
}

void TVariableObjectWizard::moveJoined(int by) {
  TComboBoxData& joined = Controls.Joined;
  const int to = joined.Selection + by;
  // HasSelection is needed beside the range test: with nothing selected (-1) and a move down, the
  // target would be 0 and look valid.
  if (!joined.HasSelection() || to < 0 || to >= joined.GetCount())
    return;
  std::swap(joined.Strings[size_t(joined.Selection)], joined.Strings[size_t(to)]);
  std::swap(joined.ItemDatas[size_t(joined.Selection)], joined.ItemDatas[size_t(to)]);
  // The selection follows the moved entry, so repeated clicks carry it on through the list.
  joined.Selection = to;
  LFVarListSelChange();
}

// Fills the page from an existing Concatenate. Each variable ID is shown under the name of the
// first object that uses it; an ID without such an object doesn't appear. New entries go behind
// whatever the joined list already holds.
void TVariableObjectWizard::ShowJoined(const TConcOperator& concat) {
  TVariablePageControls& c = Controls;
  for (const std::int32_t id : concat.VarIDs)
    for (TObject* other : GetObject().GetLabel()->GetObjects()) {
      const TVar* shown = other->GetVariable() ? other->GetVariable() : other->GetSecondVariable();
      if (shown && shown->ID == id && !c.Joined.SelectItemData(id)) {
        c.Joined.AddString(CodePages::toWide(other->Name), id);
        break;
      }
    }
  c.Joined.Selection = -1;
  // The three choices exclude each other: an empty separator is none, exactly "\r\n" is the line
  // break, and anything else, such as ", ", is custom and is cut to the length the edit takes.
  const QByteArray& separator = concat.Separator;
  c.SeparatorNone = separator.isEmpty();
  c.SeparatorLineBreak = separator == "\r\n";
  c.SeparatorCustom = !c.SeparatorNone && !c.SeparatorLineBreak;
  if (c.SeparatorCustom)
    c.CustomSeparator = CodePages::toWide(separator).left(TVariablePageControls::kMaxSeparator);
}

void TVariableObjectWizard::LFUpClicked() { moveJoined(-1); }

void TVariableObjectWizard::LFDownClicked() { moveJoined(1); }
