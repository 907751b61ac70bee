#include "platform/ByteStream.h"

#include <QFileDevice>
#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <limits>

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
  // Only bytes that do not fit come here: the buffer grows to hold them.
  const qsizetype capacity =
      std::min<qsizetype>(std::max({capacity_ * 2, size + n, kFirstRoom}), std::numeric_limits<int>::max());
  auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(capacity));
  if (size > 0)
    std::memcpy(buffer.get(), buffer_.get(), static_cast<size_t>(size));
  std::memcpy(buffer.get() + size, src, static_cast<size_t>(n));
  buffer_ = std::move(buffer);
  capacity_ = capacity;
  offerRoom(buffer_.get() + size + n, buffer_.get() + capacity_);
  return true;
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
