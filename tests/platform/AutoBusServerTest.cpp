// The automation objects served on a private session bus, called by a second connection, by gdbus
// as a shell client and by another user.
#include "platform/AutoBusServer.h"
#include "platform/AutoBusValues.h"

#include "support/Prerequisites.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QLocale>
#include <QProcess>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The server under test, the client calls and the gdbus commands all use this bus name.
const QString kService = QStringLiteral("com.quendal.TestServer");

// A meter: a method with named arguments, a text method, a get/put property and an object result.
class Meter : public AutoMemberTable {
public:
  // The handlers capture this, so a Meter must stay at its address once built; the tests hold it
  // by shared pointer and never copy it.
  Meter() {
    // Add returns the running total, not the amount, so a result also tells whether earlier calls
    // changed the object.
    AddMethod("Add", 1, {AutoIn(AutoType::Long, QStringLiteral("Amount"))}, [this](AutoArgs& a) {
      reading_ += a[0].ToLong();
      return AutoVariant(reading_);
    });
    // The argument is declared as a string, so it is converted before the handler runs. Handing it
    // back unchanged lets a test see the converted text.
    AddMethod("Echo", 2, {AutoIn(AutoType::String, QStringLiteral("Text"))}, [](AutoArgs& a) { return a[0]; });
    // Get and put share id 3; the flags of the call decide which of the two runs.
    AddGet("Reading", 3, [this](AutoArgs&) { return AutoVariant(reading_); });
    AddPut("Reading", 3, AutoType::Long, [this](AutoArgs& a) {
      reading_ = a[0].ToLong();
      return AutoVariant();
    });
    // Every read makes a new Meter, so two reads yield two objects with different paths.
    AddGet("Copy", 4, [](AutoArgs&) { return AutoVariant(AutoObjectPtr(std::make_shared<Meter>())); });
    AddGet("Nothing", 5, [](AutoArgs&) { return AutoVariant(); });
  }

private:
  qint32 reading_ = 0;
};

QVariant Arguments(const QVariantList& values) { return PrivateBus::Positional(values); }
QVariant Named(const std::map<int, QVariant>& values) { return PrivateBus::Named(values); }

// Each test gets its own bus, server and client connection. The client can thus be cut off on its
// own, which is how the tests show what happens to the references it held.
class AutoBusServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
    server = std::make_unique<AutoBusServer>(bus.Connect(QStringLiteral("server")), kService);
    server->RegisterClass(QStringLiteral("Tandrel.Meter"), [] { return std::make_shared<Meter>(); });
    // The last argument keeps the class's objects served after the clients that held them have
    // left. Objects of Tandrel.Meter go with their last holder.
    server->RegisterClass(QStringLiteral("Tandrel.KeptMeter"), [] { return std::make_shared<Meter>(); }, true);
    // The same object is served at a fixed path and returned by the Tandrel.Main factory below, so
    // creating that class gives the path /Main and no new object.
    server->ServeFixed(QStringLiteral("/Main"), main);
    server->RegisterClass(QStringLiteral("Tandrel.Main"), [this] { return main; });
    server->SetLastReleaseHandler([this] { ++lastReleases; });
    // The scope wraps the carrying out of a call and must run the function it is given, or the
    // call would not happen.
    server->SetCallScope([this](const std::function<void()>& call) {
      ++scopedCalls;
      call();
    });
    QString why;
    // Classes and handlers are registered before the server starts, and the client connects only
    // after the start has succeeded.
    ASSERT_TRUE(server->Start(&why)) << why.toStdString();
    client = bus.Connect(QStringLiteral("client"));
  }

  QDBusMessage Call(const QString& path, const QString& method, const QVariantList& arguments,
                    const char* interface = kAutoBusObjectInterface) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, path, QLatin1String(interface), method);
    message.setArguments(arguments);
    return PrivateBus::Call(client, message);
  }

  // The default name differs in case from the registered Tandrel.Meter, so each plain Create also
  // checks that class names ignore case. An error reply gives an empty path.
  QString Create(const QString& progId = QStringLiteral("tandrel.METER")) {
    const QDBusMessage reply = Call(QStringLiteral("/"), QStringLiteral("CreateObject"), {progId}, kAutoBusRootInterface);
    return reply.arguments().value(0).value<QDBusObjectPath>().path();
  }

  // The flags are the OLE dispatch bits: 1 calls a method, 2 reads a property, 4 writes one. They
  // can be combined, so 3 accepts a method or a read.
  QDBusMessage Invoke(const QString& path, int id, int flags, const QVariantList& positional,
                      const std::map<int, QVariant>& named = {}) {
    return Call(path, QStringLiteral("Invoke"), {id, flags, Arguments(positional), Named(named)});
  }

  static QVariant ResultOf(const QDBusMessage& reply) { return reply.arguments().value(0).value<QDBusVariant>().variant(); }
  // The empty value: an empty array of variants.
  static bool IsEmptyValue(const QVariant& value) {
    // Qt leaves an array of variants as an unread QDBusArgument. Type and signature are checked
    // first, so that the cast only ever meets an array it can read.
    return value.metaType() == QMetaType::fromType<QDBusArgument>() &&
           value.value<QDBusArgument>().currentSignature() == QLatin1String("av") &&
           qdbus_cast<QVariantList>(value).isEmpty();
  }

  // Members are destroyed in reverse order, so the client and the server go before the bus they
  // are connected to.
  PrivateBus bus;
  const AutoObjectPtr main = std::make_shared<Meter>();
  std::unique_ptr<AutoBusServer> server;
  QDBusConnection client{QString()};
  int lastReleases = 0;
  int scopedCalls = 0;
};

