/*
 * Joins the page flow and the label set-up into one wizard that is also the set-up's host. A page
 * change goes through ChangeProperty, which applies the stock being left, lets both bases react,
 * then redoes the preview and the lock. Next and Previous save the step beforehand so that a
 * failed stock can undo it. Focus requests wait in a single field until taken, and the stock's
 * background reaches the label last, after both bases agree to close.
 */
#include "wizards/TLabelWizard.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "storage/voraAppServices.h"

#include <QFile>

using namespace labelsetup;

TLabelWizard::TLabelWizard(TLabel& label)
    : TWizzardFlow(CategoryTable(), SectionTable(), kPageCount, FrameIdTable()),
      TBaseLabelDlg(static_cast<TBaseLabelDlgHost&>(*this), Transfer, 2),
      SetupLabel(label) {
  // The set-up's printer is a copy of the label's; its unit and orientation are the label's.
  SetLabel(&label);
}

std::vector<tagCATEGORYDEF> TLabelWizard::CategoryTable() {
  return {{kPrinterPage, "IDSEC_LSEXP_PRINTER", 1400},
          {kStockPage, "IDSEC_LSEXP_STOCK", 1402},
          {kPaperPage, "IDSEC_LSEXP_PAPER", 1404},
          {kLayoutPage, "IDSEC_LSEXP_LAYOUT", 1468},
          {kLabelPage, "IDSEC_LSEXP_LABEL", 1406}};
}

std::vector<tagV3WIZSECTION> TLabelWizard::SectionTable() {
  // Each pair starts with the number its page has in CategoryTable, in the same order, so the two
  // tables change together.
  return {{1400, 1401}, {1402, 1403}, {1404, 1405}, {1468, 1469}, {1406, 1407}};
}

std::vector<std::int32_t> TLabelWizard::FrameIdTable() { return {1502, 1503, 1508, 1509, 1519, 1507, 1504, 1505}; }

// SelectCatWithFocus finds its page here; a control missing from the cases gives -1 instead of a
// page.
int TLabelWizard::PageOfControl(int id) {
  switch (id) {
  case kDefaultPrinter: case kPrinterList: case kPrinterSetup: case kPortrait: case kLandscape: case kRotated:
  case kMerge: case kKeep: case kBothSides:
    return kPrinterPage;
  case kStockType: case kStockName: case kLinked: case kDescription: case kStockManagement: case kPreviewMarker:
    return kStockPage;
  case kPaperList: case kAutomatic: case kSheets: case kPageWidth: case kPageHeight: case kPageOutline:
    return kPaperPage;
  case kLayoutPicture: case kAcross: case kDown: case kGapX: case kGapY: case kLeftMargin: case kRightMargin:
  case kTopMargin: case kBottomMargin: case kLayoutNote:
    return kLayoutPage;
  case kLabelWidth: case kLabelHeight: case kRadiusX: case kRadiusY: case kUnitButton: case kLabelButton:
    return kLabelPage;
  default:
    return -1;
  }
}

bool TLabelWizard::IsLocked() const { return SetupLabel.GetSettings().bDesignLocked; }

int TLabelWizard::TakeFocusRequest() {
  const int request = FocusRequest;
  FocusRequest = 0;
  return request;
}

// --- Set-up and pages ------------------------------------------------------------------------------

void TLabelWizard::SetupWindow() {
  TWizzardFlow::SetupWindow();
  // Read before the set-up's own SetupWindow, which clears the first-setup flag; CBShowModeClicked
  // still needs the answer later.
  bNewLabel = IsFirstSetup();
  TBaseLabelDlg::SetupWindow();
  ShownPage = PageLeft = GetCurrentPage();
  View(kMerge).enabled = View(kMerge).shown = false;
  View(kKeep).enabled = View(kKeep).shown = false;
  HideCheckBoxes(true, true);
  placeLabelPreview();
  keepLocked();
}

// Both values must be taken before the flow moves, because RevertToCatWithFocus restores the page
// and history from them.
void TLabelWizard::rememberStep() {
  StepFrom = GetCurrentPage();
  StepHistory = GetHistory();
}

void TLabelWizard::NextClicked() {
  if (!IsNextEnabled())
    return;
  rememberStep();
  TWizzardFlow::NextClicked();
}

void TLabelWizard::PrevClicked() {
  if (!IsPrevEnabled())
    return;
  rememberStep();
  TWizzardFlow::PrevClicked();
}

