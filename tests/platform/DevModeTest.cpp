/*
 * Checks a printer settings block at the level of its bytes, and the mapping between paper codes
 * and PWG size names. The block tests write through the named setters and then look at raw
 * offsets, copied bytes or merged results, so a setter and getter that agree on a wrong place
 * still fail. A block is a public part of 156 bytes followed by a private part whose length the
 * constructor takes. Paper lengths are in tenths of a millimetre throughout, so A4 is 2100 by
 * 2970.
 */
#include "platform/ByteRecord.h"
#include "platform/DevMode.h"
#include "platform/PaperSizes.h"

#include <gtest/gtest.h>

namespace {
// Reads past the named getters, straight from an offset. The cast only serves ByteRecord's
// constructor, which is given a writable pointer here; nothing is written through it.
int16_t rawI16(const DevMode& mode, int offset) {
  return ByteRecord(const_cast<char*>(mode.data()), mode.size()).i16(offset);
}
}  // namespace

TEST(DevMode, FieldsSitAtTheWindowsOffsets) {
  DevMode mode(QStringLiteral("Office printer"), 40);
  mode.setOrientation(DevMode::DMORIENT_LANDSCAPE);
  mode.setPaperSize(PaperSizes::DMPAPER_A4);
  mode.setPaperLength(2970);
  mode.setPaperWidth(2100);
  mode.setCopies(3);
  mode.setPrintQuality(600);
  mode.setYResolution(300);
  mode.setFormName(QStringLiteral("A4"));

  EXPECT_EQ(mode.size(), 156 + 40);
  EXPECT_EQ(QByteArray(mode.data(), 14), QByteArray("Office printer"));
  EXPECT_EQ(rawI16(mode, 32), 0x0401);  // dmSpecVersion
  EXPECT_EQ(rawI16(mode, 36), 156);     // dmSize
  EXPECT_EQ(rawI16(mode, 38), 40);      // dmDriverExtra
  // From here on the literal numbers are the point: landscape must be stored as 2 and A4 as 9,
  // whatever the constants are called.
  EXPECT_EQ(rawI16(mode, 44), 2);
  EXPECT_EQ(rawI16(mode, 46), 9);
  EXPECT_EQ(rawI16(mode, 48), 2970);
  EXPECT_EQ(rawI16(mode, 50), 2100);
  EXPECT_EQ(rawI16(mode, 54), 3);
  EXPECT_EQ(rawI16(mode, 58), 600);
  EXPECT_EQ(rawI16(mode, 64), 300);
  EXPECT_EQ(QByteArray(mode.data() + 70, 2), QByteArray("A4"));
  // Each setter called above must mark its own bit. The device name is set too but has no bit in
  // the expected mask.
  const uint32_t expected = DevMode::DM_ORIENTATION | DevMode::DM_PAPERSIZE | DevMode::DM_PAPERLENGTH |
                            DevMode::DM_PAPERWIDTH | DevMode::DM_COPIES | DevMode::DM_PRINTQUALITY |
                            DevMode::DM_YRESOLUTION | DevMode::DM_FORMNAME;
  EXPECT_EQ(mode.fields(), expected);
  EXPECT_EQ(mode.end(), 196);
}

TEST(DevMode, LongDeviceNameIsCutAndTerminated) {
  DevMode mode(QString(40, QLatin1Char('P')));
  // The name field is 32 bytes, so 40 letters are cut to 31 and byte 31 stays the terminator.
  EXPECT_EQ(mode.deviceName(), QString(31, QLatin1Char('P')));
  EXPECT_EQ(mode.data()[31], '\0');
}

TEST(DevMode, BytesAreReadBackOnlyWhenTheyHoldWhatTheyAnnounce) {
  DevMode mode(QStringLiteral("Label printer"), 64);
  // Marks the very last private byte, index 219 of 220, so that a copy that stops early differs
  // from the original.
  mode.data()[156 + 63] = 'X';
  const auto read = DevMode::fromBytes(mode.bytes() + QByteArray("trailing"));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, mode);  // bytes beyond dmSize + dmDriverExtra are dropped

  EXPECT_FALSE(DevMode::fromBytes(mode.bytes().left(mode.size() - 1)));  // private part cut short
  // Twenty bytes end before dmSize at offset 36, so the block cannot even announce its length.
  EXPECT_FALSE(DevMode::fromBytes(QByteArray(20, '\0')));
  QByteArray tinyPublicPart = mode.bytes();
  // Writes into the array in place. A public part of 10 bytes would end before the size field
  // itself.
  ByteRecord(tinyPublicPart).setI16(DevMode::kSize, 10);
  EXPECT_FALSE(DevMode::fromBytes(tinyPublicPart));
}

TEST(DevMode, OutOfRangeAccessNeitherReadsNorWrites) {
  DevMode mode(QStringLiteral("x"), 0);
  const QByteArray before = mode.bytes();
  // The block has 156 bytes; four bytes from 154 would reach 157, two past the end.
  EXPECT_FALSE(mode.setI32(mode.size() - 2, 7));
  EXPECT_FALSE(mode.setI16(-1, 7));
  EXPECT_EQ(mode.bytes(), before);
  EXPECT_EQ(mode.i32(mode.size() - 3), 0);
}

