// The printer set-up and printer properties commands of the print client: the label of the active
// view takes the printer, paper and orientation chosen, or the driver's settings edited, and is
// bound to its printer again.

#include "printing/voraClient.h"

#include "label/TLabel.h"
#include "platform/DevMode.h"
#include "printer/PrinterChoice.h"
#include "printer/TVoraPrintDC.h"
#include "printer/TVoraPrinter.h"
#include "printing/voraPrintView.h"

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

// The label takes the printer's set-up as changed: the view binds it again and repaints.
void Rebind(voraChildView& view, TLabel& label, const KeptZoom& zoom) {
  label.SetWorkplaceArranged(false);
  view.ChangePrinter();
  zoom.Restore(label);
  view.Repaint();
}

}  // namespace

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
  }
  label->SetDirty(true);
  view->ShowModified();
  Rebind(*view, *label, zoom);
}
