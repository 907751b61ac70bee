#pragma once
// The downloader's preferences: the port (cmbPorts, COM1 to COM32) with its serial settings (Port
// Settings opens TfrmComPortProp), whether the BASIC program carries comments, and above how many
// variables it keeps its values in a file. The port and its settings go into the export's settings
// as soon as they are chosen, whichever button leaves the window; OK also stores the other two and
// saves every setting to the registry; Cancel sets the other two back. Both end with 2.

#include "servers/common/ui/TMultiLangForm.h"
#include "servers/downloader/TerminalFiles.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

class TFPrenos : public TMultiLangForm {
public:
  static constexpr int kMinValFileLimit = 2;
  static constexpr int kMaxValFileLimit = 20;

  TFPrenos(QWidget* owner, TDictionary* dictionary, DownloadJob& job);

  // Opens the serial-port dialog and, when it closes with OK, takes its settings.
  void btnPortSettingsClick();

  // The serial-port dialog made by btnPortSettingsClick, while it shows.
  class TfrmComPortProp* PortDialog() const { return portDialog_; }

  // Esc is Cancel.
  void reject() override { btnCancelClick(); }

private:
  void FormShow();
  void btnOKClick();
  void btnCancelClick();

  DownloadJob& job_;
  QComboBox* cmbPorts;
  QCheckBox* chbIncludeComments;
  QSpinBox* sedtUseValFile;
  class TfrmComPortProp* portDialog_ = nullptr;
  int stopBits_ = 0;
};
