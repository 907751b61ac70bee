/*
 * Turns a job stream into records and back. read() checks the signature, then walks the records by
 * their length fields and gives either the whole list or nothing, so one bad record refuses the
 * stream. Writer puts out the same layout: open() writes the signature, packet() and page() add
 * records through record(), and close() ends the file. A failed write is only remembered on the
 * way, so close() is where the caller learns of it.
 */
#include "outside/labelprinter/JobStream.h"

#include "outside/labelprinter/DriverText.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace JobStream {

namespace {

constexpr int kRecordHead = 5;  // kind byte, 32-bit length
constexpr int kRasterHead = 8;  // width, height

int rowBytes(int width) { return (width + 7) / 8; }

QByteArray le32(uint32_t value) {
  char raw[4];
  qToLittleEndian(value, raw);
  return QByteArray(raw, 4);
}

uint32_t readLe32(const char* at) { return qFromLittleEndian<uint32_t>(at); }

// Returns false so that a bool function can note its reason and leave in one statement; error may
// be null when the caller does not want the reason.
bool fail(QString* error, const QString& reason) {
  if (error)
    *error = reason;
  return false;
}

std::optional<QImage> raster(const char* at, qsizetype size, QString* error) {
  if (size < kRasterHead) {
    fail(error, QStringLiteral("a raster record shorter than its head"));
    return std::nullopt;
  }
  const uint32_t width = readLe32(at), height = readLe32(at + 4);
  if (width == 0 || height == 0 || width > kMaxRasterDots || height > kMaxRasterDots) {
    fail(error, QStringLiteral("a raster of %1 x %2 dots").arg(width).arg(height));
    return std::nullopt;
  }
  const int stride = rowBytes(static_cast<int>(width));
  // The body must fill its packed rows exactly: 9 x 2 dots take 2 bytes a row, so 4 bytes after
  // the head. The bounds above keep the product within 2500 * 20000 bytes.
  if (size - kRasterHead != static_cast<qsizetype>(stride) * height) {
    fail(error, QStringLiteral("a raster of %1 x %2 dots in %3 bytes").arg(width).arg(height).arg(size - kRasterHead));
    return std::nullopt;
  }
  QImage page(static_cast<int>(width), static_cast<int>(height), QImage::Format_Mono);
  page.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  // QImage pads its rows to 4 bytes while the stream's rows are packed, so they cannot be copied
  // as one block.
  for (uint32_t y = 0; y < height; ++y)
    std::memcpy(page.scanLine(static_cast<int>(y)), at + kRasterHead + static_cast<qsizetype>(y) * stride, stride);
  return page;
}

// The page as 1-bit rows, a set bit dark.
QByteArray rows(const QImage& page) {
  QImage mono = page.format() == QImage::Format_Mono ? page : page.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  // A 1-bit image may give either bit value the dark colour. When colour 0 is the dark one the
  // rows are flipped below; an image without a colour table is taken as it stands.
  const bool darkIsOne = mono.colorCount() < 1 || qGray(mono.color(0)) >= 128;
  const int stride = rowBytes(mono.width());
  QByteArray out(static_cast<qsizetype>(stride) * mono.height(), '\0');
  for (int y = 0; y < mono.height(); ++y) {
    char* row = out.data() + static_cast<qsizetype>(y) * stride;
    std::memcpy(row, mono.constScanLine(y), stride);
    if (!darkIsOne)
      for (int i = 0; i < stride; ++i)
        row[i] = static_cast<char>(~row[i]);
    // The pad bits of a row's last byte stay clear.
    if (mono.width() % 8 != 0)
      row[stride - 1] = static_cast<char>(row[stride - 1] & (0xFF << (8 - mono.width() % 8)));
  }
  return out;
}

}  // namespace

