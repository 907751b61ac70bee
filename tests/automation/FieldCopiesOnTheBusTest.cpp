// A lookup's fields served to a client on a private session bus: every Item is a copy of its own,
// which goes when the client releases it, while the other copies keep answering.
#include "database/TVoraField.h"
#include "functions/TSeekOperator.h"
#include "platform/AutoBusServer.h"
#include "support/ErrorServerSandbox.h"
#include "support/PrivateBus.h"

#include "../functions/FunctionTestLabel.h"

#include <QDBusObjectPath>

namespace {

// The label holds one lookup with one field, "Code". The lookup is served on one connection to the
// private bus and called from a second, so every call in the test crosses the bus as a real
// message.
class FieldCopiesOnTheBus : public FunctionTestLabel, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no call is made when the bus
    // or the server did not start.
    ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
    TVoraField field;
    field.name = "Code";
    lookup->Get_Fields().Add(field);
    server = std::make_unique<AutoBusServer>(bus.Connect(QStringLiteral("server")), QStringLiteral("com.quendal.FieldTest"));
    server->RegisterClass(QStringLiteral("Test.Lookup"), [this] { return lookup->GetUnknown(); });
    QString why;
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
    client = bus.Connect(QStringLiteral("client"));
  }

  QDBusMessage Call(const QString& path, const QString& method, const QVariantList& arguments,
                    const char* interface = kAutoBusObjectInterface) {
    QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("com.quendal.FieldTest"), path,
                                                          QLatin1String(interface), method);
    message.setArguments(arguments);
    return PrivateBus::Call(client, message);
  }
  // A failed call comes back as the error's name in a string, so a test compares a value and an
  // expected error in the same way. A good reply carries its value wrapped in a QDBusVariant,
  // which is unwrapped here.
  QVariant ByName(const QString& path, const char* member, int flags, const QVariantList& arguments = {}) {
    const QDBusMessage reply =
        Call(path, QStringLiteral("InvokeByName"), {QLatin1String(member), flags, PrivateBus::Positional(arguments)});
    return reply.type() == QDBusMessage::ErrorMessage ? QVariant(reply.errorName())
                                                      : reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  // A variant that holds no object path, such as the error name from ByName, gives an empty path,
  // which is what the test checks for.
  static QString PathOf(const QVariant& value) { return value.value<QDBusObjectPath>().path(); }

  TSeekOperator* lookup = link(new TSeekOperator(&label, 4), {});
  PrivateBus bus;
  // Members are destroyed in reverse order: the server goes before the bus it is connected to and
  // before the lookup its factory reaches through this.
  std::unique_ptr<AutoBusServer> server;
  // QDBusConnection has no default constructor, so the member needs a name here. SetUp assigns the
  // working connection, and Call depends on that.
  QDBusConnection client{QString()};
};

TEST_F(FieldCopiesOnTheBus, EachItemIsACopyReleasedOnItsOwn) {
  const QDBusMessage created = Call(QStringLiteral("/"), QStringLiteral("CreateObject"), {QStringLiteral("Test.Lookup")},
                                    kAutoBusRootInterface);
  const QString fields = PathOf(ByName(PathOf(created.arguments().value(0)), "Fields", 2));
  ASSERT_FALSE(fields.isEmpty());
  // The same index is asked for twice on purpose: two different paths show that each Item call
  // made an object of its own.
  const QString first = PathOf(ByName(fields, "Item", 1, {1}));
  const QString second = PathOf(ByName(fields, "Item", 1, {1}));
  ASSERT_FALSE(first.isEmpty());
  EXPECT_NE(first, second);
  EXPECT_EQ(Call(first, QStringLiteral("Release"), {}).type(), QDBusMessage::ReplyMessage);
  // The released path must answer with an error, while the second copy of the same field still
  // gives its name.
  EXPECT_EQ(ByName(first, "Name", 2), QVariant(QStringLiteral("com.quendal.Automation.Error.NotBound")));
  EXPECT_EQ(ByName(second, "Name", 2), QVariant(QStringLiteral("Code")));
}

} // namespace