TEST_F(AutoBusServerTest, ServesCallsByTheDispatchRules) {
  const QString meter = Create();
  ASSERT_TRUE(meter.startsWith(QLatin1String("/objects/"))) << meter.toStdString();
  // The first name is looked up as a member and the next one as an argument of that member, both
  // regardless of case: ADD gives id 1 and amount gives argument 0.
  const QDBusMessage ids = Call(meter, QStringLiteral("GetIDsOfNames"), {QString(), QStringList{QStringLiteral("ADD"), QStringLiteral("amount")}});
  EXPECT_EQ(qdbus_cast<QList<int>>(ids.arguments().value(0)), (QList<int>{1, 0}));
  // The amount is passed by its argument number, 0, instead of by position; the new meter goes
  // from 0 to 5.
  EXPECT_EQ(ResultOf(Invoke(meter, 1, 3, {}, {{0, 5}})), QVariant(5));
  // In OLE automation the new value of a property is the named argument -3. The unsigned 40 is
  // converted to the declared Long, and a put returns the empty value.
  EXPECT_TRUE(IsEmptyValue(ResultOf(Invoke(meter, 3, 4, {}, {{-3, uint(40)}}))));
  // The read gives 40, so the put replaced the 5 left by Add and did not add to it.
  EXPECT_EQ(ResultOf(Call(meter, QStringLiteral("InvokeByName"), {QStringLiteral("reading"), 2, Arguments({})})), QVariant(40));
  EXPECT_EQ(ResultOf(Invoke(meter, 2, 1, {true})), QVariant(QStringLiteral("True")));
  // Numbers turn into text by the default locale in force at the call, so 1.5 becomes 1,5 in
  // German. The default is process-wide and is set back right after.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(ResultOf(Invoke(meter, 2, 1, {1.5})), QVariant(QStringLiteral("1,5")));
  QLocale::setDefault(QLocale::c());
  // No object is the empty value, an empty array of variants.
  EXPECT_TRUE(IsEmptyValue(ResultOf(Invoke(meter, 5, 2, {}))));
  // The two entries registered with id 3 appear as one member whose kind lists both.
  const QString info = Call(meter, QStringLiteral("GetTypeInfo"), {}).arguments().value(0).toString();
  EXPECT_TRUE(info.contains(QLatin1String("name=\"Reading\" kind=\"get put\""))) << info.toStdString();
  EXPECT_GT(scopedCalls, 0);
}

// One refused call with the error it must give. The text only has to occur somewhere in the
// message, so the rest of the wording can change.
struct RefusedCall {
  const char* name;
  QString method;
  QVariantList arguments; // Invoke's id, flags, positional and named; else the method's own
  const char* error;
  const char* text;       // in the error's message
};

// Every case runs on the full fixture, with a new bus and server, so no refused call can influence
// another case.
class AutoBusRefusedCall : public AutoBusServerTest, public ::testing::WithParamInterface<RefusedCall> {};

