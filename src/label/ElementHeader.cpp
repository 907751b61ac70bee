/*
 * Fills the block that announces a print part, starting from zeros and writing fields at fixed
 * offsets. Both constructors use WriteCommon for the shared fields; the one for objects then adds
 * colour, counter, side data and the kind of value. Fields that pass through setField are
 * range-checked, and the result shows in Fits. The driver's answer lands in the same bytes, from
 * which Band reads it.
 */
#include "label/ElementHeader.h"

#include "core/TDeskTop.h"
#include "label/TLabelPrivate.h"
#include "objects/TObject.h"
#include "platform/ByteRecord.h"
#include "printer/TSVisor.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>

namespace {
constexpr int kNotSent = 0xFFFF;
constexpr int kDateFormatId = 6;
constexpr int kTimeFormat = 7;
constexpr int kValueDate = 2;
constexpr int kValueTime = 1;
constexpr int kRFIDUniqueID = 3;
constexpr int kRFIDData = 4;
constexpr int kRFIDDataField = 5;
constexpr int kHeaderOffsetIncrement = 3;
// Printer-clock flag: the printer updates its clock itself.
constexpr int kClockUpdatedByPrinter = 4;

// The ID of the prompted variable that V's value originally comes from; -1 when none qualifies,
// 0 for a fixed prompt that does not count.
int OriginalPromptedID(TLabel& label, const TVar& var) {
  const int id = var.GetOriginalVarIDForLinkedField();
  if (id == -1)
    return -1;
  const TVar* original = label.GetVariables().FindByID(id);
  if (!original || original->InputType != InputPrompted)
    return -1;
  const auto* prompt = dynamic_cast<const TPromptVar*>(original);
  if (prompt && prompt->DefaultType == TPromptVar::kFixedDefault && original->IncrementType == 0)
    return 0;
  return id;
}

// The clock whose format and steps the header carries for the variable, or null.
TVar* ClockSource(TVar& var) {
  // The variable itself wins; only if it is no printer clock is IsPrnClock asked for another one.
  if (var.InputType == InputPrinterClock || var.IsPrinterClockVarForPrint())
    return &var;
  TVar* clock = nullptr;
  return var.IsPrnClock(clock) ? clock : nullptr;
}
}  // namespace

int ElementHeader::SizeFor(int driverVersion) {
  if (driverVersion <= 1)
    return 18;
  // Only the size told to the driver varies; the buffer keeps its full length for every version.
  return driverVersion == 2 ? 28 : kSize;
}

int ElementHeader::VariableNumber(TLabel& label, TObject& object) {
  TVar* var = object.GetVariable();
  if (!var)
    return 0;
  const bool exported = DeskTop.bExportingToPrinter || DeskTop.bExportingToTerminal || DeskTop.bExportingToForm ||
                        label.IsStoreRecallPrinting();
  if (exported) {
    if (!object.IsInternal())
      return kNotSent;
    const int original = OriginalPromptedID(label, *var);
    // Only -1 falls back to the variable's own ID; the 0 of a fixed prompt is passed on and means
    // no variable.
    return original == -1 ? var->ID : original;
  }
  // Outside an export, only hardware counters and the printer clocks accepted below keep their
  // number; any other variable gives 0.
  if (object.bHWCounter)
    return var->ID;
  const bool printerUpdatesClock = label.GetSupervisor().GetPrnClock().Flags & kClockUpdatedByPrinter;
  if (object.bPrinterClock && (printerUpdatesClock || var->IsPrinterClockVarForPrint()))
    return var->ID;
  return 0;
}

ElementHeader::ElementHeader(TLabel& label, TObject& object, const TRect& rect, int labelIndex)
    : bytes_(kSize, '\0') {
  int kind = object.GetPrintKind();
  if (label.CycleListsLineKinds() && kind == TObject::KindLine)
    kind = TObject::KindLinePrint;
  else if (label.CycleListsLineKinds() && kind == TObject::KindInverse)
    kind = TObject::KindInversePrint;
  WriteCommon(label, object.GetVariable() && object.bValueChanged ? 1 : 0, object.ID, VariableNumber(label, object),
              rect, kind, object.Side, labelIndex);
  const ByteRecord h(bytes_);
  h.setI32(20, object.Color.GetValue());
  if (object.bHWCounter) {
    setField(24, object.HWStep);
    setField(26, object.HWCount);
  }
  setField(42, object.SideData);
  // Has to come after the counter fields, because a clock with offsets clears 24 and 26 again.
  WriteValueKind(label, object);
}

