// FORMATS.DEF and PICTURES.DEF as the start-up reads them: the shipped files and damaged ones.

#include "variables/TDefPicture.h"
#include "variables/TFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The path starts in the source tree, so the tests read the very files kept there.
// TANDREL_SOURCE_DIR is joined to the folder by literal concatenation and must therefore expand to
// a string literal.
QString ShippedFile(const char* name) { return QStringLiteral(TANDREL_SOURCE_DIR "/data/system/") + name; }

// Gives each test its own temporary directory, which goes away with the fixture object, so a
// damaged file can't reach the next test.
class DataFile : public ::testing::Test {
protected:
  // Opens without text mode, so line ends reach the disk as the test spells them. The QFile closes
  // when the method returns, and the loader then finds the whole text under the returned path.
  QString Write(const char* name, const QByteArray& text) {
    const QString path = dir_.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
  }

  QTemporaryDir dir_;
};

TEST(ShippedFormats, HoldTheCommonSetsAtTheirIndexes) {
  TFormats formats;
  int index = 0;
  // Reads sections 0, 1, 2 and so on until Load refuses one. The format is replaced by a fresh one
  // between rounds, since a key absent from a section could otherwise show the value of the
  // section before it.
  for (TFormat format; format.Load(ShippedFile("FORMATS.DEF"), index); format = TFormat(), ++index)
    AddFormat(formats, std::make_unique<TFormat>(format));
  ASSERT_GE(formats.size(), 21u);
  // The index has counted the successful loads, so equality means that every section became an
  // entry of its own in the list.
  EXPECT_EQ(index, static_cast<int>(formats.size()));

  const TFormat* all = FindFormat(formats, 0);
  ASSERT_NE(all, nullptr);
  EXPECT_FALSE(all->CharSet.Contains(0));
  EXPECT_TRUE(all->CharSet.Contains(255));
  EXPECT_TRUE(FindFormat(formats, 1)->IsNumeric());
  EXPECT_EQ(FindFormat(formats, 1)->PadChar, '0');
  // A new variable's format and the date and time formats offer counters.
  for (int id : {0, 1, TFormat::kDateFormat, TFormat::kTimeFormat})
    EXPECT_TRUE(FindFormat(formats, id)->bCanIncrement) << id;
  EXPECT_TRUE(FindFormat(formats, TFormat::kDateFormat)->SupportPictureType(PictureDate));
  EXPECT_TRUE(FindFormat(formats, TFormat::kTimeFormat)->SupportPictureType(PictureTime));

  TPicture plain;
  const TFormat* code39 = FindFormat(formats, 8);
  EXPECT_EQ(code39->Name.GetNarrow(), QByteArray("Code 39"));
  EXPECT_TRUE(code39->StringOK(TVoraContents("ABC-123 $/+%."), plain));
  EXPECT_FALSE(code39->StringOK(TVoraContents("abc"), plain));
}

TEST_F(DataFile, FormatSectionsAndTheirDefaults) {
  const QString path = Write("FORMATS.DEF",
                             "[FORMAT0]\r\nID=3\r\nName=Hex\r\nCan increment=TRUE\r\nCodes=65..70\r\n"
                             "[FORMAT1]\r\nID=4\r\nDefault pad character=\"  x\"\r\n"
                             "[FORMAT2]\r\nName=no id\r\n");
  TFormat hex;
  ASSERT_TRUE(hex.Load(path, 0));
  EXPECT_EQ(hex.ID, 3);
  EXPECT_TRUE(hex.bCanIncrement);
  // A range includes both ends: 65..70 gives six codes.
  EXPECT_EQ(hex.CharSet.Codes(), (std::vector<int>{65, 66, 67, 68, 69, 70}));
  EXPECT_EQ(hex.PadChar, ' ');

  TFormat noCodes;
  ASSERT_TRUE(noCodes.Load(path, 1));
  EXPECT_FALSE(noCodes.bCanIncrement);
  EXPECT_TRUE(noCodes.CharSet.IsEmpty()) << "a format without Codes allows nothing";
  // The quoted pad text is blank, blank, x. The pad character comes out as a blank, neither the x
  // nor a quotation mark.
  EXPECT_EQ(noCodes.PadChar, ' ');
  int carry = 0;
  // With an empty set there is no next character to find; the answer is 0 instead of an endless
  // search.
  EXPECT_EQ(noCodes.NextChar('A', 1, carry), 0);

  TFormat withoutId;
  // A section without an ID, an index past the last section and an absent file all give the same
  // false, the result that ends a loading loop like the one above.
  EXPECT_FALSE(withoutId.Load(path, 2));
  EXPECT_FALSE(withoutId.Load(path, 3));
  EXPECT_FALSE(withoutId.Load(dir_.filePath("missing.def"), 0));
}

