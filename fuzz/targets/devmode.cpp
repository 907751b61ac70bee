// DEVMODE blocks as labels store them: read from the fuzz bytes, merged into and repaired by a
// shipped printer's profile, and given to that printer's driver for a page.
#include "outside/labelprinter/VirtualLabelDriver.h"
#include "harness/FuzzInput.h"
#include "harness/ShippedPrinters.h"

#include <QFile>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const auto profile = fuzz::ShippedPrinterProfile(input.Byte());
  const auto mode = DevMode::fromBytes(input.Rest());
  if (!mode)
    return 0;
  (void)mode->deviceName(), (void)mode->formName(), (void)mode->privatePart();
  DevMode merged = profile->defaultDevMode();
  merged.merge(*mode);
  VirtualLabelDriver driver(profile, *mode, fuzz::ScratchFolder() + QStringLiteral("/driver"));
  (void)driver.pageSize();
  driver.StartDoc(QStringLiteral("fuzz"), QString());
  driver.StartPage();
  driver.AbortDoc();
  QFile::remove(driver.logPath());
  return 0;
}