ElementHeader::ElementHeader(TLabel& label, int pictureNumber, int side, const TRect& rect, int labelIndex)
    : bytes_(kSize, '\0') {
  // A picture has no variable, so its own number fills both number fields.
  WriteCommon(label, 1, pictureNumber, pictureNumber, rect, TObject::KindPicture, side, labelIndex);
}

void ElementHeader::WriteCommon(TLabel& label, int changed, int number, int variable, const TRect& rect, int kind,
                                int side, int labelIndex) {
  const TSVisor& visor = label.GetSupervisor();
  const ByteRecord h(bytes_);
  h.setI16(0, SizeFor(visor.GetVersion()));
  h.setI16(2, changed);
  // Numbers are shifted per label position unless the driver takes them as IDs.
  const int64_t shifted = visor.ElementNumbersAreIDs() ? number : number + int64_t{labelIndex} * (label.GetObjectCount() + 1);
  // With 5 objects on the label, object 3 at labelIndex 2 becomes 3 + 2 * 6 = 15. The sum is made
  // in 64 bits and clamped to int, so a huge one cannot wrap into range; anything below 0 or above
  // 32767 then fails the fit.
  setField(4, static_cast<int>(std::clamp<int64_t>(shifted, -1, INT32_MAX)), 0);
  // The variable number 0xFFFF (not sent) is the field's -1.
  setField(6, variable == kNotSent ? -1 : variable, -1);
  setField(kRect, rect.left);
  setField(kRect + 2, rect.top);
  setField(kRect + 4, rect.right);
  setField(kRect + 6, rect.bottom);
  h.setI16(kKind, kind);
  h.setI16(44, side);
}

void ElementHeader::setField(int offset, int value, int lowest, int highest) {
  // fits_ is never set back to true, so a single bad field marks the whole header, whatever is
  // written later.
  if (value < lowest || value > highest)
    fits_ = false;
  ByteRecord(bytes_).setI16(offset, value);
}

void ElementHeader::WriteValueKind(TLabel& label, TObject& object) {
  const ByteRecord h(bytes_);
  if (object.ContentsSource == TObject::kRFIDContents) {
    h.setI16(46, object.RFIDFormat);
    h.setI16(48, object.RFIDOffset);
    h.setI16(50, object.RFIDLength);
    // With data fields, offset 52 carries the field number. Without them the number selects the
    // kind instead: 1 gives 3, 2 gives 4, any other 0.
    if (label.d->GetRFIDDataFields() >= 1) {
      h.setI16(18, kRFIDDataField);
      h.setI32(52, object.RFIDField);
    } else {
      h.setI16(18, object.RFIDField == 1 ? kRFIDUniqueID : object.RFIDField == 2 ? kRFIDData : 0);
    }
    return;
  }
  TVar* clock = object.GetVariable() ? ClockSource(*object.GetVariable()) : nullptr;
  // Other clock formats leave offset 18 at the zero it was filled with.
  if (!clock || (clock->FormatID != kDateFormatId && clock->FormatID != kTimeFormat))
    return;
  const bool date = clock->FormatID == kDateFormatId;
  h.setI16(18, date ? kValueDate : kValueTime);
  if (clock->IncrementType != kHeaderOffsetIncrement)
    return;
  // A clock with offsets carries them instead of counter values.
  h.setI16(24, 0);
  h.setI16(26, 0);
  const TIncStep& step = clock->IncStep;
  // The smallest unit comes first: day, month, year for a date, seconds, minutes, hours for a
  // time.
  h.setI16(36, date ? step.StepDay : step.StepSec);
  h.setI16(38, date ? step.StepMon : step.StepMin);
  h.setI16(40, date ? step.StepYear : step.StepHour);
}

TRect ElementHeader::Band() const {
  const ByteRecord h = ByteRecord::Reading(bytes_);
  TRect band(h.i16(kBand), h.i16(kBand + 2), h.i16(kBand + 4), h.i16(kBand + 6));
  // An answer left at zeros for an element whose bottom is 240 gives a band from 0 to 240; left
  // and right stay as answered.
  if (band.top == band.bottom)
    band.bottom = h.i16(kRect + 6);
  return band;
}
