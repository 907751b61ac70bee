// The RFID element as old label files store it: the records of sub-streams 10 to 28, and the
// strings of sub-streams 30 and 42 that replace them; in the binary and the text form.
#include "functions/RecordValues.h"
#include "label/TLabel.h"
#include "label/TRFIDTag.h"
#include "support/ErrorServerSandbox.h"
#include "support/RecordForms.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using recordforms::Form;

// The record part of an element with two blocks, the second filled by variable 5.
void WriteRecordPart(TIO& out, int blocks = 2) {
  TextSection records(out, "RFIDDATA", "rfiddata");
  TIO& io = records.io();
  WriteSubStream(io, 10, [&] {
    io.Write(17, nullptr);  // tag type
    io.Write(3, nullptr);   // antenna offset
    // The count is written as given, but at most two block records follow it, so a caller can
    // store a count that its data does not back up.
    io.Write(blocks, nullptr);
    // Four values are written per block, matching the four writes in the loop; the lists below
    // likewise give 1 or 2 for their own loops.
    records::ListForm list(io, "block", 4);
    for (int i = 0; i < std::min(blocks, 2); ++i) {
      io.Write(i + 1, nullptr);
      io.Write(6, nullptr);
      // Block 0 holds the text "fixed" and variable ID -1, which loads as no variable; block 1
      // holds no text and variable ID 5.
      io.Write(std::string(i == 0 ? "fixed" : ""), nullptr, 1);
      io.Write(i == 0 ? -1 : 5, nullptr);
    }
  });
  // The number of retries, then one lock value per block: 0 for the first and 1 for the second.
  // Two entries are written whatever the block count says.
  WriteSubStream(io, 20, [&] {
    io.Write(4, nullptr);
    records::ListForm list(io, "block", 1);
    for (int i = 0; i < 2; ++i)
      io.Write(i, nullptr);
  });
  // The EPC switch, the EPC header and the RFID flags, which load into the data field and the
  // settings respectively.
  WriteSubStream(io, 22, [&] {
    io.Write(true, nullptr);
    io.Write(48, nullptr);
    io.Write(0x12, nullptr);
  });
  WriteSubStream(io, 23, [&] { io.Write(9, nullptr); });
  WriteSubStream(io, 28, [&] {
    io.Write(0, nullptr);
    records::ListForm list(io, "block", 2);
    // A name ID and a length for each block, so block 1 gets 10 + 1 = 11 and 20 + 1 = 21.
    for (int i = 0; i < 2; ++i) {
      io.Write(10 + i, nullptr);
      io.Write(20 + i, nullptr);
    }
  });
  TextSection info(out, "RFIDTAGINFO", "rfidtaginfo");
  TIO& tag = info.io();
  WriteSubStream(tag, 28, [&] {
    for (short v : {166, 2, 17, 1, 2, 8, 1, 4, 1})
      tag.Write(v, nullptr);
    // Longer than the 31 characters that the loaded name keeps, so that the cut shows.
    tag.Write("A tag name longer than thirty-one characters", nullptr, 1);
    tag.Write(short(3), nullptr), tag.Write(short(5), nullptr);
    tag.Write(long(0x30), nullptr), tag.Write(long(0x10), nullptr);
    for (short v : {7, 1, 2, 3, 4, 5, 6})
      tag.Write(v, nullptr);
    tag.Write(long(11), nullptr), tag.Write(long(12), nullptr);
    tag.Write("UID", nullptr, 1);
    // The number of lock entries that follow. Entry i holds 100 + i, so a test can tell which
    // entries the strings have overwritten.
    tag.Write(8, nullptr);
    records::ListForm list(tag, "lock", 1);
    for (short i = 0; i < 8; ++i)
      tag.Write(short(100 + i), nullptr);
  });
}

// Writes sub-stream 30 as three strings of key=value lines: the settings, then the data fields,
// then the tag information. Sub-stream 42 with the plugin's class name and setup data follows
// unless plugin is false.
void WriteStringPart(TIO& out, const std::string& data, const std::string& info, bool plugin = true) {
  TextSection strings(out, "RFIDTAG", "rfidtag");
  TIO& io = strings.io();
  WriteSubStream(io, 30, [&] {
    // MaxTagsToStop is left out on purpose of the settings keys: it must load as -1 and not keep
    // the 9 of the record part.
    io.Write(std::string("AntennaOffset=8\r\nNumberOfRetries=2\r\n"), nullptr, 1);
    io.Write(data, nullptr, 1);
    io.Write(info, nullptr, 1);
  });
  if (plugin)
    WriteSubStream(io, 42, [&] {
      io.Write(std::string("PluginClassName=Encoder.Plugin\r\n"), nullptr, 1);
      io.Write(TVoraContents(QStringLiteral("setup")), nullptr);
    });
}

