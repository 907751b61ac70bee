#include "platform/CompoundFileReader.h"

#include "platform/CompoundFile.h"
#include "platform/StopSignals.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr qsizetype kHeaderSize = 512;
constexpr char kSignature[CompoundFileReader::kSignatureSize + 1] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
// The lowest of the allocation table's marks: a sector of its list (then of the table itself, the
// end of a chain and a free sector).
constexpr uint32_t kFirstMark = 0xFFFFFFFC;
constexpr uint32_t kNoEntry = 0xFFFFFFFF;
// The allocation table's sectors listed in the header itself; more are listed in a chain of sectors.
constexpr int kHeaderFatSectors = 109;
constexpr qsizetype kEntrySize = 128;
constexpr int kMaxNameBytes = 64;
// Deeper nesting than this is taken for a damaged (cyclic) directory.
constexpr int kMaxDepth = 64;

namespace Header {
constexpr qsizetype kSectorShift = 30;
constexpr qsizetype kMiniSectorShift = 32;
constexpr qsizetype kFatSectors = 44;
constexpr qsizetype kFirstDirectorySector = 48;
constexpr qsizetype kMiniStreamCutoff = 56;
constexpr qsizetype kFirstMiniFatSector = 60;
constexpr qsizetype kFirstFatListSector = 68;
constexpr qsizetype kFatListSectors = 72;
constexpr qsizetype kFatSectorList = 76;
}  // namespace Header

namespace Entry {
constexpr qsizetype kNameBytes = 64;
constexpr qsizetype kType = 66;
constexpr qsizetype kLeft = 68;
constexpr qsizetype kRight = 72;
constexpr qsizetype kChild = 76;
constexpr qsizetype kClassId = 80;
constexpr qsizetype kFirstSector = 116;
constexpr qsizetype kSize = 120;
constexpr uint8_t kStorage = 1;
constexpr uint8_t kStream = 2;
constexpr uint8_t kRoot = 5;
}  // namespace Entry

uint32_t le32(const char* at) { return qFromLittleEndian<uint32_t>(at); }
uint16_t le16(const char* at) { return qFromLittleEndian<uint16_t>(at); }

class Reader {
public:
  Reader(const QByteArray& bytes, const QString& name) : bytes_(bytes), name_(name) {}

  void read(CompoundStorage& root) {
    readHeader();
    readFat();
    readDirectory();
    const char* rootEntry = entry(0);
    if (static_cast<uint8_t>(rootEntry[Entry::kType]) != Entry::kRoot)
      damaged(QStringLiteral("the first directory entry is no root"));
    visited_.assign(entryCount_, false);
    visited_[0] = true;
    budget_ = bytes_.size();
    fill(0, root, 0);
  }

private:
  [[noreturn]] void damaged(const QString& why) const {
    throw CompoundFileError(QStringLiteral("%1: damaged file: %2").arg(name_, why).toStdString());
  }

  [[noreturn]] void refused(const QString& why) const {
    throw CompoundFileError(QStringLiteral("%1: not read: %2").arg(name_, why).toStdString());
  }

  // A stop asked for ends the reading: a job run then stops after the step it is in.
  void stopWhenAsked() const {
    if (StopSignals::Requested())
      refused(QStringLiteral("the program was asked to stop (%1)").arg(QLatin1String(StopSignals::SignalName())));
  }

  void readHeader() {
    if (bytes_.size() < kHeaderSize || !CompoundFileReader::HasSignature(bytes_))
      throw CompoundFileError(QStringLiteral("%1: no compound file").arg(name_).toStdString());
    const char* header = bytes_.constData();
    const uint16_t shift = le16(header + Header::kSectorShift);
    const uint16_t miniShift = le16(header + Header::kMiniSectorShift);
    // A sector holds at least one directory entry; 1 MiB sectors are far beyond any writer's.
    if (shift < 7 || shift > 20 || miniShift > shift)
      damaged(QStringLiteral("unreasonable sector sizes (2^%1, 2^%2)").arg(shift).arg(miniShift));
    sectorSize_ = qsizetype(1) << shift;
    miniSectorSize_ = qsizetype(1) << miniShift;
    // The header fills the first sector of a file of large sectors.
    firstSectorAt_ = std::max(kHeaderSize, sectorSize_);
    sectorCount_ = bytes_.size() < firstSectorAt_ ? 0 : (bytes_.size() - firstSectorAt_) / sectorSize_;
    miniStreamCutoff_ = le32(header + Header::kMiniStreamCutoff);
    sectorSeenIn_.assign(sectorCount_, 0);
  }

