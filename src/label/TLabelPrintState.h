#pragma once
// What a label tells its objects, variables and functions of the print run in progress: the run itself
// (null while the label is not printing), its kind, how many labels it has done, whether it is a test
// print, in which unknown values show as samples built from their format, its job record and its
// labels per page. The print-run engine sets it for the run's lifetime.

#include "core/TPrintType.h"

#include <functional>

class TProduction;
struct TProdInfo;

struct TLabelPrintState {
  TProduction* production = nullptr;
  TPrintType printType = PrintInteractive;
  bool testPrint = false;
  std::function<int()> labelsDone{};
  const TProdInfo* job = nullptr;
  int labelsPerPage = 1;

  // A simulation run, with or without the step dialog.
  bool IsSimulation() const {
    return production && (printType == PrintSimulationStep || printType == PrintSimulation);
  }
};
