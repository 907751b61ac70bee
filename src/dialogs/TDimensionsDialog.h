#pragma once
// TDimensionsDialog: the model of the modeless dialog that shows a label's dimensions in the label's
// unit (page size, page and label offsets, label size, gaps, labels across and down, paper size).
// SetLabel binds it; UpdateDimensions reads the values from the label settings again. Its window is
// TDimensionsDialogWindow (dialogs/ui). Without a label every value is empty.

#include <QString>

#include <array>

class TLabel;

class TDimensionsDialog {
public:
  // The dialog template of the window.
  static constexpr int kTemplate = 12;
  enum Row : int { PageSize = 0, PageOffset, LabelOffset, LabelSize, Gaps, Web, PaperSize, kRowCount };
  // The language module's caption of the dialog, and of the first row (the others follow it).
  static constexpr int kCaptionText = 12100;
  static constexpr int kFirstRowText = 12101;

  void SetLabel(TLabel* label) { Label = label; }
  TLabel* GetLabel() const { return Label; }
  // Reads the values again; "width x height" in the label's unit, "across x down" for the web.
  void UpdateDimensions();
  const QString& Value(int row) const { return Values.at(row); }

private:
  TLabel* Label = nullptr;
  std::array<QString, kRowCount> Values;
};
