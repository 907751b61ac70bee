#include "platform/CompoundFile.h"
#include "platform/CompoundFileReader.h"
#include "platform/StopSignals.h"
#include "support/CompoundFileMaker.h"
#include "support/FileSizeLimit.h"
#include "support/HeapPeak.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <random>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

QByteArray pattern(int size) {
  QByteArray bytes(size, '\0');
  for (int i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class CompoundFileTest : public ::testing::Test {
protected:
  QString path(const QString& name = "label.lbl") const { return dir_.filePath(name); }

  // A label-like file: a main stream, numbered streams of small and big-block sizes, an empty
  // stream, a property-set name and a sub-storage with a stream of its own.
  void writeSample(const QString& file) {
    auto cf = CompoundFile::create(file);
    auto out = cf->root().createStream("Contents");
    ASSERT_TRUE(out->write("main", 4));
    cf->root().setStreamData("V30 Data", pattern(100));
    cf->root().setStreamData("Embedded Graphics Data", pattern(70000));
    cf->root().setStreamData("V54 Data", QByteArray());
    cf->root().setStreamData(QStringLiteral("\u0005SummaryInformation"), pattern(300));
    cf->root().createStorage("V32 CP Storages").setStreamData("Inner", pattern(5000));
    cf->commit();
  }

  QTemporaryDir dir_;
};

TEST_F(CompoundFileTest, StreamsAndStoragesReadBackFromDisk) {
  writeSample(path());
  auto cf = CompoundFile::open(path());
  const CompoundStorage& root = cf->root();

  std::map<QString, std::pair<bool, qint64>> seen;
  for (const auto& e : root.children())
    seen[e.name] = {e.isStorage, e.size};
  const std::map<QString, std::pair<bool, qint64>> expected = {
      {"Contents", {false, 4}},
      {"V30 Data", {false, 100}},
      {"Embedded Graphics Data", {false, 70000}},
      {"V54 Data", {false, 0}},
      {QStringLiteral("\u0005SummaryInformation"), {false, 300}},
      {"V32 CP Storages", {true, 0}}};
  EXPECT_EQ(seen, expected);

  EXPECT_EQ(root.streamData("contents"), QByteArray("main"));  // names ignore case
  EXPECT_EQ(root.streamData("Embedded Graphics Data"), pattern(70000));
  EXPECT_EQ(root.streamData("V30 Data"), pattern(100));
  ASSERT_NE(root.storage("V32 CP Storages"), nullptr);
  EXPECT_EQ(root.storage("V32 CP Storages")->streamData("Inner"), pattern(5000));

  auto in = root.openStream("V30 Data");
  ASSERT_NE(in, nullptr);
  char head[3] = {};
  EXPECT_EQ(in->read(head, 3), 3);
  EXPECT_EQ(in->bytesLeft(), 97);
  EXPECT_EQ(root.openStream("V2R3 Data"), nullptr);
  EXPECT_THROW(root.streamData("V2R3 Data"), CompoundFileError);
}

// A commit writes the file straight into its temporary file, seeking back to finish the tables: the
// bytes on the disk are those of the same file built in memory, also when the allocation table
// needs blocks beyond the 109 the header lists (a stream of 8 MiB), and they read back.
TEST_F(CompoundFileTest, TheFileOnTheDiskHoldsTheBytesBuiltInMemory) {
  for (int size : {0, 4, 70000, 8 * 1024 * 1024}) {
    auto cf = CompoundFile::create(path());
    cf->root().setStreamData("Contents", pattern(size));
    cf->root().setStreamData("V30 Data", pattern(100));
    cf->root().createStorage("V32 CP Storages").setStreamData("Inner", pattern(5000));
    cf->commit();
    EXPECT_TRUE(readAll(path()) == cf->toBytes()) << size;
    auto again = CompoundFile::open(path());
    EXPECT_TRUE(again->root().streamData("Contents") == pattern(size)) << size;
    EXPECT_TRUE(again->root().storage("V32 CP Storages")->streamData("Inner") == pattern(5000)) << size;
  }
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"label.lbl"});
}

