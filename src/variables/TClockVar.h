#pragma once
// A variable that takes the date and time of the computer (kind 2) or of the printer (kind 3).

#include "variables/TVar.h"

class TClockVar : public TVar {
public:
  explicit TClockVar(TLabel* label);
  TClockVar(TLabel* label, int id);
  // Takes the source's kind and starts its own clock now.
  TClockVar(const TClockVar& source);

  TVar* Clone() const override;
  // The value typed for the clock in the dialog becomes its current value.
  void UpdateFromXfer(TVarDialogXfer& xfer) override;

  QDate ClockDate;
  QTime ClockTime;
};
