/*
 * Keeps the state that drawing reads: selected objects, modes, mapping, clipping and the shared
 * painter. Setters change only state_, and Transform works out the mapping from it anew at each
 * call, so a change counts from the next conversion on. Clip rectangles are converted to device
 * units as they are set and stay put when the mapping changes later. The cached font_ depends on
 * the scale, so whatever changes extents, world transform, resolution or the selected font must
 * drop it.
 */
#include "platform/TDC.h"

#include "platform/DeviceCaps.h"
#include "platform/NearestPoint.h"

#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNullRegion = 1;
constexpr int kSimpleRegion = 2;
constexpr int kComplexRegion = 3;

int RegionKind(const QRegion& region) {
  if (region.isEmpty())
    return kNullRegion;
  return region.rectCount() == 1 ? kSimpleRegion : kComplexRegion;
}

// Qt and GDI both multiply a row vector from the left, so the elements carry over in order,
// without transposing.
QTransform ToQTransform(const XFORM& x) { return QTransform(x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy); }

XFORM FromQTransform(const QTransform& t) {
  return XFORM{static_cast<float>(t.m11()), static_cast<float>(t.m12()), static_cast<float>(t.m21()),
               static_cast<float>(t.m22()), static_cast<float>(t.dx()), static_cast<float>(t.dy())};
}

// Window extent per inch of the fixed mapping modes; 0 for the others.
int UnitsPerInch(int mapMode) {
  // An inch is 25.4 mm, so units of 0.1 mm give 254 and of 0.01 mm 2540; a twip is 1/20 of a 1/72
  // inch point, giving 1440.
  switch (mapMode) {
  case Gdi::MM_LOMETRIC:
    return 254;
  case Gdi::MM_HIMETRIC:
    return 2540;
  case Gdi::MM_LOENGLISH:
    return 100;
  case Gdi::MM_HIENGLISH:
    return 1000;
  case Gdi::MM_TWIPS:
    return 1440;
  default:
    return 0;
  }
}




}  // namespace

TDC::TDC(int dpiX, int dpiY, int bitsPerPixel, int technology)
    : dpiX_(dpiX), dpiY_(dpiY), bitsPerPixel_(bitsPerPixel), technology_(technology) {}

// An active painter is ended here, after a derived class's members are gone; a derived class that
// owns the device must therefore call Detach in its own destructor.
TDC::~TDC() = default;

// Only the pointer is kept, and painting begins with the first painter() call. The device must
// stay alive until Detach.
void TDC::Attach(QPaintDevice* device, QSize pixels) {
  Detach();
  device_ = device;
  pixels_ = pixels;
}

void TDC::Detach() {
  // Painting ends while the device is still known. pixels_ stays, so size queries go on answering.
  if (painter_ && painter_->isActive())
    painter_->end();
  painter_.reset();
  device_ = nullptr;
}

QPainter* TDC::painter() {
  if (!device_)
    return nullptr;
  if (!painter_) {
    painter_ = std::make_unique<QPainter>();
    // A failed begin leaves no painter behind, so the next call tries again.
    if (!painter_->begin(device_)) {
      painter_.reset();
      return nullptr;
    }
  }
  return painter_.get();
}

void TDC::SetResolution(int dpiX, int dpiY) {
  dpiX_ = dpiX;
  dpiY_ = dpiY;
  font_.reset();
  // The key of these fonts holds scales but no resolution, so fonts made at the old resolution
  // would still match.
  madeFonts_.clear();
}

int TDC::GetDeviceCaps(int index) const {
  using namespace DeviceCaps;
  switch (index) {
  case TECHNOLOGY:
    return technology_;
  case LOGPIXELSX:
    return dpiX_;
  case LOGPIXELSY:
    return dpiY_;
  case HORZRES:
  case PHYSICALWIDTH:
    return pixels_.width();
  case VERTRES:
  case PHYSICALHEIGHT:
    return pixels_.height();
  case HORZSIZE:
    // 600 pixels at 300 dpi give 50.8, reported as 51 mm; an unknown resolution gives 0 instead of
    // a division by zero.
    return dpiX_ > 0 ? static_cast<int>(std::lround(pixels_.width() * 25.4 / dpiX_)) : 0;
  case VERTSIZE:
    return dpiY_ > 0 ? static_cast<int>(std::lround(pixels_.height() * 25.4 / dpiY_)) : 0;
  case BITSPIXEL:
    return bitsPerPixel_;
  case PLANES:
    return 1;
  case NUMCOLORS:
    return bitsPerPixel_ == 1 ? 2 : -1;
  case RASTERCAPS:
    return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT | RC_STRETCHDIB;
  default:
    return 0;
  }
}

