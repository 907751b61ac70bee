#include "platform/ReadAtMost.h"

#include <QIODevice>

#include <algorithm>

namespace {

// What a device without a size is read in at first; later pieces grow with what was read.
constexpr qint64 kFirstPiece = 64 * 1024;

}  // namespace

QByteArray ReadAtMost(QIODevice& device, qint64 limit) {
  QByteArray bytes;
  const bool sized = !device.isSequential();
  // One byte beyond what the file holds shows whether it grew since its size was taken.
  qint64 piece = sized ? std::max<qint64>(device.size() - device.pos(), 0) + 1 : kFirstPiece;
  while (bytes.size() < limit) {
    const qsizetype start = bytes.size();
    const qint64 wanted = std::min<qint64>(piece, limit - start);
    // Exactly that: a resize alone would take room to grow, up to twice the file.
    bytes.reserve(start + wanted);
    bytes.resize(start + wanted);
    const qint64 read = device.read(bytes.data() + start, wanted);
    bytes.resize(start + std::max<qint64>(read, 0));
    // A short read of a file is its end; a pipe gives what it has and ends with nothing.
    if (read <= 0 || (sized && read < wanted))
      break;
    piece = std::max<qint64>(kFirstPiece, bytes.size());
  }
  return bytes;
}
