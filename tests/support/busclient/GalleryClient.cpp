// A client of the clip-art gallery in a process of its own, on the session bus its environment
// names, over one connection (its objects live as long as it stays): creates
// "pondrel.ClipArtBrowser" through the designer's automation server, calls Init (English, the
// designer's OEM row, the clip-art root given as its argument) and Open, and prints
// "result=<Open's result> path=<the name Open gave back>". Exit status 1 with the error otherwise.
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <cstdio>

namespace {

const QString kService = QStringLiteral("com.quendal.Corvane5");

QDBusMessage Call(const QString& path, const char* interface, const char* member, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(kService, path, QLatin1String(interface), QLatin1String(member));
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, 120000);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  if (argc != 2)
    return 2;
  const QString root = QString::fromLocal8Bit(argv[1]);
  const char* object = "com.quendal.Automation.Object";
  const QDBusMessage created = Call(QStringLiteral("/"), "com.quendal.Automation", "CreateObject", {QStringLiteral("pondrel.ClipArtBrowser")});
  const QString gallery = created.arguments().value(0).value<QDBusObjectPath>().path();
  const QDBusMessage init =
      Call(gallery, object, "InvokeByName", {QStringLiteral("Init"), 1, PrivateBus::Positional({1, 10, root})});
  const QDBusMessage open =
      Call(gallery, object, "InvokeByNameRef", {QStringLiteral("Open"), 1, PrivateBus::Positional({0, QString()})});
  for (const QDBusMessage& reply : {created, init, open})
    if (reply.type() != QDBusMessage::ReplyMessage) {
      std::fprintf(stderr, "%s: %s\n", qPrintable(reply.errorName()), qPrintable(reply.errorMessage()));
      return 1;
    }
  const int result = open.arguments().value(0).value<QDBusVariant>().variant().toInt();
  QList<QDBusVariant> after;
  const QDBusArgument list = open.arguments().value(1).value<QDBusArgument>();
  list.beginArray();
  while (!list.atEnd()) {
    QDBusVariant value;
    list >> value;
    after << value;
  }
  list.endArray();
  std::printf("result=%d path=%s\n", result, qPrintable(after.value(1).variant().toString()));
  return 0;
}
