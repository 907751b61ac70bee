/*
 * Pins down how INI text is parsed, looked up, edited and written back. The lookup table and the
 * listing test share one sample text, and the write test puts the same sample on disk. Edits
 * change the text held in memory and reach the disk through save(), while the static writeValue()
 * changes one value in a file in a single call. The tests on disk each work in a temporary folder
 * of their own, and several compare whole files byte by byte, so blanks and line ends count.
 */
#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

// Most lines here stand for one parsing rule that the table below asks about. The write test also
// searches for the exact Labels line, blanks included, so a change to that line must be made in
// both places.
const QByteArray kSample =
    "; settings of the sample\r\n"
    "[Paths]\r\n"
    "  Labels = C:\\Labels\\Mine  \r\n"
    "List=a,b,,c\r\n"
    "Quoted=\"  inner blanks  \"\r\n"
    "Half=\"open\r\n"
    "Comment=value ; not a comment\r\n"
    "labels=second, ignored\r\n"
    "NoEquals\r\n"
    ";Hidden=1\r\n"
    "\r\n"
    "[ paths ]\r\n"
    "Extra=from the second section\r\n"
    "[Other]\r\n"
    "Key=other\r\n";

struct LookupCase {
  const char* section;
  const char* key;
  // No value means that the key is not found, which is different from a key that is present with
  // an empty value.
  std::optional<QByteArray> expected;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.section << "/" << c.key; }

class IniLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(IniLookup, FollowsTheProfileRules) {
  const LookupCase& c = GetParam();
  const IniFile ini = IniFile::fromText(kSample);
  EXPECT_EQ(ini.find(c.section, c.key), c.expected) << c.section << "/" << c.key;
  // The whole section's values at once give the same.
  const QHash<QByteArray, QByteArray> values = ini.sectionValues(c.section);
  // sectionValues() keys its hash by lower-case names, so the lookup must fold the key first.
  const QByteArray key = QByteArray(c.key).toLower();
  // contains() comes first because value() returns an empty array for a missing key, which would
  // look like an empty setting.
  EXPECT_EQ(values.contains(key) ? std::optional(values.value(key)) : std::nullopt, c.expected) << c.section << "/" << c.key;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IniLookup,
    ::testing::Values(LookupCase{"Paths", "Labels", QByteArray("C:\\Labels\\Mine")},   // blanks trimmed
                      LookupCase{"PATHS", "LABELS", QByteArray("C:\\Labels\\Mine")},   // case, first match
                      LookupCase{"paths", "List", QByteArray("a,b,,c")},               // commas kept
                      LookupCase{"Paths", "Quoted", QByteArray("  inner blanks  ")},   // quotes dropped
                      LookupCase{"Paths", "Half", QByteArray("\"open")},               // lone quote kept
                      LookupCase{"Paths", "Comment", QByteArray("value ; not a comment")},
                      LookupCase{"Paths", "NoEquals", std::nullopt},
                      LookupCase{"Paths", ";Hidden", std::nullopt},
                      LookupCase{"Paths", "Hidden", std::nullopt},
                      LookupCase{"Paths", "Extra", std::nullopt},  // the duplicate section is not read
                      LookupCase{"Other", "Key", QByteArray("other")},
                      LookupCase{"Missing", "Key", std::nullopt}));

TEST(IniFile, ListsSectionsKeysAndSectionLines) {
  const IniFile ini = IniFile::fromText(kSample);
  // "[ paths ]" equals "Paths" once blanks and case are ignored, so the name is listed once, in
  // its first spelling.
  EXPECT_EQ(ini.sections(), (QList<QByteArray>{"Paths", "Other"}));
  // Keys keep the spelling of the file. The second "labels", the line without an equals sign and
  // the commented line are left out.
  EXPECT_EQ(ini.keys("paths"), (QList<QByteArray>{"Labels", "List", "Quoted", "Half", "Comment"}));
  EXPECT_EQ(ini.sectionLines("other"), (QList<QByteArray>{"Key=other"}));
  EXPECT_TRUE(ini.hasSection("OTHER"));
  EXPECT_EQ(ini.value("Other", "Missing", "fallback"), "fallback");
}

