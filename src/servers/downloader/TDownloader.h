#pragma once
// The downloader server's automation object "gantrel.Downloader" (interface IDownloader):
//     1 Download(LabelPath, LabelName, Handle) -> Result: shows the downloader's main window for the
//       label exported into the folder LabelPath, over the window Handle, and answers its modal
//       result: 1 when it was closed after a complete download, 2 otherwise;
//   201 Init(OEM, TransID, HelpFileName): keeps the OEM row and the language index for the next
//       Download and opens the dictionary; HelpFileName is not used.
// The settings are loaded before the window shows and saved after it closes. An empty label name
// is reported with "Label cannot be empty!" and the window shows all the same. Without a window
// (none installed: no widgets, or nobody to answer) Download answers 2 as on Cancel. A failure of
// either member reaches the client as AutoError ServerFailure with its message.

#include "platform/AutoObject.h"
#include "platform/WindowHandle.h"
#include "servers/downloader/TerminalFiles.h"
#include "servers/downloader/TdmData.h"

#include <functional>
#include <memory>

// What the main window needs of one Download.
struct DownloaderRequest {
  HWND owner = 0;
  TDictionary* dictionary = nullptr;
  // The export; its settings are the window's to change, and are saved when it closes.
  DownloadJob* job = nullptr;
};

class TDownloader : public AutoMemberTable {
public:
  static constexpr const char* kProgId = "gantrel.Downloader";
  static constexpr int kDownloadId = 1;
  static constexpr int kInitId = 201;
  static constexpr int kClosedAfterDownload = 1;
  static constexpr int kCancelled = 2;
  static constexpr const char* kEmptyLabel = "Label cannot be empty!";

  // Shows the main window modally and answers its modal result.
  using Window = std::function<int(const DownloaderRequest&)>;
  static void SetWindow(Window window);

  TDownloader();

  void Init(int oem, int transId, const QString& helpFileName);
  int Download(const QString& labelPath, const QString& labelName, HWND handle);

  gantrel::TdmData& DataModule() { return *dm_; }

private:
  std::unique_ptr<gantrel::TdmData> dm_ = std::make_unique<gantrel::TdmData>();
};