  const char* sector(uint32_t index) const {
    if (index >= sectorCount_)
      damaged(QStringLiteral("sector %1 lies beyond the end of the file").arg(index));
    return bytes_.constData() + firstSectorAt_ + qsizetype(index) * sectorSize_;
  }

  // The allocation table: its sectors are listed in the header and then in a chain of list sectors,
  // each of which ends with the next one's number. Every link of the table is checked; only those of
  // the sectors the file holds are kept, the others could lead nowhere.
  void readFat() {
    const char* header = bytes_.constData();
    const uint32_t fatSectors = le32(header + Header::kFatSectors);
    if (fatSectors >= sectorCount_)
      damaged(QStringLiteral("the allocation table claims %1 sectors").arg(fatSectors));
    std::vector<uint32_t> list;
    for (int i = 0; i < kHeaderFatSectors && list.size() < fatSectors; ++i)
      list.push_back(le32(header + Header::kFatSectorList + 4 * i));
    const qsizetype perListSector = sectorSize_ / 4 - 1;
    uint32_t next = le32(header + Header::kFirstFatListSector);
    uint32_t listSectorsLeft = le32(header + Header::kFatListSectors);
    while (list.size() < fatSectors) {
      if (listSectorsLeft-- == 0)
        damaged(QStringLiteral("the list of allocation table sectors ends early"));
      const char* at = sector(next);
      for (qsizetype i = 0; i < perListSector && list.size() < fatSectors; ++i)
        list.push_back(le32(at + 4 * i));
      next = le32(at + 4 * perListSector);
    }
    const qsizetype links = qsizetype(list.size()) * (sectorSize_ / 4);
    fat_.reserve(std::min(links, sectorCount_));
    for (uint32_t fatSector : list) {
      stopWhenAsked();
      readLinks(sector(fatSector), links, fat_, sectorCount_, "allocation table");
    }
  }

  // Appends the links of one sector of an allocation table of `links` links to `kept` while it holds
  // fewer than `most`. Each links to a sector the table holds, or is one of the marks (free, end of
  // chain, a sector of the table or of its list).
  void readLinks(const char* at, qsizetype links, std::vector<uint32_t>& kept, qsizetype most,
                 const char* what) const {
    for (qsizetype i = 0; i < sectorSize_ / 4; ++i) {
      const uint32_t link = le32(at + 4 * i);
      if (link >= links && link < kFirstMark)
        damaged(QStringLiteral("the %1 links to sector %2, which it does not hold").arg(QLatin1String(what)).arg(link));
      if (qsizetype(kept.size()) < most)
        kept.push_back(link);
    }
  }

  // The next sector of a chain in `table`, checked: a link outside the table or back into the
  // chain itself is damage. `walk` tells the chains apart for the loop check.
  uint32_t follow(const std::vector<uint32_t>& table, std::vector<uint32_t>& seenIn, uint32_t walk,
                  uint32_t at) const {
    stopWhenAsked();
    if (at >= table.size() || at >= seenIn.size())
      damaged(QStringLiteral("a chain of sectors leads to %1, outside the file").arg(at));
    if (seenIn[at] == walk)
      damaged(QStringLiteral("a chain of sectors runs in a circle"));
    seenIn[at] = walk;
    return table[at];
  }

  // The numbers of the first `count` sectors of the chain from `start`, fewer when it ends before.
  std::vector<uint32_t> chainSectors(uint32_t start, qsizetype count) {
    std::vector<uint32_t> sectors;
    const uint32_t walk = ++walks_;
    for (uint32_t at = start; at != kEndOfChain && qsizetype(sectors.size()) < count;) {
      const uint32_t next = follow(fat_, sectorSeenIn_, walk, at);
      sectors.push_back(at);
      at = next;
    }
    return sectors;
  }

