/*
 * Turns D-Bus calls on one virtual object tree into calls on automation objects and counts which
 * client holds which object. handleMessage checks the sender and wraps the work in the call scope;
 * Handle finds the object and asks the gate, then HandleRoot or HandleObject does the call.
 * Objects going out pass through HandOut, which keeps served_ (by path) and paths_ (by object
 * address) in step. References come back through Release or, when a client leaves the bus,
 * ReleaseAll; both end in DropUnheld and AfterRelease.
 */
#include "platform/AutoBusServer.h"

#include "platform/AutoBusValues.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

#include <unistd.h>

#include <algorithm>

namespace {

constexpr const char* kIntrospectable = "org.freedesktop.DBus.Introspectable";
const QString kRootPath = QStringLiteral("/");
const QString kObjectsPath = QStringLiteral("/objects");

const char* const kRootXml =
    "  <interface name=\"com.quendal.Automation\">\n"
    "    <method name=\"CreateObject\"><arg name=\"progId\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"object\" type=\"o\" direction=\"out\"/></method>\n"
    "    <method name=\"GetObject\"><arg name=\"file\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"object\" type=\"o\" direction=\"out\"/></method>\n"
    "  </interface>\n";

// This text only describes the interface; HandleObject does the matching. The in types of a method
// joined together must equal the signature compared there: Invoke's i, i, av and a{iv} give
// "iiava{iv}".
const char* const kObjectXml =
    "  <interface name=\"com.quendal.Automation.Object\">\n"
    "    <method name=\"GetIDsOfNames\"><arg name=\"interfaceId\" type=\"s\" direction=\"in\"/>"
    "<arg name=\"names\" type=\"as\" direction=\"in\"/><arg name=\"ids\" type=\"ai\" direction=\"out\"/></method>\n"
    "    <method name=\"Invoke\"><arg name=\"id\" type=\"i\" direction=\"in\"/><arg name=\"flags\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"arguments\" type=\"av\" direction=\"in\"/><arg name=\"named\" type=\"a{iv}\" direction=\"in\"/>"
    "<arg name=\"result\" type=\"v\" direction=\"out\"/></method>\n"
    "    <method name=\"InvokeByName\"><arg name=\"name\" type=\"s\" direction=\"in\"/><arg name=\"flags\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"arguments\" type=\"av\" direction=\"in\"/><arg name=\"result\" type=\"v\" direction=\"out\"/></method>\n"
    "    <method name=\"InvokeByNameRef\"><arg name=\"name\" type=\"s\" direction=\"in\"/><arg name=\"flags\" type=\"i\" direction=\"in\"/>"
    "<arg name=\"arguments\" type=\"av\" direction=\"in\"/><arg name=\"result\" type=\"v\" direction=\"out\"/>"
    "<arg name=\"arguments\" type=\"av\" direction=\"out\"/></method>\n"
    "    <method name=\"GetTypeInfo\"><arg name=\"description\" type=\"s\" direction=\"out\"/></method>\n"
    "    <method name=\"Release\"/>\n"
    "  </interface>\n";

const char* const kDoctype =
    "<!DOCTYPE node PUBLIC \"-//freedesktop//DTD D-BUS Object Introspection 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/introspect.dtd\">\n";

// The null interface id, in the forms a client may write it.
bool IsNullInterface(const QString& id) {
  return id.isEmpty() || id == QLatin1String("{00000000-0000-0000-0000-000000000000}") ||
         id == QLatin1String("00000000-0000-0000-0000-000000000000");
}

// The positional arguments as the member left them (out arguments hold what it wrote), as "av".
QVariant ArgumentsAfterCall(const AutoArgs& arguments, const AutoBusPathOf& pathOf) {
  // Wrapping each value in a QDBusVariant keeps the element type the same for a mix of numbers,
  // texts and paths. An object among the arguments goes through pathOf, which gives the client one
  // more reference to release.
  QDBusArgument list;
  list.beginArray(QMetaType::fromType<QDBusVariant>());
  for (const AutoVariant& argument : arguments)
    list << QDBusVariant(AutoBusResult(argument, pathOf));
  list.endArray();
  return QVariant::fromValue(list);
}

AutoError WrongSignature(const QDBusMessage& message) {
  return AutoError(AutoErrorCode::BadParamCount,
                   QStringLiteral("%1 does not take the arguments \"%2\".").arg(message.member(), message.signature()));
}

} // namespace

AutoBusServer::AutoBusServer(const QDBusConnection& connection, const QString& serviceName)
    : connection_(connection), serviceName_(serviceName) {
  watcher_.setConnection(connection_);
  watcher_.setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
  QObject::connect(&watcher_, &QDBusServiceWatcher::serviceUnregistered, this,
                   [this](const QString& client) { ReleaseAll(client); });
}

