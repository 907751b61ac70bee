// The variable pages' choice of a kind, the clock's page and the printer's own counting and clock,
// shared by the text and barcode wizards.
#include "wizards/TVariableObjectWizard.h"

#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "printer/TSVisor.h"
#include "variables/TClockVar.h"
#include "variables/TDatePicture.h"
#include "variables/TFormat.h"
#include "variables/TTimePicture.h"
#include "variables/TVar.h"

#include <QStringList>

namespace {

std::unique_ptr<TPicture> clockPicture(bool date) {
  if (date)
    return std::make_unique<TDatePicture>();
  return std::make_unique<TTimePicture>();
}

// Today's date or the time now, as a computer clock of the label shows it in the form given, by
// default in its default form.
QString clockSample(TLabel* label, bool date, const QString& form) {
  // A throwaway clock variable does the formatting, so samples and printed values follow the same
  // rules; an increment of 0 gives the present moment.
  TClockVar sample(label);
  sample.Set_PictureType(date ? PictureDate : PictureTime);
  sample.Set_FormatID(date ? TFormat::kDateFormat : TFormat::kTimeFormat);
  if (!form.isEmpty())
    sample.Set_OutputPicture(form);
  sample.InputType = InputComputerClock;
  sample.IncrementType = 0;
  TVoraContents value;
  sample.GetUnknownValue(value, false, true);
  return value.GetWide();
}

}  // namespace

// Without a label the result is 0, so every test of a clock flag fails.
int TVariableObjectWizard::PrinterClockFlags() const {
  const TLabel* label = GetObject().GetLabel();
  return label ? label->GetSupervisor().GetPrnClock().Flags : 0;
}

bool TVariableObjectWizard::PrinterClockHasForms(bool date) const {
  QStringList formats;
  clockPicture(date)->FillComboBoxData(formats, true, GetObject().GetLabel(), true);
  return !formats.isEmpty();
}

// Besides answering, this refreshes PrinterFontFlags and bPrintsWithPrinterFont, which the other
// methods read afterwards. Call it before relying on either.
bool TVariableObjectWizard::ReadPrinterFont() {
  TObject& object = GetObject();
  PrinterFontFlags = object.FontCaps;
  bPrintsWithPrinterFont = object.IsInternal();
  return object.CanHWIncrement(false) != 0;
}

// --- Kind of variable ----------------------------------------------------------------------------

void TVariableObjectWizard::RBVarsClicked() {
  TVariablePageControls& c = Controls;
  if (Choices.Prompted && !c.FormatAny && !c.FormatNumeric && !c.FormatAlpha && !c.Currency)
    c.FormatAny = 1;
  // A counter is numeric only. This must come before CanHWIncrement, which refuses a counter whose
  // FormatNumeric is not set.
  if (Choices.Counter) {
    c.FormatAny = c.FormatAlpha = c.Currency = 0;
    c.FormatNumeric = 1;
  }
  // The box is cleared before the list is picked below, because the box decides between the
  // printer's and the computer's list.
  if (!CanHWIncrement()) {
    c.HWIncrement = 0;
    GetObject().bHWCounter = false;
  }
  TComboBoxData& shown = c.HWIncrement ? c.PrinterClockFormats : c.ComputerClockFormats;
  if (Choices.Counter || Choices.Prompted) {
    shown.Clear();
  } else if (Choices.Date) {
    // Dates and times share the same lists, so a list filled for the other kind must be refilled;
    // one already prepared for this kind keeps the user's selection.
    if (!bDateListPrepared || shown.GetCount() == 0)
      FillClockFormats(true);
  } else if (Choices.Time) {
    if (!bTimeListPrepared || shown.GetCount() == 0)
      FillClockFormats(false);
  }
  // At most the chosen kind stays marked as prepared, so switching from date to time and back
  // refills each time.
  bDateListPrepared = Choices.Date != 0;
  bTimeListPrepared = Choices.Time != 0;
  if (!(PrinterFontFlags & kFontOwnCaption))
    c.HWIncrementCaption = Choices.Date || Choices.Time ? kPrinterClockCaption : kPrinterCountsCaption;
  ChangeProperty();
  CounterPreviewSetup();
}

// --- Clock ---------------------------------------------------------------------------------------

