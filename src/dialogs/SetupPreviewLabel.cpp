/*
 * Builds a scratch label on a copy of a printer's set-up and paints a label's page into a small
 * picture. PaintLabelPreview lends the label its own scale and offset for the one painting and
 * then puts the old ones back. A label whose physical page size is not set gives a plain black
 * picture.
 */
#include "dialogs/SetupPreviewLabel.h"

#include "label/TLabel.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"

#include <QPainter>

#include <algorithm>

std::unique_ptr<TLabel> MakePreviewLabel(const TPrintSetup& source) {
  auto label = std::make_unique<TLabel>(false);
  TVoraPrinter& printer = label->GetPrinter();
  printer.GetSetup().SetDevNames(source.GetDriverName(), source.GetDeviceName(), source.GetOutputName());
  printer.GetSetup().SetDevMode(source.GetDevMode());
  printer.SetVoraMode(IsVoraDevMode(source.GetDevMode()));
  label->GetSupervisor().PreparePrinter(&printer);
  label->GetSupervisor().ChangePrinter(&printer, nullptr);
  return label;
}

QImage PaintLabelPreview(TLabel& label, QSize size, bool crossedOut) {
  const TLabelSettings& s = label.GetSettings();
  const int w = std::max(1, size.width()), h = std::max(1, size.height());
  QImage picture(w, h, QImage::Format_RGB32);
  picture.fill(Qt::black);
  if (s.PhysPageSizeX <= 0 || s.PhysPageSizeY <= 0)
    return picture;
  // Label units per pixel; the larger ratio decides the scale and the other direction is centred.
  // A 10000 x 5000 page in 200 x 200 gives 50 and 25, so it is 100 pixels high and starts at y =
  // 50.
  const double ax = static_cast<double>(s.PageSizeX) / w, ay = static_cast<double>(s.PageSizeY) / h;
  TPoint corner;
  if (ax > ay)
    corner = TPoint(0, (h - static_cast<int>(s.PageSizeY / ax)) / 2);
  else
    corner = TPoint((w - static_cast<int>(s.PageSizeX / ay)) / 2, 0);
  TMemoryDC dc(TBitmap(w, h, 24), 96, 96);
  TXY& screen = label.GetScreenXY();
  // screen refers to the label's own record, so only a copy can restore it.
  const TXY savedXY = screen;
  const TPoint savedOffset = label.GetOffset();
  screen.dDotsPerMmX = screen.dDotsPerMmY = 1.0;
  screen.logPixels = TSize(1, 1);
  // Pixels per 10000 label units, the smaller of both directions: 200 and 400 in the example above
  // give 200.
  int zoom = s.PageSizeX > 0 ? static_cast<int>(w * 10000.0 / s.PageSizeX) : 0;
  if (s.PageSizeY > 0)
    zoom = std::min(zoom, static_cast<int>(h * 10000.0 / s.PageSizeY));
  screen.nZoom = zoom == 0 ? 100 : zoom;
  label.SetCurrentXY(screen);
  const TPoint offset(static_cast<int>(static_cast<int64_t>(s.LabelOffsetX) * screen.nZoom / 10000),
                      static_cast<int>(static_cast<int64_t>(s.LabelOffsetY) * screen.nZoom / 10000));
  label.SetOffset(TPoint(offset.x + corner.x, offset.y + corner.y));
  label.SetPreviewFlag(true);
  label.Paint(dc, TRect(0, 0, w, h));
  label.SetPreviewFlag(false);
  screen = savedXY;
  label.SetOffset(savedOffset);
  picture = dc.GetBitmap().ToImage().convertToFormat(QImage::Format_RGB32);
  if (crossedOut) {
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(255, 0, 0), 1));
    painter.drawLine(0, 0, w, h);
    painter.drawLine(0, h, w, 0);
  }
  return picture;
}
