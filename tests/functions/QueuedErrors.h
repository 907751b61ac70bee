#pragma once
// The ids and texts the program-wide error queue holds, for the tests of reported failures.

#include "core/TExtVoraError.h"

#include <QByteArray>

#include <vector>

inline std::vector<int> QueuedErrorIDs() {
  std::vector<int> list;
  for (int i = 0; i < ExtVoraError.GetErrorCount(); ++i) {
    int id = 0;
    TVoraContents text;
    ExtVoraError.GetError(id, text, i);
    list.push_back(id);
  }
  return list;
}

inline QByteArray QueuedErrorText(int index) {
  int id = 0;
  TVoraContents text;
  ExtVoraError.GetError(id, text, index);
  return text.GetNarrow();
}
