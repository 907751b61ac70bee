// The shapes' data model, record, default-object files and automation accessors. The record follows
// the common object record: the two edge thicknesses (with their unit values from version 12),
// sub-stream 11 with rounding, styles and colour, sub-stream 43 with the diagonal-line flag.
// docs/objects.md lists it.

#include "objects/TRectangle.h"

#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "outside/common/TIOValues.h"
#include "platform/TColor.h"

#include <algorithm>

namespace {

// Sub-stream numbers are part of the file format: Save and Load must use the same ones, or stored
// labels lose their styles or their diagonal flag.
constexpr int kStyleStream = 11;
constexpr int kDiagonalStream = 43;
// Unit values of the thicknesses are stored from this file version on.
constexpr int kFirstVersionWithUnits = 12;

// The default-object kind of a shape kind; false for kinds without defaults.
bool DefaultObjectKindOf(int kind, TDeskTop::DefaultObjectKind& out) {
  // Kinds outside these four return false and leave out untouched, so callers must test the result
  // before using it.
  switch (kind) {
  case TObject::KindRectangle: out = TDeskTop::Rectangle; return true;
  case TObject::KindLine: out = TDeskTop::Line; return true;
  case TObject::KindInverse: out = TDeskTop::InverseArea; return true;
  case TObject::KindEllipse: out = TDeskTop::Ellipse; return true;
  default: return false;
  }
}

// Rounds an angle to the nearest quarter turn: 44 gives 0, 45 and 134 give 1, 135 gives 2, 225
// gives 3, and 315 wraps back to 0. SetIsDiagonalLine uses it when a free angle must become a
// quarter.
int QuarterOfDegrees(int degrees) {
  if (degrees < 45 || degrees >= 315)
    return 0;
  if (degrees < 135)
    return 1;
  return degrees < 225 ? 2 : 3;
}

// The quarter a diagonal line's angle lies in, from 91 to 360 degrees; 0 otherwise.
int TargetQuarterOfDegrees(int degrees) {
  // The upper bound of a quarter belongs to it: 90 is still 0, 91 and 180 give 1, 270 gives 2, 271
  // and 360 give 3. This differs from QuarterOfDegrees, which rounds.
  if (degrees < 91 || degrees > 360)
    return 0;
  if (degrees <= 180)
    return 1;
  return degrees <= 270 ? 2 : 3;
}

}  // namespace

TRectangle::TRectangle(TLabel* label, int id) : TObject(label, id) {
  Kind = KindRectangle;
  // Agrees with bDiagonalLine starting as false. SetIsDiagonalLine compares against this flag to
  // tell whether Rotation needs converting, so it has to be set before that call.
  RotateFlag = kAllQuarters;
  AssignNewName();
}

TRectangle::TRectangle(TLabel* label, int id, int32_t left, int32_t top, int32_t width, int32_t height, bool line,
                       bool inverse, bool ellipse)
    : TObject(label, id, left, top, width, height) {
  // When several flags are set, line wins over inverse and inverse over ellipse; with none set the
  // shape is a rectangle.
  Kind = line ? KindLine : inverse ? KindInverse : ellipse ? KindEllipse : KindRectangle;
  RotateFlag = kAllQuarters;
  AssignNewName();
  SetIsDiagonalLine(false);
}

TRectangle::TRectangle(const TRectangle& other)
    : TObject(other), ThicknessX(other.ThicknessX), ThicknessY(other.ThicknessY),
      RoundThickness(other.RoundThickness), Radius(other.Radius), UnitThicknessX(other.UnitThicknessX),
      UnitThicknessY(other.UnitThicknessY), UnitRoundThickness(other.UnitRoundThickness),
      UnitRadius(other.UnitRadius), LineStyle(other.LineStyle), FillStyle(other.FillStyle),
      IsRounded(other.IsRounded), FillColor(other.FillColor), bEraseArea(other.bEraseArea),
      PrintAsGraphics(other.PrintAsGraphics) {
  // The drag state (FlipRect, the last good rectangle and quarter, SavedQuarter, bFlipped) is not
  // copied; the new object starts with the member defaults.
  SetIsDiagonalLine(other.bDiagonalLine);
}

void TRectangle::SetIsDiagonalLine(bool diagonal) {
  const unsigned char before = RotateFlag;
  bDiagonalLine = diagonal;
  RotateFlag = diagonal ? kFreeAngle : kAllQuarters;
  // Rotation changes its unit only when the mode really changes. Without this return, a repeated
  // call with false would treat quarter 1 as 1 degree and turn it into quarter 0.
  if (RotateFlag == before)
    return;
  if (diagonal) {
    // Quarters 0 to 3 become 0, 90, 180 and 270 degrees. A value of 4 or more is taken as degrees
    // already, as when Load has read a diagonal line's angle before the flag.
    if (Rotation < 4)
      Rotation *= 90;
  } else {
    Rotation = QuarterOfDegrees(Rotation);
  }
}

