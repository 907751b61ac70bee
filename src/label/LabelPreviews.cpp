// Preview pictures of a label: the label (or a stock's whole page) drawn into a bitmap of a given
// pixel size, kept whole and centred, and the preview records stored with label files.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/TDeskTop.h"
#include "database/TVoraCursor.h"
#include "functions/TSeekOperator.h"
#include "objects/TRectangle.h"
#include "outside/common/TIO.h"
#include "platform/ByteStream.h"
#include "platform/GdiObjects.h"
#include "platform/TBitmap.h"
#include "platform/TDib.h"
#include "platform/TMemoryDC.h"

#include <algorithm>
#include <cstring>

namespace {

// The preference "Variable View Mode": variable names, or sample values.
constexpr int kPreviewNamesMode = 0;
constexpr int kPreviewDataViewMode = 1;
// Pixels an anti-aliased edge touches beyond the drawing's own.
constexpr int kAntiAliasedEdge = 2;
// The system's 3-D face colour behind a single-label preview.
const TColor kPreviewFaceColor(240, 240, 240);

// The 16 colours of a stored preview.
const QList<QRgb>& StoredPreviewPalette() {
  static const QList<QRgb> palette = {
      qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),   qRgb(128, 128, 0),
      qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(128, 128, 128),
      qRgb(192, 192, 192), qRgb(255, 0, 0),     qRgb(0, 255, 0),   qRgb(255, 255, 0),
      qRgb(0, 0, 255),     qRgb(255, 0, 255),   qRgb(0, 255, 255), qRgb(255, 255, 255)};
  return palette;
}

// Writes the preview record: the size of the packed DIB and its bytes, or 0 without a picture.
void WritePreviewRecord(TIO& io, const std::unique_ptr<TDib>& dib) {
  const QByteArray packed = dib ? dib->ToPacked() : QByteArray();
  io.Write(static_cast<unsigned long>(packed.size()), nullptr);
  if (!packed.isEmpty())
    io.Write(packed.constData(), static_cast<long>(packed.size()), nullptr);
}

}  // namespace

TLSize TLabelPrivate::previewSource() const {
  return bStock ? TLSize(Settings.PhysPageSizeX, Settings.PhysPageSizeY) : TLSize(q().GetWidth(), q().GetHeight());
}

TRect TLabelPrivate::previewRect(int width, int height) const {
  const TLSize source = previewSource();
  // A label without an area has no proportions to keep.
  if (source.cx <= 0 || source.cy <= 0)
    return TRect(0, 0, width, height);
  const double fx = static_cast<double>(source.cx) / width;
  const double fy = static_cast<double>(source.cy) / height;
  if (fx > fy) {
    const int fitted = static_cast<int>(source.cy / fx);
    const int top = (height - fitted) / 2;
    return TRect(0, top, width, top + fitted);
  }
  const int fitted = static_cast<int>(source.cx / fy);
  const int left = (width - fitted) / 2;
  return TRect(left, 0, left + fitted, height);
}

std::unique_ptr<TDib> TLabel::GetPreviewDib(int width, int height, bool dataView, bool exactSize) {
  return d->storedDib(d->paintedPreview(width, height, dataView, exactSize));
}

QImage TLabelPrivate::paintedPreview(int width, int height, bool dataView, bool exactSize) {
  if (width <= 0 || height <= 0 || width > TLabel::kMaxPreviewSide || height > TLabel::kMaxPreviewSide)
    return {};
  const bool switchBack = dataView && DeskTop.nVariableViewMode != kPreviewDataViewMode;
  if (dataView) {
    if (!switchBack) {
      keepLookupsOpen();
      q().EndDataView();
    }
    LastDataViewMode = kPreviewNamesMode;
    DeskTop.nVariableViewMode = kPreviewDataViewMode;
    q().UpdateUnknownValues(nullptr, true, true);
  }
  TRect fitted = previewRect(width, height);
  if (!exactSize)
    fitted = TRect(0, 0, fitted.Width(), fitted.Height());
  const TSize bitmapSize = exactSize ? TSize(width, height) : TSize(fitted.Width() - 1, fitted.Height() - 1);
  QImage image;
  if (bitmapSize.cx > 0 && bitmapSize.cy > 0) {
    const TBitmap bitmap(bitmapSize.cx, bitmapSize.cy, 24);
    {
      TMemoryDC dc(bitmap, 96, 96);
      paintPreview(dc, fitted, exactSize ? TSize(width, height) : TSize(fitted.Width(), fitted.Height()), exactSize);
    }
    // Nothing paints into the bitmap once its context is gone: the picture shares its pixels.
    image = *bitmap.Surface();
  }
  if (switchBack) {
    DeskTop.nVariableViewMode = kPreviewNamesMode;
    q().UpdateUnknownValues(nullptr, true, true);
  }
  return image;
}