// Runs each test in the binary and the text form. The writer passed to load() fills the stream,
// and the element read back from it is what the test checks.
class RFIDElement : public ::testing::TestWithParam<Form>, protected ErrorServerSandbox {
protected:
  // Variable 5 has to be in the label before a load, because the blocks turn the stored ID into a
  // pointer to the label's variable.
  RFIDElement() {
    auto* var = new TVar(&label, 5);
    var->LongName = "Serial";
    label.GetVariables().Add(var);
  }
  TRFIDTag& load(const recordforms::Record& write) {
    recordforms::RoundTrip(GetParam(), write, [&](TIO& io) { EXPECT_TRUE(tag.Load(io)); });
    return tag;
  }

  // Declared before the tag, which is given its address, so the label is built first and destroyed
  // last.
  TLabel label;
  TRFIDTag tag{&label};
};

TEST_P(RFIDElement, TheRecordPartAloneGivesOneDataField) {
  load([](TIO& io) { WriteRecordPart(io); });
  EXPECT_EQ(tag.GetID(), 17);
  const TRFIDTagSettings& s = tag.GetSettings();
  EXPECT_EQ(s.AntennaOffset, 3);
  EXPECT_EQ(s.NumberOfRetries, 4);
  EXPECT_EQ(s.RfidFlags, 0x12u);
  EXPECT_EQ(s.MaxTagsToStop, 9);
  ASSERT_EQ(tag.GetDataFields().size(), 1u);
  const TRFIDTagData& field = tag.GetDataFields()[0];
  EXPECT_TRUE(field.IsEPC);
  EXPECT_EQ(field.EPCHeader, 48);
  ASSERT_EQ(field.Blocks.size(), 2u);
  EXPECT_EQ(field.Blocks[0].Data, "fixed");
  EXPECT_EQ(field.Blocks[0].Var, nullptr);
  EXPECT_EQ(field.Blocks[1].Var, label.GetVariables().FindByID(5));
  // Block 1 combines values from three sub-streams: its variable from 10, its lock from 20 and its
  // name ID and length from 28.
  EXPECT_EQ(field.Blocks[1].bBlockLocked, 1);
  EXPECT_EQ(field.Blocks[1].nFieldNameID, 11);
  EXPECT_EQ(field.Blocks[1].nFieldLength, 21);
  const TRFIDTagInfo& info = *tag.GetTagInfo();
  EXPECT_EQ(info.Size, 166);
  EXPECT_EQ(info.BlockSize, 4);
  // The first 31 characters of the stored name.
  EXPECT_EQ(info.TagName, "A tag name longer than thirty-o");
  EXPECT_EQ(info.SetupFlags, 0x30);
  EXPECT_EQ(info.DefBlockFlags, 6);
  EXPECT_EQ(info.CustomEpcTypeTable2, 12);
  EXPECT_EQ(info.UniqueIDValue, "UID");
  EXPECT_EQ(info.BlockLockTable[7], 107);
}

TEST_P(RFIDElement, TheStringPartReplacesTheRecords) {
  load([](TIO& io) {
    WriteRecordPart(io);
    // The leading digit of a data key is the field's index and the digit after "Block" the
    // block's, so 0Block0VarID belongs to the first block of the first field.
    WriteStringPart(io,
                    "NumOfDataFields=2\r\n0NumberOfBlocks=1\r\n0Block0Data=abc\r\n0Block0VarID=5\r\n0IsEPC=3\r\n"
                    "1NumberOfBlocks=0\r\n1FieldTypeID=4\r\n1IsReadStoreRequired=1\r\n",
                    "TagID=17\r\nTagName=Gen2\r\nBlockLockSize=2\r\nBlockLockTableItem0=9\r\nSupportedDataFields=5\r\n");
  });
  EXPECT_EQ(tag.GetSettings().AntennaOffset, 8);
  EXPECT_EQ(tag.GetSettings().NumberOfRetries, 2);
  EXPECT_EQ(tag.GetSettings().MaxTagsToStop, -1) << "a missing key gives its default";
  const TRFIDTagInfo& info = *tag.GetTagInfo();
  EXPECT_EQ(info.TagName, "Gen2");
  EXPECT_EQ(info.SupportedDataFields, 5);
  EXPECT_EQ(info.BlockLockTable[0], 9);
  // BlockLockSize=2 covers entries 0 and 1. Entry 1 has no key and so drops from the record's 101
  // to 0, while entry 2 lies outside and stays 102.
  EXPECT_EQ(info.BlockLockTable[1], 0);
  EXPECT_EQ(info.BlockLockTable[2], 102) << "entries beyond BlockLockSize keep their values";
  ASSERT_EQ(tag.GetDataFields().size(), 2u);
  const TRFIDTagData& first = tag.GetDataFields()[0];
  ASSERT_EQ(first.Blocks.size(), 1u);
  EXPECT_EQ(first.Blocks[0].Data, "abc");
  EXPECT_EQ(first.Blocks[0].nType, 4);
  EXPECT_EQ(first.Blocks[0].Var, label.GetVariables().FindByID(5));
  // The stored 3 loads as true.
  EXPECT_TRUE(first.IsEPC);
  EXPECT_EQ(tag.GetDataFields()[1].FieldTypeID, 4);
  // The second field's key is enough for the whole element to answer yes; the first field has
  // none.
  EXPECT_TRUE(tag.IsReadAndStoreRequired());
  EXPECT_EQ(tag.GetPluginData().PluginClassName.GetWide(), "Encoder.Plugin");
  EXPECT_EQ(tag.GetPluginData().PluginSetupData.GetWide(), "setup");
}

