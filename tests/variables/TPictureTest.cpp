/*
 * Checks the pictures that shape values, from the plain TPicture to the date, time and money
 * kinds. A plain picture hands comparing and formatting back to its caller, and a saved picture
 * needs its type read before Load. The fixture PrinterClockPictures replaces the global formats
 * and default pictures, then binds a label to a printer with a clock. Its tests turn on whether
 * pictures come from that printer or from DefPictures.
 */
#include "variables/TPicture.h"

#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "platform/ByteStream.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TDatePicture.h"
#include "variables/TDefPicture.h"
#include "variables/TFormat.h"
#include "variables/TMoneyPicture.h"
#include "variables/TTimePicture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(TPicture, PlainPictureAcceptsAndCopiesEveryValue) {
  TPicture plain;
  EXPECT_EQ(plain.Type, PicturePlain);
  EXPECT_TRUE(plain.StringOK(TVoraContents("anything")));
  TVoraContents out;
  EXPECT_EQ(plain.SetOutputValue(TVoraContents("12 ab"), out, nullptr), 0);
  EXPECT_EQ(out.GetNarrow(), QByteArray("12 ab"));
  TVoraContents a("1"), b("2");
  EXPECT_EQ(plain.CompareValues(a, b), TPicture::kNotHandled);
  // Set beforehand so that the check below shows FormatValue clearing the flag even when it
  // handles nothing.
  plain.bValueParsed = true;
  EXPECT_EQ(plain.FormatValue(a, out), TPicture::kNotHandled);
  EXPECT_FALSE(plain.bValueParsed);
}

TEST(TPicture, RecordReadsBackTextAndFlagAfterTheType) {
  TPicture saved;
  saved.Type = PictureTime;
  saved.Picture = QString::fromUtf8("HH:mm{vorm.,nachm.}");
  saved.bAutoFill = true;
  auto bytes = std::make_shared<QByteArray>();
  {
    MemoryByteOutput output(bytes);
    TIO io(nullptr, &output);
    ASSERT_TRUE(saved.Save(io, false));
  }
  MemoryByteInput input(*bytes);
  TIO io(&input, nullptr);
  int type = 0;
  // Save writes the type first but Load starts after it. Without this read, Load would take the
  // type for the start of its own data.
  io.Read(type);
  EXPECT_EQ(type, PictureTime);
  TPicture loaded;
  ASSERT_TRUE(loaded.Load(io));
  EXPECT_EQ(loaded.Picture, saved.Picture);
  EXPECT_TRUE(loaded.bAutoFill);
}