// Derives the unit values from the label-unit lengths, so it belongs after a change of those
// lengths. The vertical resolution goes with ThicknessY, the horizontal one with the other three.
// Without a label there is no unit or resolution, and the values stay as they are.
void TRectangle::SetUnits() {
  TObject::SetUnits();
  if (!Label)
    return;
  const int unit = Label->GetUnit();
  UnitThicknessX.Setup(unit, static_cast<int32_t>(ThicknessX), Label->GetResX());
  UnitThicknessY.Setup(unit, static_cast<int32_t>(ThicknessY), Label->GetResY());
  UnitRoundThickness.Setup(unit, static_cast<int32_t>(RoundThickness), Label->GetResX());
  UnitRadius.Setup(unit, static_cast<int32_t>(Radius), Label->GetResX());
}

void TRectangle::ConvertTo(int unit) {
  TObject::ConvertTo(unit);
  for (TUnit* value : units())
    value->ConvertTo(unit);
}

void TRectangle::SetRes() {
  TObject::SetRes();
  if (!Label)
    return;
  // The address tells which value it is: UnitThicknessY takes the vertical resolution, the others
  // the horizontal one. A value added to units() gets the horizontal resolution unless it is named
  // here.
  for (TUnit* value : units())
    value->SetRes(value == &UnitThicknessY ? Label->GetResY() : Label->GetResX());
}

void TRectangle::ChangeRes() {
  TObject::ChangeRes();
  if (!Label)
    return;
  for (TUnit* value : units())
    value->ChangeRes(value == &UnitThicknessY ? Label->GetResY() : Label->GetResX());
}

void TRectangle::Save(TIO& io, bool defaults) {
  TObject::Save(io, defaults);
  // Without a label the current format is assumed; Load makes the same choice, so both agree on
  // whether the unit values are there.
  const int version = Label ? Label->GetVersion() : TLabel::kCurrentVersion;
  io.Write(ThicknessX, nullptr);
  io.Write(ThicknessY, nullptr);
  if (version >= kFirstVersionWithUnits) {
    io.Write(UnitThicknessX.GetValue(), nullptr);
    io.Write(UnitThicknessY.GetValue(), nullptr);
  }
  // The order and types written here must match loadStyles field by field, because the values
  // carry no tags of their own.
  WriteSubStream(io, kStyleStream, [&] {
    io.Write(RoundThickness, nullptr);
    io.Write(UnitRoundThickness.GetValue(), nullptr);
    io.Write(Radius, nullptr);
    io.Write(UnitRadius.GetValue(), nullptr);
    // A default record leaves out both styles. Load has to be given the same defaults flag, or the
    // bytes of IsRounded would be read as a line style.
    if (!defaults) {
      io.Write(static_cast<int>(LineStyle), nullptr);
      io.Write(static_cast<int>(FillStyle), nullptr);
    }
    io.Write(IsRounded, nullptr);
    const uint32_t colorRef = FillColor.GetValue();
    io.Write(&colorRef, static_cast<int>(sizeof colorRef), nullptr);
    io.Write(bEraseArea, nullptr);
    io.Write(PrintAsGraphics, nullptr);
  });
  WriteSubStream(io, kDiagonalStream, [&] { io.Write(bDiagonalLine, nullptr); });
}

void TRectangle::Load(TIO& io, bool defaults, bool keepNames) {
  TObject::Load(io, defaults, keepNames);
  const int version = Label ? Label->GetVersion() : TLabel::kCurrentVersion;
  io.Read(ThicknessX);
  io.Read(ThicknessY);
  if (version >= kFirstVersionWithUnits) {
    const int unit = Label ? Label->GetUnit() : TUnit::Mm;
    double x = 0.0;
    double y = 0.0;
    io.Read(x);
    io.Read(y);
    // The stored number is in the label's unit, so unit and resolution are supplied here; without
    // a label it counts as millimetres with resolution 0.
    UnitThicknessX = TUnit(unit, x, Label ? Label->GetResX() : 0);
    UnitThicknessY = TUnit(unit, y, Label ? Label->GetResY() : 0);
  }
  if (defaults)
    takeThicknessAsSize();
  loadStyles(io, defaults);
  bool diagonal = false;
  // The flag counts only if its sub-stream was read in full; otherwise the line is straight.
  if (!ReadSubStream(io, kDiagonalStream, [&] { io.Read(diagonal); }))
    diagonal = false;
  // Must follow the common record, which supplies Rotation, and precede the line handling below,
  // which reads Rotation as degrees or as quarters depending on this flag.
  SetIsDiagonalLine(diagonal);
  if (Kind == KindLine) {
    if (bDiagonalLine)
      TargetQuarter = TargetQuarterOfDegrees(Rotation);
    else
      restoreLineOrientation();
  }
}

