#pragma once
// A client of the designer's automation server on a bus, as a script drives it: the root object's
// calls (CreateObject, GetObject), a member of a served object called by name, and whether the
// program still serves the bus.

#include "platform/AutoBusServer.h"
#include "shell/ApplicationReg.h"
#include "support/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

class AutomationClient {
public:
  explicit AutomationClient(QDBusConnection connection) : connection_(std::move(connection)) {}

  QDBusMessage Call(const QString& path, const QString& method, const QVariantList& arguments,
                    const char* interface = kAutoBusObjectInterface) const {
    QDBusMessage message = QDBusMessage::createMethodCall(ApplicationReg.busName, path, QLatin1String(interface), method);
    message.setArguments(arguments);
    return connection_.call(message, QDBus::Block, 120000);
  }
  // The result of a member called by name, or the error's name.
  QVariant ByName(const QString& path, const char* member, int flags, const QVariantList& arguments = {}) const {
    const QDBusMessage reply =
        Call(path, QStringLiteral("InvokeByName"), {QLatin1String(member), flags, PrivateBus::Positional(arguments)});
    if (reply.type() == QDBusMessage::ErrorMessage)
      return reply.errorName();
    return reply.arguments().value(0).value<QDBusVariant>().variant();
  }
  static QString PathOf(const QVariant& value) { return value.value<QDBusObjectPath>().path(); }
  // The object path a call of the root object answers.
  QString Root(const char* method, const QString& argument) const {
    const QDBusMessage reply = Call(QStringLiteral("/"), QLatin1String(method), {argument}, kAutoBusRootInterface);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return PathOf(reply.arguments().value(0));
  }
  bool IsServed() const { return connection_.interface()->isServiceRegistered(ApplicationReg.busName); }

  const QDBusConnection& Connection() const { return connection_; }

private:
  QDBusConnection connection_;
};
