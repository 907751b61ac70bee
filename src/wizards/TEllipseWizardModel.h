#pragma once
// The ellipse wizard (help topic 87, "WizardUsage" bit 16), without its window: the line thickness
// (edit 801) and printing as a graphic (805). The record is program-wide, as the rectangle
// wizard's. The thickness is one printer dot on the y axis up to half the smaller side. The
// printer draws the ellipse itself when its ellipse record (TSVisor::GetEllipse) takes the size
// and the thickness; a printer of circles only (kind 1) draws no other ellipse.

#include "wizards/TShapeWizardModel.h"

struct TEllipseWizardXfer {
  TUnit Thickness;
  std::uint16_t PrintAsGraphic = 0;
};

class TEllipseWizardModel : public TShapeWizardModel {
public:
  static constexpr int kHelpTopic = 87;
  static constexpr std::uint32_t kUsageBit = 16;
  static constexpr int kCaption = 7623;
  static constexpr int kThicknessReason = 9004, kNoEllipseReason = 9012;

  TEllipseWizardModel(TRectangle& ellipse, bool editing);

  static TEllipseWizardXfer& Record();

  void SetupWindow() override;
  int GetCaptionText() const override { return kCaption; }
  std::uint16_t& PrintAsGraphic() override { return Record().PrintAsGraphic; }
  std::vector<int> InternalFailures() const override;

  // Leaving the thickness edit: its value corrected, then the graphic box.
  void ThicknessKillFocus();
  // The range of the thickness edit: one printer dot to half the smaller side.
  EditRange GetEditRange() const;

protected:
  void StoreIntoObject() override;
};
