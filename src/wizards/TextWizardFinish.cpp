// Finish of the text wizard: the pages are checked in order, then the text takes its contents,
// name, font and variable. A refusal reports its message, shows the page of the control at fault
// and leaves the wizard open.
#include "wizards/TTextWizardModel.h"

#include "core/ControlCharNotation.h"
#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TConcOperator.h"
#include "functions/TEuroOperator.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "text/TParagraph.h"
#include "text/TText.h"
#include "text/TextConversions.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

// The printer's refusals of a counter it would count and of its clock.
constexpr int kRollOverRefused = 15041;
constexpr int kNoClock = 15042, kNoClockSteps = 1526, kNoTextAroundClock = 1525, kNoPrinterFont = 1554;

// What the user typed, with its notation replaced: narrow while the text was narrow and the
// program's code page holds every character of it, else wide, so that nothing typed becomes "?".
TVoraContents TypedContents(const TVoraContents& typed, bool wide) {
  // The test runs on the contents with the notation already replaced, because a character written
  // in notation may itself lie outside the code page. A text that was wide stays wide even if its
  // new contents would fit. For example, a Greek letter typed into a narrow text on a Western code
  // page makes lossless false, and the wide form is returned.
  const TVoraContents whole = EncodeContents(TVoraContents(typed.GetWide()), false);
  bool lossless = false;
  CodePages::toNarrow(whole.GetWide(), CodePages::kAnsi, &lossless);
  return wide || !lossless ? whole : EncodeContents(typed, true);
}

// Compares addresses, so two variables with equal names are still different ones.
bool holds(const TVars& list, const TVar* var) { return std::find(list.begin(), list.end(), var) != list.end(); }

// The Concatenates of the label that take one of the variables as an input.
std::vector<TConcOperator*> concatenatesFed(TLabel& label, std::initializer_list<const TVar*> vars) {
  // A Concatenate fed by several of the variables is listed once, and null entries are skipped, so
  // callers may pass both variables of a text without testing them.
  std::vector<TConcOperator*> found;
  for (TOperator* op : label.GetOperators()) {
    auto* concat = dynamic_cast<TConcOperator*>(op);
    if (!concat)
      continue;
    for (const TVar* var : vars)
      if (var && holds(op->InputVars, var) && std::find(found.begin(), found.end(), concat) == found.end())
        found.push_back(concat);
  }
  return found;
}

// Takes the function apart before deleting it, so that no variable stays tied to a deleted
// operator. The loop takes the first output each time because detaching shortens the list. The
// output variables themselves survive, and the caller decides what becomes of them.
void removeFunction(TLabel& label, TOperator* op) {
  op->ClearInputVars();
  while (!op->OutputVars.IsEmpty())
    op->OutputVars.Detach(*op->OutputVars[0]);
  label.GetOperators().Detach(op);
  delete op;
}

}  // namespace

// Turns to the page first, so that the message appears over the control it is about; -1 stays on
// the current page. The constant false lets a check report and leave in one statement.
bool TTextWizardModel::refuse(int message, int page) {
  if (page >= 0)
    SelectPage(page);
  ErrorHandler(message, Owner);
  return false;
}

bool TTextWizardModel::checkFixedForClock() {
  TText& text = GetText();
  // A text has its contents either from its variable or from the fixed value kept as its second
  // variable, so the second is looked at only when there is no first.
  TVar* var = text.GetVariable() ? text.GetVariable() : text.GetSecondVariable();
  if (!var || !var->IsFixedAndLinkedWithRTC())
    return true;
  if (!Choices.Fixed)
    return refuse(kFixedForClock, GeneralPage);
  // The length is judged after the notation is replaced, so a control character written as several
  // characters is not measured as typed. Empty contents pass here, and checkPages deals with them.
  const TVoraContents contents = EncodeContents(Xfer.Contents, false);
  if (!contents.IsEmpty() && !var->IsFixedLinkedRTCLengthOK(contents))
    return refuse(kTooLongForClock, GeneralPage);
  return true;
}

