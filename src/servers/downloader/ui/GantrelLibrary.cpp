// The entry point of the downloader server library "libgantrel.so", which the program's ProgID
// registry loads for "gantrel.Downloader". The library carries its own copy of the platform layer:
// what it logs is handed to the program that loaded it, and it shows its window only when that
// program lets its servers show windows.

#include "platform/InProcessHost.h"
#include "platform/PlatformLog.h"
#include "servers/downloader/TDownloader.h"
#include "servers/downloader/ui/TfMainDLL.h"

extern "C" __attribute__((visibility("default"))) AutoObject* TandrelCreateAutoObject(const char* progId) {
  if (QString::fromUtf8(progId).compare(QLatin1String(TDownloader::kProgId), Qt::CaseInsensitive) != 0)
    return nullptr;
  PlatformLog::SetWriter([](const QByteArray& line) { InProcessHost::Log(line); });
  if (InProcessHost::FormsAllowed())
    InstallDownloaderForm();
  else
    TDownloader::SetWindow(nullptr);
  return new TDownloader;
}
