#pragma once
// The serial-port dialog: bit rate, data bits, parity, stop bits and flow control of the
// downloader's port, each list holding the index of its choice. Its texts stay as designed.
// OK ("btnOk") stores the choices in the dialog's own settings and ends with 1; Cancel ends with 2.
// A setting outside its list selects the list's first entry.

#include "servers/downloader/DownloaderSettings.h"

#include <QDialog>

class QComboBox;

class TfrmComPortProp : public QDialog {
public:
  // The flow-control list's entries.
  enum Flow { kNone, kRtsCts, kXonXoff, kBoth };

  explicit TfrmComPortProp(QWidget* owner);

  // Copies the settings into the lists.
  void FormShow(const DownloaderSettings& settings);
  // The settings with the lists' choices put in.
  DownloaderSettings Chosen(DownloaderSettings settings) const;
  int StopBits() const { return stopBits_; }
  void SetStopBits(int stopBits) { stopBits_ = stopBits; }
  // Esc is Cancel.
  void reject() override { done(2); }

private:
  void btnOkClick();

  QComboBox* chbBaudRate;
  QComboBox* chbDataBits;
  QComboBox* chbParity;
  QComboBox* chbStopBits;
  QComboBox* chbFlowControl;
  DownloaderSettings chosen_;
  int stopBits_ = 0;
};
