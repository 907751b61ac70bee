#pragma once
// Reads barcodes back with independent decoders: zbarimg for linear symbols and QR codes, dmtxread
// for Data Matrix, with pdftoppm turning printed PDF pages into images. A test first requires the
// tools it needs (REQUIRE_TOOL): where one is missing the test ends there, skipped with the tool's
// name, or failed under `make test` (Prerequisites.h), so that no decode check vanishes unseen.

#include "support/Prerequisites.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include <gtest/gtest.h>

namespace symboldecoder {

// Why the tool cannot run; empty when it is installed.
inline std::string MissingTool(const char* tool) {
  if (!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
    return {};
  return std::string(tool) + " is not installed (tools/packages.txt lists its package)";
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

// Ends the test (or its fixture's set-up) when the tool is missing; put the checks that need the
// tool after it.
#define REQUIRE_TOOL(tool)                                                                                 \
  do {                                                                                                     \
    if (const std::string missing_tool = symboldecoder::MissingTool(tool); !missing_tool.empty())          \
      NOT_AVAILABLE(missing_tool);                                                                         \
  } while (false)
