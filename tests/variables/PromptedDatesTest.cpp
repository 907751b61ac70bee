// Prompted dates and times in every picture: each valid date of a year and each time of day,
// written in the variable's picture, is taken as it is typed and prints so; a date or time the
// picture cannot read is refused with that reason and the value named, not with a length.
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "support/ErrorServerSandbox.h"
#include "support/ShippedFormats.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct PromptedPictureCase {
  const char* name;
  int pictureType;
  const char* picture;
  const char* invalid;  // a value in the picture's form that is no date or time
};

class PromptedPicture : public ::testing::TestWithParam<PromptedPictureCase>, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    label.UpdateFormats();
    const PromptedPictureCase& c = GetParam();
    var = std::make_unique<TPromptVar>(&label, 1);
    var->LongName = "Given";
    var->InputType = InputPrompted;
    var->Set_FormatID(c.pictureType == PictureDate ? TFormat::kDateFormat : TFormat::kTimeFormat);
    ASSERT_NE(var->Format, nullptr);
    var->Set_PictureType(c.pictureType);
    var->InputPicture->Picture = var->OutputPicture->Picture = QLatin1String(c.picture);
    var->Length = 10;
    bSilentError = true;
  }

  // The value in the variable's own picture.
  TVoraContents written(const PictureValue& value) const {
    TVoraContents text;
    var->OutputPicture->MakeValue(text, value);
    return text;
  }

  // The value is taken and prints as it was typed.
  void expectTaken(const TVoraContents& typed) {
    SCOPED_TRACE(typed.GetWide().toStdString());
    ASSERT_EQ(var->SetValue(typed), 0) << SilentError.sDetailedMessage.toStdString();
    TVoraContents printed;
    ASSERT_EQ(var->GetCurrentValue(printed, nullptr, false), 0);
    EXPECT_EQ(printed.GetWide(), typed.GetWide());
  }

  ShippedFormats shipped;
  TLabel label;
  std::unique_ptr<TPromptVar> var;
};

TEST_P(PromptedPicture, TakesEveryDateOrTimeAndRefusesOthersByName) {
  const PromptedPictureCase& c = GetParam();
  if (c.pictureType == PictureDate) {
    for (QDate day(2026, 1, 1); day.year() == 2026; day = day.addDays(1))
      expectTaken(written(day));
  } else {
    for (int hour = 0; hour < 24; ++hour)
      for (const int minute : {0, 9, 10, 59})
        expectTaken(written(QTime(hour, minute, 59)));
  }

  const TVoraContents kept = var->CurrentValue;
  EXPECT_EQ(var->SetValue(TVoraContents(c.invalid)), VarNotADateOrTime);
  EXPECT_EQ(SilentError.nErrorID, VarNotADateOrTime);
  EXPECT_TRUE(SilentError.sDetailedMessage.contains(QLatin1String(c.invalid))) << SilentError.sDetailedMessage.toStdString();
  EXPECT_EQ(var->CurrentValue, kept);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, PromptedPicture,
    ::testing::Values(
        // Days, months and weeks of one or two digits, names of every length.
        PromptedPictureCase{"DayMonthNameYear", PictureDate, "D MMM YYYY", "31 Feb 2026"},
        PromptedPictureCase{"TwoDigitDayMonthNameYear", PictureDate, "DD MMM YYYY", "30 Feb 2026"},
        PromptedPictureCase{"WeekdayDayMonthYear", PictureDate, "DDDD, D. MMMM YYYY", "Monday, 31. April 2026"},
        PromptedPictureCase{"MonthDayYear", PictureDate, "MMMM D, YYYY", "June 31, 2026"},
        PromptedPictureCase{"NumbersWithoutZeros", PictureDate, "D.M.YYYY", "29.2.2026"},
        // Pictures of a fixed width.
        PromptedPictureCase{"DottedNumbers", PictureDate, "DD.MM.YYYY", "31.11.2026"},
        PromptedPictureCase{"ShortYear", PictureDate, "MM/DD/YY", "02/30/26"},
        PromptedPictureCase{"YearFirst", PictureDate, "YYYY-MM-DD", "2026-09-31"},
        PromptedPictureCase{"DigitsOnly", PictureDate, "YYMMDD", "260431"},
        // Hours of one or two digits, with and without designators.
        PromptedPictureCase{"TwentyFourHours", PictureTime, "HH:mm:ss", "24:10:00"},
        PromptedPictureCase{"TwelveHoursWithSeconds", PictureTime, "hh:mm:ss{AM,PM}", "11:61:00 PM"},
        PromptedPictureCase{"TwelveHoursShort", PictureTime, "h:mm{AM,PM}", "9:75 AM"},
        PromptedPictureCase{"DottedHours", PictureTime, "HH.mm", "12.60"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