TEST_F(DataFile, DamagedCodesAreCutToTheCharacterRange) {
  const QByteArray longName(300, 'n');
  const QString path = Write("FORMATS.DEF", "[FORMAT0]\nID=9\nName=" + longName +
                                                "\nCodes=250..300,0,48\n"
                                                "[FORMAT1]\nID=10\nCodes=48,49;50\n"
                                                "[FORMAT2]\nID=11\nCodes=66,0,65\n");
  TFormat cut;
  ASSERT_TRUE(cut.Load(path, 0));
  EXPECT_EQ(cut.Name.GetNarrow().size(), TFormat::kMaxFileText);
  EXPECT_EQ(cut.CharSet.Codes(), (std::vector<int>{250, 251, 252, 253, 254, 255}))
      << "codes above 255 are dropped and the list ends at the first 0";

  TFormat badSeparator;
  ASSERT_TRUE(badSeparator.Load(path, 1));
  // 49 stands directly before the semicolon and is lost together with 50.
  EXPECT_EQ(badSeparator.CharSet.Codes(), (std::vector<int>{48})) << "the codes before the fault stay";

  TFormat zeroEnds;
  ASSERT_TRUE(zeroEnds.Load(path, 2));
  EXPECT_EQ(zeroEnds.CharSet.Codes(), (std::vector<int>{66}));
}

TEST(ShippedPictures, FillTheDefaultPictureList) {
  LoadDefaultPictures(ShippedFile("PICTURES.DEF"));
  ASSERT_GE(DefPictures.size(), 20u);
  TPicture date;
  date.Type = PictureDate;
  QStringList input, output;
  // The last argument chooses the list: false asks for input pictures, true for output pictures.
  date.FillComboBoxData(input, false, nullptr, false);
  date.FillComboBoxData(output, false, nullptr, true);
  EXPECT_TRUE(input.contains("DD.MM.YYYY"));
  EXPECT_FALSE(input.contains("DDDD, D. MMMM YYYY")) << "output-only pictures are not offered for input";
  EXPECT_TRUE(output.contains("DDDD, D. MMMM YYYY"));
  EXPECT_GT(output.size(), input.size());
}

TEST_F(DataFile, PicturesWithMissingKeysAndDamagedCounts) {
  // This entry must be gone after the load, otherwise the size below would be 4 instead of 3.
  DefPictures.push_back({1, "stale", false});
  // The keys count from 1 and the list from 0, so PictureType1 lands in DefPictures[0].
  LoadDefaultPictures(Write("PICTURES.DEF", "[Default pictures]\nNumber of pictures=3\n"
                                            "PictureType1=2\nPicture1=HH:mm\n"
                                            "Picture2=plain\nJustOutput2=1\n"
                                            "PictureType3=99\n"));
  ASSERT_EQ(DefPictures.size(), 3u);
  EXPECT_EQ(DefPictures[0].PictureType, 2);
  EXPECT_EQ(DefPictures[0].Picture, "HH:mm");
  // Entry 2 has no type key and reads as type 0; it still takes its place, so the entries after it
  // keep their numbers.
  EXPECT_EQ(DefPictures[1].PictureType, 0);
  EXPECT_TRUE(DefPictures[1].bJustOutput);
  EXPECT_EQ(DefPictures[2].PictureType, 99) << "an unknown type is kept";

  // The file announces two billion pictures but describes one. The count must be limited before it
  // drives the size of the list.
  LoadDefaultPictures(Write("HUGE.DEF", "[Default pictures]\nNumber of pictures=2000000000\n"
                                            "PictureType1=1\nPicture1=DD.MM.YY\n"));
  EXPECT_LE(DefPictures.size(), 100u) << "a count beyond what the file can hold is cut";
  EXPECT_EQ(DefPictures.front().Picture, "DD.MM.YY");

  // A missing file empties the list too; the pictures of the previous load don't survive.
  LoadDefaultPictures(dir_.filePath("missing.def"));
  EXPECT_TRUE(DefPictures.empty());
}

}  // namespace
