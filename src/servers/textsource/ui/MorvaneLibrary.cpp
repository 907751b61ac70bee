// The entry point of the text-file wizard server library "libmorvane.so", which the program's ProgID
// registry loads for "morvane.Morvane". The library carries its own copy of the platform layer: what
// it logs is handed to the program that loaded it, its errors go to that program's error handler, and
// it shows the wizard only when that program lets its servers show windows.

#include "platform/InProcessHost.h"
#include "platform/PlatformLog.h"
#include "servers/textsource/TMorvane5.h"
#include "servers/textsource/ui/TFormWizardForm.h"

extern "C" __attribute__((visibility("default"))) AutoObject* TandrelCreateAutoObject(const char* progId) {
  if (QString::fromUtf8(progId).compare(QLatin1String(TMorvane5::kProgId), Qt::CaseInsensitive) != 0)
    return nullptr;
  PlatformLog::SetWriter([](const QByteArray& line) { InProcessHost::Log(line); });
  morvane::TErrorHandlerFactory::SetCreator(
      [] { return InProcessHost::CreateObject(QString::fromLatin1(morvane::TErrorHandlerFactory::kProgId)); });
  if (InProcessHost::FormsAllowed())
    InstallWizardForm();
  else
    TMorvane5::SetWizard(nullptr);
  return new TMorvane5;
}