bool TDC::SupportsRasterOps() const {
  // Without painting going on, asked of the device, so that asking does not start painting (a printer
  // would start its job).
  QPaintEngine* engine = painter_ && painter_->isActive() ? painter_->paintEngine()
                                                          : (device_ ? device_->paintEngine() : nullptr);
  return engine && engine->hasFeature(QPaintEngine::RasterOpModes);
}

// --- state ---

int TDC::SaveDC() {
  // The copy includes clip region and current position; limit_ and the paths lie outside State and
  // are not restored.
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

bool TDC::RestoreDC(int saved) {
  // With three states saved, -1 means level 3 and -3 level 1; 0 and anything beyond the stack are
  // refused.
  const int level = saved < 0 ? static_cast<int>(saved_.size()) + 1 + saved : saved;
  if (level < 1 || level > static_cast<int>(saved_.size()))
    return false;
  state_ = saved_[static_cast<size_t>(level - 1)];
  // The restored level goes too, along with those above it: restoring 1 of 3 empties the stack.
  saved_.resize(static_cast<size_t>(level - 1));
  font_.reset();
  return true;
}

void TDC::SelectObject(const TPen& pen) { state_.pen = pen; }
void TDC::SelectObject(const TBrush& brush) { state_.brush = brush; }
void TDC::SelectObject(const TFont& font) {
  state_.font = font;
  font_.reset();
}

// Any index outside the pen and brush ranges, stock fonts included, selects the default font.
void TDC::SelectStockObject(int index) {
  if (index >= Gdi::WHITE_PEN && index <= Gdi::NULL_PEN)
    SelectObject(StockPen(index));
  else if (index >= Gdi::WHITE_BRUSH && index <= Gdi::NULL_BRUSH)
    SelectObject(StockBrush(index));
  else
    SelectObject(TFont());
}

// This selects the default pen, not the one selected before; brush and font work alike.
void TDC::RestorePen() { state_.pen = TPen(); }
void TDC::RestoreBrush() { state_.brush = TBrush(); }
void TDC::RestoreFont() { SelectObject(TFont()); }
void TDC::RestoreObjects() {
  RestorePen();
  RestoreBrush();
  RestoreFont();
}

// These setters store the value unchecked and return the previous one, so that a caller can put it
// back.
int TDC::SetBkMode(int mode) { return std::exchange(state_.bkMode, mode); }
TColor TDC::SetBkColor(TColor color) { return std::exchange(state_.bkColor, color); }
TColor TDC::SetTextColor(TColor color) { return std::exchange(state_.textColor, color); }
unsigned TDC::SetTextAlign(unsigned align) { return std::exchange(state_.textAlign, align); }
int TDC::SetROP2(int mode) { return std::exchange(state_.rop2, mode); }
int TDC::SetStretchBltMode(int mode) { return std::exchange(state_.stretchMode, mode); }
int TDC::SetPolyFillMode(int mode) { return std::exchange(state_.polyFillMode, mode); }
int TDC::SetArcDirection(int direction) { return std::exchange(state_.arcDirection, direction); }

bool TDC::SetTextJustification(int extra, int breakCount) {
  state_.justifyExtra = extra;
  state_.justifyBreaks = breakCount;
  return true;
}

// --- mapping ---

int TDC::SetMapMode(int mode) {
  if (mode < Gdi::MM_TEXT || mode > Gdi::MM_ANISOTROPIC)
    return 0;
  const int previous = std::exchange(state_.mapMode, mode);
  // Isotropic and anisotropic modes take neither branch and start from the extents in force.
  if (const int units = UnitsPerInch(mode)) {
    state_.windowExt = {units, units};
    // In MM_LOMETRIC at 203 dpi, 254 units span 203 pixels; the minus makes logical y grow upward.
    state_.viewportExt = {dpiX_, -dpiY_};
  } else if (mode == Gdi::MM_TEXT) {
    state_.windowExt = state_.viewportExt = {1, 1};
  }
  font_.reset();
  return previous;
}

// Origins shift without scaling, so the cached font stays valid.
TPoint TDC::SetWindowOrg(const TPoint& origin) { return std::exchange(state_.windowOrg, origin); }
TPoint TDC::SetViewportOrg(const TPoint& origin) { return std::exchange(state_.viewportOrg, origin); }

TSize TDC::SetWindowExt(const TSize& extent) {
  const TSize previous = state_.windowExt;
  // The other modes fix their extents. Zero is refused because Transform divides by the window
  // extent; the caller gets the previous extent either way.
  if ((state_.mapMode == Gdi::MM_ISOTROPIC || state_.mapMode == Gdi::MM_ANISOTROPIC) && extent.cx != 0 &&
      extent.cy != 0) {
    state_.windowExt = extent;
    font_.reset();
  }
  return previous;
}

TSize TDC::SetViewportExt(const TSize& extent) {
  const TSize previous = state_.viewportExt;
  if ((state_.mapMode == Gdi::MM_ISOTROPIC || state_.mapMode == Gdi::MM_ANISOTROPIC) && extent.cx != 0 &&
      extent.cy != 0) {
    state_.viewportExt = extent;
    font_.reset();
  }
  return previous;
}

TSize TDC::GetViewportExt() const {
  TSize vp = state_.viewportExt;
  if (state_.mapMode != Gdi::MM_ISOTROPIC)
    return vp;
  // Isotropic mapping keeps one unit equally long on both axes: the larger scale yields.
  const double sx = std::abs(static_cast<double>(vp.cx) / state_.windowExt.cx);
  const double sy = std::abs(static_cast<double>(vp.cy) / state_.windowExt.cy);
  // With a window of 100 by 100 and a viewport of 200 by 300 the scales are 2 and 3, so cy becomes
  // 200. The stored extent stays as set, ready for another window extent.
  if (sx > sy)
    vp.cx = static_cast<int32_t>(std::lround(std::abs(state_.windowExt.cx) * sy)) * (vp.cx < 0 ? -1 : 1) *
            (state_.windowExt.cx < 0 ? -1 : 1);
  else if (sy > sx)
    vp.cy = static_cast<int32_t>(std::lround(std::abs(state_.windowExt.cy) * sx)) * (vp.cy < 0 ? -1 : 1) *
            (state_.windowExt.cy < 0 ? -1 : 1);
  return vp;
}

int TDC::SetGraphicsMode(int mode) {
  if (mode != Gdi::GM_COMPATIBLE && mode != Gdi::GM_ADVANCED)
    return 0;
  // The world transform enters or leaves Transform with the mode, which changes the font's scale;
  // its stored value is kept.
  font_.reset();
  return std::exchange(state_.graphicsMode, mode);
}

bool TDC::SetWorldTransform(const XFORM& xform) {
  if (state_.graphicsMode != Gdi::GM_ADVANCED)
    return false;
  state_.world = xform;
  font_.reset();
  return true;
}

bool TDC::ModifyWorldTransform(const XFORM& xform, int mode) {
  if (state_.graphicsMode != Gdi::GM_ADVANCED)
    return false;
  const QTransform current = ToQTransform(state_.world), given = ToQTransform(xform);
  // The left factor acts first. With a doubling given and a current shift by 10, left
  // multiplication yields 2x + 10, right multiplication 2x + 20.
  switch (mode) {
  case Gdi::MWT_IDENTITY:
    state_.world = XFORM{};
    break;
  case Gdi::MWT_LEFTMULTIPLY:
    state_.world = FromQTransform(given * current);
    break;
  case Gdi::MWT_RIGHTMULTIPLY:
    state_.world = FromQTransform(current * given);
    break;
  default:
    return false;
  }
  font_.reset();
  return true;
}

QTransform TDC::Transform() const {
  const TSize vp = GetViewportExt();
  const double sx = static_cast<double>(vp.cx) / state_.windowExt.cx;
  const double sy = static_cast<double>(vp.cy) / state_.windowExt.cy;
  // Device = (logical - window origin) * scale + viewport origin: with origins 100 and 10 and
  // scale 2, logical 150 becomes 110.
  const QTransform page(sx, 0, 0, sy, state_.viewportOrg.x - state_.windowOrg.x * sx,
                        state_.viewportOrg.y - state_.windowOrg.y * sy);
  if (state_.graphicsMode != Gdi::GM_ADVANCED)
    return page;
  // World first, then page: the world transform works in logical units.
  return ToQTransform(state_.world) * page;
}

TPoint TDC::ToDevice(const TPoint& p) const {
  return NearestPoint(Transform().map(QPointF(p.x, p.y)));
}

std::vector<TPoint> TDC::ToDevice(const TPoint* points, int count) const {
  std::vector<TPoint> out;
  // A negative count would turn into a huge size_t; it yields an empty list instead.
  out.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int i = 0; i < count; ++i)
    out.push_back(ToDevice(points[i]));
  return out;
}

