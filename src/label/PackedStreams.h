#pragma once
// The numbered streams of a typed stream in one block of bytes: the label's clipboard record ("VORA
// Label"), a drag in progress, and each record of an object group kept in a numbered stream. Each
// stream with bytes is one chunk: the stream number in one byte, a 32-bit little-endian length, the
// bytes. Any program can put a record on the clipboard, so reading checks every chunk against the
// bytes left and refuses a number out of range or given twice.

#include "outside/common/TIO.h"
#include "platform/ByteStream.h"

#include <QByteArray>

#include <array>
#include <memory>
#include <optional>

class PackedStreams {
public:
  // Streams to write: every numbered stream of Writer() is bound.
  PackedStreams();
  // Streams read from bytes, which have a Reader() and no Writer(); none when the bytes are damaged.
  static std::optional<PackedStreams> FromBytes(const QByteArray& bytes);
  PackedStreams(PackedStreams&&) noexcept;
  ~PackedStreams();

  TIO& Writer() { return *writer_; }
  // Empties the written streams, keeping their memory, for a record that is numbered as the first
  // again: the records of an object group are written one after the other through one of these.
  void Clear();
  // What was written so far.
  QByteArray Bytes() const;
  // Reads the streams from their start: every stream is bound (one the bytes lack is empty).
  TIO& Reader() { return *reader_; }

private:
  struct Reading {};
  explicit PackedStreams(Reading);

  // Held apart so that the writer's pointers to them survive a move. An object group writes each
  // record as a block of its own, so the outputs are made at once and take no memory until bytes come.
  std::unique_ptr<std::array<BufferByteOutput, TIO::kStreamCount>> outputs_;
  std::array<std::unique_ptr<MemoryByteInput>, TIO::kStreamCount> inputs_;
  std::unique_ptr<TIO> writer_;
  std::unique_ptr<TIO> reader_;
};
