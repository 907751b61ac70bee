#pragma once
// A device context in the manner of Windows GDI, drawn with a QPainter on an image, a widget, a PDF
// file, a printer or a recording. It keeps the state GDI code relies on (selected pen, brush and font,
// colours, modes, mapping, world transform, clipping, the current position, an open path), draws
// with the GDI pixel rules in device units, and measures text with the font scaled to the device.
//
// Logical coordinates pass through the world transform (advanced graphics mode) and the mapping mode
// (window and viewport origin and extent) to device units, which are rounded to whole units as GDI does.

#include "platform/TColor.h"
#include "platform/DeviceRects.h"
#include "platform/GdiObjects.h"
#include "platform/GdiPath.h"
#include "platform/PrinterDriver.h"
#include "platform/GdiTypes.h"
#include "platform/Geometry.h"

#include <QByteArrayView>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRegion>
#include <QStringView>
#include <QTransform>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QPaintDevice;
class QTextLayout;
class TDib;

class TDC {
public:
  virtual ~TDC();
  TDC(const TDC&) = delete;
  TDC& operator=(const TDC&) = delete;

  // --- device ---
  virtual int GetDeviceCaps(int index) const;
  bool IsMonochrome() const { return bitsPerPixel_ == 1; }
  // True when the target can combine pixels with raster operations (images and widgets).
  bool SupportsRasterOps() const;

  // --- state ---
  int SaveDC();                   // the level of the saved state (1, 2, ...)
  bool RestoreDC(int saved = -1); // a level, or a negative count back from the latest

  void SelectObject(const TPen& pen);
  void SelectObject(const TBrush& brush);
  void SelectObject(const TFont& font);
  void SelectStockObject(int index);
  void RestorePen();
  void RestoreBrush();
  void RestoreFont();
  void RestoreObjects();
  const TPen& GetPen() const { return state_.pen; }
  const TBrush& GetBrush() const { return state_.brush; }
  const TFont& GetFont() const { return state_.font; }

  int SetBkMode(int mode);
  int GetBkMode() const { return state_.bkMode; }
  TColor SetBkColor(TColor color);
  TColor GetBkColor() const { return state_.bkColor; }
  TColor SetTextColor(TColor color);
  TColor GetTextColor() const { return state_.textColor; }
  unsigned SetTextAlign(unsigned align);
  unsigned GetTextAlign() const { return state_.textAlign; }
  int SetROP2(int mode);
  int GetROP2() const { return state_.rop2; }
  int SetStretchBltMode(int mode);
  int GetStretchBltMode() const { return state_.stretchMode; }
  int SetPolyFillMode(int mode);
  int GetPolyFillMode() const { return state_.polyFillMode; }
  int SetArcDirection(int direction);
  int GetArcDirection() const { return state_.arcDirection; }
  // Extra space spread over the break characters of the next text output (SetTextJustification).
  bool SetTextJustification(int extra, int breakCount);

  // --- mapping ---
  int SetMapMode(int mode);
  int GetMapMode() const { return state_.mapMode; }
  TPoint SetWindowOrg(const TPoint& origin);
  TPoint GetWindowOrg() const { return state_.windowOrg; }
  TSize SetWindowExt(const TSize& extent);
  TSize GetWindowExt() const { return state_.windowExt; }
  TPoint SetViewportOrg(const TPoint& origin);
  TPoint GetViewportOrg() const { return state_.viewportOrg; }
  TSize SetViewportExt(const TSize& extent);
  TSize GetViewportExt() const;
  int SetGraphicsMode(int mode);
  int GetGraphicsMode() const { return state_.graphicsMode; }
  bool SetWorldTransform(const XFORM& xform);
  bool ModifyWorldTransform(const XFORM& xform, int mode);
  XFORM GetWorldTransform() const { return state_.world; }
  void LPtoDP(TPoint* points, int count = 1) const;
  void DPtoLP(TPoint* points, int count = 1) const;