bool TTextWizardModel::checkNames() {
  const QString name = Xfer.ObjectName;
  if (name.isEmpty())
    return refuse(kNameEmpty);
  // Names are compared without regard to case, so "Price" is refused while another object is
  // called "PRICE". The text itself is skipped, or keeping its own name would be refused.
  for (const TObject* other : GetText().GetLabel()->GetObjects())
    if (other != &GetObject() && CodePages::toWide(other->Name).compare(name, Qt::CaseInsensitive) == 0)
      return refuse(kNameUsed);
  // This stands outside checkPages, so it also applies to a text that shows a function's result.
  if (Choices.Variable && Choices.Linked && Controls.Joined.GetCount() == 0)
    return refuse(kNothingJoined);
  return true;
}

// Besides checking, this stores the typed contents in the text as its last step.
// checkJoinedFormats, warnUnprintable and keepFixedValue read them from there, so it has to run
// before them. A function's result is not typed by the user, so such a text skips both the checks
// and the storing.
bool TTextWizardModel::checkPages() {
  if (bFunctionResult)
    return true;
  const TVariablePageControls& c = Controls;
  if (Choices.Fixed && Xfer.Contents.IsEmpty())
    return refuse(kContentsEmpty, GeneralPage);
  if (Choices.Variable) {
    if (Choices.Prompted && c.PromptText.isEmpty())
      return refuse(kPromptEmpty, PromptPage);
    if (Choices.Counter) {
      if (c.StartValue.isEmpty())
        return refuse(kStartEmpty, CounterPage);
      if (c.RollOver && c.RollOverValue.isEmpty())
        return refuse(kRollOverEmpty, CounterAdvancedPage);
      if (c.AskAtPrint && c.CounterPrompt.isEmpty())
        return refuse(kPromptEmpty, CounterPage);
    }
    if ((Choices.Date || Choices.Time) && ChosenClockFormat().isEmpty())
      return refuse(kNoClockFormat, DateTimePage);
    if (Choices.Database && !c.Fields.HasSelection())
      return refuse(kNoField, DatabasePage);
  }
  TText& text = GetText();
  // Whether the text was wide is read from the old contents before they are replaced.
  text.Contents = TypedContents(Xfer.Contents, text.Contents.IsWide());
  return true;
}

bool TTextWizardModel::checkJoinedFormats() {
  TText& text = GetText();
  // Only a fixed text that already has its fixed-value variable can be an input here; with nothing
  // to join there is nothing to check.
  if (!Choices.Fixed || text.Contents.IsEmpty() || !text.GetSecondVariable())
    return true;
  TLabel& label = *text.GetLabel();
  for (TOperator* op : label.GetOperators()) {
    const auto* concat = dynamic_cast<const TConcOperator*>(op);
    if (!concat || std::find(concat->LinkedObjectNames.begin(), concat->LinkedObjectNames.end(), text.Name) ==
                       concat->LinkedObjectNames.end())
      continue;
    // Looks for the objects that show the Concatenate's output and asks the format of each whether
    // it takes this text's contents. Only the part this text contributes is tested, not the joined
    // string. Objects without a format accept anything.
    for (const TObject* other : label.GetObjects()) {
      const TVar* shown = other->GetVariable();
      const TFormat* format = other->GetFormat();
      if (shown && holds(op->OutputVars, shown) && format && !format->StringOK(text.Contents, *shown->InputPicture))
        return refuse(kJoinedFormatRefuses, GeneralPage);
    }
  }
  return true;
}

// Has to run before warnUnprintable, which reads the face and character set stored here, and
// before the printer checks, which read the text's printer font again. A font that was not chosen
// in this run leaves the text's sizes alone.
void TTextWizardModel::takeFont() {
  TText& text = GetText();
  if (!bFontChanged)
    return;
  text.LogFont = Font.font;
  text.PtSizeY = Font.size;
  text.PtSizeX = 0;
  text.bRecalcScale = true;
  text.bChosenFontTaken = false;
  // The limits are fetched before the sizes are set up from them, and both need a label.
  if (text.GetLabel()) {
    text.GetLimits();
    text.SetupSizes(false);
  }
}

void TTextWizardModel::takeBestFit() {
  auto* paragraph = dynamic_cast<TParagraph*>(&GetText());
  // An unchanged tick leaves at once, so that the fit found earlier is not marked stale for
  // nothing. Texts that are not paragraphs have no such setting.
  if (!paragraph || paragraph->bBestFit == (Xfer.BestFit != 0))
    return;
  paragraph->bBestFit = Xfer.BestFit != 0;
  paragraph->bBestFitStale = true;
}

