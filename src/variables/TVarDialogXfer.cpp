// The variable dialog's transfer record: filling it from a variable and taking it back.
#include "variables/TVarDialogXfer.h"

#include "core/ControlCharNotation.h"
#include "core/DelimitedField.h"
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "variables/NewPicture.h"
#include "variables/NewVar.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TMoneyPicture.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"
#include "variables/ValueEdit.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

// Texts of the language module shown in the lists.
constexpr int kPromptedText = 8016;
constexpr int kComputerClockText = 8017;
constexpr int kHeldValueText = 8018;
constexpr int kPrinterClockText = 8019;
constexpr int kFunctionOutputText = 8020;
constexpr int kDatabaseFieldText = 8021;
constexpr int kValueListText = 8022;
constexpr int kRichTextText = 7622;
// First of four consecutive texts: justification 0 shows 7530 and justification 3 shows 7533.
constexpr int kFirstJustificationText = 7530;
// The text follows the entry's place in the list and not the picture type, so the six entries use
// 7534 to 7539 even though the last one carries PictureBinary.
constexpr int kFirstPictureTypeText = 7534;
constexpr int kFirstWeekdayText = 9230;
// The position in this array becomes the item value and so the number kept in DateRolloverType;
// reordering it would change what existing values mean. The numbers have gaps because 9230 to 9236
// are taken by the weekdays.
constexpr std::array<int, 9> kRolloverPeriodTexts = {9115, 9116, 9117, 9118, 9119, 9120, 9121, 9229, 9237};
// Indexed by TMoneyPicture::Placement, so placement 2 shows as "$ 1" and the order has to stay as
// it is.
constexpr std::array<const char*, 4> kCurrencyPositions = {"$1", "1$", "$ 1", "1 $"};



TCheckState CheckStateOf(bool on) { return on ? 1 : 0; }

// ForEditing and FromEditing are the two halves of one round trip: a content filled into the
// record with the first is taken back with the second, so a change to one needs its counterpart in
// the other.
TVoraContents ForEditing(const TVoraContents& text) { return DecodeContents(text, true, false); }
TVoraContents FromEditing(const TVoraContents& text) { return EncodeContents(text, false); }

// The picture text selected in the list; the list gets the text when it does not offer it, so
// that confirming the dialog keeps it. A printer clock offers the printer's formats, and one the
// printer cannot print gives way to its first.
void FillPictureList(TComboBoxData& list, const TPicture& picture, bool printerClock, TLabel* label,
                     bool withOutputOnly) {
  // Entries are added to what the list already holds; a caller that fills it a second time clears
  // it first, as OfferNewPictures does.
  QStringList texts;
  picture.FillComboBoxData(texts, printerClock, label, withOutputOnly);
  for (const QString& text : texts)
    list.AddString(text);
  if (list.SelectString(picture.Picture))
    return;
  // If the printer offers no internal picture at all, the variable's own text is added and
  // selected even for a printer clock.
  QStringList printable;
  if (printerClock && !picture.IsHWPictureValid(picture.Picture, label) &&
      picture.GetInternalPictures(printable, label) > 0)
    list.SelectString(printable.front());
  else
    list.AddString(picture.Picture, 0, true);
}