TEST_F(CompoundFileTest, ChangesReachTheDiskOnlyOnCommit) {
  writeSample(path());
  auto cf = CompoundFile::open(path());
  auto out = cf->root().createStream("Contents");  // empties the stream
  ASSERT_TRUE(out->write("new", 3));
  EXPECT_TRUE(cf->root().remove("V30 Data"));
  EXPECT_FALSE(cf->root().remove("V30 Data"));
  EXPECT_EQ(CompoundFile::open(path())->root().streamData("Contents"), QByteArray("main"));

  cf->commit();
  auto again = CompoundFile::open(path());
  EXPECT_EQ(again->root().streamData("Contents"), QByteArray("new"));
  EXPECT_FALSE(again->root().hasStream("V30 Data"));
}

// An OLE part's storage names the server of its object by class identifier; it survives a save.
TEST_F(CompoundFileTest, ClassIdentifiersOfStoragesAreKept) {
  const QByteArray id = QByteArray::fromHex("0003000A000000000C00000000000046");
  auto cf = CompoundFile::create(path());
  cf->root().createStorage("Part1").setClassId(id);
  cf->root().storage("Part1")->setStreamData("\1Ole", "x");
  cf->root().createStorage("Plain");
  cf->commit();
  auto again = CompoundFile::open(path());
  EXPECT_EQ(again->root().storage("Part1")->classId(), id);
  EXPECT_EQ(again->root().storage("Plain")->classId(), QByteArray(16, '\0'));
  again->commit();
  EXPECT_EQ(CompoundFile::open(path())->root().storage("Part1")->classId(), id);
}

TEST_F(CompoundFileTest, BadNamesAreRefused) {
  auto cf = CompoundFile::create(path());
  cf->root().setStreamData("Contents", "x");
  for (const QString& name : {QString(), QString(32, 'a'), QString("a/b"), QString("a\\b"), QString("a:b"),
                              QString("a!b"), QString("CONTENTS")}) {
    SCOPED_TRACE(name.toStdString());
    EXPECT_THROW(cf->root().createStorage(name), CompoundFileError);
  }
  // The longest name allowed is written and read back.
  cf->root().setStreamData(QString(31, 'a'), "y");
  cf->commit();
  EXPECT_EQ(CompoundFile::open(path())->root().streamData(QString(31, 'a')), QByteArray("y"));
}

// Damage done to a good file, each of which must give a clear error.
struct Damage {
  const char* name;
  std::function<QByteArray(QByteArray)> apply;
};

void PrintTo(const Damage& damage, std::ostream* os) { *os << damage.name; }

// The directory entry of a stream: its UTF-16 name starts the 128-byte entry; the size is at 120.
qsizetype directoryEntry(const QByteArray& file, const QString& name) {
  QByteArray utf16(reinterpret_cast<const char*>(name.utf16()), name.size() * 2);
  return file.indexOf(utf16);
}

const Damage kDamages[] = {
    {"empty", [](QByteArray) { return QByteArray(); }},
    {"not a compound file", [](QByteArray) { return QByteArray("[GENERAL]\r\nMagic=Corvane\r\n"); }},
    {"header only", [](QByteArray f) { return f.left(512); }},
    {"cut in half", [](QByteArray f) { return f.left(f.size() / 2); }},
    {"cut at the end", [](QByteArray f) { return f.left(f.size() - 700); }},
    {"header sector size", [](QByteArray f) {
       f[30] = 40;  // sector shift of 2^40
       return f;
     }},
    {"stream size beyond the file", [](QByteArray f) {
       const qsizetype entry = directoryEntry(f, "Embedded Graphics Data");
       for (int i = 0; i < 4; ++i)
         f[entry + 120 + i] = '\x7f';
       return f;
     }},
    {"first sector of a stream", [](QByteArray f) {
       const qsizetype entry = directoryEntry(f, "Embedded Graphics Data");
       for (int i = 0; i < 4; ++i)
         f[entry + 116 + i] = '\x70';
       return f;
     }},
};

