#pragma once
// Reads back the text printed on a page with tesseract, which knows nothing of the program's
// fonts or layout: the area of the page is cut out, framed in white and scaled up to the resolution
// tesseract reads best, then read as a block of lines. The words read are compared with the words
// printed, any run of blanks and line breaks between them as one space, so that a wrong letter, a
// word left out or a paragraph cut after its first line fails, while where a line wraps does not
// matter. The journeys require the tool (REQUIRE_TOOL("tesseract")).

#include "support/SymbolDecoder.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace journeys {

// The words tesseract reads in the area of the page (dots), one space between each.
inline QString ReadPrintedText(const QImage& page, const QRect& area) {
  // A margin as around a printed text, and about 300 dots an inch from the printer's 203.
  constexpr int kMargin = 20;
  constexpr double kScale = 1.5;
  const QImage cut = page.copy(area & page.rect()).convertToFormat(QImage::Format_Grayscale8);
  QImage framed(cut.width() + 2 * kMargin, cut.height() + 2 * kMargin, QImage::Format_Grayscale8);
  framed.fill(Qt::white);
  QPainter(&framed).drawImage(kMargin, kMargin, cut);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("text.png"));
  if (!framed.scaled(framed.size() * kScale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(path))
    return {};
  QProcess process;
  // One thread: tesseract's threads only wait for each other on a machine whose cores are busy.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
  process.setProcessEnvironment(environment);
  process.start(QStringLiteral("tesseract"), {path, QStringLiteral("stdout"), QStringLiteral("--psm"), QStringLiteral("6")});
  process.closeWriteChannel();
  if (!process.waitForFinished(-1))
    return {};
  return QString::fromUtf8(process.readAllStandardOutput()).simplified();
}

// A text printed along the ellipse inscribed in the area (dots) laid out straight, for reading: the
// band along the ellipse from its left end clockwise over the top to its right end, its outer edge
// at the top of the strip, each dot taken from where the band puts it on the page. What the lower
// half holds (another object within the area) and what lies outside the area are left out.
inline QImage Unrolled(const QImage& page, const QRect& area) {
  // Of the radius, where the band begins outside the ellipse (a character may stand out of it
  // within the area) and where it ends inside.
  constexpr double kOuterShare = 1.15, kInnerShare = 0.3;
  const QPointF centre = QRectF(area).center();
  const double rx = area.width() / 2.0, ry = area.height() / 2.0;
  const int depth = int((kOuterShare - kInnerShare) * std::min(rx, ry));
  // The strip as long as the band's middle line.
  const int length = int(M_PI * (kOuterShare + kInnerShare) / 2 * std::max(rx, ry));
  QImage strip(length, depth, QImage::Format_RGB32);
  strip.fill(Qt::white);
  for (int y = 0; y < depth; ++y) {
    const double share = kOuterShare - double(y) / std::min(rx, ry);
    for (int x = 0; x < length; ++x) {
      const double angle = M_PI - M_PI * x / length;
      const QPoint at(int(std::lround(centre.x() + rx * share * std::cos(angle))),
                      int(std::lround(centre.y() - ry * share * std::sin(angle))));
      if (area.contains(at) && page.rect().contains(at))
        strip.setPixel(x, y, page.pixel(at));
    }
  }
  return strip;
}

// The text the area of the page shows is the text expected, word for word.
inline ::testing::AssertionResult PrintedTextIs(const QImage& page, const QRect& area, const QString& expected) {
  const QString read = ReadPrintedText(page, area);
  if (read == expected.simplified())
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the page reads \"" << read.toStdString() << "\" where \""
                                       << expected.simplified().toStdString() << "\" was printed";
}

// The text printed along the ellipse inscribed in the area of the page is the text expected.
inline ::testing::AssertionResult CurvedTextIs(const QImage& page, const QRect& area, const QString& expected) {
  const QImage strip = Unrolled(page, area);
  return PrintedTextIs(strip, strip.rect(), expected);
}

}  // namespace journeys
