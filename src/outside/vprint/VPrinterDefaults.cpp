#include "outside/vprint/VPrinterDefaults.h"

#include "platform/CodePages.h"
#include "platform/Spooler.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace {
struct ProgramDefault {
  QString name;
  std::optional<DevMode> devMode;
};

ProgramDefault& programDefault() {
  static ProgramDefault state;
  return state;
}
}  // namespace

void InitVPrinter(void* resourceModule) {
  (void)resourceModule;
  programDefault() = {};
}

int VoraGetDefaultPrinter(char* buffer, int size) {
  if (!buffer || size <= 0) return 0;
  QByteArray text;
  const QString name = Spooler::DefaultPrinter();
  if (auto handle = Spooler::OpenPrinter(name); handle && !name.isEmpty()) {
    if (auto info = Spooler::GetPrinter(*handle))
      text = CodePages::toNarrow(info->name + QLatin1Char(',') + info->driver + QLatin1Char(',') + info->port);
  }
  const int length = std::min<int>(static_cast<int>(text.size()), size - 1);
  std::memcpy(buffer, text.constData(), static_cast<size_t>(length));
  buffer[length] = '\0';
  return length;
}

void SetVPrinterDefault(const QString& printerName, const DevMode* devMode) {
  programDefault().name = printerName;
  if (devMode) programDefault().devMode = *devMode;
  else programDefault().devMode.reset();
}

QString VoraProgramDefaultPrinter() { return programDefault().name; }

const DevMode* VoraProgramDefaultDevMode() {
  return programDefault().devMode ? &*programDefault().devMode : nullptr;
}
