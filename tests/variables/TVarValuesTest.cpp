// Values of variables: the checks with their result codes, the printed text and the samples.
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelLinks.h"
#include "variables/TFormat.h"
#include "variables/TMoneyPicture.h"
#include "variables/TPromptVar.h"

#include <gtest/gtest.h>

namespace {

// Checks that queue details or report.
class Checks : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // A refused value's details name the variable ahead of the reason.
  static void ExpectVariableFirst(TVar& var) {
    // gtest's ASSERT macros return only from this helper, so a failure here marks the test as
    // failed but lets the calling test run on.
    int id = 0;
    TVoraContents detail;
    // One failed check leaves exactly two entries: the variable's details at index 0 and the
    // reason at index 1, which the callers read afterwards.
    ASSERT_EQ(ExtVoraError.GetErrorCount(), 2);
    ASSERT_EQ(ExtVoraError.GetError(id, detail, 0), 0);
    EXPECT_EQ(id, 1095);
    EXPECT_EQ(detail, var.ParamsDetail());
    // The line break in the searched text pins the end of the name, so a longer name that merely
    // starts the same way does not match.
    EXPECT_TRUE(detail.GetNarrow().contains("VarName=" + var.LongName + "\r\n"));
  }
};

// One way of filling a short value up to the variable's length: 2 pads in front, 1 pads behind, 3
// pads on both sides and 0 leaves the value as it is.
struct JustifyCase {
  int justification;
  const char* value;
  const char* printed;
};

class Justification : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(Justification, PadsWithThePadCharacter) {
  TVar var(nullptr, 1);
  // The padding fills up to this length, so "42" with justification 2 gets four zeros in front and
  // becomes "000042".
  var.Length = 6;
  var.PadCharacter = '0';
  var.Justification = GetParam().justification;
  var.CurrentValue = TVoraContents(GetParam().value);
  TVoraContents out;
  ASSERT_EQ(var.GetCurrentValue(out, nullptr, false), 0);
  EXPECT_EQ(out.GetNarrow(), GetParam().printed);
}

// A centred "4" needs five zeros, which do not divide evenly: two go in front and three behind. A
// value that already has six characters gets none.
INSTANTIATE_TEST_SUITE_P(TVar, Justification,
                         ::testing::Values(JustifyCase{2, "42", "000042"}, JustifyCase{1, "42", "420000"},
                                           JustifyCase{3, "4", "004000"}, JustifyCase{0, "42", "42"},
                                           JustifyCase{2, "123456", "123456"}));

// An empty value has to stay empty. If the frame were added regardless, a variable without a value
// would still print its prefix and suffix.
TEST(TVar, PrefixAndSuffixFrameOnlyAValue) {
  TVar var(nullptr, 1);
  var.Prefix = TVoraContents("<");
  // This character lies outside ASCII, which is why the framed result is compared as wide text
  // below.
  var.Suffix = TVoraContents(QStringLiteral("\u00bb"));
  TVoraContents out;
  var.GetCurrentValue(out, nullptr, false);
  EXPECT_TRUE(out.IsEmpty());
  var.CurrentValue = TVoraContents("v");
  var.GetCurrentValue(out, nullptr, false);
  EXPECT_EQ(out.GetWide(), QStringLiteral("<v\u00bb"));

  // No CurrentValue is set here, so the fixed default is what gets printed. The call also has to
  // replace the framed text that out still holds.
  TPromptVar prompted(nullptr, 2);
  prompted.InputType = InputPrompted;
  prompted.DefaultType = TPromptVar::kFixedDefault;
  prompted.DefaultValue = TVoraContents("fixed");
  prompted.GetCurrentValue(out, nullptr, false);
  EXPECT_EQ(out.GetNarrow(), "fixed");
}

// Limits for one multiline layout: lineLength counts the characters of a line without its break,
// and lines is the highest number of lines kept.
struct MultilineCase {
  bool wordWrap;
  int lineLength;
  int lines;
  const char* value;
  const char* printed;
};

