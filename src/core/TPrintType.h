#pragma once
// The kind of a print run, which decides how the print-run engine steps and reports.

#include <cstdint>

enum TPrintType : std::int32_t {
  // Interactive print: errors of variable and function updates are always reported.
  PrintInteractive = 0,
  // Automatic print (job file, macro line, automation): update errors are reported only while
  // errors are silent.
  PrintAutomatic = 1,
  // Simulation with the step dialog, and simulation without it.
  PrintSimulationStep = 2,
  PrintSimulation = 3,
  // Placeholders: variables are neither initialised, stepped nor updated.
  PrintPlaceholders = 4,
  // Automatic run without printed output.
  PrintAutomaticNoOutput = 7,
};
