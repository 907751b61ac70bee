#pragma once
// The size of one increment step as the pictures use it, and the direction of an increment type.
// The fields carry the names of the variable's increment step record, whose values they take.

#include <cstdint>

struct PictureStep {
  std::int32_t StepInt = 1;   // numbers
  std::int32_t StepDay = 1;   // dates
  std::int32_t StepMon = 0;
  std::int32_t StepYear = 0;
  std::uint8_t StepHour = 1;  // times
  std::uint8_t StepMin = 0;
  std::uint8_t StepSec = 0;
};

// +1 for increment types 1 (up) and 3 (offset), -1 for 2 (down), 0 for any other.
inline int IncrementDirection(int incType) {
  if (incType == 1 || incType == 3)
    return 1;
  return incType == 2 ? -1 : 0;
}
