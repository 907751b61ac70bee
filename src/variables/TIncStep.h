#pragma once
// The increment step of a counter variable: a number step, a date step or a time step.

#include <cstdint>

class TIO;

class TIncStep {
public:
  enum Kind : std::int32_t { NumberStep = 0, DateStep = 1, TimeStep = 2 };

  explicit TIncStep(int kind = NumberStep) : StepKind(kind) {}

  // The eight values of the record. A date step keeps the high bytes of its day and month steps
  // in the places of the time step, marked by 255 in the last one.
  void Save(TIO& io) const;
  void Load(TIO& io);

  std::int32_t StepKind;
  std::int32_t StepInt = 1;
  std::int32_t StepDay = 1;
  std::int32_t StepMon = 0;
  std::int32_t StepYear = 0;
  std::uint8_t StepHour = 1;
  std::uint8_t StepMin = 0;
  std::uint8_t StepSec = 0;
};

// +1 for increment types 1 (up) and 3 (offset), -1 for 2 (down), 0 for any other.
inline int IncrementDirection(int incType) {
  if (incType == 1 || incType == 3)
    return 1;
  return incType == 2 ? -1 : 0;
}
