#pragma once
// Reads of one value that return it, for records that read many values in a row. Like TIO's own
// reads they throw TIOError when the stream holds no value of that kind.

#include "outside/common/TIO.h"

#include <algorithm>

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

// A raw block of size bytes, read a piece at a time: a size that the stream does not hold costs no
// more memory than the stream has before the read throws TIOError.
inline QByteArray ReadRawBytes(TIO& io, qint64 size) {
  constexpr qint64 kPiece = 1024 * 1024;
  QByteArray bytes;
  for (qint64 left = size; left > 0;) {
    const qint64 part = std::min(left, kPiece);
    const qsizetype at = bytes.size();
    bytes.resize(at + part);
    io.Read(static_cast<void*>(bytes.data() + at), static_cast<long>(part));
    left -= part;
  }
  return bytes;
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