// The outline and fill styles keep their stored values: a saved outline or fill is what the user chose.
void TRectangle::loadStyles(TIO& io, bool defaults) {
  const int unit = Label ? Label->GetUnit() : TUnit::Mm;
  const int res = Label ? Label->GetResX() : 0;
  auto readLength = [&](long& length, TUnit& unitValue) {
    double value = 0.0;
    io.Read(length);
    io.Read(value);
    unitValue = TUnit(unit, value, res);
  };
  const bool complete = ReadSubStream(io, kStyleStream, [&] {
    readLength(RoundThickness, UnitRoundThickness);
    readLength(Radius, UnitRadius);
    // With defaults the record has no styles, so the object keeps the ones it had.
    if (!defaults) {
      int lineStyle = 0;
      int fillStyle = 0;
      io.Read(lineStyle);
      io.Read(fillStyle);
      // Going through unsigned stops sign extension where long has 64 bits: a stored -1 becomes
      // 4294967295, not a number with all 64 bits set.
      LineStyle = static_cast<unsigned long>(static_cast<unsigned>(lineStyle));
      FillStyle = fillStyle;
    }
    io.Read(IsRounded);
    uint32_t colorRef = 0;
    io.Read(&colorRef, static_cast<int>(sizeof colorRef));
    FillColor = TColor(colorRef);
    io.Read(bEraseArea);
    io.Read(PrintAsGraphics);
  });
  // A partly read sub-stream may already have changed some fields, so the whole group is reset
  // together.
  if (!complete)
    takeStyleDefaults();
}

void TRectangle::takeStyleDefaults() {
  // Not the same as a new object's initial value: RoundThickness becomes 0 here, while the member
  // starts at 100.
  RoundThickness = 0;
  Radius = 0;
  LineStyle = kSolidOutline;
  FillStyle = kNoFill;
  IsRounded = false;
  FillColor = TColor::Black;
  bEraseArea = false;
  PrintAsGraphics = false;
}

void TRectangle::takeThicknessAsSize() {
  // One side is replaced and the other kept. With Rotation 0, top 200 and ThicknessX 100, bottom
  // becomes 300; with an odd Rotation, right is set from ThicknessY instead.
  if (Rotation % 2 == 0)
    Rect.bottom = Rect.top + static_cast<int32_t>(ThicknessX);
  else
    Rect.right = Rect.left + static_cast<int32_t>(ThicknessY);
}

// A straight line's Rotation is even exactly when it is at least as wide as tall.
void TRectangle::restoreLineOrientation() {
  const bool even = Rotation % 2 == 0;
  // One quarter further makes the parity fit the box: Rotation 0 with width 50 and height 400
  // becomes 1, and 3 with a wide box wraps to 0. A square box leaves Rotation as it is.
  if ((even && H() > W()) || (!even && W() > H()))
    Rotation = (Rotation + 1) % 4;
}

QString TRectangle::GetSettingsFile() const {
  TDeskTop::DefaultObjectKind kind{};
  return DefaultObjectKindOf(Kind, kind) ? QString::fromLatin1(TDeskTop::DefaultObjectFile(kind)) : QString();
}

MemoryHandle TRectangle::GetSettingsHandle(bool create) {
  TDeskTop::DefaultObjectKind kind{};
  // A kind without defaults gets an empty handle, whatever create says.
  if (!DefaultObjectKindOf(Kind, kind))
    return {};
  return DeskTop.DefaultObjectBlock(kind, create);
}

void TRectangle::Set_ThicknessX(long value) {
  // Picks the same field as Get_ThicknessX, so a rounded shape or an ellipse changes its outline
  // and keeps ThicknessX.
  setWithUndo(usesRoundThickness() ? RoundThickness : ThicknessX, value);
}

void TRectangle::Set_ThicknessY(long value) { setWithUndo(ThicknessY, value); }

void TRectangle::Set_Radius(long value) {
  // A rounded shape 500 wide and 300 high given 400 stores 300. While IsRounded is off, the value
  // is stored unchanged.
  if (IsRounded && (value > H() || value > W()))
    value = std::min(W(), H());
  setWithUndo(Radius, value);
}

bool TRectangle::Set_LineStyle(long value) {
  // Tested before setWithUndo, so a refused value leaves no undo step. Passing values are 0 and
  // the single bits 1 to 32; 3 has two bits set and fails.
  if (!IsLineStyle(value))
    return false;
  setWithUndo(LineStyle, static_cast<unsigned long>(value));
  return true;
}

bool TRectangle::Set_FillStyle(long value) {
  // Accepts 0 and the single bits up to 1024; 2048 and negative values are refused.
  if (!IsFillStyle(value))
    return false;
  setWithUndo(FillStyle, value);
  return true;
}

void TRectangle::Set_IsRounded(long value) { setWithUndo(IsRounded, value != 0); }

void TRectangle::Set_PrintAsGraphics(long value) { setWithUndo(PrintAsGraphics, value != 0); }

void TRectangle::Set_FillColor(long value) {
  // Sets the field directly instead of through setWithUndo, so the change adds no undo step. The
  // cast keeps the low 32 bits of the value.
  FillColor = TColor(static_cast<uint32_t>(value));
  Invalidate();
}
