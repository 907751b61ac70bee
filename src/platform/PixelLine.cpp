#include "platform/PixelLine.h"

#include "platform/GdiPath.h"
#include "platform/GdiTypes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Walks the pixels of a figure's segments with the pen's place in its pattern, and hands on those
// inside the bounds in runs.
class PixelWalk {
public:
  PixelWalk(const std::vector<int>& pattern, const QRect& bounds, const std::function<void(const QRect&, bool)>& paint)
      : Bounds(bounds), Paint(paint) {
    for (size_t i = 0; i < pattern.size(); ++i)
      OnDash.insert(OnDash.end(), size_t(std::max(pattern[i], 1)), i % 2 == 0);
    SameAhead.resize(OnDash.size());
    for (size_t i = OnDash.size(); i-- > 0;)
      SameAhead[i] = i + 1 < OnDash.size() && OnDash[i + 1] == OnDash[i] ? SameAhead[i + 1] + 1 : 1;
  }
  ~PixelWalk() { Flush(); }

  // A figure starts its pattern afresh.
  void StartFigure() { Place = 0; }

  // The pixels from one point up to, not including, the other.
  void Segment(const TPoint& from, const TPoint& to) {
    if (from.y == to.y || from.x == to.x)
      Straight(from, to);
    else
      Slanted(from, to);
  }

  void Pixel(int x, int y) {
    if (Bounds.contains(x, y))
      Add(x, y, Dash());
    Advance(1);
  }

private:
  bool Dash() const { return OnDash.empty() || OnDash[Place]; }
  void Advance(long long pixels) {
    if (!OnDash.empty())
      Place = size_t((Place + pixels) % (long long)OnDash.size());
  }

  // A row or a column: only its pixels inside the bounds are walked, the pattern moved past the
  // others by their count.
  void Straight(const TPoint& from, const TPoint& to) {
    const bool row = from.y == to.y;
    const int start = row ? from.x : from.y, end = row ? to.x : to.y, across = row ? from.y : from.x;
    const int step = end > start ? 1 : -1;
    const long long count = std::llabs((long long)end - start);
    const int low = row ? Bounds.left() : Bounds.top(), high = row ? Bounds.right() : Bounds.bottom();
    if (across < (row ? Bounds.top() : Bounds.left()) || across > (row ? Bounds.bottom() : Bounds.right())) {
      Advance(count);
      return;
    }
    // The steps whose pixels lie between low and high.
    const long long toLow = (long long)(step > 0 ? low : high) - start;
    const long long first = std::max(0LL, toLow * step);
    const long long last = std::min(count, ((long long)(step > 0 ? high : low) - start) * step + 1);
    if (first >= last) {
      Advance(count);
      return;
    }
    Advance(first);
    Flush();
    // A run for each dash or gap, or one for a solid pen.
    for (long long i = first; i < last;) {
      const long long length = std::min(last - i, OnDash.empty() ? last : (long long)SameAhead[Place]);
      const int runStart = int(start + i * step), runEnd = int(start + (i + length - 1) * step);
      const int lowest = std::min(runStart, runEnd), highest = std::max(runStart, runEnd);
      Paint(row ? QRect(QPoint(lowest, across), QPoint(highest, across))
                : QRect(QPoint(across, lowest), QPoint(across, highest)),
            Dash());
      Advance(length);
      i += length;
    }
    Advance(count - last);
  }

  // Bresenham's line over all octants.
  void Slanted(const TPoint& from, const TPoint& to) {
    const long long dx = std::llabs((long long)to.x - from.x), dy = -std::llabs((long long)to.y - from.y);
    const int sx = from.x < to.x ? 1 : -1, sy = from.y < to.y ? 1 : -1;
    long long error = dx + dy;
    int x = from.x, y = from.y;
    while (x != to.x || y != to.y) {
      Pixel(x, y);
      const long long twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x += sx;
      }
      if (twice <= dx) {
        error += dx;
        y += sy;
      }
    }
  }

  // Grows the current run when the pixel continues it along its row or column.
  void Add(int x, int y, bool dash) {
    if (!Run.isEmpty() && dash == RunDash) {
      const bool inRow = Run.height() == 1 && y == Run.top() && (x == Run.right() + 1 || x == Run.left() - 1);
      const bool inColumn = Run.width() == 1 && x == Run.left() && (y == Run.bottom() + 1 || y == Run.top() - 1);
      if (inRow || inColumn) {
        Run |= QRect(x, y, 1, 1);
        return;
      }
    }
    Flush();
    Run = QRect(x, y, 1, 1);
    RunDash = dash;
  }
  void Flush() {
    if (!Run.isEmpty())
      Paint(Run, RunDash);
    Run = QRect();
  }

  std::vector<bool> OnDash;
  // For each place in the pattern, the pixels from there on that lie on the same dash or gap.
  std::vector<long long> SameAhead;
  size_t Place = 0;
  QRect Bounds;
  const std::function<void(const QRect&, bool)>& Paint;
  QRect Run;
  bool RunDash = true;
};

}  // namespace

void ForEachLinePixels(const GdiPath& figure, const std::vector<int>& pattern, const QRect& bounds,
                       const std::function<void(const QRect& run, bool dash)>& paint) {
  const auto curved = [](uint8_t type) { return (type & ~Gdi::PT_CLOSEFIGURE) == Gdi::PT_BEZIERTO; };
  std::optional<GdiPath> flat;
  if (std::any_of(figure.Types().begin(), figure.Types().end(), curved)) {
    flat = figure;
    flat->Flatten();
  }
  const std::vector<TPoint>& points = flat ? flat->Points() : figure.Points();
  const std::vector<uint8_t>& types = flat ? flat->Types() : figure.Types();
  PixelWalk walk(pattern, bounds, paint);
  for (size_t i = 0; i < points.size();) {
    // One figure: its move, its segments, and its closing segment or, open, its last point.
    walk.StartFigure();
    const TPoint start = points[i];
    bool closed = false;
    size_t j = i + 1;
    for (; j < points.size() && (types[j] & ~Gdi::PT_CLOSEFIGURE) != Gdi::PT_MOVETO; ++j) {
      walk.Segment(points[j - 1], points[j]);
      if (types[j] & Gdi::PT_CLOSEFIGURE) {
        walk.Segment(points[j], start);
        closed = true;
        ++j;
        break;
      }
    }
    // A figure that ends where it began adds no last point: a line of no length sets no pixel.
    if (!closed && !(points[j - 1] == start))
      walk.Pixel(points[j - 1].x, points[j - 1].y);
    i = j;
  }
}
