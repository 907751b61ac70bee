#include "variables/TClockVar.h"

#include "platform/Clock.h"

TClockVar::TClockVar(TLabel* label)
    : TVar(label), ClockDate(Clock::Today()), ClockTime(Clock::TimeOfDay()) {}

TClockVar::TClockVar(TLabel* label, int id)
    : TVar(label, id), ClockDate(Clock::Today()), ClockTime(Clock::TimeOfDay()) {}

TClockVar::TClockVar(const TClockVar& source)
    : TVar(source), ClockDate(Clock::Today()), ClockTime(Clock::TimeOfDay()) {}

TVar* TClockVar::Clone() const { return new TClockVar(*this); }