class Multiline : public ::testing::TestWithParam<MultilineCase> {};

TEST_P(Multiline, BreaksAndCutsLines) {
  TVar var(nullptr, 1);
  var.bMultiLine = true;
  var.bWordWrap = GetParam().wordWrap;
  var.nLineLength = GetParam().lineLength;
  var.nLines = GetParam().lines;
  TVoraContents value(GetParam().value);
  // The text is laid out in place, so the argument holds the result afterwards.
  var.FormatMultiline(value);
  EXPECT_EQ(value.GetNarrow(), GetParam().printed);
}

// In the first case "cdefgh" does not fit behind "ab", so the space becomes a break. The word is
// longer than five characters and is cut to "cdefg"; the limit of two lines then drops "h ij", but
// the break after line two stays. Without word wrap, "abcdefghij" is simply split every four
// characters. A break already in the text starts a new line, so "abc\r\nde" needs no further one.
INSTANTIATE_TEST_SUITE_P(TVar, Multiline,
                         ::testing::Values(MultilineCase{true, 5, 2, "ab cdefgh ij", "ab\r\ncdefg\r\n"},
                                           MultilineCase{false, 4, 9, "abcdefghij", "abcd\r\nefgh\r\nij"},
                                           MultilineCase{true, 5, 3, "abc\r\nde", "abc\r\nde"},
                                           MultilineCase{true, 3, 1, "", ""}));

// Length keeps its default here, and twelve characters come back as ten with result 0. CheckValue
// shortens the caller's value, whereas SetValue refuses a value that is too long unless bAutoTrim
// is set.
TEST(TVar, CheckValueCutsALongValueToTheInputLength) {
  TVar var(nullptr, 1);
  TVoraContents value("ABCDEFGHIJKL");
  EXPECT_EQ(var.CheckValue(value), 0);
  EXPECT_EQ(value.GetNarrow(), "ABCDEFGHIJ");
}

TEST_F(Checks, CheckValueQueuesWhatFailed) {
  TVar var(nullptr, 1);
  var.LongName = "Batch";
  var.HasMinValue = true;
  var.MinValue = TVoraContents("B");
  TVoraContents low("A");
  EXPECT_EQ(var.CheckValue(low), VarOutsideLimits);
  int id = 0;
  TVoraContents detail;
  // This has to run before index 1 is read, because it establishes that a second entry exists.
  ExpectVariableFirst(var);
  ASSERT_EQ(ExtVoraError.GetError(id, detail, 1), 0);
  EXPECT_EQ(id, 1130);
  EXPECT_EQ(detail.GetNarrow(), "MinValue=B");
  // The helper expects exactly two entries, so the queue is emptied before the next value is
  // checked.
  ExtVoraError.Done();
  // "AB" sorts before the minimum "B", so a limit left on could refuse the value before its length
  // is looked at.
  var.HasMinValue = false;
  var.FixedLength = true;
  var.Length = 3;
  TVoraContents shortValue("AB");
  EXPECT_EQ(var.CheckValue(shortValue), VarWrongLength);
  ExpectVariableFirst(var);
  ASSERT_EQ(ExtVoraError.GetError(id, detail, 1), 0);
  EXPECT_EQ(id, 15004);
  EXPECT_EQ(detail.GetNarrow(), "Contents=AB\r\nLength=3");
  ExtVoraError.Done();
  // A fixed length of three does not apply to an empty value, which passes with result 0.
  TVoraContents empty;
  EXPECT_EQ(var.CheckValue(empty), 0);

  // The format accepts nothing but the ten digits, so the letter in "1A" is what gets the value
  // refused. The variable only points to this local object, which therefore has to exist for as
  // long as values are checked.
  TFormat digits(3, TVoraContents("Digits"));
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  var.Format = &digits;
  // "1A" has two characters and Length is still 3, so the fixed length would refuse it as well.
  var.FixedLength = false;
  var.Name = "Code";
  ExtVoraError.Done();
  TVoraContents letters("1A");
  EXPECT_EQ(var.CheckValue(letters), VarBadCharacters);
  ExpectVariableFirst(var);
  ASSERT_EQ(ExtVoraError.GetError(id, detail, 1), 0);
  EXPECT_EQ(id, 15003);
  // The reason quotes Name, here 'Code', while the entry ahead of it carries LongName, still
  // "Batch". The two names differ so that a mix-up would show.
  EXPECT_EQ(detail.GetNarrow(), "AIDValue='1A'\r\nFormatName='Digits'\r\nVarName='Code'");
}

