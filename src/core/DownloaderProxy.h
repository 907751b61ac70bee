#pragma once
// The client proxy of the keyboard-terminal downloader "gantrel.Downloader": the export to a
// terminal binds it for one Init and Download and releases it.

#include "platform/TAutoProxy.h"
#include "platform/WindowHandle.h"

class TIDownloaderProxy : public TAutoProxy {
public:
  static constexpr int kDownloadId = 1;
  static constexpr int kInitId = 201;

  // The OEM row and language of the downloader's dialogs; the help file is the program's.
  void Init(qint32 oemRow, qint32 languageId, const QString& helpFile) const;
  // Runs the downloader's modal dialog, owned by the window, over the export files named labelName
  // in the folder labelPath; the dialog's result.
  qint32 Download(const QString& labelPath, const QString& labelName, HWND owner) const;
};
