// The value operations of TVar: values set from outside and during a run, the checks, the
// printed text and the design-time sample.
#include "variables/TVar.h"

#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "core/TextQuoting.h"
#include "label/TLabel.h"
#include "variables/NewPicture.h"
#include "variables/SilentReport.h"
#include "variables/TFPPicture.h"
#include "variables/TFormat.h"
#include "variables/TVarElement.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// The increment kind that steps only the printed value.
constexpr int kOffsetIncrement = 3;

// Steps of OverLoad that leave the increment as it is.
constexpr int kKeepStep = -9999;

// Details queued with the checks' errors.
enum Detail {
  DetailVariable = 1095,
  DetailMinValue = 1130,
  DetailMaxValue = 1131,
  DetailBelowMin = 15001,
  DetailAboveMax = 15002,
  DetailBadCharacters = 15003,
  DetailFixedLength = 15004,
  DetailBinaryLength = 15005,
};

TVoraContents line(const char* key, const TVoraContents& value) { return TVoraContents(key) + value; }

TVoraContents lines(const TVoraContents& first, const TVoraContents& second) {
  return first + TVoraContents("\r\n") + second;
}

TVoraContents lengthText(int length) { return TVoraContents(QByteArray::number(length)); }

// The text of a value in the value's own width (wide or narrow).
TVoraContents sameKind(const TVoraContents& like, const QString& text) {
  return like.IsWide() ? TVoraContents(text) : TVoraContents(TVoraContents(text).GetNarrow());
}

// The printer's reference to the field of a variable: two ESC characters, "#", the count of the
// characters after the first six in three digits, and the ID in at least three digits.
QByteArray PrinterReference(int id) {
  // ID 7 becomes "007", which makes 9 characters in all; 9 - 6 = 3, so the count is "003" and the
  // text reads ESC ESC #003007. ID 1234 gives ESC ESC #0041234.
  QByteArray text = "\x1b\x1b#XXX" + QByteArray::number(id).rightJustified(3, '0');
  text.replace(3, 3, QByteArray::number(text.size() - 6).rightJustified(3, '0'));
  return text;
}

// The number a text in the form of the source picture holds, read through a "9.99" picture: the
// whole number the picture parsed, not its two-decimal rendering.
double ReadNumber(TFPPicture& reader, const TVoraContents& text, TPicture* source) {
  reader.Picture = QStringLiteral("9.99");
  TVoraContents rendered;
  reader.SetOutputValue(text, rendered, source);
  return reader.Value;
}

}  // namespace

int TVar::compareThroughFormat(const TVoraContents& a, const TVoraContents& b) const {
  if (!Format)
    return a.Compare(b);
  const int result = Format->CompareValues(a, b, *InputPicture);
  return result == TPicture::kNotHandled ? a.Compare(b) : result;
}

// The limit comes first in the comparison, so a positive result means the value is smaller; a
// value equal to the limit passes.
bool TVar::BelowMinimum(const TVoraContents& value) const {
  return HasMinValue && compareThroughFormat(MinValue, value) > 0;
}

bool TVar::AboveMaximum(const TVoraContents& value) const {
  return HasMaxValue && compareThroughFormat(MaxValue, value) < 0;
}

// Returns the first reason to refuse a value from outside, or 0. An empty value passes the
// fixed-length test: with Length 5, "123" is refused and an empty value is not.
int TVar::checkLimitsAndLength(const TVoraContents& value) const {
  if (bInternal)
    return VarInternal;
  if (OutsideLimits(value))
    return VarOutOfLimits;
  if (FixedLength && !value.IsEmpty() && value.Length() != Length)
    return VarWrongLength;
  return 0;
}

// Changes the variable itself when its length may grow: a longer value, up to kLongestValue,
// becomes the new Length. SetValue and OverLoad run it last among their first checks, so a value
// those refuse leaves Length alone.
int TVar::fitLengthTo(const TVoraContents& value) {
  if (value.Length() <= GetInputLength())
    return 0;
  if (!lengthMayGrow() || value.Length() > kLongestValue)
    return VarWrongLength;
  Length = value.Length();
  return 0;
}

