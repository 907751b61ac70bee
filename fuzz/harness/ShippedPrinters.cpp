/*
 * Offers the printer profiles from the source tree in two ways: as one profile picked by number,
 * or as a spooler source covering the same folder. Each does its work on the first call and keeps
 * the result in a function static.
 */
#include "harness/ShippedPrinters.h"

#include "harness/FuzzInput.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "platform/Spooler.h"

#include <QDir>

#include <cstdlib>
#include <vector>

namespace fuzz {

std::shared_ptr<const VirtualPrinterProfile> ShippedPrinterProfile(int choice) {
  static const std::vector<std::shared_ptr<const VirtualPrinterProfile>> profiles = [] {
    std::vector<std::shared_ptr<const VirtualPrinterProfile>> loaded;
    const QDir folder(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"));
    // Sorting by name keeps a choice tied to the same profile between runs while the folder's
    // files stay the same.
    for (const QString& name : folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name))
      if (auto profile = VirtualPrinterProfile::load(folder.filePath(name)))
        loaded.push_back(std::make_shared<const VirtualPrinterProfile>(std::move(*profile)));
    if (loaded.empty())
      abort();  // the harness cannot run without them
    return loaded;
  }();
  // A negative choice becomes a large unsigned number, which the modulo still brings into range.
  return profiles[static_cast<size_t>(choice) % profiles.size()];
}

void InstallShippedPrinters() {
  static const bool installed = [] {
    Spooler::addSource(std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                         ScratchFolder() + QStringLiteral("/printer-output")));
    return true;
  }();
  (void)installed;
}

}  // namespace fuzz