// Offers the kinds the variable may change to. Function output, database field, rich text and held
// value get a list with just their own entry, so confirming the dialog hands the same kind back.
void FillInputTypes(TVar& var, TVarDialogXfer& xfer) {
  TComboBoxData& list = xfer.InputTypes;
  list.Clear();
  xfer.HeldValueMark = xfer.SingleKindMark = xfer.PrinterClockMark = 0;
  xfer.FilledMark = -1;
  switch (var.InputType) {
  case InputFunctionOutput:
    list.AddString(ResourceText(kFunctionOutputText), InputFunctionOutput, true);
    xfer.SingleKindMark = 1;
    return;
  case InputDatabaseField:
    list.AddString(ResourceText(kDatabaseFieldText), InputDatabaseField, true);
    xfer.SingleKindMark = 1;
    return;
  // A rich text's document is its variable's only source: another kind would leave the text
  // without it.
  case InputRichText:
    list.AddString(ResourceText(kRichTextText), InputRichText, true);
    xfer.SingleKindMark = 1;
    return;
  case InputHeldValue:
    list.AddString(ResourceText(kHeldValueText), InputHeldValue, true);
    xfer.HeldValueMark = 1;
    return;
  default:
    break;
  }
  list.AddString(ResourceText(kPromptedText), InputPrompted, var.InputType == InputPrompted);
  list.AddString(ResourceText(kComputerClockText), InputComputerClock, var.InputType == InputComputerClock);
  // A printer clock keeps its own kind on a printer without a clock, so that confirming the dialog
  // unchanged does not turn it into another kind.
  const bool printerHasClock = var.Label && var.Label->GetSupervisor().GetPrnClock().HasClock();
  if (printerHasClock || var.InputType == InputPrinterClock) {
    list.AddString(ResourceText(kPrinterClockText), InputPrinterClock, var.InputType == InputPrinterClock);
    xfer.PrinterClockMark = 1;
  }
  // A variable that already holds a value has returned above, so this entry cannot appear twice.
  if (xfer.HeldValueAllowed == -1)
    list.AddString(ResourceText(kHeldValueText), InputHeldValue);
  // A value list is stored as a prompted variable whose input picture has type PictureList, and is
  // told apart in this list by the item value 11. For such a variable the prompted entry above is
  // marked as selected too, so it is this later add that has to decide the selection.
  const bool valueList = var.InputType == InputPrompted && var.InputPicture->Type == PictureList;
  list.AddString(ResourceText(kValueListText), kValueListEntry, valueList);
  // An input type without an entry of its own falls back to the first one, the prompted kind.
  if (!list.HasSelection())
    list.Selection = 0;
}

// Besides filling the record this can change the variable: one without a format is given the first
// available format and its ID. The pointers in FormatList are borrowed from the label or from
// GlobFormats, so the record must not be used after those formats are gone.
void FillFormats(TVar& var, TVarDialogXfer& xfer) {
  xfer.FormatList.clear();
  if (var.Label) {
    xfer.FormatList = var.Label->GetFormats();
  } else {
    for (const auto& format : GlobFormats)
      xfer.FormatList.push_back(format.get());
  }
  if (!var.Format && !xfer.FormatList.empty()) {
    var.Format = xfer.FormatList.front();
    var.FormatID = var.Format->ID;
  }
  // Custom formats other than the variable's own stay out of the visible list but remain in
  // FormatList.
  for (const TFormat* format : xfer.FormatList) {
    if (format->IsCustom() && format->ID != var.FormatID)
      continue;
    xfer.Formats.AddString(format->Name.GetWide(), format->ID, format->ID == var.FormatID);
  }
}