int TVar::sessionSize() const {
  const TLabelPrintState* production = runningProduction();
  return production ? production->labelsPerPage : kDefaultSessionSize;
}

// Writes into the first uncounted slot and leaves nJobValues alone. Whoever wants the entry to
// stay must count it up afterwards, as OverLoad does; otherwise the next call writes over it.
void TVar::queueJobValue(const TVoraContents& value) {
  const auto slot = static_cast<size_t>(nJobValues);
  if (JobValues.size() <= slot) {
    JobValues.resize(slot + 1);
    JobQuantities.resize(slot + 1, -1);
  }
  JobValues[slot] = value;
  JobQuantities[slot] = -1;
}

void TVar::rememberRealKind() {
  // A second overload must not save InputOverloaded as the real kind, nor the overload's lifetime
  // as the real one.
  if (InputType == InputOverloaded)
    return;
  SavedInputType = InputType;
  OverLoadedLifetime = Lifetime;
  InputType = InputOverloaded;
}

int TVar::takeValue(TVoraContents& value) {
  // Held values skip checks and formatting. SavedInputType is asked as well because
  // rememberRealKind may have replaced InputType by then.
  if (InputType == InputHeldValue || SavedInputType == InputHeldValue) {
    CurrentValue = value;
    return 0;
  }
  return SetCurrentValue(value);
}

int TVar::SetValue(const TVoraContents& given) {
  SilentError.nErrorID = 0;
  TVoraContents value = given;
  if (bAutoTrim && value.Length() > GetInputLength())
    value = value.Left(GetInputLength());
  int result = checkLimitsAndLength(value);
  // A prompted variable that a dialog resolved for the run (kind 9) still needs its value: the
  // print dialog opens again after a print with its variables so resolved.
  if (!result && IsPrompted() && requiresValue() && value.IsEmpty())
    result = VarValueRequired;
  if (!result)
    result = fitLengthTo(value);
  if (result) {
    ReportSilently(result);
    return result;
  }

  if (Label && Label->Get_LocalActiveX()) {
    // Saved once: on a second call InputType already is InputResolvedAtStart, and saving it would
    // lose the kind that InitVariable and Update put back.
    if (InputType != InputResolvedAtStart) {
      StartInputType = InputType;
      InputType = InputResolvedAtStart;
    }
  } else if (InputType != InputHeldValue && InputType != InputFunctionOutput &&
             InputType != InputRichText) {
    rememberRealKind();
    if (!(Label && Label->IsSessionPrint()))
      Lifetime = -1;
  }

  // In a session the value goes to the label being prepared; one the check refuses is not
  // queued, so the label prints with the value it had.
  if (Label && Label->IsSessionPrint()) {
    if (!IsUsed(false))
      return 0;
    if ((result = takeValue(value))) {
      ReportSilently(result);
      return result;
    }
    queueJobValue(value);
    return 0;
  }

  const bool previewing = labelPreviewing();
  const bool updating = labelUpdating();
  // SetCurrentValue writes into LastSetValue instead of CurrentValue while labelUpdating() holds,
  // so the flag is lowered around the call. It is put back before the result is tested, so a
  // refusal restores it too.
  if (previewing)
    Label->SetUpdateFlag(false);
  result = takeValue(value);
  if (previewing)
    Label->SetUpdateFlag(updating);
  if (result) {
    ReportSilently(result);
    return result;
  }
  LastSetValue = value;
  CurrentCount = 0;
  CurrentLifetime = 0;
  putIntoCarrySlot();
  return 0;
}

