#include "platform/CompoundFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <random>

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
