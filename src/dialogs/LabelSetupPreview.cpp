// The label set-up's preview: a scratch label on the set-up's printer, laid out from the transfer
// record (or a stock's data) and painted into the picture that the label button shows.

#include "dialogs/TBaseLabelDlg.h"

#include "label/TLabel.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"

#include <QHash>
#include <algorithm>
#include <QPainter>

void TBaseLabelDlg::setupPreviewLabel() {
  PreviewLabel = std::make_unique<TLabel>(false);
  const TPrintSetup& source = Label->GetPrinter().GetSetup();
  TVoraPrinter& printer = PreviewLabel->GetPrinter();
  printer.GetSetup().SetDevNames(source.GetDriverName(), source.GetDeviceName(), source.GetOutputName());
  printer.GetSetup().SetDevMode(source.GetDevMode());
  printer.SetVoraMode(IsVoraDevMode(source.GetDevMode()));
  PreviewLabel->GetSupervisor().PreparePrinter(&printer);
  PreviewLabel->GetSupervisor().ChangePrinter(&printer, nullptr);
}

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
  const int w = PreviewSize.width(), h = PreviewSize.height();
  s.PageSizeX = s.PaperSizeX;
  s.PageSizeY = s.PaperSizeY;
  s.PhysPageSizeX = s.PageSizeX;
  s.PhysPageSizeY = s.PageSizeY;

  TMemoryDC dc(TBitmap(std::max(1, w), std::max(1, h), 24), 96, 96);
  QImage picture(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
  picture.fill(Qt::black);
  if (s.PhysPageSizeX > 0 && s.PhysPageSizeY > 0) {
    const double ax = static_cast<double>(s.PageSizeX) / w, ay = static_cast<double>(s.PageSizeY) / h;
    TPoint corner;
    if (ax > ay)
      corner = TPoint(0, (h - static_cast<int>(s.PageSizeY / ax)) / 2);
    else
      corner = TPoint((w - static_cast<int>(s.PageSizeX / ay)) / 2, 0);
    TXY& screen = PreviewLabel->GetScreenXY();
    const TXY savedXY = screen;
    const TPoint savedOffset = PreviewLabel->GetOffset();
    screen.dDotsPerMmX = screen.dDotsPerMmY = 1.0;
    screen.logPixels = TSize(1, 1);
    int zoom = static_cast<int>(w * 10000.0 / s.PageSizeX);
    zoom = std::min(zoom, static_cast<int>(h * 10000.0 / s.PageSizeY));
    screen.nZoom = zoom == 0 ? 100 : zoom;
    PreviewLabel->SetCurrentXY(screen);
    const TPoint offset(static_cast<int>(static_cast<int64_t>(s.LabelOffsetX) * screen.nZoom / 10000),
                        static_cast<int>(static_cast<int64_t>(s.LabelOffsetY) * screen.nZoom / 10000));
    PreviewLabel->SetOffset(TPoint(offset.x + corner.x, offset.y + corner.y));
    PreviewLabel->SetPreviewFlag(true);
    PreviewLabel->Paint(dc, TRect(0, 0, w, h));
    PreviewLabel->SetPreviewFlag(false);
    screen = savedXY;
    PreviewLabel->SetOffset(savedOffset);
    picture = dc.GetBitmap().ToImage().convertToFormat(QImage::Format_RGB32);
    if (bDoesNotFit) {
      QPainter painter(&picture);
      painter.setPen(QPen(QColor(255, 0, 0), 1));
      painter.drawLine(0, 0, w, h);
      painter.drawLine(0, h, w, 0);
    }
  }
  Preview = picture;
  host.ViewChanged();
}

void TBaseLabelDlg::SetLabelPreviewDimensions(TLabel& preview, const QString& stockData) {
  QHash<QString, QString> values;
  for (const QString& line : stockData.split(QLatin1Char('\n'))) {
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals > 0)
      values.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
  }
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
    s.*length.field = TUnit(unit, ok ? value : 0.0, length.vertical ? Res.y() : Res.x());
  }
  s.UpdateFromUnits();
}