TRect TDC::DeviceRect(const TRect& logical) const {
  // Two opposite corners suffice while the axes stay straight; under a rotation this is not the
  // bounding box, which the clip methods take from four corners.
  const TPoint a = ToDevice(TopLeft(logical)), b = ToDevice(BottomRight(logical));
  return Normalized(TRect(a.x, a.y, b.x, b.y));
}

void TDC::LPtoDP(TPoint* points, int count) const {
  for (int i = 0; i < count; ++i)
    points[i] = ToDevice(points[i]);
}

void TDC::DPtoLP(TPoint* points, int count) const {
  bool invertible = false;
  const QTransform inverse = Transform().inverted(&invertible);
  // When the mapping cannot be inverted, the points stay unchanged and the caller is not told.
  for (int i = 0; invertible && i < count; ++i)
    points[i] = NearestPoint(inverse.map(QPointF(points[i].x, points[i].y)));
}

double TDC::ScaleX() const {
  const QTransform t = Transform();
  // The length of the mapped unit vector holds under rotation too, but loses the sign of a
  // mirrored axis.
  return std::hypot(t.m11(), t.m12());
}

double TDC::ScaleY() const {
  const QTransform t = Transform();
  return std::hypot(t.m21(), t.m22());
}

bool TDC::IsAxisAligned() const {
  const QTransform t = Transform();
  // A quarter turn also counts as not aligned, since its m12 and m21 are not zero.
  return t.m12() == 0 && t.m21() == 0;
}

