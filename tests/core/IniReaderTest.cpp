/*
 * Pins down how INI files are looked up, cut to the caller's buffer and cached. The fixture's
 * tests write a file into a temporary directory and read it back through plain functions, which
 * share one buffer holding the file read last. That buffer outlives a call, so a rewritten file is
 * seen only after the buffer is cleared or another file is read. The last two tests go through the
 * profile class instead, once over a file and once over text in memory.
 */
#include "core/IniReader.h"
#include "core/TVoraProfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

class IniReaderTest : public ::testing::Test {
protected:
  // The buffer would otherwise carry its content into the next test of the same process.
  void TearDown() override { ClearIniBuffer(); }

  // Opening for writing empties an existing file, so a second call with the same name replaces its
  // content. The file closes on return, which flushes the bytes before the reader opens the path.
  QByteArray write(const QByteArray& text, const char* name = "test.ini") {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return QFile::encodeName(path);
  }
  // The value as MyGetProfileString gives it, with a buffer of len bytes.
  static QByteArray read(const QByteArray& file, const char* section, const char* key, int len = 100,
                         const char* def = "<default>") {
    std::string dst(size_t(len), '#');
    const int n = MyGetProfileString(section, key, def, dst.data(), len, file.constData());
    EXPECT_EQ(size_t(n), std::strlen(dst.c_str()));
    return dst.c_str();
  }

  QTemporaryDir dir;
};

