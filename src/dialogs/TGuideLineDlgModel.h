#pragma once
// The guide-line dialog without its window: it edits one guide line in place, its direction and its
// position in the line's measuring unit. The dialog has no transfer record: it shows the line's
// position and direction, and CanClose writes what was chosen back into the line, the point in
// label units with the coordinate of the other direction 0. Until CanClose the line is untouched.

struct TGuideLine;
class TUnit;

class TGuideLineDlgModel {
public:
  // The dialog template in the language module, and its controls.
  static constexpr int kTemplate = 315;
  static constexpr int kPositionEdit = 102, kVerticalOption = 103, kHorizontalOption = 104, kRemoveButton = 106;
  static constexpr int kSeparators[] = {101, 105};
  // The results: OK, remove the line; anything else is cancel.
  static constexpr int kResultOk = 1;
  static constexpr int kResultRemove = 106;

  explicit TGuideLineDlgModel(TGuideLine& line) : Line(line) {}

  const TUnit& GetPosition() const;
  bool IsHorizontal() const;
  // Writes the chosen position and direction into the line.
  void CanClose(const TUnit& position, bool horizontal);

private:
  TGuideLine& Line;
};
