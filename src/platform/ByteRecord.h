#pragma once
// Little-endian fields of a fixed-size record in a caller's buffer (driver packets, DEVMODE parts).
// Every access is checked against the buffer: reads outside give 0, writes outside do nothing and
// report false, so a size or offset taken from outside can never reach past the block.

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <algorithm>
#include <cstdint>

class ByteRecord {
public:
  ByteRecord(void* data, int size) : data_(static_cast<char*>(data)), size_(data ? std::max(0, size) : 0) {}
  explicit ByteRecord(QByteArray& bytes) : ByteRecord(bytes.data(), static_cast<int>(bytes.size())) {}
  // A record for reading bytes in place, without the copy that data() makes of shared bytes. Nothing
  // may be written through it.
  static ByteRecord Reading(const QByteArray& bytes) {
    return ByteRecord(const_cast<char*>(bytes.constData()), static_cast<int>(bytes.size()));
  }

  int size() const { return size_; }
  char* data() const { return data_; }
  bool contains(int offset, int width) const { return offset >= 0 && width >= 0 && offset <= size_ - width; }

  int16_t i16(int offset) const { return contains(offset, 2) ? qFromLittleEndian<int16_t>(data_ + offset) : 0; }
  uint16_t u16(int offset) const { return static_cast<uint16_t>(i16(offset)); }
  int32_t i32(int offset) const { return contains(offset, 4) ? qFromLittleEndian<int32_t>(data_ + offset) : 0; }
  uint8_t u8(int offset) const { return contains(offset, 1) ? static_cast<uint8_t>(data_[offset]) : 0; }

  bool setI16(int offset, int value) const {
    if (!contains(offset, 2)) return false;
    qToLittleEndian<int16_t>(static_cast<int16_t>(value), data_ + offset);
    return true;
  }
  bool setI32(int offset, int64_t value) const {
    if (!contains(offset, 4)) return false;
    qToLittleEndian<int32_t>(static_cast<int32_t>(value), data_ + offset);
    return true;
  }
  bool setU8(int offset, int value) const {
    if (!contains(offset, 1)) return false;
    data_[offset] = static_cast<char>(value);
    return true;
  }

  // Narrow text of at most `width` bytes, ending at the first zero.
  QByteArray text(int offset, int width) const {
    if (offset < 0 || offset >= size_ || width <= 0) return {};
    const char* start = data_ + offset;
    const int available = std::min(width, size_ - offset);
    return QByteArray(start, static_cast<int>(std::find(start, start + available, '\0') - start));
  }
  // Writes narrow text into a field of `width` bytes, zero-filled, cut to the field; the text is
  // not terminated when it fills the field.
  bool setText(int offset, int width, const QByteArray& text) const {
    if (!contains(offset, width)) return false;
    std::fill_n(data_ + offset, width, '\0');
    std::copy_n(text.constData(), std::min<int>(width, static_cast<int>(text.size())), data_ + offset);
    return true;
  }
  void zero() const { std::fill_n(data_, size_, '\0'); }

private:
  char* data_;
  int size_;
};
