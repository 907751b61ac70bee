#pragma once
// Reaching a label object's automation members by name, as an automation client does.

#include "objects/TObject.h"
#include "platform/AutoObject.h"

namespace objectautomation {

inline AutoVariant Get(TObject& object, const char* name) {
  AutoArgs none;
  return object.GetUnknown()->InvokeByName(QString::fromLatin1(name), AutoCallKind::PropertyGet, none);
}

inline void Put(TObject& object, const char* name, AutoVariant value) {
  AutoArgs args{std::move(value)};
  object.GetUnknown()->InvokeByName(QString::fromLatin1(name), AutoCallKind::PropertyPut, args);
}

inline AutoVariant Call(TObject& object, const char* name, AutoArgs args) {
  return object.GetUnknown()->InvokeByName(QString::fromLatin1(name), AutoCallKind::Method, args);
}

}  // namespace objectautomation
