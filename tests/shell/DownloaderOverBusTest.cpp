// The keyboard-terminal downloader reached from another process over a private session bus: a client
// (tandrel_bus_client) creates "gantrel.Downloader" through the designer's automation server and calls
// Init and Download; the downloader's window opens in this process, where the test presses Download,
// which sends the terminal files over a pseudo-terminal, then Close, and the client gets 1.
#include "support/DownloaderExport.h"
#include "support/ModalAnswer.h"
#include "support/PseudoTerminal.h"
#include "support/ServerOverBus.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class DownloaderOverBusTest : public ServerOverBus {
protected:
  QTemporaryDir folder;
  PseudoTerminal line;
};

TEST_F(DownloaderOverBusTest, AClientProcessGets1AfterADownloadAndClose) {
  ASSERT_TRUE(line.IsOpen());
  key(RegistryRoot::CurrentUser, DownloaderExport::kSettingsKey)
      .setValue("COM1", RegistryValue::fromString(line.SlaveName()));
  ASSERT_TRUE(DownloaderExport::WriteExport(folder.path(), QStringLiteral("shelf"), "^XA", "^XA"));
  ModalAnswer answer("TfMainDLL", [](QWidget& window) {
    QTest::mouseClick(window.findChild<QPushButton*>("btnDownload"), Qt::LeftButton);
    auto* close = window.findChild<QPushButton*>("bCancle");
    EXPECT_EQ(close->text(), "&Close");
    QTest::mouseClick(close, Qt::LeftButton);
  });
  const ClientRun run = RunClient({"gantrel.Downloader", "Init:10|1|", "Download:" + folder.path() + "|shelf|0"});
  EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(run.output, QStringLiteral("result=1\n0=%1\n1=shelf\n2=0\n").arg(folder.path())) << run.output.toStdString();
  const QByteArray sent = line.ReadAll();
  EXPECT_TRUE(sent.startsWith("DOWNLOAD \"SHELF.BAS\"\r\n"));
  EXPECT_TRUE(sent.contains("EOP\r\nDOWNLOAD \"SHELF.DAT\",3,^XA"));
}

}  // namespace
