/*
 * Checks a registry kept in one text file per root, from both sides: through keys and values, and
 * through the bytes of the file. Tests write with a key, then read, edit or replace the file as
 * another program would, and look at what the key reports next. FileWrites counts writes to the
 * file, which shows that unchanged values cost none and that a batch costs at most one. The batch
 * tests depend on scope, since the changes go out when the outer Batch is destroyed.
 */
#include "platform/Registry.h"

#include "support/FileWrites.h"
#include "support/RegistrySandbox.h"
#include "support/Unprivileged.h"

#include <QDir>
#include <QFile>


#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QString kKey = "SOFTWARE\\Quendal\\Corvane\\5.0\\DESKTOP";

class RegistryTest : public RegistrySandbox {
protected:
  // Creates the key when it is absent, along with the keys above it; tests call it for that effect
  // alone.
  static RegistryKey userKey(const QString& path = kKey) { return key(RegistryRoot::CurrentUser, path); }
  // A failed assertion here leaves only this helper, not the test that called it. The file is
  // closed on return, so its bytes are there for the next reader.
  static void writeFile(const QString& path, const QByteArray& text) {
    // Lets a test put a root file in place before any key has created its folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  // A file that cannot be opened reads as empty, so a check that text is absent should stand
  // beside one that other text is present.
  static QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
};

TEST_F(RegistryTest, ValuesOfEveryTypeRoundTripThroughTheFile) {
  // Holds what a quoted, line-based format has to escape: backslashes, quotes, line ends, a tab
  // and a control character, with letters outside ASCII besides.
  const QString awkward = "C:\\Labels \"new\"\r\nline\ttab \x01 Größe";
  RegistryKey key = userKey();
  ASSERT_TRUE(key.setValue("Text", RegistryValue::fromString(awkward)));
  ASSERT_TRUE(key.setValue("Number", RegistryValue::fromDWord(0xDEADBEEF)));
  // The length is given because the data has a zero in the middle; taken as a C string it would
  // end after "A".
  ASSERT_TRUE(key.setValue("Bytes", RegistryValue::fromBinary(QByteArray("A\0\xff", 3))));
  ASSERT_TRUE(key.setValue("", RegistryValue::fromString("default value")));

  const QByteArray text = readFile(Registry::rootFile(RegistryRoot::CurrentUser));
  EXPECT_TRUE(text.contains("[SOFTWARE\\Quendal\\Corvane\\5.0\\DESKTOP]\n"));
  EXPECT_TRUE(text.contains("\"Number\"=dword:deadbeef\n"));
  EXPECT_TRUE(text.contains("\"Bytes\"=hex:41,00,ff\n"));

  // Read back as another process would: from the file alone.
  writeFile(Registry::rootFile(RegistryRoot::CurrentUser), "; copied\n" + text);
  // The comment line put in front must be skipped by the parser. The values are then asked for in
  // another case, while valueNames still gives the spelling and the order in which they were set.
  const RegistryKey again = *RegistryKey::open(RegistryRoot::CurrentUser, kKey, RegistryKey::Access::Read, false);
  EXPECT_EQ(again.value("text"), RegistryValue::fromString(awkward));
  EXPECT_EQ(again.value("NUMBER"), RegistryValue::fromDWord(0xDEADBEEF));
  EXPECT_EQ(again.value("bytes"), RegistryValue::fromBinary(QByteArray("A\0\xff", 3)));
  EXPECT_EQ(again.value(""), RegistryValue::fromString("default value"));
  EXPECT_EQ(again.valueNames(), (QStringList{"Text", "Number", "Bytes", ""}));
}

TEST_F(RegistryTest, NarrowDataIsWhatAnAnsiQueryReturns) {
  EXPECT_EQ(RegistryValue::fromString("caf\u00e9").narrowData(), QByteArray("caf\xe9"));
  // A number comes out as its four bytes, lowest first, so 0x01020304 begins with 04.
  EXPECT_EQ(RegistryValue::fromDWord(0x01020304).narrowData(), QByteArray("\x04\x03\x02\x01"));
  EXPECT_EQ(RegistryValue::fromBinary("ab").narrowData(), QByteArray("ab"));
}

TEST_F(RegistryTest, KeysAreOpenedCreatedAndDeletedWithoutRegardToCase) {
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, kKey, RegistryKey::Access::Read, false));
  // Creating the deepest key creates those above it, so the loop can open them without asking for
  // creation. Its last path also shows that leading, doubled and trailing backslashes do not
  // matter.
  userKey(kKey + "\\Sub\\Deeper");
  for (const QString& path : {kKey, kKey.toLower() + "\\SUB", "\\" + kKey + "\\\\sub\\deeper\\"})
    EXPECT_TRUE(RegistryKey::open(RegistryRoot::CurrentUser, path, RegistryKey::Access::Read, false)) << qPrintable(path);
  EXPECT_EQ(userKey("SOFTWARE\\Quendal").subKeyNames(), QStringList{"Corvane"});
  // Deleting takes the subkeys along but leaves the parent, which the last check still opens.
  EXPECT_TRUE(Registry::deleteKey(RegistryRoot::CurrentUser, kKey.toUpper()));
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::CurrentUser, kKey + "\\Sub", RegistryKey::Access::Read, false));
  EXPECT_TRUE(RegistryKey::open(RegistryRoot::CurrentUser, "Software\\Quendal\\Corvane", RegistryKey::Access::Read, false));
}