  // --- clipping (logical rectangles) ---
  int IntersectClipRect(const TRect& rect);
  int ExcludeClipRect(const TRect& rect);
  void SelectClipRect(const TRect* rect);  // null removes the clipping
  bool GetClipBox(TRect& box) const;
  // Keeps every drawing inside the device rectangle whatever clipping is selected, as GDI's meta
  // region does; the clip box and the culling that follows it stay those of the whole device.
  void LimitTo(const QRect& device) { limit_ = device; }

  // --- lines and shapes ---
  TPoint MoveTo(const TPoint& point);  // returns the previous current position
  TPoint GetCurrentPosition() const { return state_.position; }
  bool LineTo(const TPoint& point);
  bool Polyline(const TPoint* points, int count);
  bool Polygon(const TPoint* points, int count);
  bool PolyBezier(const TPoint* points, int count);
  bool PolyBezierTo(const TPoint* points, int count);
  bool PolyDraw(const TPoint* points, const uint8_t* types, int count);
  bool Rectangle(const TRect& rect);
  bool RoundRect(const TRect& rect, const TSize& corner);
  bool Ellipse(const TRect& rect);
  bool Arc(const TRect& box, const TPoint& start, const TPoint& end);
  bool ArcTo(const TRect& box, const TPoint& start, const TPoint& end);
  bool Pie(const TRect& box, const TPoint& start, const TPoint& end);
  bool Chord(const TRect& box, const TPoint& start, const TPoint& end);
  bool FillRect(const TRect& rect, const TBrush& brush);
  bool FrameRect(const TRect& rect, const TBrush& brush);
  bool InvertRect(const TRect& rect);
  bool PatBlt(const TRect& rect, uint32_t rop);
  bool SetPixel(const TPoint& point, TColor color);
  TColor GetPixel(const TPoint& point) const;

  // --- paths ---
  bool BeginPath();
  bool EndPath();
  bool AbortPath();
  bool CloseFigure();
  bool FlattenPath();
  // The path's points in logical units and their types; the count, or -1 without a closed path.
  int GetPath(TPoint* points, uint8_t* types, int size) const;
  bool StrokePath();
  bool FillPath();
  bool StrokeAndFillPath();

  // --- text output ---
  bool TextOut(const TPoint& at, QStringView text);
  bool TextOut(const TPoint& at, QByteArrayView narrow);
  // The advances dx (logical units, one per character) replace the font's own when given.
  bool ExtTextOut(const TPoint& at, unsigned options, const TRect* rect, QStringView text, const int* dx = nullptr);
  bool ExtTextOut(const TPoint& at, unsigned options, const TRect* rect, QByteArrayView narrow,
                  const int* dx = nullptr);

  // --- fonts and measuring (logical units) ---
  bool GetTextMetrics(TEXTMETRIC& metrics) const;
  QString GetTextFace() const;
  // Characters first to last: code points when wide, else bytes of the font's code page.
  bool GetCharWidth(unsigned first, unsigned last, int* widths, bool wide = true) const;
  bool GetCharABCWidths(unsigned first, unsigned last, ABC* widths, bool wide = true) const;
  TSize GetTextExtent(QStringView text) const;
  TSize GetTextExtent(QByteArrayView narrow) const;
  // Cumulative positions of each character's end in positions; with maxExtent >= 0 the count of
  // characters that fit goes to fit.
  bool GetTextExtentExPoint(QStringView text, int maxExtent, int* fit, int* positions, TSize& size) const;
  bool GetTextExtentExPoint(QByteArrayView narrow, int maxExtent, int* fit, int* positions, TSize& size) const;
  uint32_t GetFontLanguageInfo() const;
  // Shapes and orders the text for display; returns width and height packed as GDI does (height in
  // the high word), 0 on failure.
  uint32_t GetCharacterPlacement(QStringView text, int maxExtent, GCP_RESULTS& results, uint32_t flags) const;
  uint32_t GetCharacterPlacement(QByteArrayView narrow, int maxExtent, GCP_RESULTS& results, uint32_t flags) const;