void TVariableObjectWizard::FillClockFormats(bool date) {
  // Fills the list that the printer box points to, then picks an entry: the object's own picture
  // first, then for the computer clock the default picture, otherwise the first entry, or none if
  // the list is empty.
  TVariablePageControls& c = Controls;
  const bool printer = c.HWIncrement != 0;
  TComboBoxData& list = printer ? c.PrinterClockFormats : c.ComputerClockFormats;
  list.Clear();
  const std::unique_ptr<TPicture> picture = clockPicture(date);
  QStringList formats;
  picture->FillComboBoxData(formats, printer, GetObject().GetLabel(), true);
  for (const QString& format : formats)
    list.AddString(format);
  QString& shown = printer ? c.PrinterClockText : c.ComputerClockText;
  // The object's own picture stays chosen; one the list lacks stands in the box as it is.
  const QString own = OwnClockPicture(date);
  if (!own.isEmpty()) {
    if (!list.SelectString(own)) {
      // With no selection, ChosenClockFormat falls back to the text, so a picture the list lacks
      // survives.
      list.Selection = -1;
      shown = own;
      return;
    }
  } else if (printer || !list.SelectString(picture->Picture)) {
    list.Selection = list.GetCount() > 0 ? 0 : -1;
  }
  shown = list.GetSelString();
}

// Empty unless the object already holds a clock of the kind asked for; a time clock asked for its
// date picture gives nothing, so its form cannot slip into the date list.
QString TVariableObjectWizard::OwnClockPicture(bool date) const {
  const TVar* var = GetObject().GetVariable();
  const bool clock = var && (var->InputType == InputComputerClock || var->InputType == InputPrinterClock);
  if (!clock || (var->Get_FormatID() == TFormat::kDateFormat) != date)
    return {};
  return var->Get_OutputPicture();
}

// A selected entry wins over the text in the box, which counts only when nothing is selected.
QString TVariableObjectWizard::ChosenClockFormat() const {
  const TVariablePageControls& c = Controls;
  const TComboBoxData& list = c.HWIncrement ? c.PrinterClockFormats : c.ComputerClockFormats;
  if (list.HasSelection())
    return list.GetSelString();
  return c.HWIncrement ? c.PrinterClockText : c.ComputerClockText;
}

// Builds a new clock from the page's controls, which the caller owns. The input type is not set
// here; ClockPreviewSetup sets it itself.
std::unique_ptr<TVar> TVariableObjectWizard::MakeClock() const {
  const bool date = Choices.Date != 0;
  auto clock = std::make_unique<TClockVar>(GetObject().GetLabel());
  clock->Set_PictureType(date ? PictureDate : PictureTime);
  clock->Set_FormatID(date ? TFormat::kDateFormat : TFormat::kTimeFormat);
  const bool printerCannotStep = Controls.HWIncrement && !(PrinterClockFlags() & kClockSteps);
  SetClockIncrement(*clock, date, printerCannotStep);
  clock->Set_InputPicture(QLatin1String(date ? TClockVar::kDateInput : TClockVar::kTimeInput));
  clock->Set_OutputPicture(ChosenClockFormat());
  return clock;
}

void TVariableObjectWizard::ClockPreviewSetup() {
  TVariablePageControls& c = Controls;
  TLabel* label = GetObject().GetLabel();
  // The date or time now follows the form chosen for it.
  const bool chosen = Choices.Variable != 0;
  // Only the chosen kind's sample follows the chosen form; the other gets an empty form and so
  // keeps its default. A date form would make no sense for the time sample.
  c.DateSample = clockSample(label, true, chosen && Choices.Date ? ChosenClockFormat() : QString());
  c.TimeSample = clockSample(label, false, chosen && Choices.Time ? ChosenClockFormat() : QString());
  c.ClockPreview.clear();
  if (!Choices.Variable || !(Choices.Date || Choices.Time))
    return;
  const std::unique_ptr<TVar> clock = MakeClock();
  // The preview is computed from the computer's clock even when the printer's clock is ticked.
  clock->InputType = InputComputerClock;
  TVoraContents value;
  clock->GetUnknownValue(value, false, true);
  c.ClockPreview = value.GetWide();
}

// --- Printer's own counting and clock ------------------------------------------------------------

