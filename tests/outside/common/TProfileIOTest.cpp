// The text form: its file layout, names by position, counters, skipped positions, copies over one
// file, and files it cannot read or write.

#include "outside/common/TProfileIO.h"
#include "platform/CompoundFile.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An unreadable file comes back as an empty array, so a comparison with the expected bytes fails
// instead of the helper.
QByteArray readAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class TProfileIOTest : public ::testing::Test {
protected:
  QString dir() const { return dir_.path(); }

private:
  QTemporaryDir dir_;

protected:
  // Must stay below dir_: members are initialised in the order of declaration, and this one asks
  // dir_ for its path.
  const QString path_ = dir_.filePath("label.lbt");
};

TEST_F(TProfileIOTest, WritesSectionsWithKeysAndPositionNames) {
  {
    // No Close here: the end of the scope destroys the writer, and the file is complete only after
    // that, so the bytes are compared outside the braces.
    TProfileIO io(path_);
    io.SetSection("GENERAL", "label");
    // A value with a key of its own still uses up a position: this is position 1, so the unnamed
    // 29 that follows becomes label2.
    io.Write("Corvane", "Magic", 1);
    io.Write(29, nullptr);
    // Leaves position 3 unused, which is why the next key in the file is label4.
    io.GetNextTopic();
    // Wide text is stored as \W and then its UTF-8 bytes, here D7 A9 for the one Hebrew letter.
    io.Write(TVoraContents(QStringLiteral("\u05E9")), nullptr);
    // Backslash, CR, LF and the control byte must be escaped, or the value would break out of its
    // single line or read back differently.
    io.Write("a\\b\r\nc\x01", nullptr, 1);
    io.SetSection("TEXT1", "text");
    io.Write(3, nullptr);
    // Each pass of a counter reuses the same positions and adds its own number. Position 1 is
    // taken by the 3, so both passes use positions 2 and 3 (Factor_1, text3_1, then Factor_2,
    // text3_2), and after StopCounter the colour goes on at text4.
    io.StartCounter(2);
    for (int i = 0; i < 2; ++i) {
      io.Write(i, "Factor");
      io.Write(true, nullptr);
    }
    io.StopCounter();
    // Stored as one number with red in the lowest byte, so pure red is 255.
    io.Write(TColor(255, 0, 0), nullptr);
    io.Write("\x01\xff", 2);  // the keyless raw write
  }
  EXPECT_EQ(readAll(path_), QByteArray("[GENERAL]\r\n"
                                       "Magic=Corvane\r\n"
                                       "label2=29\r\n"
                                       "label4=\\W\xD7\xA9\r\n"
                                       "label5=a\\\\b\\r\\nc\\x01\r\n"
                                       "\r\n"
                                       "[TEXT1]\r\n"
                                       "text1=3\r\n"
                                       "Factor_1=0\r\n"
                                       "text3_1=1\r\n"
                                       "Factor_2=1\r\n"
                                       "text3_2=1\r\n"
                                       "text4=255\r\n"
                                       "text5=01FF\r\n"));
  EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{"label.lbt"});  // no temporary left
}

TEST_F(TProfileIOTest, SkippedPositionsAndCountersKeepReaderAndWriterInStep) {
  {
    TProfileIO io(path_);
    io.SetSection("VARIABLE1", "variable");
    io.Write(4, nullptr);
    io.GetNextTopic();
    io.GetNextTopic();
    // An axis record without factors: the count once more as one counted item.
    io.StartCounter(1);
    io.Write(0, nullptr);
    io.StopCounter();
    io.Write(std::string("after"), "Name", 1);
  }
  TProfileIO io(path_);
  io.SetSection("variable1", "variable");  // sections are found without regard to case
  int value = -1;
  io.Read(value);
  EXPECT_EQ(value, 4);
  // The reader has to skip the same two positions the writer skipped; otherwise it would look for
  // the next value under the wrong one.
  io.GetNextTopic();
  io.GetNextTopic();
  io.Read(value);  // read outside any counter
  EXPECT_EQ(value, 0);
  std::string name;
  // The reader gives no key, yet finds the value stored under Name, because it follows the order
  // of the values.
  io.Read(name);
  EXPECT_EQ(name, "after");
  // The name was the last value in the section, so there is nothing left to read.
  EXPECT_THROW(io.Read(value), TIOError);
  // Choosing a section that is not in the file is no error by itself; the first read from it
  // throws.
  io.SetSection("VARIABLE2", "variable");
  EXPECT_THROW(io.Read(value), TIOError);
}

