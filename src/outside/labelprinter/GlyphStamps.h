#pragma once
// The dark dots of a resident font's glyphs, each drawn alone once and kept to make up later lines
// of the font. A line's glyphs are drawn one after another, each blended on its own dots: where no
// two glyphs touch one dot, the line's dark dots are its glyphs' dark dots, so a text that changes
// from label to label (a counter, a looked-up name) costs no drawing once its glyphs are known. A
// line whose glyphs share a dot is left to the caller to draw whole.

#include "outside/labelprinter/MonoPage.h"

#include <QGlyphRun>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class GlyphStamps {
public:
  // A resident font's stand-in face at a height in dots.
  struct Face {
    QString family;
    int height = 0;
    bool bold = false, italic = false;
    bool operator==(const Face&) const = default;
    friend size_t qHash(const Face& face, size_t seed = 0) {
      return qHashMulti(seed, face.family, face.height, face.bold, face.italic);
    }
  };
  // Draws the glyphs of the run as the line draws its own, on a page whose coordinates are the
  // printer's page's.
  using Draw = std::function<void(QPainter&, const QGlyphRun&)>;

  // The line's dots over the area (inside the page) in dark ink of the colour, its glyphs' pens at
  // origin + their positions on the page; nothing when two glyphs touch one dot or a glyph cannot
  // be drawn alone.
  std::optional<MonoPage::Stamp> compose(const Face& face, QRgb color, const QGlyphRun& line, QPointF origin,
                                         const QRect& area, const Draw& draw);

private:
  // A glyph's dots around its pen's whole dot: those its drawing touches and the dark ones, a row
  // of bytes for every row of its box between a zero byte before and one after, the first bit of
  // the second byte the box's left dot.
  struct Glyph {
    QRect box;  // relative to the pen's whole dot
    int rowBytes = 0;
    std::vector<uchar> touched, dark;
  };
  // The glyph drawn alone with its pen at the point; nothing when its drawing reaches the edge of
  // the box drawn.
  static std::optional<Glyph> drawAlone(const QRawFont& raw, quint32 index, QPointF pen, QPointF position,
                                        const Draw& draw);
  // Sets the glyph's bits on the rows of bytes from the dot (may lie left of the rows); false when
  // a dot it touches was touched.
  bool place(const Glyph& glyph, QPoint at, int rowBytes, int rows);

  // The glyphs by face and colour, then by index and the pen's place inside its dot in 1/128 dot.
  struct FaceInk {
    Face face;
    QRgb color;
    bool operator==(const FaceInk&) const = default;
    friend size_t qHash(const FaceInk& key, size_t seed) { return qHashMulti(seed, key.face, key.color); }
  };
  static constexpr int kMaxFaces = 16, kMaxGlyphs = 1024;  // each table is emptied when full
  QHash<FaceInk, QHash<quint64, std::optional<Glyph>>> faces_;
  // The line's rows being made up: the dots touched and the dark ones.
  std::vector<uchar> touched_, dark_;
};
