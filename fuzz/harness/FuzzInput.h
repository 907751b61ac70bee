#pragma once
// What the fuzz targets share: the set-up of the process (a Qt application without a display, a
// private home so that no target touches the settings of the user who runs it, quiet Qt messages),
// a scratch file for readers that take a path, and a cursor that takes choices from the front of
// the fuzz input.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// Once per process, from LLVMFuzzerInitialize (and by the seed maker).
void Initialize();

// Writes the bytes to a file of the given name in the process's scratch folder and gives its path;
// each call replaces the file.
QString WriteScratchFile(QByteArrayView bytes, const QString& name = QStringLiteral("input"));
// The process's scratch folder (removed when the process ends normally).
QString ScratchFolder();

// Takes bytes from the front of the input; past its end every number is 0 and every block empty.
class Input {
public:
  Input(const uint8_t* data, size_t size) : data_(reinterpret_cast<const char*>(data), qsizetype(size)) {}
  explicit Input(QByteArrayView data) : data_(data) {}

  bool AtEnd() const { return pos_ >= data_.size(); }
  uint8_t Byte();
  uint16_t Word();
  // At most n bytes.
  QByteArray Take(qsizetype n);
  QByteArray Rest();

private:
  QByteArrayView data_;
  qsizetype pos_ = 0;
};

// The numbered streams of a label stream in one input: chunks of a stream-number byte, a 32-bit
// little-endian length and the bytes. Chunks of one number are joined; numbers past the last
// stream and lengths past the input end the chunks.
constexpr int kStreamCount = 53;
using Streams = std::array<QByteArray, kStreamCount>;
Streams UnpackStreams(QByteArrayView packed);
QByteArray PackStreams(const Streams& streams);

}  // namespace fuzz
