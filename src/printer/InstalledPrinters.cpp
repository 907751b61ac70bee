/*
 * Answers questions about installed printers by name from two stores, each valid for one spooler
 * generation. Entries rebuilds the whole list once the generation has moved on, while Find then
 * looks up the single printer and keeps it in found_, sparing the whole build. The free functions
 * go through the global VoraPrinters, so they share its entries, default flags and cached
 * DEVMODEs. Entry pointers are borrowed: they hold only while their store keeps the entry.
 */
#include "printer/InstalledPrinters.h"

#include "outside/vprint/VPrinterDefaults.h"
#include "platform/CodePages.h"
#include "platform/Spooler.h"

#include <QHash>
#include <QScopeGuard>

#include <algorithm>

TVoraPrinters VoraPrinters;

namespace {
// The system's default printer text up to its first comma.
QString SystemDefaultName() { return SystemDefaultPrinterText().section(QLatin1Char(','), 0, 0); }
}  // namespace

QString SystemDefaultPrinterText() {
  constexpr int kPrinterTextSize = 256;
  char buffer[kPrinterTextSize];
  VoraGetDefaultPrinter(buffer, kPrinterTextSize);
  return CodePages::toWide(QByteArray(buffer));
}

QString TCXPrinterInfo::NetworkName() const {
  if (ServerName.isEmpty() || ShareName.isEmpty())
    return {};
  return QStringLiteral("\\\\") + ServerName + QLatin1Char('\\') + ShareName;
}

const std::vector<std::unique_ptr<TCXPrinterInfo>>& TVoraPrinters::Entries() {
  if (builtOn_ != Spooler::generation())
    Rebuild();
  return entries_;
}

void TVoraPrinters::Refresh() {
  QStringList listed = Spooler::ListedNames();
  // The comparison heeds order, so the same names listed in another order also rebuild. listedOn_
  // starts empty, so the first call rebuilds if the sources list anything.
  if (listed == listedOn_)
    return;
  listedOn_ = std::move(listed);
  Rebuild();
}

namespace {
template <typename Entries>
auto NamedIn(Entries& entries, const QString& name) {
  return std::find_if(entries.begin(), entries.end(),
                      [&](const auto& entry) { return entry->Name.compare(name, Qt::CaseInsensitive) == 0; });
}

TCXPrinterInfo* Named(const std::vector<std::unique_ptr<TCXPrinterInfo>>& entries, const QString& name) {
  const auto found = NamedIn(entries, name);
  return found == entries.end() ? nullptr : found->get();
}
}  // namespace

TCXPrinterInfo* TVoraPrinters::Find(const QString& name) {
  const int generation = Spooler::generation();
  if (builtOn_ == generation)
    return Named(entries_, name);
  if (foundOn_ != generation) {
    // This destroys the entries found under the former generation, so pointers Find returned for
    // them must not be kept across a spooler change.
    found_.clear();
    foundOn_ = generation;
  }
  if (TCXPrinterInfo* known = Named(found_, name))
    return known;
  // A printer's checks may ask about the printer itself: as in a whole build, it is not listed yet.
  if (lookingUp_.contains(name, Qt::CaseInsensitive))
    return nullptr;
  lookingUp_.append(name);
  // The guard takes the name off on every way out, also when nothing is found; a name left behind
  // would make later lookups of that printer return null.
  const auto lookedUp = qScopeGuard([this] { lookingUp_.removeLast(); });
  std::unique_ptr<TCXPrinterInfo> entry = FindOne(name);
  if (!entry)
    return nullptr;
  // Growing the vector moves only the owning pointers, so entries handed out earlier stay at their
  // addresses.
  found_.push_back(std::move(entry));
  return found_.back().get();
}

std::unique_ptr<TCXPrinterInfo> TVoraPrinters::TakeFound(const QString& name) {
  // Entries of another generation are stale and are not handed over; otherwise ownership passes to
  // the caller and the emptied slot is erased.
  if (foundOn_ != Spooler::generation())
    return nullptr;
  const auto found = NamedIn(found_, name);
  if (found == found_.end())
    return nullptr;
  std::unique_ptr<TCXPrinterInfo> entry = std::move(*found);
  found_.erase(found);
  return entry;
}

