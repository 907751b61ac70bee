#pragma once
// TRectangle: the plain shapes of a label. One data model (edge thicknesses, rounding, outline and
// fill styles, fill colour) serves the rectangle, the line, the inverse area and the ellipse; the
// kind decides how the fields are read:
// - rectangle: ThicknessX is the top and bottom edge, ThicknessY the left and right edge; a
//   rounded one uses RoundThickness and Radius instead;
// - straight line and inverse area: ThicknessX and ThicknessY are half the width and the height;
// - diagonal line: ThicknessY is its thickness, ThicknessX its length, Rotation a free angle;
// - ellipse: RoundThickness is its outline.
// Lengths are label units (0.01 mm).

#include "objects/TObject.h"

#include <array>
#include <utility>

class TRectangle : public TObject {
public:
  // Outline styles with a meaning of their own; others are drawn solid and sent as stored.
  static constexpr unsigned long kNoOutline = 0;
  static constexpr unsigned long kSolidOutline = 1;
  static constexpr unsigned long kWhiteOutline = 32;
  // Fill styles: one bit each, the same bits as in the printer's capability records.
  static constexpr long kNoFill = 0;
  static constexpr long kWhiteFill = 1;
  static constexpr long kSolidFill = 2;
  static constexpr long kLastFill = 1024;
  // The styles the drawing knows: none, or one style bit up to the last.
  static constexpr bool IsOneStyle(unsigned long style, unsigned long last) {
    return style <= last && (style & (style - 1)) == 0;
  }
  static constexpr bool IsLineStyle(long style) { return style >= 0 && IsOneStyle(static_cast<unsigned long>(style), kWhiteOutline); }
  static constexpr bool IsFillStyle(long style) { return style >= 0 && IsOneStyle(static_cast<unsigned long>(style), kLastFill); }

  // Before a record is read into it: a rectangle.
  TRectangle(TLabel* label, int id);
  TRectangle(TLabel* label, int id, int32_t left, int32_t top, int32_t width, int32_t height, bool line,
             bool inverse, bool ellipse);
  TRectangle(const TRectangle& other);

  TObject* Clone() const override { return new TRectangle(*this); }

  bool IsDiagonalLine() const { return bDiagonalLine; }
  // Makes the line diagonal (a free angle in degrees) or straight (quarter turns), converting Rotation.
  void SetIsDiagonalLine(bool diagonal);

  // Draws the shape by its kind; dragged lines and filled shapes draw inverted outlines.
  void Show(TDC& dc, const TLRect& area) override;
  // The line as a square-capped stroke of its thickness, or with outline its four-sided outline.
  void DrawDiagonalLine(TDC& dc, const TLRect& area, bool outline);

  // Edits (ShapeEdits.cpp). Update keeps the derived thicknesses; ResizeBy turns a straight line
  // dragged across its length, keeps squares with Shift and undoes steps with overlapping edges. A
  // diagonal line takes the dragged box whichever way it is dragged: an edge dragged across the one
  // opposite mirrors the line into the box's other diagonal, and its angle follows the box.
  void GetLimits() override;
  void Update() override;
  bool WantSelect(const TLRect& area) override;
  void SavePosition() override;
  void ResizeBy(const TLSize& offset) override;
  void Rotate(const TLRect& area) override;
  // The angle in radians of a diagonal line of this thickness in box, or -1 when none fits.
  long double GetLineAngle(const TLRect& box) const;
  // The length of the line in box, its angle in degrees into angle; -1 when no line fits.
  long GetDiagonalLineLength(const TLRect& box, int& angle) const;