// The same IncrementType and Count go into the counter, date and time groups alike, since the
// format may still be changed in the dialog; TakeIncrements later reads just the group that fits
// the chosen format. Type 3, an offset, has no counter button and shows there as none.
void FillIncrements(const TVar& var, TVarDialogXfer& xfer) {
  const int type = var.IncrementType;
  xfer.CounterNone = CheckStateOf(type == 0 || type == 3);
  xfer.CounterUp = CheckStateOf(type == 1);
  xfer.CounterDown = CheckStateOf(type == 2);
  // A negative count passes through the unsigned field unharmed: -1 becomes 4294967295 here, and
  // the cast back to 32 bits in TakeIncrements gives -1 again.
  xfer.CounterCount = static_cast<std::uint32_t>(var.Count);
  xfer.CounterStep = static_cast<std::uint32_t>(var.IncStep.StepInt);
  xfer.RolloverBox = CheckStateOf(var.bRollOver);
  xfer.MinMaxBox = CheckStateOf(var.MinMax);
  xfer.PeriodBox = CheckStateOf(var.DataChange);
  xfer.VariableChangeBox = CheckStateOf(var.VariableChange);
  xfer.DateNone = CheckStateOf(type == 0);
  xfer.DateUp = CheckStateOf(type == 1);
  xfer.DateDown = CheckStateOf(type == 2);
  xfer.DateOffset = CheckStateOf(type == 3);
  xfer.DateCount = static_cast<std::uint32_t>(var.Count);
  xfer.DayStep = static_cast<std::uint32_t>(var.IncStep.StepDay);
  xfer.MonthStep = static_cast<std::uint32_t>(var.IncStep.StepMon);
  xfer.YearStep = static_cast<std::uint32_t>(var.IncStep.StepYear);
  xfer.TimeNone = CheckStateOf(type == 0);
  xfer.TimeUp = CheckStateOf(type == 1);
  xfer.TimeDown = CheckStateOf(type == 2);
  xfer.TimeOffsetChoice = CheckStateOf(type == 3);
  xfer.TimeCount = static_cast<std::uint32_t>(var.Count);
  xfer.SecondStep = var.IncStep.StepSec;
  xfer.MinuteStep = var.IncStep.StepMin;
  xfer.HourStep = var.IncStep.StepHour;
}

// The variable remembers its trigger by name while the list carries IDs, so the selection is found
// by comparing names and TakeIncrements turns the chosen ID back into a name. Without a label
// there are no variables to offer and the list stays empty.
void FillTriggers(const TVar& var, TVarDialogXfer& xfer) {
  if (!var.Label)
    return;
  for (const TVar* other : var.Label->GetVariables())
    xfer.TriggerVariables.AddString(CodePages::toWide(other->LongName), other->ID,
                                    other->LongName == var.SelectedVarName);
}

void FillPictureTypes(const TVar& var, TVarDialogXfer& xfer) {
  const int type = var.InputPicture->Type;
  for (int entry = 0; entry <= 5; ++entry) {
    // Entries 0 to 4 equal their picture type; the sixth stands for PictureBinary, whose value is
    // looked up by name here.
    const int pictureType = entry == 5 ? PictureBinary : entry;
    // A variable without a format is offered all six types, as there is nothing to restrict them.
    if (var.Format && !var.Format->SupportPictureType(pictureType))
      continue;
    xfer.PictureTypes.AddString(ResourceText(kFirstPictureTypeText + entry), pictureType, pictureType == type);
  }
  // A list of values shows its own type, which no other variable is offered.
  if (type == PictureList)
    xfer.PictureTypes.AddString(ResourceText(kValueListText), PictureList, true);
}

void FillPictures(const TVar& var, TVarDialogXfer& xfer) {
  const TPicture& input = *var.InputPicture;
  if (var.InputType == InputPrompted && input.Type == PictureList) {
    // Fields count from 1 and the first empty one ends the loop: red,blue gives two entries and
    // stops at field 3.
    for (int n = 1;; ++n) {
      const QString entry = GetDelimitedField(input.Picture, n, QChar(u'"'), QChar(u','));
      if (entry.isEmpty())
        break;
      xfer.ListValues.AddString(entry, n == 1);
    }
  } else {
    FillPictureList(xfer.InputPictures, input, false, nullptr, false);
  }
  // The whole text travels beside the split entries, because TakePictures stores this text and
  // does not rebuild it from ListValues.
  if (input.Type == PictureList)
    xfer.ListPictureText = input.Picture;
  // Tells TakePictures whether the record was filled for a value list, and so whether
  // ListPictureText is to be used.
  xfer.InputPictureType = static_cast<std::uint32_t>(input.Type);
  FillPictureList(xfer.OutputPictures, *var.OutputPicture, var.InputType == InputPrinterClock, var.Label, true);
}

