/*
 * Stores a counter's step as eight values and reads them back. Save and Load must keep the same
 * order and the same value types, since the record is read by position. A date step spreads its
 * day and month over two bytes each, and the last value tells Load which layout it has.
 */
#include "variables/TIncStep.h"

#include "outside/common/TIO.h"

namespace {

// Marks a date step whose high bytes stand in the time places.
constexpr unsigned char kDateStepMarker = 255;

// A day step of 300 is kept as 300 % 256 = 44 and 300 / 256 = 1, and Load makes 1 * 256 + 44 = 300
// of it.
unsigned char lowByte(int value) { return static_cast<unsigned char>(value % 256); }
unsigned char highByte(int value) { return static_cast<unsigned char>(value / 256); }

}  // namespace

void TIncStep::Save(TIO& io) const {
  const bool date = StepKind == DateStep;
  io.Write(int(StepKind), "StepKind");
  io.Write(int(StepInt), "StepInt");
  io.Write(date ? lowByte(StepDay) : static_cast<unsigned char>(1), "StepDay");
  io.Write(date ? lowByte(StepMon) : static_cast<unsigned char>(0), "StepMon");
  io.Write(int(StepYear), "StepYear");
  io.Write(date ? highByte(StepDay) : StepHour, date ? "StepDay" : "StepHour");
  io.Write(date ? highByte(StepMon) : StepMin, "StepMin");
  io.Write(date ? kDateStepMarker : StepSec, "StepSec");
}

void TIncStep::Load(TIO& io) {
  int kind = 0;
  int stepInt = 0;
  int year = 0;
  unsigned char day = 0;
  unsigned char month = 0;
  unsigned char sixth = 0;
  unsigned char seventh = 0;
  unsigned char eighth = 0;
  io.Read(kind);
  io.Read(stepInt);
  io.Read(day);
  io.Read(month);
  io.Read(year);
  io.Read(sixth);
  io.Read(seventh);
  io.Read(eighth);
  StepKind = kind;
  StepInt = stepInt;
  StepYear = year;
  // A date record without the marker has one-byte day and month steps and real time places.
  if (kind == DateStep && eighth == kDateStepMarker) {
    StepDay = sixth * 256 + day;
    StepMon = seventh * 256 + month;
    StepHour = 1;
    StepMin = 0;
    StepSec = 0;
  } else {
    StepDay = day;
    StepMon = month;
    StepHour = sixth;
    StepMin = seventh;
    StepSec = eighth;
  }
}