TCXPrinterInfo* GetCXPrinterInfo(const QString& name) { return VoraPrinters.Find(name); }

// Counting goes through Entries, so it can itself set off a rebuild.
int GetNCX() { return static_cast<int>(VoraPrinters.Entries().size()); }

bool CheckCXPrinter(const QString& name, int, QString& found) {
  found.clear();
  // A printer's own name needs no list; a network name does.
  if (const TCXPrinterInfo* entry = VoraPrinters.Find(name); entry && entry->IsUsable()) {
    found = entry->Name;
    return true;
  }
  for (const auto& entry : VoraPrinters.Entries()) {
    const bool byName = entry->Name.compare(name, Qt::CaseInsensitive) == 0;
    const QString network = entry->NetworkName();
    // Without the test for empty, an empty name would match every printer that is not shared.
    const bool byNetwork = !network.isEmpty() && network.compare(name, Qt::CaseInsensitive) == 0;
    if (!byName && !byNetwork)
      continue;
    // An unusable match does not end the search: a later usable one overwrites it. When all
    // matches are unusable, found holds the last of them and the answer is false.
    found = entry->Name;
    if (entry->IsUsable())
      return true;
  }
  return false;
}

bool GetCXPrinterNames(const QString& name, QString& driver, QString& port) {
  const TCXPrinterInfo* entry = VoraPrinters.Find(name);
  if (!entry)
    return false;
  driver = entry->Driver;
  port = entry->Port;
  return true;
}

const DevMode* GetCXDevMode(const QString& name) {
  TCXPrinterInfo* entry = VoraPrinters.Find(name);
  if (!entry)
    return nullptr;
  if (!entry->CachedDevMode) {
    DevMode current;
    // A failed fetch leaves the cache empty, so the next call asks the driver again. On success
    // the returned pointer leads into the entry and lives as long as it does.
    if (Spooler::DocumentProperties(entry->Name, &current, nullptr, Spooler::DM_OUT_BUFFER) != Spooler::IDOK)
      return nullptr;
    entry->CachedDevMode = current;
  }
  return &*entry->CachedDevMode;
}

bool IsValidCXPrinter(const QString& name) { return GetCXDevMode(name) != nullptr; }

QString GetPrinterPort(const QString& name) {
  const TCXPrinterInfo* entry = VoraPrinters.Find(name);
  return entry ? entry->Port : QString();
}

QString GetDefaultCXPrinter() {
  const auto& entries = VoraPrinters.Entries();
  for (const auto& entry : entries)
    if (entry->bDefault)
      return entry->Name;
  // A system text such as "Office,winspool,LPT1:" gives "Office" here.
  return entries.empty() ? QString() : SystemDefaultName();
}

int SetDefaultCXPrinter(const QString& name) {
  const auto& entries = VoraPrinters.Entries();
  const bool listed = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) { return entry->Name == name; });
  // Checked before any flag changes, so that an unknown name leaves the present default in place.
  if (!listed)
    return -1;
  for (const auto& entry : entries)
    entry->bDefault = entry->Name == name;
  return 0;
}

bool IsCutOnlyPrinter(const QString& printer) {
  // Every paint asks: the answer is kept per printer until the spooler's sources change.
  static QHash<QString, bool> answers;
  static int answeredOn = -1;
  if (answeredOn != Spooler::generation()) {
    answers.clear();
    answeredOn = Spooler::generation();
  }
  // Folding the case lets "Office" and "OFFICE" share one answer.
  const QString key = printer.toCaseFolded();
  if (const auto known = answers.constFind(key); known != answers.constEnd())
    return *known;
  const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(printer);
  const std::optional<PrinterInfo> info = handle ? Spooler::GetPrinter(*handle) : std::nullopt;
  const bool cutOnly = info && info->cutOnly;
  // A printer that cannot be opened is remembered as false too, and is asked again only after the
  // generation changes.
  answers.insert(key, cutOnly);
  return cutOnly;
}