  // `size` bytes from a chain of sectors of `unit` bytes each, linked by `table`; `sectorAt` gives
  // where a sector's bytes are.
  template <typename SectorAt>
  QByteArray streamFrom(const std::vector<uint32_t>& table, std::vector<uint32_t>& seenIn, qsizetype unit,
                        uint32_t start, qsizetype size, SectorAt sectorAt) {
    QByteArray data;
    data.reserve(size);
    const uint32_t walk = ++walks_;
    for (uint32_t at = start; data.size() < size;) {
      if (at == kEndOfChain)
        damaged(QStringLiteral("a stream is shorter than its size"));
      const uint32_t next = follow(table, seenIn, walk, at);
      data.append(sectorAt(at), std::min(unit, size - data.size()));
      at = next;
    }
    return data;
  }

  QByteArray bigStream(uint32_t start, qsizetype size) {
    return streamFrom(fat_, sectorSeenIn_, sectorSize_, start, size, [this](uint32_t at) { return sector(at); });
  }

  // Small streams are chains of small sectors inside the mini stream.
  QByteArray smallStream(uint32_t start, qsizetype size) {
    loadMiniStream();
    return streamFrom(miniFat_, miniSectorSeenIn_, miniSectorSize_, start, size,
                      [this](uint32_t at) { return smallSector(at); });
  }

  // A small sector, read where it lies in the mini stream's sectors.
  const char* smallSector(uint32_t index) const {
    const qsizetype offset = qsizetype(index) * miniSectorSize_;
    if (offset + miniSectorSize_ > miniStreamSize_)
      damaged(QStringLiteral("small sector %1 lies beyond the mini stream").arg(index));
    return sector(miniStreamSectors_[offset / sectorSize_]) + offset % sectorSize_;
  }

  // The small streams live in the root entry's stream, chained by their own allocation table; of
  // that table only the links of the small sectors the mini stream holds are kept.
  void loadMiniStream() {
    if (miniStreamLoaded_)
      return;
    miniStreamLoaded_ = true;
    const char* root = entry(0);
    const uint32_t size = le32(root + Entry::kSize);
    if (size > bytes_.size())
      damaged(QStringLiteral("the mini stream claims %1 bytes").arg(size));
    const qsizetype sectors = (qsizetype(size) + sectorSize_ - 1) / sectorSize_;
    miniStreamSectors_ = chainSectors(le32(root + Entry::kFirstSector), sectors);
    if (qsizetype(miniStreamSectors_.size()) < sectors)
      damaged(QStringLiteral("a stream is shorter than its size"));
    miniStreamSize_ = size;
    const std::vector<uint32_t> table =
        chainSectors(le32(bytes_.constData() + Header::kFirstMiniFatSector), sectorCount_);
    const qsizetype links = qsizetype(table.size()) * (sectorSize_ / 4);
    const qsizetype smallSectors = miniStreamSize_ / miniSectorSize_;
    miniFat_.reserve(std::min(links, smallSectors));
    for (uint32_t at : table)
      readLinks(sector(at), links, miniFat_, smallSectors, "small sectors' allocation table");
    miniSectorSeenIn_.assign(miniFat_.size(), 0);
  }

  // The directory is read where it lies; a file of more entries than any label has is refused
  // before any is read.
  void readDirectory() {
    const qsizetype perSector = sectorSize_ / kEntrySize;
    const qsizetype most = CompoundFileReader::kMaxEntries / perSector;
    directorySectors_ = chainSectors(le32(bytes_.constData() + Header::kFirstDirectorySector), most + 1);
    if (qsizetype(directorySectors_.size()) > most)
      refused(QStringLiteral("its directory holds more than %1 entries, more than a compound file may have")
                  .arg(CompoundFileReader::kMaxEntries));
    entryCount_ = qsizetype(directorySectors_.size()) * perSector;
    if (entryCount_ == 0)
      damaged(QStringLiteral("the directory is empty"));
  }

  const char* entry(uint32_t index) const {
    if (index >= entryCount_)
      damaged(QStringLiteral("directory entry %1 does not exist").arg(index));
    const qsizetype perSector = sectorSize_ / kEntrySize;
    return sector(directorySectors_[index / perSector]) + qsizetype(index % perSector) * kEntrySize;
  }

  QString entryName(const char* at) const {
    const uint16_t bytes = le16(at + Entry::kNameBytes);
    if (bytes > kMaxNameBytes)
      damaged(QStringLiteral("a name of %1 bytes").arg(bytes));
    std::vector<char16_t> units;
    for (qsizetype i = 0; i + 2 <= bytes && le16(at + i) != 0; i += 2)
      units.push_back(le16(at + i));
    const QStringView name(units.data(), qsizetype(units.size()));
    if (!name.isValidUtf16())
      damaged(QStringLiteral("a name that is no UTF-16"));
    return name.toString();
  }