int TDC::ToLogical(double deviceUnits, double scale) {
  // A scale of 0 passes the length through undivided.
  return static_cast<int>(std::lround(scale > 0 ? deviceUnits / scale : deviceUnits));
}

int TDC::ToLogicalX(double deviceUnits) const { return ToLogical(deviceUnits, ScaleX()); }

int TDC::ToLogicalY(double deviceUnits) const { return ToLogical(deviceUnits, ScaleY()); }

TColor TDC::DeviceColor(TColor color) const {
  if (!IsMonochrome())
    return color;
  // Pure red has a gray of 87 and turns black, yellow has 215 and turns white.
  return qGray(color.Red(), color.Green(), color.Blue()) >= 128 ? TColor::White : TColor::Black;
}

// --- clipping ---

namespace {
QRect DeviceRectOf(const std::vector<TPoint>& corners) {
  int l = corners[0].x, r = l, t = corners[0].y, b = t;
  for (const TPoint& p : corners) {
    l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
  }
  // Right and bottom are exclusive: corners at 10 and 20 cover pixels 10 to 19. A turned rectangle
  // clips by its upright bounds.
  return QRect(l, t, r - l, b - t);
}
}  // namespace

int TDC::IntersectClipRect(const TRect& rect) {
  const TPoint corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                             {rect.left, rect.bottom}};
  const QRegion r(DeviceRectOf(ToDevice(corners, 4)));
  // No clip means no bound, so the first rectangle becomes the clip as it is.
  state_.clip = state_.clip ? state_.clip->intersected(r) : r;
  return RegionKind(*state_.clip);
}

int TDC::ExcludeClipRect(const TRect& rect) {
  const TPoint corners[4] = {{rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom},
                             {rect.left, rect.bottom}};
  // Subtracting needs a finite start, so an absent clip stands for the whole device surface.
  const QRegion whole = state_.clip ? *state_.clip : QRegion(QRect(QPoint(0, 0), pixels_));
  state_.clip = whole.subtracted(QRegion(DeviceRectOf(ToDevice(corners, 4))));
  return RegionKind(*state_.clip);
}

void TDC::SelectClipRect(const TRect* rect) {
  // Without this reset the new rectangle would only narrow the old clip.
  state_.clip.reset();
  if (rect)
    IntersectClipRect(*rect);
}

bool TDC::GetClipBox(TRect& box) const {
  const QRect r = state_.clip ? state_.clip->boundingRect() : QRect(QPoint(0, 0), pixels_);
  // QRect::right() is left + width - 1, so the exclusive edge is added up here.
  TPoint corners[2] = {{r.left(), r.top()}, {r.left() + r.width(), r.top() + r.height()}};
  DPtoLP(corners, 2);
  // An upward y axis swaps top and bottom on the way back, hence the sorting.
  box = Normalized(TRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
  return !r.isEmpty();
}

void TDC::ApplyClip(QPainter& p) const {
  // The regions are in device units, but the painter would read them through its current
  // transform. The painter is shared, so each branch also replaces the clipping of the drawing
  // before.
  p.resetTransform();
  if (state_.clip)
    p.setClipRegion(limit_ ? state_.clip->intersected(*limit_) : *state_.clip);
  else if (limit_)
    p.setClipRegion(QRegion(*limit_));
  else
    p.setClipping(false);
}
