// The variable record of TVar: the order, keys, sub-streams and version gates of its values in
// the binary, text and XML forms (docs/variables.md lists them).
#include "variables/TVar.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TextQuoting.h"
#include "label/TLabel.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "platform/Clock.h"
#include "variables/NewPicture.h"
#include "variables/TFormat.h"
#include "variables/TMoneyPicture.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Sub-streams of the values added by later file versions.
constexpr int kBreakLinesStream = 1;
// These numbers are part of the stored form: the writer and the reader must use the same one for a
// value, and changing one makes existing labels lose what they keep there.
constexpr int kRollOverStream = 5;
constexpr int kRolloverRulesStream = 17;
constexpr int kWideTextStream = 19;
constexpr int kDateRolloverStream = 24;
constexpr int kScriptStream = 29;
constexpr int kTimeOfDayStream = 41;

// The first two gates are tested with "greater than": version 10 has no line count and version 11
// has one. The step kind is tested with "up to", so version 15 still takes it from the format.
constexpr int kVersionWithLineCount = 10;
constexpr int kVersionWithoutUsedFlag = 14;
constexpr int kVersionWithStepKind = 15;
constexpr int kGenerationWithQuotedListItems = 10;
// Buffers of the C texts read back.
constexpr int kNameBuffer = TVar::kShortNameLength + 1;
// The size includes the closing zero, and readCText never asks for more than this.
constexpr int kTextBuffer = 1024;
// Stored in place of the lifetime for a variable based on quantity; Load turns it back into the
// flag.
constexpr int kLifetimeOfQuantity = -10;
// Program text naming a custom format made while a label is read.
constexpr int kCustomFormatNameText = 9061;

// The buffer starts as zeros, so a read that delivers nothing gives an empty text.
QByteArray readCText(TIO& io, int size) {
  std::array<char, kTextBuffer> buffer{};
  io.Read(buffer.data(), qMin(size, kTextBuffer));
  return QByteArray(buffer.data());
}

QByteArray readString(TIO& io) {
  std::string text;
  io.Read(text);
  return QByteArray::fromStdString(text);
}

// The value goes out twice: as code page text in the main stream, where characters outside the
// page may be lost, and in full in a sub-stream. Resetting the stream afterwards puts the next
// value back in the main one.
void writeNarrowAndFull(TIO& io, const TVoraContents& value, const char* key) {
  io.Write(value.GetNarrow().toStdString(), key, 0);
  io.SetCurrentStream(kWideTextStream);
  io.Write(value, key);
  io.ResetCurrentStream();
}

// The narrow text stands unless the sub-stream is there to replace it, so labels without that
// stream still load.
TVoraContents readNarrowAndFull(TIO& io) {
  TVoraContents value(readString(io));
  ReadSubStream(io, kWideTextStream, [&] { io.Read(value); });
  return value;
}

// A money picture has fields of its own at this place. For other pictures the text form steps over
// two topics, so that the values behind them are found where they were written.
void skipTwoTopics(TIO& io) {
  if (auto* text = dynamic_cast<TProfileIO*>(&io)) {
    text->GetNextTopic();
    text->GetNextTopic();
  }
}

// Each item is quoted by itself and empty ones are dropped: "a,,b" becomes the two items a and b.
// A picture of nothing but commas has no items left and comes back unchanged.
QString quoteListItems(const QString& picture) {
  const QByteArray narrow = TVoraContents(picture).GetNarrow();
  QByteArrayList items;
  for (const QByteArray& item : narrow.split(',')) {
    if (item.isEmpty())
      continue;
    std::string quoted = item.toStdString();
    CommaText(quoted);
    items.append(QByteArray::fromStdString(quoted));
  }
  return items.isEmpty() ? picture : TVoraContents(items.join(',')).GetWide();
}



}  // namespace

void TVar::writePicture(TIO& io, TPicture& picture, const char* typeKey, const char* textKey,
                        const char* autoFillKey) {
  io.Write(int(picture.Type), typeKey);
  io.Write(TVoraContents(picture.Picture).GetNarrow().toStdString(), textKey, 1);
  io.Write(picture.bAutoFill, autoFillKey);
  if (auto* money = dynamic_cast<TMoneyPicture*>(&picture))
    money->SaveMoneyFields(io);
  else
    skipTwoTopics(io);
}

