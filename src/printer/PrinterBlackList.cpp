/*
 * Keeps the black list in memory and carries it to and from its text file, together with the
 * marker of the printer under test. A build starts with ReadBlackPrinters, which sets every loaded
 * entry to unseen; Contains and Add then mark entries as seen, and DropUnseen removes the rest.
 * Changes reach the disk only through WriteBlackPrinters, apart from a marker's printer taken over
 * while the list is kept.
 */
#include "printer/PrinterBlackList.h"

#include "platform/FileReplace.h"
#include "platform/Folders.h"
#include "platform/ReadAtMost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// At most this many bytes of a file are read, so that a damaged file cannot hold the start-up.
constexpr qint64 kMaxFileBytes = PrinterBlackList::kMaxPrinters * 3 * (PrinterBlackList::kMaxLineBytes + 1);

QByteArray Lines(const QString& name, const QString& driver, const QString& size) {
  return name.toUtf8() + '\n' + driver.toUtf8() + '\n' + size.toUtf8() + '\n';
}

// The printers of a file, three lines each, up to the end of the file or an empty name line.
std::vector<BlackListedPrinter> ReadPrinters(const QString& path) {
  std::vector<BlackListedPrinter> printers;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return printers;
  const QList<QByteArray> lines = ReadAtMost(file, kMaxFileBytes).split('\n');
  // An index past the end reads as an empty string, so a file cut off within a printer still gives
  // an entry with its missing fields empty.
  auto line = [&lines](qsizetype index) {
    return index < lines.size() ? QString::fromUtf8(lines[index].left(PrinterBlackList::kMaxLineBytes)) : QString();
  };
  // The closing "\n" yields one empty last piece: one printer splits into four, and i = 3 stops
  // the loop since 3 + 1 < 4 fails.
  for (qsizetype i = 0; i + 1 < lines.size() && printers.size() < PrinterBlackList::kMaxPrinters; i += 3) {
    if (line(i).isEmpty())
      break;
    printers.push_back({line(i), line(i + 1), line(i + 2)});
  }
  return printers;
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  return FileReplace::write(path, bytes, nullptr);
}
}  // namespace

QString PrinterBlackList::ListPath() { return Folders::stateFolder() + QStringLiteral("/xprint.inf"); }

QString PrinterBlackList::MarkerPath() { return Folders::stateFolder() + QStringLiteral("/chkprint.inf"); }

QString PrinterBlackList::ReadBlackPrinters(bool kept) {
  entries_ = kept ? ReadPrinters(ListPath()) : std::vector<BlackListedPrinter>();
  if (!QFile::exists(MarkerPath()))
    return {};
  const std::vector<BlackListedPrinter> marked = ReadPrinters(MarkerPath());
  RemoveMarker();
  if (marked.empty())
    return {};
  // Only the first printer of the marker counts. When the list is not kept, it is black-listed in
  // memory alone.
  entries_.push_back(marked.front());
  if (kept)
    WriteBlackPrinters();
  return marked.front().name;
}

bool PrinterBlackList::WriteBlackPrinters() const {
  QByteArray bytes;
  for (const BlackListedPrinter& entry : entries_)
    bytes += Lines(entry.name, entry.driver, entry.devModeSize);
  return WriteFile(ListPath(), bytes);
}

bool PrinterBlackList::Contains(const QString& name, const QString& driver, int devModeSize) {
  const QString size = QString::number(devModeSize);
  // All three fields must match exactly. After a driver update that changes the DEVMODE size, the
  // old entry stays unseen and falls to DropUnseen.
  for (BlackListedPrinter& entry : entries_)
    if (entry.name == name && entry.driver == driver && entry.devModeSize == size) {
      entry.seen = true;
      return true;
    }
  return false;
}

void PrinterBlackList::Add(const QString& name, const QString& driver, int devModeSize) {
  entries_.push_back({name, driver, QString::number(devModeSize), true});
}

// Call this only after each installed printer has been through Contains, or entries still in force
// are lost.
bool PrinterBlackList::DropUnseen() {
  const auto before = entries_.size();
  std::erase_if(entries_, [](const BlackListedPrinter& entry) { return !entry.seen; });
  return entries_.size() != before;
}

void PrinterBlackList::WriteMarker(const QString& name, const QString& driver, int devModeSize) {
  WriteFile(MarkerPath(), Lines(name, driver, QString::number(devModeSize)));
}

void PrinterBlackList::RemoveMarker() { QFile::remove(MarkerPath()); }
