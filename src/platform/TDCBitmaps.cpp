// Bitmap transfers of TDC: BitBlt, StretchBlt, StretchDIBits and PatBlt with the raster operations
// of Windows on raster targets, and their nearest blend modes on vector targets (PDF, printers).

#include "platform/TDC.h"

#include "platform/TDib.h"

#include <QPaintEngine>

#include <algorithm>

namespace {

// Keeps the darkest (BLACKONWHITE) or lightest (WHITEONBLACK) pixel of each block when shrinking, so
// that thin lines survive; COLORONCOLOR drops rows and columns; HALFTONE averages.
QImage Stretch(const QImage& src, int w, int h, int mode) {
  if (src.width() == w && src.height() == h)
    return src;
  if (mode == Gdi::HALFTONE)
    return src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const bool shrinks = w < src.width() || h < src.height();
  if (!shrinks || (mode != Gdi::BLACKONWHITE && mode != Gdi::WHITEONBLACK))
    return src.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
  const bool keepDark = mode == Gdi::BLACKONWHITE;
  QImage out(w, h, QImage::Format_RGB32);
  const int sw = src.width(), sh = src.height();
  for (int y = 0; y < h; ++y) {
    // Block y covers source rows y0 to y1 - 1. Shrinking 10 rows to 4 gives the blocks 0-1, 2-4,
    // 5-6 and 7-9, so no row is skipped or counted twice. The product is formed in 64 bits because
    // y * sh can exceed an int.
    const int y0 = static_cast<int>(static_cast<int64_t>(y) * sh / h);
    // One axis may grow while the other shrinks. Then both bounds can round to the same row, as
    // for 2 rows to 5 at y = 1, and without the max the block would be empty and the start value
    // of r, g and b would be written.
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<int64_t>(y + 1) * sh / h));
    auto* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const int x0 = static_cast<int>(static_cast<int64_t>(x) * sw / w);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<int64_t>(x + 1) * sw / w));
      int r = keepDark ? 255 : 0, g = r, b = r;
      for (int sy = y0; sy < y1 && sy < sh; ++sy) {
        const auto* row = reinterpret_cast<const QRgb*>(src.constScanLine(sy));
        for (int sx = x0; sx < x1 && sx < sw; ++sx) {
          const QRgb p = row[sx];
          // Channels are compared separately, so the result can be a colour that no pixel of the
          // block has: red next to blue, kept dark, gives black.
          r = keepDark ? std::min(r, qRed(p)) : std::max(r, qRed(p));
          g = keepDark ? std::min(g, qGreen(p)) : std::max(g, qGreen(p));
          b = keepDark ? std::min(b, qBlue(p)) : std::max(b, qBlue(p));
        }
      }
      dst[x] = qRgb(r, g, b);
    }
  }
  return out;
}

}  // namespace

// Sets the composition mode for rop on p, or returns false and leaves the mode alone if the
// operation is not known. The mode stays on the painter, so callers put save and restore around
// it.
bool TDC::ApplyRop(QPainter& p, uint32_t rop) const {
  using CM = QPainter::CompositionMode;
  const bool raster = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
  const bool blends = p.paintEngine() && p.paintEngine()->hasFeature(QPaintEngine::BlendModes);
  // An engine without raster operations takes the blend mode; one with neither draws plainly over
  // the target.
  auto pick = [&](CM rasterMode, CM blendMode) {
    p.setCompositionMode(raster ? rasterMode : (blends ? blendMode : CM::CompositionMode_SourceOver));
  };
  switch (rop) {
  case Gdi::SRCCOPY:
  case Gdi::PATCOPY:
    p.setCompositionMode(CM::CompositionMode_SourceOver);
    return true;
  case Gdi::SRCAND:
    // Multiply agrees with AND at the extremes: white in the source keeps the target, black gives
    // black.
    pick(CM::RasterOp_SourceAndDestination, CM::CompositionMode_Multiply);
    return true;
  case Gdi::SRCPAINT:
    pick(CM::RasterOp_SourceOrDestination, CM::CompositionMode_Lighten);
    return true;
  case Gdi::SRCINVERT:
  case Gdi::PATINVERT:
  case Gdi::DSTINVERT:
    // DSTINVERT has no source of its own, so PatBlt paints white in this mode: 0x30 XOR 0xFF is
    // 0xCF, and the difference 0xFF - 0x30 is 0xCF too.
    pick(CM::RasterOp_SourceXorDestination, CM::CompositionMode_Difference);
    return true;
  case Gdi::NOTSRCCOPY:
    pick(CM::RasterOp_NotSource, CM::CompositionMode_SourceOver);
    return true;
  case Gdi::SRCERASE:
    pick(CM::RasterOp_SourceAndNotDestination, CM::CompositionMode_SourceOver);
    return true;
  case Gdi::NOTSRCERASE:
    pick(CM::RasterOp_NotSourceAndNotDestination, CM::CompositionMode_SourceOver);
    return true;
  case Gdi::MERGEPAINT:
    pick(CM::RasterOp_NotSourceOrDestination, CM::CompositionMode_SourceOver);
    return true;
  default:
    return false;
  }
}

