// The downloader server as the program reaches it: the library "libgantrel.so" beside the program,
// loaded by the ProgID registry and called by dispatch id. It shows its window only when the
// program lets servers show windows.

#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/InProcessHost.h"
#include "support/DownloaderExport.h"
#include "support/ModalAnswer.h"
#include "support/PseudoTerminal.h"
#include "support/RegistrySandbox.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class GantrelLibraryTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    RegisterOutsideServers(AutoRegistry::Instance());
  }
  void TearDown() override {
    InProcessHost::SetFormsAllowed(false);
    RegistrySandbox::TearDown();
  }
  qint32 InitAndDownload() {
    AutoObjectPtr downloader = AutoRegistry::Instance().Create("gantrel.Downloader");
    AutoArgs init{AutoVariant(qint32(10)), AutoVariant(qint32(1)), AutoVariant(QString())};
    downloader->Invoke(201, AutoCallKind::Method, init);
    AutoArgs download{AutoVariant(folder.path()), AutoVariant(QStringLiteral("shelf")), AutoVariant(qint32(0))};
    return downloader->Invoke(1, AutoCallKind::Method, download).ToLong();
  }

  QTemporaryDir folder;
};

TEST_F(GantrelLibraryTest, WithoutWindowsDownloadAnswersAsCancel) {
  ModalAnswer never("TfMainDLL", [](QWidget& window) { window.close(); });
  EXPECT_EQ(InitAndDownload(), 2);
  EXPECT_FALSE(never.Answered());
}

TEST_F(GantrelLibraryTest, DownloadThenCloseAnswers1) {
  InProcessHost::SetFormsAllowed(true);
  PseudoTerminal line;
  ASSERT_TRUE(line.IsOpen());
  key(RegistryRoot::CurrentUser, DownloaderExport::kSettingsKey)
      .setValue("COM1", RegistryValue::fromString(line.SlaveName()));
  ASSERT_TRUE(DownloaderExport::WriteExport(folder.path(), QStringLiteral("shelf"), "^XA", "^XA"));
  ModalAnswer answer("TfMainDLL", [](QWidget& window) {
    QTest::mouseClick(window.findChild<QPushButton*>("btnDownload"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>("bCancle"), Qt::LeftButton);
  });
  EXPECT_EQ(InitAndDownload(), 1);
  EXPECT_TRUE(answer.Answered());
  EXPECT_TRUE(line.ReadAll().contains("EOP\r\nDOWNLOAD \"SHELF.DAT\",3,^XA"));
}

}  // namespace
