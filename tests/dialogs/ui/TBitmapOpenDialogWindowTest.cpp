// The picture open dialog's way into the clip-art gallery: the real gallery library, loaded as the
// program loads it, answered through its window; the dialog offscreen, driven by clicks.

#include "core/RunLog.h"
#include "dialogs/ui/TBitmapOpenDialogWindow.h"
#include "platform/InProcessHost.h"
#include "platform/Registry.h"
#include "support/ClipArtFolder.h"
#include "support/ErrorServerSandbox.h"
#include "support/RegistrySandbox.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The dialog is a member, so each test gets a new one, built before SetUp has written the install
// folder to the registry.
class TBitmapOpenDialogWindowTest : public RegistrySandbox, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    // The library runs in this process and has to show its window here; TearDown withdraws the
    // permission.
    InProcessHost::SetFormsAllowed(true);
    savedLog = LogFileName;
    // The run log goes to a temporary folder, where RunLog can read it; the program's own file
    // name comes back in TearDown.
    LogFileName = QDir(logs.path()).filePath("run.log");
    clipArt.AddPicture("animals/cat.png", QSize(40, 30));
    // Makes the temporary folder the installed program's, below which InstallClipArt links the
    // pictures.
    key(RegistryRoot::LocalMachine, "SOFTWARE\\Quendal\\Corvane\\5.0")
        .setValue("DESTINATION", RegistryValue::fromString(install.path()));
  }
  void TearDown() override {
    LogFileName = savedLog;
    InProcessHost::SetFormsAllowed(false);
    RegistrySandbox::TearDown();
  }
  // The clip art installed below the install folder.
  void InstallClipArt() { ASSERT_TRUE(QFile::link(clipArt.Root(), QDir(install.path()).filePath("ClipArt"))); }
  void ClickGallery() {
    QTest::mouseClick(dialog.findChild<QPushButton*>("Button106"), Qt::LeftButton);
    // Handles whatever the click has left queued before the test looks at the result.
    QCoreApplication::processEvents();
  }
  QByteArray RunLog() const {
    QFile file(LogFileName);
    // A log that was never written reads as empty, so counting in it gives 0.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir install, logs;
  ClipArtFolder clipArt;
  QString savedLog;
  TBitmapOpenDialogWindow dialog{nullptr, "Pictures|*.png;*.bmp", QDir::tempPath()};
};

TEST_F(TBitmapOpenDialogWindowTest, APictureChosenInTheGalleryClosesTheDialogWithIt) {
  InstallClipArt();
  dialog.show();
  // The answer must be set up before the click, because the gallery is answered while the click is
  // being handled.
  GalleryAnswer answer([](QWidget& gallery) {
    GalleryAnswer::ChooseCategory(gallery, "Animals");
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery).value(0), Qt::LeftButton);
    QTest::mouseClick(gallery.findChild<QPushButton*>("bOK"), Qt::LeftButton);
  });
  ClickGallery();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_FALSE(dialog.isVisible());
  // The path runs through the link below the install folder, not through the clip-art folder's own
  // place.
  EXPECT_EQ(dialog.selectedFiles(), QStringList({install.path() + "/ClipArt/animals/cat.png"}));
}

TEST_F(TBitmapOpenDialogWindowTest, ACancelledGalleryLeavesTheDialogOpen) {
  InstallClipArt();
  dialog.show();
  GalleryAnswer answer([](QWidget& gallery) { QTest::mouseClick(gallery.findChild<QPushButton*>("Button2"), Qt::LeftButton); });
  ClickGallery();
  // Proves that the gallery did appear; without this, a dialog left open would say little.
  EXPECT_TRUE(answer.Answered());
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_TRUE(reports.empty());
}

TEST_F(TBitmapOpenDialogWindowTest, AMissingCatalogueIsReportedAndTheGalleryNotShown) {
  dialog.show();
  // InstallClipArt is left out here, so there is no catalogue. Should the gallery appear all the
  // same, it is closed and Answered tells of it.
  GalleryAnswer never([](QWidget& gallery) { gallery.close(); });
  ClickGallery();
  EXPECT_FALSE(never.Answered());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TBitmapOpenDialog::kCatalogueMissing);
  EXPECT_TRUE(reports[0].details.contains("ProductName=Corvane")) << reports[0].details.toStdString();
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(TBitmapOpenDialogWindowTest, ABindFailureIsLoggedOnceAndCallsNothing) {
  InstallClipArt();
  // Taking the server out of the registry makes the binding fail although the clip art is there.
  AutoRegistry::Instance().Unregister("pondrel.ClipArtBrowser");
  dialog.show();
  GalleryAnswer never([](QWidget& gallery) { gallery.close(); });
  ClickGallery();
  // Registered again before the checks, so that the following tests find the server.
  RegisterOutsideServers(AutoRegistry::Instance());
  EXPECT_FALSE(never.Answered());
  EXPECT_TRUE(reports.empty());
  // Unlike a missing catalogue, this failure is not reported to the user; it leaves exactly one
  // line in the log.
  EXPECT_EQ(RunLog().count(".....Bind error for pondrel.ClipArtBrowser: "), 1);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
