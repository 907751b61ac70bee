/*
 * Moves a rectangle's corner and thickness values between the object and a shared record, and
 * tests that record against the printer's abilities. SetupWindow fills the record first and then
 * settles the graphic box. Each edit that loses focus is clamped and followed by a new printer
 * check, since a corrected value can change the reasons found. StoreIntoObject writes the record
 * back when the shared shape code accepts the Finish.
 */
#include "wizards/TRectWizardModel.h"

#include "label/TLabel.h"
#include "objects/ShapeCapabilities.h"
#include "objects/TRectangle.h"
#include "printer/TSVisor.h"

namespace {
// The largest thickness edits 110 and 111 take, in printer dots.
constexpr double kMostDots = 99999999.0;
}  // namespace

TRectWizardModel::TRectWizardModel(TRectangle& box, bool editing)
    : TShapeWizardModel(box,
                        {TObject::KindRectangle, {OnePage("IDSEC_RECTGENERAL", 1494, 1495, editing)}, kHelpTopic,
                         kUsageBit},
                        editing) {}

TRectWizardXfer& TRectWizardModel::Record() {
  static TRectWizardXfer record;
  return record;
}

void TRectWizardModel::SetupWindow() {
  TShapeWizardModel::SetupWindow();
  const TRectangle& box = GetShape();
  TRectWizardXfer& record = Record();
  record.Rounded = box.IsRounded ? 1 : 0;
  if (box.IsRounded) {
    // All three thicknesses start from the rounded one, so clearing the rounded box shows a usable
    // thickness X and Y rather than values left from an earlier run.
    record.RoundThickness = record.ThickX = record.ThickY = box.UnitRoundThickness;
    record.Radius = box.UnitRadius;
    // The record holds the plain radius while the object holds twice that: an object value of 3
    // shows as 1.5, and StoreIntoObject doubles it again.
    record.Radius.SetValue(box.UnitRadius.GetValue() / 2);
  } else {
    record.ThickX = record.RoundThickness = box.UnitThicknessX;
    record.ThickY = record.Radius = box.UnitThicknessY;
  }
  record.PrintAsGraphic = box.PrintAsGraphics ? 1 : 0;
  RoundedRectChanged();
  // Must follow the filling of the record, because the printer check reads its thicknesses, radius
  // and rounded flag.
  SetupGraphicChoice();
}

void TRectWizardModel::RoundedRectChanged() { PrintAsGraphicChanged(); }

int TRectWizardModel::GetGroupCaption() const { return ShowsRoundedEdits() ? kRoundedGroup : kSquareGroup; }

int TRectWizardModel::GetEditCaption(int which) const {
  const int index = which == 0 ? 0 : 1;
  return ShowsRoundedEdits() ? kRoundedCaptions[index] : kSquareCaptions[index];
}

void TRectWizardModel::ThickXKillFocus() {
  // The limit is half the height, not the width. With a height of 1001 label units the integer
  // division gives 500, so 600 becomes 500.
  Clamp(Record().ThickX, Dot(true), HalfHeight());
  PrintAsGraphicChanged();
}

void TRectWizardModel::ThickYKillFocus() {
  Clamp(Record().ThickY, Dot(false), HalfWidth());
  PrintAsGraphicChanged();
}

void TRectWizardModel::ThicknessKillFocus() {
  Clamp(Record().RoundThickness, Dot(false), HalfSmallerSide());
  PrintAsGraphicChanged();
}

void TRectWizardModel::RadiusKillFocus() {
  Clamp(Record().Radius, 0, HalfSmallerSide());
  PrintAsGraphicChanged();
}

TShapeWizardModel::EditRange TRectWizardModel::GetEditRange(int id) const {
  // Only the two thickness edits get a real range, and both use the x-axis dot. With a dot of 10
  // label units the lower end is 0.01 cm.
  if (id == kThickXEdit || id == kThickYEdit)
    return RangeFromOneDot(double(Dot(true)) * kMostDots);
  return {-1.0, -1.0};
}

std::vector<int> TRectWizardModel::InternalFailures() const {
  const TRectangle& box = GetShape();
  TLabel* label = box.GetLabel();
  // Without a label there is no printer to ask, so no reason is given and the shape counts as
  // drawable.
  if (!label)
    return {};
  const ShapeCapabilities caps(label->GetSupervisor().GetBox(), label->GetPrinterXY());
  const TRectWizardXfer& record = Record();
  std::vector<int> reasons;
  if (!caps.FitsWidth(box.W()))
    reasons.push_back(kWidthReason);
  if (!caps.FitsHeight(box.H()))
    reasons.push_back(kHeightReason);
  if (caps.Support() < 1)
    reasons.push_back(kNoBoxReason);
  // A support level of 1 still allows square corners. Below 1 a rounded rectangle collects both
  // this reason and the one before it.
  if (caps.Support() <= 1 && record.Rounded)
    reasons.push_back(kNoRoundedReason);
  if (record.Rounded) {
    if (record.RoundThickness.GetIntValue() > caps.Across(12))
      reasons.push_back(kThicknessReason);
    // This is the undoubled radius, as the edit shows it; the limits are compared with that, not
    // with the object's value.
    const long radius = record.Radius.GetIntValue();
    if (radius < caps.Across(24) || radius > caps.Across(26))
      reasons.push_back(kRadiusReason);
  } else {
    if (record.ThickX.GetIntValue() > caps.Across(12))
      reasons.push_back(kThickXReason);
    if (record.ThickY.GetIntValue() > caps.Down(14))
      reasons.push_back(kThickYReason);
  }
  return reasons;
}

void TRectWizardModel::StoreIntoObject() {
  TRectangle& box = GetShape();
  const TRectWizardXfer& record = Record();
  box.IsRounded = record.Rounded != 0;
  if (box.IsRounded) {
    box.UnitRoundThickness = record.RoundThickness;
    box.RoundThickness = record.RoundThickness.GetIntValue();
    box.UnitRadius = record.Radius;
    // The unit is copied whole first and then only its value is doubled, matching the halving in
    // SetupWindow.
    box.UnitRadius.SetValue(record.Radius.GetValue() * 2);
    box.Radius = 2L * record.Radius.GetIntValue();
  } else {
    box.Radius = 0;
  }
  // Thickness X and Y are stored for rounded rectangles too, whereas the rounded thickness is left
  // untouched when the corners are square.
  box.UnitThicknessX = record.ThickX;
  box.ThicknessX = record.ThickX.GetIntValue();
  box.UnitThicknessY = record.ThickY;
  box.ThicknessY = record.ThickY.GetIntValue();
}
