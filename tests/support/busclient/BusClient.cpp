// A client of a server on the session bus its environment names, in a process of its own, over one
// connection (its objects live as long as it stays):
//   tandrel_bus_client <ProgID> <Member:arg|arg|...>...
// creates the ProgID's object through the designer's automation server and calls each member in turn
// by name with its arguments passed by reference (an argument that reads as a whole number goes as an
// integer, an empty one as an empty text). For the last call it prints "result=<result>" and then
// "<position>=<value>" for each argument as the call left it, one a line. Exit status 1 with the error
// otherwise, 2 on a wrong command line.
#include "support/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusObjectPath>

#include <cstdio>

namespace {

const QString kObjectInterface = QStringLiteral("com.quendal.Automation.Object");

QDBusMessage Call(const QString& path, const QString& interface, const QString& member, const QVariantList& arguments) {
  QDBusMessage message = QDBusMessage::createMethodCall(QStringLiteral("com.quendal.Corvane5"), path, interface, member);
  message.setArguments(arguments);
  return QDBusConnection::sessionBus().call(message, QDBus::Block, 120000);
}

QVariantList ArgumentsOf(const QString& written) {
  QVariantList arguments;
  for (const QString& text : written.split(QLatin1Char('|'))) {
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    arguments << (isNumber ? QVariant(number) : QVariant(text));
  }
  return arguments;
}

bool Failed(const QDBusMessage& reply) {
  if (reply.type() == QDBusMessage::ReplyMessage)
    return false;
  std::fprintf(stderr, "%s: %s\n", qPrintable(reply.errorName()), qPrintable(reply.errorMessage()));
  return true;
}

void PrintOutcome(const QDBusMessage& reply) {
  std::printf("result=%s\n", qPrintable(reply.arguments().value(0).value<QDBusVariant>().variant().toString()));
  const QDBusArgument list = reply.arguments().value(1).value<QDBusArgument>();
  list.beginArray();
  for (int position = 0; !list.atEnd(); ++position) {
    QDBusVariant value;
    list >> value;
    std::printf("%d=%s\n", position, qPrintable(value.variant().toString()));
  }
  list.endArray();
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication application(argc, argv);
  const QStringList words = application.arguments().mid(1);
  if (words.size() < 2)
    return 2;
  const QDBusMessage created =
      Call(QStringLiteral("/"), QStringLiteral("com.quendal.Automation"), QStringLiteral("CreateObject"), {words.front()});
  if (Failed(created))
    return 1;
  const QString object = created.arguments().value(0).value<QDBusObjectPath>().path();
  QDBusMessage reply;
  for (const QString& call : words.mid(1)) {
    const qsizetype colon = call.indexOf(QLatin1Char(':'));
    const QString member = call.left(colon);
    const QVariantList arguments = colon < 0 ? QVariantList() : ArgumentsOf(call.mid(colon + 1));
    reply = Call(object, kObjectInterface, QStringLiteral("InvokeByNameRef"), {member, 1, PrivateBus::Positional(arguments)});
    if (Failed(reply))
      return 1;
  }
  PrintOutcome(reply);
  return 0;
}