TEST_F(RegistryTest, ValuesAreReplacedAndDeletedAndAReadOnlyKeyRefusesWrites) {
  RegistryKey key = userKey();
  ASSERT_TRUE(key.setValue("Zoom", RegistryValue::fromDWord(1)));
  // The new value replaces the old one, type included, but the name keeps its first spelling.
  ASSERT_TRUE(key.setValue("ZOOM", RegistryValue::fromString("2")));
  EXPECT_EQ(key.valueNames(), QStringList{"Zoom"});
  EXPECT_EQ(key.value("zoom"), RegistryValue::fromString("2"));

  RegistryKey reader = *RegistryKey::open(RegistryRoot::CurrentUser, kKey, RegistryKey::Access::Read, false);
  EXPECT_FALSE(reader.setValue("Zoom", RegistryValue::fromDWord(3)));
  EXPECT_FALSE(reader.deleteValue("Zoom"));

  EXPECT_TRUE(key.deleteValue("zoom"));
  EXPECT_FALSE(key.hasValue("Zoom"));
  EXPECT_FALSE(key.deleteValue("zoom"));
}

TEST_F(RegistryTest, ARootThatCannotBeWrittenIsNotWritableAndCreatesNothing) {
  // Here the root is named in the string itself, with or without a path after it.
  EXPECT_TRUE(IsRegKeyWritable("MACHINE"));
  EXPECT_TRUE(IsRegKeyWritable("CURRENT_USER\\Software"));
  EXPECT_FALSE(IsRegKeyWritable("CLASSES_ROOT"));
  EXPECT_FALSE(IsRegKeyWritable(nullptr));

  // A file where the machine folder would have to be made.
  writeFile(sandbox.filePath("blocked"), "not a folder");
  // The machine folder would lie below a regular file, so making it fails even for the superuser,
  // whom file modes would not stop.
  setenv("TANDREL_MACHINE_CONFIG_DIR", QFile::encodeName(sandbox.filePath("blocked/machine")).constData(), 1);
  EXPECT_FALSE(IsRegKeyWritable("MACHINE\\SOFTWARE\\Quendal\\Corvane\\5.0"));
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, kKey, RegistryKey::Access::ReadWrite, true));
  // Creation is asked for, so the call fails although only read access is wanted.
  EXPECT_FALSE(RegistryKey::open(RegistryRoot::LocalMachine, kKey, RegistryKey::Access::Read, true));
}

// File modes do not bind the superuser: the checks run as "nobody" then.
TEST_F(RegistryTest, AReadOnlyRootFileIsNotWritable) {
  // The root file must exist before its mode can be changed.
  userKey().setValue("x", RegistryValue::fromDWord(1));
  const QString file = Registry::rootFile(RegistryRoot::CurrentUser);
  QFile::setPermissions(file, QFile::ReadOwner);
  // Failures are gathered as text and checked once by the caller, so the function run under the
  // other account makes no assertions itself.
  const QString failures = RunUnprivileged(sandbox.path(), [] {
    QString wrong;
    if (IsRegKeyWritable("CURRENT_USER"))
      wrong += "the root counts as writable; ";
    if (RegistryKey::open(RegistryRoot::CurrentUser, kKey, RegistryKey::Access::ReadWrite, false))
      wrong += "the key opens for writing; ";
    if (!RegistryKey::open(RegistryRoot::CurrentUser, kKey, RegistryKey::Access::Read, false))
      wrong += "the key does not open for reading; ";
    return wrong;
  });
  EXPECT_TRUE(failures.isEmpty()) << failures.toStdString();
}

