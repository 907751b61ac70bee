// The RFID element on a label bound to a printer with an RFID encoder: the tag type's record, data
// fields and settings taken from the driver, and the RFID objects checked against the tag type.
#include "label/TLabel.h"
#include "label/TRFIDTag.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <array>
#include <gtest/gtest.h>

namespace {

// Tag 1: no data-field list, 4 blocks of 8 bytes, its data readable (0x0010) but not its unique ID.
// Tag 2: field types 1 and 4 (of 1, 2 and 4); field 1 reads byte ranges of its 12 bytes, field 4
// cannot be read.
const QMap<QString, QString> kEncoderProfile = {{"RFID/Tag1", "1|Plain|0x0010|4|8|0|"},
                                                {"RFID/Tag2", "2|Gen2|0x0014|8|2|5|E2003412"},
                                                {"RFID/Field1", "1|EPC|6|2|2"},
                                                {"RFID/Field2", "2|TID|4|2|2"},
                                                {"RFID/Field3", "4|User|32|2|0"}};

class RFIDTagOnPrinter : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    printer = std::make_unique<LabelPrinter>(kEncoderProfile);
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.ChangePrinter(false, false, true);
  }
  void TearDown() override {
    printer.reset();
    ObjectFixture::TearDown();
  }
  TRFIDTag& tag() { return label.GetRFIDTag(); }
  // An RFID object showing bytes start to start + length of the field.
  TObject* rfidObject(const QByteArray& name, int field, int start, int length) {
    TObject* object = add(TObject::KindText, name);
    object->ContentsSource = TObject::kRFIDContents;
    object->RFIDField = field;
    object->RFIDOffset = start;
    object->RFIDLength = length;
    return object;
  }
  static std::vector<int32_t> fieldTypes(TRFIDTag& tag) {
    std::vector<int32_t> types;
    for (const TRFIDTagData& field : tag.GetDataFields())
      types.push_back(field.FieldTypeID);
    return types;
  }

  std::unique_ptr<LabelPrinter> printer;
};

TEST_F(RFIDTagOnPrinter, TheTagTypeGivesRecordAndDataFields) {
  tag().SetID(2, false);
  const TRFIDTagInfo* info = tag().GetTagInfo();
  ASSERT_TRUE(info);
  EXPECT_EQ(info->ID, 2);
  EXPECT_EQ(info->TagName, QByteArray("Gen2"));
  EXPECT_EQ(info->NumberOfBlocks, 8);
  EXPECT_EQ(info->UniqueIDValue, QByteArray("E2003412"));
  EXPECT_EQ(info->GetSupportedDataFields(), 5);
  EXPECT_EQ(fieldTypes(tag()), (std::vector<int32_t>{1, 4}));

  tag().SetID(1, false);
  EXPECT_EQ(fieldTypes(tag()), (std::vector<int32_t>{0})) << "one field without a list";

  tag().SetID(9, false);
  EXPECT_EQ(tag().GetTagInfo()->ID, 0) << "a tag type the driver does not report is all zero";
  EXPECT_TRUE(tag().GetDataFields().empty());
}

// A reset takes the record's defaults (1 and 0 for a record of version 0) and only the options
// 2, 1, 16, 32 and 64; the same ID without force changes nothing.
TEST_F(RFIDTagOnPrinter, ClearedTagInfoKeepsOnlyItsPictureAndDataFields) {
  tag().SetID(2, false);
  TRFIDTagInfo info = *tag().GetTagInfo();
  info.TagPictureID = 7;
  info.ClearData();
  EXPECT_EQ(info.Owner, &label);
  EXPECT_EQ(info.TagPictureID, 7);
  EXPECT_EQ(info.SupportedDataFields, tag().GetTagInfo()->SupportedDataFields);
  EXPECT_EQ(info.ID, 0);
  EXPECT_EQ(info.NumberOfBlocks, 0);
  EXPECT_EQ(info.Flags, 0);
  EXPECT_TRUE(info.TagName.isEmpty());
  EXPECT_TRUE(info.UniqueIDValue.isEmpty());
  EXPECT_EQ(info.BlockLockTable, (std::array<int16_t, TRFIDTagInfo::kLockTableSize>{}));
}

TEST_F(RFIDTagOnPrinter, AVariableIsUsedWhenABlockOfAFieldTakesItsID) {
  TVar* lot = label.GetVariables().Create("Lot");
  TVar* other = label.GetVariables().Create("Other");
  EXPECT_FALSE(tag().IsVariableUsed(*lot));
  tag().SetID(2, false);
  ASSERT_EQ(tag().GetDataFields().size(), 2u);
  TRFIDTagData& field = tag().GetDataFields()[1];
  field.Blocks.resize(2);
  field.Blocks[1].VarID = lot->ID;
  // A field of no blocks is not looked at, whatever its block list holds.
  field.NumberOfBlocks = 0;
  EXPECT_FALSE(tag().IsVariableUsed(*lot));
  field.NumberOfBlocks = 2;
  EXPECT_TRUE(tag().IsVariableUsed(*lot));
  EXPECT_FALSE(tag().IsVariableUsed(*other));
}