AutoBusServer::~AutoBusServer() {
  if (!started_)
    return;
  connection_.unregisterService(serviceName_);
  connection_.unregisterObject(kRootPath, QDBusConnection::UnregisterTree);
}

// An address may list several alternatives separated by semicolons, and one network entry is
// enough to refuse it: "unix:a;tcp:b" returns "tcp:b".
QString AutoBusServer::RefusedAddress(const QString& address) {
  for (const QString& entry : address.split(QLatin1Char(';'), Qt::SkipEmptyParts))
    if (entry.startsWith(QLatin1String("tcp:")) || entry.startsWith(QLatin1String("nonce-tcp:")))
      return entry;
  return QString();
}

bool AutoBusServer::Start(QString* why) {
  if (!connection_.isConnected()) {
    *why = QStringLiteral("no session bus: %1").arg(connection_.lastError().message());
    return false;
  }
  // The tree is registered before the name is claimed, so a client that finds the name also finds
  // the objects. SubPath sends calls for the paths below the root here too, so objects handed out
  // later need no registration of their own.
  if (!connection_.registerVirtualObject(kRootPath, this, QDBusConnection::SubPath)) {
    *why = QStringLiteral("the object paths cannot be served: %1").arg(connection_.lastError().message());
    return false;
  }
  if (!connection_.registerService(serviceName_)) {
    *why = QStringLiteral("the name %1 is owned by another program: %2")
               .arg(serviceName_, connection_.lastError().message());
    // Without this the connection would go on serving the tree although Start reported failure,
    // and the destructor would not withdraw it, as started_ is still false.
    connection_.unregisterObject(kRootPath, QDBusConnection::UnregisterTree);
    return false;
  }
  started_ = true;
  return true;
}

void AutoBusServer::RegisterClass(const QString& progId, Factory factory, bool kept) {
  classes_[AutoFoldedName(progId)] = Class{std::move(factory), kept ? Keep::Kept : Keep::Dropped};
}

void AutoBusServer::SetBinder(Binder binder) { binder_ = std::move(binder); }

void AutoBusServer::ServeFixed(const QString& path, AutoObjectPtr object) {
  // The address has to be taken before the next line moves the pointer away. Entering it in paths_
  // makes HandOut return this fixed path when a call results in the same object.
  paths_[object.get()] = path;
  served_[path] = Served{std::move(object), {}, true, Keep::Kept};
}

void AutoBusServer::SetCallScope(CallScope scope) { scope_ = std::move(scope); }

void AutoBusServer::SetCallGate(CallGate gate) { gate_ = std::move(gate); }

void AutoBusServer::SetLastReleaseHandler(std::function<void()> handler) { lastRelease_ = std::move(handler); }

void AutoBusServer::SetReleaseHandler(std::function<void()> handler) { released_ = std::move(handler); }

int AutoBusServer::HeldReferences() const {
  int held = 0;
  for (const auto& [path, served] : served_)
    for (const auto& [client, count] : served.holders)
      held += count;
  return held;
}

QString AutoBusServer::introspect(const QString& path) const {
  if (path == kRootPath)
    return QString::fromLatin1(kRootXml) + QStringLiteral("  <node name=\"objects\"/>\n");
  if (served_.count(path))
    return QString::fromLatin1(kObjectXml);
  // Served paths were answered above, so this is the bare parent node. "/objects/3" loses the 8
  // characters of the prefix and the slash, leaving the child name "3"; fixed paths outside it are
  // not listed.
  if (path == kObjectsPath) {
    QString children;
    for (const auto& [servedPath, served] : served_)
      if (servedPath.startsWith(kObjectsPath + QLatin1Char('/')))
        children += QStringLiteral("  <node name=\"%1\"/>\n").arg(servedPath.mid(kObjectsPath.size() + 1));
    return children;
  }
  return QString();
}

bool AutoBusServer::IsSameUser(const QString& sender) const {
  const QDBusReply<uint> uid = connection_.interface()->serviceUid(sender);
  return uid.isValid() && uid.value() == getuid();
}

