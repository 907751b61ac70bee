#pragma once
// A session bus of the test's own: a dbus-daemon listening on a socket in a temporary folder, with
// a service folder for activation (services started by the bus get the environment the daemon was
// started with). Any user may connect, so that a test can call as another user. Calls made from
// the test's thread to a server in the same thread go through Call, which runs the events while
// it waits.

#include "support/Waits.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include <functional>
#include <map>

class PrivateBus {
public:
  explicit PrivateBus(const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
    chmod(QFile::encodeName(folder_.path()).constData(), 0755);
    QDir().mkpath(ServiceFolder());
    QFile config(folder_.filePath(QStringLiteral("bus.conf")));
    if (!config.open(QIODevice::WriteOnly))
      return;
    config.write(QStringLiteral(
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig>\n  <type>session</type>\n  <listen>unix:path=%1/bus</listen>\n"
                     "  <auth>EXTERNAL</auth>\n  <servicedir>%2</servicedir>\n"
                     "  <limit name=\"service_start_timeout\">120000</limit>\n"
                     "  <policy context=\"default\">\n    <allow user=\"*\"/>\n    <allow own=\"*\"/>\n"
                     "    <allow send_destination=\"*\"/>\n    <allow receive_sender=\"*\"/>\n  </policy>\n"
                     "</busconfig>\n")
                     .arg(folder_.path(), ServiceFolder())
                     .toUtf8());
    config.close();
    daemon_.setProcessEnvironment(environment);
    daemon_.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--nofork"), QStringLiteral("--print-address=1"),
                   QStringLiteral("--config-file=") + config.fileName()});
    if (daemon_.waitForStarted(kOutsideWaitMs) && daemon_.waitForReadyRead(kOutsideWaitMs))
      address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  }
  ~PrivateBus() {
    for (const QString& name : connections_)
      QDBusConnection::disconnectFromBus(name);
    daemon_.terminate();
    daemon_.waitForFinished(kOutsideWaitMs);
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool IsRunning() const { return !address_.isEmpty(); }
  QString Address() const { return address_; }
  QString ServiceFolder() const { return folder_.filePath(QStringLiteral("services")); }

  // A connection of its own under the name.
  QDBusConnection Connect(const QString& name) {
    connections_ << name;
    return QDBusConnection::connectToBus(address_, name);
  }
  void Disconnect(const QString& name) {
    connections_.removeAll(name);
    QDBusConnection::disconnectFromBus(name);
  }

  // The reply, running the thread's events meanwhile (at most ten seconds).
  static QDBusMessage Call(const QDBusConnection& connection, const QDBusMessage& message) {
    QDBusPendingCallWatcher watcher(connection.asyncCall(message, 10000));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished())
      loop.exec();
    return watcher.reply();
  }

  // The arguments of an automation call as the bus carries them: positional ("av") and named
  // ("a{iv}").
  static QVariant Positional(const QVariantList& values) {
    QDBusArgument list;
    list.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const QVariant& value : values)
      list << QDBusVariant(value);
    list.endArray();
    return QVariant::fromValue(list);
  }
  static QVariant Named(const std::map<int, QVariant>& values) {
    QDBusArgument map;
    map.beginMap(QMetaType::fromType<int>(), QMetaType::fromType<QDBusVariant>());
    for (const auto& [position, value] : values) {
      map.beginMapEntry();
      map << position << QDBusVariant(value);
      map.endMapEntry();
    }
    map.endMap();
    return QVariant::fromValue(map);
  }

  // Runs the thread's events until done answers true or the seconds are over.
  static bool RunUntil(const std::function<bool()>& done, int seconds = 10) {
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
      if (done())
        loop.quit();
    });
    tick.start(20);
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    if (!done())
      loop.exec();
    return done();
  }

private:
  QTemporaryDir folder_;
  QProcess daemon_;
  QString address_;
  QStringList connections_;
};