// The type comes first because it decides which object takes the rest. A different type replaces
// the picture, so a pointer to the old one must not be kept across a load.
void TVar::readPicture(TIO& io, std::unique_ptr<TPicture>& picture) {
  const int type = ReadInt(io);
  if (type != picture->Type)
    picture = NewPicture(type);
  picture->Picture = TVoraContents(readString(io)).GetWide();
  picture->bAutoFill = ReadBool(io);
  if (auto* money = dynamic_cast<TMoneyPicture*>(picture.get()))
    money->LoadMoneyFields(io);
  else
    skipTwoTopics(io);
}

// The caller must have a label. The new format goes to the global list first, then the label's
// formats are updated, and only then can ResolveFormat find it under this variable's FormatID.
void TVar::makeCustomFormat() {
  QString name;
  StringFromResource(nullptr, kCustomFormatNameText, name);
  auto format = std::make_unique<TFormat>(FormatID, TVoraContents(name));
  format->bCanIncrement = true;
  format->Sequence = sCustomSequence;
  AddFormat(GlobFormats, std::move(format));
  Label->UpdateFormats();
  ResolveFormat();
}

// Just the XML form wraps the record in a tag; the tag is closed even when DoSave reports failure.
bool TVar::Save(TIO& io) {
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  if (xml)
    xml->Createtag("Variable");
  const bool result = DoSave(io);
  if (xml)
    xml->CloseCurrentTag();
  return result;
}

bool TVar::DoSave(TIO& io) {
  // Saving is not free of side effects: an overloaded variable is undefined first, so that the
  // values below are its own.
  if (InputType == InputOverloaded)
    Undefine();
  // A format the label does not list (a driver's, while another printer is chosen) keeps its ID.
  if (Format)
    FormatID = Format->ID;
  const int version = labelVersion();

  io.Write(int(ID), "ID");
  io.Write(int(PromptOrder), "PromptOrder");
  // The name is cut to what the reader's buffer holds; the uncut LongName follows in a sub-stream
  // when there is a label.
  io.Write(Name.left(kShortNameLength).constData(), "Name", 1);
  io.Write(Description.toStdString(), "Description", 1);
  writeNarrowAndFull(io, Prefix, "Prefix");
  writeNarrowAndFull(io, Suffix, "Suffix");
  io.Write(GetStoredInputType(), "InputType");
  io.Write(int(FormatID), "FormatID");
  io.Write(int(Justification), "Justification");
  io.Write(FixedLength, "FixedLength");
  io.Write(int(Length), "Length");
  io.Write(bVarQuantity, "VarQuantity");
  io.Write(bStrictChecking, "StrictChecking");
  io.Write(bMultiLine, "MultiLine");
  io.Write(bWordWrap, "WordWrap");
  // Written for every kind, so that the reader, which reads it for every variable, stays in step.
  io.SetCurrentStream(kBreakLinesStream);
  io.Write(bBreakLines, "BreakLines");
  io.ResetCurrentStream();
  io.Write(int(nLineLength), "LineLength");
  if (version > kVersionWithLineCount)
    io.Write(int(nLines), "nLines");
  // Both limits are written even when their flags are off, so the order of values stays the same
  // for the reader.
  io.Write(HasMinValue, "HasMinValue");
  writeNarrowAndFull(io, MinValue, "MinValue");
  io.Write(HasMaxValue, "HasMaxValue");
  writeNarrowAndFull(io, MaxValue, "MaxValue");
  io.Write(PadCharacter, "PadCharacter");
  io.Write(BasedOnQuantity ? kLifetimeOfQuantity : int(Lifetime), "Lifetime");
  io.Write(int(IncrementType), "IncrementType");
  IncStep.Save(io);
  io.Write(int(Count), "Count");
  io.Write(bTraceOn, "TraceOn");
  // Labels of version 14 and below have no "Used"; the reader takes it by the same gate.
  if (version > kVersionWithoutUsedFlag)
    io.Write(IsUsed(false), "Used");
  writePicture(io, *InputPicture, "InPicType", "InPicture", "InAutoFill");
  writePicture(io, *OutputPicture, "OutPicType", "OutPicture", "OutAutoFill");

  // Load makes the same test, so a variable without a label neither writes nor looks for these
  // streams.
  if (Label) {
    io.SetCurrentStream(kRollOverStream);
    io.Write(bRollOver, "RollOver");
    io.SetCurrentStream(kRolloverRulesStream);
    io.Write(MinMax, "MinMax");
    io.Write(DataChange, "DataChange");
    io.Write(VariableChange, "VariableChange");
    io.Write(SelectedVarName.constData(), "SelectedVarName", 1);
    io.Write(OldSelectedVarName.GetNarrow().constData(), "OldSelectedVarName", 1);
    // The keyboard terminal takes no custom sequences.
    io.Write(DeskTop.bExportingToTerminal ? "" : sCustomSequence.constData(), "sCustomSequence", 1);
    io.Write(LongName.constData(), "LongName", 1);
    io.Write(DBFunctionName.constData(), "DBFunctionName", 1);
    io.Write(bDisabled, "bDisabled");
    io.SetCurrentStream(kDateRolloverStream);
    io.Write(int(DateRolloverType), "DateRolloverType");
  }
  // The streams are switched one after another without a reset between them; the reset at the end
  // returns to the main stream for whatever is written next.
  io.SetCurrentStream(kScriptStream);
  io.Write(static_cast<unsigned long>(SpecialVar), "SpecialVar");
  io.Write(VarScript.GetNarrow().constData(), "VarScript", 1);
  io.Write(ZeroFill, "ZeroFill");
  io.SetCurrentStream(kTimeOfDayStream);
  io.Write(int(WeekRoloverType), "WeekRoloverType");
  io.Write(RolloverTimeOfDay.hour(), "Hour");
  io.Write(RolloverTimeOfDay.minute(), "Min");
  io.Write(RolloverTimeOfDay.second(), "Second");
  io.ResetCurrentStream();
  return true;
}