TEST_P(AutoBusRefusedCall, GivesItsErrorAndTheNextCallIsServed) {
  const QString meter = Create();
  const RefusedCall& c = GetParam();
  const QDBusMessage reply = Call(meter, c.method, c.arguments);
  ASSERT_EQ(reply.type(), QDBusMessage::ErrorMessage);
  EXPECT_EQ(reply.errorName(), QLatin1String(c.error));
  EXPECT_TRUE(reply.errorMessage().contains(QLatin1String(c.text))) << reply.errorMessage().toStdString();
  // The result of 2 shows that the server still answers and that the refused call left the reading
  // at 0. Had OneTooMany added its 1, this would give 3.
  EXPECT_EQ(ResultOf(Invoke(meter, 1, 1, {2})), QVariant(2));
}

const QString kInvoke = QStringLiteral("Invoke");
// Packs the same four arguments as the fixture's Invoke. It is a free function because the cases
// below are built outside any fixture object.
QVariantList InvokeArguments(int id, int flags, const QVariantList& positional, const std::map<int, QVariant>& named = {}) {
  return {id, flags, Arguments(positional), Named(named)};
}

// Each case breaks one rule. Hole uses an id that Meter doesn't have; LongOutOfRange sends 2 to
// the power of 40, 1099511627776, which doesn't fit the 32-bit Long; TooLongText is one character
// over the limit; WrongSignature sends two of Invoke's four arguments. The name of each case
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Calls, AutoBusRefusedCall,
    ::testing::Values(
        RefusedCall{"UnknownName", QStringLiteral("GetIDsOfNames"), {QString(), QStringList{QStringLiteral("Subtract")}},
                    "com.quendal.Automation.Error.UnknownName", "Subtract"},
        RefusedCall{"OtherInterface", QStringLiteral("GetIDsOfNames"),
                    {QStringLiteral("{00020400-0000-0000-C000-000000000046}"), QStringList{QStringLiteral("Add")}},
                    "com.quendal.Automation.Error.UnknownInterface", "null"},
        RefusedCall{"Hole", kInvoke, InvokeArguments(42, 3, {}), "com.quendal.Automation.Error.MemberNotFound", "42"},
        RefusedCall{"OneTooMany", kInvoke, InvokeArguments(1, 1, {1, 2}), "com.quendal.Automation.Error.BadParamCount", "Add"},
        RefusedCall{"OneTooFew", kInvoke, InvokeArguments(1, 1, {}), "com.quendal.Automation.Error.ParamNotOptional", "Add"},
        RefusedCall{"TextForLong", kInvoke, InvokeArguments(1, 1, {QStringLiteral("five")}),
                    "com.quendal.Automation.Error.TypeMismatch", "Argument 0"},
        RefusedCall{"LongOutOfRange", kInvoke, InvokeArguments(1, 1, {qlonglong(1) << 40}),
                    "com.quendal.Automation.Error.TypeMismatch", "Argument 0"},
        RefusedCall{"ArrayArgument", kInvoke, InvokeArguments(2, 1, {QStringList{QStringLiteral("a")}}),
                    "com.quendal.Automation.Error.TypeMismatch", "Argument 0"},
        RefusedCall{"TooLongText", kInvoke, InvokeArguments(2, 1, {QString(kAutoBusMaxText + 1, QLatin1Char('x'))}),
                    "com.quendal.Automation.Error.TypeMismatch", "longer than"},
        RefusedCall{"WrongSignature", kInvoke, {1, 1}, "com.quendal.Automation.Error.BadParamCount", "Invoke"},
        RefusedCall{"UnknownMethod", QStringLiteral("Explode"), {}, "com.quendal.Automation.Error.MemberNotFound", "Explode"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AutoBusServerTest, ObjectsLiveWhileAClientHoldsThem) {
  EXPECT_EQ(Create(QStringLiteral("Tandrel.Main")), QStringLiteral("/Main"));
  const QString meter = Create();
  // An object returned as a result is held by the caller just like one it created, and has to be
  // released in the same way.
  const QString copy = ResultOf(Invoke(meter, 4, 2, {})).value<QDBusObjectPath>().path();
  const QString other = ResultOf(Invoke(meter, 4, 2, {})).value<QDBusObjectPath>().path();
  EXPECT_NE(copy, other);
  // The four references are the main object, the meter and the two copies.
  EXPECT_EQ(server->HeldReferences(), 4);
  // The first Release gives up the only reference to this copy, which ends the object; the second
  // finds nothing at the path and gets NotBound.
  EXPECT_EQ(Call(copy, QStringLiteral("Release"), {}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(Call(copy, QStringLiteral("Release"), {}).errorName(), QLatin1String("com.quendal.Automation.Error.NotBound"));
  EXPECT_EQ(ResultOf(Invoke(other, 1, 1, {7})), QVariant(7));
  // The counter stands for the fixed object alone, so the release of the copy has not moved it.
  EXPECT_EQ(lastReleases, 0);
  // A client that leaves the bus gives back all it held; the fixed object stays, told of its last
  // release, the others go.
  client = QDBusConnection(QString());
  // The test's own handle is dropped first, because a connection stays open as long as a handle
  // still refers to it.
  bus.Disconnect(QStringLiteral("client"));
  // The server learns of the departure through the bus, some time after the disconnect, so the
  // test has to wait for the count to fall.
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return server->HeldReferences() == 0; }));
  EXPECT_EQ(lastReleases, 1);
  // Introspection describes a path that is still served and is empty for one that is not.
  EXPECT_TRUE(server->introspect(QStringLiteral("/Main")).contains(QLatin1String(kAutoBusObjectInterface)));
  EXPECT_TRUE(server->introspect(other).isEmpty());
}