TEST(DevMode, MergeTakesTheMarkedFieldsAndAMatchingPrivatePart) {
  DevMode printer(QStringLiteral("Label printer"), 16);
  printer.setPaperSize(257);
  printer.setCopies(1);
  DevMode label(QStringLiteral("Other"), 16);
  label.setOrientation(DevMode::DMORIENT_LANDSCAPE);
  label.setPaperWidth(1000);
  // Offset 156 is the first private byte, index 0 of privatePart().
  label.data()[156] = 'P';
  printer.merge(label);
  EXPECT_EQ(printer.deviceName(), QStringLiteral("Label printer"));
  EXPECT_EQ(printer.orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(printer.paperWidth(), 1000);
  EXPECT_EQ(printer.paperSize(), 257);  // not marked in the label's block
  EXPECT_EQ(printer.privatePart().at(0), 'P');

  // Eight private bytes against the printer's sixteen: the sizes differ, so 'Q' must not replace
  // 'P'.
  DevMode other(QStringLiteral("Third"), 8);
  other.data()[156] = 'Q';
  printer.merge(other);
  EXPECT_EQ(printer.privatePart().at(0), 'P');  // private parts of another size are not taken
}

TEST(PaperSizes, CodesAndPwgNamesMapBothWays) {
  struct Case {
    int code;
    const char* pwg;
    int width, length;
  };
  // Inch sizes are rounded to whole tenths of a millimetre: 4.125 in times 254 is 1047.75, which
  // gives 1048.
  const Case cases[] = {{1, "na_letter_8.5x11in", 2159, 2794}, {5, "na_legal_8.5x14in", 2159, 3556},
                        {8, "iso_a3_297x420mm", 2970, 4200},   {9, "iso_a4_210x297mm", 2100, 2970},
                        {11, "iso_a5_148x210mm", 1480, 2100},  {20, "na_number-10_4.125x9.5in", 1048, 2413},
                        {27, "iso_dl_110x220mm", 1100, 2200},  {70, "iso_a6_105x148mm", 1050, 1480}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pwg);
    // The code alone settles a standard name, so the sizes passed are 0.
    EXPECT_EQ(PaperSizes::pwgName(c.code, 0, 0), QLatin1String(c.pwg));
    const auto paper = PaperSizes::byPwgName(QLatin1String(c.pwg));
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->code, c.code);
    EXPECT_EQ(paper->width, c.width);
    EXPECT_EQ(paper->length, c.length);
  }
}

TEST(PaperSizes, CustomSizesTravelInTheName) {
  EXPECT_EQ(PaperSizes::pwgName(PaperSizes::DMPAPER_USER, 1000, 1525), QStringLiteral("custom_100x152.5mm"));
  const auto label = PaperSizes::byPwgName(QStringLiteral("custom_100x152.5mm"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->code, PaperSizes::DMPAPER_USER);
  EXPECT_EQ(label->width, 1000);
  EXPECT_EQ(label->length, 1525);
  const auto inches = PaperSizes::byPwgName(QStringLiteral("oe_4x6-label_4x6in"));
  ASSERT_TRUE(inches);
  // 4 in times 254 is 1016 and 6 in is 1524.
  EXPECT_EQ(inches->width, 1016);
  EXPECT_EQ(inches->length, 1524);
  // A self-describing name of a standard size is that paper.
  EXPECT_EQ(PaperSizes::byPwgName(QStringLiteral("custom_210x297mm"))->code, PaperSizes::DMPAPER_A4);
  EXPECT_FALSE(PaperSizes::byPwgName(QStringLiteral("roll_max")));
  EXPECT_FALSE(PaperSizes::byPwgName(QStringLiteral("custom_0x10mm")));
}

// Queues name variants of a paper after its size (Debian's PDF printer lists every paper as
// "_borderless"), and give sizes a point off the paper's: both are the standard paper.
TEST(PaperSizes, VariantsAndNearSizesAreTheStandardPaper) {
  struct Case {
    const char* pwg;
    int code;
  };
  const Case cases[] = {{"iso_a4_210x297mm_borderless", PaperSizes::DMPAPER_A4},
                        {"na_letter_8.5x11in_borderless", PaperSizes::DMPAPER_LETTER},
                        {"iso_a5_148x210mm.fb", 11},
                        {"custom_209.9x297mm", PaperSizes::DMPAPER_A4},
                        {"om_a4-pdf_209.9x297.04mm_borderless", PaperSizes::DMPAPER_A4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pwg);
    const auto paper = PaperSizes::byPwgName(QLatin1String(c.pwg));
    ASSERT_TRUE(paper);
    EXPECT_EQ(paper->code, c.code);
    // 209.9 mm reads as 2099, yet the result must carry the 2100 of the paper it was matched to.
    EXPECT_EQ(paper->width, PaperSizes::byCode(c.code)->width) << "the standard paper's own size";
  }
  // The suffix is also ignored on a size that matches no standard paper, which stays a custom one.
  const auto label = PaperSizes::byPwgName(QStringLiteral("custom_100x150mm_borderless"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->code, PaperSizes::DMPAPER_USER);
  EXPECT_EQ(label->width, 1000);
}
