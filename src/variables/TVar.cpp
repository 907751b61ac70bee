/*
 * Builds and copies variables, binds each to its format and its pair of pictures, and answers what
 * kind a variable is and how wide its input may be. FormatID is the stored key and Format only the
 * pointer looked up from it, so a change of FormatID has to be followed by ResolveFormat. The
 * input and output pictures are created together with one type, and their texts are filled in
 * afterwards. An overloaded or start-resolved variable keeps its real kind in a second field,
 * which the kind queries read.
 */
#include "variables/TVar.h"

#include "label/TLabel.h"
#include "platform/Clock.h"
#include "variables/NewPicture.h"
#include "variables/TClockVar.h"
#include "variables/TFormat.h"
#include "variables/TMoneyPicture.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {

// A money picture's currency symbol and its placement travel with the picture text.
void CopyMoneyFields(const TPicture& from, TPicture& to) {
  // Either cast gives null for a picture that is not a money picture, so callers may pass pictures
  // of any type and nothing is copied.
  const auto* source = dynamic_cast<const TMoneyPicture*>(&from);
  auto* target = dynamic_cast<TMoneyPicture*>(&to);
  if (source && target) {
    target->CurrencySymbol = source->CurrencySymbol;
    target->Placement = source->Placement;
  }
}

}  // namespace

TVar::TVar(TLabel* label) : TVar(label, Clock::Now()) {}

// One moment fills all five rollover fields, so they cannot fall on different sides of midnight.
TVar::TVar(TLabel* label, const QDateTime& now)
    : Label(label),
      RolloverDate(now.date()),
      RolloverTime(now),
      RolloverTimeOfDay(now.time()),
      RolloverStateDate(now.date()),
      LastRolloverTime(now.time()),
      InputPicture(NewPicture(PicturePlain)),
      OutputPicture(NewPicture(PicturePlain)) {
  PromptOrder = (label ? NewVarID(label->GetVariables(), 0) : 0) + 1000;
  ResolveFormat();
}

// Replaces the prompt order the delegated constructor worked out: id 5 gives 1005.
TVar::TVar(TLabel* label, int id) : TVar(label) {
  ID = id;
  PromptOrder = id + 1000;
}

// Fields missing from this list start at their defaults in the copy: current and default value,
// queued values, page slots, dependent functions and use counts. A new field that copies should
// carry must be added here. ID is copied too, so the copy compares equal to its source.
TVar::TVar(const TVar& source)
    : LiveAnchor(),
      Label(source.Label),
      ID(source.ID),
      Name(source.Name),
      LongName(source.LongName),
      DBFunctionName(source.DBFunctionName),
      Description(source.Description),
      Prefix(source.Prefix),
      Suffix(source.Suffix),
      InputType(source.InputType),
      Justification(source.Justification),
      DateRolloverType(source.DateRolloverType),
      WeekRoloverType(source.WeekRoloverType),
      PadCharacter(source.PadCharacter),
      FixedLength(source.FixedLength),
      Length(source.Length),
      bMultiLine(source.bMultiLine),
      bWordWrap(source.bWordWrap),
      bBreakLines(source.bBreakLines),
      nLineLength(source.nLineLength),
      nLines(source.nLines),
      HasMinValue(source.HasMinValue),
      HasMaxValue(source.HasMaxValue),
      MinValue(source.MinValue),
      MaxValue(source.MaxValue),
      Format(source.Format),
      FormatID(source.FormatID),
      BasedOnQuantity(source.BasedOnQuantity),
      bSkipFormatCheck(source.bSkipFormatCheck),
      Lifetime(source.Lifetime),
      Count(source.Count),
      bReplaceLastJobValue(source.bReplaceLastJobValue),
      SpecialVar(source.SpecialVar),
      IncStep(source.IncStep),
      IncrementType(source.IncrementType),
      bRollOver(source.bRollOver),
      MinMax(source.MinMax),
      DataChange(source.DataChange),
      VariableChange(source.VariableChange),
      SelectedVarName(source.SelectedVarName),
      OldSelectedVarName(source.OldSelectedVarName),
      RolloverDate(source.RolloverDate),
      RolloverTime(source.RolloverTime),
      sCustomSequence(source.sCustomSequence),
      RolloverTimeOfDay(source.RolloverTimeOfDay),
      RolloverStateDate(source.RolloverStateDate),
      LastRolloverTime(source.LastRolloverTime),
      bToldClockBehind(source.bToldClockBehind),
      PromptOrder(source.PromptOrder),
      Tag(source.Tag),
      bAutoTrim(source.bAutoTrim) {
  // Both pictures take the input picture's type; each keeps its own text and auto-fill flag.
  const int type = source.InputPicture->Type;
  // The pictures are held by unique_ptr, so the copy needs objects of its own.
  InputPicture = NewPicture(type);
  OutputPicture = NewPicture(type);
  InputPicture->Picture = source.InputPicture->Picture;
  InputPicture->bAutoFill = source.InputPicture->bAutoFill;
  OutputPicture->Picture = source.OutputPicture->Picture;
  OutputPicture->bAutoFill = source.OutputPicture->bAutoFill;
  CopyMoneyFields(*source.InputPicture, *InputPicture);
  CopyMoneyFields(*source.OutputPicture, *OutputPicture);
}