// One attempt to set a value. The name becomes part of the test's name, where gtest accepts only
// letters, digits and underscores.
struct SetValueCase {
  const char* name;
  int inputType;
  bool internal;
  bool fixedLength;
  const char* value;
  int result;
};

class SetValue : public ::testing::TestWithParam<SetValueCase>, protected ErrorServerSandbox {};

TEST_P(SetValue, ChecksBeforeTakingTheValue) {
  const SetValueCase& c = GetParam();
  TPromptVar var(nullptr, 1);
  var.InputType = c.inputType;
  // The kind at the start stays prompted in every case. That is how an empty value is still
  // refused as required when the present kind is InputResolvedAtStart.
  var.StartInputType = InputPrompted;
  var.bInternal = c.internal;
  var.FixedLength = c.fixedLength;
  // With four characters and a maximum of "M", the refused values each break one rule: "Z" lies
  // above the limit, "ABCDE" is one character too long but below "M", and "AB" is too short only
  // where the length is fixed.
  var.Length = 4;
  var.HasMaxValue = true;
  var.MaxValue = TVoraContents("M");
  // A recognisable old value shows whether a refused call has touched the variable.
  var.CurrentValue = TVoraContents("keep");
  EXPECT_EQ(var.SetValue(TVoraContents(c.value)), c.result);
  // Failures are reported silently, so that no dialog waits for an automation client.
  EXPECT_EQ(SilentError.nErrorID, c.result);
  EXPECT_TRUE(reports.empty());
  // The silent mode must not outlast the call, or later errors would go unreported too.
  EXPECT_FALSE(bSilentError);
  // A refusal leaves both value and kind as they were. Success makes the kind InputOverloaded and
  // keeps the former one in SavedInputType.
  if (c.result) {
    EXPECT_EQ(var.CurrentValue.GetNarrow(), "keep");
    EXPECT_EQ(var.InputType, c.inputType);
  } else {
    EXPECT_EQ(var.CurrentValue.GetNarrow(), c.value);
    EXPECT_EQ(var.LastSetValue.GetNarrow(), c.value);
    EXPECT_EQ(var.InputType, InputOverloaded);
    EXPECT_EQ(var.SavedInputType, c.inputType);
  }
}

