// Label files bound by GetObject on a private session bus, served from this process as the program
// serves them: one document and one object path per file, the user's open label taken as it is, a
// label opened for clients alone closed with the release of its last reference, the errors of
// names that open nothing, and the end of a program started for automation once nobody holds
// anything.
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/TSilentError.h"
#include "platform/AutoBusServer.h"
#include "platform/TDocTemplate.h"
#include "shell/ApplicationReg.h"
#include "shell/AutomationBus.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/PrivateBus.h"
#include "support/RegistrySandbox.h"
#include "support/ShippedLabelPrinters.h"

#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QCoreApplication>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>

namespace {

class GetObjectOverBus : public RegistrySandbox, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
    keptAddress = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    label = home.filePath(QStringLiteral("sample.lbl"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_SOURCE_DIR "/data/labels/sample.lbl"), label));
    QFile::setPermissions(label, QFile::ReadOwner | QFile::WriteOwner);
    application = std::make_unique<voraApp>(QStringList());
    Serve();
    client = bus.Connect(QStringLiteral("client"));
  }
  void TearDown() override {
    automation.reset();
    application.reset();
    keptAddress.isNull() ? qunsetenv("DBUS_SESSION_BUS_ADDRESS") : qputenv("DBUS_SESSION_BUS_ADDRESS", keptAddress);
    FreeResourceModule();
    RegistrySandbox::TearDown();
  }
  void Serve(std::chrono::milliseconds idleEnd = AutomationBus::kIdleEnd) {
    automation.reset();
    automation = std::make_unique<AutomationBus>(*application, idleEnd);
    ASSERT_TRUE(automation->IsServing()) << automation->WhyNotServing().toStdString();
  }

  QDBusMessage Call(const QString& path, const QString& method, const QVariantList& arguments,
                    const char* interface = kAutoBusObjectInterface) const {
    QDBusMessage message = QDBusMessage::createMethodCall(ApplicationReg.busName, path, QLatin1String(interface), method);
    message.setArguments(arguments);
    return PrivateBus::Call(client, message);
  }
  QDBusMessage Bind(const QString& file) const {
    return Call(QStringLiteral("/"), QStringLiteral("GetObject"), {file}, kAutoBusRootInterface);
  }
  QString PathOf(const QString& file) const {
    const QDBusMessage reply = Bind(file);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
  }
  QVariant ByName(const QString& path, const char* member, int flags, const QVariantList& arguments = {}) const {
    const QDBusMessage reply = Call(path, QStringLiteral("InvokeByName"), {QLatin1String(member), flags, PrivateBus::Positional(arguments)});
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  bool Release(const QString& path) const {
    return Call(path, QStringLiteral("Release"), {}).type() == QDBusMessage::ReplyMessage;
  }
  // The client's connection closes: the bus tells the server that it has gone.
  void LeaveTheBus() {
    client = QDBusConnection(QString());
    bus.Disconnect(QStringLiteral("client"));
  }
  size_t Documents() const { return application->GetDocManager()->GetDocuments().size(); }
  // The objects served below "/objects", as a client finds them by introspection.
  int ServedObjects() const {
    QDBusMessage message = QDBusMessage::createMethodCall(ApplicationReg.busName, QStringLiteral("/objects"),
                                                          QStringLiteral("org.freedesktop.DBus.Introspectable"),
                                                          QStringLiteral("Introspect"));
    return PrivateBus::Call(client, message).arguments().value(0).toString().count(QStringLiteral("<node name="));
  }

  QTemporaryDir home;
  QString label;
  PrivateBus bus;
  QByteArray keptAddress;
  std::unique_ptr<voraApp> application;
  std::unique_ptr<AutomationBus> automation;
  QDBusConnection client{QString()};
};

// The label the user has open is the one a client gets, every time under one path; the client's
// release leaves it open.
TEST_F(GetObjectOverBus, TheUsersOpenLabelIsTheClientsOnePathForAllBinds) {
  auto* users = dynamic_cast<voraDocument*>(
      application->GetDocManager()->CreateDoc(application->GetLabelTemplate(), label, TDocTemplate::dtNoAutoView));
  ASSERT_NE(users, nullptr);
  const QString first = PathOf(label);
  EXPECT_EQ(PathOf(label), first);
  EXPECT_EQ(Documents(), 1u);
  const QString port = home.filePath(QStringLiteral("out.prn"));
  ByName(first, "PrinterPort", 4, {port});
  EXPECT_EQ(users->GetAutoPort(), port) << "the client changes the user's label";
  EXPECT_TRUE(Release(first));
  EXPECT_TRUE(Release(first));
  QCoreApplication::processEvents();
  EXPECT_EQ(Documents(), 1u);
  EXPECT_EQ(application->FindOpenLabel(label), users);
}

