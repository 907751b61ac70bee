// Design-time samples: the format's sample over a width, and what a variable shows in the normal
// view, in the data view ("Variable View Mode" 1) and during a test print.
#include "core/PrintFlags.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "variables/TFPPicture.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <gtest/gtest.h>

namespace {

// The English module gives the sample word "Variable"; the view mode and the test print are put
// back afterwards.
class Samples : public ::testing::Test {
protected:
  // A fatal failure in SetUp makes GoogleTest skip the test body, so no sample is judged without
  // its word.
  void SetUp() override { ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  void TearDown() override {
    FreeResourceModule();
    DeskTop.nVariableViewMode = 0;
    bTestPrint = false;
  }
};

// For a format other than 0 the set is emptied first and then filled from the first to the last
// code inclusive. Format 0 keeps the set its constructor gives it.
TFormat SampleFormat(int id, int from, int to) {
  TFormat format(id, TVoraContents("test"));
  if (id != 0) {
    format.CharSet = CharacterSet::None();
    for (int code = from; code <= to; ++code)
      format.CharSet.Add(code);
  }
  return format;
}

struct FormatCase {
  const char* name;
  int id;
  int from, to;  // the allowed codes of a format other than 0
  int width;
  int lines;
  bool testPrint;
  bool noSample;
  bool result;
  const char* sample;
};

// The fixture supplies set-up and clean-up while the interface adds the parameter, so both run
// around every case.
class FormatSample : public Samples, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(FormatSample, SpreadsTheWordOrStepsThroughTheCharacters) {
  const FormatCase& c = GetParam();
  bTestPrint = c.testPrint;
  // The old text must be replaced even where the call returns false, as those cases expect an
  // empty result.
  TVoraContents out("stale");
  EXPECT_EQ(SampleFormat(c.id, c.from, c.to).GetUnknownValue(out, c.width, c.lines, c.noSample), c.result);
  EXPECT_EQ(out.GetNarrow(), QByteArray(c.sample));
}

// The word has eight letters and fills width 8 exactly. At width 12 the four spare places are
// split in two, behind the first letter and before the last: 1 + 2 + 6 + 2 + 1. Widths too small
// for the word give marks. A set of digits starts at its second character, 1, and runs on over the
// line break: 123456, then 789012. In the same way A to C gives BCABCABC. Codes 1 to 31 hold
// nothing printable, so the result is false.
INSTANTIATE_TEST_SUITE_P(
    TFormat, FormatSample,
    ::testing::Values(FormatCase{"TheWord", 0, 0, 0, 8, 1, false, false, true, "Variable"},
                      FormatCase{"WiderThanTheWord", 0, 0, 0, 12, 1, false, false, true, "V  ariabl  e"},
                      FormatCase{"OneCharacter", 0, 0, 0, 1, 1, false, false, true, "*"},
                      FormatCase{"TwoCharacters", 0, 0, 0, 2, 2, false, false, true, "<>\r\n<>"},
                      FormatCase{"Marks", 0, 0, 0, 5, 1, false, false, true, "<   >"},
                      FormatCase{"NoWidth", 0, 0, 0, 0, 1, false, false, false, ""},
                      FormatCase{"DigitsRefuseTheMarks", 1, '0', '9', 2, 1, false, false, true, "12"},
                      FormatCase{"DigitsRunOnOverLines", 1, '0', '9', 6, 2, false, false, true,
                                 "123456\r\n789012"},
                      FormatCase{"TestPrintStartsAtA", 0, 0, 0, 3, 1, true, false, true, "ABC"},
                      FormatCase{"NoSampleAsked", 1, 'A', 'C', 8, 1, false, true, true, "BCABCABC"},
                      FormatCase{"NothingPrintable", 1, 1, 31, 4, 1, false, false, false, ""}),
    [](const ::testing::TestParamInfo<FormatCase>& info) { return std::string(info.param.name); });

struct ViewCase {
  const char* name;
  int viewMode;
  bool testPrint;
  bool preview;
  bool numberPicture;
  // Stored as LastSetValue below; the cases show it in the data view and keep it hidden in the
  // normal view.
  const char* lastSet;
  const char* shown;
};

class VariableSample : public Samples, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(VariableSample, FollowsTheViewMode) {
  const ViewCase& c = GetParam();
  // The view mode and the test-print flag are globals, which TearDown sets back.
  DeskTop.nVariableViewMode = c.viewMode;
  bTestPrint = c.testPrint;
  TLabel label;
  label.SetPreviewFlag(c.preview);
  TVar var(&label, 1);
  // Four characters account for the four question marks of the normal view and for the sample
  // 1234.
  var.Length = 4;
  TFormat digits = SampleFormat(1, '0', '9');
  var.Format = &digits;
  if (c.numberPicture) {
    // The type is set before the patterns, so they go into the pictures the variable holds from
    // then on.
    var.Set_PictureType(PictureFloat);
    var.InputPicture->Picture = QStringLiteral("#####.##");
    var.OutputPicture->Picture = QStringLiteral("#####.##");
  }
  var.LastSetValue = TVoraContents(c.lastSet);
  TVoraContents out;
  var.GetUnknownValue(out, false, false);
  EXPECT_EQ(out.GetNarrow(), QByteArray(c.shown));
}

// A number picture shows its own pattern in the normal view. In the data view or a test print its
// places are filled with counting digits: #####.## takes five before the point and two after it,
// 12345.67. In a preview of the data view, a variable without a value stays empty.
INSTANTIATE_TEST_SUITE_P(
    TVar, VariableSample,
    ::testing::Values(ViewCase{"NormalView", 0, false, false, false, "", "????"},
                      ViewCase{"NormalViewHidesTheLastValue", 0, false, false, false, "42", "????"},
                      ViewCase{"DataViewFormatSample", 1, false, false, false, "", "1234"},
                      ViewCase{"DataViewLastValue", 1, false, false, false, "42", "42"},
                      ViewCase{"DataViewPreviewIsEmpty", 1, false, true, false, "", ""},
                      ViewCase{"NormalViewNumberPicture", 0, false, false, true, "", "#####.##"},
                      ViewCase{"DataViewNumberSample", 1, false, false, true, "", "12345.67"},
                      ViewCase{"TestPrintNumberSample", 0, true, false, true, "", "12345.67"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

}  // namespace