class DamagedCompoundFile : public CompoundFileTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCompoundFile, GivesAClearError) {
  writeSample(path());
  const QByteArray good = readAll(path());
  ASSERT_GE(directoryEntry(good, "Embedded Graphics Data"), 0);
  writeAll(path(), GetParam().apply(good));
  try {
    auto cf = CompoundFile::open(path());
    // A damage that libgsf takes without complaint must at least not give wrong sizes.
    for (const auto& e : cf->root().children())
      EXPECT_LE(e.size, good.size());
    ADD_FAILURE() << "opened without an error";
  } catch (const CompoundFileError& e) {
    EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path())) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedCompoundFile, ::testing::ValuesIn(kDamages), [](const auto& info) {
  QString name = QString::fromLatin1(info.param.name);
  name.replace(' ', '_');
  return name.toStdString();
});

void setLink(QByteArray& file, qsizetype entry, int field, quint32 value) {
  for (int i = 0; i < 4; ++i)
    file[entry + field + i] = static_cast<char>(value >> (8 * i));
}

// Other writers keep the names of a storage in a balanced tree, linked to the left and to the right,
// where the file written here links them to the right only: every entry is read, in the tree's order,
// and a link back into the tree is damage rather than an endless walk.
TEST_F(CompoundFileTest, ATreeOfNamesBranchingBothWaysIsReadWhole) {
  auto cf = CompoundFile::create(path());
  for (const char* name : {"A", "B", "C"})
    cf->root().setStreamData(name, QByteArray(name).repeated(70));
  QByteArray file = cf->toBytes();
  // One directory sector holds the root and the three streams, after their data.
  const qsizetype root = directoryEntry(file, "Root Entry");
  const auto entry = [&](const char* name) { return file.indexOf(QByteArray(name) + '\0', root); };
  const auto index = [&](const char* name) { return quint32((entry(name) - root) / 128); };
  constexpr int kLeft = 68, kRight = 72, kChild = 76;
  constexpr quint32 kNone = 0xFFFFFFFF;
  setLink(file, root, kChild, index("B"));
  setLink(file, entry("B"), kLeft, index("A"));
  setLink(file, entry("B"), kRight, index("C"));
  for (const char* leaf : {"A", "C"}) {
    setLink(file, entry(leaf), kLeft, kNone);
    setLink(file, entry(leaf), kRight, kNone);
  }
  auto read = CompoundFile::fromBytes(file, "tree.lbl");
  std::vector<QString> names;
  for (const auto& child : read->root().children())
    names.push_back(child.name);
  EXPECT_EQ(names, (std::vector<QString>{"A", "B", "C"}));
  EXPECT_EQ(read->root().streamData("A"), QByteArray("A").repeated(70));
  EXPECT_EQ(read->root().streamData("C"), QByteArray("C").repeated(70));

  setLink(file, entry("C"), kRight, index("B"));
  EXPECT_THROW(CompoundFile::fromBytes(file, "tree.lbl"), CompoundFileError);
}

QStringList StreamNames(int count) {
  QStringList names;
  names.reserve(count);
  for (int i = 0; i < count; ++i)
    names.push_back(QStringLiteral("S%1").arg(i));
  return names;
}

// The entries of one storage, as other writers chain them: each is found through the storage's
// index of names whatever their number, up to the most a file may have (the root takes one).
struct EntriesCase {
  const char* name;
  std::function<QByteArray()> file;
  // The children expected first, in order, and their count; or the refusal's words.
  QStringList first;
  qsizetype children = 0;
  const char* refusal = nullptr;
};

void PrintTo(const EntriesCase& c, std::ostream* os) { *os << c.name; }

using compoundfiles::EmptyStreams;
using compoundfiles::Siblings;
constexpr int kMostStreams = int(CompoundFileReader::kMaxEntries) - 1;

