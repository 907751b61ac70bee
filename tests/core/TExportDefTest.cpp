/*
 * Checks which function types, numbered 1 to 15, may be exported and how many named form variants
 * they offer. The answer depends on a limitation read from Export.def and, under the printer
 * limitation, on two byte records that the driver hands over through callbacks. A test writes the
 * file and fills the fake records, builds a TExportDef, calls ReadConfigFile and then asks its
 * questions. Message boxes are caught in a list, so a test can also check what the user would have
 * been told.
 */
#include "core/TExportDef.h"

#include "core/IniReader.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// A driver's records: general data with or without the export-query flag, and an export query
// with per-type flags and variant names.
struct FakeDriverRecords {
  QByteArray general = QByteArray(74, '\0');
  // 644 bytes are 68 of head plus nine name slots of 64.
  QByteArray query = QByteArray(644, '\0');

  void answersQuery(bool on) { qToLittleEndian<quint16>(on ? 0x10 : 0, general.data() + 8); }
  // One 16-bit flag per type starts at offset 2, so type 3 sits at 2 + 2 * 2 = 6. A nonzero flag
  // means the type is not supported.
  void unsupported(int type) { qToLittleEndian<quint16>(1, query.data() + 2 + 2 * (type - 1)); }
  // The count is given apart from the names, so a test can announce more variants than it names.
  // Names from an earlier call stay in their slots.
  void variants(std::initializer_list<const char*> names, int count) {
    qToLittleEndian<quint16>(quint16(count), query.data() + 66);
    int i = 0;
    for (const char* name : names) {
      const QByteArray text(name);
      // Replaces as many bytes as the name has, so the record keeps its length and the rest of the
      // slot stays zero.
      query.replace(68 + 64 * i++, text.size(), text);
    }
  }
};

class TExportDefTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    SetMessageBoxHandler([this](HWND, const QString& text, const QString& caption, unsigned) {
      boxes << caption + "|" + text;
      return IDOK;
    });
  }
  void TearDown() override {
    // The handler holds a pointer to this fixture, so it has to be removed before the fixture is
    // destroyed.
    SetMessageBoxHandler({});
    ClearIniBuffer();
  }
  void writeExportDef(const QByteArray& text) {
    QFile file(folder.filePath("Export.def"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  }
  TExportDef make() {
    // The callbacks read records at the time they are called, so changes made after make() still
    // count.
    return TExportDef({[this] { return records.general; }, [this] { return records.query; }}, folder.path());
  }
  std::vector<int> exportable(const TExportDef& def) const {
    std::vector<int> types;
    for (int t = 1; t <= TExportDef::kFunctionTypes; ++t)
      if (def.IsFunctionExportableForType(t, 0))
        types.push_back(t);
    return types;
  }

  QTemporaryDir folder;
  FakeDriverRecords records;
  QStringList boxes;
};

const std::vector<int> kAllTypes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

TEST_F(TExportDefTest, LimitationsDecideWhichTypesMayBeExported) {
  struct Row {
    const char* file;
    bool bDriverAnswers;
    std::vector<int> expected;
  };
  const std::vector<int> allButThree = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  // The limitation is matched without regard to case. None allows all types; Printer removes those
  // the driver flags, here type 3, and allows nothing if the driver does not answer queries; File
  // removes the listed codes. CONTAINER still blocks type 1, whose code CON it begins with. The
  // last row has no Export0 section, so nothing is allowed.
  const Row rows[] = {
      {"[Export0]\nLimitation=None\n", false, kAllTypes},
      {"[Export0]\nLimitation=printer\n", true, allButThree},
      {"[Export0]\nLimitation=Printer\n", false, {}},
      {"[Export0]\nLimitation=FILE\n[Export0.Unsupported]\nItems=CON,DAT\n", false,
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15}},
      {"[Export0]\nLimitation=File\n[Export0.Unsupported]\nItems=CONTAINER\n", false,
       {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
      {"[Export1]\nLimitation=None\n", false, {}},
  };
  records.unsupported(3);
  for (const Row& row : rows) {
    writeExportDef(row.file);
    records.answersQuery(row.bDriverAnswers);
    TExportDef def = make();
    EXPECT_TRUE(def.ReadConfigFile());
    EXPECT_EQ(exportable(def), row.expected) << row.file;
    // Type 16 and index 1 must be refused in all rows, even in the one whose file has an Export1
    // section.
    EXPECT_FALSE(def.IsFunctionExportableForType(1, 1));
    EXPECT_FALSE(def.IsFunctionExportableForType(16, 0));
  }
  // Just one box for all rows: the missing section gives an empty limitation, which is unknown. A
  // driver that does not answer raises no box.
  EXPECT_EQ(boxes, QStringList({"Unknown Limitation|Section: Export0\r\nLimitation: \r\n"}));
}

TEST_F(TExportDefTest, WithoutTheFileNothingIsExportable) {
  TExportDef def = make();
  EXPECT_FALSE(def.ReadConfigFile());
  def.SetNull();
  EXPECT_TRUE(exportable(def).empty());
  EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(TExportDefTest, VariantsComeFromTheDriverUnderThePrinterLimitation) {
  writeExportDef("[Export0]\nLimitation=Printer\n");
  records.variants({"Form A", "", "Form C"}, 3);
  TExportDef def = make();
  ASSERT_TRUE(def.ReadConfigFile());
  // The driver's count applies to type 2; type 1 has a single variant whatever that count says.
  EXPECT_EQ(def.HowManyExportToFormVariants(1), 1);
  EXPECT_EQ(def.HowManyExportToFormVariants(2), 3);
  std::array<QByteArray, 8> names;
  ASSERT_TRUE(def.GetVariantNames(2, names));
  EXPECT_EQ(names[0], "Form A");
  EXPECT_EQ(names[1], "");
  EXPECT_EQ(names[2], "Form C");

  // The definition is not read again, yet the new count shows, so the driver is asked at the time
  // of the question. Nine is reported as it stands, but the names are refused because the array
  // holds eight.
  records.variants({}, 9);
  EXPECT_EQ(def.HowManyExportToFormVariants(2), 9);
  EXPECT_FALSE(def.GetVariantNames(2, names));
  // A count of zero still means one variant, only without a name to go with it.
  records.variants({}, 0);
  EXPECT_EQ(def.HowManyExportToFormVariants(2), 1);
  EXPECT_FALSE(def.GetVariantNames(2, names));
}

TEST_F(TExportDefTest, WithoutAPrinterRecordThereAreNoVariants) {
  writeExportDef("[Export0]\nLimitation=None\n");
  records.variants({"Form A"}, 1);
  TExportDef def = make();
  ASSERT_TRUE(def.ReadConfigFile());
  // The driver's record names a variant, but under Limitation=None it is not consulted.
  EXPECT_EQ(def.HowManyExportToFormVariants(2), 0);
  std::array<QByteArray, 8> names;
  EXPECT_FALSE(def.GetVariantNames(2, names));
}

TEST(TExportDefStatic, LimitsToIntAndCodes) {
  EXPECT_EQ(TExportDef::LimitsToInt("NONE"), 1);
  EXPECT_EQ(TExportDef::LimitsToInt("printer"), 2);
  EXPECT_EQ(TExportDef::LimitsToInt("File"), 3);
  EXPECT_EQ(TExportDef::LimitsToInt("Files"), 0);
  EXPECT_EQ(TExportDef::LimitsToInt(""), 0);
  EXPECT_STREQ(TExportDef::FunctionCode(1), "CON");
  EXPECT_STREQ(TExportDef::FunctionCode(15), "CNT");
  // Types 0 and 16 lie just outside 1 to 15; for them the result is 1, the same number that NONE
  // has.
  EXPECT_EQ(TExportDef::GetLimitFromFile(0, "/none", "Export0"), 1);
  EXPECT_EQ(TExportDef::GetLimitFromFile(16, "/none", "Export0"), 1);
}

TEST(ShippedExportDef, AsksTheDriver) {
  TExportDriver driver{[] {
                         QByteArray general(74, '\0');
                         // Byte 8 with 0x10 is the flag that answersQuery sets in the fake
                         // records. The query record is all zeros, so no type is flagged as
                         // unsupported and the variant count of 0 gives one variant.
                         general[8] = 0x10;
                         return general;
                       },
                       [] { return QByteArray(644, '\0'); }};
  TExportDef def(driver, QStringLiteral(TANDREL_SOURCE_DIR "/data/system"));
  ASSERT_TRUE(def.ReadConfigFile());
  EXPECT_TRUE(def.IsFunctionExportableForType(1, 0));
  EXPECT_EQ(def.HowManyExportToFormVariants(2), 1);
  ClearIniBuffer();
}

}  // namespace
