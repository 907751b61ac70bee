// The label set-up's lifecycle: construction on the label's printer copy, the set-up of the
// controls, the page changes, the enabling and the close with its checks and write-back.

#include "dialogs/TBaseLabelDlg.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/RollPaper.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "platform/DevMode.h"
#include "platform/PaperSizes.h"
#include "printer/InstalledPrinters.h"
#include "printer/PrinterChoice.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"

#include <cstring>
#include <optional>

using namespace labelsetup;

// The general data's word at byte 12: the driver prints both sides itself.
bool TBaseLabelDlg::DriverPrintsBothSides(const TSVisor& visor) {
  const QByteArray general = visor.GetGeneralData();
  return general.size() >= 14 && (static_cast<uint8_t>(general[12]) | static_cast<uint8_t>(general[13])) != 0;
}

// The host and the transfer record are held by reference and must outlive the set-up.
TBaseLabelDlg::TBaseLabelDlg(TBaseLabelDlgHost& host, TBaseLabelDlgXfer& xfer, int hostKind)
    : host(host), xfer(xfer), nHostKind(hostKind) {}

TBaseLabelDlg::~TBaseLabelDlg() = default;

// Copies the names, DEVMODE and mode into the set-up's own printer, so that later choices there
// leave the label's printer alone until CanClose. With a null label the earlier copies stay, but
// SetupWindow does nothing and CanClose refuses.
void TBaseLabelDlg::SetLabel(TLabel* label) {
  Label = label;
  if (!label)
    return;
  const TPrintSetup& source = label->GetPrinter().GetSetup();
  SetupPrinter.GetSetup().SetDevNames(source.GetDriverName(), source.GetDeviceName(), source.GetOutputName());
  SetupPrinter.GetSetup().SetDevMode(source.GetDevMode());
  SetupPrinter.SetVoraMode(IsVoraDevMode(source.GetDevMode()));
  SetupPrinter.SetTwistedPageSize(label->GetPrinter().HasTwistedPageSize());
  nUnit = label->GetUnit();
  bLandscape = label->GetOrientation() == 2;
}

// Unlike the other View, looking up an unknown id adds no entry; it gives a shared default that is
// enabled and shown.
const TLabelSetupControlView& TBaseLabelDlg::View(int id) const {
  static const TLabelSetupControlView kDefault;
  const auto found = views.find(id);
  return found == views.end() ? kDefault : found->second;
}

void TBaseLabelDlg::setRange(int id, double min, double max) {
  TLabelSetupControlView& view = View(id);
  view.hasRange = true;
  view.rangeMin = min;
  view.rangeMax = max;
}

void TBaseLabelDlg::setUnitCaption() { View(kUnitButton).caption = ResourceText(kUnitNames + nUnit); }

// The result is always false, so a check in CanClose can report and refuse in one return; a
// focusId of 0 leaves the focus where it is.
bool TBaseLabelDlg::report(int id, int focusId) {
  ErrorHandler(id, host.Window());
  if (focusId)
    host.SelectCatWithFocus(focusId);
  return false;
}

// The order matters: the dimensions and the printer list go into the record before it is sent to
// the controls, and the enabling of single controls comes before a locked design switches them
// off.
void TBaseLabelDlg::SetupWindow() {
  if (!Label)
    return;
  bSettingUp = true;
  SetDimensionsPages(*Label, false);
  setUnitCaption();
  const TLabelSettings& s = Label->GetSettings();
  // When the driver prints both sides itself, the label's own setting is not taken over and the
  // box starts clear.
  xfer.BothSides = DriverPrintsBothSides(Label->GetSupervisor()) ? 0 : s.bDoubleSided;
  xfer.DefaultPrinter = s.bUseDefaultPrinter;
  xfer.Merge = s.bMergeDevMode;
  xfer.Keep = !s.bMergeDevMode;
  xfer.Automatic = !s.bSheetLayout;
  xfer.Sheets = s.bSheetLayout;
  VoraPrinters.Refresh();
  FillPrinterCombo(xfer.Printers, SetupPrinter.GetSetup().GetDeviceName());
  host.TransferData(false);
  PrinterChanged();
  // A gap lies between two labels, so a single column or row has none to enter.
  View(kGapX).enabled = xfer.Across > 1;
  View(kGapY).enabled = xfer.Down > 1;
  if (automatic()) {
    View(kRightMargin).enabled = View(kBottomMargin).enabled = true;
  } else {
    // In the sheet layout the right and bottom margins cannot be entered; they are set to zero and
    // sent to the controls.
    View(kRightMargin).enabled = View(kBottomMargin).enabled = false;
    setLu(xfer.RightMargin, 0, false);
    setLu(xfer.BottomMargin, 0, true);
    TransferDimensionsData(false);
  }
  setupPreviewLabel();
  UpdatePaperFormats();
  host.SetSettingUp(true);
  CBDefaultClicked();
  host.SetSettingUp(false);
  SetupMedia();
  UpdatePreview(false);
  bDriverDuplex = DriverPrintsBothSides(Label->GetSupervisor());
  UpdateDuplexCB();
  setupStock();
  xfer.Landscape = bLandscape;
  xfer.Portrait = !bLandscape;
  host.TransferData(true);
  if (s.bDesignLocked)
    EnableControls(false);
  bSettingUp = false;
  host.ViewChanged();
}

