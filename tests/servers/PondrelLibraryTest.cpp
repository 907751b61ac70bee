// The gallery server as the program reaches it: the library "libpondrel.so" beside the program,
// loaded by the ProgID registry. It shows its window only when the program lets servers show
// windows, and what it logs reaches the program's log.

#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/InProcessHost.h"
#include "platform/PlatformLog.h"
#include "support/ClipArtFolder.h"
#include "support/RegistrySandbox.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class PondrelLibraryTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
    PlatformLog::SetWriter([this](const QByteArray& line) { log << line; });
    clipArt.AddPicture("animals/cat.png", QSize(40, 30));
  }
  void TearDown() override {
    InProcessHost::SetFormsAllowed(false);
    PlatformLog::SetWriter(nullptr);
    RegistrySandbox::TearDown();
  }
  qint32 InitAndOpen(QString& name) {
    AutoObjectPtr browser = AutoRegistry::Instance().Create("pondrel.ClipArtBrowser");
    AutoArgs init{AutoVariant(qint32(1)), AutoVariant(qint32(10)), AutoVariant(clipArt.Root())};
    browser->InvokeByName("Init", AutoCallKind::Method, init);
    AutoArgs open{AutoVariant(qint32(0)), AutoVariant(name)};
    const qint32 result = browser->InvokeByName("Open", AutoCallKind::Method, open).ToLong();
    name = open[1].ToString();
    return result;
  }

  // A second category whose folder lies above the root.
  ClipArtFolder clipArt{"[GROUP0]\nName=R\nnSubGroups=2\nSubGroups=1,2\n[GROUP1]\nName=Animals\nLocation=animals\n"
                        "[GROUP2]\nName=Away\nLocation=..\n"};
  QList<QByteArray> log;
};

TEST_F(PondrelLibraryTest, WithoutWindowsOpenAnswersAsCancel) {
  GalleryAnswer never([](QWidget& gallery) { gallery.close(); });
  QString name = "kept";
  EXPECT_EQ(InitAndOpen(name), 0);
  EXPECT_EQ(name, "kept");
  EXPECT_FALSE(never.Answered());
}

TEST_F(PondrelLibraryTest, TheLibrarysGalleryChoosesAPictureAndLogsToTheProgram) {
  InProcessHost::SetFormsAllowed(true);
  GalleryAnswer answer([](QWidget& gallery) {
    GalleryAnswer::ChooseCategory(gallery, "Away");
    GalleryAnswer::ChooseCategory(gallery, "Animals");
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery).value(0), Qt::LeftButton);
    QTest::mouseClick(gallery.findChild<QPushButton*>("bOK"), Qt::LeftButton);
  });
  QString name;
  EXPECT_EQ(InitAndOpen(name), 1);
  EXPECT_EQ(name, clipArt.Root() + "/animals/cat.png");
  ASSERT_EQ(log.size(), 1);
  EXPECT_TRUE(log[0].contains("not in the clip-art root")) << log[0].constData();
}

}  // namespace
