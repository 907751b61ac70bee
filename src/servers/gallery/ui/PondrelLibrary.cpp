// The entry point of the gallery server library "libpondrel.so", which the program's ProgID
// registry loads for "pondrel.ClipArtBrowser". The library carries its own copy of the platform
// layer: what it logs is handed to the program that loaded it, and it shows the gallery only when
// that program lets its servers show windows.

#include "platform/InProcessHost.h"
#include "platform/PlatformLog.h"
#include "servers/gallery/TClipArtBrowser.h"
#include "servers/gallery/ui/TGalleryForm.h"

extern "C" __attribute__((visibility("default"))) AutoObject* TandrelCreateAutoObject(const char* progId) {
  if (QString::fromUtf8(progId).compare(QLatin1String(TClipArtBrowser::kProgId), Qt::CaseInsensitive) != 0)
    return nullptr;
  PlatformLog::SetWriter([](const QByteArray& line) { InProcessHost::Log(line); });
  if (InProcessHost::FormsAllowed())
    InstallGalleryForm();
  else
    TClipArtBrowser::SetGallery(nullptr);
  return new TClipArtBrowser;
}
