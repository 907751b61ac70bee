// The page under a label's objects in the design view: the paper with its shadow, the labels across
// and down (the first in the label colour), the edges of the printable area, the lock sign of a
// locked design, the RFID tag placeholder and the dot grid; and the placing of the background
// picture for the label's size.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "label/LabelPositions.h"
#include "objects/ObjectMarks.h"
#include "objects/TGraphics.h"
#include "platform/GdiObjects.h"
#include "platform/ReadAtMost.h"
#include "platform/TDC.h"
#include "platform/TMetaFilePict.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// View mode 1: the page stage of the print simulation.
constexpr int kBackgroundPageStage = 1;
// Grid dots are drawn only when they lie more than this many pixels apart.
constexpr int kDensestGridStep = 4;
const TColor kPrintableAreaEdgeColor(255, 0, 0);
const TColor kRFIDPlaceholderColor(220, 220, 220);
// The lock sign hangs this many pixels from the label's corner.
constexpr int kLockSignOrigin = 3;
// Tag pictures are small metafiles; a larger file is not read.
constexpr qint64 kMaxRFIDPictureBytes = 4 * 1024 * 1024;

// The cell of the label whose top-left corner is (x, y).
TLRect LabelCell(const TLabelSettings& s, int64_t x, int64_t y) {
  return TLRect(BoundToAnyLabel(x), BoundToAnyLabel(y), BoundToAnyLabel(x + s.LabelSizeX),
                BoundToAnyLabel(y + s.LabelSizeY));
}

// Edges included: a label of no size on the area's edge is drawn.
bool Meets(const TLRect& cell, const TLRect& area) {
  return cell.right >= area.left && cell.left <= area.right && cell.bottom >= area.top && cell.top <= area.bottom;
}

}  // namespace

TPoint TLabelPrivate::screenPoint(const TLPoint& point) const {
  const TPoint device = q().ScreenXY.LPtoDP(point);
  const TSize scroll = q().GetScrollerSize();
  return TPoint(device.x - scroll.cx, device.y - scroll.cy);
}

TRect TLabelPrivate::screenRect(const TLRect& rect) const {
  return TRect(screenPoint(TLPoint(rect.left, rect.top)), screenPoint(TLPoint(rect.right, rect.bottom)));
}

void TLabel::PaintBackground(TDC& dc, const TLRect& /*clip*/) {
  const TLabelSettings& s = d->Settings;
  if (!IsSingleLabelPreview()) {
    const TRect paper = d->screenRect(
        TLRect(-s.LabelOffsetX, -s.LabelOffsetY, s.PhysPageSizeX - s.LabelOffsetX, s.PhysPageSizeY - s.LabelOffsetY));
    const TSize shadow = ScreenXY.LPtoDP(TLSize(100, 100));
    dc.SelectObject(TPen(TColor::Black));
    dc.SelectObject(TBrush(TColor::Black));
    dc.Rectangle(
        TRect(paper.left + shadow.cx, paper.top + shadow.cy, paper.right + shadow.cx, paper.bottom + shadow.cy));
    dc.SelectObject(TBrush(DeskTop.clrMedia));
    dc.Rectangle(paper);
  }
  if (!d->StockLayout.IsStocking())
    d->paintLabels(dc);
  dc.SelectObject(TBrush::Null());
  // A label with a tag type, or one whose tag data is read and stored, shows the tag.
  if (d->RFIDTag.GetID() != -1 || d->RFIDTag.IsReadAndStoreRequired())
    d->paintRFIDPicture(dc);
  else
    d->dropRFIDPicture();
  dc.SelectObject(TPen(kPrintableAreaEdgeColor));
  if (!d->bPreview)
    d->paintPrintableArea(dc);
  if (s.bDesignLocked && !d->bPreview && GetViewMode() != kBackgroundPageStage)
    d->paintLockSign(dc);
  dc.RestoreObjects();
}

