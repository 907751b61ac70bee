#pragma once
// The variables and functions of one label through a form of the label stream into another label,
// each section in its own text-form section as a label file keeps them.

#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "support/RecordForms.h"
#include "variables/TOperators.h"

// LoadOperators' result.
inline int RoundTripFunctions(recordforms::Form form, TLabel& from, TLabel& to) {
  const auto section = [](TIO& io) {
    if (auto* text = dynamic_cast<TProfileIO*>(&io))
      text->SetSection("FUNCTIONS", "function");
  };
  int result = -1;
  recordforms::RoundTrip(
      form,
      [&](TIO& io) {
        from.SaveVars(io);
        section(io);
        from.SaveOperators(from.GetOperators(), io, false);
      },
      [&](TIO& io) {
        to.LoadVars(io);
        section(io);
        result = to.LoadOperators(to.GetOperators(), io, false);
      });
  return result;
}
