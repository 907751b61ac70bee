/*
 * Supplies the current date or time as a variable's value. SetClock turns the clock reading into
 * CurrentValue; InitVariable calls it for computer clocks and simulations, and GetUnknownValue
 * calls it for each sample. Where the printer's clock does the printing, the output picture's text
 * is handed out in place of a value.
 */
#include "variables/TClockVar.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/Clock.h"
#include "printer/TSVisor.h"

TClockVar::TClockVar(TLabel* label)
    : TVar(label), ClockDate(Clock::Today()), ClockTime(Clock::TimeOfDay()) {}

TClockVar::TClockVar(TLabel* label, int id)
    : TVar(label, id), ClockDate(Clock::Today()), ClockTime(Clock::TimeOfDay()) {}

TClockVar::TClockVar(const TClockVar& source)
    : TVar(source), ClockDate(Clock::Today()), ClockTime(Clock::TimeOfDay()) {}

TVar* TClockVar::Clone() const { return new TClockVar(*this); }

int TClockVar::SetClock() {
  // One reading, so that the date and the time belong together across midnight.
  const QDateTime now = Clock::Now();
  ClockDate = now.date();
  ClockTime = now.time();
  const PictureValue value = FormatID == kTimeFormat ? PictureValue(ClockTime) : PictureValue(ClockDate);
  InputPicture->MakeValue(CurrentValue, value);
  return 1;
}

int TClockVar::InitVariable(TPrintType printType) {
  // A nonzero result from the base ends the start here, before the clock is read.
  if (const int result = TVar::InitVariable(printType))
    return result;
  // Outside a simulation a printer clock holds the picture text itself as its value, while an
  // overloaded variable keeps what the base initialisation left.
  if (InputType == InputComputerClock || printType == PrintSimulationStep || printType == PrintSimulation)
    SetClock();
  else if (InputType != InputOverloaded)
    CurrentValue = TVoraContents(OutputPicture->Picture);
  return 0;
}

bool TClockVar::printsFromPrinterClock() const {
  return InputType == InputPrinterClock || IsPrinterClockVarForPrint();
}

TVoraContents TClockVar::printerClockText() const {
  const TVoraContents text(OutputPicture->Picture);
  if (Label && Label->GetSupervisor().GetPrnClock().PrintsTextAround())
    return Prefix + text + Suffix;
  return text;
}

int TClockVar::GetCurrentValue(TVoraContents& out, const TVarElement* object, bool asData) {
  if (!printsFromPrinterClock())
    return TVar::GetCurrentValue(out, object, asData);
  const bool onScreen = Label && Label->IsScreenTransformCurrent();
  out = onScreen ? TVoraContents(OutputPicture->Picture) : printerClockText();
  return 0;
}

void TClockVar::GetUnknownValue(TVoraContents& out, bool takeFixed, bool shownValue) {
  SetClock();
  // Tested before the limits, because this text is a picture and not a value that limits could
  // apply to.
  if (InputType == InputPrinterClock && DeskTop.nVariableViewMode == 0 && !shownValue) {
    out = printerClockText();
    return;
  }
  // A clock outside its limits shows what any variable whose value is refused shows: its value
  // asked for again would meet the limits again and ask for this sample once more.
  if (OutsideLimits(CurrentValue)) {
    TVar::GetUnknownValue(out, takeFixed, shownValue);
    return;
  }
  // The flag is turned off around GetCurrentValue and turned on again only if it was on before, so
  // a label that was not updating stays that way.
  const bool updating = labelUpdating();
  if (updating)
    Label->SetUpdateFlag(false);
  TVoraContents shown;
  const int result = GetCurrentValue(shown, nullptr, false);
  if (updating)
    Label->SetUpdateFlag(true);
  constexpr int kOffset = 3;
  constexpr int kUp = 1;
  if (IncrementType == kOffset && (result != 0 || InputType == InputComputerClock)) {
    // The step is applied to a local text in the output picture's form, so CurrentValue keeps the
    // unstepped clock reading. If the output picture does not handle the value, the input form is
    // stepped instead.
    TVoraContents text;
    if (OutputPicture->SetOutputValue(CurrentValue, text, InputPicture.get()) == TPicture::kNotHandled)
      text = CurrentValue;
    OutputPicture->Increment(text, IncStep, kUp);
    out = Prefix + text + Suffix;
  } else if (result != 0) {
    // GetCurrentValue failed, so shown is not used and the fresh clock value is framed here.
    out = Prefix + CurrentValue + Suffix;
  } else {
    out = shown;
  }
}