INSTANTIATE_TEST_SUITE_P(TVar, SetValue,
                         ::testing::Values(SetValueCase{"Internal", InputPrompted, true, false, "A", VarInternal},
                                           SetValueCase{"AboveMax", InputPrompted, false, false, "Z", VarOutOfLimits},
                                           SetValueCase{"FixedLength", InputPrompted, false, true, "AB", VarWrongLength},
                                           SetValueCase{"TooLong", InputPrompted, false, false, "ABCDE", VarWrongLength},
                                           SetValueCase{"RequiredEmpty", InputPrompted, false, false, "", VarValueRequired},
                                           // Resolved by an earlier dialog of the same print command.
                                           SetValueCase{"RequiredEmptyResolvedAtStart", InputResolvedAtStart, false, false,
                                                        "", VarValueRequired},
                                           SetValueCase{"Taken", InputPrompted, false, false, "AB", 0},
                                           SetValueCase{"ClockTaken", InputComputerClock, false, false, "AB", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With local ActiveX a set value gives the kind InputResolvedAtStart instead of InputOverloaded,
// and the original kind moves to StartInputType.
TEST(TVar, SetValueUnderLocalActiveXResolvesAtStart) {
  TLabel label;
  TVar var(&label, 1);
  var.InputType = InputDatabaseField;
  label.Set_LocalActiveX(true);
  ASSERT_EQ(var.SetValue(TVoraContents("x")), 0);
  EXPECT_EQ(var.InputType, InputResolvedAtStart);
  EXPECT_EQ(var.StartInputType, InputDatabaseField);
  // By now the kind is InputResolvedAtStart. Saving it again would overwrite the database field
  // kind, so a second value must leave StartInputType alone.
  ASSERT_EQ(var.SetValue(TVoraContents("y")), 0);
  EXPECT_EQ(var.StartInputType, InputDatabaseField);
}

// The same four characters are refused at Length 3 and then accepted as "ABC" once bAutoTrim is
// on, so the cut has to come before the length check.
TEST_F(Checks, AutoTrimCutsBeforeChecking) {
  TVar var(nullptr, 1);
  var.Length = 3;
  EXPECT_EQ(var.SetValue(TVoraContents("ABCD")), VarWrongLength);
  var.bAutoTrim = true;
  EXPECT_EQ(var.SetValue(TVoraContents("ABCD")), 0);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "ABC");
}

// A step and count handed to OverLoad, followed by the increment type, step size and count that
// the variable should have afterwards.
struct ValueStepCase {
  int step;
  int count;
  int incrementType;
  int stepInt;
  int resultCount;
};

class OverLoadStep : public ::testing::TestWithParam<ValueStepCase> {};

TEST_P(OverLoadStep, SetsTheIncrement) {
  TVar var(nullptr, 1);
  // These starting values differ from most of the expected ones, so a setting that was left alone
  // can be told from one that was written.
  var.IncrementType = 1;
  var.IncStep.StepInt = 5;
  var.Count = 0;
  TIncStep step;
  step.StepInt = GetParam().step;
  int count = GetParam().count;
  TVoraContents value("7");
  ASSERT_EQ(var.OverLoad(value, step, count), 0);
  EXPECT_EQ(var.IncrementType, GetParam().incrementType);
  EXPECT_EQ(var.IncStep.StepInt, GetParam().stepInt);
  EXPECT_EQ(var.Count, GetParam().resultCount);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "7");
}

// The sign of the step selects the type and its size is stored without the sign: -3 gives type 2
// with step 3, and 4 gives type 1 with step 4. A count of 0 beside such a step becomes 1. The step
// -9999 leaves type, size and count untouched, while 0 sets the type to 0 but keeps the old size
// of 5.
INSTANTIATE_TEST_SUITE_P(TVar, OverLoadStep,
                         ::testing::Values(ValueStepCase{-3, 0, 2, 3, 1}, ValueStepCase{4, 2, 1, 4, 2},
                                           ValueStepCase{-9999, 0, 1, 5, 0}, ValueStepCase{0, 0, 0, 5, 0}));

TEST(TVar, OverLoadRefusesInternalAndEmptyRequiredValues) {
  TPromptVar var(nullptr, 1);
  var.InputType = InputPrompted;
  TIncStep step;
  int count = 0;
  TVoraContents empty;
  // The test never switches bValueRequired on: a new prompted variable already requires a value.
  EXPECT_EQ(var.OverLoad(empty, step, count), VarValueRequired);
  var.bInternal = true;
  // The value is not empty, so only the internal flag can be the reason for this refusal.
  TVoraContents value("a");
  EXPECT_EQ(var.OverLoad(value, step, count), VarInternal);
  EXPECT_EQ(var.InputType, InputPrompted);
}

// Values set during a session print queue up; the queue grows with them, however many arrive.
TEST(TVar, SessionValuesQueueWithoutBound) {
  TLabel label;
  TVar var(&label, 1);
  var.InputType = InputPrompted;
  // The variable has a use count and the label is in a session print before the first value
  // arrives.
  var.UseCount = 1;
  label.SetSessionPrint(true);
  TIncStep step;
  int count = 0;
  for (int i = 0; i < 40; ++i) {
    TVoraContents value(QByteArray::number(i));
    ASSERT_EQ(var.OverLoad(value, step, count), 0);
  }
  EXPECT_EQ(var.nJobValues, 40);
  // The storage may be larger than the number of queued values, so nJobValues is the count to rely
  // on. The assertion also guards the access to index 39 below.
  ASSERT_GE(var.JobValues.size(), 40u);
  EXPECT_EQ(var.JobValues[39].GetNarrow(), "39");
  // The count passed in was 0, and the entry's quantity is stored as -1.
  EXPECT_EQ(var.JobQuantities[39], -1);

  // The flag works once: the next value overwrites the last entry, index 39, instead of adding
  // one, and the flag is cleared. Left on, it would make each later value replace the one before.
  var.bReplaceLastJobValue = true;
  TVoraContents replacement("R");
  ASSERT_EQ(var.OverLoad(replacement, step, count), 0);
  EXPECT_EQ(var.nJobValues, 40);
  EXPECT_EQ(var.JobValues[39].GetNarrow(), "R");
  EXPECT_FALSE(var.bReplaceLastJobValue);

  // SetValue feeds the same queue. With the flag cleared, its value goes behind the 40 existing
  // entries, at index 40.
  ASSERT_EQ(var.SetValue(TVoraContents("S")), 0);
  EXPECT_EQ(var.JobValues[40].GetNarrow(), "S");
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "S");
}

