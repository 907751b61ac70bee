// A label's variable, function and (older) database sections in any of the three forms (the first byte picks binary,
// text or XML), loaded as opening a label file does, then the functions written again.
#include "database/TVoraDatabase.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "variables/TOperators.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::PrepareLabels();
  fuzz::Input input(data, size);
  const uint8_t form = input.Byte();
  TLabel label;
  fuzz::LoadSection(form, input.Rest(), [&](TIO& io) {
    label.LoadVars(io);
    if (auto* text = dynamic_cast<TProfileIO*>(&io))
      text->SetSection("FUNCTIONS", "function");
    label.LoadOperators(label.GetOperators(), io, false);
    if (auto* text = dynamic_cast<TProfileIO*>(&io))
      text->SetSection("DATABASES", "databases");
    std::vector<std::unique_ptr<TVoraDatabase>> databases;
    label.LoadDatabases(databases, io, false);
  });
  (void)fuzz::SaveBinarySection([&](TIO& io) { label.SaveOperators(label.GetOperators(), io, false); });
  fuzz::ForgetErrors();
  return 0;
}
