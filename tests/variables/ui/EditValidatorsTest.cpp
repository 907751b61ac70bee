// The validators that pictures put on edit controls, on real line edits: what typing keeps, what
// it refuses, what auto-fill completes and what a refused final text reports.
#include "support/ErrorServerSandbox.h"
#include "variables/TBinaryPicture.h"
#include "variables/TDatePicture.h"
#include "variables/TListPicture.h"
#include "variables/TMoneyPicture.h"
#include "variables/TTimePicture.h"
#include "variables/ui/EditValidators.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds a picture of the wanted kind, lets SetupEditControl put the matching validator on a
// QLineEdit, and checks the validator's answer together with what the edit then holds. The typing
// cases run through one parameterised test, which asks the validator directly first and then
// inserts the same text. Separate tests cover completion from a list, a picture that installs no
// validator, and the message id that each validator class reports.
std::unique_ptr<TPicture> PictureOf(int type, const char* text) {
  std::unique_ptr<TPicture> picture;
  switch (type) {
  case PictureDate: picture = std::make_unique<TDatePicture>(); break;
  case PictureTime: picture = std::make_unique<TTimePicture>(); break;
  case PictureFloat: picture = std::make_unique<TFPPicture>(); break;
  case PictureMoney: {
    auto money = std::make_unique<TMoneyPicture>();
    money->CurrencySymbol = QStringLiteral("EUR");
    money->Placement = TMoneyPicture::SymbolAfterSpaced;
    picture = std::move(money);
    break;
  }
  case PictureList: picture = std::make_unique<TListPicture>(); break;
  case PictureBinary: picture = std::make_unique<TBinaryPicture>(); break;
  default: picture = std::make_unique<TPicture>(); break;
  }
  picture->Picture = QString::fromLatin1(text);
  return picture;
}

struct TypingCase {
  const char* name;
  int type;
  const char* picture;
  const char* typed;
  // Also decides what the edit must hold after the insert: nothing for Invalid, the typed text for
  // the other two states.
  QValidator::State state;
};

class Typing : public ::testing::TestWithParam<TypingCase> {};

TEST_P(Typing, TheValidatorAnswersAsItsCheck) {
  const TypingCase& c = GetParam();
  auto picture = PictureOf(c.type, c.picture);
  QLineEdit edit;
  // 0 means that the picture has set up the edit; a picture without a validator of its own returns
  // kNotHandled instead.
  ASSERT_EQ(SetupEditControl(edit, *picture), 0);
  ASSERT_NE(edit.validator(), nullptr);
  QString text = QString::fromLatin1(c.typed);
  // validate takes the text and the cursor by reference, so both need variables; the cursor stands
  // at the end, as after typing.
  int pos = static_cast<int>(text.size());
  EXPECT_EQ(edit.validator()->validate(text, pos), c.state);

  // The edit keeps what is not refused and drops what is.
  edit.insert(QString::fromLatin1(c.typed));
  // The text is inserted in one piece, so a refusal drops all of it and the edit stays empty. An
  // Intermediate text stays in the edit but does not count as acceptable input.
  if (c.state == QValidator::Invalid) {
    EXPECT_TRUE(edit.text().isEmpty());
  } else {
    EXPECT_EQ(edit.text(), QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.hasAcceptableInput(), c.state == QValidator::Acceptable);
  }
}