struct ExportCase {
  const char* name;
  int inputType;
  int id;
  bool fixedDefault;
  bool asData;
  bool exporting;
  const char* printed;
};

class TerminalExport : public ::testing::TestWithParam<ExportCase> {
protected:
  // The flag sits in an object shared by all tests. TearDown also runs after a failed assertion,
  // so it cannot leak into the next test.
  void TearDown() override { DeskTop.bExportingToTerminal = false; }
};

// While a label goes to the keyboard terminal, the printer fills in the fields it is to ask for.
TEST_P(TerminalExport, GivesThePrinterItsReference) {
  const ExportCase& c = GetParam();
  TPromptVar var(nullptr, c.id);
  var.InputType = c.inputType;
  var.DefaultType = c.fixedDefault ? TPromptVar::kFixedDefault : 0;
  var.CurrentValue = TVoraContents("value");
  DeskTop.bExportingToTerminal = c.exporting;
  TVoraContents out;
  ASSERT_EQ(var.GetCurrentValue(out, nullptr, c.asData), 0);
  EXPECT_EQ(out.GetNarrow(), QByteArray(c.printed));
}

// The reference is two escape characters, '#', the number of ID digits in three places, and the ID
// filled up to at least three digits. ID 7 gives "003" and "007"; ID 1234 gives "004" and "1234".
// Fixed prompts, printer clocks and function outputs keep their value, as does a caller that asks
// for the data.
INSTANTIATE_TEST_SUITE_P(
    TVar, TerminalExport,
    ::testing::Values(ExportCase{"Prompted", InputPrompted, 7, false, false, true, "\x1b\x1b#003007"},
                      ExportCase{"NotExporting", InputPrompted, 7, false, false, false, "value"},
                      ExportCase{"AskedForData", InputPrompted, 7, false, true, true, "value"},
                      ExportCase{"FixedPromptKeepsItsValue", InputPrompted, 7, true, false, true, "value"},
                      ExportCase{"ComputerClock", InputComputerClock, 12, false, false, true, "\x1b\x1b#003012"},
                      ExportCase{"PrinterClock", InputPrinterClock, 12, false, false, true, "value"},
                      ExportCase{"FunctionOutput", InputFunctionOutput, 12, false, false, true, "value"},
                      ExportCase{"DatabaseField", InputDatabaseField, 3, false, false, true, "\x1b\x1b#003003"},
                      ExportCase{"FourDigitID", InputPrompted, 1234, false, false, true, "\x1b\x1b#0041234"}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.name); });

