#pragma once
// The variable-label-size dialog: whether the label's length (along the feed: the width in
// landscape, the height in portrait) follows its contents, and the length. It works on the
// transfer record of a multi-page set-up host, which changes only when the dialog closes. Its
// window (dialogs/ui) draws the preview: the picture of the orientation on a strip along the feed.

#include "dialogs/TMultibandDlg.h"

struct TVarLabelSizeDlgXfer {
  TCheckState VarLabelSize = 0;  // 1555
  TUnit Length;                  // 1556
};

class TVarLabelSizeDlg {
public:
  enum Control { kVarLabelSize = 1555, kLength = 1556, kPreview = 228, kDescription = 1560 };
  static constexpr int kTemplate = 314;
  static constexpr int kLandscapePicture = 1596;
  static constexpr int kPortraitPicture = 1597;
  static constexpr int kPortraitText = 9221;
  static constexpr int kLandscapeText = 9222;

  // The settings and the host's record must outlive the dialog.
  TVarLabelSizeDlg(TSizeDlgHost& host, const TMultibandSettings& settings, TLabelDialogXfer& hostXfer);

  void SetupWindow();
  // Writes the dialog's fields into the host's record; the window's own check decides the close.
  void CanClose();
  void CBVarLabelSizingClicked();

  TVarLabelSizeDlgXfer& Xfer() { return xfer; }
  TLabelSetupControlView& View(int id) { return views[id]; }
  bool IsLandscape() const { return settings.bLandscape; }
  int PreviewPicture() const { return settings.bLandscape ? kLandscapePicture : kPortraitPicture; }

private:
  TSizeDlgHost& host;
  const TMultibandSettings& settings;
  TLabelDialogXfer& hostXfer;
  TVarLabelSizeDlgXfer xfer;
  std::map<int, TLabelSetupControlView> views;
};