  // Families of the installed fonts, each with a description at the context's resolution; the callback
  // returns false to stop.
  // Device fonts come first (type DEVICE_FONTTYPE, with RASTER_FONTTYPE for stepped sizes), at
  // their base size.
  using FontFamilyCallback = std::function<bool(const LOGFONT&, const TEXTMETRIC&, int fontType)>;
  void EnumFontFamilies(const QString& family, const FontFamilyCallback& callback) const;
  // The fonts resident in the device (a label printer's); a font selected by such a face is
  // measured and drawn with its stand-in face.
  virtual QList<DeviceFontFace> DeviceFaces() const { return {}; }

  // --- bitmaps ---
  bool BitBlt(const TRect& dst, const TDC& source, const TPoint& src, uint32_t rop);
  bool StretchBlt(const TRect& dst, const TDC& source, const TRect& src, uint32_t rop);
  // src in DIB coordinates, y counted from the bottom row for a bottom-up DIB.
  bool StretchDIBits(const TRect& dst, const TRect& src, const TDib& dib, uint32_t rop);
  bool DrawImage(const TRect& dst, const QImage& image, uint32_t rop = 0x00CC0020);

  // Lets Qt draw into the logical rectangle: draw gets the painter (clipped as the context, transformed
  // from logical units to the device) and the rectangle; a rectangle given right to left or bottom to
  // top mirrors the drawing.
  bool RenderInto(const TRect& dst, const std::function<void(QPainter&, const QRectF&)>& draw);

  // The pixels of a raster target (an image or a memory context's bitmap); null otherwise.
  virtual const QImage* RasterImage() const { return nullptr; }

  // The painter, for drawing that has no GDI form (e.g. playing a picture); mapping is not applied.
  QPainter* Painter() { return painter(); }

protected:
  TDC(int dpiX, int dpiY, int bitsPerPixel, int technology);
  // Starts painting on the device; the context's state is applied anew to each drawing.
  void Attach(QPaintDevice* device, QSize pixels);
  void Detach();
  // The size in device units of a device not attached yet (a printer before its document starts).
  void SetDeviceSize(QSize pixels) { pixels_ = pixels; }
  QPaintDevice* Device() const { return device_; }
  QPainter* painter();
  void SetResolution(int dpiX, int dpiY);
  void SetBitsPerPixel(int bits) { bitsPerPixel_ = bits; font_.reset(); }

private:
  struct State {
    TPen pen;
    TBrush brush;
    TFont font;
    int bkMode = 2;
    TColor bkColor = TColor::White;
    TColor textColor = TColor::Black;
    unsigned textAlign = 0;
    int rop2 = 13;
    int stretchMode = 1;
    int polyFillMode = 1;
    int arcDirection = 1;
    int mapMode = 1;
    TPoint windowOrg;
    TSize windowExt{1, 1};
    TPoint viewportOrg;
    TSize viewportExt{1, 1};
    int graphicsMode = 1;
    XFORM world;
    std::optional<QRegion> clip;  // device units
    TPoint position;
    int justifyExtra = 0;
    int justifyBreaks = 0;
  };
  // The selected font made for the device's size.
  struct DeviceFont {
    QFont font;             // for shaped text; pixel size rounded
    QRawFont raw;           // at the exact device size
    // From the face's own units (device pixels down) to device units along the baseline: the
    // requested average width against the face's own, times baselineUnits.
    double xScale = 1;
    // Device units along the baseline to a pixel down: the x resolution against the y resolution
    // for an unturned text (or one turned half a turn), 1 for a text at any other angle.
    double baselineUnits = 1;
    int codePage = 0;       // of the font's character set, for narrow text
    TEXTMETRIC tm;          // device units; heights in pixels down at any angle
    double escapement = 0;  // degrees, counter-clockwise
    QString deviceFace;     // the resident font's own face, for a device font
    // The glyph and the device advance of each character below U+0100 of plain text, looked up
    // the first time a text uses it: the characters of most texts, measured once per font instead
    // of once per text.
    struct PlainGlyph {
      quint32 index = 0;
      int advance = 0;
      bool known = false;
    };
    mutable std::array<PlainGlyph, 0x100> latinGlyphs;
  };
  // One line of text ready to draw: plain glyphs with integer advances, or a shaped layout.
  struct TextRun {
    QString text;
    bool shaped = false;
    QList<quint32> glyphs;
    std::vector<int> advances;  // device units, one per character of plain text
    double width = 0;           // device units
    std::shared_ptr<QTextLayout> layout;
  };

