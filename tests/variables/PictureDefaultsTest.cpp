/*
 * Builds each kind of picture with its defaults and compares it with the user's regional settings,
 * read through TKonv. The expected texts are mostly worked out from those settings and not written
 * down, so the tests hold under different regional formats. A second test sets every checked field
 * of a money picture and expects its copy to have them all.
 */
#include "core/TKonv.h"
#include "platform/CodePages.h"
#include "variables/TBinaryPicture.h"
#include "variables/TDatePicture.h"
#include "variables/TListPicture.h"
#include "variables/TMoneyPicture.h"
#include "variables/TTimePicture.h"

#include <gtest/gtest.h>

namespace {

// New pictures take the user's regional formats, in the picture languages.
TEST(PictureDefaults, NewPicturesFollowTheRegionalSettings) {
  const TKonv regional(1);

  TDatePicture date;
  EXPECT_EQ(date.Type, PictureDate);
  EXPECT_EQ(date.Picture, CodePages::toWide(regional.sDatePicture).toUpper());

  TTimePicture time;
  EXPECT_EQ(time.Type, PictureTime);
  EXPECT_TRUE(time.Picture.contains(u':')) << time.Picture.toStdString();
  EXPECT_TRUE(time.Picture.contains(u's', Qt::CaseInsensitive)) << "with seconds";

  TFPPicture number;
  EXPECT_EQ(number.Type, PictureFloat);
  QString text = number.Picture;
  EXPECT_TRUE(number.PictureOK(text, true)) << text.toStdString();
  // The regional leading zero setting decides which digit character is counted. With iDigits 2 the
  // picture must hold 9 + 2 = 11 of them.
  const QChar digit = regional.iLzero == 1 ? u'9' : u'#';
  EXPECT_EQ(number.Picture.count(digit), 9 + regional.iDigits);

  TMoneyPicture money;
  EXPECT_EQ(money.Type, PictureMoney);
  EXPECT_EQ(money.Placement, TMoneyPicture::SymbolBefore);
  // The picture keeps at most kMaxSymbolLength characters of the symbol, so a longer regional
  // symbol is expected cut off.
  EXPECT_EQ(money.CurrencySymbol, CodePages::toWide(regional.sCurrency).left(TMoneyPicture::kMaxSymbolLength));

  EXPECT_TRUE(TListPicture().Picture.isEmpty());
  EXPECT_TRUE(TBinaryPicture().Picture.isEmpty());
}

TEST(PictureDefaults, CopiesKeepTheirKindAndFields) {
  TMoneyPicture money;
  money.Picture = "###.##";
  money.CurrencySymbol = "EUR";
  money.Placement = TMoneyPicture::SymbolAfterSpaced;
  money.bAutoFill = true;
  const TMoneyPicture copy(money);
  EXPECT_EQ(copy.Picture, "###.##");
  EXPECT_EQ(copy.CurrencySymbol, "EUR");
  EXPECT_EQ(copy.Placement, TMoneyPicture::SymbolAfterSpaced);
  EXPECT_TRUE(copy.bAutoFill);
}

}  // namespace