void TBaseLabelDlg::ChangeProperty() {
  const int page = host.GetCatCur();
  if (page == kPrinterPage) {
    UpdateDuplexCB();
    CBDefaultClicked();
  }
  if (!host.IsSettingUp() && (page == kLabelPage || page == kStockPage))
    LabelDimChanged();
  if (page == kPaperPage || page == kLayoutPage)
    SetupMedia();
  if (page != kPrinterPage)
    bFirstSetup = false;
  // Comes after the page steps above, so that a locked design has the last word over what they
  // enable.
  if (Label && Label->GetSettings().bDesignLocked)
    EnableControls(false);
  if (page == kLayoutPage)
    View(kLayoutNote).shown = !bNullLayout;
  // A multi-page host's stock page compares the set-up with the stock.
  if (nHostKind == 1 && page == 2) {
    CBStockTypeSelChange();
    if (!host.IsSettingUp())
      showStockComparison();
  }
  host.ViewChanged();
}

void TBaseLabelDlg::EnableControls(bool enable) {
  for (int id : {kDefaultPrinter, kUnitButton, kPrinterSetup, kAutomatic, kSheets, kPageHeight, kPageWidth, kPaperList,
                 kGapX, kGapY, kAcross, kDown, kLabelWidth, kLabelHeight, kLeftMargin, kRightMargin, kTopMargin,
                 kBottomMargin, kRadiusX, kRadiusY, kPrinterList, kPortrait, kLandscape, kStockType, kStockName,
                 kLinked})
    View(id).enabled = enable;
  // Switched off whatever the argument, so a call with true does not bring this box back.
  View(kBothSides).enabled = false;
}