TEST_F(TProfileIOTest, CopiesShareTheFileAndKeepTheirOwnSection) {
  {
    TProfileIO io(path_);
    io.SetSection("GENERAL", "label");
    io.SetVersion(29);
    io.Write(2, nullptr);  // a count in the caller's section
    {
      // The copy starts with the caller's version and moves through TEXT1 and TEXT2 on its own.
      // Its end at the inner brace must not finish the file, since the caller still has a value to
      // write.
      TProfileIO records(io);
      EXPECT_EQ(records.GetVersion(), 29);
      for (int n = 1; n <= 2; ++n) {
        records.SetSection(("TEXT" + std::to_string(n)).c_str(), "text");
        records.Write(n * 10, nullptr);
      }
    }
    io.Write(7, nullptr);  // the caller's section goes on
  }
  TProfileIO io(path_);
  io.SetSection("GENERAL", "label");
  TProfileIO records(io);
  records.SetSection("TEXT2", "text");
  int value = 0;
  records.Read(value);
  EXPECT_EQ(value, 20);
  // The copy's move to TEXT2 has not moved this reader: it still stands at the first value of
  // GENERAL and then finds the 7, though that was written after both TEXT sections.
  io.Read(value);
  EXPECT_EQ(value, 2);
  io.Read(value);
  EXPECT_EQ(value, 7);
}

TEST_F(TProfileIOTest, ReadsAHandEditedFile) {
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Differs from what the writer produces: bare LF line ends, a comment line, a blank line inside
  // the section and a space before the number. All of these must be accepted.
  file.write("; written by hand\n[GENERAL]\nMagic=Corvane\n\nlabel2= 24\nlabel3=x\\q\nlabel4=0G\n");
  file.close();
  TProfileIO io(path_);
  io.SetSection("GENERAL", "label");
  char product[20] = {};
  int version = 0;
  std::string text;
  io.Read(product, static_cast<int>(sizeof product));
  io.Read(version);
  io.Read(text);
  EXPECT_STREQ(product, "Corvane");
  EXPECT_EQ(version, 24);
  EXPECT_EQ(text, "x\\q");  // an unknown escape stays as typed
  char raw[1];
  // G is no hexadecimal digit, so label4 cannot be turned into a raw byte.
  EXPECT_THROW(io.Read(static_cast<void*>(raw), 1), TIOError);
}

TEST_F(TProfileIOTest, WritingReplacesAnOldFileWhole) {
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[OLD]\r\nkey=value\r\n");
  file.close();
  {
    TProfileIO io(path_);
    io.SetSection("GENERAL", "label");
    io.Write(1, nullptr);
  }
  // The OLD section must be gone: saving does not merge with what the file held before.
  EXPECT_EQ(readAll(path_), QByteArray("[GENERAL]\r\nlabel1=1\r\n"));
}

TEST_F(TProfileIOTest, AFailedSaveLeavesTheOldFile) {
  const QByteArray old = "[GENERAL]\r\nlabel1=1\r\n";
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(old);
  file.close();
  {
    // Declared before io, so it is destroyed after it, and the last try in io's destructor still
    // runs under the limit.
    FileSizeLimit limit(4096);
    TProfileIO io(path_);
    io.SetSection("GENERAL", "label");
    // 10000 characters cannot fit into 4096 bytes, but the write itself does not throw; the
    // failure shows at Close.
    io.Write(std::string(10000, 'x'), nullptr, 1);
    EXPECT_THROW(io.Close(), TIOError);
  }  // the last try, when it goes away, fails too (logged only)
  EXPECT_EQ(readAll(path_), old);
  EXPECT_EQ(QDir(dir()).entryList(QDir::Files), QStringList{"label.lbt"});
}

// A file past the binary form's bound (here sparse: little on disk) is refused before it is read.
TEST_F(TProfileIOTest, AFileLargerThanALabelIsRefusedUnread) {
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("[GENERAL]\nlabel1=Corvane\n");
  // One byte past the bound, 268435457 bytes, so that an off-by-one in the check would show.
  ASSERT_TRUE(file.resize(CompoundFile::kMaxFileBytes + 1));
  file.close();
  // Written as try and catch rather than EXPECT_THROW because the message is checked too. It
  // spells out the bound, so a change of kMaxFileBytes needs a change here.
  try {
    TProfileIO io(path_);
    io.SetSection("GENERAL", "label");
    char product[20] = {};
    io.Read(product, static_cast<int>(sizeof product));
    FAIL() << "a file past the bound was read";
  } catch (const TIOError& error) {
    EXPECT_NE(std::string(error.what()).find("is too large (more than 268435456 bytes)"), std::string::npos)
        << error.what();
  }
}

TEST_F(TProfileIOTest, AFileThatCannotBeCreatedFailsAtOnce) {
  // The parent directory does not exist, and the constructor itself throws, before any value is
  // written.
  EXPECT_THROW(TProfileIO(dir() + "/missing/label.lbt"), TIOError);
}

}  // namespace
