// The entry point of the text-file wizard server library "libmorvane.so", which the program's ProgID
// registry loads for "morvane.Morvane". The library carries its own copy of the platform layer: what
// it logs is handed to the program that loaded it.

#include "platform/InProcessHost.h"
#include "platform/PlatformLog.h"
#include "servers/textsource/TMorvane5.h"

extern "C" __attribute__((visibility("default"))) AutoObject* TandrelCreateAutoObject(const char* progId) {
  if (QString::fromUtf8(progId).compare(QLatin1String(TMorvane5::kProgId), Qt::CaseInsensitive) != 0)
    return nullptr;
  PlatformLog::SetWriter([](const QByteArray& line) { InProcessHost::Log(line); });
  return new TMorvane5;
}
