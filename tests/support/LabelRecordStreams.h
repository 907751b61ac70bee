#pragma once
// A binary label record in memory, stream by stream, to write a label's record through a TIO and read
// it back or compare it whole.

#include "outside/common/TIO.h"
#include "platform/ByteStream.h"

#include <QByteArray>

#include <array>
#include <functional>
#include <memory>

// The streams of a binary label record in memory; an empty stream stands for one the file lacks.
struct LabelRecordStreams {
  std::array<QByteArray, TIO::kStreamCount> bytes;

  // Writes through a TIO over every stream, or over the main stream alone as a stock file is.
  void write(const std::function<void(TIO&)>& writer, bool mainOnly = false) {
    std::array<std::shared_ptr<QByteArray>, TIO::kStreamCount> written;
    std::array<std::unique_ptr<MemoryByteOutput>, TIO::kStreamCount> outputs;
    TIO io;
    for (int n = 0; n < TIO::kStreamCount; ++n) {
      written[n] = std::make_shared<QByteArray>();
      outputs[n] = std::make_unique<MemoryByteOutput>(written[n]);
      if (n == 0 || !mainOnly)
        io.AttachOutStream(n, outputs[n].get());
    }
    writer(io);
    for (int n = 0; n < TIO::kStreamCount; ++n)
      bytes[n] = *written[n];
  }
  template <typename Result>
  Result read(const std::function<Result(TIO&)>& reader) const {
    std::array<std::unique_ptr<MemoryByteInput>, TIO::kStreamCount> inputs;
    TIO io;
    for (int n = 0; n < TIO::kStreamCount; ++n) {
      inputs[n] = std::make_unique<MemoryByteInput>(bytes[n]);
      if (!bytes[n].isEmpty())
        io.AttachInStream(n, inputs[n].get());
    }
    return reader(io);
  }
  QByteArray all() const {
    QByteArray joined;
    for (const QByteArray& stream : bytes)
      joined += stream.toHex() + '|';
    return joined;
  }
};