void TTextWizardModel::warnUnprintable() {
  const TText& text = GetText();
  // Only fixed contents are looked at, since a variable's value is not what was typed here.
  // Unicode fonts are left out because the code page of the character set does not limit them.
  if (!Choices.Fixed || !text.bPrinterFont || (text.FontFlags & TText::kUnicodeFont) || text.Contents.IsEmpty())
    return;
  bool lossless = false;
  // Converting to the code page of the font's character set shows whether a character would be
  // lost: Cyrillic letters with a Western character set clear lossless and bring the message.
  // Finish goes on either way.
  CodePages::toNarrow(text.Contents.GetWide(), textconv::CharSetCodePage(text.LogFont.lfCharSet), &lossless);
  if (!lossless)
    ErrorHandler(kUnprintableCharacters, Owner, nullptr, CodePages::toNarrow(text.LogFont.FaceName()).constData());
}

bool TTextWizardModel::checkPrinterCounts() {
  TText& text = GetText();
  const TVariablePageControls& c = Controls;
  const bool counted = Choices.Variable && Choices.Counter && c.HWIncrement;
  // Any other kind of contents, or a counter the program itself counts, clears the mark and
  // passes.
  if (!counted) {
    text.bHWCounter = false;
    return true;
  }
  TLabel& label = *text.GetLabel();
  ReadPrinterFont();
  const QByteArray record = label.GetSupervisor().GetHWIncrement();
  const TLabelSettings& settings = label.GetSettings();
  // Adds up the other objects the printer already counts. This text is left out here and enters as
  // the + 1 in the last test.
  int otherCounted = 0;
  for (const TObject* other : label.GetObjects())
    otherCounted += other != &text && other->bHWCounter;
  ExtVoraError.Flush();
  // The tests are joined with |= and none stops the others, so the user gets all the reasons at
  // once. The queue is flushed first to keep reasons from an earlier attempt out of this report.
  bool fails = false;
  fails |= NoteRefusal(!(PrinterFontFlags & kFontCounts), TSVisor::kNoPrinterCounter);
  fails |= NoteRefusal(TSVisor::RecordWord(record, kCounterKindWord) == 0, TSVisor::kNoPrinterCounter);
  fails |= NoteRefusal(settings.WebX > 1 || settings.WebY > 1, TSVisor::kTooManyLabelsOnPage);
  // Limits are inclusive: with a largest length of 8, a counter of 8 digits passes and one of 9 is
  // refused. The step is tested the same way.
  fails |= NoteRefusal(TSVisor::RecordWord(record, kLargestLengthWord) < c.CounterLength, TSVisor::kTooManyDigits);
  fails |= NoteRefusal(TSVisor::RecordWord(record, kLargestStepWord) < c.Step, TSVisor::kStepTooLarge);
  fails |= NoteRefusal(c.Down && (PrinterFontFlags & kFontCannotCountDown), TSVisor::kCounterKindRefused);
  fails |= NoteRefusal((!c.Prefix.isEmpty() || !c.Suffix.isEmpty()) && !(PrinterFontFlags & kFontPrefixSuffix),
        TSVisor::kPrefixSuffixRefused);
  fails |= NoteRefusal(TSVisor::RecordWord(record, kCounterKindWord) != 1 && c.RollOver, kRollOverRefused);
  // Each counted object needs one counter for each label on the page, and a web setting of 0
  // counts as 1. With two other counted objects and one label, (2 + 1) * 1 * 1 = 3 counters are
  // needed, so a printer with 2 is refused.
  fails |= NoteRefusal(TSVisor::RecordWord(record, kCountersWord) <
            (otherCounted + 1) * std::max(settings.WebX, 1) * std::max(settings.WebY, 1),
        TSVisor::kTooFewCounters);
  if (fails) {
    // Unticking the box lets the next Finish pass this check, with the program counting, unless
    // the user ticks it again.
    Controls.HWIncrement = 0;
    return refuse(kPrinterCannotCount, CounterAdvancedPage);
  }
  text.bHWCounter = true;
  return true;
}

