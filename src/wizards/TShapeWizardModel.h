#pragma once
// The one-page wizards of the rectangle and the ellipse, without their window: one page whose
// template is 1537 while a new object is made and 1581 while an existing one is edited, no Next.
//
// What both share is the choice to print as a graphic (control 805) against what the label's
// printer draws itself. CheckIfInternal lists every reason why the printer cannot draw the shape as
// the wizard's values stand; while reasons are listed the box is checked and disabled. Finish asks
// (text 9001 and the reasons, caption 9019, Yes/No with the question icon) unless the user took the
// graphic (bGraphicAccepted, set by clicking the box) or nothing keeps the printer from drawing it.
// On a printer without the maker's drivers the graphic counts as taken, so Finish never asks.
// Finish writes the values into the object and makes it the default of its kind (the kind's block
// and its default-object file in the system folder; a file that cannot be written is not reported).
//
// The edits hold lengths as TUnit in the label's unit; their checks correct a value silently.

#include "outside/common/TUnit.h"
#include "wizards/TObjectWizard.h"

#include <QString>

#include <vector>

class TRectangle;

class TShapeWizardModel : public TObjectWizard {
public:
  static constexpr std::int32_t kNewTemplate = 1537, kEditTemplate = 1581;
  static constexpr std::int32_t kHelpId = 7541;
  // The controls.
  static constexpr int kThickXEdit = 110, kThickYEdit = 111, kThicknessGroup = 112, kRoundedBox = 800,
                       kThicknessEdit = 801, kRadiusEdit = 802, kGraphicBox = 805, kFirstCaption = 806,
                       kSecondCaption = 807;
  // The texts of the question Finish asks.
  static constexpr int kQuestionText = 9001, kQuestionCaption = 9019;
  static constexpr int kWidthReason = 9002, kHeightReason = 9003;
  // The range handed to an edit, in centimetres (TUnitEdit::kNoLimit for none).
  struct EditRange {
    double minCm;
    double maxCm;
  };

  bool IsNextEnabled() const override { return false; }

  TRectangle& GetShape() const;
  // The caption text of the window.
  virtual int GetCaptionText() const = 0;
  // The print-as-graphic box: its state in the record, and whether the user may change it.
  virtual std::uint16_t& PrintAsGraphic() = 0;
  bool IsGraphicEnabled() const { return bGraphicEnabled; }
  bool IsGraphicAccepted() const { return bGraphicAccepted; }

  // The box was clicked: the user takes (or gives up) the graphic.
  void PGclicked(bool checked);
  // Checks and enables the graphic box by what the printer can draw.
  void PrintAsGraphicChanged();
  // True when the printer can draw the shape as the values stand. From Finish: true when it can and
  // the box is clear, or the graphic was taken; otherwise the user's answer to the question.
  bool CheckIfInternal(bool fromFinish);
  // The reasons CheckIfInternal lists, as text ids, in order.
  virtual std::vector<int> InternalFailures() const = 0;
  // The question's text: 9001 and a line per reason.
  static QString QuestionText(const std::vector<int>& reasons);

  bool CanClose() override;

protected:
  // The wizard's one page: section, headings, and the template for a new or an edited object.
  static TObjectWizardPage OnePage(const QByteArray& section, std::int32_t heading, std::int32_t subHeading,
                                   bool editing);
  TShapeWizardModel(TRectangle& shape, TObjectWizardKind kind, bool editing);

  // The last steps of SetupWindow: the graphic box as the object prints, and bGraphicAccepted.
  void SetupGraphicChoice();
  // The wizard's values into the object.
  virtual void StoreIntoObject() = 0;

  // One printer dot in label units, along x or y.
  long Dot(bool across) const;
  // Half the shape's height, width and smaller side (rounded toward zero).
  long HalfHeight() const;
  long HalfWidth() const;
  long HalfSmallerSide() const;
  // The range of an edit from one printer dot on the x axis to the given length (label units).
  EditRange RangeFromOneDot(double maxLabelUnits) const;
  // Keeps the length within [low, high] (low wins when they cross); true when it changed.
  static bool Clamp(TUnit& value, long low, long high);

private:
  bool bGraphicAccepted = false;
  bool bGraphicEnabled = true;
};