// The object of a file: one path for every GetObject of it; served on while the clients that held it
// only left the bus, dropped when its last reference is released.
TEST_F(AutoBusServerTest, ABoundObjectGoesWithTheReleaseOfItsLastReference) {
  const AutoObjectPtr file = std::make_shared<Meter>();
  // The binder turns a name into its object. Null means that there is none, which the client sees
  // as ServerFailure.
  server->SetBinder([&file](const QString& name) { return name == QLatin1String("a.lbl") ? file : nullptr; });
  int releases = 0;
  server->SetReleaseHandler([&releases] { ++releases; });
  const auto bind = [this](const char* name) {
    return Call(QStringLiteral("/"), QStringLiteral("GetObject"), {QString::fromLatin1(name)}, kAutoBusRootInterface);
  };
  EXPECT_EQ(bind("b.lbl").errorName(), QLatin1String("com.quendal.Automation.Error.ServerFailure"));
  const QString path = bind("a.lbl").arguments().value(0).value<QDBusObjectPath>().path();
  EXPECT_EQ(bind("a.lbl").arguments().value(0).value<QDBusObjectPath>().path(), path);
  // Both successful calls count, though they gave the same path; the failed one for b.lbl left no
  // reference.
  EXPECT_EQ(server->HeldReferences(), 2);
  client = QDBusConnection(QString());
  bus.Disconnect(QStringLiteral("client"));
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return server->HeldReferences() == 0; }));
  // The client held two references, but its departure runs the handler once, not once for each.
  EXPECT_EQ(releases, 1);
  client = bus.Connect(QStringLiteral("second"));
  // The new client calls the known path without holding a reference. The amount of 3 is the first
  // one added, so the reading is 3.
  EXPECT_EQ(ResultOf(Invoke(path, 1, 1, {3})), QVariant(3)) << "served on after its holder left";
  // Taken before the next GetObject, this count shows two things at once: binding again adds no
  // object, and the final Release removes exactly one.
  const int served = server->ServedObjects();
  EXPECT_EQ(bind("a.lbl").arguments().value(0).value<QDBusObjectPath>().path(), path);
  // An explicit Release of the last reference removes the object, unlike the departure of its
  // holder above.
  EXPECT_EQ(Call(path, QStringLiteral("Release"), {}).type(), QDBusMessage::ReplyMessage);
  EXPECT_EQ(releases, 2);
  EXPECT_EQ(server->ServedObjects(), served - 1);
  EXPECT_TRUE(server->introspect(path).isEmpty());
}

