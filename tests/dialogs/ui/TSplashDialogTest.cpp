// The splash window: its picture and title, and the status line the start-up fills in.

#include "dialogs/ui/TSplashDialog.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The pixels of the status line that are not its background: the drawn text.
int inkInStatusLine(const QImage& image) {
  int ink = 0;
  for (int y = TSplashDialog::kHeight - TSplashDialog::kStatusHeight; y < TSplashDialog::kHeight; ++y)
    for (int x = 0; x < TSplashDialog::kWidth; ++x)
      ink += qGray(image.pixel(x, y)) < 100;
  return ink;
}

TEST(TSplashDialog, ShowsThePictureTitleAndTheStatusText) {
  TSplashDialog splash;
  splash.show();
  const QImage before = splash.grab().toImage();
  ASSERT_EQ(before.size(), QSize(TSplashDialog::kWidth, TSplashDialog::kHeight));
  EXPECT_EQ(inkInStatusLine(before), 0);
  // The program's picture at the top left differs from the background.
  EXPECT_NE(before.pixelColor(40, 40), before.pixelColor(5, 5));
  // The title is drawn right of the picture.
  int titleInk = 0;
  for (int x = 80; x < TSplashDialog::kWidth - 20; ++x)
    titleInk += qGray(before.pixel(x, 44)) < 100;
  EXPECT_GT(titleInk, 0);

  splash.SetStatusMsg("Reading printers", "Virtual 300 dpi");
  EXPECT_EQ(splash.StatusText(), "Reading printers Virtual 300 dpi");
  EXPECT_GT(inkInStatusLine(splash.grab().toImage()), 20);
  splash.SetStatusMsg("Ready", "");
  EXPECT_EQ(splash.StatusText(), "Ready");
}

}  // namespace
