#pragma once
// Reads of one value that return it, for records that read many values in a row. Like TIO's own
// reads they throw TIOError when the stream holds no value of that kind.

#include "outside/common/TIO.h"

inline int ReadInt(TIO& io) {
  int value = 0;
  io.Read(value);
  return value;
}

inline bool ReadBool(TIO& io) {
  bool value = false;
  io.Read(value);
  return value;
}

// A long of the file (32 bits).
inline int32_t ReadLong(TIO& io) {
  long value = 0;
  io.Read(value);
  return static_cast<int32_t>(value);
}

inline double ReadDouble(TIO& io) {
  double value = 0.0;
  io.Read(value);
  return value;
}

// Runs read as one delimited record (BeginRecord ... EndRecord). A failure in the main stream still
// ends the record, on the main stream, and goes on to the caller.
template <typename Read>
void ReadDelimitedRecord(TIO& io, Read read) {
  io.BeginRecord();
  try {
    read();
  } catch (const TIOError&) {
    io.ResetCurrentStream();
    io.EndRecord();
    throw;
  }
  io.EndRecord();
}

// Runs the reads of one numbered sub-stream in a failure scope of its own: false when the stream
// lacks a value (a file without the sub-stream, or a damaged one), so that the caller takes
// defaults. The main stream is current again afterwards.
template <typename Read>
bool ReadSubStream(TIO& io, int stream, Read read) {
  io.SetCurrentStream(stream);
  bool ok = true;
  try {
    read();
  } catch (const TIOError&) {
    ok = false;
  }
  io.ResetCurrentStream();
  return ok;
}

template <typename Write>
void WriteSubStream(TIO& io, int stream, Write write) {
  io.SetCurrentStream(stream);
  write();
  io.ResetCurrentStream();
}
