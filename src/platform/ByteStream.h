#pragma once
// Sequential byte streams: the sources and sinks that typed streams read from and write to.
// Implementations here cover memory and Qt devices; the compound file hands out its own.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <cstring>
#include <memory>

class QIODevice;

class ByteInput {
public:
  virtual ~ByteInput() = default;
  // Copies up to n bytes; returns how many were copied (fewer only at the end).
  virtual qint64 read(char* dst, qint64 n) = 0;
  // Bytes between the position and the end: the bound for every length read from the stream.
  virtual qint64 bytesLeft() const = 0;
  virtual void rewind() = 0;
};

class ByteOutput {
public:
  virtual ~ByteOutput() = default;
  // False when the bytes could not all be written. Records write their values a few bytes at a
  // time: bytes that fit the room an output offers are copied straight in, without a call.
  bool write(const char* src, qint64 n) {
    if (n > 0 && n <= roomEnd_ - room_) {
      std::memcpy(room_, src, static_cast<size_t>(n));
      room_ += n;
      return true;
    }
    return writeOut(src, n);
  }
  // Starts over at the beginning.
  virtual void rewind() = 0;
  virtual bool flush() { return true; }
  // The bytes written since the start, or -1 where the output does not keep count.
  virtual qint64 written() const { return -1; }

protected:
  // The bytes that do not fit the room offered (all of them where none is).
  virtual bool writeOut(const char* src, qint64 n) = 0;
  // Offers [at, end) to the writes that come next; room() is where the next byte goes.
  void offerRoom(char* at, char* end) {
    room_ = at;
    roomEnd_ = end;
  }
  char* room() const { return room_; }

private:
  char* room_ = nullptr;
  char* roomEnd_ = nullptr;
};

// Reads a byte array, which it shares (Qt arrays are copied on write only).
class MemoryByteInput : public ByteInput {
public:
  explicit MemoryByteInput(QByteArray data) : data_(std::move(data)) {}
  qint64 read(char* dst, qint64 n) override;
  qint64 bytesLeft() const override { return data_.size() - pos_; }
  void rewind() override { pos_ = 0; }

private:
  QByteArray data_;
  qint64 pos_ = 0;
};

// Collects bytes in an array shared with its owner; rewinding empties it.
class MemoryByteOutput : public ByteOutput {
public:
  MemoryByteOutput() : data_(std::make_shared<QByteArray>()) {}
  explicit MemoryByteOutput(std::shared_ptr<QByteArray> target) : data_(std::move(target)) {}
  bool writeOut(const char* src, qint64 n) override;
  void rewind() override { data_->clear(); }
  qint64 written() const override { return data_->size(); }
  const QByteArray& data() const { return *data_; }

private:
  std::shared_ptr<QByteArray> data_;
};

// Collects bytes in an array of its own, which stays unallocated until the first byte comes;
// rewinding empties it and keeps its memory for the bytes that come next. The array is the room it
// offers: it doubles when it is full.
class BufferByteOutput final : public ByteOutput {
public:
  void rewind() override { offerRoom(start(), start() + bytes_.size()); }
  qint64 written() const override { return room() ? room() - bytes_.constData() : 0; }
  // The bytes written, valid until the next write.
  QByteArrayView data() const { return {bytes_.constData(), written()}; }
  // Room for that many bytes at once, for an output about as long as one before it.
  void reserve(qsizetype size);
  // The bytes written, handed over without a copy; the output starts over empty.
  QByteArray take();

protected:
  bool writeOut(const char* src, qint64 n) override;

private:
  char* start() { return bytes_.isEmpty() ? nullptr : bytes_.data(); }
  // Its size is the room; the first written() bytes are the output's.
  QByteArray bytes_;
};

// Reads from an open device (a file) from its current position on.
class DeviceByteInput : public ByteInput {
public:
  explicit DeviceByteInput(QIODevice& device) : device_(device) {}
  qint64 read(char* dst, qint64 n) override;
  qint64 bytesLeft() const override;
  void rewind() override;

private:
  QIODevice& device_;
};

// Writes into an open device (a file); rewinding starts over (a file is emptied).
class DeviceByteOutput : public ByteOutput {
public:
  explicit DeviceByteOutput(QIODevice& device) : device_(device) {}
  bool writeOut(const char* src, qint64 n) override;
  void rewind() override;
  bool flush() override;

private:
  QIODevice& device_;
};
