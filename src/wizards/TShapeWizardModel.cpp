#include "wizards/TShapeWizardModel.h"

#include "objects/TObject.h"

TObjectWizardPage TShapeWizardModel::OnePage(const QByteArray& section, std::int32_t heading, std::int32_t subHeading,
                                             bool editing) {
  return {section, editing ? kEditTemplate : kNewTemplate, heading, subHeading, kHelpId, kHelpId, 0};
}

TRectWizardModel::TRectWizardModel(TObject& box, bool editing)
    : TShapeWizardModel(box,
                        {TObject::KindRectangle, {OnePage("IDSEC_RECTGENERAL", 1494, 1495, editing)}, kHelpTopic,
                         kUsageBit},
                        editing) {}

TEllipseWizardModel::TEllipseWizardModel(TObject& ellipse, bool editing)
    : TShapeWizardModel(ellipse,
                        {TObject::KindEllipse, {OnePage("IDSEC_ELLIPSEGENERAL", 1498, 1499, editing)}, kHelpTopic,
                         kUsageBit},
                        editing) {}