// The caller owns the result; copying does not enter it in the label's variable list.
TVar* TVar::Clone() const { return new TVar(*this); }

void TVar::ResolveFormat() {
  Format = Label ? Label->FindFormat(FormatID) : FindFormat(GlobFormats, FormatID);
}

void TVar::Set_FormatID(int id) {
  FormatID = id;
  ResolveFormat();
  // An id that no list knows falls back to format 0. Format may still be null if that is not found
  // either, so readers test it.
  if (!Format) {
    FormatID = 0;
    ResolveFormat();
  }
}

// Discards both old pictures with their texts and auto-fill flags, so set the type before any
// picture text.
void TVar::Set_PictureType(int type) {
  InputPicture = NewPicture(type);
  OutputPicture = NewPicture(type);
}

void TVar::TakeNewPictures() {
  const bool date = FormatID == TFormat::kDateFormat;
  const bool time = FormatID == TFormat::kTimeFormat;
  Set_PictureType(date ? PictureDate : time ? PictureTime : PicturePlain);
  if (InputType != InputComputerClock && InputType != InputPrinterClock)
    return;
  InputPicture->Picture = QLatin1String(date ? TClockVar::kDateInput : TClockVar::kTimeInput);
  QStringList printable;
  // The count test keeps front() off an empty list; without printer formats the output picture
  // stays as created.
  if (InputType == InputPrinterClock && OutputPicture->GetInternalPictures(printable, Label) > 0)
    OutputPicture->Picture = printable.front();
}

QByteArray TVar::GetFormatChars() const {
  QByteArray preview;
  if (Format)
    Format->GetFormatPreview(preview);
  return preview;
}

bool TVar::Undefine() {
  // Only a run-time value has a kind to go back to; any other variable keeps its own.
  if (InputType == InputOverloaded) {
    // InputType stops being InputOverloaded here, so a second call changes nothing. The current
    // value is left alone.
    InputType = SavedInputType;
    Lifetime = OverLoadedLifetime;
  }
  return true;
}

bool TVar::IsPrompted() const {
  // Looks through one level only, in agreement with GetStoredInputType.
  return InputType == InputPrompted ||
         (InputType == InputResolvedAtStart && StartInputType == InputPrompted) ||
         (InputType == InputOverloaded && SavedInputType == InputPrompted);
}

int TVar::GetStoredInputType() const {
  if (InputType == InputOverloaded)
    return SavedInputType;
  if (InputType == InputResolvedAtStart)
    return StartInputType;
  return InputType;
}

int TVar::GetInputLength() const {
  switch (InputPicture->Type) {
  // A date or time typed with numbers takes 10 or 8 characters; its picture may write it longer.
  case PictureDate:
    // The larger width wins: a picture reaching 8 characters still gives 10, one reaching 18 gives
    // 18.
    return std::max(10, InputPicture->LongestValue());
  case PictureTime:
    return std::max(8, InputPicture->LongestValue());
  case PictureFloat:
  case PictureMoney:
    // The picture text itself sets the width: "9.99" allows 4 characters.
    return static_cast<int>(InputPicture->Picture.size());
  case PictureBinary:
    // Five characters are allowed for each unit of Length, so 10 gives 50.
    return Length * 5;
  default:
    return Length;
  }
}

int TVar::labelVersion() const { return Label ? Label->GetVersion() : TLabel::kCurrentVersion; }

// A variable without a label counts as neither updating nor previewing.
bool TVar::labelUpdating() const { return Label && Label->GetUpdateFlag(); }

bool TVar::labelPreviewing() const { return Label && Label->GetPreviewFlag(); }
