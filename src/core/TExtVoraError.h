#pragma once
// The program-wide queue of error details: code deep inside an operation queues what went wrong
// and returns a failure; the top of the operation reports with ErrorHandler, which sends the
// queued details along and empties the queue. A full queue keeps the oldest entries.

#include "outside/common/TVoraContents.h"

#include <array>

struct TExtVoraErrorStruct {
  int nID = 0;
  TVoraContents text;
};

struct TExtVoraErrorStrings {
  TVoraContents text;
  TVoraContents caption; // the module that produced the message; kept, not reported
};

class TExtVoraError {
public:
  static constexpr int kMaxEntries = 10;

  // 0 when stored, -1 when the queue is full (nothing stored).
  int AddError(int id, const TVoraContents& text);
  int AddMessage(const TVoraContents& text, const TVoraContents& caption);

  int GetErrorCount() const { return nErrors; }
  int GetStringCount() const { return nMessages; }

  // 0 and the entry for an index below the count; otherwise id -1, empty text and -1.
  int GetError(int& id, TVoraContents& text, int index) const;
  // 0 and the entry for an index below the count; otherwise empty texts and -1.
  int GetMessageA(int index, TVoraContents& text, TVoraContents& caption) const;

  // Clears every entry; the counts stay.
  void Flush();
  // Empties the queue when it holds anything.
  void Done();

private:
  std::array<TExtVoraErrorStruct, kMaxEntries> aErrors;
  std::array<TExtVoraErrorStrings, kMaxEntries> aStrings;
  int nErrors = 0;
  int nMessages = 0;
};

extern TExtVoraError ExtVoraError;
