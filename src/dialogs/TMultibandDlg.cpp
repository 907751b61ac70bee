/*
 * Keeps label size, band size, overlap and page size consistent while the user edits any of them.
 * Each handler first reads the controls into xfer, computes in label units, then writes the record
 * back. A band width edit is converted to a label size and handed to BandDimChanged, which derives
 * the page, limits it to the printer and calls UpdatePreview. That fits the labels into the page
 * and paints a scratch label. The host's record supplies margins, gaps and counts and receives the
 * page size and repairs immediately.
 */
#include "dialogs/TMultibandDlg.h"

#include "dialogs/LabelRowFitting.h"
#include "dialogs/SetupPreviewLabel.h"
#include "label/TLabel.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"

#include <QPoint>

namespace {
// The length a row of labels needs on the page.
int32_t Needed(const LabelRow& row) {
  // With margins of 100 each, size 1000, gap 200 and count 3 this is 200 + 1000 + 1200 * 2 = 3600.
  return row.nearMargin + row.farMargin + row.size + (row.size + row.gap) * (row.count - 1);
}
}  // namespace

TMultibandDlg::TMultibandDlg(TSizeDlgHost& host, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer,
                             const TVoraPrinter& printer)
    : host(host), settings(settings), hostXfer(hostXfer), printer(printer) {}

// Defined here, where label/TLabel.h is included, because unique_ptr needs the complete type to
// delete the scratch label.
TMultibandDlg::~TMultibandDlg() = default;

TUnit TMultibandDlg::unitValue(int32_t labelUnits, bool vertical) const {
  return TUnit(settings.Unit, labelUnits, vertical ? settings.ResolutionY : settings.ResolutionX);
}

void TMultibandDlg::setRange(int id, double min, double max) {
  TLabelSetupControlView& view = views[id];
  view.hasRange = true;
  view.rangeMin = min;
  view.rangeMax = max;
}

// A label over all bands along the band axis, from one band's length.
int32_t TMultibandDlg::bandsSpan(int32_t bandLength) const {
  const int32_t bands = xfer.Bands;
  // Neighbouring bands share the overlap: 3 bands of 10000 with overlap 500 span 30000 - 1000 =
  // 29000.
  return bandLength * bands - lu(xfer.BandOverlap) * (bands - 1);
}

void TMultibandDlg::SetupWindow() {
  xfer.Multiband = hostXfer.Multiband;
  xfer.LabelWidth = hostXfer.LabelWidth;
  xfer.LabelHeight = hostXfer.LabelHeight;
  xfer.Bands = hostXfer.Bands;
  xfer.BandWidth = hostXfer.BandWidth;
  xfer.BandOverlap = hostXfer.BandOverlap;
  // The controls must be filled first, because CBMultibandClicked starts by reading them back into
  // xfer.
  host.TransferData(false);
  // Must exist before the first CBMultibandClicked, since UpdatePreview does nothing without it.
  ScratchLabel = MakePreviewLabel(printer.GetSetup());
  if (const DevMode* devMode = printer.GetSetup().GetDevMode())
    ScratchLabel->SetOrientation(static_cast<short>(devMode->orientation()));
  CBMultibandClicked();
}

void TMultibandDlg::CanClose() {
  host.TransferData(true);
  hostXfer.Multiband = xfer.Multiband;
  hostXfer.LabelWidth = xfer.LabelWidth;
  hostXfer.LabelHeight = xfer.LabelHeight;
  hostXfer.Bands = xfer.Bands;
  hostXfer.BandWidth = xfer.BandWidth;
  hostXfer.BandOverlap = xfer.BandOverlap;
}

void TMultibandDlg::CBMultibandClicked() {
  host.TransferData(true);
  for (int id : {kBands, kBandOverlap, kLabelWidth, kLabelHeight, kBandWidth})
    views[id].enabled = xfer.Multiband != 0;
  host.ViewChanged();
  BandDimChanged();
}

