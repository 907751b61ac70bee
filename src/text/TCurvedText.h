#pragma once
// TCurvedText: a text (kind 320) whose characters run along an arc of the ellipse inscribed in its
// rectangle. The arc starts at nStartAngle degrees, covers nTextAngle degrees and runs clockwise or
// counter-clockwise; with start angle 0 and no turn both directions begin at the left end of the
// horizontal axis, clockwise running over the top and counter-clockwise under the bottom. Each
// character is drawn with a font of its own turned to the arc's direction at its place.
//
// Everything else (contents, font, sizes, spacing, justification, mask, colour) is the text's. The
// characters are measured once per Update on the label's printer (pCharExtents, printer dots); the arc
// is flattened anew on every drawing and by the fit test (Points, label units). A text longer than its
// arc shows the characters that fit and is invalid with 15046; a value that would make it so is
// refused and the old contents kept.
//
// Files: TCurvedText.cpp (model, record, limits, fit test, values), CurvedTextDrawing.cpp (the arc,
// the characters along it, Show).

#include "core/TXY.h"
#include "text/TText.h"

#include <vector>

class TCurvedText : public TText {
public:
  // The text does not fit on its arc.
  static constexpr int kTextOffArc = 15046;

  TCurvedText(TLabel* label, int id);
  // A 20 mm square with its top-left corner at (x, y).
  TCurvedText(TLabel* label, int id, int32_t x, int32_t y);
  TCurvedText(const TCurvedText& other) = default;
  ~TCurvedText() override;

  TObject* Clone() const override { return new TCurvedText(*this); }

  // --- Angles and direction ------------------------------------------------------------------
  int GetStartAngle() const { return nStartAngle; }
  void SetStartAngle(int degrees) { nStartAngle = degrees; }
  int GetTextAngle() const { return nTextAngle; }
  void SetTextAngle(int degrees) { nTextAngle = degrees; }
  bool GetCounterClockwise() const { return bCounterClockwise; }
  void SetCounterClockwise(bool on) { bCounterClockwise = on; }

  // --- Model (TCurvedText.cpp) ---------------------------------------------------------------
  void ChangePrinter() override { TObject::ChangePrinter(); }
  QString GetInfoString() override;
  void MaxCutOnlyShow(TDC& dc, const TLRect& area) override;
  void MoveBy(const TLSize& offset) override;
  // With Shift on a corner handle the rectangle stays square.
  void ResizeBy(const TLSize& offset) override;
  void Rotate(const TLRect& area) override;
  // The text's font limits; the object turns by quarters and is at least three heights of "A".
  void GetLimits() override;
  // The font, the masked contents and the characters' extents on the printer.
  void Update() override;
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  // The fit test: invalid (ErrorText 15046) when the text is longer than its arc on the printer.
  bool IsInvalid() override;
  // The text's rule; a value that does not fit on the arc is refused with 15046 and changes nothing.
  bool SetCurrentValue(const TVoraContents& value, int stamp, int page) override;
  // Only the image for print is made.
  void CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten) override;
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;
  AutoObjectPtr GetUnknown() override;

  // --- Geometry (no object state) ------------------------------------------------------------
  static double DistanceBetween2Pts(TPoint a, TPoint b);
  // The point at distance from p in the direction angle (radians, counter-clockwise, y down the page).
  static TPoint GetPtAtDistAndAngleFromPt(TPoint p, int distance, double angle);
  static TPoint PtBetween2Pts(TPoint a, TPoint b, double t);
  // The direction from a to b in 0 to 2 pi, counter-clockwise with y down the page.
  static double GetAnglePt2FromPt1(TPoint a, TPoint b);
  // The escapement (tenths of a degree) of a character drawn at angle: whole degrees in -179 to 180,
  // never 0 (one degree instead).
  static int CharEscapement(double angle);

  // --- Drawing (CurvedTextDrawing.cpp) -------------------------------------------------------
  void Show(TDC& dc, const TLRect& area) override;
  // Flattens the arc over box (label units) into Points; the point count, 0 or less for none.
  int GetAnglePoints(TDC& dc, const TLRect& box, double startAngle, double textAngle);
  // Draws text along Points with the font, one turned character at a time.
  void TextAlongEllipse(TDC& dc, const LOGFONT& font, const QString& text);
  // One character at a label point, turned to angle and moved along and across the arc.
  void AngledCharOut(TDC& dc, const LOGFONT& font, TPoint at, QChar ch, double angle, int along, int across);
  // The arc's length in label units.
  double ArcLength() const;

  // --- Fields --------------------------------------------------------------------------------
  int nStartAngle = 0;
  int nTextAngle = 360;
  bool bCounterClockwise = false;
  TVoraContents DisplayText;
  // Entry k: the extent of the first k + 1 characters of DisplayText on the printer, in its dots.
  std::vector<int> pCharExtents;
  std::vector<TPoint> Points;
  bool bMaxCutShow = false;

private:
  void initCurved();
  // The text's font at the transform's scale: height and width from the point sizes.
  LOGFONT workingFont(const TXY& xy) const;
  // pCharExtents measured with the working font on the printer context.
  void measureCharacters(TDC& printer);
  // The text's width on the printer in label units, spacing included.
  int32_t printedWidth() const;
  // Draws the characters' outlines, for a printer that only cuts outlines.
  void showOutlines(TDC& dc, const LOGFONT& font);
};
