// The downloader server as the program reaches it: the library "libgantrel.so" beside the program,
// loaded by the ProgID registry and called by dispatch id. It shows its window only when the
// program lets servers show windows, over the program's window whose handle it is given.

#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/InProcessHost.h"
#include "platform/WindowHandles.h"
#include "support/DownloaderExport.h"
#include "support/ModalAnswer.h"
#include "support/PseudoTerminal.h"
#include "support/RegistrySandbox.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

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
  qint32 InitAndDownload(HWND owner = 0) {
    AutoObjectPtr downloader = AutoRegistry::Instance().Create("gantrel.Downloader");
    AutoArgs init{AutoVariant(qint32(10)), AutoVariant(qint32(1)), AutoVariant(QString())};
    downloader->Invoke(201, AutoCallKind::Method, init);
    AutoArgs download{AutoVariant(folder.path()), AutoVariant(QStringLiteral("shelf")), AutoVariant(qint32(owner))};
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

// The library carries its own copy of the platform layer; the handle of the program's child window
// is found all the same.
TEST_F(GantrelLibraryTest, TheWindowOpensOverTheWindowOfTheHandleGiven) {
  InProcessHost::SetFormsAllowed(true);
  QWidget main;
  QWidget* client = new QWidget(&main);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QWidget* parent = nullptr;
  ModalAnswer answer("TfMainDLL", [&parent](QWidget& window) {
    parent = window.parentWidget();
    window.close();
  });
  InitAndDownload(WindowHandles::Of(*client));
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(parent, client);
  EXPECT_FALSE(client->testAttribute(Qt::WA_NativeWindow));
}

}  // namespace