const EntriesCase kEntriesCases[] = {
    {"TheMostEntriesChainedToTheRight", [] { return EmptyStreams(StreamNames(kMostStreams), Siblings::ToTheRight); },
     {"S0", "S1", "S2"}, kMostStreams},
    {"TheMostEntriesChainedToTheLeft", [] { return EmptyStreams(StreamNames(kMostStreams), Siblings::ToTheLeft); },
     {QStringLiteral("S%1").arg(kMostStreams - 1), QStringLiteral("S%1").arg(kMostStreams - 2)}, kMostStreams},
    {"OneEntryMoreIsRefused", [] { return EmptyStreams(StreamNames(kMostStreams + 1), Siblings::ToTheRight); }, {}, 0,
     "more than 65536 entries"},
    {"ANameInOtherCaseStandsTwice",
     [] { return EmptyStreams({"Contents", "V30 Data", "CONTENTS"}, Siblings::ToTheRight); }, {}, 0,
     "\"CONTENTS\" stands twice"},
};

class StorageEntries : public ::testing::TestWithParam<EntriesCase> {};

TEST_P(StorageEntries, AreReadInTheirOrderOrRefused) {
  const EntriesCase& c = GetParam();
  std::unique_ptr<CompoundFile> file;
  try {
    file = CompoundFile::fromBytes(c.file(), "entries.lbl");
  } catch (const CompoundFileError& e) {
    ASSERT_NE(c.refusal, nullptr) << e.what();
    EXPECT_THAT(e.what(), ::testing::HasSubstr(c.refusal));
    return;
  }
  ASSERT_EQ(c.refusal, nullptr);
  const std::vector<CompoundStorage::Entry> children = file->root().children();
  ASSERT_EQ(qsizetype(children.size()), c.children);
  for (qsizetype i = 0; i < c.first.size(); ++i) {
    EXPECT_EQ(children[size_t(i)].name, c.first[i]);
    EXPECT_TRUE(file->root().hasStream(c.first[i].toLower()));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, StorageEntries, ::testing::ValuesIn(kEntriesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop asked for while a file is read (SIGTERM to a job run) ends the reading; after the run,
// files are read again.
TEST_F(CompoundFileTest, AStopAskedForEndsTheReading) {
  writeSample(path());
  {
    const StopSignals stopSignals;
    std::raise(SIGTERM);
    ASSERT_TRUE(StopSignals::Requested());
    try {
      CompoundFile::open(path());
      ADD_FAILURE() << "read while a stop was asked for";
    } catch (const CompoundFileError& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("asked to stop (SIGTERM)"));
    }
  }
  EXPECT_EQ(CompoundFile::open(path())->root().streamData("Contents"), QByteArray("main"));
}

// A file is known for what it is and how large it is before its bytes are read, and what a file
// makes the reader copy stays within its own size: the bytes the heap held at most while it was
// opened, beyond the file's own, are at most its size and a little.
struct OpenCost {
  const char* name;
  // Writes the file at the path; its size.
  std::function<qint64(const QString&)> write;
  const char* refusal = nullptr;
};

void PrintTo(const OpenCost& c, std::ostream* os) { *os << c.name; }

qint64 WriteSparse(const QString& path, const QByteArray& head, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
    return -1;
  return size;
}

// A file whose mini stream and small sectors' table are the chain of its large stream of zeros: a
// reader that copies each of them takes four times the file.
qint64 WriteTablesOverOneStream(const QString& path) {
  auto made = CompoundFile::create(path);
  made->root().setStreamData("Big", QByteArray(4 * 1024 * 1024, '\0'));
  made->root().setStreamData("Small", QByteArray(60, 's'));
  QByteArray file = made->toBytes();
  const qsizetype root = directoryEntry(file, "Root Entry");
  const qsizetype big = directoryEntry(file, "Big");
  const QByteArray firstSector = file.mid(big + 116, 4);
  file.replace(root + 116, 4, firstSector);
  file.replace(root + 120, 4, file.mid(big + 120, 4));
  file.replace(60, 4, firstSector);
  writeAll(path, file);
  return file.size();
}

const OpenCost kOpenCosts[] = {
    {"ZerosOfTheLargestSizeAreNoCompoundFile",
     [](const QString& path) { return WriteSparse(path, {}, CompoundFile::kMaxFileBytes); }, "no compound file"},
    {"AFileBeyondTheLargestSizeIsNotRead",
     [](const QString& path) {
       return WriteSparse(path, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"), CompoundFile::kMaxFileBytes + 1);
     },
     "more than the 256 MiB a compound file may hold"},
    {"TablesOverOneStreamAreNotCopied", WriteTablesOverOneStream},
};

class OpenCosts : public CompoundFileTest, public ::testing::WithParamInterface<OpenCost> {};

TEST_P(OpenCosts, StayWithinTheFilesSize) {
  if (!HeapPeak::Available())
    GTEST_SKIP() << "the heap is counted through the address checker's hooks";
  const qint64 size = GetParam().write(path());
  ASSERT_GT(size, 0);
  std::string error;
  long long peak = 0;
  {
    const HeapPeak heap;
    try {
      CompoundFile::open(path());
    } catch (const CompoundFileError& e) {
      error = e.what();
    }
    peak = heap.bytes();
  }
  if (const char* refusal = GetParam().refusal) {
    EXPECT_THAT(error, ::testing::HasSubstr(refusal));
    EXPECT_LT(peak, 1024 * 1024);
  } else {
    EXPECT_EQ(error, "");
    EXPECT_LT(peak, size * 5 / 2) << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenCosts, ::testing::ValuesIn(kOpenCosts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompoundFileTest, MissingFileOrNoFileGivesAClearError) {
  EXPECT_THROW(CompoundFile::open(path("none.lbl")), CompoundFileError);
  EXPECT_THROW(CompoundFile::open(dir_.path()), CompoundFileError);
  EXPECT_THROW(CompoundFile::open("/dev/zero"), CompoundFileError);
}

TEST_F(CompoundFileTest, FailedCommitLeavesTheOldFile) {
  writeSample(path());
  const QByteArray before = readAll(path());
  auto cf = CompoundFile::open(path());
  cf->root().setStreamData("Embedded Graphics Data", pattern(400000));
  {
    FileSizeLimit limit(static_cast<rlim_t>(before.size()));
    EXPECT_THROW(cf->commit(), CompoundFileError);
  }
  EXPECT_EQ(readAll(path()), before);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files), QStringList{"label.lbl"});  // no temporary left

  EXPECT_THROW(cf->commitAs(dir_.filePath("missing/label.lbl")), CompoundFileError);
  EXPECT_EQ(cf->path(), path());
  cf->commit();
  EXPECT_EQ(CompoundFile::open(path())->root().streamData("Embedded Graphics Data"), pattern(400000));
}

}  // namespace

namespace {

TEST_F(CompoundFileTest, RandomDamageNeverCrashes) {
  writeSample(path());
  const QByteArray good = readAll(path());
  std::mt19937 random(20261213);
  for (int round = 0; round < 300; ++round) {
    QByteArray bad = good;
    const int flips = 1 + static_cast<int>(random() % 8);
    // Mostly the header, the allocation tables and the directory, which lie at the two ends.
    for (int i = 0; i < flips; ++i) {
      const qsizetype offset = static_cast<qsizetype>(random() % 8192);
      bad[i % 2 == 0 ? offset : bad.size() - 1 - offset] = static_cast<char>(random());
    }
    try {
      auto cf = CompoundFile::fromBytes(bad, "damaged");
      for (const auto& e : cf->root().children())
        EXPECT_LE(e.size, bad.size());
    } catch (const CompoundFileError&) {
    }
  }
}

}  // namespace
