/*
 * Edits a working copy of the host's two variable-length fields, which CanClose writes back.
 * SetupWindow must push the loaded copy to the controls before CBVarLabelSizingClicked reads them
 * back, or the loaded values would be overwritten.
 */
#include "dialogs/TVarLabelSizeDlg.h"

#include "core/ResourceModule.h"

TVarLabelSizeDlg::TVarLabelSizeDlg(TSizeDlgHost& host, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer)
    : host(host), settings(settings), hostXfer(hostXfer) {}

void TVarLabelSizeDlg::SetupWindow() {
  xfer.VarLabelSize = hostXfer.VarLabelSize;
  xfer.Length = hostXfer.VarLabelLength;
  host.TransferData(false);
  TLabelSetupControlView& length = views[kLength];
  length.hasRange = true;
  length.rangeMin = 0;
  // An extent of 10000 gives an upper limit of 100.
  length.rangeMax = (settings.bLandscape ? settings.MaxExtentWidth : settings.MaxExtentHeight) * 0.01;
  views[kDescription].caption = ResourceText(settings.bLandscape ? kLandscapeText : kPortraitText);
  CBVarLabelSizingClicked();
}

void TVarLabelSizeDlg::CanClose() {
  host.TransferData(true);
  hostXfer.VarLabelSize = xfer.VarLabelSize;
  hostXfer.VarLabelLength = xfer.Length;
}

void TVarLabelSizeDlg::CBVarLabelSizingClicked() {
  host.TransferData(true);
  views[kLength].enabled = xfer.VarLabelSize != 0;
  host.ViewChanged();
}
