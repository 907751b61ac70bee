// A label's variable, function and database sections in any of the three forms (the first byte
// picks binary, text or XML), loaded into a label as opening a label file does; the functions read
// are then given their statements and export texts, as the designer asks for them.
#include "database/TVoraDatabase.h"
#include "functions/TOperator.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"

#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::LoadLabelSection(data, size, "functions", [](TLabel& label, TIO& io) {
    label.LoadVars(io);
    label.LoadOperators(label.GetOperators(), io, false);
    std::vector<std::unique_ptr<TVoraDatabase>> databases;
    label.LoadDatabases(databases, io, false);
    for (TOperator* op : label.GetOperators()) {
      TVoraContents text;
      op->GetVCForExport(text);
      char detail[256] = {};
      op->PrepareParams(detail, sizeof detail, false);
    }
  });
  return 0;
}
