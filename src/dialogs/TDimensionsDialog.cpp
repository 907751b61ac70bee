/*
 * Formats a label's size settings as text, one string per row. The strings are a snapshot:
 * SetLabel only stores the pointer, so UpdateDimensions must run after it and after each change of
 * the settings.
 */
#include "dialogs/TDimensionsDialog.h"

#include "label/TLabel.h"
#include "label/TLabelSettings.h"

namespace {

QString Length(const TLabel& label, int32_t value, bool horizontal) {
  // Horizontal and vertical lengths carry their own resolution, so the flag must match the axis of
  // the value.
  const TUnit unit(label.GetUnit(), value, horizontal ? label.GetResX() : label.GetResY());
  return QString::fromLatin1(TLabelSettings::GetStringValue(unit));
}

}  // namespace

void TDimensionsDialog::UpdateDimensions() {
  if (!Label) {
    Values = {};
    return;
  }
  const TLabelSettings& s = Label->GetSettings();
  Values[LabelWidth] = Length(*Label, s.LabelSizeX, true);
  Values[LabelHeight] = Length(*Label, s.LabelSizeY, false);
  Values[LeftOffset] = Length(*Label, s.LabelOffsetX, true);
  Values[TopOffset] = Length(*Label, s.LabelOffsetY, false);
  Values[GapAcross] = Length(*Label, s.GapX, true);
  Values[GapDown] = Length(*Label, s.GapY, false);
  // The settings keep twice the radius.
  Values[CornerAcross] = Length(*Label, s.RadiusX / 2, true);
  // Integer division: a stored 25 is shown as 12 units.
  Values[CornerDown] = Length(*Label, s.RadiusY / 2, false);
  Values[LabelsAcross] = QString::number(s.WebX);
  Values[LabelsDown] = QString::number(s.WebY);
}
