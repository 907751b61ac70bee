// The GS1 application identifier table read from APPI.DEF, its look-ups and the test of a value
// against one identifier.
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "QueuedErrors.h"
#include "functions/AppIDCheck.h"
#include "functions/TAppID.h"
#include "support/LabelLinks.h"
#include "variables/TFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Writes small definition files and loads them into the global AppIDList. The list and the log
// file's name are shared by the whole program, so both are emptied after each test.
class AppIDDef : public ::testing::Test {
protected:
  void TearDown() override {
    AppIDList.clear();
    LogFileName.clear();
  }
  // Every text gets its own file: the INI reader keeps the file it read last.
  void Load(const QByteArray& text, const QByteArray& language = "ENG") {
    const QString path = dir_.filePath(QString("APPI%1.DEF").arg(++files_));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    // The text must be on disk before InitAppIDList opens the file by its path.
    file.close();
    InitAppIDList(path, language);
  }
  // The IDs in table order, so a comparison checks the order of the entries as well as their
  // presence.
  std::vector<int> ids() const {
    std::vector<int> list;
    for (const auto& entry : AppIDList)
      list.push_back(entry->ID);
    return list;
  }
  QByteArray log() const {
    QFile file(dir_.filePath("run.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir dir_;
  int files_ = 0;
};

// A section; an empty code leaves the AppID key out.
QByteArray Section(const QByteArray& name, int id, const QByteArray& code, const QByteArray& more = "") {
  // Section("AI1", 1, "01") gives the lines [AI1], ID=1 and AppID=01. The keys in more are
  // appended as they are and bring their own line ends.
  return "[" + name + "]\nID=" + QByteArray::number(id) + "\n" + (code.isEmpty() ? "" : "AppID=" + code + "\n") + more;
}

TEST_F(AppIDDef, AGapEndsTheList) {
  // Sections are looked up by running number. AI3 is missing, so reading stops there and AI4 is
  // never reached.
  Load(Section("AI1", 1, "01") + Section("AI2", 2, "10") + Section("AI4", 4, "21"));
  EXPECT_EQ(ids(), (std::vector<int>{1, 2}));
}

struct CodeCase {
  const char* name;
  QByteArray value;
  QByteArray code;  // empty: the list ends
};

class AppIDCodes : public AppIDDef, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(AppIDCodes, ReadsTheCodeText) {
  Load(Section("AI1", 1, GetParam().value));
  if (GetParam().code.isEmpty()) {
    EXPECT_TRUE(AppIDList.empty());
    return;
  }
  ASSERT_EQ(AppIDList.size(), 1u);
  EXPECT_EQ(AppIDList[0]->GetAppID(), GetParam().code);
}

// The quoted code loses its two trailing blanks, and 412345 keeps only its first four characters.
// A negative or missing code is no entry at all and ends the list, as a missing section does.
INSTANTIATE_TEST_SUITE_P(Codes, AppIDCodes,
                         ::testing::Values(CodeCase{"TrailingBlanks", "\"00  \"", "00"},
                                           CodeCase{"LongCodeKeepsFour", "412345", "4123"},
                                           CodeCase{"NegativeEnds", "-5", ""}, CodeCase{"MissingEnds", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FormatCase {
  const char* name;
  QByteArray keys;
  QByteArray format;
  int maxLen;
};

class AppIDFormats : public AppIDDef, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(AppIDFormats, BuildsTheFormatWhenTheFileGivesNone) {
  Load(Section("AI1", 1, "10", GetParam().keys));
  ASSERT_EQ(AppIDList.size(), 1u);
  EXPECT_EQ(AppIDList[0]->GetAppIDFormat(), GetParam().format);
  EXPECT_EQ(AppIDList[0]->MaxLen, GetParam().maxLen);
}

// The built text follows from the attributes: bit 2 gives "n" instead of "an", and bit 1 drops the
// dots that mean "up to". So 3 with length 18 becomes n18, and 2 with length 15 becomes n..15.
// Without a MaxLen key the length is 10. A Format key is taken as written.
INSTANTIATE_TEST_SUITE_P(
    Formats, AppIDFormats,
    ::testing::Values(FormatCase{"AlphanumericUpTo", "MaxLen=30\nAttributes=0\n", "an..30", 30},
                      FormatCase{"NumericFixed", "MaxLen=18\nAttributes=3\n", "n18", 18},
                      FormatCase{"NumericUpTo", "MaxLen=15\nAttributes=2\n", "n..15", 15},
                      FormatCase{"DefaultLength", "", "an..10", 10},
                      FormatCase{"GivenFormat", "MaxLen=6\nFormat=n6 (YYMMDD)\n", "n6 (YYMMDD)", 6}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppIDDef, ALengthImpliesTheMultiplierButNotTheOtherWayRound) {
  // AI1 sets both keys and keeps only the multiplier; AI2 sets only the length and ends up with
  // both flags.
  Load(Section("AI1", 1, "310", "UseMultiplier=1\nUseLength=1\n") + Section("AI2", 2, "392", "UseLength=1\n"));
  ASSERT_EQ(AppIDList.size(), 2u);
  EXPECT_TRUE(AppIDList[0]->UseMultiplier);
  EXPECT_FALSE(AppIDList[0]->UseLength) << "UseLength is read only without a multiplier";
  EXPECT_TRUE(AppIDList[1]->UseMultiplier);
  EXPECT_TRUE(AppIDList[1]->UseLength);
}

TEST_F(AppIDDef, TheDescriptionFallsBackToThePlainKey) {
  // The three sections cover a filled, an empty and an absent German key; the last two both fall
  // back to Description.
  Load(Section("AI1", 1, "01", "Description=Item\nDescriptionGER=Artikel\n") +
           Section("AI2", 2, "10", "Description=Batch\nDescriptionGER=\n") + Section("AI3", 3, "21", "Description=Serial\n"),
       "GER");
  ASSERT_EQ(AppIDList.size(), 3u);
  EXPECT_EQ(AppIDList[0]->GetAppIDDescription(), QByteArray("Artikel"));
  EXPECT_EQ(AppIDList[1]->GetAppIDDescription(), QByteArray("Batch"));
  EXPECT_EQ(AppIDList[2]->GetAppIDDescription(), QByteArray("Serial"));
  // The QByteArray selects the look-up by description; the look-up by ID takes an int.
  EXPECT_EQ(FindAppID(QByteArray("Batch")), AppIDList[1].get());
  EXPECT_EQ(FindAppID(QByteArray("batch")), nullptr) << "descriptions compare exactly";
}

TEST_F(AppIDDef, AGroupGivesItsHeadCopyAndItsMembers) {
  // AI2 names group G, so its members come from G1, G2 and so on until a number is missing; G3 is,
  // so G4 is not read. The list then goes on with AI3.
  Load(Section("AI1", 1, "01") + Section("AI2", 2, "00", "Group=G\nMaxLen=18\nAttributes=3\n") +
       Section("G1", 101, "00", "MaxLen=1\n") + Section("G2", 102, "00", "MaxLen=17\n") + Section("G4", 104, "00") +
       Section("AI3", 3, "10"));
  // The owner is followed by its head copy, whose ID is the owner's plus 2000, and then by the
  // members, before the next file entry.
  EXPECT_EQ(ids(), (std::vector<int>{1, 2, 2002, 101, 102, 3}));
  TAppID* owner = FindAppID(2);
  TAppID* head = FindAppID(2002);
  ASSERT_TRUE(owner && head);
  // The group moves to the head copy: the owner no longer reports one, and the members point to
  // the head as their parent. The head keeps the owner's other values, such as MaxLen 18.
  EXPECT_FALSE(owner->HasGroup());
  EXPECT_EQ(head->Group, QByteArray("G"));
  EXPECT_EQ(head->Members, (std::vector<int>{101, 102}));
  EXPECT_EQ(head->MaxLen, 18);
  for (int id : {101, 102}) {
    TAppID* member = FindAppID(id);
    ASSERT_TRUE(member);
    EXPECT_TRUE(member->IsGroupMember);
    EXPECT_EQ(member->Group, QByteArray("G"));
    EXPECT_EQ(member->Parent, head);
  }
  EXPECT_EQ(FindAppIDbyAppID("00"), owner) << "the file entry, neither its head copy nor a member";
  EXPECT_EQ(FindAppIDbyAppID("99"), nullptr);
}

TEST_F(AppIDDef, IDsOfTheHeadCopiesAndRepeatedIDsAreSkipped) {
  LogFileName = dir_.filePath("run.log");
  // A section with an unusable ID is skipped without ending the list, unlike a missing one. AI1
  // asks for 2000, which lies in the range of the head copies. G1 repeats its owner's ID 2, so G2
  // is the only member. That member takes 5 before AI3 asks for it, and AI4 is still read.
  Load(Section("AI1", 2000, "01") + Section("AI2", 2, "10", "Group=G\n") + Section("G1", 2, "10") +
       Section("G2", 5, "10") + Section("AI3", 5, "21") + Section("AI4", 4, "30"));
  EXPECT_EQ(ids(), (std::vector<int>{2, 2002, 5, 4}));
  EXPECT_EQ(FindAppID(2002)->Members, std::vector<int>{5});
  EXPECT_TRUE(log().contains("section AI1 skipped, its ID 2000 is taken by the group head copies"));
  EXPECT_TRUE(log().contains("section G1 skipped, its ID 2 is used already"));
  EXPECT_TRUE(log().contains("section AI3 skipped, its ID 5 is used already"));
}

TEST_F(AppIDDef, AMissingFileGivesAnEmptyTable) {
  Load(Section("AI1", 1, "01"));
  // Loading starts from an empty table, so the entry of the earlier file does not survive a failed
  // read.
  InitAppIDList(dir_.filePath("none.def"), "ENG");
  EXPECT_TRUE(AppIDList.empty());
}

TEST_F(AppIDDef, TheShippedFileHoldsTheCommonIdentifiers) {
  InitAppIDList(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/APPI.DEF"), "ENG");
  ASSERT_FALSE(AppIDList.empty());
  const TAppID& sscc = *AppIDList[0];
  EXPECT_EQ(sscc.ID, 1);
  EXPECT_EQ(sscc.GetAppID(), QByteArray("00"));
  // 2001 is the head copy of the entry with ID 1, so this also checks that the shipped file gives
  // that entry a group.
  const TAppID* head = FindAppID(2001);
  ASSERT_TRUE(head);
  EXPECT_GE(head->Members.size(), 2u);
  EXPECT_EQ(head->GetAppIDFormat(), QByteArray("n18"));
  EXPECT_TRUE(FindAppIDbyAppID("01") && FindAppIDbyAppID("10") && FindAppIDbyAppID("310"));
}

// CheckAppID against a label whose format 1 holds the digits.
class AppIDCheck : public ::testing::Test {
protected:
  AppIDCheck() {
    numeric.CharSet = CharacterSet::None();
    for (char c = '0'; c <= '9'; ++c)
      numeric.CharSet.Add(c);
    // The label's list holds the address of a member of this fixture, so the destructor empties it
    // before the label itself is destroyed.
    label.GetFormats().push_back(&numeric);
    var = links::AddVar(label, 1, InputPrompted, "Code");
    var->Name = "Code";
    app.MaxLen = 10;
    // The error queue is global. It is emptied here and in the destructor so that each test sees
    // only its own errors.
    ExtVoraError.Done();
  }
  ~AppIDCheck() override {
    label.GetFormats().clear();
    ExtVoraError.Done();
  }
  // Returns 0 for an accepted value and AppIDValueRefused otherwise; the reasons are left in the
  // error queue.
  int check(const char* value, int multiplier = 0) { return CheckAppID(label, app, TVoraContents(value), *var, multiplier); }

  TFormat numeric{1, TVoraContents("Numeric")};
  TLabel label;
  TVar* var = nullptr;
  TAppID app{1};
};

struct LengthCase {
  const char* name;
  std::int32_t maxLen, minLen;
  std::uint8_t attributes;
  bool checkDigit, useLength;
  int multiplier;
  std::vector<int> accepted, refused;
};

class AppIDLengths : public AppIDCheck, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AppIDLengths, AcceptsTheLengthsTheEntryAllows) {
  const LengthCase& c = GetParam();
  app.MaxLen = c.maxLen;
  app.MinLen = c.minLen;
  app.Attributes = c.attributes;
  app.CheckDigit = c.checkDigit;
  // Both flags are set together because the file reader also turns on the multiplier for an entry
  // with a length.
  app.UseLength = app.UseMultiplier = c.useLength;
  app.Description = "Item";
  for (int length : c.accepted)
    EXPECT_EQ(check(QByteArray(length, '7'), c.multiplier), 0) << length;
  // Accepted values must leave no error behind, not just return 0.
  EXPECT_TRUE(QueuedErrorIDs().empty());
  for (int length : c.refused) {
    // Each refused length starts with an empty queue, so the two IDs compared below belong to it
    // alone.
    ExtVoraError.Done();
    EXPECT_EQ(check(QByteArray(length, '7'), c.multiplier), AppIDValueRefused) << length;
    EXPECT_EQ(QueuedErrorIDs(), (std::vector<int>{AppIDDescription, AppIDLengthHint})) << length;
    EXPECT_EQ(QueuedErrorText(0), QByteArray("AppDesc=Item"));
  }
}

// A check digit may still be missing from the value, so one character less is accepted: 13 or 14
// for a fixed 14, and 3 up to 10 for a minimum of 4. Without a minimum or a fixed length even an
// empty value passes. With UseLength the multiplier decides and not MaxLen: 3 asks for 7
// characters, or 6 when the check digit is left out.
INSTANTIATE_TEST_SUITE_P(
    Lengths, AppIDLengths,
    ::testing::Values(LengthCase{"FixedWithCheckDigit", 14, 0, 3, true, false, 0, {13, 14}, {12, 15}},
                      LengthCase{"FixedWithoutCheckDigit", 6, 0, 1, false, false, 0, {6}, {5, 7}},
                      LengthCase{"MinimumWithCheckDigit", 10, 4, 4, true, false, 0, {3, 4, 10}, {2, 11}},
                      LengthCase{"UpToMaximum", 20, 0, 0, false, false, 0, {0, 1, 20}, {21}},
                      LengthCase{"LengthFromMultiplier", 15, 0, 0, false, true, 3, {7}, {6, 8}},
                      LengthCase{"LengthFromMultiplierWithCheckDigit", 15, 0, 0, true, true, 3, {6, 7}, {5, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppIDCheck, ANumericEntryRefusesOtherCharactersWithItsReasonsInOrder) {
  app.Attributes = TAppID::kNumeric;
  app.Description = "Count";
  EXPECT_EQ(check("1234"), 0);
  // Four characters are within the maximum of 10, so only the letter causes the refusal.
  EXPECT_EQ(check("12A4"), AppIDValueRefused);
  EXPECT_EQ(QueuedErrorIDs(), (std::vector<int>{AppIDNotNumeric, AppIDVarParams, AppIDDescription, AppIDNumericHint}));
  EXPECT_EQ(QueuedErrorText(0), QByteArray("AIDValue='12A4'\r\nFormatName='Numeric'\r\nVarName='Code'\r\n"));
  // The second error carries the variable's own parameter text, so the expected value is produced
  // by the same PrepareParams call and not spelled out.
  std::vector<char> params(10240, '\0');
  var->PrepareParams(params.data(), int(params.size()), false);
  EXPECT_EQ(QueuedErrorText(1), QByteArray(params.data()));
  EXPECT_EQ(QueuedErrorText(2), QByteArray("AppDesc=Count"));
  EXPECT_TRUE(QueuedErrorText(3).isEmpty());
}

// The last digit of (310n), (330n) and (392n) is the position of the decimal point, never a length:
// the weights keep their six digits and an amount payable has up to 15 digits, whatever n is.
TEST_F(AppIDCheck, TheShippedIdentifiersWithADecimalPositionTakeTheirGs1Lengths) {
  InitAppIDList(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/APPI.DEF"), "ENG");
  struct Case {
    const char* code;
    int decimals;
    std::vector<int> accepted, refused;
  };
  // If the digit were read as a length, 310 with 3 would ask for 7 characters, as in the length
  // cases above; here 6 pass and 7 are refused. 392 takes three digits even with 9 decimals.
  const Case cases[] = {{"310", 3, {6}, {5, 7}}, {"330", 0, {6}, {5, 7}}, {"392", 2, {1, 4, 15}, {16}}, {"392", 9, {3}, {16}}};
  for (const Case& c : cases) {
    const TAppID* app = FindAppIDbyAppID(c.code);
    ASSERT_TRUE(app) << c.code;
    EXPECT_TRUE(app->UseMultiplier && !app->UseLength) << c.code;
    for (int length : c.accepted)
      EXPECT_EQ(CheckAppID(label, *app, TVoraContents(QByteArray(length, '9')), *var, c.decimals), 0) << c.code << " " << length;
    for (int length : c.refused)
      EXPECT_EQ(CheckAppID(label, *app, TVoraContents(QByteArray(length, '9')), *var, c.decimals), AppIDValueRefused)
          << c.code << " " << length;
  }
  EXPECT_EQ(CheckAppID(label, *FindAppIDbyAppID("392"), TVoraContents("1999"), *var, 2), 0) << "(3922)1999 is 19.99";
  // This fixture does not clear the global table in its teardown, so the test does it itself.
  AppIDList.clear();
}

// GS1's rules of the data itself, beyond the entry's numeric and length rules.
struct DataRuleCase {
  const char* name;
  const char* code;
  std::uint8_t attributes;
  const char* value;
  int hint;  // 0: accepted
};

class AppIDDataRules : public AppIDCheck, public ::testing::WithParamInterface<DataRuleCase> {};

TEST_P(AppIDDataRules, HoldForTheIdentifiersKindOfData) {
  const DataRuleCase& c = GetParam();
  app.AppID = c.code;
  app.Attributes = c.attributes;
  // Wide enough for every value below and without a fixed length, so a refusal can only come from
  // the rule on the data.
  app.MaxLen = 20;
  app.Description = "Element";
  if (c.hint == 0) {
    EXPECT_EQ(check(c.value), 0);
    EXPECT_TRUE(QueuedErrorIDs().empty());
    return;
  }
  EXPECT_EQ(check(c.value), AppIDValueRefused);
  // Just the description and one hint are queued, without the variable's parameters that a
  // non-numeric value brings.
  EXPECT_EQ(QueuedErrorIDs(), (std::vector<int>{AppIDDescription, c.hint}));
  EXPECT_EQ(QueuedErrorText(0), QByteArray("AppDesc=Element"));
}

constexpr std::uint8_t kDate = TAppID::kNumeric;

// Two-digit years still decide on the leap day: 240229 passes, 250229 does not. The identifier
// matters too, as a blank is refused for 10 but accepted for 8030.
INSTANTIATE_TEST_SUITE_P(
    Rules, AppIDDataRules,
    ::testing::Values(
        // Dates YYMMDD of (11), (13), (15), (17): a real day, or day 00 for the month as a whole.
        DataRuleCase{"ExpiryDate", "17", kDate, "251231", 0},
        DataRuleCase{"DayZeroStandsForTheMonth", "15", kDate, "250200", 0},
        DataRuleCase{"LeapDay", "11", kDate, "240229", 0},
        DataRuleCase{"MonthThirteen", "17", kDate, "251301", AppIDDateHint},
        DataRuleCase{"MonthZero", "13", kDate, "250001", AppIDDateHint},
        DataRuleCase{"ThirtiethOfFebruary", "11", kDate, "240230", AppIDDateHint},
        DataRuleCase{"LeapDayOfACommonYear", "15", kDate, "250229", AppIDDateHint},
        DataRuleCase{"ThirtyFirstOfApril", "13", kDate, "250431", AppIDDateHint},
        // Alphanumeric data: GS1's character set 82.
        DataRuleCase{"BatchOfTheSet", "10", 0, "AB-12/x_%(3)?", 0},
        DataRuleCase{"Space", "10", 0, "AB 12", AppIDCharacterSetHint},
        DataRuleCase{"Hash", "21", 0, "A#1", AppIDCharacterSetHint},
        DataRuleCase{"NonAscii", "240", 0, "\xe9t\xe9", AppIDCharacterSetHint},
        DataRuleCase{"OwnCharacterSetOfTheSignature", "8030", 0, "A B", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppIDCheck, APrinterClockDateIsNotLookedAt) {
  app.AppID = "17";
  app.Attributes = kDate;
  app.MaxLen = 6;
  TVar* clock = links::AddVar(label, 2, InputPrinterClock, "Clock");
  // The value is neither numeric nor a date, yet it passes because the variable is filled by the
  // printer's clock.
  EXPECT_EQ(CheckAppID(label, app, TVoraContents("\x1b\x1b#00"), *clock, 0), 0);
  EXPECT_TRUE(QueuedErrorIDs().empty());
}

TEST_F(AppIDCheck, APrinterClockValueCountsAsNumeric) {
  app.Attributes = TAppID::kNumeric;
  TVar* clock = links::AddVar(label, 2, InputPrinterClock, "Clock");
  // The same 12A4 is refused for the prompted variable; only the kind of variable differs here.
  EXPECT_EQ(CheckAppID(label, app, TVoraContents("12A4"), *clock, 0), 0);
  EXPECT_TRUE(QueuedErrorIDs().empty());
}

TEST_F(AppIDCheck, AnExportToTheTerminalOrTheFormProgramTestsNothing) {
  app.Attributes = TAppID::kNumeric | TAppID::kFixedLength;
  app.MaxLen = 2;
  // DeskTop is global, so each flag is set on its own and put back to 0 before the next one.
  for (std::uint8_t TDeskTop::*flag : {&TDeskTop::bExportingToTerminal, &TDeskTop::bExportingToForm}) {
    DeskTop.*flag = 1;
    EXPECT_EQ(check("ABCDEF"), 0);
    DeskTop.*flag = 0;
  }
  EXPECT_TRUE(QueuedErrorIDs().empty());
  // With both flags off again the same six letters fail, which shows that the flags alone let them
  // through.
  EXPECT_EQ(check("ABCDEF"), AppIDValueRefused);
}

}  // namespace