// A picture that is not a money picture shows an empty symbol and the first position. The symbol
// field has five bytes, so at most four bytes of the narrow text are kept.
void FillCurrency(const TVar& var, TVarDialogXfer& xfer) {
  const auto* money = dynamic_cast<const TMoneyPicture*>(var.InputPicture.get());
  SetXferText(xfer.CurrencySymbol, money ? CodePages::toNarrow(money->CurrencySymbol) : QByteArray());
  for (size_t n = 0; n < kCurrencyPositions.size(); ++n)
    xfer.CurrencyPositions.AddString(QString::fromLatin1(kCurrencyPositions[n]), static_cast<std::int32_t>(n));
  xfer.CurrencyPositions.Selection = money ? money->Placement : 0;
  if (!xfer.CurrencyPositions.HasSelection())
    xfer.CurrencyPositions.Selection = 0;
}

void FillRollover(const TVar& var, TVarDialogXfer& xfer) {
  // Read before anything is added. A record whose period selection was set to -1 shows the first
  // period whatever the variable holds; a new record starts at 0 and so gets the variable's own
  // period below.
  const bool hadSelection = xfer.RolloverPeriods.Selection != -1;
  for (size_t n = 0; n < kRolloverPeriodTexts.size(); ++n)
    xfer.RolloverPeriods.AddString(ResourceText(kRolloverPeriodTexts[n]), static_cast<std::int32_t>(n));
  if (!hadSelection || !xfer.RolloverPeriods.SelectItemData(var.DateRolloverType))
    xfer.RolloverPeriods.Selection = 0;
  xfer.RolloverTime = var.RolloverTimeOfDay;
  // A WeekRoloverType outside 0 to 6 marks no day as selected.
  for (int day = 0; day < 7; ++day)
    xfer.Weekdays.AddString(ResourceText(kFirstWeekdayText + day), day, day == var.WeekRoloverType);
}

// Reads the group of fields that belongs to var.FormatID, so UpdateFromXfer has to store the new
// format before it calls this.
void TakeIncrements(TVar& var, const TVarDialogXfer& xfer) {
  // The offset button is not passed in: when none, up and down are all off, the result is 3. With
  // several on, none wins over up and up over down.
  auto choice = [](TCheckState none, TCheckState up, TCheckState down) { return none ? 0 : up ? 1 : down ? 2 : 3; };
  TIncStep& step = var.IncStep;
  var.MinMax = xfer.MinMaxBox != 0;
  var.DataChange = xfer.PeriodBox != 0;
  var.VariableChange = xfer.VariableChangeBox != 0;
  switch (var.FormatID) {
  case TFormat::kDateFormat:
    var.IncrementType = choice(xfer.DateNone, xfer.DateUp, xfer.DateDown);
    var.Count = static_cast<std::int32_t>(xfer.DateCount);
    step.StepKind = TIncStep::DateStep;
    step.StepDay = static_cast<std::int32_t>(xfer.DayStep);
    step.StepMon = static_cast<std::int32_t>(xfer.MonthStep);
    step.StepYear = static_cast<std::int32_t>(xfer.YearStep);
    break;
  case TFormat::kTimeFormat:
    var.IncrementType = choice(xfer.TimeNone, xfer.TimeUp, xfer.TimeDown);
    var.Count = static_cast<std::int32_t>(xfer.TimeCount);
    step.StepKind = TIncStep::TimeStep;
    // The steps are stored in one byte, so larger entries are held at 255; a plain cast would turn
    // 300 into 44.
    step.StepSec = static_cast<std::uint8_t>(std::min<std::uint32_t>(xfer.SecondStep, 255));
    step.StepMin = static_cast<std::uint8_t>(std::min<std::uint32_t>(xfer.MinuteStep, 255));
    step.StepHour = static_cast<std::uint8_t>(std::min<std::uint32_t>(xfer.HourStep, 255));
    break;
  default: {
    // Only counters roll over at their limits or on another variable's change.
    var.IncrementType = xfer.CounterNone ? 0 : xfer.CounterUp ? 1 : 2;
    var.Count = static_cast<std::int32_t>(xfer.CounterCount);
    step.StepKind = TIncStep::NumberStep;
    step.StepInt = static_cast<std::int32_t>(xfer.CounterStep);
    var.bRollOver = xfer.RolloverBox != 0;
    // Without a label, or when the ID matches no variable, the trigger is null and the stored name
    // becomes empty.
    const TVar* trigger = var.Label ? FindVar(var.Label->GetVariables(), xfer.TriggerVariables.GetSelItemData()) : nullptr;
    var.SelectedVarName = trigger ? trigger->LongName : QByteArray();
    var.sCustomSequence = XferText(xfer.CustomSequence);
    // Leaves early to keep the counter settings just taken; the lines after the switch would erase
    // them.
    return;
  }
  }
  // Reached by date and time formats alone, to drop what an earlier counter format may have left
  // in the variable.
  var.bRollOver = false;
  var.SelectedVarName.clear();
  var.sCustomSequence.clear();
}

