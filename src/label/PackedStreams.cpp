/*
 * Packs the streams a TIO writes into one block of bytes and binds such a block to a TIO for
 * reading. The writing side goes from the constructor through Writer() to Bytes(), with Clear()
 * between records; the reading side is made by FromBytes alone.
 */
#include "label/PackedStreams.h"

#include <QtEndian>

#include <cstring>

namespace {
constexpr qsizetype kChunkHeader = 5;
}  // namespace

PackedStreams::PackedStreams()
    : outputs_(std::make_unique<std::array<BufferByteOutput, TIO::kStreamCount>>()), writer_(std::make_unique<TIO>()) {
  for (int n = 0; n < TIO::kStreamCount; ++n)
    writer_->AttachOutStream(n, &(*outputs_)[n]);
}

// Leaves outputs_ and writer_ null, so Writer(), Clear() and Bytes() must not be called on a
// record made for reading.
PackedStreams::PackedStreams(Reading) {}

void PackedStreams::Clear() {
  writer_->Open();
  writer_->ResetCurrentStream();
  for (BufferByteOutput& output : *outputs_)
    output.rewind();
}

PackedStreams::PackedStreams(PackedStreams&&) noexcept = default;

PackedStreams::~PackedStreams() = default;

// Measures first, then fills. Three bytes in stream 2 alone give 8 bytes: the number 2, the length
// 3 in four bytes, then the contents.
QByteArray PackedStreams::Bytes() const {
  qsizetype size = 0;
  for (const BufferByteOutput& output : *outputs_)
    size += output.data().isEmpty() ? 0 : kChunkHeader + output.data().size();
  // Every object a label saves is one of these: the chunks are copied into place, not appended.
  QByteArray bytes(size, Qt::Uninitialized);
  char* to = bytes.data();
  for (int n = 0; n < TIO::kStreamCount; ++n) {
    const QByteArrayView stream = (*outputs_)[n].data();
    if (stream.isEmpty())
      continue;
    to[0] = static_cast<char>(n);
    qToLittleEndian(static_cast<quint32>(stream.size()), to + 1);
    std::memcpy(to + kChunkHeader, stream.data(), static_cast<size_t>(stream.size()));
    to += kChunkHeader + stream.size();
  }
  return bytes;
}

std::optional<PackedStreams> PackedStreams::FromBytes(const QByteArray& bytes) {
  std::array<QByteArray, TIO::kStreamCount> streams;
  std::array<bool, TIO::kStreamCount> seen{};
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < kChunkHeader)
      return std::nullopt;
    const int n = static_cast<uint8_t>(bytes[pos]);
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + pos + 1);
    pos += kChunkHeader;
    // The range test must come before seen[n] is read. The length is compared with the bytes left
    // before pos moves on, so pos cannot pass the end.
    if (n >= TIO::kStreamCount || seen[n] || length > static_cast<quint64>(bytes.size() - pos))
      return std::nullopt;
    seen[n] = true;
    streams[n] = bytes.mid(pos, length);
    pos += length;
  }
  PackedStreams record{Reading{}};
  record.reader_ = std::make_unique<TIO>();
  // Runs over every number, so a stream without a chunk gets an empty input.
  for (int n = 0; n < TIO::kStreamCount; ++n) {
    record.inputs_[n] = std::make_unique<MemoryByteInput>(std::move(streams[n]));
    record.reader_->AttachInStream(n, record.inputs_[n].get());
  }
  return record;
}