bool AutoBusServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  if (message.type() != QDBusMessage::MethodCallMessage)
    return false;
  QDBusMessage reply;
  if (message.interface() == QLatin1String(kIntrospectable)) {
    QString nodes = QString::fromLatin1(kDoctype) + QStringLiteral("<node>\n") + introspect(message.path()) +
                    QStringLiteral("</node>\n");
    reply = message.createReply(nodes);
  } else if (!IsSameUser(message.service())) {
    reply = message.createErrorReply(QDBusError::AccessDenied,
                                     QStringLiteral("Only the user who runs the program may call it."));
  } else {
    try {
      QVariantList answer;
      // Objects in the result are handed out inside HandleObject through pathOf, which reads the
      // receiving client from here.
      handingOutTo_ = message.service();
      const auto call = [&] { answer = Handle(message); };
      // The scope has to run the call it is given, as only that fills answer. What the call throws
      // passes out through the scope and becomes an error reply below rather than reaching Qt's
      // event loop.
      scope_ ? scope_(call) : call();
      reply = message.createReply(answer);
    } catch (const AutoError& error) {
      reply = message.createErrorReply(AutoBusErrorName(error.Code()), error.Text());
    } catch (const std::exception& error) {
      reply = message.createErrorReply(AutoBusErrorName(AutoErrorCode::ServerFailure), QString::fromLocal8Bit(error.what()));
    }
  }
  if (!message.isReplyRequired() && reply.type() != QDBusMessage::ErrorMessage)
    return true;
  connection.send(reply);
  return true;
}

QVariantList AutoBusServer::Handle(const QDBusMessage& message) {
  const bool root = message.path() == kRootPath;
  const AutoObjectPtr object = root ? nullptr : ObjectAt(message.path());
  if (!root && !object)
    throw AutoError(AutoErrorCode::NotBound, QStringLiteral("No object is served at %1.").arg(message.path()));
  // The gate runs after the lookup because it judges the object itself, and before either handler
  // so that a refused call creates, invokes and releases nothing. It gets null for the root.
  if (const QString refused = gate_ ? gate_(object) : QString(); !refused.isEmpty())
    throw AutoError(AutoErrorCode::ServerFailure, refused);
  if (root)
    return HandleRoot(message);
  return HandleObject(message, object);
}

QVariantList AutoBusServer::HandleRoot(const QDBusMessage& message) {
  if (message.signature() != QLatin1String("s"))
    throw WrongSignature(message);
  const QString name = message.arguments().at(0).toString().left(kAutoBusMaxText);
  AutoObjectPtr object;
  Keep keep = Keep::Bound;
  if (message.member() == QLatin1String("CreateObject")) {
    const auto found = classes_.find(AutoFoldedName(name));
    if (found == classes_.end())
      throw AutoError(AutoErrorCode::ClassNotRegistered, QStringLiteral("No class is registered for %1.").arg(name));
    object = found->second.factory();
    keep = found->second.keep;
  } else if (message.member() == QLatin1String("GetObject")) {
    object = binder_ ? binder_(name) : nullptr;
  } else {
    throw AutoError(AutoErrorCode::MemberNotFound, QStringLiteral("The root object has no %1.").arg(message.member()));
  }
  if (!object)
    throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("No object could be made for %1.").arg(name));
  return {QVariant::fromValue(QDBusObjectPath(HandOut(object, message.service(), keep)))};
}

QVariantList AutoBusServer::HandleObject(const QDBusMessage& message, const AutoObjectPtr& object) {
  const QString member = message.member();
  const QVariantList in = message.arguments();
  const QString signature = message.signature();
  // HandOut is used with its default Dropped here; since it only ever raises the policy, returning
  // a kept or bound object as a result does not weaken it.
  const AutoBusPathOf pathOf = [this](const AutoObjectPtr& result) { return HandOut(result, handingOutTo_); };
  const AutoBusObjectAt objectAt = [this](const QString& path) { return ObjectAt(path); };
  // Matching the signature together with the name is what makes the in.at() reads below valid, in
  // number and in type.
  if (member == QLatin1String("GetIDsOfNames") && signature == QLatin1String("sas")) {
    if (!IsNullInterface(in.at(0).toString()))
      throw AutoError(AutoErrorCode::UnknownInterface, QStringLiteral("Names are looked up under the null interface id only."));
    QList<int> ids;
    for (const int id : object->GetIDsOfNames(AutoBusReadNames(in.at(1))))
      ids << id;
    return {QVariant::fromValue(ids)};
  }
  if (member == QLatin1String("Invoke") && signature == QLatin1String("iiava{iv}")) {
    AutoCall call = AutoBusReadCall(in.at(2), in.at(3), objectAt);
    const AutoVariant result = object->Dispatch(in.at(0).toInt(), static_cast<unsigned>(in.at(1).toInt()), call);
    return {QVariant::fromValue(QDBusVariant(AutoBusResult(result, pathOf)))};
  }
  const bool byReference = member == QLatin1String("InvokeByNameRef");
  if ((member == QLatin1String("InvokeByName") || byReference) && signature == QLatin1String("siav")) {
    const std::vector<int> ids = object->GetIDsOfNames({in.at(0).toString().left(kAutoBusMaxText)});
    AutoCall call = AutoBusReadCall(in.at(2), QVariant(), objectAt);
    const AutoVariant result = object->Dispatch(ids.front(), static_cast<unsigned>(in.at(1).toInt()), call);
    QVariantList reply{QVariant::fromValue(QDBusVariant(AutoBusResult(result, pathOf)))};
    // call.positional is read after Dispatch, so it carries what the member wrote. It follows the
    // result, in the order the introspection text announces.
    if (byReference)
      reply << ArgumentsAfterCall(call.positional, pathOf);
    return reply;
  }
  if (member == QLatin1String("GetTypeInfo") && signature.isEmpty())
    return {AutoBusTypeInfo(object->GetTypeInfo())};
  if (member == QLatin1String("Release") && signature.isEmpty()) {
    Release(message.path(), message.service());
    return {};
  }
  if (member == QLatin1String("GetIDsOfNames") || member == QLatin1String("Invoke") ||
      member == QLatin1String("InvokeByName") || member == QLatin1String("GetTypeInfo") || member == QLatin1String("Release"))
    throw WrongSignature(message);
  throw AutoError(AutoErrorCode::MemberNotFound, QStringLiteral("A served object has no %1.").arg(member));
}