bool TTextWizardModel::checkPrinterClock() {
  const TVariablePageControls& c = Controls;
  if (!Choices.Variable || !(Choices.Date || Choices.Time) || !c.HWIncrement)
    return true;
  // Works like checkPrinterCounts: the reasons are collected first, then reported under one
  // message.
  const int clock = PrinterClockFlags();
  ExtVoraError.Flush();
  bool fails = false;
  // Either bit is enough for the clock to be usable at all; stepping is asked for separately
  // below.
  fails |= NoteRefusal(!(clock & (kClockUsable | kClockSteps)), kNoClock);
  // Steps in disabled edits are ignored, and so are steps of zero or less.
  const bool dateSteps = Choices.Date && c.DateStepsEnabled &&
                         std::any_of(c.DateSteps.begin(), c.DateSteps.end(), [](int step) { return step > 0; });
  fails |= NoteRefusal(dateSteps && !(clock & kClockSteps), kNoClockSteps);
  fails |= NoteRefusal((!c.Prefix.isEmpty() || !c.Suffix.isEmpty()) && !(clock & kClockTextAround), kNoTextAroundClock);
  // Read again here because takeFont may have just given the text another font.
  ReadPrinterFont();
  fails |= NoteRefusal(!bPrintsWithPrinterFont, kNoPrinterFont);
  if (!fails)
    return true;
  // Goes back to the computer's clock, for which the date steps can be edited again.
  Controls.HWIncrement = 0;
  Controls.DateStepsEnabled = true;
  return refuse(kPrinterClockRefused, DateTimePage);
}

// Lets go of the old variable in a fixed order: first the function that computes it, then the
// text's link, then the variable. The last test wants no parent function and no remaining use, so
// it could not succeed while either tie still stood.
void TTextWizardModel::releaseOldVariable() {
  TText& text = GetText();
  TVar* old = text.GetVariable();
  if (!old)
    return;
  TLabel& label = *text.GetLabel();
  TVars& vars = label.GetVariables();
  if (CurrencyFunction) {
    removeFunction(label, CurrencyFunction);
    // The converted amount is deleted only when no object shows it and no other function takes it
    // as input.
    if (CurrencyInput && CurrencyInput->UseCount == 0 && CurrencyInput->DependantOperators.IsEmpty()) {
      vars.Detach(*CurrencyInput);
      delete CurrencyInput;
    }
    // Both pointers are cleared so that they do not point at what was just deleted.
    CurrencyFunction = nullptr;
    CurrencyInput = nullptr;
  } else if (bLinked) {
    if (TOperator* concat = old->FindParentOperator())
      removeFunction(label, concat);
  }
  // Noted while the link still stands. A database field's variable belongs to its lookup, so it
  // stays on the label even without users.
  const bool databaseField = old->InputType == InputDatabaseField;
  text.LinkVariable(nullptr);
  // Other objects may still show the variable: it leaves the label with its last user.
  if (!databaseField && old->UseCount == 0 && !old->FindParentOperator() && old->DependantOperators.IsEmpty()) {
    vars.Detach(*old);
    delete old;
  }
}

void TTextWizardModel::showVariableValue(TVar& var, bool madeConcatenate) {
  TText& text = GetText();
  TLabel& label = *text.GetLabel();
  // A new Concatenate has to be computed before its output is asked for a value below.
  if (madeConcatenate && DeskTop.nVariableViewMode == 1)
    label.UpdateUnknownValues(var.FindParentOperator(), true, false);
  // Prefix and suffix go into the variable before its value is fetched.
  var.Prefix = TVoraContents(Controls.Prefix);
  var.Suffix = TVoraContents(Controls.Suffix);
  TVoraContents value;
  var.GetUnknownValue(value, false, false);
  // The value shown is written in the output picture, a date with month names for one.
  if (const TFormat* format = text.GetFormat(); format && !format->StringOK(value, *var.OutputPicture))
    format->GetUnknownValue(value, var.Length, 1, false);
  text.Contents = value;
  // The text was linked to the variable before this runs, so the loop reaches it along with the
  // other objects that show the same variable.
  for (TObject* other : label.GetObjects())
    if (other->GetVariable() == &var)
      other->SetCurrentValue(value, -1, 0);
}

void TTextWizardModel::replaceVariable() {
  if (bFunctionResult)
    return;
  // The old variable goes first in both cases; with fixed contents that is all there is to do, and
  // keepFixedValue supplies the rest.
  releaseOldVariable();
  if (!Choices.Variable)
    return;
  const TPagesVariable made = MakeVariable();
  if (!made.var)
    return;
  // MakeVariable leaves the linking to its caller. It comes before the value is shown, because the
  // text's format and the loop over the variable's users are read with the link in place.
  GetText().LinkVariable(made.var);
  showVariableValue(*made.var, made.function && made.function->IsConcatenate());
}