QImage TDC::ToDeviceColours(QImage image, BlitSource kind, TColor sourceBk) const {
  const bool sourceMono = kind == BlitSource::Monochrome;
  if (!IsMonochrome() && !sourceMono)
    return image;
  if (IsMonochrome() && kind == BlitSource::Picture && state_.stretchMode == Gdi::HALFTONE) {
    // Pictures on a monochrome device in halftone mode are dithered, as printers do with photos.
    return image.convertToFormat(QImage::Format_Grayscale8)
        .convertToFormat(QImage::Format_Mono, Qt::DiffuseDither)
        .convertToFormat(QImage::Format_RGB32);
  }
  // Monochrome to colour: 0 bits take the text colour, 1 bits the background colour. A device
  // bitmap onto monochrome: its background colour becomes white, everything else black. A picture
  // onto monochrome: the light colours become white.
  const QRgb fore = state_.textColor.ToQColor().rgb(), back = state_.bkColor.ToQColor().rgb();
  const QRgb key = sourceBk.ToQColor().rgb() & 0xFFFFFF;
  const QRgb white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
  for (int y = 0; y < image.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // The threshold also sorts pixels that are neither black nor white: pure red has a qGray of
      // 87 and counts as a 0 bit.
      if (sourceMono && !IsMonochrome())
        row[x] = qGray(row[x]) >= 128 ? back : fore;
      else if (kind == BlitSource::DeviceBitmap)
        row[x] = (row[x] & 0xFFFFFF) == key ? white : black;
      else
        row[x] = qGray(row[x]) >= 128 ? white : black;
    }
  }
  return image;
}

// Cuts src out of source, stretches it, fits its colours to the device and draws it with rop. src
// is upright and in pixels of the image; mirroring is asked for through dst, whose corners may
// come in either order.
bool TDC::Blit(const TRect& dst, const QImage& source, const QRect& src, uint32_t rop, BlitSource kind,
               TColor sourceBk) {
  QPainter* p = painter();
  if (!p || source.isNull() || src.width() <= 0 || src.height() <= 0)
    return false;
  const TPoint a = ToDevice(TopLeft(dst)), b = ToDevice(BottomRight(dst));
  const int w = b.x - a.x, h = b.y - a.y;
  if (w == 0 || h == 0)
    return true;
  // The copy keeps the recolouring below away from the source and lets a context be copied onto
  // itself. RGB32 is required because Stretch and ToDeviceColours read the rows as QRgb.
  QImage image = source.copy(src).convertToFormat(QImage::Format_RGB32);
  // The signs of w and h carry the mirroring. With a.x = 100 and b.x = 40, w is -60: the image is
  // scaled to 60 pixels, flipped and drawn at x = 40.
  image = Stretch(image, std::abs(w), std::abs(h), state_.stretchMode).mirrored(w < 0, h < 0);
  // This follows the stretch because HALFTONE mixes tones, which a monochrome device must not
  // receive.
  image = ToDeviceColours(std::move(image), kind, sourceBk);
  p->save();
  ApplyClip(*p);
  p->setRenderHint(QPainter::SmoothPixmapTransform, false);
  const bool known = ApplyRop(*p, rop);
  if (known)
    p->drawImage(QPoint(std::min(a.x, b.x), std::min(a.y, b.y)), image);
  p->restore();
  return known;
}

bool TDC::BitBlt(const TRect& dst, const TDC& source, const TPoint& src, uint32_t rop) {
  const TRect srcRect = RectAt(src, SizeOf(dst));
  return StretchBlt(dst, source, srcRect, rop);
}