// Date and time pictures on a label whose printer has a clock of its own (the shipped Thermal 300:
// time formats "HH:mm:ss", "HH:mm", "hh:mm{AM,PM}", date formats "DD.MM.YY", "MM/DD/YY", "JJJ").
class PrinterClockPictures : public ::testing::Test {
protected:
  PrinterClockPictures() {
    // The tests compare whole lists, so both globals are swapped out and filled with known
    // entries.
    savedFormats.swap(GlobFormats);
    AddFormat(GlobFormats, std::make_unique<TFormat>(TFormat::kDateFormat, TVoraContents("Date")));
    savedPictures.swap(DefPictures);
    // The last member marks a picture for output only, here YYYY-MM-DD.
    DefPictures = {{PictureDate, "DD.MM.YY", false}, {PictureDate, "DD.MM.YYYY", false},
                   {PictureDate, "YYYY-MM-DD", true}, {PictureTime, "HH:mm", false}};
    label = std::make_unique<TLabel>();
    printers.bind(label->GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
    date.Picture = QStringLiteral("DD.MM.YYYY");
  }
  ~PrinterClockPictures() override {
    // Members are destroyed after this body, so without the reset the label would outlive the
    // formats and pictures it was made with.
    label.reset();
    savedFormats.swap(GlobFormats);
    savedPictures.swap(DefPictures);
  }

  ShippedLabelPrinters printers;
  TFormats savedFormats;
  std::vector<TDefPicture> savedPictures;
  std::unique_ptr<TLabel> label;
  TDatePicture date;
};

TEST_F(PrinterClockPictures, ListsOfferThePrintersFormatsOnlyForItsClock) {
  QStringList list;
  // The second argument asks for the printer's clock; the last admits output-only default
  // pictures.
  date.FillComboBoxData(list, true, label.get(), true);
  EXPECT_EQ(list, QStringList({"DD.MM.YY", "MM/DD/YY", "JJJ"}));
  TTimePicture time;
  time.Picture = QStringLiteral("HH:mm");
  // The false at the end does not shorten the printer's own formats.
  time.FillComboBoxData(list, true, label.get(), false);
  EXPECT_EQ(list, QStringList({"HH:mm:ss", "HH:mm", "hh:mm{AM,PM}"}));
  // Without a label, or for the computer's clock, the default pictures; output-only ones on request.
  date.FillComboBoxData(list, true, nullptr, true);
  EXPECT_EQ(list, QStringList({"DD.MM.YY", "DD.MM.YYYY", "YYYY-MM-DD"}));
  date.FillComboBoxData(list, false, label.get(), false);
  EXPECT_EQ(list, QStringList({"DD.MM.YY", "DD.MM.YYYY"}));
}

TEST_F(PrinterClockPictures, ThePrinterPrintsOnlyItsOwnFormats) {
  // Case is ignored: "jjj" matches the printer's "JJJ".
  EXPECT_TRUE(date.IsHWPictureValid("jjj", label.get()));
  EXPECT_FALSE(date.IsHWPictureValid("DD.MM.YYYY", label.get()));
  EXPECT_TRUE(date.IsHWPictureValid("DD.MM.YYYY", nullptr));
  TMoneyPicture money;
  EXPECT_FALSE(money.IsHWPictureValid(money.Picture, label.get()));
  EXPECT_TRUE(money.IsHWPictureValid(money.Picture, nullptr));
  QStringList formats{"kept"};
  TTimePicture time;
  // The returned number counts the formats found, which replace the entry "kept".
  EXPECT_EQ(time.GetInternalPictures(formats, label.get()), 3);
  EXPECT_EQ(formats.front(), "HH:mm:ss");
  EXPECT_EQ(date.GetInternalPictures(formats, label.get()), 3);
  EXPECT_EQ(formats, QStringList({"DD.MM.YY", "MM/DD/YY", "JJJ"}));
  // The printer has no money formats, so the result is 0 and the list keeps its date formats.
  EXPECT_EQ(money.GetInternalPictures(formats, label.get()), 0);
  EXPECT_EQ(formats, QStringList({"DD.MM.YY", "MM/DD/YY", "JJJ"}));
}

TEST_F(PrinterClockPictures, PicturesThatFitAFormatAndALength) {
  QStringList list{"old"};
  // Of the default date pictures only DD.MM.YY has eight characters; the other two have ten.
  ASSERT_TRUE(date.FillComboBoxDataEx(list, false, label.get(), true, TFormat::kDateFormat, 8));
  EXPECT_EQ(list, QStringList{"DD.MM.YY"});
  EXPECT_EQ(date.Picture, "DD.MM.YYYY");
  // Length 0 sets no limit, and false leaves out the output-only picture.
  ASSERT_TRUE(date.FillComboBoxDataEx(list, false, label.get(), false, TFormat::kDateFormat, 0));
  EXPECT_EQ(list, QStringList({"DD.MM.YY", "DD.MM.YYYY"}));
  // No format has ID 999, so the call fails and leaves the list untouched.
  EXPECT_FALSE(date.FillComboBoxDataEx(list, false, label.get(), true, 999, 0));
  EXPECT_EQ(list, QStringList({"DD.MM.YY", "DD.MM.YYYY"}));
  EXPECT_FALSE(date.FillComboBoxDataEx(list, false, nullptr, true, TFormat::kDateFormat, 0));

  // The printer's date formats have at most 8 characters; the default pictures only count when asked.
  EXPECT_TRUE(date.IsAnyDateTimeFormatSupported(TFormat::kDateFormat, 10, label.get(), false));
  // With true only the printer's formats count, and none of them has the ten characters of
  // DD.MM.YYYY.
  EXPECT_FALSE(date.IsAnyDateTimeFormatSupported(TFormat::kDateFormat, 10, label.get(), true));
  EXPECT_FALSE(date.IsAnyDateTimeFormatSupported(TFormat::kDateFormat, 10, nullptr, false));
  EXPECT_EQ(date.Picture, "DD.MM.YYYY");
}

}  // namespace