bool TBaseLabelDlg::CanClose() {
  // Comes before the checks, since applying a pending stock can change the values they compare.
  if (!Label || !applyStockOnClose())
    return false;
  if (automatic())
    LabelDimChanged();
  host.TransferData(true);
  PageDimChanged();

  // The checks compare the values as shown, in the set-up's unit.
  const double pageW = xfer.PageWidth.GetValue(), pageH = xfer.PageHeight.GetValue();
  const double labelW = xfer.LabelWidth.GetValue(), labelH = xfer.LabelHeight.GetValue();
  if (xfer.GapX.GetValue() > pageW || xfer.GapY.GetValue() > pageH)
    return report(kGapTooLarge, kGapX);
  if (labelW > pageW || labelH > pageH)
    return report(kLabelTooLarge, kLabelWidth);
  if (labelW <= 0 || labelH <= 0)
    return report(kNoLabelSize, kLabelWidth);
  // A corner radius may be at most half the side: on a label 50 wide, 25 passes and 26 does not.
  if (labelW * 0.5 < xfer.RadiusX.GetValue() || labelH * 0.5 < xfer.RadiusY.GetValue())
    return report(kRadiusTooLarge, 0);
  const int32_t pageLuW = lu(xfer.PageWidth), pageLuH = lu(xfer.PageHeight);
  if (automatic()) {
    const QSize needed = NeededSize(true);
    // The page may fall short by 5 label units (0.05 mm): for a needed width of 10000, 9995 passes
    // and 9994 is refused. The sheet layout below allows 1 unit.
    if (pageLuW + 5 < needed.width() || pageLuH + 5 < needed.height())
      return report(kLabelsDoNotFit, 0);
  } else {
    if (xfer.LeftMargin.GetValue() > pageW || xfer.TopMargin.GetValue() > pageH)
      return report(kMarginTooLarge, kLeftMargin);
    const QSize needed = NeededSize(false);
    if (pageLuW + 1 < needed.width() || pageLuH + 1 < needed.height())
      return report(kLabelsDoNotFit, 0);
  }

  // From here on nothing refuses the close any more, so the label can be written.
  TLabelSettings& s = Label->GetSettings();
  // Read before SetUnit replaces it, or a changed unit would go unnoticed below.
  const int previousUnit = Label->GetUnit();
  storeStockLink();
  GetDimensionsFromTransfer(*Label);
  Label->SetUnit(s.LabelDimensions);
  // A unit the user changed to is the one new labels start in (the preference "Current unit").
  if (s.LabelDimensions != previousUnit)
    DeskTop.nCurrentUnit = s.LabelDimensions;
  s.bSheetLayout = !automatic();
  s.bUseDefaultPrinter = xfer.DefaultPrinter != 0;
  s.bMergeDevMode = xfer.Merge != 0;
  Label->UpdateFromPrinterBatchCutSettings(SetupPrinter);

  std::optional<DevMode> copy = SetupPrinter.GetLocalDevMode();
  // Without a DEVMODE the close still succeeds: the settings above are stored, while the label's
  // printer and paper stay as they were.
  if (!copy)
    return true;
  TVoraPrinter& labelPrinter = Label->GetPrinter();
  // Points to the label's old DEVMODE, so every comparison with it has to come before SetDevMode
  // below replaces it.
  const DevMode* previous = labelPrinter.GetSetup().GetDevMode();
  const QString device = SetupPrinter.GetSetup().GetDeviceName();
  auto isCustom = [this](int paper, const QString& printer, const DevMode* devMode) {
    return paper == PaperSizes::DMPAPER_USER || MediaLayout.IsCustomCorvaneLayout(paper, printer, devMode);
  };
  // True when the user moved to another printer, in Vora mode and on a custom paper, while the
  // label's old paper was not custom; having no old DEVMODE counts as not custom. It is worked out
  // before the selected paper overwrites the one in the copy.
  const bool customSize =
      device.compare(labelPrinter.GetSetup().GetDeviceName(), Qt::CaseInsensitive) != 0 && SetupPrinter.GetVoraMode() &&
      isCustom(copy->paperSize(), device, &*copy) &&
      !(previous && isCustom(previous->paperSize(), labelPrinter.GetSetup().GetDeviceName(), previous));
  // -1 means no selection, and the copy then keeps its own paper. The id and size lists are read
  // with the paper list's index, so the three must stay in step.
  if (selectedPaper() >= 0) {
    const QSize size = PaperSizesList[static_cast<size_t>(selectedPaper())];
    copy->setPaperSize(PaperIdList[static_cast<size_t>(selectedPaper())]);
    copy->setPaperWidth(size.width());
    copy->setPaperLength(size.height());
  }
  MediaLayout.UpdateDevModeDimensions(device, *copy);
  MediaLayout.UpdateCorvaneMediaLayout(device, static_cast<int16_t>(copy->paperWidth()),
                                       static_cast<int16_t>(copy->paperLength()));
  if (previous && previous->orientation() != copy->orientation())
    Label->RequestNewZoom();
  labelPrinter.GetSetup().SetDevMode(&*copy);
  labelPrinter.GetSetup().SetDevNames(SetupPrinter.GetSetup().GetDriverName(), device, SetupPrinter.GetSetup().GetOutputName());
  labelPrinter.SetVoraMode(SetupPrinter.GetVoraMode());
  if (customSize)
    Label->RequestCustomSize(TLabel::kStandardToCustom);
  PageFollowsLabelOnRoll(*Label);
  // Comes last, once the label's printer holds the new names, DEVMODE and mode.
  Label->ChangePrinter(true, false, false);
  return true;
}