std::unique_ptr<TDib> TLabelPrivate::storedDib(const QImage& image) const {
  if (image.isNull())
    return nullptr;
  auto dib = std::make_unique<TDib>(q().IsSingleLabelPreview() ? TDib::FromImage(image)
                                                           : TDib::FromImage(image, StoredPreviewPalette()));
  if (dib->IsNull())
    return nullptr;
  return dib;
}

// Lookups the data view left on a selected record keep their cursor through the view's end.
void TLabelPrivate::keepLookupsOpen() {
  for (TOperator* op : Operators) {
    auto* lookup = dynamic_cast<TSeekOperator*>(op);
    if (lookup && lookup->Cursor && lookup->Cursor->bOpen &&
        lookup->Cursor->NavigationMode == TSeekOperator::SeekSelected)
      lookup->bReopen = lookup->bKeepOpen = true;
  }
}

// Draws the label at 1 dot per millimetre, zoomed so that it fills the area (the whole bitmap, or
// the fitted rectangle), with its origin at fitted's top-left.
void TLabelPrivate::paintPreview(TDC& dc, const TRect& fitted, const TSize& area, bool exactSize) {
  if (q().IsSingleLabelPreview()) {
    dc.SelectStockObject(Gdi::NULL_PEN);
    dc.SelectObject(TBrush(kPreviewFaceColor));
  } else {
    dc.SelectStockObject(Gdi::BLACK_BRUSH);
  }
  const int grow = exactSize ? 1 : 0;
  dc.Rectangle(TRect(0, 0, area.cx + grow, area.cy + grow));
  dc.RestoreObjects();
  withPreviewMapping(fitted, area, [&] { q().Paint(dc, TRect(0, 0, area.cx, area.cy)); });
}

// The transform, the offset and the preview flag are put back afterwards.
void TLabelPrivate::withPreviewMapping(const TRect& fitted, const TSize& area, const std::function<void()>& work) {
  const TLSize source = previewSource();
  const TXY savedXY = q().ScreenXY;
  const TPoint savedOffset = q().Offset;
  TXY* savedCurrent = q().CurrentXY;
  // One dot per millimetre and no view scrolling: label units map to zoom / 10000 pixels from Offset.
  q().ScreenXY.dDotsPerMmX = q().ScreenXY.dDotsPerMmY = 1.0;
  q().ScreenXY.logPixels = TSize(1, 1);
  int zoom = source.cx > 0 ? static_cast<int>(int64_t{area.cx} * 10000 / source.cx) : q().ScreenXY.nZoom;
  if (source.cy > 0)
    zoom = std::min(zoom, static_cast<int>(int64_t{area.cy} * 10000 / source.cy));
  q().ScreenXY.nZoom = zoom;
  q().Offset = TPoint(fitted.left, fitted.top);
  q().CurrentXY = &q().ScreenXY;
  bPreview = true;
  const auto restore = qScopeGuard([&] {
    bPreview = false;
    q().CurrentXY = savedCurrent;
    q().Offset = savedOffset;
    q().ScreenXY = savedXY;
  });
  work();
}

QImage TLabelPrivate::savedPreview() {
  return paintedPreview(kPreviewBigSize, kPreviewBigSize, false, true);
}

QImage TLabelPrivate::repaintedPreview(const QImage& kept, const QRect& area,
                                       const std::unordered_set<const TObject*>& objects) {
  const TBitmap bitmap = TBitmap::FromImage(kept, 24);
  {
    TMemoryDC dc(bitmap, 96, 96);
    dc.LimitTo(area);
    RepaintedObjects = &objects;
    const auto allObjects = qScopeGuard([&] { RepaintedObjects = nullptr; });
    paintPreview(dc, previewRect(kPreviewBigSize, kPreviewBigSize), TSize(kPreviewBigSize, kPreviewBigSize), true);
  }
  return *bitmap.Surface();
}

