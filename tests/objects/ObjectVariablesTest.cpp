/*
 * Checks how a value is laid into a format mask and how a label object is tied to a variable. The
 * mask tests call FormatMaskedValue alone. The linking tests add a variable through links::AddVar
 * and an object through add, join the two and look at the use count, the undo count and the errors
 * left in ExtVoraError. Formats are local variables whose addresses go into the label's list, so a
 * test that puts them there takes them out before it ends.
 */
#include "support/ObjectFixture.h"

#include "core/TExtVoraError.h"
#include "objects/FormatMaskedValue.h"
#include "support/LabelLinks.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

namespace {

struct MaskCase {
  const char* name;
  const char* value;
  const char* mask;
  const char* result;
};

class MaskedValue : public ::testing::TestWithParam<MaskCase> {};

TEST_P(MaskedValue, LaysTheValueIntoTheMask) {
  const MaskCase& c = GetParam();
  EXPECT_EQ(FormatMaskedValue(TVoraContents(c.value), QString::fromLatin1(c.mask), '*').GetNarrow(),
            QByteArray(c.result));
}

// Characters fill the '*' places from left to right and the other mask characters are copied. With
// "12345" in "(**) ***-**" the last two places get nothing and vanish, but the "-" before them
// stays. Characters left over when the mask ends are appended, as "567890" is after "12-34".
INSTANTIATE_TEST_SUITE_P(
    ObjectVariables, MaskedValue,
    ::testing::Values(MaskCase{"ShortValueDropsTheLeftOverPlaces", "12345", "(**) ***-**", "(12) 345-"},
                      MaskCase{"LongValueRunsOnAtTheEnd", "1234567890", "**-**", "12-34567890"},
                      MaskCase{"EmptyValueKeepsOnlyTheLiterals", "", "(**) ***", "() "},
                      MaskCase{"MaskWithoutPlaces", "12", "ab", "ab12"}),
    [](const auto& info) { return std::string(info.param.name); });

using ObjectVariables = ObjectFixture;

TEST_F(ObjectVariables, AWideValueGivesAWideResult) {
  const TVoraContents result = FormatMaskedValue(TVoraContents(QStringLiteral("\u00e912")), "*-**", '*');
  EXPECT_TRUE(result.IsWide());
  EXPECT_EQ(result.GetWide(), QStringLiteral("\u00e9-12"));
}

// The sample runs through the format's characters from '1' and wraps from '9' to '0'. It is 30
// characters long although the variable's Length is 40.
TEST_F(ObjectVariables, TheFixedSampleOfADigitsFormatStartsAtItsSecondCharacter) {
  TFormat digits(42, TVoraContents("Digits"));
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  label.GetFormats().push_back(&digits);
  TVar* var = links::AddVar(label, 1, InputPrompted);
  var->Length = 40;
  TObject* object = add(TObject::KindText, "T");
  object->SetFormatID(42);
  object->LinkVariable(var);
  EXPECT_EQ(object->GetFixedSample().GetNarrow(), "123456789012345678901234567890");
  object->SetFixed();
  EXPECT_EQ(object->GetVariable(), nullptr);
  EXPECT_EQ(var->UseCount, 0);
  EXPECT_TRUE(object->bNeedsUpdate);
  std::erase(label.GetFormats(), &digits);
}

// Three calls leave three undo records, so the refused call with the unknown number 77 is counted
// as well. Passing -1 means no variable and succeeds.
TEST_F(ObjectVariables, SetVariableLinksACompatibleVariableAndRecordsUndoFirst) {
  TVar* var = links::AddVar(label, 5, InputPrompted);
  TObject* object = add(TObject::KindText, "T");
  EXPECT_EQ(object->SetVariable(-1), 0);
  EXPECT_EQ(object->GetVariable(), nullptr);
  EXPECT_EQ(label.GetUndoCount(), 1);
  EXPECT_EQ(object->SetVariable(77), -1);
  EXPECT_EQ(object->SetVariable(5), 0);
  EXPECT_EQ(object->GetVariable(), var);
  EXPECT_EQ(var->UseCount, 1);
  EXPECT_EQ(label.GetUndoCount(), 3);
}

TEST_F(ObjectVariables, APrinterClockSuitsOnlyTextsAndBarcodes) {
  links::AddVar(label, 3, InputPrinterClock);
  TObject* box = add(TObject::KindRectangle, "Box");
  EXPECT_EQ(box->SetVariable(3), -1);
  int id = 0;
  TVoraContents detail;
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, 15038);
  EXPECT_EQ(box->GetVariable(), nullptr);
}

// With strict checking on, the detail names the variable's format first and the object's format as
// the correct one. With it off, the same pairing is accepted.
TEST_F(ObjectVariables, StrictCheckingWantsTheVariablesFormatInsideTheObjects) {
  TFormat digits(41, TVoraContents("Digits"));
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  TFormat all(43, TVoraContents("All"));
  label.GetFormats().push_back(&digits);
  label.GetFormats().push_back(&all);
  TVar* var = links::AddVar(label, 1, InputPrompted);
  var->bStrictChecking = true;
  var->Format = &all;
  TObject* object = add(TObject::KindText, "T");
  object->SetFormatID(41);
  EXPECT_FALSE(object->IsCompatibleWith(var, false));
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, 15010);
  EXPECT_EQ(detail.GetNarrow(), "FormatName=All\r\nCorrectFormatName=Digits");
  var->Format = &digits;
  EXPECT_TRUE(object->IsCompatibleWith(var, false));
  var->bStrictChecking = false;
  var->Format = &all;
  EXPECT_TRUE(object->IsCompatibleWith(var, false));
  std::erase(label.GetFormats(), &digits);
  std::erase(label.GetFormats(), &all);
}

}  // namespace
