#include "platform/ByteStream.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

qint64 MemoryByteInput::read(char* dst, qint64 n) {
  const qint64 count = std::clamp<qint64>(n, 0, bytesLeft());
  if (count > 0)
    std::memcpy(dst, data_.constData() + pos_, static_cast<size_t>(count));
  pos_ += count;
  return count;
}

namespace {

// The room an array that takes its first bytes starts with: a record's values come a few bytes at
// a time, and growing from nothing moves them again at every step.
constexpr qsizetype kFirstRoom = 256;

// Appends unless the array would outgrow what Qt can hold. Writes come a few bytes at a time: one
// that fits the room the array has is copied straight in, and the array doubles when it is full.
bool appendWithinQtLimit(QByteArray& data, const char* src, qint64 n) {
  if (n < 0 || n > std::numeric_limits<int>::max() - data.size())
    return false;
  if (n == 0)
    return true;
  const qsizetype size = data.size();
  if (data.isDetached() && data.capacity() - size >= n) {
    data.resize(size + n);
    std::memcpy(data.data() + size, src, static_cast<size_t>(n));
    return true;
  }
  if (data.capacity() == 0)
    data.reserve(std::max<qsizetype>(n, kFirstRoom));
  data.append(src, n);
  return true;
}

}  // namespace

bool MemoryByteOutput::writeOut(const char* src, qint64 n) { return appendWithinQtLimit(*data_, src, n); }

bool BufferByteOutput::writeOut(const char* src, qint64 n) {
  const qsizetype size = written();
  if (n < 0 || n > std::numeric_limits<int>::max() - size)
    return false;
  if (n == 0)
    return true;
  // Only bytes that do not fit come here: the array grows to hold them.
  reserve(std::min<qsizetype>(std::max({bytes_.size() * 2, size + n, kFirstRoom}), std::numeric_limits<int>::max()));
  std::memcpy(bytes_.data() + size, src, static_cast<size_t>(n));
  offerRoom(bytes_.data() + size + n, bytes_.data() + bytes_.size());
  return true;
}

void BufferByteOutput::reserve(qsizetype size) {
  if (size <= bytes_.size())
    return;
  const qsizetype kept = written();
  bytes_.resize(size);
  offerRoom(bytes_.data() + kept, bytes_.data() + bytes_.size());
}

QByteArray BufferByteOutput::take() {
  bytes_.truncate(written());
  QByteArray bytes = std::exchange(bytes_, QByteArray());
  offerRoom(nullptr, nullptr);
  return bytes;
}

qint64 DeviceByteInput::read(char* dst, qint64 n) {
  const qint64 count = device_.read(dst, std::max<qint64>(n, 0));
  return std::max<qint64>(count, 0);
}

qint64 DeviceByteInput::bytesLeft() const {
  return device_.isSequential() ? device_.bytesAvailable() : std::max<qint64>(device_.size() - device_.pos(), 0);
}

void DeviceByteInput::rewind() { device_.seek(0); }

bool DeviceByteOutput::writeOut(const char* src, qint64 n) { return device_.write(src, n) == n; }

void DeviceByteOutput::rewind() {
  device_.seek(0);
  if (auto* file = qobject_cast<QFileDevice*>(&device_))
    file->resize(0);
}

bool DeviceByteOutput::flush() {
  auto* file = qobject_cast<QFileDevice*>(&device_);
  return file == nullptr || file->flush();
}
