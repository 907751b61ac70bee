// Virtual label-printer profiles (INI form): loaded from the fuzz bytes, then the printer's default
// DEVMODE made and repaired as a driver does.
#include "outside/labelprinter/VirtualPrinterProfile.h"
#include "harness/FuzzInput.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString path = fuzz::WriteScratchFile(QByteArrayView(data, qsizetype(size)), QStringLiteral("printer.ini"));
  QString error;
  const auto profile = VirtualPrinterProfile::load(path, &error);
  if (!profile)
    return 0;
  DevMode mode = profile->defaultDevMode();
  profile->repair(mode);
  for (const VirtualFont& font : profile->fonts)
    (void)profile->font(font.face);
  for (const VirtualParameter& parameter : profile->parameters)
    (void)profile->parameter(parameter.id);
  return 0;
}
