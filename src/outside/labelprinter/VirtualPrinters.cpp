/*
 * Presents the profiles of a folder as installed printers, answering queries about them and making
 * their drivers. The constructor loads the profiles and prepares one PrinterInfo for each; later
 * calls look a printer up by name, ignoring case, and answer from what was loaded. An unknown name
 * is no error: queries return an empty or null result, or -1 for the copies.
 */
#include "outside/labelprinter/VirtualPrinters.h"

#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

// A file that fails to load only adds its reason to problems_, and the others still count. The
// infos need a second loop because infoOf() asks defaultProfile(), which compares all profiles:
// done during loading, 300 dpi followed by 203 dpi would mark both as default.
VirtualPrinters::VirtualPrinters(const QString& profileFolder, const QString& outputFolder)
    : outputFolder_(outputFolder) {
  const QDir folder(profileFolder);
  for (const QString& file : folder.entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name)) {
    QString error;
    if (auto profile = VirtualPrinterProfile::load(folder.filePath(file), &error))
      profiles_.append(std::make_shared<const VirtualPrinterProfile>(std::move(*profile)));
    else
      problems_.append(error);
  }
  // The profiles stay as read: what they tell of their printers is worked out once.
  for (const auto& profile : profiles_)
    infos_.append(infoOf(*profile));
}

QString VirtualPrinters::defaultProfileFolder() { return Folders::systemFolder() + QStringLiteral("/printers"); }

QString VirtualPrinters::defaultOutputFolder() { return Folders::stateFolder() + QStringLiteral("/printer-output"); }

// If two profiles share a name, the one whose file name sorts first wins, here and in printer().
std::shared_ptr<const VirtualPrinterProfile> VirtualPrinters::profile(const QString& printer) const {
  for (const auto& profile : profiles_)
    if (profile->name.compare(printer, Qt::CaseInsensitive) == 0) return profile;
  return nullptr;
}

QString VirtualPrinters::outputFolder(const QString& printer) const {
  return QDir(outputFolder_).filePath(VirtualLabelDriver::fileNameOf(printer));
}

PrinterInfo VirtualPrinters::infoOf(const VirtualPrinterProfile& profile) const {
  PrinterInfo info;
  info.name = profile.name;
  info.port = outputFolder(profile.name);
  info.driver = profile.driverName;
  info.driverFolder = QFileInfo(profile.path).absolutePath();
  info.cutOnly = profile.cutOnly;
  info.devMode = profile.defaultDevMode();
  // Compares addresses, so the argument must be the object held in profiles_ and not a copy. This
  // keeps the default unique even among equal names.
  info.isDefault = &profile == defaultProfile();
  return info;
}

// The lowest horizontal resolution decides; among equals min_element takes the first, so file name
// order breaks the tie.
const VirtualPrinterProfile* VirtualPrinters::defaultProfile() const {
  const auto coarsest = std::min_element(profiles_.begin(), profiles_.end(), [](const auto& a, const auto& b) {
    return a->resolutionX < b->resolutionX;
  });
  return coarsest == profiles_.end() ? nullptr : coarsest->get();
}

QList<PrinterInfo> VirtualPrinters::printers() { return infos_; }

std::optional<PrinterInfo> VirtualPrinters::printer(const QString& name) {
  for (const PrinterInfo& info : infos_)
    if (info.name.compare(name, Qt::CaseInsensitive) == 0) return info;
  return std::nullopt;
}

QList<PaperSize> VirtualPrinters::papers(const QString& printer) {
  auto found = profile(printer);
  // An empty list can mean an unknown printer or one that does not list its papers.
  return found && found->listsPapers ? found->papers : QList<PaperSize>{};
}

// The profile's smallest or largest page; a driver that answers no paper query gives no extents
// either.
std::optional<QSize> VirtualPrinters::pageLimit(const QString& printer, bool largest) {
  auto found = profile(printer);
  if (!found || !found->listsPapers) return std::nullopt;
  return largest ? QSize(found->maxWidth, found->maxLength) : QSize(found->minWidth, found->minLength);
}

QList<QPair<int, QString>> VirtualPrinters::bins(const QString& printer) {
  auto found = profile(printer);
  return found ? found->bins : QList<QPair<int, QString>>{};
}

int VirtualPrinters::maxCopies(const QString& printer) {
  auto found = profile(printer);
  return found ? found->maxCopies : -1;
}

QList<QPair<int, int>> VirtualPrinters::resolutions(const QString& printer) {
  auto found = profile(printer);
  if (!found) return {};
  return {{found->resolutionX, found->resolutionY}};
}

void VirtualPrinters::validate(const QString& printer, DevMode& devMode) {
  if (auto found = profile(printer)) found->repair(devMode);
}

std::unique_ptr<PrinterDriver> VirtualPrinters::createDriver(const QString& printer, const DevMode& devMode) {
  return createLabelDriver(printer, &devMode);
}

// A null devMode selects the profile's default. One that is given is passed on without repair(),
// which only validate() applies.
std::unique_ptr<VirtualLabelDriver> VirtualPrinters::createLabelDriver(const QString& printer, const DevMode* devMode) const {
  auto found = profile(printer);
  if (!found) return nullptr;
  return std::make_unique<VirtualLabelDriver>(found, devMode ? *devMode : found->defaultDevMode(), outputFolder(printer));
}
