#pragma once
// A variable that takes the date and time of the computer (kind 2) or of the printer (kind 3).

#include "variables/TVar.h"

class TClockVar : public TVar {
public:
  // The format whose clock shows the time; every other format shows the date.
  static constexpr int kTimeFormat = 7;
  // The input pictures in which a clock reads the date and the time.
  static constexpr const char* kDateInput = "DD.MM.YYYY";
  static constexpr const char* kTimeInput = "HH:MM:SS";

  explicit TClockVar(TLabel* label);
  TClockVar(TLabel* label, int id);
  // Takes the source's kind and starts its own clock now.
  TClockVar(const TClockVar& source);

  TVar* Clone() const override;
  // The value typed for the clock in the dialog becomes its current value.
  void UpdateFromXfer(TVarDialogXfer& xfer) override;

  // Reads the computer clock into ClockDate and ClockTime and makes the value of the time (time
  // format) or the date through the input picture. Answers 1.
  int SetClock();

  // A computer clock, and any clock in a simulation, reads the clock; a printer clock shows the
  // output picture's text, which the printer fills in.
  int InitVariable(TPrintType printType) override;
  // A printer clock, or a computer clock the run prints from the printer's clock, gives the picture
  // text, with prefix and suffix when the printer prints text around its clock and the label is
  // not drawn on the screen.
  int GetCurrentValue(TVoraContents& out, const TVarElement* object, bool asData) override;
  // The clock now, or a printer clock's picture text; a clock counting by offset one step on. A
  // clock outside its limits gives the sample of a variable without a value (GetCurrentValue
  // refuses its value with VarOutOfLimits).
  void GetUnknownValue(TVoraContents& out, bool takeFixed, bool shownValue) override;

  QDate ClockDate;
  QTime ClockTime;

private:
  bool printsFromPrinterClock() const;
  // The output picture's text, framed by prefix and suffix when the printer prints them.
  TVoraContents printerClockText() const;
};