std::optional<QList<Record>> read(const QByteArray& bytes, QString* error) {
  if (bytes.size() > kMaxStreamBytes) {
    fail(error, QStringLiteral("a job stream of %1 bytes is too large").arg(bytes.size()));
    return std::nullopt;
  }
  if (bytes.size() < qsizetype(sizeof kSignature) || std::memcmp(bytes.constData(), kSignature, sizeof kSignature) != 0) {
    fail(error, QStringLiteral("not a job stream"));
    return std::nullopt;
  }
  QList<Record> records;
  qsizetype at = sizeof kSignature;
  while (at < bytes.size()) {
    if (bytes.size() - at < kRecordHead) {
      fail(error, QStringLiteral("a record cut short at byte %1").arg(at));
      return std::nullopt;
    }
    const char kind = bytes[at];
    const uint32_t length = readLe32(bytes.constData() + at + 1);
    at += kRecordHead;
    // The length is compared with the bytes left instead of being added to the position, so a huge
    // value cannot overflow. After this check the payload lies wholly inside the stream.
    if (length > static_cast<uint64_t>(bytes.size() - at)) {
      fail(error, QStringLiteral("a record of %1 bytes with %2 left").arg(length).arg(bytes.size() - at));
      return std::nullopt;
    }
    Record record;
    record.kind = kind;
    if (kind == kPacket) {
      record.packet = bytes.mid(at, length);
    } else if (kind == kRaster) {
      auto page = raster(bytes.constData() + at, length, error);
      if (!page)
        return std::nullopt;
      record.page = std::move(*page);
    } else {
      fail(error, QStringLiteral("an unknown record kind %1 at byte %2").arg(static_cast<int>(static_cast<uint8_t>(kind))).arg(at - kRecordHead));
      return std::nullopt;
    }
    records.append(std::move(record));
    at += length;
  }
  return records;
}

std::optional<QList<Record>> readFile(const QString& path, QString* error) {
  const auto bytes = DriverText::readBounded(path, kMaxStreamBytes, "a job stream", error);
  return bytes ? read(*bytes, error) : std::nullopt;
}

Writer::~Writer() { close(nullptr); }

bool Writer::open(const QString& path, QString* error) {
  // A file still open from an earlier call is closed first, and a failure in it goes unreported.
  close(nullptr);
  const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0)
    return fail(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  file_ = ::fdopen(fd, "wb");
  if (!file_) {
    ::close(fd);
    return fail(error, QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(std::strerror(errno))));
  }
  path_ = path;
  failed_ = false;
  // Kind 0 stands for bytes without a record head, which only the signature uses.
  record(0, QByteArray(kSignature, sizeof kSignature), nullptr, 0);
  return true;
}

void Writer::record(char kind, const QByteArray& head, const char* bytes, qsizetype size) {
  if (!file_)
    return;
  QByteArray out;
  if (kind != 0)
    out = QByteArray(1, kind) + le32(static_cast<uint32_t>(head.size() + size));
  out += head;
  // Once a write has failed, the short circuit skips the later ones, so nothing is appended after
  // a gap.
  failed_ = failed_ || std::fwrite(out.constData(), 1, out.size(), file_) != static_cast<size_t>(out.size()) ||
            (size > 0 && std::fwrite(bytes, 1, size, file_) != static_cast<size_t>(size));
}

void Writer::packet(std::span<const uint8_t> bytes) {
  record(kPacket, {}, reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void Writer::page(const QImage& page) {
  if (!file_)
    return;
  const QByteArray body = rows(page);
  record(kRaster, le32(page.width()) + le32(page.height()), body.constData(), body.size());
}

bool Writer::close(QString* error) {
  if (!file_)
    return true;
  const bool written = std::fflush(file_) == 0 && !failed_;
  // Kept here because fclose() may change errno before the message is made.
  const int reason = errno;
  const bool closed = std::fclose(file_) == 0;
  // Cleared even on failure, so a second close(), such as the destructor's, does nothing and
  // returns true.
  file_ = nullptr;
  if (!written || !closed)
    return fail(error, QStringLiteral("%1: %2").arg(path_, QString::fromLocal8Bit(std::strerror(written ? errno : reason))));
  return true;
}

}  // namespace JobStream
