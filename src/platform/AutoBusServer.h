#pragma once
// AutoBusServer: the program's automation objects served on the user's session bus, our
// counterpart of COM's class factories, served objects and monikers (docs/automation.md gives the
// names, paths, signatures and errors).
//
// The root object "/" offers CreateObject (a new object of a registered ProgID) and GetObject (the
// object of a file, through the binder the program installs). Each object handed out, by those or
// as the result of a call, is served at an object path ("/objects/N", or a fixed path such as
// "/Application") answering GetIDsOfNames, Invoke, InvokeByName, GetTypeInfo and Release. An
// object handed out again to anyone keeps its path. Every hand-out is one reference of the client
// that received it; Release gives one back, and a client that leaves the bus gives back all it held.
// When the last reference of an object goes, the server drops it, unless it is kept: fixed objects
// and those of classes registered as kept stay served (they belong to the program, as its documents
// do). An object that GetObject binds stays served while the clients that held it have only left
// the bus, so that a shell client may call a path it was handed after it left; the Release of its
// last reference drops it. When the last reference to a fixed object goes, the last-release handler
// runs (a program started by a client ends); after every Release and every client that leaves, the
// release handler runs (the program closes what nobody holds any more).
//
// The server keeps no model object alive beyond what the AutoObject it serves keeps: an interface
// whose model object went answers what that interface answers when stale.
//
// Only the same user is served: a call whose sender's uid, as the bus daemon tells it, is not ours
// is refused with org.freedesktop.DBus.Error.AccessDenied before anything runs. Calls arrive on the
// thread that owns the server, between its events; the call scope wraps each one (the program sets
// its silent-error flag there).

#include "platform/AutoObject.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QDBusVirtualObject>

#include <functional>
#include <map>

inline constexpr const char* kAutoBusRootInterface = "com.quendal.Automation";
inline constexpr const char* kAutoBusObjectInterface = "com.quendal.Automation.Object";

class AutoBusServer : public QDBusVirtualObject {
public:
  using Factory = std::function<AutoObjectPtr()>;
  using Binder = std::function<AutoObjectPtr(const QString& file)>;
  using CallScope = std::function<void(const std::function<void()>& call)>;
  // Why a call to the object (null: the root's CreateObject and GetObject) is not answered now;
  // empty when it is.
  using CallGate = std::function<QString(const AutoObjectPtr& object)>;

  AutoBusServer(const QDBusConnection& connection, const QString& serviceName);
  ~AutoBusServer() override;

  // A bus address the server may not use: one that reaches the bus over the network (tcp:,
  // nonce-tcp:). Empty when the address is local.
  static QString RefusedAddress(const QString& address);

  // Serves the root object and claims the name. False, with the reason, when the bus cannot be
  // reached or another program owns the name; nothing is served then.
  bool Start(QString* why);

  // ProgIDs are compared without regard to case. The objects of a kept class stay served when no
  // client holds them.
  void RegisterClass(const QString& progId, Factory factory, bool kept = false);
  void SetBinder(Binder binder);
  // The object is always served at the path, also when no client holds it.
  void ServeFixed(const QString& path, AutoObjectPtr object);
  void SetCallScope(CallScope scope);
  // Calls the gate refuses get an error reply with its reason.
  void SetCallGate(CallGate gate);
  void SetLastReleaseHandler(std::function<void()> handler);
  void SetReleaseHandler(std::function<void()> handler);

  // The references clients hold, over all objects.
  int HeldReferences() const;
  // The objects served now, fixed ones included.
  int ServedObjects() const { return static_cast<int>(served_.size()); }

  QString introspect(const QString& path) const override;
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

private:
  // What becomes of an object when no client holds it any more.
  enum class Keep {
    Dropped,  // dropped
    Bound,    // dropped when its last reference is released, served on when its holders left
    Kept,     // served on
  };
  struct Served {
    AutoObjectPtr object;
    std::map<QString, int> holders; // client's unique name -> references
    bool fixed = false;
    Keep keep = Keep::Dropped;
  };
  struct Class {
    Factory factory;
    Keep keep = Keep::Dropped;
  };

  bool IsSameUser(const QString& sender) const;
  QVariantList Handle(const QDBusMessage& message);
  QVariantList HandleRoot(const QDBusMessage& message);
  QVariantList HandleObject(const QDBusMessage& message, const AutoObjectPtr& object);
  // The path the object is served at, one more reference of the client.
  QString HandOut(const AutoObjectPtr& object, const QString& client, Keep keep = Keep::Dropped);
  void Release(const QString& path, const QString& client);
  void ReleaseAll(const QString& client);
  // Drops the object when nothing holds or keeps it (a bound one only when released); true when it
  // was fixed and is held no more.
  bool DropUnheld(const QString& path, bool released);
  void AfterRelease(bool fixedReleased);
  AutoObjectPtr ObjectAt(const QString& path) const;

  QDBusConnection connection_;
  QString serviceName_;
  bool started_ = false;
  std::map<QString, Class> classes_; // by case-folded ProgID
  Binder binder_;
  CallScope scope_;
  CallGate gate_;
  std::function<void()> lastRelease_;
  std::function<void()> released_;
  std::map<QString, Served> served_;        // by path
  std::map<const AutoObject*, QString> paths_;
  quint64 nextObject_ = 1;
  QString handingOutTo_; // the client of the call running now
  QDBusServiceWatcher watcher_;
};
