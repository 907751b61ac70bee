/*
 * Call, Get, Put and CallWithText all reduce to Invoke, which checks the binding and forwards the
 * member id, call kind and arguments to the bound object.
 */
#include "platform/TAutoProxy.h"

#include "platform/AutoRegistry.h"

void TAutoProxy::Bind(const QString& progId) {
  // Released first, so that a throw from Create leaves the proxy unbound, not on its old object.
  object_.reset();
  object_ = AutoRegistry::Instance().Create(progId);
}

void TAutoProxy::Bind(AutoObjectPtr object) {
  // Checked before the assignment: a null object throws and the old binding stays.
  if (!object)
    throw AutoError(AutoErrorCode::NotBound, QStringLiteral("No automation object to bind to."));
  object_ = std::move(object);
}

AutoVariant TAutoProxy::Invoke(int id, AutoCallKind kind, AutoArgs& args) const {
  if (!object_)
    throw AutoError(AutoErrorCode::NotBound,
                    QStringLiteral("The automation proxy is not bound to a server."));
  // Hold the object for the call: a member may make its caller release the proxy.
  const AutoObjectPtr object = object_;
  return object->Invoke(id, kind, args);
}

AutoVariant TAutoProxy::Call(int id, AutoArgs args) const {
  return Invoke(id, AutoCallKind::Method, args);
}

AutoVariant TAutoProxy::Get(int id) const {
  AutoArgs none;
  return Invoke(id, AutoCallKind::PropertyGet, none);
}

void TAutoProxy::Put(int id, const AutoVariant& value) const {
  AutoArgs args{value};
  Invoke(id, AutoCallKind::PropertyPut, args);
}

AutoVariant TAutoProxy::CallWithText(int id, AutoArgs args, QString& out) const {
  // The last argument is the slot for the out text; Invoke takes args by reference, so it can be
  // read back after the call.
  args.push_back(AutoVariant(QString()));
  AutoVariant result = Invoke(id, AutoCallKind::Method, args);
  out = args.back().ToString();
  return result;
}
