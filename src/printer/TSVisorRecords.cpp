// The capability records the supervisor reads at printer binding, and the plain printer's
// defaults that stand in for them when the printer is not one of the maker's.

#include "printer/TSVisor.h"

#include "platform/ByteRecord.h"
#include "platform/TPrintDC.h"

namespace {
constexpr int kDrawModeCommand = 4;
constexpr int kBoxCommand = 10;
constexpr int kLineCommand = 11;
constexpr int kInverseCommand = 12;
constexpr int kRecordGraphicsCommand = 13;
constexpr int kEllipseCommand = 17;
constexpr int kHalftoneParameter = 497;
constexpr int kFullColor = 3;
constexpr int kGeneralElementIDs = 6;
constexpr int kLargestThickness = 9999;
constexpr int kSolidStyle = 1;

// Size limits (smallest 2, largest 0) and the support word shared by the shape records.
void writeLimits(const ByteRecord& record, int support) {
  // Words 4 and 6 are one smallest/largest pair, words 8 and 10 the second. Word 2 is 1 for a
  // plain printer and 0 while one of the maker's drivers has yet to answer.
  record.setI16(2, support);
  record.setI16(4, 2);
  record.setI16(6, 0);
  record.setI16(8, 2);
  record.setI16(10, 0);
}

// The result is ignored on purpose of the callers' defaults: whatever the record held before the
// call stands if the driver writes nothing. Records must be sized and filled first.
void ask(TSVisor& visor, TPrintDC& dc, int command, QByteArray& record) {
  int result = 0;
  visor.SendEscape(dc, command, static_cast<int>(record.size()), record.data(), &result, false);
}
}  // namespace

// The first word carries the record's own length, so size has to fit in 16 bits; the rest is zero.
QByteArray TSVisor::SizedRecord(int size) {
  QByteArray record(size, '\0');
  ByteRecord(record).setI16(0, size);
  return record;
}

int TSVisor::RecordWord(const QByteArray& record, int offset) {
  return ByteRecord::Reading(record).i16(offset);
}

void TSVisor::ResetShapeRecords(int support) {
  box_ = SizedRecord(kBoxSize);
  const ByteRecord box(box_);
  writeLimits(box, support);
  // A box has two thickness words, at 12 and 14, which moves its 32-bit style to 16. Lines and
  // ellipses have one thickness word and their style at 14, so the layouts are not
  // interchangeable.
  box.setI16(12, kLargestThickness);
  box.setI16(14, kLargestThickness);
  box.setI32(16, kSolidStyle);
  line_ = SizedRecord(kLineSize);
  const ByteRecord line(line_);
  writeLimits(line, support);
  line.setI16(12, kLargestThickness);
  line.setI32(14, kSolidStyle);
  ellipse_ = SizedRecord(kEllipseSize);
  const ByteRecord ellipse(ellipse_);
  writeLimits(ellipse, support);
  ellipse.setI16(12, kLargestThickness);
  ellipse.setI32(14, kSolidStyle);
}

void TSVisor::TakePlainRecords() {
  ResetShapeRecords(1);
  inverse_ = SizedRecord(kInverseSize);
  writeLimits(ByteRecord(inverse_), 1);
  graphics_ = SizedRecord(kGraphicsSize);
  // Mode 1 differs from kFullColor (3), so FullColorGraphics is false for a plain printer.
  ByteRecord(graphics_).setI16(2, 1);
  ByteRecord(graphics_).setI16(4, -1);
  drawMode_ = SizedRecord(kDrawModeSize);
  // Only the mode word is set; word 4 stays zero, which makes PrintsEmptyElements false.
  ByteRecord(drawMode_).setI16(2, 2);
  hwIncrement_ = SizedRecord(kHWIncrementSize);
  rotated_ = 0;
  rotateOrient_ = 0;
  nullLayout_ = -1;
  halftone_ = false;
}

void TSVisor::ReadCapabilities(TPrintDC& dc) {
  // Comes before the branch, so plain printers go through it as well.
  ReadGeneralData(dc);
  if (!accepted_) {
    TakePlainRecords();
    return;
  }
  // Support starts at 0 here, so a shape the driver does not answer for stays unsupported, while
  // its limits still hold usable defaults. This has to precede the calls to ask, which would
  // otherwise have their answers overwritten.
  ResetShapeRecords(0);
  inverse_ = SizedRecord(kInverseSize);
  graphics_ = SizedRecord(kGraphicsSize);
  drawMode_ = SizedRecord(kDrawModeSize);
  ask(*this, dc, kBoxCommand, box_);
  ask(*this, dc, kLineCommand, line_);
  ask(*this, dc, kEllipseCommand, ellipse_);
  ask(*this, dc, kInverseCommand, inverse_);
  ask(*this, dc, kRecordGraphicsCommand, graphics_);
  ask(*this, dc, kDrawModeCommand, drawMode_);
  hwIncrement_ = SizedRecord(kHWIncrementSize);
  ask(*this, dc, kHWIncrementCommand, hwIncrement_);
  ReadFonts(dc);
  ReadLayoutParams(dc);
  // The answer only says whether the driver wants halftone; its value is not kept.
  const long halftone = GetVDMParamValue(dc, kHalftoneParameter);
  // Answers 0, 1 and 2 turn halftone on; a negative answer, or 3 and above, leaves it off.
  halftone_ = halftone >= 0 && halftone <= 2;
}

int TSVisor::GetDrawMode() const { return RecordWord(drawMode_, 2); }

bool TSVisor::PrintsEmptyElements() const { return RecordWord(drawMode_, 4) != 0; }

bool TSVisor::FullColorGraphics() const { return RecordWord(graphics_, 2) == kFullColor; }

int TSVisor::GetGraphicsMode() const { return RecordWord(graphics_, 2); }

bool TSVisor::ElementNumbersAreIDs() const { return RecordWord(generalData_, kGeneralElementIDs) != 0; }
