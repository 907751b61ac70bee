#pragma once
// Reads barcodes back with independent decoders: zbarimg for linear symbols and QR codes, dmtxread
// for Data Matrix. A test whose decoder is not installed is skipped with a note.

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace symboldecoder {

inline bool HaveTool(const char* tool) {
  if (!QStandardPaths::findExecutable(tool).isEmpty())
    return true;
  std::printf("%s is not installed; the decode check is skipped\n", tool);
  return false;
}

// What the tool reads in the image file, one line per symbol; empty when it reads nothing.
inline QString DecodeFile(const QString& path, const QString& tool) {
  const QStringList arguments = tool == QLatin1String("zbarimg") ? QStringList{"--quiet", "--raw"} : QStringList{};
  // dmtxread stops at the first symbol. No time limit: a loaded machine only makes it slower.
  const QStringList first = tool == QLatin1String("dmtxread") ? QStringList{"-N1"} : QStringList{};
  if (path.isEmpty())
    return {};
  QProcess process;
  process.start(tool, arguments + first + QStringList{path});
  // Nothing is fed in: a tool that falls back on reading its input ends at once.
  process.closeWriteChannel();
  if (!process.waitForFinished(-1))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The image in a white margin, as printed labels have around a barcode.
inline QString Decode(const QImage& image, const QString& tool) {
  QTemporaryDir dir;
  const QString path = dir.filePath("symbol.png");
  QImage framed(image.width() + 80, image.height() + 80, QImage::Format_RGB32);
  framed.fill(Qt::white);
  QPainter(&framed).drawImage(40, 40, image);
  if (!framed.save(path))
    return {};
  return DecodeFile(path, tool);
}

// What the tool reads in the part of the image file (device pixels), as Decode frames it.
inline QString DecodeArea(const QString& path, const QRect& area, const QString& tool) {
  const QImage image(path);
  return image.isNull() ? QString() : Decode(image.copy(area), tool);
}

}  // namespace symboldecoder