// Makes much the same checks as SetValue, but returns an error without ReportSilently, and can
// replace step and count along with the value. Outside a session Lifetime becomes -1, so Update
// does not end the value.
int TVar::OverLoad(TVoraContents& value, TIncStep& step, int& count) {
  bCleared = false;
  int result = checkLimitsAndLength(value);
  if (!result && InputType == InputPrompted && requiresValue() && value.IsEmpty())
    result = VarValueRequired;
  if (!result)
    result = fitLengthTo(value);
  if (result)
    return result;

  rememberRealKind();

  if (Label && Label->IsSessionPrint()) {
    if (IsUsed(false)) {
      // Stepping the count back makes queueJobValue write over the last entry; the flag serves for
      // one value.
      if (bReplaceLastJobValue && nJobValues > 0) {
        --nJobValues;
        bReplaceLastJobValue = false;
      }
      queueJobValue(value);
      // The count stops at the session size: with a size of 4 a fifth value goes into slot 4 and
      // nJobValues stays 4.
      if (nJobValues < sessionSize())
        ++nJobValues;
    }
    return 0;
  }

  Lifetime = -1;
  result = takeValue(value);
  if (result)
    return result;
  if (step.StepInt != kKeepStep) {
    if (step.StepInt == 0) {
      IncrementType = 0;
    } else {
      // The sign moves into IncrementType: a step of -5 is kept as 5 with type 2, a step of 5 as 5
      // with type 1.
      IncStep.StepInt = step.StepInt > 0 ? step.StepInt : -step.StepInt;
      IncrementType = step.StepInt > 0 ? 1 : 2;
      if (Count == 0)
        Count = 1;
    }
  }
  if (count > 0)
    Count = count;
  CurrentCount = 0;
  CurrentLifetime = 0;
  putIntoCarrySlot();
  return 0;
}

// Has two targets. While the label updates, the value goes unchecked into LastSetValue; otherwise
// it passes CheckValue first and goes into CurrentValue. The caller's value may come back
// shortened.
int TVar::SetCurrentValue(TVoraContents& value) {
  if (labelUpdating()) {
    if (InputPicture->FormatValue(value, LastSetValue) == TPicture::kNotHandled)
      LastSetValue = value.Left(Length);
    return 0;
  }
  if (const int result = CheckValue(value))
    return result;
  if (value.IsEmpty() || InputPicture->FormatValue(value, CurrentValue) == TPicture::kNotHandled)
    CurrentValue = value;
  return 0;
}

void TVar::queueVariableDetail() { ExtVoraError.AddError(DetailVariable, ParamsDetail()); }

// Tests in the order format, minimum, maximum, length and returns at the first refusal, having
// queued the variable's detail and then the reason's own. The value is an in-out argument, since
// one that is too long can be cut.
int TVar::CheckValue(TVoraContents& value) {
  if (Format && !Format->StringOK(value, *InputPicture)) {
    queueVariableDetail();
    ExtVoraError.AddError(DetailBadCharacters,
                          lines(lines(line("AIDValue=", MakeQuotes(value)), line("FormatName=", MakeQuotes(Format->Name))),
                                line("VarName=", MakeQuotes(TVoraContents(Name)))));
    return formatRefusal(value);
  }
  if (HasMinValue && compareThroughFormat(MinValue, value) > 0) {
    queueVariableDetail();
    ExtVoraError.AddError(DetailMinValue, line("MinValue=", MinValue));
    return VarOutsideLimits;
  }
  if (HasMaxValue && compareThroughFormat(MaxValue, value) < 0) {
    queueVariableDetail();
    ExtVoraError.AddError(DetailMaxValue, line("MaxValue=", MaxValue));
    return VarOutsideLimits;
  }
  TVoraContents rendered;
  // Rendering is needed for the fixed-length and binary tests alone, because they measure the
  // printed text rather than the value.
  const bool binary = InputPicture->Type == PictureBinary;
  if (FixedLength || binary)
    OutputPicture->SetOutputValue(value, rendered, InputPicture.get());
  if (FixedLength && !rendered.IsEmpty() && rendered.Length() != Length) {
    queueVariableDetail();
    ExtVoraError.AddError(DetailFixedLength, lines(line("Contents=", rendered), line("Length=", lengthText(Length))));
    return VarWrongLength;
  }
  // A value too long for a picture that is not binary is cut to the input length, not refused; a
  // binary one is refused below, measured against Length.
  if (!binary) {
    if (value.Length() > GetInputLength())
      value = value.Left(GetInputLength());
    return 0;
  }
  if (rendered.Length() > Length) {
    queueVariableDetail();
    ExtVoraError.AddError(DetailBinaryLength, lines(line("Value=", rendered), line("Length=", lengthText(Length))));
    return VarWrongLength;
  }
  return 0;
}

