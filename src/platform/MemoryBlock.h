#pragma once
// A movable block of memory in place of a Windows global memory block (GlobalAlloc with
// GMEM_MOVEABLE). Holders share the block through its handle; the block lives while any
// handle to it does. Resizing keeps the handle and the contents, new bytes are zero.

#include <QByteArray>

#include <memory>

class MemoryBlock;
using MemoryHandle = std::shared_ptr<MemoryBlock>;

class MemoryBlock {
public:
  // A zero-filled block of the given size.
  static MemoryHandle allocate(qsizetype size);
  static MemoryHandle fromBytes(const QByteArray& bytes);

  explicit MemoryBlock(QByteArray bytes) : bytes_(std::move(bytes)) {}

  qsizetype size() const { return bytes_.size(); }
  char* data() { return bytes_.data(); }
  const char* data() const { return bytes_.constData(); }
  const QByteArray& bytes() const { return bytes_; }
  void resize(qsizetype size);

private:
  QByteArray bytes_;
};

#include "platform/ByteStream.h"

// Writes into a memory block from its start, growing the block when the bytes pass its end.
// The block keeps its size otherwise; strip() cuts it to the bytes written.
class MemoryBlockOutput : public ByteOutput {
public:
  explicit MemoryBlockOutput(MemoryHandle block) : block_(std::move(block)) {}
  bool writeOut(const char* src, qint64 n) override;
  void rewind() override { pos_ = 0; }
  void strip() { block_->resize(pos_); }

private:
  MemoryHandle block_;
  qsizetype pos_ = 0;
};