// Each key of the tag information reaches its own member, whatever the order of the keys.
TEST_P(RFIDElement, EveryKeyOfTheTagInformationReachesItsMember) {
  // The numbered keys run in the reverse of the order in which the vector below lists the members,
  // so a load that went by position would fill the wrong ones.
  load([](TIO& io) {
    WriteRecordPart(io);
    WriteStringPart(io, "NumOfDataFields=0\r\n",
                    "ReadStoreFlags=26\r\nSupportedDataFields=25\r\nTagPictureID=24\r\nCustomEpcTypeTable2=23\r\n"
                    "CustomEpcTypeTable1=22\r\nDefBlockFlags=21\r\nDefRFIDElementFormatFlag=20\r\n"
                    "RFIDElementFormatFlags=19\r\nDefRetryNumber=18\r\nVersion=17\r\nDefTagsToStop=16\r\n"
                    "MaxTagsToStop=15\r\nSetupFlagsDefValues=14\r\nSetupFlags=13\r\nMaxRetryNumber=12\r\n"
                    "ReservedBlocksStartingPosition=11\r\nIsAntennaAvailable=9\r\nBlockSize=8\r\n"
                    "NumberOfReservedBlocks=7\r\nNumberOfBlocks=6\r\nBlockFlags=5\r\nFlags=4\r\nEnumNumber=3\r\n"
                    "TagSize=2\r\nTagID=17\r\nTagName=Name\r\nUniqueIDValue=Unique\r\n");
  });
  const TRFIDTagInfo& info = *tag.GetTagInfo();
  // The extra parentheses keep the macro from splitting its arguments at the commas inside the
  // braces.
  EXPECT_EQ((std::vector<int>{info.Size, info.EnumNum, info.Flags, info.BlockFlags, info.NumberOfBlocks,
                              info.NumberOfReservedBlocks, info.BlockSize, info.Antenna, info.ReservedBlocksStartingPosition,
                              info.MaxRetryNumber, info.SetupFlags, info.SetupFlagsDefValues, info.MaxTagsToStop,
                              info.DefTagsToStop, info.Version, info.DefRetryNumber, info.RFIDElementFormatFlags,
                              info.DefRFIDElementFormatFlag, info.DefBlockFlags, info.CustomEpcTypeTable1,
                              info.CustomEpcTypeTable2, info.TagPictureID, info.SupportedDataFields, info.ReadStoreFlags}),
            (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(info.ID, 17);
  EXPECT_EQ(info.TagName, "Name");
  EXPECT_EQ(info.UniqueIDValue, "Unique");
}

TEST_P(RFIDElement, NoDataFieldsInTheStringsKeepTheRecordPartsField) {
  load([](TIO& io) {
    WriteRecordPart(io);
    WriteStringPart(io, "NumOfDataFields=0\r\n", "TagID=17\r\n", false);
  });
  // A count of 0 does not clear the list: the field built from the records stays, with both its
  // blocks.
  ASSERT_EQ(tag.GetDataFields().size(), 1u);
  EXPECT_EQ(tag.GetDataFields()[0].Blocks.size(), 2u);
  EXPECT_TRUE(tag.GetPluginData().PluginClassName.IsEmpty());
}

// Counts no tag can hold are taken for damage: the group keeps its defaults and nothing is made.
TEST_P(RFIDElement, HugeCountsAreRefused) {
  // Both counts are out of range here, the block count in the records and the field count in the
  // strings, yet load() still expects Load to succeed.
  load([](TIO& io) {
    WriteRecordPart(io, 0x7FFFFFFF);
    WriteStringPart(io, "NumOfDataFields=2000000000\r\n", "TagID=17\r\n");
  });
  // The one field comes from the record part, as the refused field count adds none and removes
  // none. It has no blocks because the record's block count was refused too.
  ASSERT_EQ(tag.GetDataFields().size(), 1u);
  EXPECT_TRUE(tag.GetDataFields()[0].Blocks.empty());
}

TEST_P(RFIDElement, AnOldFileWithoutStringsKeepsTheRecords) {
  // Sub-streams 30 and 42 are absent, which is no error: the offset stays the record's 3.
  load([](TIO& io) { WriteRecordPart(io); });
  EXPECT_EQ(tag.GetSettings().AntennaOffset, 3);
  EXPECT_TRUE(tag.GetPluginData().PluginClassName.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Forms, RFIDElement, ::testing::Values(Form::Binary, Form::Text),
                         [](const auto& info) { return recordforms::FormName(info.param); });

}  // namespace