int TVar::formatRefusal(const TVoraContents& value) {
  // A value list and a date or time picture refuse with their own reasons: the value is none of
  // the list's values, or no date or time of day the picture reads.
  const int type = InputPicture->Type;
  if (type != PictureList && type != PictureDate && type != PictureTime)
    return VarBadCharacters;
  if (InputPicture->StringOK(value))
    return VarBadCharacters;
  return type == PictureList ? VarNotInList : VarNotADateOrTime;
}

bool TVar::Set_Length(long length) {
  if (length < 0 || length > kLongestValue)
    return false;
  Length = static_cast<std::int32_t>(length);
  return true;
}

void TVar::pad(TVoraContents& text, int width) const {
  // Blanks at both ends are dropped before the room is measured. For "abc" and width 10 the room
  // is 7: justification 2 puts 7 characters in front, 3 puts 3 in front and 4 behind, any other
  // puts 7 behind.
  QString body = text.GetWide().trimmed();
  const int room = std::min(width, kLongestValue) - static_cast<int>(body.size());
  if (room > 0) {
    const QString padChar = TVoraContents(QByteArray(1, PadCharacter)).GetWide();
    int before = 0;
    if (Justification == 2)
      before = room;
    else if (Justification == 3)
      before = room / 2;
    body = padChar.repeated(before) + body + padChar.repeated(room - before);
  }
  text = sameKind(text, body);
}

bool TVar::printedByPrinter(const TVarElement* object) const {
  return object == nullptr || object->IsInternal();
}

bool TVar::exportsAsReference(const TVarElement* object, bool asData) const {
  if (!DeskTop.bExportingToTerminal || asData || !printedByPrinter(object))
    return false;
  if (InputType == InputPrinterClock || InputType == InputFunctionOutput)
    return false;
  const bool storeVar = Label && IsStoreVar(*Label);
  if (InputType == InputComputerClock)
    return !storeVar;
  if (Label && (shownAsFixedElement(*Label) || IsLeVar(*Label) ||
                (storeVar && !IsConnectedToPrinterElements(*Label))))
    return false;
  // A fixed value goes into the job as it is; the terminal has nothing to ask for it.
  return !IsElementCurrentlyFixed(Label, nullptr, true);
}

bool TVar::IsPrinterFieldReference(const TVoraContents& value) const {
  return DeskTop.bExportingToTerminal && value.GetNarrow() == PrinterReference(ID);
}

// Tries in turn the sample during an update, the printer's reference during an export, and the
// current value rendered through the pictures. The output is filled on an error too: a value
// outside the limits gives the sample with VarOutOfLimits.
int TVar::GetCurrentValue(TVoraContents& out, const TVarElement* object, bool asData) {
  if (labelUpdating() && InputType != InputResolvedAtStart && InputType != InputOverloaded) {
    GetUnknownValue(out, true, false);
    return 0;
  }
  if (exportsAsReference(object, asData)) {
    out = TVoraContents(PrinterReference(ID));
    return 0;
  }
  const bool belowMin = BelowMinimum(CurrentValue);
  if (belowMin || AboveMaximum(CurrentValue)) {
    ExtVoraError.Done();
    ExtVoraError.AddError(belowMin ? DetailBelowMin : DetailAboveMax,
                          lines(belowMin ? line("MinValue=", MinValue) : line("MaxValue=", MaxValue),
                                line("CurrentValue=", CurrentValue)));
    GetUnknownValue(out, false, false);
    return VarOutOfLimits;
  }
  // An offset prints the value one step on; the stored value and its count stay as they are.
  const bool offset = IncrementType == kOffsetIncrement && InputType != InputComputerClock;
  // ApplyOffsetStep works on the members themselves, so value, count and changed flag are kept
  // here and put back after rendering.
  const TVoraContents stored = CurrentValue;
  const int storedCount = CurrentCount;
  const bool storedChanged = bChanged;
  if (offset)
    ApplyOffsetStep();
  TVoraContents text;
  if (!CurrentValue.IsEmpty())
    OutputPicture->SetOutputValue(CurrentValue, text, InputPicture.get());
  // A multi-line value pads to the width of its lines, a single line to Length.
  const int width = bMultiLine ? nLineLength : Length;
  if (Justification != 0 && text.Length() < width)
    pad(text, width);
  if (!text.IsEmpty())
    out = Prefix + text + Suffix;
  else if (IsPrompted() && hasFixedDefault())
    out = DefaultValue;
  else
    out = TVoraContents();
  FormatMultiline(out);
  if (offset) {
    CurrentValue = stored;
    CurrentCount = storedCount;
    bChanged = storedChanged;
    clearPictures();
  }
  return 0;
}