AutoObjectPtr AutoBusServer::ObjectAt(const QString& path) const {
  const auto found = served_.find(path);
  return found == served_.end() ? nullptr : found->second.object;
}

QString AutoBusServer::HandOut(const AutoObjectPtr& object, const QString& client, Keep keep) {
  // Identity is the object's address, so handing the same object out again finds its old path. The
  // numbers only count up, so the path of a dropped object is not given to another.
  auto known = paths_.find(object.get());
  if (known == paths_.end()) {
    const QString path = kObjectsPath + QLatin1Char('/') + QString::number(nextObject_++);
    known = paths_.emplace(object.get(), path).first;
    served_[path] = Served{object, {}, false, keep};
  }
  Served& served = served_[known->second];
  // The enum's order from Dropped over Bound to Kept carries meaning: an object first returned by
  // a call (Dropped) and later bound by GetObject becomes Bound, and does not go back while it is
  // served.
  served.keep = std::max(served.keep, keep);
  ++served.holders[client];
  watcher_.addWatchedService(client);
  return known->second;
}

void AutoBusServer::Release(const QString& path, const QString& client) {
  Served& served = served_.at(path);
  const auto holder = served.holders.find(client);
  if (holder == served.holders.end())
    throw AutoError(AutoErrorCode::NotBound, QStringLiteral("The caller holds no reference to %1.").arg(path));
  // With two references the first Release leaves 1 and the second removes the entry. DropUnheld
  // tests whether the map is empty, so a client left at 0 would keep the object served.
  if (--holder->second == 0)
    served.holders.erase(holder);
  AfterRelease(DropUnheld(path, true));
}

void AutoBusServer::ReleaseAll(const QString& client) {
  watcher_.removeWatchedService(client);
  bool fixedReleased = false;
  for (auto it = served_.begin(); it != served_.end();) {
    const bool held = it->second.holders.erase(client) != 0;
    // The path is copied and the iterator moved on before DropUnheld, which may erase this very
    // entry; std::map leaves iterators to the other entries valid.
    const QString path = (it++)->first;
    // Without the held test, DropUnheld would report true for a fixed object nobody had held, and
    // the departure of an unrelated client would run the last-release handler.
    fixedReleased |= held && DropUnheld(path, false);
  }
  AfterRelease(fixedReleased);
}

void AutoBusServer::AfterRelease(bool fixedReleased) {
  // The release handler goes first, so what nobody holds can be closed before the last-release
  // handler ends the program.
  if (released_)
    released_();
  if (fixedReleased && lastRelease_)
    lastRelease_();
}

bool AutoBusServer::DropUnheld(const QString& path, bool released) {
  const auto found = served_.find(path);
  if (found == served_.end() || !found->second.holders.empty())
    return false;
  // Fixed objects leave here before the policy is looked at, so true reports the loss of the last
  // holder rather than a drop.
  if (found->second.fixed)
    return true;
  const Keep keep = found->second.keep;
  if (keep == Keep::Dropped || (keep == Keep::Bound && released)) {
    // Both maps lose the entry together, while found still gives the address. A stale address left
    // in paths_ could be taken by a new object, which HandOut would then give the wrong path.
    paths_.erase(found->second.object.get());
    served_.erase(found);
  }
  return false;
}
