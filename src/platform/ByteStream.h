#pragma once
// Sequential byte streams: the sources and sinks that typed streams read from and write to.
// Implementations here cover memory and Qt devices; the compound file hands out its own.

#include <QByteArray>
#include <QtGlobal>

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
  // False when the bytes could not all be written.
  virtual bool write(const char* src, qint64 n) = 0;
  // Starts over at the beginning.
  virtual void rewind() = 0;
  virtual bool flush() { return true; }
  // The bytes written since the start, or -1 where the output does not keep count.
  virtual qint64 written() const { return -1; }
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
  bool write(const char* src, qint64 n) override;
  void rewind() override { data_->clear(); }
  qint64 written() const override { return data_->size(); }
  const QByteArray& data() const { return *data_; }

private:
  std::shared_ptr<QByteArray> data_;
};

// Collects bytes in an array of its own, which stays unallocated until the first byte comes;
// rewinding empties it and keeps its memory for the bytes that come next.
class BufferByteOutput : public ByteOutput {
public:
  bool write(const char* src, qint64 n) override;
  // Resizing an array that holds nothing reallocates it (Qt treats the shared empty array as one
  // to detach), and most records leave most streams empty: those are left as they are.
  void rewind() override {
    if (!data_.isEmpty())
      data_.resize(0);
  }
  qint64 written() const override { return data_.size(); }
  const QByteArray& data() const { return data_; }

private:
  QByteArray data_;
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
  bool write(const char* src, qint64 n) override;
  void rewind() override;
  bool flush() override;

private:
  QIODevice& device_;
};
