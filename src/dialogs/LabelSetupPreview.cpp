// The label set-up's preview: a scratch label on the set-up's printer, laid out from the transfer
// record (or a stock's data) and painted into the picture that the label button shows.

#include "dialogs/TBaseLabelDlg.h"

#include "dialogs/SetupPreviewLabel.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"

#include <QHash>

// Keeps a scratch label beside the real one and paints it into the Preview picture. The scratch
// label is made on the real label's printer set-up; UpdatePreview then lays it out anew, from the
// transfer record or from a stock's key=value text, and paints it. The page offsets still come
// from the real label. Both ways fill the same settings object, so the painting does not depend on
// where the sizes came from.
void TBaseLabelDlg::setupPreviewLabel() { PreviewLabel = MakePreviewLabel(Label->GetPrinter().GetSetup()); }

void TBaseLabelDlg::UpdatePreview(bool fromStock, const QString& stockData) {
  if (!PreviewLabel)
    return;
  TLabelSettings& s = PreviewLabel->GetSettings();
  s.PageOffsetX = Label->GetSettings().PageOffsetX;
  s.PageOffsetY = Label->GetSettings().PageOffsetY;
  // The page's refitting keeps what the caller found: labels clamped to the printer's extents stay
  // marked as not fitting.
  const bool flagged = bDoesNotFit;
  PageDimChanged();
  bDoesNotFit = bDoesNotFit || flagged;
  if (fromStock)
    SetLabelPreviewDimensions(*PreviewLabel, stockData);
  else
    GetDimensionsFromTransfer(*PreviewLabel);
  // The preview's page and physical page both equal the paper, so these copies must follow
  // whichever branch above set it.
  s.PageSizeX = s.PaperSizeX;
  s.PageSizeY = s.PaperSizeY;
  s.PhysPageSizeX = s.PageSizeX;
  s.PhysPageSizeY = s.PageSizeY;
  Preview = PaintLabelPreview(*PreviewLabel, PreviewSize, bDoesNotFit);
  host.ViewChanged();
}

void TBaseLabelDlg::SetLabelPreviewDimensions(TLabel& preview, const QString& stockData) {
  QHash<QString, QString> values;
  for (const QString& line : stockData.split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    // Splits at the first equals sign, so "Description=a=b" keeps "a=b"; a line without a key is
    // dropped and a repeated key keeps its last value.
    if (equals > 0)
      values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
  // A missing key gives an empty text whose conversion fails, so absent and malformed numbers both
  // take the fallback.
  auto number = [&values](const char* key, int fallback) {
    bool ok = false;
    const int value = values.value(QString::fromLatin1(key)).toInt(&ok);
    return ok ? value : fallback;
  };
  TLabelSettings& s = preview.GetSettings();
  const int unit = number("UnitType", nUnit);
  s.LabelDimensions = unit;
  preview.SetOrientation(static_cast<short>(number("Orientation", 1)));
  s.WebX = number("WEBX", 0);
  s.WebY = number("WEBY", 0);
  const struct {
    const char* key;
    TUnit TLabelSettings::*field;
    bool vertical;
  } lengths[] = {{"UPaperSizeX", &TLabelSettings::UPaperSizeX, false},   {"UPaperSizeY", &TLabelSettings::UPaperSizeY, true},
                 {"ULabelSizeX", &TLabelSettings::ULabelSizeX, false},   {"ULabelSizeY", &TLabelSettings::ULabelSizeY, true},
                 {"ULabelOffsetX", &TLabelSettings::ULabelOffsetX, false}, {"ULabelOffsetY", &TLabelSettings::ULabelOffsetY, true},
                 {"ULabelOffsetB", &TLabelSettings::ULabelOffsetB, true},  {"ULabelOffsetR", &TLabelSettings::ULabelOffsetR, false},
                 {"UGapX", &TLabelSettings::UGapX, false},               {"UGapY", &TLabelSettings::UGapY, true},
                 {"URadiusX", &TLabelSettings::URadiusX, false},         {"URadiusY", &TLabelSettings::URadiusY, true}};
  for (const auto& length : lengths) {
    bool ok = false;
    const double value = values.value(QString::fromLatin1(length.key), QStringLiteral("0")).toDouble(&ok);
    // Horizontal lengths carry the x resolution and vertical ones the y resolution, as the two may
    // differ.
    s.*length.field = TUnit(unit, ok ? value : 0.0, length.vertical ? Res.y() : Res.x());
  }
  s.UpdateFromUnits();
}