// The reads must follow the order and the version gates of DoSave, since one value too many or too
// few shifts all that come after it.
bool TVar::Load(TIO& io) {
  const int version = labelVersion();
  ID = ReadInt(io);
  PromptOrder = ReadInt(io);
  Name = readCText(io, kNameBuffer);
  Description = readString(io);
  Prefix = readNarrowAndFull(io);
  Suffix = readNarrowAndFull(io);
  InputType = ReadInt(io);
  FormatID = ReadInt(io);
  Justification = ReadInt(io);
  FixedLength = ReadBool(io);
  // A length no value can have (a damaged file) would pad every value to it.
  Length = std::min(ReadInt(io), kLongestValue);
  bVarQuantity = ReadBool(io);
  bStrictChecking = ReadBool(io);
  bMultiLine = ReadBool(io);
  // Multi-line and fixed length exclude each other; multi-line wins.
  if (bMultiLine)
    FixedLength = false;
  bWordWrap = ReadBool(io);
  // Without the stored flag, lines are broken exactly when words are not wrapped.
  if (!ReadSubStream(io, kBreakLinesStream, [&] { bBreakLines = ReadBool(io); }))
    bBreakLines = !bWordWrap;
  nLineLength = ReadInt(io);
  // Older labels get the line count from the length, rounded up: length 25 with lines of 10 gives
  // 24 / 10 + 1 = 3, and length 20 gives 2. A line length of 0 means one line.
  if (version > kVersionWithLineCount)
    nLines = ReadInt(io);
  else
    nLines = nLineLength == 0 ? 1 : (Length - 1) / nLineLength + 1;
  HasMinValue = ReadBool(io);
  MinValue = readNarrowAndFull(io);
  HasMaxValue = ReadBool(io);
  MaxValue = readNarrowAndFull(io);
  io.Read(PadCharacter);
  Lifetime = ReadInt(io);
  BasedOnQuantity = Lifetime == kLifetimeOfQuantity;
  // Of the values below 1 just -1 (no lifetime) and the quantity mark survive; 0 or -5 becomes -1.
  if (!BasedOnQuantity && (Lifetime == 0 || Lifetime < -1))
    Lifetime = -1;
  IncrementType = ReadInt(io);
  IncStep.Load(io);
  Count = ReadInt(io);
  // Increment waits for copies times Count labels. With 0 it would step at every call, even with 3
  // copies of each label.
  if (Count == 0)
    Count = 1;
  bTraceOn = ReadBool(io);
  // Read to stay in step and then dropped, since IsUsed works out the answer when asked.
  if (version > kVersionWithoutUsedFlag)
    ReadBool(io);
  readPicture(io, InputPicture);
  readPicture(io, OutputPicture);

  if (Label) {
    if (!ReadSubStream(io, kRollOverStream, [&] { bRollOver = ReadBool(io); }))
      bRollOver = false;
    const bool rules = ReadSubStream(io, kRolloverRulesStream, [&] {
      MinMax = ReadBool(io);
      DataChange = ReadBool(io);
      VariableChange = ReadBool(io);
      SelectedVarName = readCText(io, kTextBuffer);
      OldSelectedVarName = TVoraContents(readCText(io, kTextBuffer));
      sCustomSequence = readCText(io, kTextBuffer);
      LongName = readCText(io, kTextBuffer);
      DBFunctionName = readCText(io, kTextBuffer);
      bDisabled = ReadBool(io);
    });
    // A label without the rules stream rolls over at its limits, the one kind of rollover it can
    // mean, and its short name serves as the long one.
    if (!rules) {
      MinMax = true;
      DataChange = false;
      VariableChange = false;
      SelectedVarName.clear();
      OldSelectedVarName.Clear();
      sCustomSequence.clear();
      LongName = Name;
      DBFunctionName.clear();
      bDisabled = false;
    }
    // Both limits are needed: in the numeric format an empty maximum reads as 0, so a counter at 1
    // would already be above it and start again.
    if (bRollOver && MinMax && (MinValue.IsEmpty() || MaxValue.IsEmpty()))
      MinMax = false;
    if (LongName.isEmpty() && !Name.isEmpty())
      LongName = Name;
    // Type 1 starts a new period with each date.
    if (!ReadSubStream(io, kDateRolloverStream, [&] { DateRolloverType = ReadInt(io); }))
      DateRolloverType = 1;
  }
  // SpecialVar is left as it was when this stream is absent; the script and zero fill are cleared.
  const bool script = ReadSubStream(io, kScriptStream, [&] {
    unsigned long special = 0;
    io.Read(special);
    SpecialVar = static_cast<std::uint32_t>(special);
    VarScript = TVoraContents(readCText(io, kTextBuffer));
    ZeroFill = ReadBool(io);
  });
  if (!script) {
    VarScript.Clear();
    ZeroFill = false;
  }
  int hour = 0;
  int minute = 0;
  int second = 0;
  const bool timeOfDay = ReadSubStream(io, kTimeOfDayStream, [&] {
    WeekRoloverType = ReadInt(io);
    hour = ReadInt(io);
    minute = ReadInt(io);
    second = ReadInt(io);
  });
  // An impossible time, such as hour 25, is replaced by the clock's time of day, but the weekday
  // read with it is kept. Only a missing stream sets the weekday to 0, which is Monday.
  if (timeOfDay && QTime::isValid(hour, minute, second)) {
    RolloverTimeOfDay = QTime(hour, minute, second);
  } else {
    if (!timeOfDay)
      WeekRoloverType = 0;
    RolloverTimeOfDay = Clock::TimeOfDay();
  }

  // This must come after IncStep.Load, as it overrides the kind loaded there with the one the
  // format implies.
  if (version <= kVersionWithStepKind) {
    IncStep.StepKind = FormatID == TFormat::kTimeFormat   ? TIncStep::TimeStep
                       : FormatID == TFormat::kDateFormat ? TIncStep::DateStep
                                                          : TIncStep::NumberStep;
  }
  // The format is looked up before the custom one is considered, because a null Format is what
  // calls for making it.
  ResolveFormat();
  if (Label && Label->GetWriterGeneration() < kGenerationWithQuotedListItems &&
      InputPicture->Type == PictureList && !InputPicture->Picture.isEmpty())
    InputPicture->Picture = quoteListItems(InputPicture->Picture);
  // An ID from 500 to 999 that resolved to nothing gets a format built from the sequence loaded
  // above; other unresolved IDs stay without one.
  if (Label && !Format && FormatID >= 500 && FormatID <= 999)
    makeCustomFormat();
  return true;
}