// Intermediate marks text whose characters fit the picture but whose value is not complete or
// possible: "gree" may still become "green", and "29.02.2023" names a day that does not exist. A
// character that the picture has no place for, such as the slash in "29/02", is Invalid at once.
INSTANTIATE_TEST_SUITE_P(
    EditValidators, Typing,
    ::testing::Values(
        TypingCase{"Number", PictureFloat, "###.##", "-12.50", QValidator::Acceptable},
        TypingCase{"NumberWithALetter", PictureFloat, "###.##", "12a", QValidator::Invalid},
        TypingCase{"AmountWithItsSymbol", PictureMoney, "###.##", "12.50 EUR", QValidator::Acceptable},
        TypingCase{"AmountWithAnotherSymbol", PictureMoney, "###.##", "12.50 $", QValidator::Invalid},
        TypingCase{"BinaryItems", PictureBinary, "", "1,255", QValidator::Acceptable},
        TypingCase{"BinaryHex", PictureBinary, "", "0x1F", QValidator::Invalid},
        TypingCase{"ListEntry", PictureList, "red,green,blue", "green", QValidator::Acceptable},
        TypingCase{"ListBeginning", PictureList, "red,green,blue", "gree", QValidator::Intermediate},
        TypingCase{"TwoListEntries", PictureList, "red,green,blue", "red,green", QValidator::Invalid},
        TypingCase{"SingleEntryList", PictureList, "red", "red", QValidator::Acceptable},
        TypingCase{"LeapDay", PictureDate, "DD.MM.YYYY", "29.02.2024", QValidator::Acceptable},
        TypingCase{"NoLeapDay", PictureDate, "DD.MM.YYYY", "29.02.2023", QValidator::Intermediate},
        TypingCase{"DateWithAnotherSeparator", PictureDate, "DD.MM.YYYY", "29/02", QValidator::Invalid},
        TypingCase{"DateWithAHyphen", PictureDate, "DD.MM.YYYY", "29-02", QValidator::Invalid},
        TypingCase{"TimeWithDesignator", PictureTime, "hh:mm {AM,PM}", "10:30 PM", QValidator::Acceptable},
        TypingCase{"DesignatorCharactersBeforeTheSpace", PictureTime, "hh:mm {AM,PM}", "10:30PM",
                   QValidator::Acceptable},
        TypingCase{"TimeWithALetterOutsideTheDesignators", PictureTime, "hh:mm {AM,PM}", "10:3x",
                   QValidator::Invalid},
        TypingCase{"ImpossibleTime", PictureTime, "HH:mm", "25:00", QValidator::Intermediate}),
    [](const ::testing::TestParamInfo<TypingCase>& info) { return std::string(info.param.name); });

// Completion needs exactly one entry that begins with the typed text: "r" leads only to "red",
// while "gr" fits both "green" and "grey".
TEST(EditValidators, AutoFillCompletesTheOnlyEntryBegun) {
  TListPicture picture;
  picture.Picture = QStringLiteral("red,green,grey");
  picture.bAutoFill = true;
  QLineEdit edit;
  ASSERT_EQ(SetupEditControl(edit, picture), 0);
  edit.insert(QStringLiteral("r"));
  EXPECT_EQ(edit.text(), QStringLiteral("red"));
  EXPECT_TRUE(edit.hasAcceptableInput());

  // Two entries begin so: the text stays as typed until it is one of them.
  edit.clear();
  edit.insert(QStringLiteral("gr"));
  EXPECT_EQ(edit.text(), QStringLiteral("gr"));
  EXPECT_FALSE(edit.hasAcceptableInput());
  QString text = QStringLiteral("gree");
  // Called directly, fixup shows the completion apart from typing: "gree" rules out "grey", so
  // "green" is the one entry left.
  edit.validator()->fixup(text);
  EXPECT_EQ(text, QStringLiteral("green"));

  // Without auto-fill nothing is completed.
  picture.bAutoFill = false;
  // A second edit is set up after the flag has changed, so its validator comes from a picture
  // without auto-fill.
  QLineEdit plain;
  SetupEditControl(plain, picture);
  plain.insert(QStringLiteral("r"));
  EXPECT_EQ(plain.text(), QStringLiteral("r"));
}

TEST(EditValidators, APlainPictureLeavesTheEditAlone) {
  TPicture plain;
  QLineEdit edit;
  EXPECT_EQ(SetupEditControl(edit, plain), TPicture::kNotHandled);
  EXPECT_EQ(edit.validator(), nullptr);
}

class Refusals : public ::testing::Test, protected ErrorServerSandbox {};

TEST_F(Refusals, EachValidatorReportsItsMessage) {
  // Plain function pointers suffice because Error is static in each of these classes, so no
  // validator object is built.
  const std::pair<void (*)(HWND), int> errors[] = {
      {&TVoraFilterValidator::Error, 32521},
      {&TListValidator::Error, 1152},
      {&TDateValidator::Error, 1057},
      {&TTimeValidator::Error, 1058},
  };
  for (const auto& [error, id] : errors) {
    // Reports pile up in the sandbox across calls; emptied on each turn, the list must hold
    // exactly the one report of this validator.
    reports.clear();
    error(0);
    // Asserted because the next line reads the first report; the id in the message tells which
    // validator failed.
    ASSERT_EQ(reports.size(), 1u) << id;
    EXPECT_EQ(reports[0].id, id);
  }
}

}  // namespace
