// Edits in which values of variables are typed, set up by the variables on real line edits: the
// format's characters only, line breaks only in multi-line values, the input picture's validator
// first.
#include "variables/TDatePicture.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "variables/ui/EditValidators.h"
#include "variables/ui/ValueLineEdit.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

// Sets up a TVar with a format, line settings and sometimes an input picture, lets it configure a
// QLineEdit through TValueLineEdit, and checks which validator the edit received and how it
// answers. The format's character set is the filter when there is no picture. A last test reads
// the set of a custom sequence directly, without an edit.
TFormat Digits() {
  TFormat digits(3, TVoraContents("Digits"));
  // Starting from the empty set leaves the ten digits as the only members.
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  return digits;
}

struct EditCase {
  const char* name;
  int formatID;  // -1: no format
  bool multiLine;
  int lines;
  bool wordWrap;
  bool breakLines;
  const char* typed;
  QValidator::State state;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of EditCase; failures
// then show the case's name instead of its raw bytes.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class VariableEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(VariableEdit, AcceptsWhatTheVariableTakes) {
  const EditCase& c = GetParam();
  TFormat digits = Digits();
  TFormat every(0, TVoraContents("All"));
  TVar var(nullptr, 1);
  // The variable gets the address of a local format, so both formats are declared before it and
  // outlive it. Any id above 0 selects the digits.
  var.Format = c.formatID < 0 ? nullptr : c.formatID == 0 ? &every : &digits;
  var.bMultiLine = c.multiLine;
  var.nLines = c.lines;
  var.bWordWrap = c.wordWrap;
  var.bBreakLines = c.breakLines;
  QLineEdit edit;
  TValueLineEdit valueEdit(edit);
  var.SetupEditControl(valueEdit);
  // The cast gives null for a missing validator as well as for one of another class, so this also
  // guards the call below.
  ASSERT_NE(dynamic_cast<const TVoraFilterValidator*>(edit.validator()), nullptr);
  QString text = QString::fromLatin1(c.typed);
  int pos = static_cast<int>(text.size());
  EXPECT_EQ(edit.validator()->validate(text, pos), c.state);
}

// Line breaks depend on the variable and not on the format: "12\r\n34" passes in multi-line digits
// although the set holds no CR or LF, while "ab\r\ncd" fails in a single line even with the format
// of all characters.
INSTANTIATE_TEST_SUITE_P(
    Variables, VariableEdit,
    ::testing::Values(EditCase{"Digits", 3, false, 1, false, true, "0123", QValidator::Acceptable},
                      EditCase{"LetterInDigits", 3, false, 1, false, true, "12A", QValidator::Invalid},
                      EditCase{"BreakInOneLine", 0, false, 1, false, true, "ab\r\ncd", QValidator::Invalid},
                      EditCase{"BreakInWrappedLines", 0, true, 3, true, false, "ab\r\ncd", QValidator::Acceptable},
                      EditCase{"BreakInLinesOfDigits", 3, true, 3, false, false, "12\r\n34", QValidator::Acceptable},
                      EditCase{"LetterInLinesOfDigits", 3, true, 3, false, false, "12\r\nA", QValidator::Invalid},
                      EditCase{"NoFormatOneLine", -1, false, 1, false, true, "a\x01\xe9", QValidator::Acceptable},
                      EditCase{"NoFormatBreakInOneLine", -1, false, 1, false, true, "a\nb", QValidator::Invalid},
                      EditCase{"NoFormatBreakInLines", -1, true, 2, true, false, "a\r\nb", QValidator::Acceptable}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

// The variable has both a digits format and a date picture; the edit must receive the picture's
// date validator, not the format's filter.
TEST(VariableEdit, TheInputPictureValidatesFirst) {
  TFormat digits = Digits();
  TVar var(nullptr, 1);
  var.Format = &digits;
  var.Set_PictureType(PictureDate);
  var.InputPicture->Picture = QStringLiteral("DD.MM.YYYY");
  QLineEdit edit;
  TValueLineEdit valueEdit(edit);
  var.SetupEditControl(valueEdit);
  EXPECT_NE(dynamic_cast<const TDateValidator*>(edit.validator()), nullptr);
}

TEST(VariableEdit, ACustomSequenceTakesItsOwnCharacters) {
  TFormat custom(500, TVoraContents("Custom"));
  custom.Sequence = "XYZ";
  // The whole list of codes is compared, so with false passed the set may hold no line break codes
  // either.
  const CharacterSet set = custom.EditCharacters(false);
  EXPECT_EQ(set.Codes(), (std::vector<int>{'X', 'Y', 'Z'}));
}

}  // namespace
