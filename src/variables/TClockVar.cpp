#include "variables/TClockVar.h"

TClockVar::TClockVar(TLabel* label)
    : TVar(label), ClockDate(QDate::currentDate()), ClockTime(QTime::currentTime()) {}

TClockVar::TClockVar(TLabel* label, int id)
    : TVar(label, id), ClockDate(QDate::currentDate()), ClockTime(QTime::currentTime()) {}

TClockVar::TClockVar(const TClockVar& source)
    : TVar(source), ClockDate(QDate::currentDate()), ClockTime(QTime::currentTime()) {}

TVar* TClockVar::Clone() const { return new TClockVar(*this); }
