/*
 * Moves detail text between byte arrays and caller-owned C buffers.
 */
#include "core/DetailText.h"

#include <cstring>

int PutDetailText(char* buffer, int size, const QByteArray& text) {
  if (!buffer || text.size() + 1 > size)
    return static_cast<int>(text.size());
  // The extra byte is the terminating zero QByteArray keeps.
  std::memcpy(buffer, text.constData(), static_cast<size_t>(text.size()) + 1);
  return 0;
}

QByteArray StartText(const char* buffer, bool append) { return append && buffer ? QByteArray(buffer) : QByteArray(); }
