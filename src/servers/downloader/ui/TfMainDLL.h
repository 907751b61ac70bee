#pragma once
// The downloader's main window: the label and its export folder, whether the terminal files are
// deleted after a download (cbDelete), Preferences (TFPrenos), the status line of the download and
// Download itself. Cancel ("bCancle"), Esc and the close box end the window with 2; once a download
// has completed, Cancel reads "&Close" and it and Esc end the window with 1. A download that failed
// changes neither.

#include "servers/common/ui/TMultiLangForm.h"
#include "servers/downloader/TDownloader.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfMainDLL : public TMultiLangForm {
public:
  TfMainDLL(QWidget* owner, const DownloaderRequest& request);

  void btnDownloadClick();
  // Shows the preferences modally.
  void Button3Click();
  QString StatusText() const;
  // The preferences made by Button3Click, while they show.
  class TFPrenos* Preferences() const { return preferences_; }

  void reject() override { done(closeResult_); }

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void SetStatus(const QString& text);

  DownloadJob& job_;
  QCheckBox* cbDelete;
  QLabel* sbProgress;
  QPushButton* btnDownload;
  QPushButton* bCancle;
  int closeResult_ = TDownloader::kCancelled;
  class TFPrenos* preferences_ = nullptr;
};

// Lets the downloader show its main window.
void InstallDownloaderForm();
