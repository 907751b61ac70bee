// A client on the session bus learns the same interfaces as the program's own callers: the type
// information of a served variable, label list, shape, label and label settings, asked over a
// private bus, is the one their tables give.
#include "support/ObjectFixture.h"
#include "support/PrivateBus.h"

#include "automation/ILabelSettings.h"
#include "platform/AutoBusServer.h"
#include "platform/AutoBusValues.h"
#include "variables/TVar.h"

#include <QDBusMessage>

namespace {

const QString kService = QStringLiteral("com.quendal.TypeInfoTest");

class TypeInfoOverTheBus : public ObjectFixture {};

TEST_F(TypeInfoOverTheBus, IsTheTablesTypeInformation) {
  PrivateBus bus;
  ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
  AutoBusServer server(bus.Connect(QStringLiteral("server")), kService);
  struct Served {
    QString path;
    AutoObjectPtr object;
  };
  const Served served[] = {
      {QStringLiteral("/Var"), label.GetVariables().Create("V")->GetUnknown()},
      {QStringLiteral("/Variables"), label.GetVariables().GetUnknown()},
      {QStringLiteral("/Shape"), addShape(TLRect(0, 0, 2000, 1000))->GetUnknown()},
      {QStringLiteral("/Label"), label.GetUnknown()},
      {QStringLiteral("/LabelSettings"), std::make_shared<ILabelSettings>(label)},
  };
  for (const Served& s : served)
    server.ServeFixed(s.path, s.object);
  QString why;
  ASSERT_TRUE(server.Start(&why)) << why.toStdString();
  const QDBusConnection client = bus.Connect(QStringLiteral("client"));
  for (const Served& s : served) {
    SCOPED_TRACE(s.path.toStdString());
    const QDBusMessage reply = PrivateBus::Call(
        client, QDBusMessage::createMethodCall(kService, s.path, QLatin1String(kAutoBusObjectInterface),
                                               QStringLiteral("GetTypeInfo")));
    const QString info = reply.arguments().value(0).toString();
    EXPECT_FALSE(info.isEmpty());
    EXPECT_EQ(info, AutoBusTypeInfo(s.object->GetTypeInfo()));
  }
}

}  // namespace