void TMultibandDlg::BandDimChanged() {
  host.TransferData(true);
  const bool landscape = settings.bLandscape;
  int32_t L = lu(xfer.LabelWidth), H = lu(xfer.LabelHeight);
  int32_t Pw = lu(hostXfer.LeftMargin) + lu(hostXfer.RightMargin) + L + (lu(hostXfer.GapX) + L) * (hostXfer.Across - 1);
  int32_t Ph = lu(hostXfer.TopMargin) + lu(hostXfer.BottomMargin) + H + (lu(hostXfer.GapY) + H) * (hostXfer.Down - 1);
  bDoesNotFit = false;
  const bool multiband = xfer.Multiband != 0;
  if (multiband) {
    // The count is a divisor below, so it is raised to at least 1.
    if (xfer.Bands <= 0)
      xfer.Bands = 1;
    const int32_t B = xfer.Bands;
    int32_t O = lu(xfer.BandOverlap);
    // P refers to the page side along the band axis, so changing it changes Pw or Ph; Wb is a
    // copy, which leaves L and H at the full label size.
    int32_t& P = landscape ? Ph : Pw;
    int32_t Wb = landscape ? H : L;
    if (B >= 2) {
      // The inverse of bandsSpan: a span of 29000 in 3 bands with overlap 500 gives (1000 + 29000)
      // / 3 = 10000.
      P = (O * (B - 1) + P) / B;
      Wb = (O * (B - 1) + Wb) / B;
    }
    // The printer's extents over all bands, and one band's share of them.
    QPoint min(settings.MinExtentWidth, settings.MinExtentHeight), max(settings.MaxExtentWidth, settings.MaxExtentHeight);
    int& minAlong = landscape ? min.ry() : min.rx();
    int& maxAlong = landscape ? max.ry() : max.rx();
    minAlong *= B;
    // Extents are in 0.1 mm and the overlap in 0.01 mm, hence O / 10: a maximum of 1000 with 3
    // bands and overlap 500 becomes 3000 - 100 = 2900.
    maxAlong = maxAlong * B - (O / 10) * (B - 1);
    // The factor turns 0.1 mm into centimetres, so 2900 becomes 29.
    setRange(kLabelWidth, min.x() * 0.01, max.x() * 0.01);
    setRange(kLabelHeight, min.y() * 0.01, max.y() * 0.01);
    const int32_t bandMin = minAlong / B, bandMax = maxAlong / B;
    setRange(kBandWidth, bandMin * 0.01, bandMax * 0.01);
    if (bandMax * 10 < Wb)
      Wb = bandMax * 10;
    xfer.BandWidth = unitValue(Wb, landscape);
    setRange(kBandOverlap, 0, Wb / 1000);
    // An overlap cannot be longer than the band itself.
    if (Wb < O)
      O = Wb;
    xfer.BandOverlap = unitValue(O, landscape);
  }
  // The page stays within the printer's extents; the label then follows from the page.
  bool clamped = false;
  const auto clamp = [&clamped](int32_t& page, int32_t min, int32_t max) {
    // Pages are in 0.01 mm, so a maximum extent of 2100 allows a page of 21000.
    if (max * 10 < page) {
      page = max * 10;
      clamped = true;
    } else if (page < min * 10) {
      page = min * 10;
      clamped = true;
    }
  };
  clamp(Pw, settings.MinExtentWidth, settings.MaxExtentWidth);
  clamp(Ph, settings.MinExtentHeight, settings.MaxExtentHeight);
  if (clamped) {
    bDoesNotFit = true;
    // Once either side is clamped the label takes the full page on both axes; along the band axis
    // the page is a single band, so it is expanded to the span of all bands. UpdateLabelDimensions
    // later makes room for margins and gaps.
    L = Pw;
    H = Ph;
    if (multiband)
      (landscape ? H : L) = bandsSpan(landscape ? Ph : Pw);
    xfer.LabelWidth = unitValue(L, false);
    xfer.LabelHeight = unitValue(H, true);
  }
  hostXfer.PageWidth = unitValue(Pw, false);
  hostXfer.PageHeight = unitValue(Ph, true);
  host.TransferData(false);
  host.ViewChanged();
  UpdatePreview();
}

void TMultibandDlg::BandWidthChanged() {
  host.TransferData(true);
  const int32_t Wb = lu(xfer.BandWidth);
  if (Wb < lu(xfer.BandOverlap))
    xfer.BandOverlap = unitValue(Wb, settings.bLandscape);
  if (settings.bLandscape)
    xfer.LabelHeight = unitValue(bandsSpan(Wb), true);
  else
    xfer.LabelWidth = unitValue(bandsSpan(Wb), false);
  // BandDimChanged begins by reading the controls, so the new label size has to be in them or it
  // would be lost.
  host.TransferData(false);
  BandDimChanged();
}

