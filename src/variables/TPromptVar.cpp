/*
 * Carries a prompted variable from its record through a print run to its design-time display.
 * InitVariable decides whether the value is settled without asking, which it marks with
 * bSetAtStart, and then puts the default value and the kept count in place. Update brings a fixed
 * value back during the run. DoSave and LoadPromptValuesAfter have to name the same values in the
 * same order, under the same version test.
 */
#include "variables/TPromptVar.h"

#include "core/ControlCharNotation.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"

#include <vector>

namespace {

// Writers of this generation counted prompt types from 1.
constexpr int kGenerationWithShiftedPromptTypes = 7;
constexpr int kLastPromptType = 3;
// Labels above this version store ValueRequired.
constexpr int kVersionWithValueRequired = 16;

// Print types that run without an operator at hand.
bool runsUnattended(TPrintType printType) {
  return printType == PrintAutomatic || printType == PrintSimulation || printType == PrintAutomaticNoOutput;
}

}  // namespace

TPromptVar::TPromptVar(TLabel* label) : TVar(label) {}

TPromptVar::TPromptVar(TLabel* label, int id) : TVar(label, id) {}

std::unique_ptr<TPromptVar> TPromptVar::MakeFixedValue(TLabel* label, int id, const QByteArray& objectName,
                                                       const TVoraContents& contents) {
  // The names and the description come from the object, and Length is counted on the decoded text
  // in its wide form: contents that decode to "AB12" give 4. DefaultValue therefore has to be set
  // before Length.
  auto var = std::make_unique<TPromptVar>(label, id);
  var->InputType = InputPrompted;
  var->SetNames(objectName);
  var->Description = objectName;
  var->PromptType = kAskOncePerRun;
  var->DefaultValue = DecodeContents(contents, true, false);
  var->DefaultType = kFixedDefault;
  var->Length = static_cast<std::int32_t>(var->DefaultValue.GetWide().size());
  var->HasMinValue = false;
  var->HasMaxValue = false;
  return var;
}

TPromptVar::TPromptVar(const TPromptVar& source)
    : TVar(source),
      Prompt(source.Prompt),
      PromptType(source.PromptType),
      EnteredValue(source.EnteredValue),
      DefaultType(source.DefaultType),
      bDynamicValue(source.bDynamicValue),
      bValueRequired(source.bValueRequired),
      DynamicCount(source.DynamicCount) {
  // DefaultValue is not a member of this class itself, so the initializer list cannot set it. The
  // input kind is fixed to InputPrompted whatever kind the source had.
  DefaultValue = source.DefaultValue;
  InputType = InputPrompted;
}

TVar* TPromptVar::Clone() const { return new TPromptVar(*this); }

bool TPromptVar::DoSave(TIO& io) {
  if (!TVar::DoSave(io))
    return false;
  io.Write(Prompt.toStdString(), "Prompt", 1);
  io.Write(int(PromptType), "PromptType");
  // The default value goes out twice: as narrow text in the current stream and in full in stream
  // 19. The reset must come before the next write, or the remaining values would land in stream
  // 19.
  io.Write(DefaultValue.GetNarrow().toStdString(), "DefaultValue", 0);
  io.SetCurrentStream(19);
  io.Write(DefaultValue, "DefaultValue");
  io.ResetCurrentStream();
  io.Write(int(DefaultType), "DefaultType");
  io.Write(bDynamicValue, "DynamicValue");
  if (labelVersion() > kVersionWithValueRequired)
    io.Write(bValueRequired, "ValueRequired");
  return true;
}

bool TPromptVar::Load(TIO& io) {
  if (!TVar::Load(io))
    return false;
  LoadPromptValues(io);
  return true;
}

void TPromptVar::LoadPromptValues(TIO& io) {
  std::string prompt;
  io.Read(prompt);
  LoadPromptValuesAfter(io, QByteArray::fromStdString(prompt));
}

std::unique_ptr<TPromptVar> TPromptVar::TakeOver(TVar&& plain) {
  // Only the TVar part is taken over; the prompt fields keep their initial values until
  // LoadPromptValues or LoadPromptValuesAfter fills them.
  auto prompted = std::make_unique<TPromptVar>(plain.Label);
  prompted->TVar::operator=(std::move(plain));
  return prompted;
}

void TPromptVar::LoadPromptValuesAfter(TIO& io, const QByteArray& prompt) {
  Prompt = prompt;
  std::string text;
  int value = 0;
  io.Read(value);
  PromptType = value;
  io.Read(text);
  // The narrow text is put in place first, so that there is a default value before stream 19 is
  // tried.
  DefaultValue = TVoraContents(QByteArray::fromStdString(text));
  io.SetCurrentStream(19);
  // A failure in stream 19 does not end the load. Catching it here also makes sure that the stream
  // is reset before the values that follow are read.
  try {
    io.Read(DefaultValue);
  } catch (const TIOError&) {
  }
  io.ResetCurrentStream();
  io.Read(value);
  DefaultType = value;
  io.Read(bDynamicValue);
  // The same test as in DoSave. Reading the flag from a record of version 16 or lower would take a
  // value that belongs to something else.
  if (labelVersion() > kVersionWithValueRequired)
    io.Read(bValueRequired);
  if (Label && Label->GetWriterGeneration() == kGenerationWithShiftedPromptTypes) {
    // Shifts the stored numbers down by one: 1 becomes 0 (ask once per run) and 3 becomes 2. A
    // stored 0 becomes -1 and is then turned into 3, never ask.
    --PromptType;
    if (PromptType < 0)
      PromptType = kLastPromptType;
  }
  if (Lifetime > 0)
    Lifetime = -1;
}