TEST(IniFile, ManySectionsAreListedAndFoundThroughOneIndex) {
  // 10,000 sections: each of 5,000 names a second time in other case further down; the first wins.
  constexpr int kSections = 5000;
  QByteArray text;
  for (int i = 0; i < kSections; ++i)
    text += "[Stock" + QByteArray::number(i) + "]\nName=first " + QByteArray::number(i) + "\n";
  for (int i = 0; i < kSections; ++i)
    text += "[STOCK" + QByteArray::number(i) + "]\nName=second\n";
  IniFile ini = IniFile::fromText(text);
  const QList<QByteArray> sections = ini.sections();
  ASSERT_EQ(sections.size(), kSections);
  EXPECT_EQ(sections.last(), "Stock4999");
  for (int i = 0; i < kSections; ++i)
    ASSERT_EQ(ini.value(sections[i], "name"), "first " + QByteArray::number(i));
  // Changes move lines: the index follows them.
  ASSERT_TRUE(ini.removeSection("stock0"));
  // The removal takes the first of the two sections of that name, so the one written as "[STOCK0]"
  // now answers.
  EXPECT_EQ(ini.value("Stock0", "Name"), "second");
  ASSERT_TRUE(ini.setValue("New", "Name", "added"));
  EXPECT_EQ(ini.value("new", "Name"), "added");
  // Stock0 is still listed through its second section, so the 5,000 names remain and "New" makes
  // 5,001.
  EXPECT_EQ(ini.sections().size(), kSections + 1);
}

TEST(IniFile, LineEndsOfEveryKindSplitLines) {
  // The text holds a lone CR, a lone LF, a CR LF pair and a last line with no line end at all.
  const IniFile ini = IniFile::fromText("[A]\rOne=1\nTwo=2\r\nThree=3");
  EXPECT_EQ(ini.value("A", "One"), "1");
  EXPECT_EQ(ini.value("A", "Two"), "2");
  EXPECT_EQ(ini.value("A", "Three"), "3");
}

class IniFileOnDisk : public ::testing::Test {
protected:
  QString write(const QByteArray& text) {
    const QString path = dir.filePath("test.ini");
    QFile file(path);
    // ASSERT_TRUE returns without a value and so cannot be used in a function that returns one; a
    // failure is recorded and the function goes on.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The file object closes on return, which flushes the text before a caller reads the path.
    return path;
  }
  static QByteArray contents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }
  QTemporaryDir dir;
};

TEST_F(IniFileOnDisk, WritingChangesOnlyTheValueAndKeepsEverythingElse) {
  const QString path = write(kSample);
  ASSERT_TRUE(IniFile::writeValue(path, "PATHS", "labels", "D:\\New,1"));
  QByteArray expected = kSample;
  // The section and key are matched without regard to case, but the rewritten line keeps the key
  // as the file spells it. The blanks around the old key and value go.
  expected.replace("  Labels = C:\\Labels\\Mine  \r\n", "Labels=D:\\New,1\r\n");
  EXPECT_EQ(contents(path), expected);
  EXPECT_EQ(IniFile(path).value("Paths", "Labels"), "D:\\New,1");
}

TEST_F(IniFileOnDisk, NewKeysGoToTheEndOfTheirSectionAndNewSectionsToTheEndOfTheFile) {
  const QString path = write("[A]\nx=1\n\n[B]\ny=2");
  IniFile ini(path);
  ASSERT_TRUE(ini.setValue("a", "z", "3"));
  ASSERT_TRUE(ini.setValue("C", "w", "4"));
  ASSERT_TRUE(ini.save());
  // "z" goes after the last key of its section and before the blank line, not after it. The last
  // line had no line end, so it gets one before "[C]" follows, and the new lines take the LF that
  // the file already uses.
  EXPECT_EQ(contents(path), "[A]\nx=1\nz=3\n\n[B]\ny=2\n[C]\nw=4\n");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"test.ini"});  // no temporary left
}

