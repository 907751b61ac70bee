#pragma once
// The job stream of the virtual label printer: the bytes a label printer would get over its wire,
// which the driver writes when a document prints to a file. A signature, then records: each
// PASSTHROUGH packet as received and each page's drawing as a 1-bit raster. docs/printers.md lays
// out the bytes.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <cstdio>
#include <optional>
#include <span>

namespace JobStream {

inline constexpr char kSignature[8] = {'T', 'N', 'D', 'J', 'O', 'B', '1', '\n'};
inline constexpr char kPacket = 'P';
inline constexpr char kRaster = 'R';
// The reader's bounds: a stream no larger than this, a raster no wider or longer than a label
// printer's page.
inline constexpr qsizetype kMaxStreamBytes = 256 * 1024 * 1024;
inline constexpr int kMaxRasterDots = 20000;

struct Record {
  char kind = kPacket;
  QByteArray packet;  // a packet's bytes
  QImage page;        // a raster as a 1-bit image (colour 1 is dark)
};

// The records of a stream; nullopt with the reason in error for bytes that are not one.
std::optional<QList<Record>> read(const QByteArray& bytes, QString* error);
// The same for a file, which is refused unread when larger than the bound.
std::optional<QList<Record>> readFile(const QString& path, QString* error);

// Writes a stream into a file opened for it: buffered, the file given up at close.
class Writer {
public:
  Writer() = default;
  ~Writer();
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Creates or empties the file (never following a link at its place) and writes the signature.
  bool open(const QString& path, QString* error);
  bool isOpen() const { return file_ != nullptr; }
  void packet(std::span<const uint8_t> bytes);
  // A page as a 1-bit raster: dark where the page is darker than middle grey.
  void page(const QImage& page);
  // Flushes and closes; false with the file and the reason when a write failed on the way.
  bool close(QString* error);

private:
  void record(char kind, const QByteArray& head, const char* bytes, qsizetype size);

  std::FILE* file_ = nullptr;
  QString path_;
  bool failed_ = false;
};

}  // namespace JobStream
