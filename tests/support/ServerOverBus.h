#pragma once
// A test fixture for the servers reached from another process over a private session bus: the
// designer's automation server on that bus, servers allowed to show their windows in this process,
// and tandrel_bus_client run against it while the test answers those windows.

#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/InProcessHost.h"
#include "shell/AutomationBus.h"
#include "shell/voraApp.h"
#include "support/PrivateBus.h"
#include "support/RegistrySandbox.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

class ServerOverBus : public RegistrySandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
    keptAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    RegisterOutsideServers(AutoRegistry::Instance());
    InProcessHost::SetFormsAllowed(true);
    // The server's window is the only one here: its closing must not end the test's event loop. A
    // window an earlier test closed may have asked the application to quit, which ends every event
    // loop started afterwards at once; one turn of the application's own loop clears that.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    QCoreApplication::exec();
  }
  void TearDown() override {
    InProcessHost::SetFormsAllowed(false);
    QGuiApplication::setQuitOnLastWindowClosed(true);
    keptAddress.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", keptAddress);
    RegistrySandbox::TearDown();
  }

  struct ClientRun {
    int exitCode = -1;
    QString output;  // standard output, then standard error
  };
  // Serves the bus from this process while the client runs with these arguments (a ProgID and its
  // calls, as tandrel_bus_client takes them).
  ClientRun RunClient(const QStringList& arguments) {
    voraApp application{QStringList()};
    const AutomationBus automation(application);
    EXPECT_TRUE(automation.IsServing()) << automation.WhyNotServing().toStdString();
    QProcess client;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.Address());
    client.setProcessEnvironment(environment);
    client.start(QStringLiteral(TANDREL_BUS_CLIENT_PATH), arguments);
    EXPECT_TRUE(PrivateBus::RunUntil([&] { return client.state() == QProcess::NotRunning; }, 120));
    return {client.exitCode(), QString::fromUtf8(client.readAllStandardOutput() + client.readAllStandardError())};
  }

  PrivateBus bus;
  QByteArray keptAddress;
};
