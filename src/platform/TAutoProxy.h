#pragma once
// The client side of an automation server: a proxy is unbound when made, Bind creates the
// server object of a ProgID (or takes an object a server handed out), and every member call
// goes by member id. Calling an unbound proxy throws AutoError NotBound.

#include "platform/AutoObject.h"

class TAutoProxy {
public:
  TAutoProxy() = default;
  virtual ~TAutoProxy() = default;
  TAutoProxy(const TAutoProxy&) = delete;
  TAutoProxy& operator=(const TAutoProxy&) = delete;

  // Creates the object through the program's ProgID registry; throws AutoError on failure and
  // stays unbound then.
  void Bind(const QString& progId);
  void Bind(AutoObjectPtr object);
  void Unbind() { object_.reset(); }
  bool IsBound() const { return object_ != nullptr; }
  AutoObjectPtr Object() const { return object_; }

protected:
  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) const;
  AutoVariant Call(int id, AutoArgs args = {}) const;
  AutoVariant Get(int id) const;
  void Put(int id, const AutoVariant& value) const;
  // Calls a method with an out text added as its last argument; out receives the text.
  AutoVariant CallWithText(int id, AutoArgs args, QString& out) const;

private:
  AutoObjectPtr object_;
};