// A label opened for clients alone lives while one holds it: a thousand binds and releases of the
// same file keep one document and the same objects served, and the last release closes it.
TEST_F(GetObjectOverBus, AClientsLabelClosesWithTheReleaseOfItsLastReference) {
  const QString held = PathOf(label);
  ASSERT_FALSE(held.isEmpty());
  const int served = ServedObjects();
  for (int cycle = 0; cycle < 1000; ++cycle) {
    const QString path = PathOf(label);
    ASSERT_EQ(path, held) << cycle;
    ASSERT_TRUE(Release(path)) << cycle;
  }
  EXPECT_EQ(Documents(), 1u);
  EXPECT_EQ(ServedObjects(), served);
  EXPECT_EQ(ByName(held, "ExecuteMacro", 1, {QStringLiteral("SET Customer=\"ACME\"")}), QVariant(1));
  EXPECT_TRUE(Release(held));
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return Documents() == 0; }));
  EXPECT_EQ(Call(held, QStringLiteral("Release"), {}).errorName(), QLatin1String("com.quendal.Automation.Error.NotBound"));
  // Opened again for the next client.
  const QString again = PathOf(label);
  EXPECT_FALSE(again.isEmpty());
  EXPECT_EQ(Documents(), 1u);
}

// A client that leaves the bus without releasing leaves the label open under its path, for the
// next call of a shell script.
TEST_F(GetObjectOverBus, ALabelStaysServedWhenItsClientLeavesTheBus) {
  const QString path = PathOf(label);
  LeaveTheBus();
  // A second for the bus to tell the server that the client has gone.
  PrivateBus::RunUntil([] { return false; }, 1);
  client = bus.Connect(QStringLiteral("next"));
  EXPECT_EQ(ByName(path, "ExecuteMacro", 1, {QStringLiteral("SET Customer=\"ACME\"")}), QVariant(1));
  EXPECT_EQ(Documents(), 1u);
}

struct BadName {
  const char* name;
  const char* file;      // in the test's folder
  QByteArray contents;   // written when not null
  qint32 error;
};

class GetObjectRefused : public GetObjectOverBus, public ::testing::WithParamInterface<BadName> {};

TEST_P(GetObjectRefused, AnswersWithTheErrorOfTheName) {
  const BadName& c = GetParam();
  const QString file = home.filePath(QString::fromLatin1(c.file));
  if (!c.contents.isNull()) {
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(c.contents);
  }
  const QDBusMessage reply = Bind(file);
  EXPECT_EQ(reply.errorName(), QLatin1String("com.quendal.Automation.Error.ServerFailure"));
  EXPECT_TRUE(reply.errorMessage().contains(QStringLiteral("LabelName=") + file)) << reply.errorMessage().toStdString();
  EXPECT_EQ(ByName(QStringLiteral("/Application"), "ErrorID", 2), QVariant(c.error));
  EXPECT_TRUE(ByName(QStringLiteral("/Application"), "DetailedMessage", 2).toString().contains(file));
  EXPECT_EQ(Documents(), 0u);
  EXPECT_TRUE(reports.empty()) << "no message box for a client";
}

INSTANTIATE_TEST_SUITE_P(
    Names, GetObjectRefused,
    ::testing::Values(BadName{"NoSuchFile", "missing.lbl", QByteArray(), voraApp::kLabelFileMissing},
                      BadName{"NoLabelType", "notes.txt", QByteArray("text"), voraApp::kNoLabelTemplate},
                      BadName{"NotALabelFile", "broken.lbl", QByteArray("no compound file"), voraApp::kLabelNotOpened}),
    [](const auto& info) { return std::string(info.param.name); });

// A program started for automation whose clients bound a label and left ends once nothing has been
// held for its idle time; while a client holds the label it serves on.
TEST_F(GetObjectOverBus, AProgramStartedForAutomationEndsWhenNothingIsHeld) {
  const auto restore = qScopeGuard([started = bRealAutomation] { bRealAutomation = started; });
  bRealAutomation = true;
  Serve(std::chrono::milliseconds(300));
  // A quit an earlier test left asked for ends the next loop at once: one turn of the loop takes it.
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  QCoreApplication::exec();
  // The loop ends with 0 when the program ended itself, else with 7 from the timer.
  const auto ends = [](int withinMs) {
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    fallback.start(withinMs);
    return QCoreApplication::exec() == 0;
  };
  ASSERT_FALSE(PathOf(label).isEmpty());
  EXPECT_FALSE(ends(1500)) << "a client holds the label";
  LeaveTheBus();
  EXPECT_TRUE(ends(10000));
}

} // namespace
