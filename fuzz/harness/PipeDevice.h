#pragma once
// Bytes read as from a named pipe: a device that is sequential, so that its reader cannot seek
// back and read it twice. The bytes must outlive the device.

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

class PipeDevice : public QIODevice {
public:
  explicit PipeDevice(const QByteArray& bytes) : Bytes(bytes) {}
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override { return Bytes.size() - Offset + QIODevice::bytesAvailable(); }

protected:
  qint64 readData(char* data, qint64 size) override {
    const qint64 count = std::min(size, Bytes.size() - Offset);
    if (count > 0)
      std::memcpy(data, Bytes.constData() + Offset, static_cast<size_t>(count));
    Offset += count;
    return count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

private:
  const QByteArray& Bytes;
  qint64 Offset = 0;
};