// Takes the picture type first and the texts afterwards, since a new type means new picture
// objects. The value list choice overrides whatever the picture-type list has selected.
void TakePictures(TVar& var, const TVarDialogXfer& xfer, bool valueList) {
  const int selected = xfer.PictureTypes.GetSelItemData(var.InputPicture->Type);
  const int type = valueList ? PictureList : selected;
  // Both pictures are replaced together so that input and output keep the same type. Their former
  // texts and settings go with them, and an unchanged type keeps the existing objects.
  if (type != var.InputPicture->Type) {
    var.InputPicture = NewPicture(type);
    var.OutputPicture = NewPicture(type);
  }
  // The pointers are taken after the replacement above; taken earlier they could refer to pictures
  // already destroyed.
  for (TPicture* picture : {var.InputPicture.get(), var.OutputPicture.get()}) {
    if (auto* money = dynamic_cast<TMoneyPicture*>(picture)) {
      money->CurrencySymbol = CodePages::toWide(XferText(xfer.CurrencySymbol));
      money->Placement = xfer.CurrencyPositions.GetSelItemData(money->Placement);
    }
    picture->bAutoFill = false;
  }
  // A value list prints what it takes: the output picture holds the list too, as the text it
  // prints in checks the value against the output picture.
  if (xfer.InputPictureType == PictureList && var.InputPicture->Type == PictureList) {
    var.InputPicture->Picture = var.OutputPicture->Picture = xfer.ListPictureText;
    return;
  }
  // A list without a selection leaves the picture's text alone, which for a new picture is the
  // text NewPicture gave it.
  if (xfer.InputPictures.HasSelection())
    var.InputPicture->Picture = xfer.InputPictures.GetSelString();
  if (xfer.OutputPictures.HasSelection())
    var.OutputPicture->Picture = xfer.OutputPictures.GetSelString();
}

// The class a kind of variable needs.
enum class VarClass { Plain, Prompted, Clock };

// ApplyXfer compares this with ClassOf to decide whether the object can stay. Both clock kinds
// share one class, so switching between computer and printer clock keeps the object.
VarClass ClassFor(int inputType) {
  if (inputType == InputPrompted)
    return VarClass::Prompted;
  if (inputType == InputComputerClock || inputType == InputPrinterClock)
    return VarClass::Clock;
  return VarClass::Plain;
}

VarClass ClassOf(const TVar& var) {
  if (dynamic_cast<const TPromptVar*>(&var))
    return VarClass::Prompted;
  if (dynamic_cast<const TClockVar*>(&var))
    return VarClass::Clock;
  return VarClass::Plain;
}

}  // namespace