TEST_F(RegistryTest, AChangeKeepsWhatAnotherProgramWroteMeanwhile) {
  RegistryKey key = userKey();
  ASSERT_TRUE(key.setValue("Theirs", RegistryValue::fromDWord(1)));
  const QString file = Registry::rootFile(RegistryRoot::CurrentUser);
  // Kept so that the edit below can be given the same time. With equal size and time, only the
  // content tells that the file has changed.
  const QDateTime written = QFileInfo(file).lastModified();
  // The other program changes a value without changing the file's size or (to the millisecond) time.
  QByteArray text = readFile(file);
  text.replace("dword:00000001", "dword:00000002");
  writeFile(file, text);
  QFile touched(file);
  // ReadWrite keeps the content, where WriteOnly alone would empty the file. The time is set last
  // because writing the text has just moved it.
  ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
  ASSERT_TRUE(touched.setFileTime(written, QFileDevice::FileModificationTime));
  touched.close();

  // The change has to be applied to the file as it is now. Applied to values remembered from
  // before, it would put Theirs back to 1.
  ASSERT_TRUE(key.setValue("Mine", RegistryValue::fromDWord(3)));
  EXPECT_EQ(key.value("Theirs"), RegistryValue::fromDWord(2));
  EXPECT_EQ(key.value("Mine"), RegistryValue::fromDWord(3));
}

TEST_F(RegistryTest, AChangeThatKeepsTheValuesWritesNothing) {
  RegistryKey key = userKey();
  ASSERT_TRUE(key.setValue("Zoom", RegistryValue::fromDWord(1)));
  ASSERT_TRUE(key.setValue("Folder", RegistryValue::fromString("/srv/labels")));
  // Made after the first two values are set, so that their writes are not counted.
  FileWrites writes(Registry::rootFile(RegistryRoot::CurrentUser));
  EXPECT_TRUE(key.setValue("Zoom", RegistryValue::fromDWord(1)));
  EXPECT_TRUE(key.setValue("folder", RegistryValue::fromString("/srv/labels"))) << "names are compared without case";
  // Asking for creation of a key that exists is no change either.
  EXPECT_TRUE(RegistryKey::open(RegistryRoot::CurrentUser, kKey, RegistryKey::Access::ReadWrite, true).has_value());
  EXPECT_EQ(writes.count(), 0);
  EXPECT_TRUE(key.setValue("Zoom", RegistryValue::fromString("1"))) << "another type is another value";
  EXPECT_EQ(writes.count(), 1);
}