// Cell 8 of the program's 14-cell strip, near the first label's top-left corner.
void TLabelPrivate::paintLockSign(TDC& dc) {
  const TSize half = q().ScreenXY.LPtoDP(TLSize(Settings.RadiusX / 2, Settings.RadiusY / 2));
  const TSize scroll = q().GetScrollerSize();
  const int left = kLockSignOrigin + half.cx - scroll.cx;
  const int top = kLockSignOrigin + half.cy - scroll.cy;
  const QImage lock = MultiBmp().copy(kLockCell * kMultiBmpCell, 0, kMultiBmpCell, kMultiBmpCell);
  dc.DrawImage(TRect(left, top, left + kMultiBmpCell, top + kMultiBmpCell), lock);
}

// The tag type's picture stretched over the first label; the placeholder while there is none. The
// picture is read again only when the tag type's picture file changes.
void TLabelPrivate::paintRFIDPicture(TDC& dc) {
  if (const TRFIDTagInfo* info = RFIDTag.GetTagInfo()) {
    const QString path = info->GetRFIDTagPictureFilePath();
    if (path != RFIDPicturePath)
      dropRFIDPicture();
    if (RFIDPicture.IsNull()) {
      RFIDPicturePath = QFileInfo::exists(path) ? path : QString();
      if (!RFIDPicturePath.isEmpty())
        RFIDPicture = readRFIDPicture(RFIDPicturePath);
    }
  }
  if (RFIDPicture.IsNull()) {
    paintRFIDPlaceholder(dc);
    return;
  }
  const int rop = dc.SetROP2(Gdi::R2_COPYPEN);
  RFIDPicture.PlayOnto(dc, screenRect(q().GetLabelRect()));
  dc.SetROP2(rop);
}

void TLabelPrivate::dropRFIDPicture() {
  RFIDPicture = TMetaFilePict();
  RFIDPicturePath.clear();
}

TMetaFilePict TLabelPrivate::readRFIDPicture(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxRFIDPictureBytes)
    return {};
  return TMetaFilePict::FromFile(ReadAtMost(file, kMaxRFIDPictureBytes));
}

// The area dc paints, in label units.
TLRect TLabelPrivate::paintedArea(const TDC& dc) const {
  TRect painted;
  if (!dc.GetClipBox(painted))
    return TLRect(0, 0, -1, -1);
  const TSize scroll = q().GetScrollerSize();
  TLRect area = q().ScreenXY.DPtoLP(
      TRect(painted.left + scroll.cx, painted.top + scroll.cy, painted.right + scroll.cx, painted.bottom + scroll.cy));
  return area.Normalize();
}

void TLabelPrivate::walkPaintedLabels(TDC& dc, const TLPoint& start, int across, int down,
                               const std::function<bool(int64_t, const TLRect&)>& draw) const {
  const TLabelSettings& s = Settings;
  const TLRect area = paintedArea(dc);
  const int64_t pitchX = int64_t{s.LabelSizeX} + s.GapX, pitchY = int64_t{s.LabelSizeY} + s.GapY;
  // The first and last of count labels, pitch apart from origin, that may meet from..to: one
  // more each way, and the cell test below settles it.
  const auto span = [](int64_t from, int64_t to, int64_t origin, int64_t pitch, int count) {
    if (pitch <= 0)
      return std::pair<int64_t, int64_t>(0, std::min(count, 1) - 1);
    const int64_t first = std::max<int64_t>((from - origin) / pitch - 1, 0);
    const int64_t last = std::min<int64_t>((to - origin) / pitch + 1, int64_t{count} - 1);
    return std::pair<int64_t, int64_t>(first, last);
  };
  const auto [firstColumn, lastColumn] = span(area.left, area.right, start.x, pitchX, across);
  const auto [firstRow, lastRow] = span(area.top, area.bottom, start.y, pitchY, down);
  for (int64_t row = firstRow; row <= lastRow; ++row) {
    for (int64_t column = firstColumn; column <= lastColumn; ++column) {
      const TLRect cell = LabelCell(s, start.x + column * pitchX, start.y + row * pitchY);
      if (Meets(cell, area) && !draw(row * across + column + 1, cell))
        return;
    }
  }
}