// The order matters in places: FillFormats may give the variable a format, which FillPictureTypes
// then uses to restrict the types. Most lists are added to and not cleared, so the record should
// come with empty lists.
void TVar::FillXfer(TVarDialogXfer& xfer) {
  SetXferText(xfer.NameText, LongName);
  SetXferText(xfer.DescriptionText, Description);
  xfer.Width = static_cast<std::uint32_t>(bMultiLine ? nLineLength : Length);
  xfer.LineCount = static_cast<std::uint32_t>(bMultiLine ? nLines : 1);
  xfer.MultiLineBox = CheckStateOf(bMultiLine);
  xfer.WordWrapBox = CheckStateOf(bWordWrap);
  xfer.BreakLinesBox = CheckStateOf(bBreakLines);
  // Derived from the two flags for display; UpdateFromXfer reads just the wrap and break boxes.
  xfer.NoWrapBox = CheckStateOf(!bWordWrap && !bBreakLines);
  xfer.FixedLengthBox = CheckStateOf(FixedLength);
  xfer.QuantityBox = CheckStateOf(bVarQuantity);
  FillInputTypes(*this, xfer);
  FillFormats(*this, xfer);
  for (int n = 0; n < 4; ++n)
    xfer.Justifications.AddString(ResourceText(kFirstJustificationText + n), n, n == Justification);
  xfer.PadCharacter[0] = PadCharacter;
  xfer.PadCharacter[1] = '\0';
  xfer.HasMinimumBox = CheckStateOf(HasMinValue);
  xfer.HasMaximumBox = CheckStateOf(HasMaxValue);
  xfer.MinimumText = ForEditing(MinValue);
  xfer.MaximumText = ForEditing(MaxValue);
  xfer.Prefix = ForEditing(Prefix);
  xfer.Suffix = ForEditing(Suffix);
  FillIncrements(*this, xfer);
  FillTriggers(*this, xfer);
  SetXferText(xfer.CustomSequence, sCustomSequence);
  // From here on, fields that concern prompting get neutral values, so the dialog has something to
  // show for variables that never prompt; TPromptVar::FillXfer overwrites them after calling this.
  xfer.DynamicValueBox = 0;
  xfer.ValueRequiredBox = 0;
  FillPictureTypes(*this, xfer);
  FillPictures(*this, xfer);
  FillCurrency(*this, xfer);
  SetXferText(xfer.PromptText, QByteArray());
  xfer.AskEveryNChoice = xfer.AskOnceChoice = xfer.AskPerQuantityChoice = 0;
  xfer.FixedValueChoice = 1;
  xfer.LabelsBetweenPrompts = 1;
  xfer.ValueText = InputType == InputHeldValue ? ForEditing(CurrentValue) : TVoraContents();
  FillRollover(*this, xfer);
}

// Stores the format before TakeIncrements and TakePictures run, as the first of them branches on
// FormatID. Derived classes call this first and then replace what they treat differently, such as
// Lifetime.
void TVar::UpdateFromXfer(TVarDialogXfer& xfer) {
  LongName = XferText(xfer.NameText);
  Description = XferText(xfer.DescriptionText);
  bMultiLine = xfer.MultiLineBox != 0;
  const auto width = static_cast<std::int32_t>(xfer.Width);
  if (bMultiLine) {
    // A multi-line variable has at least one line, so that its length stays positive.
    nLines = std::max<std::int32_t>(1, static_cast<std::int32_t>(xfer.LineCount));
    nLineLength = width;
    // Counts two characters for the break between lines and none after the last: 3 lines of 10
    // give 3 * 12 - 2 = 34, and a single line gives just its width.
    Length = nLines * (width + 2) - 2;
  } else {
    Length = nLineLength = width;
    nLines = 1;
  }
  bWordWrap = xfer.WordWrapBox != 0;
  bBreakLines = xfer.BreakLinesBox != 0;
  FixedLength = xfer.FixedLengthBox != 0;
  bVarQuantity = xfer.QuantityBox != 0;
  Lifetime = -1;
  // The value list entry is no input type, so it is turned into InputPrompted here and passed on
  // as a flag for TakePictures. Without a selection the current kind is kept.
  const int chosen = xfer.InputTypes.GetSelItemData(InputType);
  const bool valueList = chosen == kValueListEntry;
  InputType = valueList ? InputPrompted : chosen;
  const int formatID = xfer.Formats.GetSelItemData(FormatID);
  auto format = std::find_if(xfer.FormatList.begin(), xfer.FormatList.end(),
                             [formatID](const TFormat* f) { return f->ID == formatID; });
  // An ID that is not in FormatList leaves the variable without a format and with ID 0, so pointer
  // and ID always agree.
  Format = format == xfer.FormatList.end() ? nullptr : *format;
  FormatID = Format ? Format->ID : 0;
  Justification = xfer.Justifications.GetSelItemData(Justification);
  PadCharacter = xfer.PadCharacter[0];
  HasMinValue = xfer.HasMinimumBox != 0;
  HasMaxValue = xfer.HasMaximumBox != 0;
  MinValue = FromEditing(xfer.MinimumText);
  MaxValue = FromEditing(xfer.MaximumText);
  Prefix = FromEditing(xfer.Prefix);
  Suffix = FromEditing(xfer.Suffix);
  TakeIncrements(*this, xfer);
  TakePictures(*this, xfer, valueList);
  if (xfer.RolloverPeriods.HasSelection())
    DateRolloverType = xfer.RolloverPeriods.GetSelItemData();
  if (xfer.Weekdays.HasSelection())
    WeekRoloverType = xfer.Weekdays.GetSelItemData();
  RolloverTimeOfDay = xfer.RolloverTime;
  // A held value is the value typed for it, as FillXfer shows it.
  if (InputType == InputHeldValue)
    CurrentValue = FromEditing(xfer.ValueText);
}

