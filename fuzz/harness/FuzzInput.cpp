/*
 * Prepares the process for Qt and turns raw fuzz bytes into numbers, blocks, files and numbered
 * streams. One temporary folder, created on first use, holds both the redirected settings homes
 * and the scratch files. Input only moves forward over bytes it does not own, so they must outlive
 * it.
 */
#include "harness/FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>

#include <cstdlib>

namespace fuzz {
namespace {

QTemporaryDir& Scratch() {
  static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tandrel-fuzz-XXXXXX"));
  return dir;
}

void Quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

void Initialize() {
  // The application lives as long as the process: destroyed among the other statics at exit, it
  // would outlive what it depends on.
  static QGuiApplication* app = nullptr;
  if (app)
    return;
  // The platform name has to be set before the application is constructed, which is when Qt reads
  // it.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const QString home = Scratch().path();
  for (const char* var : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME"})
    setenv(var, QFile::encodeName(home + "/" + QString::fromLatin1(var)).constData(), 1);
  qInstallMessageHandler(Quiet);
  // QGuiApplication keeps referring to argc and argv, so they are static to last as long as it
  // does.
  static int argc = 1;
  static char name[] = "tandrel-fuzz";
  static char* argv[] = {name, nullptr};
  app = new QGuiApplication(argc, argv);
}

QString ScratchFolder() { return Scratch().path(); }

QString WriteScratchFile(QByteArrayView bytes, const QString& name) {
  const QString path = Scratch().filePath(name);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
    abort();  // the harness itself is broken, not the reader
  return path;
}

uint8_t Input::Byte() { return AtEnd() ? 0 : static_cast<uint8_t>(data_[pos_++]); }

uint16_t Input::Word() {
  const uint16_t low = Byte();
  // Low byte first: 0x34 then 0x12 gives 0x1234. A lone last byte gets a high byte of 0.
  return static_cast<uint16_t>(low | (Byte() << 8));
}

QByteArray Input::Take(qsizetype n) {
  const qsizetype count = std::min(n, data_.size() - pos_);
  const QByteArray taken(data_.data() + pos_, count);
  pos_ += count;
  return taken;
}

QByteArray Input::Rest() { return Take(data_.size() - pos_); }

Streams UnpackStreams(QByteArrayView packed) {
  Streams streams;
  qsizetype pos = 0;
  while (pos + 5 <= packed.size()) {
    const int number = static_cast<uint8_t>(packed[pos]);
    const quint32 length = qFromLittleEndian<quint32>(packed.data() + pos + 1);
    pos += 5;
    // The length is compared in 64 bits with what is left, so a huge value cannot wrap. Chunks
    // joined before the bad one are kept.
    if (number >= kStreamCount || length > quint64(packed.size() - pos))
      break;
    streams[number] += packed.sliced(pos, length).toByteArray();
    pos += length;
  }
  return streams;
}

QByteArray PackStreams(const Streams& streams) {
  QByteArray packed;
  for (int n = 0; n < kStreamCount; ++n) {
    // Empty streams take no chunk; UnpackStreams leaves them empty anyway.
    if (streams[n].isEmpty())
      continue;
    packed += char(n);
    char length[4];
    qToLittleEndian(quint32(streams[n].size()), length);
    packed += QByteArray(length, 4) + streams[n];
  }
  return packed;
}

}  // namespace fuzz