// The labels across and down that fall inside the area being painted: in print order up to the
// simulation limit on the page stage of the print simulation, else row by row with all but the
// first in the "Inactive" colour.
void TLabelPrivate::paintLabels(TDC& dc) {
  const TLabelSettings& s = Settings;
  const TSize corner = q().ScreenXY.LPtoDP(TLSize(s.RadiusX, s.RadiusY));
  dc.SelectObject(TBrush(LabelColor));
  if (q().GetViewMode() == kBackgroundPageStage) {
    const TLRect area = paintedArea(dc);
    const int64_t pitchX = int64_t{s.LabelSizeX} + s.GapX, pitchY = int64_t{s.LabelSizeY} + s.GapY;
    int count = 0;
    WalkLabelPositions(s, [&](int column, int row) {
      if (++count > SimulationLimit)
        return false;
      const TLRect cell = LabelCell(s, column * pitchX, row * pitchY);
      if (Meets(cell, area))
        dc.RoundRect(screenRect(cell), corner);
      return true;
    });
    return;
  }
  const bool single = q().IsSingleLabelPreview();
  bool inactive = false;
  walkPaintedLabels(dc, TLPoint(), single ? std::min(s.WebX, 1) : s.WebX, single ? std::min(s.WebY, 1) : s.WebY,
                    [&](int64_t number, const TLRect& cell) {
                      // The simulation shows its first labels only.
                      if (q().GetViewMode() != 0 && number > SimulationLimit)
                        return false;
                      if (number > 1 && !inactive) {
                        dc.SelectObject(TBrush(DeskTop.clrInactive));
                        inactive = true;
                      }
                      dc.RoundRect(screenRect(cell), corner);
                      return true;
                    });
}

// Three rounded rectangles around the label's centre, each an eighth of the label larger.
void TLabelPrivate::paintRFIDPlaceholder(TDC& dc) {
  const TLabelSettings& s = Settings;
  dc.SelectObject(TPen(kRFIDPlaceholderColor));
  const TLPoint centre(s.LabelSizeX / 2, s.LabelSizeY / 2);
  for (int i = 1; i <= 3; ++i) {
    const TLSize reach(i * (s.LabelSizeX / 8), i * (s.LabelSizeY / 8));
    const TRect rect =
        screenRect(TLRect(centre.x - reach.cx, centre.y - reach.cy, centre.x + reach.cx, centre.y + reach.cy));
    dc.RoundRect(rect, TSize(rect.Width() / 5, rect.Height() / 5));
  }
}

// The edges of the printable area that do not lie on the paper's edge.
void TLabelPrivate::paintPrintableArea(TDC& dc) {
  const TLabelSettings& s = Settings;
  const TLPoint topLeft(s.PageOffsetX - s.LabelOffsetX, s.PageOffsetY - s.LabelOffsetY);
  const TLPoint bottomRight(topLeft.x + s.PageSizeX, topLeft.y + s.PageSizeY);
  const auto line = [&](const TLPoint& from, const TLPoint& to) {
    dc.MoveTo(screenPoint(from));
    dc.LineTo(screenPoint(to));
  };
  if (s.PageOffsetY > 0)
    line(topLeft, TLPoint(bottomRight.x, topLeft.y));
  if (s.PageOffsetX > 0)
    line(topLeft, TLPoint(topLeft.x, bottomRight.y));
  if (s.PageOffsetX + s.PageSizeX < s.PhysPageSizeX)
    line(TLPoint(bottomRight.x, topLeft.y), bottomRight);
  if (s.PageOffsetY + s.PageSizeY < s.PhysPageSizeY)
    line(TLPoint(topLeft.x, bottomRight.y), bottomRight);
}

