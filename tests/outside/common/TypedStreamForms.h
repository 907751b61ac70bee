#pragma once
// The forms a typed stream can take, for tests that run the same records through each of them:
// the binary form over memory, a memory block, a file and a compound file written to disk, the
// text form and the XML form.

#include "outside/common/TIO.h"

#include <QString>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace typedstreams {

using Record = std::function<void(TIO&)>;

struct Form {
  std::string name;
  // Writes with a fresh writer of the form, then reads back with a fresh reader; files go to dir.
  std::function<void(const QString& dir, const Record& write, const Record& read)> run;
};

// Every form.
std::vector<Form> allForms();

inline void PrintTo(const Form& form, std::ostream* os) { *os << form.name; }

}  // namespace typedstreams