  QTransform Transform() const;
  TPoint ToDevice(const TPoint& p) const;
  std::vector<TPoint> ToDevice(const TPoint* points, int count) const;
  TRect DeviceRect(const TRect& logical) const;  // normalized
  double ScaleX() const;
  double ScaleY() const;
  bool IsAxisAligned() const;
  TColor DeviceColor(TColor color) const;

  // Adds the figure to the open path, or draws it: the fill with the brush, the outline with the pen.
  bool Emit(const GdiPath& figure, bool fill, bool stroke, bool insideFrame = false);
  // Draws the recorded path and ends it; false when no path was begun.
  bool EmitPath(bool fill, bool stroke);
  void FillFigure(const GdiPath& figure, const QBrush& brush);
  bool FillDeviceRects(std::initializer_list<QRect> rects, const QBrush& brush);
  void StrokeFigure(const GdiPath& figure, bool insideFrame, const TRect& bounds);
  void StrokePixels(const GdiPath& figure, const QColor& color, const QList<qreal>& dashes);
  QBrush DeviceBrush(const TBrush& brush) const;
  void ApplyClip(QPainter& p) const;
  void ApplyRop2(QPainter& p) const;
  bool ApplyRop(QPainter& p, uint32_t rop) const;
  GdiPath RectFigure(const TRect& deviceRect) const;
  GdiPath EllipseFigure(const TRect& box) const;
  void AppendArc(GdiPath& figure, const TRect& box, const TPoint& start, const TPoint& end, bool connect) const;
  // A piece that starts at the current position: a move when drawing, the open figure of a path.
  GdiPath FromCurrentPosition();
  bool ShapeInBox(const TRect& logical, const std::function<GdiPath(const TRect&)>& make);

  const DeviceFont& Font() const;
  std::shared_ptr<const DeviceFont> MakeFont() const;
  std::shared_ptr<const DeviceFont> BuildFont(const QString& face, const QString& deviceFace) const;
  TextRun MakeRun(QStringView text, const int* dx) const;
  // The glyphs and advances of a plain text from the font's table; false when a character is
  // beyond it.
  static bool PlainGlyphs(const DeviceFont& f, TextRun& run);
  bool DrawText(const TPoint& at, unsigned options, const TRect* rect, QStringView text, const int* dx);
  QString Widen(QByteArrayView narrow) const;
  int ToLogicalX(double deviceUnits) const;
  int ToLogicalY(double deviceUnits) const;
  // Device units to logical ones at a scale of ScaleX or ScaleY, found once for many lengths.
  static int ToLogical(double deviceUnits, double scale);

  // Where blitted pixels come from decides how they meet a device of other colours.
  enum class BlitSource { DeviceBitmap, Monochrome, Picture };
  QImage ToDeviceColours(QImage image, BlitSource kind, TColor sourceBk) const;
  bool Blit(const TRect& dst, const QImage& source, const QRect& src, uint32_t rop, BlitSource kind,
            TColor sourceBk);

  int dpiX_;
  int dpiY_;
  int bitsPerPixel_;
  int technology_;
  QPaintDevice* device_ = nullptr;
  QSize pixels_;
  std::unique_ptr<QPainter> painter_;
  State state_;
  std::optional<QRect> limit_;
  std::vector<State> saved_;
  std::optional<GdiPath> openPath_;  // between BeginPath and EndPath
  std::optional<GdiPath> path_;      // the closed path
  mutable std::shared_ptr<const DeviceFont> font_;
  // The fonts made on this device by what they were made of: the texts of a label share a few,
  // and making one costs far more than drawing with it.
  struct FontKey {
    LOGFONT logFont;
    double scaleX;
    double scaleY;
    bool monochrome;
    bool operator==(const FontKey& other) const;
  };
  mutable std::vector<std::pair<FontKey, std::shared_ptr<const DeviceFont>>> madeFonts_;
};
