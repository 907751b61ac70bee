#pragma once
// The rectangle wizard (help topic 66, "WizardUsage" bit 8), without its window: thickness X and Y
// of a rectangle with square corners (edits 110 and 111), or one thickness and the corner radius of
// a rounded one (801 and 802), chosen by the rounded box (800); and printing as a graphic (805).
//
// The record is program-wide: it keeps its values from one run to the next, and each SetupWindow
// fills it from the object. The object keeps its corner as twice the radius. A square rectangle's
// rounded thickness and radius edits start with its thickness X and Y.
//
// Edit checks: thickness X is one printer dot on the x axis up to half the height, thickness Y one
// dot on the y axis up to half the width; the rounded thickness one dot on the y axis and the
// radius 0, both up to half the smaller side. The printer draws the rectangle itself when its box
// record (TSVisor::GetBox) takes the size, the corners and the thicknesses.

#include "wizards/TShapeWizardModel.h"

struct TRectWizardXfer {
  TUnit ThickX;
  TUnit ThickY;
  TUnit RoundThickness;
  TUnit Radius;
  std::uint16_t Rounded = 0;
  std::uint16_t PrintAsGraphic = 0;
};

class TRectWizardModel : public TShapeWizardModel {
public:
  static constexpr int kHelpTopic = 66;
  static constexpr std::uint32_t kUsageBit = 8;
  static constexpr int kCaption = 7612;
  // The group caption and the captions of the two shown edits, square and rounded.
  static constexpr int kSquareGroup = 9048, kSquareCaptions[2] = {9188, 9189};
  static constexpr int kRoundedGroup = 7521, kRoundedCaptions[2] = {9190, 9191};
  // The reasons the printer cannot draw the rectangle.
  static constexpr int kThicknessReason = 9004, kThickXReason = 9005, kThickYReason = 9006, kRadiusReason = 9007,
                       kNoRoundedReason = 9010, kNoBoxReason = 9020;

  TRectWizardModel(TRectangle& box, bool editing);

  // The record the window transfers to and from, the same for every rectangle wizard.
  static TRectWizardXfer& Record();

  void SetupWindow() override;
  int GetCaptionText() const override { return kCaption; }
  std::uint16_t& PrintAsGraphic() override { return Record().PrintAsGraphic; }
  std::vector<int> InternalFailures() const override;

  // The rounded box changed: which edits show, and their captions.
  void RoundedRectChanged();
  bool ShowsRoundedEdits() const { return Record().Rounded != 0; }
  int GetGroupCaption() const;
  int GetEditCaption(int which) const;

  // Leaving an edit (110 and 111 also while typing): its value corrected, then the graphic box.
  void ThickXKillFocus();
  void ThickYKillFocus();
  void ThicknessKillFocus();
  void RadiusKillFocus();

  // The range the window hands to an edit.
  EditRange GetEditRange(int id) const;

protected:
  void StoreIntoObject() override;
};