bool TDC::StretchBlt(const TRect& dst, const TDC& source, const TRect& src, uint32_t rop) {
  const QImage* image = source.RasterImage();
  // Without source pixels PatBlt can still serve the operations that need none; it returns false
  // for the others.
  if (!image)
    return PatBlt(dst, rop);
  const TPoint a = source.ToDevice(TopLeft(src)), b = source.ToDevice(BottomRight(src));
  const QRect from = ToQRect(Normalized(TRect(a.x, a.y, b.x, b.y)));
  // A mirrored source mirrors the destination once more.
  TRect to = dst;
  // Blit gets its source rectangle in normal order, so the mirroring moves to the target here. If
  // both were mirrored, the swap cancels out and the picture is upright.
  if (b.x < a.x)
    std::swap(to.left, to.right);
  if (b.y < a.y)
    std::swap(to.top, to.bottom);
  if (rop == Gdi::PATCOPY || rop == Gdi::PATINVERT || rop == Gdi::DSTINVERT || rop == Gdi::BLACKNESS ||
      rop == Gdi::WHITENESS)
    return PatBlt(dst, rop);
  return Blit(to, *image, from, rop, source.IsMonochrome() ? BlitSource::Monochrome : BlitSource::DeviceBitmap,
              source.GetBkColor());
}

bool TDC::StretchDIBits(const TRect& dst, const TRect& src, const TDib& dib, uint32_t rop) {
  if (dib.IsNull())
    return false;
  const QRect norm = ToQRect(Normalized(src));
  // Bottom-up DIBs count source rows from the bottom.
  const int top = dib.IsBottomUp() ? dib.Height() - norm.top() - norm.height() : norm.top();
  // For a bottom-up DIB 100 rows high, source rows 10 to 29 give top = 100 - 10 - 20 = 70, so rows
  // 70 to 89 of the image are taken.
  const QRect from(norm.left(), top, norm.width(), norm.height());
  // The colour table gives the colours, also those of a monochrome DIB.
  return Blit(dst, dib.ToImage(), from, rop, BlitSource::Picture, TColor::White);
}

bool TDC::DrawImage(const TRect& dst, const QImage& image, uint32_t rop) {
  return Blit(dst, image, image.rect(), rop, BlitSource::Picture, TColor::White);
}

// Fills with the operations that need no source image. Any other code reaches the default case,
// draws nothing and returns false.
bool TDC::PatBlt(const TRect& rect, uint32_t rop) {
  QPainter* p = painter();
  if (!p)
    return false;
  const QRect d = ToQRect(DeviceRect(rect));
  p->save();
  ApplyClip(*p);
  bool done = true;
  switch (rop) {
  case Gdi::BLACKNESS:
    p->fillRect(d, Qt::black);
    break;
  case Gdi::WHITENESS:
    p->fillRect(d, Qt::white);
    break;
  case Gdi::DSTINVERT:
    ApplyRop(*p, rop);
    p->fillRect(d, Qt::white);
    break;
  case Gdi::PATCOPY:
  case Gdi::PATINVERT:
    ApplyRop(*p, rop);
    p->fillRect(d, DeviceBrush(state_.brush));
    break;
  default:
    done = false;
  }
  p->restore();
  return done;
}

bool TDC::RenderInto(const TRect& dst, const std::function<void(QPainter&, const QRectF&)>& draw) {
  QPainter* p = painter();
  if (!p)
    return false;
  const TRect box = Normalized(dst);
  if (IsEmpty(box))
    return true;
  const QRectF target(box.left, box.top, box.Width(), box.Height());
  p->save();
  ApplyClip(*p);
  // Drawn in logical units through the context's whole transform, so that mapping and world transform
  // (turns included) apply to the picture.
  QTransform toDevice = Transform();
  if (dst.right < dst.left || dst.bottom < dst.top) {
    const QPointF centre = target.center();
    // Qt applies the left factor first: the centre moves to the origin, the axis flips, and the
    // centre moves back before the mapping to the device. In a target from 10 to 30, x = 12
    // becomes -8, 8 and then 28.
    toDevice = QTransform::fromTranslate(-centre.x(), -centre.y()) *
               QTransform::fromScale(dst.right < dst.left ? -1 : 1, dst.bottom < dst.top ? -1 : 1) *
               QTransform::fromTranslate(centre.x(), centre.y()) * toDevice;
  }
  // The clip is set before this line because Qt fixes a clip in the coordinates valid at that
  // moment; the new transform then leaves it in place.
  p->setTransform(toDevice);
  draw(*p, target);
  p->restore();
  return true;
}
