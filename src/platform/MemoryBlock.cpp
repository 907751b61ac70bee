/*
 * Creates and resizes shared zero-filled blocks, and writes streams into them at a position that
 * moves on with each write.
 */
#include "platform/MemoryBlock.h"

#include <algorithm>
#include <limits>

MemoryHandle MemoryBlock::allocate(qsizetype size) {
  return std::make_shared<MemoryBlock>(QByteArray(size, '\0'));
}

MemoryHandle MemoryBlock::fromBytes(const QByteArray& bytes) { return std::make_shared<MemoryBlock>(bytes); }

void MemoryBlock::resize(qsizetype size) {
  const qsizetype old = bytes_.size();
  bytes_.resize(size);
  if (size > old)
    std::fill(bytes_.begin() + old, bytes_.end(), '\0');
}

bool MemoryBlockOutput::writeOut(const char* src, qint64 n) {
  // Subtracting pos_ keeps the check itself from overflowing; a refused write changes neither
  // block nor position.
  if (n < 0 || n > std::numeric_limits<int>::max() - pos_)
    return false;
  if (pos_ + n > block_->size())
    block_->resize(pos_ + n);
  std::copy(src, src + n, block_->data() + pos_);
  pos_ += n;
  return true;
}
