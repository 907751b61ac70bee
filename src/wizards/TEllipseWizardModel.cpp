/*
 * Runs the one-page wizard for an ellipse, which is held as a TRectangle. SetupWindow copies the
 * thickness and the graphic choice from the object into a shared record, the thickness handler and
 * the printer check read that record, and StoreIntoObject writes the thickness back.
 */
#include "wizards/TEllipseWizardModel.h"

#include "label/TLabel.h"
#include "objects/ShapeCapabilities.h"
#include "objects/TRectangle.h"
#include "printer/TSVisor.h"

TEllipseWizardModel::TEllipseWizardModel(TRectangle& ellipse, bool editing)
    : TShapeWizardModel(ellipse,
                        {TObject::KindEllipse, {OnePage("IDSEC_ELLIPSEGENERAL", 1498, 1499, editing)}, kHelpTopic,
                         kUsageBit},
                        editing) {}

TEllipseWizardXfer& TEllipseWizardModel::Record() {
  // One record serves every instance and keeps its values after a wizard closes, so SetupWindow
  // has to refill it.
  static TEllipseWizardXfer record;
  return record;
}

void TEllipseWizardModel::SetupWindow() {
  TShapeWizardModel::SetupWindow();
  const TRectangle& ellipse = GetShape();
  Record().Thickness = ellipse.UnitRoundThickness;
  Record().PrintAsGraphic = ellipse.PrintAsGraphics ? 1 : 0;
  SetupGraphicChoice();
}

void TEllipseWizardModel::ThicknessKillFocus() {
  Clamp(Record().Thickness, Dot(false), HalfSmallerSide());
  PrintAsGraphicChanged();
}

TShapeWizardModel::EditRange TEllipseWizardModel::GetEditRange() const {
  return RangeFromOneDot(double(HalfSmallerSide()));
}

std::vector<int> TEllipseWizardModel::InternalFailures() const {
  const TRectangle& ellipse = GetShape();
  TLabel* label = ellipse.GetLabel();
  if (!label)
    return {};
  const ShapeCapabilities caps(label->GetSupervisor().GetEllipse(), label->GetPrinterXY());
  std::vector<int> reasons;
  if (!caps.FitsWidth(ellipse.W()))
    reasons.push_back(kWidthReason);
  if (!caps.FitsHeight(ellipse.H()))
    reasons.push_back(kHeightReason);
  // Support 1 takes equal sides only: 300 by 200 adds this reason, 200 by 200 does not. Below 1,
  // every size adds it.
  if (caps.Support() < 1 || (caps.Support() == 1 && ellipse.W() != ellipse.H()))
    reasons.push_back(kNoEllipseReason);
  if (Record().Thickness.GetIntValue() > caps.Across(12))
    reasons.push_back(kThicknessReason);
  return reasons;
}

void TEllipseWizardModel::StoreIntoObject() {
  TRectangle& ellipse = GetShape();
  // The thickness is kept twice, as a unit value and as its integer, so both are written together.
  ellipse.UnitRoundThickness = Record().Thickness;
  ellipse.RoundThickness = Record().Thickness.GetIntValue();
}