std::vector<QRect> TLabelPrivate::drawnInSavedPreview(const std::vector<const TObject*>& objects) {
  std::vector<QRect> drawn;
  drawn.reserve(objects.size());
  withPreviewMapping(previewRect(kPreviewBigSize, kPreviewBigSize), TSize(kPreviewBigSize, kPreviewBigSize), [&] {
    const TSize scroll = q().GetScrollerSize();
    for (const TObject* object : objects) {
      // Inverse areas reach a little beyond their rectangle, lines and frames by their thickness.
      TLRect area = object->GetRect();
      int32_t grow = kInverseMargin;
      const auto* shape = dynamic_cast<const TRectangle*>(object);
      if (shape)
        grow += static_cast<int32_t>(std::max({shape->ThicknessX, shape->ThicknessY, shape->RoundThickness, 0L}));
      area.Normalize();
      area.Inflate(grow, grow);
      const TRect device = q().GetCurrentXY().LPtoDP(area);
      const QRect r = QRect(QPoint(device.left - scroll.cx, device.top - scroll.cy),
                            QPoint(device.right - scroll.cx, device.bottom - scroll.cy))
                          .normalized();
      // Anti-aliased edges reach a pixel or two beyond; the letters of texts and barcodes, slanted
      // or wider than their advances, by less than a line's height: the smaller side.
      const int overhang = kAntiAliasedEdge + (shape ? 0 : std::min(r.width(), r.height()));
      drawn.push_back(r.adjusted(-overhang, -overhang, overhang, overhang));
    }
  });
  return drawn;
}

// The small record from the picture made smaller, the big one from the picture.
SavedPreviews::Records TLabelPrivate::previewRecords(const QImage& picture) const {
  MemoryByteOutput smallBytes, bigBytes;
  TIO smallIO, bigIO;
  smallIO.AttachOutStream(0, &smallBytes);
  bigIO.AttachOutStream(0, &bigBytes);
  writePreviewRecords(smallIO, bigIO, picture);
  smallIO.Close();
  bigIO.Close();
  return {smallBytes.data(), bigBytes.data()};
}

SavedPreviews::Records TLabelPrivate::previewRecords(const QImage& picture, const SavedPreviews::Records& kept, int top,
                                                     int bottom) const {
  const SavedPreviews::Records records{smallPreviewRecord(picture, kept.small, top, bottom),
                                       splicedPreviewRecord(picture.copy(0, top, picture.width(), bottom - top),
                                                            picture.height(), kept.big, top)};
  return records.small.isEmpty() || records.big.isEmpty() ? previewRecords(picture) : records;
}

// Each row of the small picture is made from three of the big one's (a third of its size exactly,
// across and down): the rows whose three changed are made again from those alone, as making the
// whole picture smaller gives them.
QByteArray TLabelPrivate::smallPreviewRecord(const QImage& picture, const QByteArray& kept, int top, int bottom) const {
  constexpr int kBigRows = kPreviewBigSize / TLabel::kPreviewSize;
  static_assert(kPreviewBigSize == kBigRows * TLabel::kPreviewSize);
  if (picture.width() != kPreviewBigSize || picture.height() != kPreviewBigSize)
    return {};
  const int first = top / kBigRows;
  const int last = (bottom + kBigRows - 1) / kBigRows;
  const QImage rows = picture.copy(0, first * kBigRows, picture.width(), (last - first) * kBigRows)
                          .scaled(TLabel::kPreviewSize, last - first, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return splicedPreviewRecord(rows, TLabel::kPreviewSize, kept, first);
}

// The DIB's rows stand last in the record, bottom row first: the rows given (from top on, of a
// picture height rows high) are converted, the others are the kept record's, as a whole conversion
// gives them.
QByteArray TLabelPrivate::splicedPreviewRecord(const QImage& rows, int height, const QByteArray& kept, int top) const {
  const std::unique_ptr<TDib> converted = storedDib(rows);
  if (!converted || !converted->IsBottomUp())
    return {};
  const qsizetype stride = converted->WidthBytes();
  const qsizetype firstRow = kept.size() - stride * height;
  if (firstRow < 0 || top < 0 || top + rows.height() > height)
    return {};
  QByteArray record = kept;
  for (int y = 0; y < rows.height(); ++y)
    std::memcpy(record.data() + firstRow + stride * (height - 1 - (top + y)), converted->ScanLine(y), stride);
  return record;
}

// The small picture is the big one made smaller: a save paints the label once.
void TLabelPrivate::writePreviewRecords(TIO& small, TIO& big, const QImage& picture) const {
  WritePreviewRecord(big, storedDib(picture));
  WritePreviewRecord(small, picture.isNull() ? nullptr
                                             : storedDib(picture.scaled(TLabel::kPreviewSize, TLabel::kPreviewSize,
                                                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

bool TLabel::SavePreview(TIO& io) {
  WritePreviewRecord(io, DeskTop.bSavePreview ? GetPreviewDib(kPreviewSize, kPreviewSize, false, true) : nullptr);
  return true;
}

bool TLabel::SavePreviews(TIO& small, TIO& big) {
  d->writePreviewRecords(small, big, DeskTop.bSavePreview ? d->savedPreview() : QImage());
  return true;
}
