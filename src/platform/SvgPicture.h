#pragma once
// SVG documents read and drawn (the Windows metafiles, which libwmf and libemf2svg turn into SVG) and
// written (the clipboard's vector picture). Qt Svg does both in the module libtandrel_svg.so beside the
// program (SvgModule.cpp), which the first picture read or written loads: a label job without a
// metafile neither loads Qt Svg nor relocates it. A missing module is written to the platform log and
// reads no picture and writes none.

#include <QByteArray>
#include <QRectF>
#include <QSize>

#include <memory>

class QIODevice;
class QPaintDevice;
class QPainter;
class QString;

class SvgPicture {
public:
  virtual ~SvgPicture() = default;

  // The picture of an SVG document; null when the document does not read or the module cannot be loaded.
  static std::unique_ptr<SvgPicture> Read(const QByteArray& svg);

  // The size the document gives itself, in its own units.
  virtual QSize DefaultSize() const = 0;
  // Draws the document stretched into the painter's rectangle.
  virtual void Render(QPainter& painter, const QRectF& target) = 0;
};

// A paint device of `pixels` at `dpi` whose drawing is written to `output` as an SVG document titled
// `title` when its painter ends; null when the module cannot be loaded.
std::unique_ptr<QPaintDevice> SvgWriter(QIODevice* output, QSize pixels, int dpi, const QString& title);

// The module's entry points, looked up by their names; each result is the caller's.
using SvgReadEntry = SvgPicture* (*)(const QByteArray& svg);
using SvgWriterEntry = QPaintDevice* (*)(QIODevice* output, QSize pixels, int dpi, const QString& title);
inline constexpr char kSvgReadEntry[] = "tandrel_svg_read";
inline constexpr char kSvgWriterEntry[] = "tandrel_svg_writer";
// The module's file name, in the program's folder.
inline constexpr char kSvgModule[] = "libtandrel_svg.so";
