#include "label/PackedStreams.h"

#include <QtEndian>

namespace {
constexpr qsizetype kChunkHeader = 5;
}  // namespace

PackedStreams::PackedStreams() : writer_(std::make_unique<TIO>()) {
  for (int n = 0; n < TIO::kStreamCount; ++n) {
    streams_[n] = std::make_shared<QByteArray>();
    outputs_[n] = std::make_unique<MemoryByteOutput>(streams_[n]);
    writer_->AttachOutStream(n, outputs_[n].get());
  }
}

PackedStreams::PackedStreams(PackedStreams&&) noexcept = default;

PackedStreams::~PackedStreams() = default;

QByteArray PackedStreams::Bytes() const {
  QByteArray bytes;
  for (int n = 0; n < TIO::kStreamCount; ++n) {
    const QByteArray& stream = *streams_[n];
    if (stream.isEmpty())
      continue;
    char header[kChunkHeader];
    header[0] = static_cast<char>(n);
    qToLittleEndian(static_cast<quint32>(stream.size()), header + 1);
    bytes += QByteArray(header, kChunkHeader) + stream;
  }
  return bytes;
}

std::optional<PackedStreams> PackedStreams::FromBytes(const QByteArray& bytes) {
  PackedStreams record;
  std::array<bool, TIO::kStreamCount> seen{};
  qsizetype pos = 0;
  while (pos < bytes.size()) {
    if (bytes.size() - pos < kChunkHeader)
      return std::nullopt;
    const int n = static_cast<uint8_t>(bytes[pos]);
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + pos + 1);
    pos += kChunkHeader;
    if (n >= TIO::kStreamCount || seen[n] || length > static_cast<quint64>(bytes.size() - pos))
      return std::nullopt;
    seen[n] = true;
    *record.streams_[n] = bytes.mid(pos, length);
    pos += length;
  }
  record.reader_ = std::make_unique<TIO>();
  for (int n = 0; n < TIO::kStreamCount; ++n) {
    record.inputs_[n] = std::make_unique<MemoryByteInput>(*record.streams_[n]);
    record.reader_->AttachInStream(n, record.inputs_[n].get());
  }
  return record;
}
