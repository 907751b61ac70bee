#include "dialogs/TDimensionsDialog.h"

#include "label/TLabel.h"
#include "label/TLabelSettings.h"

namespace {

QString Pair(const TLabel& label, int32_t x, int32_t y) {
  const int unit = label.GetUnit();
  const QByteArray across = TLabelSettings::GetStringValue(TUnit(unit, x, label.GetResX()));
  const QByteArray down = TLabelSettings::GetStringValue(TUnit(unit, y, label.GetResY()));
  return QString::fromLatin1(across + " x " + down);
}

}  // namespace

void TDimensionsDialog::UpdateDimensions() {
  if (!Label) {
    Values = {};
    return;
  }
  const TLabelSettings& s = Label->GetSettings();
  Values[PageSize] = Pair(*Label, s.PageSizeX, s.PageSizeY);
  Values[PageOffset] = Pair(*Label, s.PageOffsetX, s.PageOffsetY);
  Values[LabelOffset] = Pair(*Label, s.LabelOffsetX, s.LabelOffsetY);
  Values[LabelSize] = Pair(*Label, s.LabelSizeX, s.LabelSizeY);
  Values[Gaps] = Pair(*Label, s.GapX, s.GapY);
  Values[Web] = QStringLiteral("%1 x %2").arg(s.WebX).arg(s.WebY);
  Values[PaperSize] = Pair(*Label, s.PaperSizeX, s.PaperSizeY);
}