// Builds a throwaway variable of the chosen kind and format and fills the lists from it, so the
// variable being edited is not touched before the dialog is confirmed.
void OfferNewPictures(TVarDialogXfer& xfer, TLabel* label) {
  const int chosen = xfer.InputTypes.GetSelItemData(InputPrompted);
  const bool valueList = chosen == kValueListEntry;
  const int kind = valueList ? InputPrompted : chosen;
  const std::unique_ptr<TVar> probe(NewVarOfKind(label, kind));
  probe->InputType = kind;
  // The format has to be set before the new pictures are taken, and the list type after them, so
  // that taking new pictures cannot undo it.
  probe->Set_FormatID(xfer.Formats.GetSelItemData(0));
  probe->TakeNewPictures();
  if (valueList)
    probe->Set_PictureType(PictureList);
  // FillPictures overwrites this text with the probe's own when the probe is a value list, so the
  // typed values are set aside and put back at the end.
  const QString values = xfer.ListPictureText;
  xfer.PictureTypes.Clear();
  xfer.InputPictures.Clear();
  xfer.OutputPictures.Clear();
  xfer.ListValues.Clear();
  FillPictureTypes(*probe, xfer);
  FillPictures(*probe, xfer);
  xfer.ListPictureText = values;
}

// The input picture gets the first say; only if it does not handle the control does the format, or
// a plain character filter, decide what may be typed.
void TVar::SetupEditControl(TValueEdit& edit) {
  if (edit.SetPictureValidator(*InputPicture) != TPicture::kNotHandled)
    return;
  if (!Format) {
    // Without a format codes 1 to 255 are accepted, except that carriage return and line feed need
    // a multi-line variable.
    CharacterSet every = CharacterSet::None();
    for (int code = 1; code <= 255; ++code) {
      if (bMultiLine || (code != '\r' && code != '\n'))
        every.Add(code);
    }
    edit.SetCharacterFilter(every);
  } else if (nLines < 2 || bWordWrap || bBreakLines) {
    // One line at least, even when nLines is zero or negative. A single line is limited by Length
    // and several lines by the length of each line.
    const int lines = std::max(1, int(nLines));
    edit.SetVarValidator(lines, nLines < 2 ? int(Length) : int(nLineLength), bWordWrap,
                         Format->EditCharacters(lines >= 2 || bMultiLine));
  } else {
    Format->SetupEditControl(edit, true, true, true);
  }
}