TEST(RFIDTagData, NoEPCHeaderHasAKnownEncoding) {
  TRFIDTagData field;
  field.EPCHeader = 0x30;
  EXPECT_EQ(field.GetEPCEncodingIDFromHeader(), 0);
  QByteArray encoding("stale");
  TRFIDTagData::GetEPCEncodingParameter(TRFIDTagData::kEncodingOfHeader, TVoraContents("48"), encoding);
  EXPECT_TRUE(encoding.isEmpty());
}

TEST_F(RFIDTagOnPrinter, SettingsAndPluginDataStartAfreshOnlyWhenTheTagChanges) {
  tag().SetID(1, false);
  TRFIDTagSettings& settings = tag().GetSettings();
  settings.NumberOfRetries = 7;
  settings.MaxTagsToStop = 5;
  settings.RfidFlags = 0xFF;
  tag().GetPluginData().PluginClassName = TVoraContents("Encoder");
  tag().SetID(1, false);
  EXPECT_EQ(settings.NumberOfRetries, 7);
  EXPECT_EQ(tag().GetPluginData().PluginClassName.GetWide(), QStringLiteral("Encoder"));

  tag().SetID(1, true);
  EXPECT_EQ(settings.NumberOfRetries, 1);
  EXPECT_EQ(settings.MaxTagsToStop, 0);
  EXPECT_EQ(settings.RfidFlags, 0xFFu & ~(2u | 1u | 16u | 32u | 64u)) << "bit 4 and the others stay";
  EXPECT_TRUE(tag().GetPluginData().PluginClassName.IsEmpty());
}

// 4 blocks of 8 bytes: a range ending at byte 32 fits, one ending at 33 does not; the objects that
// do not fit become ordinary, reported once.
TEST_F(RFIDTagOnPrinter, ObjectsBeyondTheTagsDataBecomeOrdinary) {
  tag().SetID(1, false);
  TObject* fits = rfidObject("Fits", 2, 30, 2);
  TObject* beyond = rfidObject("Beyond", 2, 30, 3);
  TObject* alsoBeyond = rfidObject("AlsoBeyond", 2, 31, 2);
  TObject* uniqueID = rfidObject("UniqueID", 1, 0, 0);
  label.SetRFIDUniqueID(TVoraContents("E004"));
  tag().RecheckRFIDObjects();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TRFIDTag::kObjectsMadeOrdinary);
  EXPECT_EQ(fits->ContentsSource, TObject::kRFIDContents);
  for (const TObject* changed : {beyond, alsoBeyond, uniqueID}) {
    EXPECT_EQ(changed->ContentsSource, TObject::kOrdinaryContents) << changed->Name.constData();
    EXPECT_EQ(changed->RFIDField, 0);
  }
  EXPECT_TRUE(label.GetRFIDRead());
  EXPECT_TRUE(label.GetRFIDUniqueID().IsEmpty()) << "the tag type cannot read its unique ID";

  // With no valid RFID object left the label reads nothing, although the printer could.
  fits->RFIDLength = 3;
  reports.clear();
  tag().RecheckRFIDObjects();
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_FALSE(label.GetRFIDRead());
}

struct ListedFieldCase {
  const char* name;
  int field;
  int length;
  bool valid;
};

class ListedFields : public RFIDTagOnPrinter, public ::testing::WithParamInterface<ListedFieldCase> {};

// Tag type 2: field 1 reads ranges of its 12 bytes, field 4 cannot be read, field 2 is not the
// tag type's.
TEST_P(ListedFields, AreReadAsTheFieldTypeAllows) {
  const ListedFieldCase& c = GetParam();
  tag().SetID(2, false);
  TObject* object = rfidObject(c.name, c.field, 10, c.length);
  tag().RecheckRFIDObjects();
  EXPECT_EQ(object->ContentsSource == TObject::kRFIDContents, c.valid);
  EXPECT_EQ(reports.size(), c.valid ? 0u : 1u);
  EXPECT_EQ(label.GetRFIDRead(), c.valid);
}

INSTANTIATE_TEST_SUITE_P(RFID, ListedFields,
                         ::testing::Values(ListedFieldCase{"RangeInsideTheField", 1, 2, true},
                                           ListedFieldCase{"RangePastTheField", 1, 3, false},
                                           ListedFieldCase{"FieldThatCannotBeRead", 4, 1, false},
                                           ListedFieldCase{"FieldOfAnotherTagType", 2, 1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A printer without the tag type turns every RFID object into an ordinary one and leaves the
// label's flags alone.
TEST_F(RFIDTagOnPrinter, WithoutTheTagTypeEveryRFIDObjectBecomesOrdinary) {
  tag().SetID(7, false);
  TObject* object = rfidObject("Data", 2, 0, 1);
  TObject* plain = add(TObject::KindText, "Plain");
  plain->RFIDField = 3;
  label.SetRFIDRead(true);
  tag().RecheckRFIDObjects();
  EXPECT_EQ(object->ContentsSource, TObject::kOrdinaryContents);
  EXPECT_EQ(plain->RFIDField, 0);
  EXPECT_EQ(reports.size(), 1u);
  EXPECT_TRUE(label.GetRFIDRead());
}

}  // namespace