void TLabel::PaintGrid(TDC& dc, const TLRect& clip) {
  if (d->StockLayout.IsStocking() || d->bPreview || GetViewMode() == kBackgroundPageStage || !DeskTop.bGridVisible)
    return;
  const TLSize size(DeskTop.gridSizeX.GetIntValue(), DeskTop.gridSizeY.GetIntValue());
  if (size.cx <= 0 || size.cy <= 0)
    return;
  TLPoint offset(DeskTop.gridOffsetX.GetIntValue(), DeskTop.gridOffsetY.GetIntValue());
  if (offset.x > size.cx)
    offset.x %= size.cx;
  if (offset.y > size.cy)
    offset.y %= size.cy;
  // The step grows by whole grid sizes until the dots are more than 4 pixels apart; beyond the
  // label's size a larger step would draw no more dots.
  TLSize step = size;
  while (ScreenXY.LPtoDP(step.cx, true) <= kDensestGridStep || ScreenXY.LPtoDP(step.cy, false) <= kDensestGridStep) {
    if (step.cx > GetWidth() && step.cy > GetHeight())
      break;
    step = TLSize(step.cx + size.cx, step.cy + size.cy);
  }
  TLPoint start = offset;
  if (start.x < clip.left)
    start.x = offset.x + (clip.left - offset.x) / step.cx * step.cx;
  if (start.y < clip.top)
    start.y = offset.y + (clip.top - offset.y) / step.cy * step.cy;
  d->Grid.Fit({ScreenXY, offset, step, TLSize(GetWidth(), GetHeight())});
  d->Grid.Paint(dc, start, clip, GetScrollerSize());
}

void TLabel::UpdateBgPic() {
  WriteLog("...before BgPic\r\n");
  auto* picture = dynamic_cast<TGraphics*>(GetBgPictureObject());
  if (!picture)
    return;
  TLSize size = PrinterXY.DPtoLP(picture->PixelSize);
  const int rotation = picture->Rotation;
  const bool metaFile =
      picture->ImageType == TGraphics::MetaFileImage || picture->ImageType == TGraphics::EnhMetaFileImage;
  if (rotation == 90 || rotation == 270 || (metaFile && (rotation == 1 || rotation == 3)))
    std::swap(size.cx, size.cy);
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  switch (BgPicPlacement) {
  case BgPicCentred:
    picture->Rect = TLRect(TLPoint((width - size.cx) / 2, (height - size.cy) / 2), size);
    picture->ResizeHandle = 2;
    break;
  case BgPicStretched:
    picture->Rect = TLRect(0, 0, width, height);
    picture->ResizeHandle = 0;
    break;
  case BgPicFitted: {
    const TLSize fitted = d->fittedSize(size);
    const int32_t pixelX = CurrentXY->dDotsPerMmX > 0 ? static_cast<int32_t>(100 / CurrentXY->dDotsPerMmX) : 0;
    const int32_t pixelY = CurrentXY->dDotsPerMmY > 0 ? static_cast<int32_t>(100 / CurrentXY->dDotsPerMmY) : 0;
    const TLPoint topLeft(width / 2 - fitted.cx / 2, height / 2 - fitted.cy / 2);
    picture->Rect = TLRect(topLeft.x + pixelX, topLeft.y + pixelY, topLeft.x + fitted.cx - pixelX,
                           topLeft.y + fitted.cy - pixelY);
    picture->ResizeHandle = 1;
    break;
  }
  default: picture->ResizeHandle = 0;
  }
}

// The picture's size scaled to fill the label along one axis without passing the other.
TLSize TLabelPrivate::fittedSize(const TLSize& picture) const {
  const int64_t w = picture.cx;
  const int64_t h = picture.cy;
  const int64_t labelW = q().GetWidth();
  const int64_t labelH = q().GetHeight();
  // Truncated products; a picture without height counts as square.
  const auto scaled = [](int64_t length, int64_t numerator, int64_t denominator) {
    return static_cast<int32_t>(denominator == 0 ? length : length * numerator / denominator);
  };
  if (w > h) {
    TLSize size(static_cast<int32_t>(labelW), scaled(labelW, h, w));
    if (size.cy > labelH)
      size = TLSize(scaled(labelH, w, h), static_cast<int32_t>(labelH));
    return size;
  }
  TLSize size(scaled(labelH, w, h), static_cast<int32_t>(labelH));
  if (size.cx > labelW)
    size = TLSize(static_cast<int32_t>(labelW), scaled(labelW, h, w));
  return size;
}

TColor TLabel::GetLabelColor() const { return d->LabelColor; }

void TLabel::SetLabelColor(TColor color) { d->LabelColor = color; }