TEST_F(AutoBusServerTest, AShellClientCallsWithGdbus) {
  QProcess gdbus;
  // The event loop has to keep running while gdbus waits, because the server answering it lives in
  // this process; a blocking wait for the process would stall both. Standard error is added to the
  // output, so a failed call explains itself in the test message.
  const auto run = [&](const QStringList& arguments) {
    gdbus.start(QStringLiteral("gdbus"), QStringList{QStringLiteral("call"), QStringLiteral("--address"), bus.Address(),
                                                     QStringLiteral("--dest"), kService} + arguments);
    PrivateBus::RunUntil([&] { return gdbus.state() == QProcess::NotRunning; }, 20);
    return QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError());
  };
  const QString created = run({QStringLiteral("--object-path"), QStringLiteral("/"), QStringLiteral("--method"),
                               QStringLiteral("com.quendal.Automation.CreateObject"), QStringLiteral("Tandrel.KeptMeter")});
  ASSERT_TRUE(created.contains(QLatin1String("/objects/"))) << created.toStdString();
  // gdbus prints the path between single quotes, so the part after the first quote is the path
  // itself.
  const QString path = created.section(QLatin1Char('\''), 1, 1);
  // In gdbus's text form, [<12>] is an array with one variant holding 12, and {} is the empty set
  // of named arguments.
  const QString added = run({QStringLiteral("--object-path"), path, QStringLiteral("--method"),
                             QStringLiteral("com.quendal.Automation.Object.Invoke"), QStringLiteral("1"), QStringLiteral("3"),
                             QStringLiteral("[<12>]"), QStringLiteral("{}")});
  EXPECT_TRUE(added.contains(QLatin1String("<12>"))) << added.toStdString();
  // Each call was a client that has left: what it held is given back, and the kept object answers
  // the next one.
  EXPECT_TRUE(PrivateBus::RunUntil([this] { return server->HeldReferences() == 0; }));
  // The reading of 12 was set by a process that has since ended, so it can only come from the same
  // kept object.
  const QString again = run({QStringLiteral("--object-path"), path, QStringLiteral("--method"),
                             QStringLiteral("com.quendal.Automation.Object.InvokeByName"), QStringLiteral("Reading"),
                             QStringLiteral("2"), QStringLiteral("[]")});
  EXPECT_TRUE(again.contains(QLatin1String("<12>"))) << again.toStdString();
}

TEST_F(AutoBusServerTest, AnotherUserIsRefused) {
  // Only the superuser can switch to another user, so elsewhere the test is skipped and not
  // failed.
  if (geteuid() != 0)
    GTEST_SKIP() << prerequisites::kNotRoot << ": calling as another user needs the superuser";
  QProcess gdbus;
  // setpriv drops to the user nobody without extra groups and then runs gdbus, so the call reaches
  // the bus under a different user id than the server's.
  gdbus.start(QStringLiteral("setpriv"),
              {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"), QStringLiteral("--clear-groups"),
               QStringLiteral("gdbus"), QStringLiteral("call"), QStringLiteral("--address"), bus.Address(),
               QStringLiteral("--dest"), kService, QStringLiteral("--object-path"), QStringLiteral("/"),
               QStringLiteral("--method"), QStringLiteral("com.quendal.Automation.CreateObject"), QStringLiteral("Tandrel.Meter")});
  ASSERT_TRUE(PrivateBus::RunUntil([&] { return gdbus.state() == QProcess::NotRunning; }, 20));
  const QString answer = QString::fromUtf8(gdbus.readAllStandardOutput() + gdbus.readAllStandardError());
  EXPECT_TRUE(answer.contains(QLatin1String("AccessDenied"))) << answer.toStdString();
  // The refused call must not leave a reference behind.
  EXPECT_EQ(server->HeldReferences(), 0);
}

// The fixture's server already owns the name on this bus. The second one has to report failure and
// give the name as the reason, instead of waiting for it or taking it over.
TEST_F(AutoBusServerTest, ASecondServerOfTheNameDoesNotStart) {
  AutoBusServer second(bus.Connect(QStringLiteral("second")), kService);
  QString why;
  EXPECT_FALSE(second.Start(&why));
  EXPECT_TRUE(why.contains(kService)) << why.toStdString();
}

// Checks the address rule alone and needs no bus. The result is the part of the address that is
// refused, or nothing if the address may be used.
TEST(AutoBusAddress, OnlyLocalBusesAreUsed) {
  EXPECT_EQ(AutoBusServer::RefusedAddress(QStringLiteral("unix:path=/run/user/0/bus")), QString());
  // An address can list several entries separated by semicolons. One TCP entry is enough for a
  // refusal, even after a local one, and only that entry is returned.
  EXPECT_EQ(AutoBusServer::RefusedAddress(QStringLiteral("unix:abstract=x;tcp:host=10.0.0.1,port=5")),
            QStringLiteral("tcp:host=10.0.0.1,port=5"));
  // The transport decides, not the host: nonce-tcp is refused even for localhost.
  EXPECT_EQ(AutoBusServer::RefusedAddress(QStringLiteral("nonce-tcp:host=localhost")), QStringLiteral("nonce-tcp:host=localhost"));
}

} // namespace