// The objects that show a variable decide whether the printer fills it in.
TEST(TVar, TerminalExportAsksTheObjectsThatShowTheVariable) {
  struct Case {
    const char* name;
    bool printerElement;
    bool fixedElement;
    bool asSecondVariable;
    const char* printed;
  };
  const Case cases[] = {
      {"printer font", true, false, false, "\x1b\x1b#003007"},
      {"drawn by the program", false, false, false, "value"},
      {"fixed flag without a fixed default", true, true, false, "\x1b\x1b#003007"},
      {"second variable of another object", true, false, true, "value"},
  };
  for (const Case& c : cases) {
    TLabel label;
    TVar* var = links::AddVar(label, 7, InputPrompted);
    var->CurrentValue = TVoraContents("value");
    TObject* object = links::AddObject(label, var, c.printerElement);
    object->bPrinterVariable = c.fixedElement;
    // The variable is now also the second variable of another object, and that alone makes the
    // printed text fall back to the value.
    if (c.asSecondVariable)
      links::AddObject(label, nullptr)->SetSecondVariable(var);
    DeskTop.bExportingToTerminal = true;
    TVoraContents out;
    // A plain TEST has no TearDown, so the flag is reset right after the call. An EXPECT that
    // fails carries on to that reset, where an ASSERT would return before it.
    EXPECT_EQ(var->GetCurrentValue(out, object, false), 0) << c.name;
    DeskTop.bExportingToTerminal = false;
    EXPECT_EQ(out.GetNarrow(), QByteArray(c.printed)) << c.name;
  }
}

TEST(TVar, SamplesOfQuestionMarks) {
  TVar single(nullptr, 1);
  single.Length = 4;
  TVoraContents out;
  // Without a value to show, the sample has one question mark for each character of Length.
  single.GetUnknownValue(out, false, false);
  EXPECT_EQ(out.GetNarrow(), "????");

  TVar lines(nullptr, 2);
  lines.bMultiLine = true;
  lines.bBreakLines = false;
  lines.Length = 14;
  lines.nLineLength = 5;
  lines.nLines = 3;
  lines.Prefix = TVoraContents("P");
  lines.GetUnknownValue(out, false, false);
  // The width shrunk by the prefix carries over to the following lines.
  EXPECT_EQ(out.GetNarrow(), "P????\r\n????");

  lines.LastSetValue = TVoraContents("shown");
  lines.bMultiLine = false;
  // The last argument asks for the value set most recently in place of question marks. The prefix
  // is still put in front.
  lines.GetUnknownValue(out, false, true);
  EXPECT_EQ(out.GetNarrow(), "Pshown");
}

// During an update the value is cut to Length and goes to LastSetValue alone, so "ABCDE" is
// displayed as "ABC" while CurrentValue stays empty.
TEST(TVar, WhileTheLabelUpdatesValuesAreOnlyShown) {
  TLabel label;
  TVar var(&label, 1);
  var.Length = 3;
  label.SetUpdateFlag(true);
  TVoraContents value("ABCDE");
  EXPECT_EQ(var.SetCurrentValue(value), 0);
  EXPECT_EQ(var.LastSetValue.GetNarrow(), "ABC");
  EXPECT_TRUE(var.CurrentValue.IsEmpty());
}