TPicture& TVar::samplePicture() const {
  return OutputPicture->Type == PicturePlain ? *InputPicture : *OutputPicture;
}

QByteArray TVar::questionMarks() const {
  if (!bMultiLine || nLineLength < 1)
    return QByteArray(qMax(Length, 0), '?');
  // Length counts the CR LF between lines. With Length 10 and lines of 5 there are 9 / 7 + 1 = 2
  // lines; the second would end at 12, so it loses 2, giving 5 marks, CR LF and 3 marks, 10
  // characters in all when there is no prefix or suffix.
  const int lineCount = (Length - 1) / (nLineLength + 2) + 1;
  const int prefixLength = Prefix.Length();
  const int suffixLength = Suffix.Length();
  QByteArray text;
  int width = nLineLength;
  int end = 0;
  for (int line = 0; line < lineCount; ++line) {
    end += nLineLength;
    if (end > Length)
      width -= end - Length;
    if (width < 1)
      break;
    if (line == 0)
      width = qMax(1, width - prefixLength);
    const bool last = line == lineCount - 1;
    if (last)
      width = qMax(1, width - suffixLength);
    text += QByteArray(width, '?');
    if (!last) {
      text += "\r\n";
      end += 2;
    }
  }
  return text;
}

// Picks the first source that applies: the last value set, the picture's own sample, the format's
// sample or question marks. With shownValue and no last value the text stays empty.
void TVar::GetUnknownValue(TVoraContents& out, bool /*ignored*/, bool shownValue) {
  const bool dataView = DeskTop.nVariableViewMode == 1;
  TVoraContents text;
  if (!LastSetValue.IsEmpty() && (shownValue || dataView)) {
    OutputPicture->SetOutputValue(LastSetValue, text, InputPicture.get());
    if (Justification != 0) {
      text = sameKind(text, text.GetWide().trimmed()).Left(Length);
      // Length plus two characters for each line end between the lines: 20 with 3 lines gives 24.
      // The sum runs in 64 bits and is clamped before the narrowing, so large settings cannot
      // overflow int.
      pad(text, bMultiLine ? static_cast<int>(std::clamp<int64_t>(int64_t{Length} + 2 * (int64_t{nLines} - 1), 0,
                                                                     kLongestValue))
                           : Length);
    }
  } else if (!shownValue && samplePicture().GetUnknownValue(text, false) == TPicture::kNotHandled) {
    // The data view shows the format's sample, except in a preview, where an unknown value is empty.
    if (dataView && Format) {
      if (!labelPreviewing())
        Format->GetUnknownValue(text, bMultiLine ? nLineLength : Length, bMultiLine ? nLines : 1);
    } else {
      text = TVoraContents(questionMarks());
    }
  }
  if (labelPreviewing() && text.IsEmpty())
    out = TVoraContents();
  else
    out = Prefix + text + Suffix;
  FormatMultiline(out);
}