void TMultibandDlg::UpdateLabelDimensions() {
  host.TransferData(true);
  TLabelDialogXfer& h = hostXfer;
  int32_t Pw = lu(h.PageWidth), Ph = lu(h.PageHeight);
  // The host's page holds one band, whereas the labels are laid out over all of them.
  if (xfer.Multiband)
    (settings.bLandscape ? Ph : Pw) = bandsSpan(settings.bLandscape ? Ph : Pw);
  const LabelRow startAcross{lu(xfer.LabelWidth), h.Across, lu(h.GapX), lu(h.LeftMargin), lu(h.RightMargin)};
  const LabelRow startDown{lu(xfer.LabelHeight), h.Down, lu(h.GapY), lu(h.TopMargin), lu(h.BottomMargin)};
  LabelRow across = startAcross, down = startDown;
  const auto fits = [&] {
    return Pw + kFitTolerance >= Needed(across) && Ph + kFitTolerance >= Needed(down);
  };
  QSize previous(-1, -1);
  while (!fits()) {
    const QSize needed(Needed(across), Needed(down));
    // The last pass changed neither length, so further repairs would loop forever.
    if (needed == previous)
      break;
    previous = needed;
    if (Pw + kFitTolerance < needed.width())
      RepairRow(across, Pw, true, false);
    if (Ph + kFitTolerance < needed.height())
      RepairRow(down, Ph, true, true);
  }
  bDoesNotFit = !fits();
  // Only the values a repair changed are written, in the set-up's unit.
  const auto store = [this](TUnit& value, int32_t before, int32_t after) {
    if (before != after)
      value = TUnit(settings.Unit, after, TUnit::kDeviceRes);
  };
  store(xfer.LabelWidth, startAcross.size, across.size);
  store(h.GapX, startAcross.gap, across.gap);
  store(h.LeftMargin, startAcross.nearMargin, across.nearMargin);
  store(h.RightMargin, startAcross.farMargin, across.farMargin);
  store(xfer.LabelHeight, startDown.size, down.size);
  store(h.GapY, startDown.gap, down.gap);
  store(h.TopMargin, startDown.nearMargin, down.nearMargin);
  store(h.BottomMargin, startDown.farMargin, down.farMargin);
  h.Across = across.count;
  h.Down = down.count;
  // previous keeps its initial value when everything fitted at once; then no repair ran and the
  // controls are left alone.
  if (previous != QSize(-1, -1))
    host.TransferData(false);
}

void TMultibandDlg::UpdatePreview() {
  if (!ScratchLabel)
    return;
  // Runs first so that the preview is drawn from the repaired values.
  UpdateLabelDimensions();
  TLabelSettings& s = ScratchLabel->GetSettings();
  s.PageOffsetX = settings.NonPrintableLeft;
  s.PageOffsetY = settings.NonPrintableTop;
  GetDimensionsFromTransfer(*ScratchLabel);
  s.PageSizeX = s.PaperSizeX;
  s.PageSizeY = s.PaperSizeY;
  if (xfer.Multiband) {
    int32_t& page = settings.bLandscape ? s.PageSizeY : s.PageSizeX;
    // Same sum as bandsSpan, on the scratch label's settings: the preview shows the bands joined
    // into one page.
    page = page * s.nBands - (s.nBands - 1) * s.Overlap;
  }
  s.PhysPageSizeX = s.PageSizeX;
  s.PhysPageSizeY = s.PageSizeY;
  Preview = PaintLabelPreview(*ScratchLabel, PreviewSize, bDoesNotFit);
  host.ViewChanged();
}

void TMultibandDlg::GetDimensionsFromTransfer(TLabel& target) {
  TLabelSettings& s = target.GetSettings();
  s.ULabelSizeX = xfer.LabelWidth;
  s.ULabelSizeY = xfer.LabelHeight;
  s.UOverlap = xfer.BandOverlap;
  s.nBands = xfer.Bands;
  s.bMultiband = xfer.Multiband != 0;
  s.ULabelOffsetX = hostXfer.LeftMargin;
  s.ULabelOffsetY = hostXfer.TopMargin;
  s.ULabelOffsetR = hostXfer.RightMargin;
  s.ULabelOffsetB = hostXfer.BottomMargin;
  s.UPaperSizeX = hostXfer.PageWidth;
  s.UPaperSizeY = hostXfer.PageHeight;
  s.URadiusX = hostXfer.RadiusX;
  s.URadiusY = hostXfer.RadiusY;
  s.UGapX = hostXfer.GapX;
  s.UGapY = hostXfer.GapY;
  s.WebX = hostXfer.Across;
  s.WebY = hostXfer.Down;
  // A driver that prints both sides itself keeps one side of the label.
  s.bDoubleSided = !TBaseLabelDlg::DriverPrintsBothSides(target.GetSupervisor()) && hostXfer.BothSides != 0;
  // A label no longer double-sided cannot stay on side 2.
  if ((s.bDoubleSided ? 2 : 1) < s.CurrentSide)
    s.CurrentSide = 1;
  s.LabelDimensions = settings.Unit;
  // Comes after the unit values are set; UpdatePreview reads the plain paper sizes straight
  // afterwards.
  s.UpdateFromUnits();
}