void TLabelWizard::ChangeProperty() {
  // Leaving stock for paper makes PageLeft stock and ShownPage paper before the stock is applied,
  // since the set-up asks its host for both pages. On failure the early return skips the handlers
  // of a page that is no longer wanted.
  PageLeft = ShownPage;
  ShownPage = GetCurrentPage();
  // A stock chosen on the page just left is applied now; when it fails the user is back on it.
  if (PageLeft == kStockPage && ShownPage != kStockPage && !UpdateChangedStock())
    return;
  TWizzardFlow::ChangeProperty();
  TBaseLabelDlg::ChangeProperty();
  View(kUnitButton).caption = ResourceText(kUnitNames + Unit());
  placeLabelPreview();
  keepLocked();
}

void TLabelWizard::placeLabelPreview() {
  switch (GetCurrentPage()) {
  case kStockPage: Place = PreviewPlace::AtMarker; break;
  case kLabelPage: Place = PreviewPlace::OwnPlace; break;
  default: Place = PreviewPlace::Hidden;
  }
  View(kPreviewMarker).shown = false;
  View(kLabelButton).shown = Place != PreviewPlace::Hidden;
}

// Called last in SetupWindow and ChangeProperty, so nothing that ran earlier there leaves a
// control enabled on a locked label.
void TLabelWizard::keepLocked() {
  if (!IsLocked())
    return;
  EnableControls(false);
  FocusRequest = kFocusKeeper;
}

void TLabelWizard::SelectCatWithFocus(int controlId) {
  SelectPage(PageOfControl(controlId));
  FocusRequest = controlId;
}

void TLabelWizard::RevertToCatWithFocus(int controlId) {
  // Already on the stock page there is no step to take back, and only the focus moves.
  if (GetCurrentPage() != kStockPage) {
    TakeBackStep(StepFrom, StepHistory);
    PageLeft = ShownPage;
    ShownPage = GetCurrentPage();
    placeLabelPreview();
  }
  FocusRequest = controlId;
}

bool TLabelWizard::ManageStocks() { return AppServices().ManageStocks(); }

// --- Show mode and close ---------------------------------------------------------------------------

void TLabelWizard::CBShowModeClicked(bool checked) {
  // A set bit means the wizard is skipped. For a new label, checking the box turns 513 into 1, and
  // clearing it turns 1 back into 513; the existing label's bit is untouched.
  const std::uint32_t bit = bNewLabel ? kNewLabelUsageBit : kExistingLabelUsageBit;
  if (checked)
    DeskTop.nWizardUsage &= ~bit;
  else
    DeskTop.nWizardUsage |= bit;
  // This second setting exists for new labels only and is true exactly when their bit is set.
  if (bNewLabel)
    DeskTop.bLabelSetupWizard = !checked;
  DeskTop.Save(false);
}

bool TLabelWizard::CanClose() {
  // The flow is asked first, and a refusal by either base leaves the label's background as it was.
  if (!TWizzardFlow::CanClose() || !TBaseLabelDlg::CanClose())
    return false;
  handBackgroundToLabel();
  return true;
}

// A loaded stock's background picture becomes the label's once the close has succeeded: the label's
// settings take the stock's, and its picture object is replaced (the old one deleted).
void TLabelWizard::handBackgroundToLabel() {
  TStockBackground& b = StockBackground();
  // Without a shown stock background the label keeps its own picture and settings.
  if (!b.bShown)
    return;
  TLabel& label = SetupLabel;
  label.SetBgPicture(b.bShown);
  label.SetClipBgPicture(b.bClipping);
  label.SetBgPictureEmbedded(b.bEmbedded);
  label.SetPrintBgPicture(b.bPrint);
  label.SetBgPicturePlacement(b.Mode);
  label.SetBgPictureFile(b.Path);
  // A linked picture is loaded from its path, while an embedded one is copied, so the stock's
  // object stays with the set-up. Embedded without a picture leaves this null, and the label is
  // then given no picture object.
  std::unique_ptr<TGraphics> picture;
  if (!b.bEmbedded)
    picture = std::make_unique<TGraphics>(&label, TLabel::kBgPictureID, 0, 0, QFile::decodeName(b.Path));
  else if (b.Picture)
    picture = std::make_unique<TGraphics>(*b.Picture);
  if (picture) {
    picture->Side = 0;
    picture->bNeedsUpdate = true;
  }
  label.SetBgPictureObject(std::move(picture));
  label.UpdateBgPic();
}