  // Printing (ShapePrinting.cpp). The print kind is 303 (a bitmap) when PrintAsGraphics is set or
  // the driver's record of the kind refuses a value; IsInternal when the printer draws the shape.
  // A print-once shape prints on the first label of a run only.
  bool ToBePrinted(const vdmProdQuery* table, int count) override;
  int GetPrintKind() override { return printKind(); }
  bool IsInternal() const override;
  int Print(TVoraPrintDC& dc, const TRect& area, int part) override;
  void CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) override;
  // Outline drawing for printers that only cut outlines: two-unit outlines of the shape's edges.
  void MaxCutOnlyShow(TDC& dc, const TLRect& area) override;

  void SetUnits() override;
  void ConvertTo(int unit) override;
  void SetRes() override;
  void ChangeRes() override;

  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;
  AutoObjectPtr GetUnknown() override;

  // Automation accessors ("IRectangle"). The setters record undo (but FillColor) and repaint.
  long Get_ThicknessX() const { return usesRoundThickness() ? RoundThickness : ThicknessX; }
  void Set_ThicknessX(long value);
  long Get_ThicknessY() const { return ThicknessY; }
  void Set_ThicknessY(long value);
  long Get_Radius() const { return Radius; }
  // A rounded rectangle's radius is at most its smaller side.
  void Set_Radius(long value);
  long Get_LineStyle() const { return static_cast<long>(LineStyle); }
  // Refuse (false, nothing recorded) a style the drawing does not know.
  bool Set_LineStyle(long value);
  long Get_FillStyle() const { return FillStyle; }
  bool Set_FillStyle(long value);
  bool Get_IsRounded() const { return IsRounded; }
  void Set_IsRounded(long value);
  bool Get_PrintAsGraphics() const { return PrintAsGraphics; }
  void Set_PrintAsGraphics(long value);
  long Get_FillColor() const { return static_cast<long>(FillColor.GetValue()); }
  void Set_FillColor(long value);

  bool bDiagonalLine = false;
  long ThicknessX = 100;
  long ThicknessY = 100;
  long RoundThickness = 100;
  long Radius = 0;
  TUnit UnitThicknessX;
  TUnit UnitThicknessY;
  TUnit UnitRoundThickness;
  TUnit UnitRadius;
  // The rectangle before an interactive resize turned a straight line.
  TLRect FlipRect;
  // The last rectangle for which a diagonal line had a valid geometry, and its quarter.
  TLRect LastGoodRect{0, 0, 0, 0};
  int LastGoodQuarter = 0;
  // A diagonal line's quarter when the drag began.
  int SavedQuarter = 0;
  bool bFlipped = false;
  unsigned long LineStyle = kSolidOutline;
  long FillStyle = kNoFill;
  bool IsRounded = false;
  TColor FillColor = TColor::Black;
  // Inverse area: blank what lies under it instead of inverting it.
  bool bEraseArea = false;
  // Print as a bitmap even where the printer could draw the shape.
  bool PrintAsGraphics = false;

private:
  // Drawing (ShapeDrawing.cpp).
  int drawingMode() const;
  void showNormal(TDC& dc, const TLRect& area);
  void showRound(TDC& dc);
  void showEdges(TDC& dc);
  void showDragged(TDC& dc, const TLRect& area, int mode);
  void showOutline(TDC& dc, const TPen& pen);
  // The left, right, top and bottom edge strips, the side strips dv and the top and bottom dh wider inwards.
  std::array<TLRect, 4> edgeStrips(int32_t dv, int32_t dh) const;
  // The rectangle inside the edges.
  TLRect innerRect() const;
  int32_t deviceWidth(long length) const;
  TPoint devicePoint(const TLPoint& point) const;
  // The end points of a diagonal line's centre line, in drawing order.
  std::pair<TLPoint, TLPoint> diagonalEnds() const;
  std::array<TLPoint, 4> diagonalOutline() const;

  // The printer-element marker on the design view.
  void showPrinterMarker(TDC& dc, int mode);
  // Outline drawing: the shape replayed from a recorded path.
  void outlineByPath(TDC& dc, const TLRect& area, const TPen& pen);

  // Printing.
  int printKind() const;
  // The driver's record of the kind takes every value of the shape.
  bool printerDraws() const;
  // The support word of the kind's record is not 0.
  bool printerSupportsKind() const;

  void turnLineIfDraggedAcross(const TLSize& d);
  void resizeDiagonalLine(const TLSize& d);
  TLSize squared(const TLSize& d) const;
  void keepValidGeometry(const TLRect& start);

  bool usesRoundThickness() const { return IsRounded || Kind == KindEllipse; }
  std::array<TUnit*, 4> units() { return {&UnitThicknessX, &UnitThicknessY, &UnitRoundThickness, &UnitRadius}; }
  void loadStyles(TIO& io, bool defaults);
  void takeStyleDefaults();
  // A default record gives the shape its cross size.
  void takeThicknessAsSize();
  void restoreLineOrientation();
  // Records undo, sets the value and repaints.
  template <class Field, class Value>
  void setWithUndo(Field& field, Value value) {
    recordUndo();
    field = value;
    Invalidate();
  }
};