TEST_F(IniFileOnDisk, ANewFileUsesWindowsLineEnds) {
  const QString path = dir.filePath("new.ini");
  ASSERT_TRUE(IniFile::writeValue(path, "S", "k", "v"));
  EXPECT_EQ(contents(path), "[S]\r\nk=v\r\n");
}

TEST_F(IniFileOnDisk, RemovesKeysAndSections) {
  IniFile ini = IniFile::fromText("[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n");
  EXPECT_TRUE(ini.removeKey("a", "X"));
  EXPECT_FALSE(ini.removeKey("a", "missing"));
  EXPECT_TRUE(ini.removeSection("B"));
  EXPECT_EQ(ini.toText(), "[A]\r\ny=2\r\n");
}

TEST(IniFile, RefusesNamesAndValuesThatWouldChangeTheFileStructure) {
  IniFile ini = IniFile::fromText("[A]\r\nx=1\r\n");
  // Written out, this value would become two lines and add a key "y". The names below would
  // likewise be read back as something else: a shorter key, a section header or a comment. A
  // refusal must leave the text as it was.
  EXPECT_FALSE(ini.setValue("A", "x", "1\r\ny=injected"));
  EXPECT_FALSE(ini.setValue("A", "k=v", "1"));
  EXPECT_FALSE(ini.setValue("A", "[B]", "1"));
  EXPECT_FALSE(ini.setValue("A", ";c", "1"));
  EXPECT_FALSE(ini.setValue("A]\r\n[B", "k", "1"));
  EXPECT_FALSE(ini.setValue("A", "", "1"));
  EXPECT_EQ(ini.toText(), "[A]\r\nx=1\r\n");
}

TEST_F(IniFileOnDisk, DamagedFilesGiveSaneResults) {
  QByteArray junk;
  for (int i = 0; i < 70000; ++i)
    junk += char((i * 7919) % 256);
  // The leading line break puts "[S]" at the start of a line after the junk. The length 13 is
  // given because the literal contains a NUL, at which a plain conversion would stop.
  junk += "\n[S]\nlong=" + QByteArray(300000, 'x') + QByteArray("\nnul=a\0b\nk=v\n", 13);
  const IniFile ini(write(junk));
  EXPECT_TRUE(ini.isRead());
  EXPECT_EQ(ini.value("S", "long").size(), 300000);
  EXPECT_EQ(ini.value("S", "nul"), QByteArray("a\0b", 3));
  EXPECT_EQ(ini.value("S", "k"), "v");
}

TEST_F(IniFileOnDisk, AByteOrderMarkIsNoPartOfTheFirstSection) {
  // The three bytes EF BB BF are the UTF-8 byte order mark. If they were kept, the first line
  // would not start with "[".
  const IniFile ini(write("\xEF\xBB\xBF[Printer]\r\nName=Thermal\r\n"));
  EXPECT_EQ(ini.sections(), QList<QByteArray>{"Printer"});
  EXPECT_EQ(ini.value("Printer", "Name"), "Thermal");
}

TEST_F(IniFileOnDisk, MissingAndUnreadableFilesReadAsEmptyAndAreNotReplaced) {
  const IniFile missing(dir.filePath("missing.ini"));
  EXPECT_FALSE(missing.isRead());
  EXPECT_EQ(missing.value("A", "x", "d"), "d");
  // Opening a pipe for reading normally waits for a writer, and there is none here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(QFile::encodeName(dir.filePath("pipe.ini")).constData(), 0600), 0);
  EXPECT_FALSE(IniFile(dir.filePath("pipe.ini")).isRead());  // returns at once
  // This device has no end, so a reader that went on until the end of the file would not return.
  EXPECT_FALSE(IniFile::readFileText("/dev/zero"));
  // A folder in place of the file cannot be read; writing must not replace it.
  ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
  EXPECT_FALSE(IniFile::writeValue(dir.filePath("folder.ini"), "A", "x", "1"));
}

}  // namespace
