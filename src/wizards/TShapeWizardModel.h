#pragma once
// The one-page wizards of the rectangle and the ellipse, without their window: one page whose
// template is 1537 while a new object is made and 1581 while an existing one is edited, no Next.
// The rectangle wizard has help topic 66 and "WizardUsage" bit 8, the ellipse wizard 87 and 16.

#include "wizards/TObjectWizard.h"

class TShapeWizardModel : public TObjectWizard {
public:
  static constexpr std::int32_t kNewTemplate = 1537, kEditTemplate = 1581;
  static constexpr std::int32_t kHelpId = 7541;

  bool IsNextEnabled() const override { return false; }

protected:
  // The wizard's one page: section, headings, and the template for a new or an edited object.
  static TObjectWizardPage OnePage(const QByteArray& section, std::int32_t heading, std::int32_t subHeading,
                                   bool editing);
  using TObjectWizard::TObjectWizard;
};

class TRectWizardModel : public TShapeWizardModel {
public:
  static constexpr int kHelpTopic = 66;
  static constexpr std::uint32_t kUsageBit = 8;
  TRectWizardModel(TObject& box, bool editing);
};

class TEllipseWizardModel : public TShapeWizardModel {
public:
  static constexpr int kHelpTopic = 87;
  static constexpr std::uint32_t kUsageBit = 16;
  TEllipseWizardModel(TObject& ellipse, bool editing);
};
