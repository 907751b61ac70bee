#pragma once
// TDimensionsDialog: the model of the modeless dialog that shows a label's dimensions in the label's
// unit: the label's width and height, its left and top offsets, the horizontal and vertical gaps and
// corner radii, and the labels across and down. SetLabel binds it; UpdateDimensions reads the values
// from the label settings again. Its window is TDimensionsDialogWindow (dialogs/ui). Without a label
// every value is empty.

#include <QString>

#include <array>

class TLabel;

class TDimensionsDialog {
public:
  // The dialog template of the window.
  static constexpr int kTemplate = 12;
  enum Row : int {
    LabelWidth = 0, LabelHeight, LeftOffset, TopOffset, GapAcross, GapDown, CornerAcross, CornerDown,
    LabelsAcross, LabelsDown, kRowCount
  };
  // The language module's caption of the dialog, and of the first row (the others follow it).
  static constexpr int kCaptionText = 12100;
  static constexpr int kFirstRowText = 12111;

  void SetLabel(TLabel* label) { Label = label; }
  TLabel* GetLabel() const { return Label; }
  // Reads the values again: lengths in the label's unit, the labels across and down as numbers.
  void UpdateDimensions();
  const QString& Value(int row) const { return Values.at(row); }

private:
  TLabel* Label = nullptr;
  std::array<QString, kRowCount> Values;
};
