// The clip-art gallery reached from another process over a private session bus: a client
// (tandrel_bus_client) creates "pondrel.ClipArtBrowser" through the designer's automation server,
// calls Init and Open; the gallery opens in this process, where the test picks a picture, and the
// client gets 1 and the picture's path back.
#include "support/ClipArtFolder.h"
#include "support/ServerOverBus.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GalleryOverBusTest : public ServerOverBus {
protected:
  void SetUp() override {
    ServerOverBus::SetUp();
    clipArt.AddPicture("animals/cat.png", QSize(40, 30));
  }

  ClipArtFolder clipArt;
};

TEST_F(GalleryOverBusTest, AClientProcessGetsThePicturePickedInTheGallery) {
  GalleryAnswer answer([](QWidget& gallery) {
    GalleryAnswer::ChooseCategory(gallery, "Animals");
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery).value(0), Qt::LeftButton);
    QTest::mouseClick(gallery.findChild<QPushButton*>("bOK"), Qt::LeftButton);
  });
  const ClientRun run = RunClient({"pondrel.ClipArtBrowser", "Init:1|10|" + clipArt.Root(), "Open:0|"});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(run.output, QStringLiteral("result=1\n0=0\n1=%1/animals/cat.png\n").arg(clipArt.Root()))
      << run.output.toStdString();
}

}  // namespace