TEST_F(Checks, OutOfLimitsPrintsTheSample) {
  TVar var(nullptr, 1);
  var.Length = 2;
  var.HasMaxValue = true;
  var.MaxValue = TVoraContents("5");
  // Assigning the field directly skips the checks of SetValue, which is how a value above the
  // maximum gets as far as printing.
  var.CurrentValue = TVoraContents("9");
  TVoraContents out;
  // A leftover entry shows that the call empties the queue before adding its own; otherwise the
  // count below would be 2.
  ExtVoraError.AddError(1, "stale");
  EXPECT_EQ(var.GetCurrentValue(out, nullptr, false), VarOutOfLimits);
  EXPECT_EQ(out.GetNarrow(), "??");
  int id = 0;
  TVoraContents detail;
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, 15002);
  EXPECT_EQ(detail.GetNarrow(), "MaxValue=5\r\nCurrentValue=9");
}

TEST(TVar, FloatingPointValues) {
  EXPECT_DOUBLE_EQ(GetFPValue(TVoraContents("12.50")), 12.5);
  EXPECT_DOUBLE_EQ(GetFPValue(TVoraContents("-0.25")), -0.25);
  // Text without a number gives 0, so the result alone does not tell it from a real zero.
  EXPECT_DOUBLE_EQ(GetFPValue(TVoraContents("none")), 0.0);
  // The whole number, grouping and all decimals.
  EXPECT_DOUBLE_EQ(GetFPValue(TVoraContents("1.23456")), 1.23456);
  EXPECT_DOUBLE_EQ(GetFPValue(TVoraContents("1,234.5")), 1234.5);
  EXPECT_DOUBLE_EQ(GetFPValue(TVoraContents("-12,345,678.125")), -12345678.125);
  TVar var(nullptr, 1);
  TVoraContents value("3.75");
  ASSERT_EQ(var.SetFPValue(value), 0);
  EXPECT_DOUBLE_EQ(var.GetFPValue(), 3.75);
}

// Number and money variables read and write their values through their own pictures.
TEST(TVar, FloatingPointValuesPassThroughTheNumberPicture) {
  // The shown values carry separators and a symbol that a plain number scan would stop at.
  const std::pair<int, const char*> cases[] = {{PictureFloat, "1,234.50"}, {PictureMoney, "$1,234.50"}};
  for (const auto& [type, shown] : cases) {
    TVar var(nullptr, 1);
    // The type has to be set first, since it decides which class of picture the variable holds.
    // The texts and symbols set below belong to those pictures.
    var.Set_PictureType(type);
    var.InputPicture->Picture = QStringLiteral("###,###.##");
    var.OutputPicture->Picture = QStringLiteral("###,###.##");
    // The cast succeeds for the money type only. The output picture must then be of the same
    // class, and the reference cast would throw if it were not.
    if (auto* money = dynamic_cast<TMoneyPicture*>(var.InputPicture.get())) {
      money->CurrencySymbol = QStringLiteral("$");
      dynamic_cast<TMoneyPicture&>(*var.OutputPicture).CurrencySymbol = QStringLiteral("$");
    }
    // The plain "1234.5" goes in, and the output picture adds the separator, the second decimal
    // and, for money, the symbol. Reading it back has to undo all three.
    TVoraContents value("1234.5");
    ASSERT_EQ(var.SetFPValue(value), 0) << type;
    EXPECT_EQ(var.GetValue().GetNarrow(), shown) << type;
    EXPECT_DOUBLE_EQ(var.GetFPValue(), 1234.5) << type;
    // More decimals than two: the variable gives all that its picture holds.
    var.InputPicture->Picture = QStringLiteral("###,###.#####");
    var.OutputPicture->Picture = QStringLiteral("###,###.#####");
    // Five decimals match the five places of the new pictures, so none may be lost on the way
    // through.
    TVoraContents precise("1234.56789");
    ASSERT_EQ(var.SetCurrentValue(precise), 0) << type;
    EXPECT_DOUBLE_EQ(var.GetFPValue(), 1234.56789) << type;
  }
}

}  // namespace
