/*
 * Decides for a one-page shape wizard whether the printer draws the shape or it goes out as a
 * graphic. The derived wizard supplies the reasons against the printer, and each change of a value
 * runs them through CheckIfInternal to set the box and its enabled state. On Finish the same check
 * may put a question to the user, and only an accepted answer lets the values reach the object.
 */
#include "wizards/TShapeWizardModel.h"

#include "core/ResourceModule.h"
#include "core/TXY.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "platform/MessageBox.h"
#include "printer/TSVisor.h"

#include <algorithm>

namespace {
// Yes/No with the question icon.
constexpr unsigned kQuestionStyle = MB_YESNO | MB_ICONQUESTION;
}  // namespace

TShapeWizardModel::TShapeWizardModel(TRectangle& shape, TObjectWizardKind kind, bool editing)
    : TObjectWizard(shape, std::move(kind), editing) {}

TObjectWizardPage TShapeWizardModel::OnePage(const QByteArray& section, std::int32_t heading, std::int32_t subHeading,
                                             bool editing) {
  return {section, editing ? kEditTemplate : kNewTemplate, heading, subHeading, kHelpId, kHelpId, 0};
}

// The constructor accepts only a TRectangle, which is what makes this downcast valid.
TRectangle& TShapeWizardModel::GetShape() const { return static_cast<TRectangle&>(GetObject()); }

void TShapeWizardModel::PGclicked(bool checked) {
  bGraphicAccepted = checked;
  PrintAsGraphic() = checked ? 1 : 0;
}

// A forced graphic is undone once the reasons vanish, but only if the user has not taken it: with
// bGraphicAccepted set, the box stays checked.
void TShapeWizardModel::PrintAsGraphicChanged() {
  bGraphicEnabled = CheckIfInternal(false);
  if (!bGraphicEnabled)
    PrintAsGraphic() = 1;
  else if (!bGraphicAccepted)
    PrintAsGraphic() = 0;
}

QString TShapeWizardModel::QuestionText(const std::vector<int>& reasons) {
  QString text = ResourceText(kQuestionText) + QLatin1Char('\n');
  for (int reason : reasons)
    text += QStringLiteral(" - ") + ResourceText(reason) + QLatin1Char('\n');
  return text;
}

bool TShapeWizardModel::CheckIfInternal(bool fromFinish) {
  const std::vector<int> reasons = InternalFailures();
  if (!fromFinish)
    return reasons.empty();
  if ((reasons.empty() && !PrintAsGraphic()) || bGraphicAccepted)
    return true;
  const TLabel* label = GetShape().GetLabel();
  return MessageBox(label ? label->GetParent() : 0, QuestionText(reasons), ResourceText(kQuestionCaption),
                    kQuestionStyle) == IDYES;
}

bool TShapeWizardModel::CanClose() {
  // The base class is asked first, so the question does not appear when it already refuses to
  // close.
  const bool accepted = TObjectWizard::CanClose() && CheckIfInternal(true);
  if (!accepted)
    return false;
  StoreIntoObject();
  GetShape().PrintAsGraphics = PrintAsGraphic() != 0;
  GetShape().SaveDefaults();
  return true;
}

void TShapeWizardModel::SetupGraphicChoice() {
  TRectangle& shape = GetShape();
  // On first set-up bGraphicAccepted is still false, so this clears a check left in the record by
  // an earlier run. The object's own choice is applied after it, and acceptance is settled last.
  PrintAsGraphicChanged();
  if (shape.PrintAsGraphics)
    PrintAsGraphic() = 1;
  const TLabel* label = shape.GetLabel();
  const bool makersDriver = label && label->GetSupervisor().IsVoraPrinter();
  bGraphicAccepted = makersDriver ? shape.PrintAsGraphics : true;
}

long TShapeWizardModel::Dot(bool across) const {
  TLabel* label = GetShape().GetLabel();
  return label ? label->GetPrinterXY().DPtoLP(1, across) : 1;
}

long TShapeWizardModel::HalfHeight() const { return GetShape().H() / 2; }
long TShapeWizardModel::HalfWidth() const { return GetShape().W() / 2; }
long TShapeWizardModel::HalfSmallerSide() const { return std::min(HalfWidth(), HalfHeight()); }

TShapeWizardModel::EditRange TShapeWizardModel::RangeFromOneDot(double maxLabelUnits) const {
  // A label unit is a thousandth of a centimetre.
  return {double(Dot(true)) * 0.001, maxLabelUnits * 0.001};
}

bool TShapeWizardModel::Clamp(TUnit& value, long low, long high) {
  const long now = value.GetIntValue();
  // The lower bound is applied last and so wins: with low 10, high 5 and a value of 7, the result
  // is 10.
  const long kept = std::max(low, std::min(now, high));
  if (kept == now)
    return false;
  value.SetIntValue(static_cast<int32_t>(kept));
  return true;
}