TEST_F(IniReaderTest, SectionsAndEntriesFollowTheLookupRules) {
  const QByteArray file = write(
      "[A]\r\nx=1\r\n[B]\r\nx=2\r\n"
      "[Rules]\r\n"
      "  Key = value  \r\n"
      "Key2=1\r\n"
      "; Hidden=comment\r\n"
      "Quoted=\"  a b  \"\r\n"
      "Open=\"no close\r\n"
      "Commented=1 ; kept\r\n"
      "Later=first\r\n"
      "later=second\r\n"
      " [Indented]\r\nk=1\r\n[Spaced] \r\nk=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  // The rows read one cached file in this order, so the repeated miss on C and the hit on A after
  // it also show that a failed search does not mislead the next one.
  const Case cases[] = {
      {"B", "x", "2"},
      {"C", "x", "<default>"},
      {"C", "x", "<default>"},  // the same section again: still not found
      {"a", "X", "1"},
      {"Rules", "Key", "value"},
      {"Rules", "Key2", "1"},
      {"Rules", "Ke", "<default>"},
      {"Rules", "Hidden", "<default>"},
      {"Rules", "; Hidden", "<default>"},
      {"Rules", "Quoted", "  a b  "},
      {"Rules", "Open", "no close"},
      {"Rules", "Commented", "1 ; kept"},
      {"Rules", "LATER", "first"},
      {"Indented", "k", "<default>"},  // a header must be the whole line
      {"Spaced", "k", "<default>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(read(file, c.section, c.key), c.expected) << c.section << "/" << c.key;
}

TEST_F(IniReaderTest, ValuesAndDefaultsAreCutToTheBuffer) {
  const QByteArray file = write("[S]\nlong=abcdef\nblanks=ab   \nquoted=\"abc\"\n");
  EXPECT_EQ(read(file, "S", "long", 4), "abc");
  EXPECT_EQ(read(file, "S", "blanks", 6), "ab");  // five characters fit: trailing blanks go
  EXPECT_EQ(read(file, "S", "blanks", 5), "ab  ");  // cut: returned as cut
  // Quotes take no room: abc and its terminator fit in 4 bytes, though the file holds five
  // characters.
  EXPECT_EQ(read(file, "S", "quoted", 4), "abc");
  EXPECT_EQ(read(file, "S", "quoted", 3), "ab");
  EXPECT_EQ(read(file, "S", "missing", 5, "a long default"), "a lo");
}

TEST_F(IniReaderTest, BadArgumentsAreAnsweredSafely) {
  const QByteArray file = write("[S]\nk=v\n");
  char dst[8] = "keep";
  EXPECT_EQ(MyGetProfileString("S", "k", "d", dst, 0, file.constData()), 0);
  EXPECT_STREQ(dst, "keep");
  EXPECT_EQ(MyGetProfileString("S", nullptr, "d", dst, sizeof dst, file.constData()), 0);  // loads only
  EXPECT_STREQ(dst, "keep");
  EXPECT_EQ(MyGetProfileString("S", "k", "d", dst, sizeof dst, ""), 0);
  EXPECT_STREQ(dst, "");
  // The answer is 0 and not 1, so the default d is not handed out for a null file name, while the
  // number form below does return its default 7.
  EXPECT_EQ(MyGetProfileString("S", "k", "d", dst, sizeof dst, nullptr), 0);
  EXPECT_EQ(MyGetProfileInt("S", "k", 7, nullptr), 7);
  EXPECT_EQ(read(QFile::encodeName(dir.filePath("missing.ini")), "S", "k"), "<default>");
}

TEST_F(IniReaderTest, TheCacheReadsAFileOnceAndIsReplacedByAnotherFile) {
  const QByteArray first = write("[S]\nk=old\n", "first.ini");
  const QByteArray second = write("[S]\nk=second\n", "second.ini");
  EXPECT_EQ(read(first, "S", "k"), "old");
  write("[S]\nk=new\n", "first.ini");
  EXPECT_EQ(read(first, "S", "k"), "old");
  // Reading another file throws out the first one's content, so the next read of the first goes
  // back to disk and finds new.
  EXPECT_EQ(read(second, "S", "k"), "second");
  EXPECT_EQ(read(first, "S", "k"), "new");
  write("[S]\nk=newer\n", "first.ini");
  ClearIniBuffer();
  EXPECT_EQ(read(first, "S", "k"), "newer");
}

TEST_F(IniReaderTest, AByteOrderMarkIsNoPartOfTheFirstSection) {
  // Left in place, the three mark bytes would stand before the bracket, the header would not be
  // found and the answer would be 0.
  const QByteArray file = write("\xEF\xBB\xBF[Default pictures]\r\nNumber of pictures=3\r\n");
  EXPECT_EQ(MyGetProfileInt("Default pictures", "Number of pictures", 0, file.constData()), 3);
}

TEST_F(IniReaderTest, DamagedFilesGiveDefaultsOrTheirValues) {
  QByteArray junk;
  // As 31 is odd, the products run through all 256 byte values in every 256 steps, so the junk
  // holds zero bytes, line ends and brackets.
  for (int i = 0; i < 50000; ++i)
    junk += char((i * 31) % 256);
  const QByteArray file = write(junk + "\n[S]\nk=" + QByteArray(100000, 'v') + "\nn=12\n");
  EXPECT_EQ(read(file, "S", "k", 10), "vvvvvvvvv");
  EXPECT_EQ(MyGetProfileInt("S", "n", 0, file.constData()), 12);
  EXPECT_EQ(MyGetProfileInt("S", "k", 5, file.constData()), 0);  // text without digits
  EXPECT_EQ(MyGetProfileInt("S", "none", 5, file.constData()), 5);
}

TEST(MyAtoL, ReadsLeadingDecimalDigits) {
  // Blanks and tabs before the number are skipped and a minus is taken, but a plus gives 0.
  // Numbers beyond 32 bits stop at the nearest limit, even where long is wider.
  const std::pair<const char*, long> cases[] = {
      {" -42", -42}, {"12 ", 12}, {"12a", 12}, {"abc", 0}, {"", 0}, {"\t7", 7}, {"+5", 0},
      {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}, {nullptr, 0}};
  for (const auto& [text, expected] : cases)
    EXPECT_EQ(MyAtoL(text), expected) << (text ? text : "null");
}

TEST(TVoraProfile, ReadsASectionOfAFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("data.ini");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[Data]\r\nCount=3\r\nName=Labels, all\r\n");
  // The object lives to the end of the test, so it must be closed by hand to flush the text before
  // the profile reads it.
  file.close();
  TVoraProfile profile("Data", QFile::encodeName(path).constData());
  EXPECT_EQ(profile.GetInt("count", 0), 3);
  EXPECT_EQ(profile.GetString("NAME", "x"), "Labels, all");
  EXPECT_EQ(profile.GetString("missing", "x"), "x");
  ClearIniBuffer();
}

TEST(TVoraProfile, ReadsTextInMemoryWithoutWritingAFile) {
  QTemporaryDir temp;
  setenv("TANDREL_TEMP_DIR", QFile::encodeName(temp.path()).constData(), 1);
  {
    TVoraProfile profile("Key=5\r\nDSN=Labels;PWD=secret\r\n");
    EXPECT_EQ(profile.GetInt("Key", 0), 5);
    // Only the first equals sign splits the line; the later one and the semicolon belong to the
    // value.
    EXPECT_EQ(profile.GetString("dsn", ""), "Labels;PWD=secret");
    char dst[4];
    EXPECT_TRUE(profile.GetString("DSN", dst, sizeof dst, ""));
    EXPECT_STREQ(dst, "Lab");
    EXPECT_TRUE(QDir(temp.path()).isEmpty());
  }
  TVoraProfile empty("");
  EXPECT_EQ(empty.GetInt("Key", 9), 9);
  EXPECT_EQ(empty.GetString("Key", "default"), "");
  unsetenv("TANDREL_TEMP_DIR");
}

}  // namespace