// Runs after replaceVariable and keeps a rule: a text with a variable has no fixed value beside
// it, and a text without one has exactly that. Three cases follow: a leftover fixed value is
// deleted, a missing one is made, and an existing one is brought up to date.
void TTextWizardModel::keepFixedValue() {
  TText& text = GetText();
  TLabel& label = *text.GetLabel();
  TVars& vars = label.GetVariables();
  TVar* fixed = text.GetSecondVariable();
  if (text.GetVariable() && fixed) {
    text.SetSecondVariable(nullptr);
    vars.Detach(*fixed);
    delete fixed;
    return;
  }
  if (!text.GetVariable() && !fixed) {
    auto made = TPromptVar::MakeFixedValue(&label, NewVarID(vars, 0), text.Name, text.Contents);
    // The number makes the name differ from other fixed values: ID 12 gives "FixedV12".
    made->LongName = "FixedV" + QByteArray::number(made->ID);
    fixed = made.release();
    vars.Add(fixed);
    text.SetSecondVariable(fixed);
  }
  if (fixed) {
    // The value is kept in its notation, and the length is that of this written form, so it can
    // exceed the number of characters in the text's contents. A default value of "ABC" gives
    // length 3.
    fixed->DefaultValue = DecodeContents(text.Contents, true, false);
    fixed->Length = int(fixed->DefaultValue.GetWide().size());
    fixed->Description = text.Name;
  }
}

void TTextWizardModel::updateDependants() {
  TText& text = GetText();
  TLabel& label = *text.GetLabel();
  TVar* var = text.GetVariable() ? text.GetVariable() : text.GetSecondVariable();
  if (!var)
    return;
  // The dependants are computed here and once more at the end, because the linked data and the
  // output variables change in between.
  if (DeskTop.nVariableViewMode == 1)
    for (TOperator* op : var->DependantOperators)
      label.UpdateUnknownValues(op, true, false);
  // Counterpart of SaveLinkedData in CanClose: the Concatenates learn the text's new name and
  // variable once both are settled.
  for (TOperator* op : label.GetOperators())
    if (auto* concat = dynamic_cast<TConcOperator*>(op))
      concat->UpdateLinkedData(&text, text.Name);
  var->UpdateOutputVarsForDependantOperators();
  if (DeskTop.nVariableViewMode == 1)
    for (TOperator* op : var->DependantOperators)
      label.UpdateUnknownValues(op, true, false);
}

bool TTextWizardModel::CanClose() {
  TText& text = GetText();
  if (!text.GetLabel())
    return false;
  // Cleared at the start and set again only by a passed checkPrinterCounts, so a refusal at any
  // step leaves the text not counted by the printer.
  text.bHWCounter = false;
  if (!checkFixedForClock() || !checkNames() || !checkPages())
    return false;
  // Must come before the new name is stored and the variables are replaced: the Concatenates are
  // found through the old variables, and they save what they know of the text as it still is.
  for (TConcOperator* concat : concatenatesFed(*text.GetLabel(), {text.GetVariable(), text.GetSecondVariable()}))
    concat->SaveLinkedData(&text);
  text.Name = CodePages::toNarrow(Xfer.ObjectName);
  if (!checkJoinedFormats())
    return false;
  text.Status = Xfer.NotPrinted ? TObject::kStatusNotShowing : TObject::kStatusValid;
  takeBestFit();
  takeFont();
  warnUnprintable();
  text.bInverse = Xfer.Inverse != 0;
  if (!checkPrinterCounts() || !checkPrinterClock())
    return false;
  // Asked before the old variable goes, so that a refusal leaves the variables as they were.
  if (!bFunctionResult && Choices.Variable && CheckClockOnPrinter() != 0)
    return false;
  // These three depend on their order: the variable is settled first, then the fixed value that
  // depends on whether there is one, and last the functions fed by either.
  replaceVariable();
  keepFixedValue();
  updateDependants();
  TVar* var = text.GetVariable();
  // A database field's variable keeps its own name. In that case keepFixedValue has already
  // removed the second variable, so named is null and nothing is renamed.
  TVar* named = var && var->InputType != InputDatabaseField ? var : text.GetSecondVariable();
  if (named)
    named->SetNames(text.Name);
  return true;
}