TEST_F(RegistryTest, ABatchShowsItsChangesAtOnceAndWritesThemOnceAtItsEnd) {
  RegistryKey key = userKey();
  ASSERT_TRUE(key.setValue("Zoom", RegistryValue::fromDWord(1)));
  ASSERT_TRUE(key.setValue("Gone", RegistryValue::fromDWord(1)));
  const QString file = Registry::rootFile(RegistryRoot::CurrentUser);
  FileWrites writes(file);
  {
    const Registry::Batch batch;
    ASSERT_TRUE(key.setValue("Zoom", RegistryValue::fromDWord(2)));
    ASSERT_TRUE(key.deleteValue("Gone"));
    EXPECT_FALSE(key.deleteValue("Gone")) << "already deleted within the batch";
    {
      // The end of this inner batch writes nothing: the count is still 0 after its scope closes,
      // and its change waits for the outer batch.
      const Registry::Batch inner;
      RegistryKey grid = userKey("SOFTWARE\\Quendal\\Corvane\\5.0\\GRID");
      ASSERT_TRUE(grid.setValue("Visible", RegistryValue::fromString("TRUE")));
    }
    EXPECT_EQ(key.value("Zoom"), RegistryValue::fromDWord(2));
    EXPECT_FALSE(key.hasValue("Gone"));
    EXPECT_EQ(writes.count(), 0) << "nothing is written before the outer batch ends";
    // Another program writes meanwhile: its value is kept, and the batch's still show.
    QByteArray text = readFile(file);
    // The line goes in just before Zoom and so lands in the same section. On disk Zoom is still 1
    // and Gone is still there, as the batch has not been written.
    text.replace("\"Zoom\"", "\"Theirs\"=dword:00000007\n\"Zoom\"");
    writeFile(file, text);
    // This one write is the other program's, made by writeFile just above.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_EQ(key.value("Zoom"), RegistryValue::fromDWord(2));
  }
  // The batch's changes are laid over the file as found at its end: Theirs stays 7, Zoom becomes
  // 2, Gone disappears and Visible arrives in its own section.
  EXPECT_EQ(writes.count(), 2) << "one write for the whole batch";
  const QByteArray written = readFile(file);
  EXPECT_TRUE(written.contains("\"Theirs\"=dword:00000007"));
  EXPECT_TRUE(written.contains("\"Zoom\"=dword:00000002"));
  EXPECT_FALSE(written.contains("Gone"));
  EXPECT_TRUE(written.contains("\"Visible\"=\"TRUE\""));
}

// A list saved by removing an entry and adding it back, as the recent files are.
TEST_F(RegistryTest, ABatchWhoseChangesUndoEachOtherWritesNothing) {
  RegistryKey key = userKey("SOFTWARE\\Quendal\\Corvane\\5.0\\MRU");
  ASSERT_TRUE(key.setValue("Count", RegistryValue::fromDWord(1)));
  ASSERT_TRUE(key.setValue("MRU0", RegistryValue::fromString("/labels/a.lbl")));
  const QString file = Registry::rootFile(RegistryRoot::CurrentUser);
  const QByteArray before = readFile(file);
  FileWrites writes(file);
  {
    // What counts is the result at the end of the batch, not the number of calls: Count goes from
    // 1 to 0 and back, and MRU0 is removed and set again, so the file stays the same byte for
    // byte.
    const Registry::Batch batch;
    ASSERT_TRUE(key.setValue("Count", RegistryValue::fromDWord(0)));
    ASSERT_TRUE(key.deleteValue("MRU0"));
    ASSERT_TRUE(key.setValue("Count", RegistryValue::fromDWord(1)));
    ASSERT_TRUE(key.setValue("MRU0", RegistryValue::fromString("/labels/a.lbl")));
  }
  EXPECT_EQ(writes.count(), 0);
  EXPECT_EQ(readFile(file), before);
  EXPECT_EQ(key.value("MRU0"), RegistryValue::fromString("/labels/a.lbl"));
  // The next change is still written, once.
  ASSERT_TRUE(key.setValue("Count", RegistryValue::fromDWord(2)));
  EXPECT_EQ(writes.count(), 1);
}

TEST_F(RegistryTest, DamagedLinesArePassedOver) {
  // A value before the first section, bad numbers and bytes, broken quoting, a very long line that
  // is not valid UTF-8 and a section without a name are each dropped without ending the parse. The
  // second [A] adds to the first, but a name already read keeps its first value, so good is 0x2a,
  // which is 42, and not 1.
  writeFile(Registry::rootFile(RegistryRoot::LocalMachine),
            "\"orphan\"=dword:1\n"
            "[A]\n"
            "\"good\"=dword:0000002a\n"
            "\"bad number\"=dword:zz\n"
            "\"bad bytes\"=hex:1,xyz\n"
            "\"unclosed=\"x\"\n"
            "\"no value\"\n" +
                QByteArray(100000, '\x80') +
                "\n[]\n[A]\n\"good\"=dword:00000001\n\"second\"=\"from a repeated section\"\n");
  const RegistryKey key = *RegistryKey::open(RegistryRoot::LocalMachine, "a", RegistryKey::Access::Read, false);
  EXPECT_EQ(key.valueNames(), (QStringList{"good", "second"}));
  EXPECT_EQ(key.value("good"), RegistryValue::fromDWord(42));
  EXPECT_EQ(key.value("second"), RegistryValue::fromString("from a repeated section"));
}

}  // namespace