bool TVariableObjectWizard::CanHWIncrement() {
  // Must run first: the tests below use the font flags and the printer font state it stores.
  if (!ReadPrinterFont())
    return false;
  TLabel* label = GetObject().GetLabel();
  if (!label)
    return false;
  const TSVisor& supervisor = label->GetSupervisor();
  const TVar* var = GetObject().GetVariable();
  if (Choices.Counter && var) {
    // A prompted value that also counts, joined with other variables, cannot be left to the
    // printer unless the supervisor exports concatenations or the font takes a prefix and suffix.
    // A join with a single input does not matter.
    const bool countedPrompt = var->InputType == InputPrompted && var->IncrementType != 0;
    for (const TOperator* op : var->DependantOperators) {
      if (op->IsConcatenate() && countedPrompt && !supervisor.IsConcatenateExportEnabled() &&
          !(PrinterFontFlags & kFontPrefixSuffix) && op->InputVars.GetItemsInContainer() > 1)
        return false;
    }
  }
  // The record's largest length must cover the counter: a limit of 8 takes a length of 8 but not
  // 9. The font must also count and the object must print with a printer font.
  const QByteArray record = supervisor.GetHWIncrement();
  const bool fits = (PrinterFontFlags & kFontCounts) &&
                    TSVisor::RecordWord(record, kLargestLengthWord) >= Controls.CounterLength &&
                    bPrintsWithPrinterFont;
  // A counter additionally needs a nonzero counter kind in the record and the numeric format;
  // other kinds need only the conditions above.
  if (Choices.Counter)
    return fits && TSVisor::RecordWord(record, kCounterKindWord) != 0 && Controls.FormatNumeric;
  return fits;
}

void TVariableObjectWizard::CBHWIncrementClicked() {
  TVariablePageControls& c = Controls;
  const bool clock = Choices.Date || Choices.Time;
  const bool printer = c.HWIncrement != 0;
  if (clock) {
    // The list is refilled before the preview, which reads the chosen format from the list the box
    // now points to.
    FillClockFormats(Choices.Date != 0);
    // The computer's clock can always take steps; the printer's only if its flags say so.
    const bool steps = !printer || (PrinterClockFlags() & kClockSteps);
    (Choices.Date ? c.DateStepsEnabled : c.TimeStepsEnabled) = steps;
    c.PrinterClockListShown = printer;
    ClockPreviewSetup();
  } else {
    CounterPreviewSetup();
  }
  if (clock && (PrinterClockFlags() & kClockTextAround))
    LimitClockAffixes(printer);
}

// --- Controls of the pages -----------------------------------------------------------------------

void TVariableObjectWizard::ChangeProperty() {
  TVariablePageControls& c = Controls;
  HideCheckBoxes(false, false);
  const int page = GetCurrentPage();
  if (page == DateTimePage) {
    const bool printerCannotStep = c.HWIncrement && !(PrinterClockFlags() & kClockSteps);
    c.PrinterClockListShown = c.HWIncrement != 0;
    c.DateStepsShown = Choices.Date != 0;
    c.DateStepsEnabled = !(Choices.Date && printerCannotStep);
    c.TimeStepsShown = Choices.Time != 0;
    c.TimeStepsEnabled = !(Choices.Time && printerCannotStep);
    ClockPreviewSetup();
  }
  if (page == PromptPage)
    RBFormatClicked();
  c.HWIncrementShown = page == CounterAdvancedPage || page == DateTimePage;
  if (page == CounterAdvancedPage)
    c.HWIncrementEnabled = CanHWIncrement();
  c.HWIncrementHint = 0;
  if (page == DateTimePage) {
    // Refreshes bPrintsWithPrinterFont, which decides below whether the box is enabled and which
    // hint is shown.
    ReadPrinterFont();
    const bool clockChosen = (PrinterClockFlags() & (kClockUsable | kClockSteps)) && (Choices.Date || Choices.Time);
    // A clock without a form of the kind chosen (a date on a printer that keeps only the time)
    // cannot print it: Finish would refuse the box ticked.
    const bool hasForms = clockChosen && PrinterClockHasForms(Choices.Date != 0);
    c.HWIncrementEnabled = hasForms && bPrintsWithPrinterFont;
    // The missing printer font is reported first; the hint about missing forms appears only when
    // the font is not the obstacle.
    if (clockChosen && !bPrintsWithPrinterFont)
      c.HWIncrementHint = kPrinterClockNeedsPrinterFont;
    else if (clockChosen && !hasForms)
      c.HWIncrementHint = Choices.Date ? kPrinterClockHasNoDate : kPrinterClockHasNoTime;
    // Clearing the box alone would leave the printer's list showing and the steps possibly
    // disabled; the click handler refills the computer's list, restores the steps and redoes the
    // preview.
    if (clockChosen && !hasForms && c.HWIncrement) {
      c.HWIncrement = 0;
      CBHWIncrementClicked();
    }
  }
}