  // The entries of one storage in the order of their tree of siblings under `first` (left, the
  // entry, right), which is the order of their names; each entry may be reached once only.
  std::vector<uint32_t> siblings(uint32_t first) {
    std::vector<uint32_t> found;
    std::vector<uint32_t> leftPath;
    for (uint32_t at = first;;) {
      while (at != kNoEntry) {
        const char* next = entry(at);
        if (visited_[at])
          damaged(QStringLiteral("the directory tree runs in a circle"));
        visited_[at] = true;
        leftPath.push_back(at);
        at = le32(next + Entry::kLeft);
      }
      if (leftPath.empty())
        return found;
      found.push_back(leftPath.back());
      at = le32(entry(leftPath.back()) + Entry::kRight);
      leftPath.pop_back();
    }
  }

  void fill(uint32_t storageEntry, CompoundStorage& storage, int depth) {
    if (depth > kMaxDepth)
      damaged(QStringLiteral("the storage tree is nested too deeply"));
    const char* self = entry(storageEntry);
    storage.setClassId(QByteArray(self + Entry::kClassId, CompoundStorage::kClassIdSize));
    for (uint32_t index : siblings(le32(self + Entry::kChild)))
      add(index, entryName(entry(index)), storage, depth);
  }

  void add(uint32_t index, const QString& name, CompoundStorage& storage, int depth) {
    stopWhenAsked();
    if (storage.hasStream(name) || storage.storage(name) != nullptr)
      damaged(QStringLiteral("\"%1\" stands twice in \"%2\"").arg(name, storage.name()));
    const char* at = entry(index);
    const uint8_t type = static_cast<uint8_t>(at[Entry::kType]);
    try {
      if (type == Entry::kStorage) {
        fill(index, storage.createStorage(name), depth + 1);
        return;
      }
      if (type != Entry::kStream)
        damaged(QStringLiteral("\"%1\" is of the unknown kind %2").arg(name).arg(type));
      if (le32(at + Entry::kChild) != kNoEntry)
        damaged(QStringLiteral("the stream \"%1\" has entries below it").arg(name));
      storage.setStreamData(name, streamData(at, name));
    } catch (const CompoundFileError& e) {
      if (QString::fromUtf8(e.what()).startsWith(name_))
        throw;
      damaged(QString::fromUtf8(e.what()));  // a name the storage refuses
    }
  }

  // The streams of an undamaged file together hold no more bytes than the file.
  QByteArray streamData(const char* at, const QString& name) {
    const uint32_t size = le32(at + Entry::kSize);
    if (size > budget_)
      damaged(QStringLiteral("stream \"%1\" claims %2 bytes, more than the file holds").arg(name).arg(size));
    budget_ -= size;
    if (size == 0)
      return {};
    const uint32_t start = le32(at + Entry::kFirstSector);
    return size < miniStreamCutoff_ ? smallStream(start, size) : bigStream(start, size);
  }

  const QByteArray& bytes_;
  const QString& name_;
  qsizetype sectorSize_ = 0;
  qsizetype miniSectorSize_ = 0;
  qsizetype firstSectorAt_ = 0;
  qsizetype sectorCount_ = 0;
  uint32_t miniStreamCutoff_ = 0;
  std::vector<uint32_t> fat_;
  // The chain that last passed each sector, to find chains that run in a circle.
  std::vector<uint32_t> sectorSeenIn_;
  std::vector<uint32_t> miniSectorSeenIn_;
  uint32_t walks_ = 0;
  std::vector<uint32_t> directorySectors_;
  qsizetype entryCount_ = 0;
  std::vector<bool> visited_;
  bool miniStreamLoaded_ = false;
  std::vector<uint32_t> miniStreamSectors_;
  qsizetype miniStreamSize_ = 0;
  std::vector<uint32_t> miniFat_;
  qint64 budget_ = 0;
};

}  // namespace

namespace CompoundFileReader {

bool HasSignature(const QByteArray& head) {
  return head.size() >= kSignatureSize && std::memcmp(head.constData(), kSignature, kSignatureSize) == 0;
}

void Read(const QByteArray& bytes, CompoundStorage& root, const QString& name) { Reader(bytes, name).read(root); }

}  // namespace CompoundFileReader