// Returns the variable to use from now on. When the class has to change, the one passed in is
// deleted, so the caller must replace its pointer with the result.
TVar* TVar::ApplyXfer(TVar* var, TVarDialogXfer& xfer) {
  const int chosen = xfer.InputTypes.GetSelItemData(var->InputType);
  const int kind = chosen == kValueListEntry ? InputPrompted : chosen;
  if (ClassFor(kind) != ClassOf(*var)) {
    TVar* replacement = NewVarOfKind(var->Label, kind);
    TVar& base = *replacement;
    // Assigning through the base reference moves just the TVar part; what the derived classes add,
    // such as a prompt, starts from the replacement's own initial values. The steps below still
    // read var->Label after this move.
    base = std::move(*var);
    // The objects move their use over one by one below.
    replacement->UseCount = 0;
    if (var->Label) {
      TVars& vars = var->Label->GetVariables();
      // The list is rebuilt so that the replacement takes the old variable's exact place and the
      // order stays the same.
      TVars relisted(vars.GetLabel());
      for (TVar* item : vars)
        relisted.Add(item == var ? replacement : item);
      vars = relisted;
      var->Label->RelinkVariable(var, replacement);
    }
    // Deleted last, after neither the list nor the relinked objects refer to it.
    delete var;
    var = replacement;
  }
  // Runs on the replacement if there is one, so the fields are taken by the class that fits the
  // new kind.
  var->UpdateFromXfer(xfer);
  return var;
}

void TPromptVar::FillXfer(TVarDialogXfer& xfer) {
  TVar::FillXfer(xfer);
  xfer.DefaultValue = ForEditing(DefaultValue);
  xfer.DynamicValueBox = CheckStateOf(bDynamicValue);
  xfer.ValueRequiredBox = CheckStateOf(bValueRequired);
  SetXferText(xfer.PromptText, Prompt);
  // A fixed default keeps the choices set by TVar::FillXfer: fixed value on and the three ways of
  // asking off.
  if (DefaultType == kFixedDefault)
    return;
  // Asking again every N labels lasts until the label is closed: a label read back asks once per
  // print (Lifetime -1), and the dialog shows what the label does.
  const bool everyN = PromptType == 1 && Lifetime > 0;
  xfer.AskEveryNChoice = CheckStateOf(everyN);
  xfer.AskOnceChoice = CheckStateOf(PromptType == 0 || (PromptType == 1 && !everyN));
  xfer.AskPerQuantityChoice = CheckStateOf(PromptType == 2);
  // The field never shows zero or less, as everyN requires a positive Lifetime.
  xfer.LabelsBetweenPrompts = everyN ? Lifetime : 1;
  xfer.FixedValueChoice = CheckStateOf(PromptType == 3);
}

void TPromptVar::UpdateFromXfer(TVarDialogXfer& xfer) {
  TVar::UpdateFromXfer(xfer);
  DefaultValue = FromEditing(xfer.DefaultValue);
  // A default value supersedes the value the variable had; with an empty default the current value
  // stays.
  if (!DefaultValue.IsEmpty())
    CurrentValue = TVoraContents();
  bDynamicValue = xfer.DynamicValueBox != 0;
  bValueRequired = xfer.ValueRequiredBox != 0;
  Prompt = XferText(xfer.PromptText);
  if (xfer.FixedValueChoice) {
    DefaultType = kFixedDefault;
    PromptType = 0;
  } else {
    // Asking per quantity is what remains when neither other choice is on.
    PromptType = xfer.AskEveryNChoice ? 1 : xfer.AskOnceChoice ? 0 : 2;
    DefaultType = !DefaultValue.IsEmpty() || bDynamicValue ? 1 : 0;
  }
  BasedOnQuantity = PromptType == 2;
  // Replaces the -1 set by the base. With 5 labels between prompts Lifetime becomes 5, and
  // FillXfer shows every 5 labels again.
  Lifetime = PromptType == 1 ? xfer.LabelsBetweenPrompts : -1;
}

void TClockVar::UpdateFromXfer(TVarDialogXfer& xfer) {
  TVar::UpdateFromXfer(xfer);
  // The base takes this text for a held value alone; a clock takes it for both of its kinds.
  CurrentValue = FromEditing(xfer.ValueText);
}
