#pragma once
// Writing and reading one numbered sub-stream of an object record. A read runs in its own failure
// scope, so that a file without the sub-stream (or a damaged one) lets the caller take defaults.

#include "outside/common/TIO.h"

namespace recordstream {

template <class Write>
void WriteSub(TIO& io, int stream, Write write) {
  io.SetCurrentStream(stream);
  write();
  io.ResetCurrentStream();
}

// Runs the reads of one sub-stream; false when the stream lacks a value.
template <class Read>
bool ReadSub(TIO& io, int stream, Read read) {
  io.SetCurrentStream(stream);
  try {
    read();
  } catch (const TIOError&) {
    io.ResetCurrentStream();
    return false;
  }
  io.ResetCurrentStream();
  return true;
}

}  // namespace recordstream
