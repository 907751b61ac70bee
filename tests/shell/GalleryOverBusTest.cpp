// The clip-art gallery reached from another process over a private session bus: a client
// (tandrel_gallery_client) creates "pondrel.ClipArtBrowser" through the designer's automation server, calls Init and Open;
// the gallery opens in this process, where the test picks a picture, and the client gets 1 and the
// picture's path back.
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/InProcessHost.h"
#include "shell/AutomationBus.h"
#include "shell/voraApp.h"
#include "support/ClipArtFolder.h"
#include "support/PrivateBus.h"
#include "support/RegistrySandbox.h"

#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class GalleryOverBusTest : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
    keptAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    RegisterOutsideServers(AutoRegistry::Instance());
    InProcessHost::SetFormsAllowed(true);
    // The gallery is the only window here: its closing must not end the test's event loop. A window
    // an earlier test closed may have asked the application to quit, which ends every event loop
    // started afterwards at once; one turn of the application's own loop clears that.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
    clipArt.AddPicture("animals/cat.png", QSize(40, 30));
  }
  void TearDown() override {
    InProcessHost::SetFormsAllowed(false);
    QGuiApplication::setQuitOnLastWindowClosed(true);
    keptAddress.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", keptAddress);
    RegistrySandbox::TearDown();
  }

  PrivateBus bus;
  QByteArray keptAddress;
  ClipArtFolder clipArt;
};

TEST_F(GalleryOverBusTest, AClientProcessGetsThePicturePickedInTheGallery) {
  voraApp application{QStringList()};
  const AutomationBus automation(application);
  ASSERT_TRUE(automation.IsServing()) << automation.WhyNotServing().toStdString();
  GalleryAnswer answer([](QWidget& gallery) {
    GalleryAnswer::ChooseCategory(gallery, "Animals");
    QTest::mouseClick(GalleryAnswer::Thumbnails(gallery).value(0), Qt::LeftButton);
    QTest::mouseClick(gallery.findChild<QPushButton*>("bOK"), Qt::LeftButton);
  });
  QProcess client;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
  client.setProcessEnvironment(environment);
  client.start(QStringLiteral(TANDREL_GALLERY_CLIENT_PATH), {clipArt.Root()});
  ASSERT_TRUE(PrivateBus::RunUntil([&] { return client.state() == QProcess::NotRunning; }, 120));
  const QString output = QString::fromUtf8(client.readAllStandardOutput() + client.readAllStandardError());
  EXPECT_EQ(client.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(output, QStringLiteral("result=1 path=%1/animals/cat.png\n").arg(clipArt.Root())) << output.toStdString();
}

}  // namespace
