/*
 * Keeps one process-wide record of the program's chosen printer and its DEVMODE, and separately
 * asks the spooler for the system's default. InitVPrinter empties the record, SetVPrinterDefault
 * replaces name and DEVMODE together, and the two program-default getters read it. The system
 * query does not touch that record.
 */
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
  // Windows names a default printer while any is installed: without a marked one, the first.
  std::optional<PrinterInfo> chosen;
  if (const QString marked = Spooler::DefaultPrinter(); !marked.isEmpty())
    if (const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(marked))
      chosen = Spooler::GetPrinter(*handle);
  // Also reached when a printer is marked as default but could not be opened or described.
  if (!chosen) {
    const QList<PrinterInfo> printers = Spooler::EnumPrinters();
    if (!printers.isEmpty()) chosen = printers.first();
  }
  if (chosen)
    text = CodePages::toNarrow(chosen->name + QLatin1Char(',') + chosen->driver + QLatin1Char(',') + chosen->port);
  // One byte stays free for the terminator: 25 bytes of text with size 10 give length 9 and the
  // zero at buffer[9].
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

// The pointer leads into the shared record, so it must not be kept across SetVPrinterDefault or
// InitVPrinter.
const DevMode* VoraProgramDefaultDevMode() {
  return programDefault().devMode ? &*programDefault().devMode : nullptr;
}
