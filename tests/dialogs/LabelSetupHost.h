#pragma once
// A scripted host for the label set-up: it stands on a page, keeps the setting-up and
// closing-down flags and records the control that a failed check focused. Its controls are the
// transfer record itself, so moving data in and out changes nothing.

#include "dialogs/TBaseLabelDlg.h"

#include <memory>

class LabelSetupHost : public TBaseLabelDlgHost {
public:
  int page = TBaseLabelDlg::kPrinterPage;
  bool settingUp = false;
  bool closingDown = false;
  int focused = 0;

  int GetCatCur() const override { return page; }
  bool IsSettingUp() const override { return settingUp; }
  void SetSettingUp(bool on) override { settingUp = on; }
  bool IsClosingDown() const override { return closingDown; }
  void SelectCatWithFocus(int controlId) override { focused = controlId; }
};

// A set-up with its host and transfer record, in centimetres at 300 dpi.
struct LabelSetup {
  LabelSetupHost host;
  std::unique_ptr<TBaseLabelDlgXfer> xfer = std::make_unique<TBaseLabelDlgXfer>();
  TBaseLabelDlg dialog{host, *xfer};

  // Sets a length of the record in label units, in the set-up's unit.
  void set(TUnit& value, int32_t labelUnits) { value.Setup(dialog.Unit(), labelUnits, 300); }
};
