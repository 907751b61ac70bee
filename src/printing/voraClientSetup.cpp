// The printer set-up and printer properties commands of the print client: the label of the active
// view takes the printer, paper and orientation chosen, or the driver's settings edited, and is
// bound to its printer again.

#include "printing/voraClient.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "label/TZoomState.h"
#include "platform/DevMode.h"
#include "platform/MessageBox.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "printer/PrinterChoice.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printing/voraPrintView.h"

#include <QScopeGuard>
#include <optional>

namespace {

// The zoom and size of a label before its printer changes: the zoom comes back when the size stays.
class KeptZoom {
public:
  explicit KeptZoom(const TLabel& label) : Zoom(label.GetZoomState()), Size(sizeOf(label)) {}
  void Restore(TLabel& label) const {
    if (sizeOf(label) == Size)
      label.RestoreZoomState(Zoom);
  }

private:
  static TLSize sizeOf(const TLabel& label) {
    return TLSize(label.GetSettings().LabelSizeX, label.GetSettings().LabelSizeY);
  }
  TZoomState Zoom;
  TLSize Size;
};

// Message and caption shown when the printer chosen in the set-up dialog cannot be used.
constexpr int kPrinterNotUsableText = 11300;
constexpr int kPrintSetupCaption = 8001;

// The label takes the printer's set-up as changed: the view binds it again and repaints.
void Rebind(voraChildView& view, TLabel& label, const KeptZoom& zoom) {
  label.SetWorkplaceArranged(false);
  view.ChangePrinter();
  zoom.Restore(label);
  view.Repaint();
}

}  // namespace

void voraClient::CmFilePrintSetup() {
  voraChildView* child = startPrinterCommand(CmFilePrintSetupId) && Views ? Views->ActiveChildView() : nullptr;
  if (!child)
    return;
  if (voraPrintView* view = child->AsDesignView(); view && view->PrintedLabel())
    setupDesignPrinter(*view, *view->PrintedLabel());
  else if (TLabel* stock = child->StockLabel())
    setupStockPrinter(*child, *stock);
}

bool voraClient::showSetupDialog(TVoraPrinter& printer) {
  // The device-change timer waits while the dialog is open.
  bPrintSetupOpen = true;
  const auto closed = qScopeGuard([this] { bPrintSetupOpen = false; });
  return printer.SetupPrinter(Views->ClientHandle()) == IDOK;
}

bool voraClient::choosePrinter(TVoraPrinter& printer) {
  for (;;) {
    if (!showSetupDialog(printer))
      return false;
    QString listed;
    if (CheckCXPrinter(printer.GetSetup().GetDeviceName(), 0, listed) && printer.GetSetup().GetDevMode())
      return true;
    MessageBox(Views->ClientHandle(), ResourceText(kPrinterNotUsableText), ResourceText(kPrintSetupCaption), MB_OK);
  }
}

void voraClient::setupDesignPrinter(voraPrintView& view, TLabel& label) {
  // A label that follows the default printer does not choose its printer by hand.
  if (label.GetSettings().bUseDefaultPrinter)
    return;
  TVoraPrinter& printer = label.GetPrinter();
  const std::optional<DevMode> old = printer.GetLocalDevMode();
  if (printer.GetSetup().GetDeviceName().isEmpty() || !old)
    return;
  const KeptZoom zoom(label);
  // Cancelled, also after an unusable choice, the set-up goes back to what it was.
  const TPrintSetup kept = printer.GetSetup();
  if (!choosePrinter(printer)) {
    printer.GetSetup() = kept;
    return;
  }
  label.SetPrnDC(nullptr);
  label.SetOrientation(static_cast<short>(printer.GetSetup().GetDevMode()->orientation()));
  label.FollowNewPaper(*old);
  // The label's private driver settings go into the new DEVMODE, under the paper and
  // orientation just chosen.
  DevMode carried = *old;
  carried.merge(*printer.GetSetup().GetDevMode(), false);
  try {
    printer.MergeDevMode(carried, DeskTop.bDevModeVersionMerge);
  } catch (const TXOwl& error) {
    ErrorHandler(error.Code());
  }
  label.UpdateFromPrinterBatchCutSettings(printer);
  Rebind(view, label, zoom);
}

void voraClient::setupStockPrinter(voraChildView& view, TLabel& label) {
  if (!showSetupDialog(label.GetPrinter()))
    return;
  label.SetNotDefined(false);
  label.SetWorkplaceArranged(false);
  view.ChangePrinter();
  view.Repaint();
}

void voraClient::CmFilePrintProperties() {
  voraPrintView* view = startPrinterCommand(CmFilePrintSetupId) ? activeView() : nullptr;
  if (!view)
    return;
  TLabel* label = view->PrintedLabel();
  const KeptZoom zoom(*label);
  label->SetPrnDC(nullptr);
  TVoraPrinter& printer = label->GetPrinter();
  const QString device = printer.GetSetup().GetDeviceName();
  std::optional<DevMode> edited = printer.GetLocalDevMode();
  if (device.isEmpty() || !edited)
    return;
  const int orientation = edited->orientation();
  if (SetupCXPrinter(Views->ClientHandle(), *edited, device)) {
    printer.GetSetup().SetDevMode(&*edited);
    label->SetOrientation(static_cast<short>(edited->orientation()));
    if (edited->orientation() != orientation)
      label->RequestNewZoom();
    label->UpdateFromPrinterBatchCutSettings(printer);
    // Only properties the user accepted change the label.
    label->SetDirty(true);
    view->ShowModified();
  }
  Rebind(*view, *label, zoom);
}
