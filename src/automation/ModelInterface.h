#pragma once
// The base of the automation interfaces over model objects. The interface watches its model
// object: once the designer has destroyed the object, every call answers the empty value (which
// a client reads as 0, false or an empty text) instead of reaching the object.
// Members never raise an automation error for a value they refuse: Refuse records the error for
// the application's ErrorID and the member changes nothing. An outside client's method or put
// clears the error first.
// The Add helpers declare the common kinds of property: numbers and flags go out as longs (flags
// as 0 and 1) and come in as longs, any non-zero number being true; texts cross as wide strings.

#include "platform/LiveAnchor.h"
#include "platform/AutoObject.h"

#include <QByteArray>

#include <functional>
#include <memory>

class ModelInterface : public AutoMemberTable {
public:
  // The error recorded for a value the object cannot take.
  static constexpr int kValueRefused = 96821;

  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) override;
  AutoVariant Dispatch(int id, unsigned flags, AutoCall& call) override;

  // The model object is gone.
  bool IsStale() const { return model_.expired(); }

  // An outside client's method or put starts with no error recorded, so that ErrorID tells of this
  // call alone; a property read leaves the error of the call before it to be read. The program's
  // own calls (Invoke) clear nothing: they run inside operations that keep their own error.
  static void ClearErrorBeforeCall(const AutoMemberTable& table, int id, unsigned flags);

protected:
  using LongGet = std::function<long()>;
  using LongPut = std::function<void(long)>;
  // A put that answers false for a value it does not take.
  using CheckedPut = std::function<bool(long)>;
  using TextGet = std::function<QString()>;
  using TextPut = std::function<void(const QString&)>;

  // name: the interface's external name, which type information gives.
  ModelInterface(const LiveAnchor& model, const char* name) : model_(model.Watch()) {
    SetInterfaceInfo(QString::fromLatin1(name));
  }

  // A get-only property when put is empty.
  void AddLong(const char* name, int id, LongGet get, LongPut put = {});
  void AddFlag(const char* name, int id, std::function<bool()> get, LongPut put = {});
  // A refused value is reported through Refuse.
  void AddChecked(const char* name, int id, LongGet get, CheckedPut put);
  void AddText(const char* name, int id, TextGet get, TextPut put = {});

  // Records kValueRefused for ErrorID, silently, naming what was refused ("LineStyle=99").
  static void Refuse(const QByteArray& what);
  static void Refuse(const char* member, long value);

private:
  std::weak_ptr<const void> model_;
};