// Breaks over-long lines and then cuts what lies beyond nLines. A line length below 1 must leave
// at once: a break at distance 0 would not shorten the rest, and the loop would not end.
void TVar::FormatMultiline(TVoraContents& value) const {
  if (!bMultiLine || !(bWordWrap || bBreakLines) || nLineLength < 1)
    return;
  QString text = value.GetWide();
  qsizetype lineStart = 0;
  while (lineStart < text.size()) {
    qsizetype lineEnd = text.indexOf(kLineEnd, lineStart);
    if (lineEnd < 0)
      lineEnd = text.size();
    if (lineEnd - lineStart <= nLineLength) {
      lineStart = lineEnd + kLineEnd.size();
      continue;
    }
    qsizetype breakAt = -1;
    if (bWordWrap) {
      // The search starts one place past the last column, so a word that just fits stays whole:
      // with a line length of 5, "hello world" breaks at index 5. It stops at 1, so a leading
      // blank does not make an empty line.
      for (qsizetype i = nLineLength; i >= 1 && breakAt < 0; --i) {
        if (text[lineStart + i].isSpace())
          breakAt = lineStart + i;
      }
    }
    if (breakAt >= 0) {
      // The CR LF takes the blank's place here, while the break below is inserted and drops
      // nothing: with a line length of 5, "abcdefg" becomes "abcde", CR LF, "fg".
      text.replace(breakAt, 1, kLineEnd);
    } else {
      breakAt = lineStart + nLineLength;
      text.insert(breakAt, kLineEnd);
    }
    lineStart = breakAt + kLineEnd.size();
  }
  qsizetype cut = -1;
  // Looks for the line end that closes the last permitted line; fewer line ends leave the text
  // whole. The cut keeps that CR LF: with nLines 2, lines a, b and c become a and b, both with
  // their line ends.
  for (int line = 0; line < nLines; ++line) {
    cut = text.indexOf(kLineEnd, cut < 0 ? 0 : cut + kLineEnd.size());
    if (cut < 0)
      break;
  }
  if (cut >= 0 && nLines > 0)
    text.truncate(cut + kLineEnd.size());
  value = sameKind(value, text);
}

TVoraContents TVar::GetValue() {
  TVoraContents out;
  return GetCurrentValue(out, nullptr, false) ? TVoraContents() : out;
}

double TVar::GetFPValue() {
  TVoraContents shown;
  GetCurrentValue(shown, nullptr, false);
  const bool money = OutputPicture->Type == PictureMoney;
  std::unique_ptr<TPicture> reader = NewPicture(money ? PictureMoney : PictureFloat);
  // A value of another kind holds a number the program wrote itself (SetFPValue), in its own form.
  TFPPicture form = TFPPicture::ProgramForm();
  // ReadNumber takes the source as the form of the text, so it must match how the shown text was
  // written: the output picture for float and money, otherwise the program's form.
  TPicture* source = OutputPicture->Type != PictureFloat && !money ? &form : OutputPicture.get();
  return ReadNumber(static_cast<TFPPicture&>(*reader), shown, source);
}

std::optional<double> TVar::GetStrictFPValue() {
  TVoraContents shown;
  GetCurrentValue(shown, nullptr, false);
  if (OutputPicture->Type == PictureFloat || OutputPicture->Type == PictureMoney)
    return static_cast<const TFPPicture&>(*OutputPicture).StrictNumber(shown);
  return TFPPicture::ProgramForm().StrictNumber(shown);
}

int TVar::SetFPValue(TVoraContents& value) {
  const int type = InputPicture->Type;
  std::unique_ptr<TPicture> writer =
      NewPicture(type == PictureFloat || type == PictureMoney ? type : PictureFloat);
  writer->Picture = QStringLiteral("9.99");
  TVoraContents text;
  // A numeric input picture writes the number in its own form; for other kinds the float writer
  // does, with "9.99". A value the picture in use does not handle is passed on as given.
  if (type == PictureFloat || type == PictureMoney) {
    if (InputPicture->SetOutputValue(value, text, writer.get()) == TPicture::kNotHandled)
      text = value;
  } else if (writer->SetOutputValue(value, text, writer.get()) == TPicture::kNotHandled) {
    text = value;
  }
  return SetCurrentValue(text);
}

double GetFPValue(const TVoraContents& text) {
  TFPPicture reader;
  // Without a mask of its own the form reads "." as the decimal separator and skips the grouping.
  TFPPicture form;
  form.Picture.clear();
  return ReadNumber(reader, text, &form);
}
