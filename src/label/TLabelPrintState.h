#pragma once
// What a label tells its objects of the print run in progress: the run itself (null while the label is
// not printing), its kind, how many labels it has done, and whether it is a test print, in which
// unknown values show as samples built from their format. The print-run engine sets it for the run's
// lifetime.

#include "core/TPrintType.h"

#include <functional>

class TProduction;

struct TLabelPrintState {
  TProduction* production = nullptr;
  TPrintType printType = PrintInteractive;
  bool testPrint = false;
  std::function<int()> labelsDone;

  // A simulation run, with or without the step dialog.
  bool IsSimulation() const {
    return production && (printType == PrintSimulationStep || printType == PrintSimulation);
  }
};