int TPromptVar::InitVariable(TPrintType printType) {
  // Noted before the base class runs, because InputType is looked at again after that call and may
  // differ by then.
  const bool wasResolvedAtStart = InputType == InputResolvedAtStart;
  if (const int result = TVar::InitVariable(printType))
    return result;
  // An overloaded variable counts as set, and neither its default value nor its kept count is
  // applied.
  if (InputType == InputOverloaded) {
    bSetAtStart = true;
    return 0;
  }
  if (wasResolvedAtStart) {
    // The value itself is left as the base class set it; only the count goes on from the last run.
    if (DefaultType != kNoDefault && bDynamicValue)
      CurrentCount = DynamicCount;
    bSetAtStart = true;
    return 0;
  }
  if (runsUnattended(printType)) {
    // An optional value is settled as empty for now. If it has a default value, SetCurrentValue
    // further down fills it in again, so only a variable without a default stays empty.
    if (!bValueRequired && !lacksStartForPrint(printType)) {
      bSetAtStart = true;
      CurrentValue.Clear();
    } else if (keepsValue()) {
      // Nobody is asked: the value kept from the last run goes on.
      bSetAtStart = true;
    }
    // A fixed default is exempt because it is marked as set below, and a kept value because it was
    // marked just above. What remains is a required value that nobody can supply, so the run is
    // refused with both details queued.
    if (bSilentError && bValueRequired && DefaultType != kFixedDefault && !keepsValue()) {
      ExtVoraError.AddError(kCannotAsk, ParamsDetail());
      ExtVoraError.AddError(kCannotAskFollowUp, TVoraContents());
      return VarCannotStart;
    }
  }
  if (DefaultType != kNoDefault) {
    // Works on a copy, so DefaultValue stays as it is whatever SetCurrentValue does with its
    // argument.
    TVoraContents value = DefaultValue;
    if (const int result = SetCurrentValue(value))
      return result;
  }
  if (DefaultType == kFixedDefault)
    bSetAtStart = true;
  // Counting goes on where the last run stopped, unless a new period began since.
  if (bDynamicValue)
    CurrentCount = DynamicCount;
  if (bRollOver && DataChange && NeedPeriodRollover()) {
    TakeStartValue();
    RenewRolloverField();
  }
  return 0;
}

// The value kept from the last run (the dynamic value) is the answer a print that asks nobody takes.
bool TPromptVar::keepsValue() const { return bDynamicValue && DefaultType != kNoDefault && !DefaultValue.IsEmpty(); }

// A counter with no start value of its own has nothing to count from in a print that asks nobody:
// it is left unset, so that the run is refused for it rather than printing it empty.
bool TPromptVar::lacksStartForPrint(TPrintType printType) const {
  return printType == PrintAutomatic && IncrementType != 0 && DefaultType == kNoDefault;
}

int TPromptVar::PreInit() {
  // With a default, an answer left from before must not linger; without one, EnteredValue is kept.
  if (DefaultType != kNoDefault)
    EnteredValue.Clear();
  return 0;
}

int TPromptVar::Update(int labels, int copies) {
  const int result = TVar::Update(labels, copies);
  // Read after the base class has counted. A Lifetime of -1 never renews the value, even when
  // CurrentLifetime is 0.
  const bool renewed = CurrentLifetime == 0 && Lifetime != -1;
  // A dynamic value is left alone, since it is meant to go on from label to label, and so is an
  // overloaded one.
  if (result == 0 && renewed && !bDynamicValue && DefaultType == kFixedDefault && InputType != InputOverloaded) {
    // The check of the fixed value is not reported here.
    TVoraContents value = DefaultValue;
    SetCurrentValue(value);
  }
  return result;
}

TVoraContents TPromptVar::designValue(const TVoraContents& value) const {
  TVoraContents text;
  if (OutputPicture->SetOutputValue(value, text, InputPicture.get()) == TPicture::kNotHandled)
    text = value;
  if (Justification != 0 && text.Length() < Length) {
    // Takes two characters off Length for each line after the first: a Length of 24 with 3 lines
    // gives a width of 20. Prefix and Suffix are added after justifying, so they do not count
    // towards the width.
    const int width = bMultiLine ? Length - 2 * nLines + 2 : Length;
    justify(text, width);
  }
  TVoraContents out = Prefix + text + Suffix;
  FormatMultiline(out);
  return out;
}

void TPromptVar::GetUnknownValue(TVoraContents& out, bool takeFixed, bool shownValue) {
  const bool dataView = DeskTop.nVariableViewMode == 1;
  const bool fixed = DefaultType == kFixedDefault;
  // The first matching case wins. A fixed value that is not counted skips the output picture and
  // the justification and gets only its prefix and suffix; a counter with a fixed value goes on to
  // the cases that use designValue.
  if (fixed && !DefaultValue.IsEmpty() && IncrementType == 0)
    out = Prefix + DefaultValue + Suffix;
  else if (fixed && takeFixed)
    out = designValue(DefaultValue);
  else if ((shownValue || dataView) && DefaultType != kNoDefault && InputType != InputOverloaded && !bInternal)
    out = designValue(DefaultValue);
  else if (CurrentValue.IsEmpty() || (!dataView && !shownValue))
    TVar::GetUnknownValue(out, takeFixed, shownValue);
  else
    out = designValue(CurrentValue);
}
