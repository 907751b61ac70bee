/*
 * Get, Put and Call each fix the call kind and go through Invoke, which turns the Latin-1 name
 * into a QString and dereferences the object, so the object must not be null.
 */
#pragma once
// Calling an automation object's members by name, as a client does, with the values clients pass.

#include "platform/AutoObject.h"

namespace automationcalls {

inline AutoVariant Invoke(const AutoObjectPtr& object, const char* name, AutoCallKind kind, AutoArgs args = {}) {
  return object->InvokeByName(QString::fromLatin1(name), kind, args);
}
inline AutoVariant Get(const AutoObjectPtr& object, const char* name) {
  return Invoke(object, name, AutoCallKind::PropertyGet);
}
// The value travels as the call's single argument, and the call's own result is dropped.
inline void Put(const AutoObjectPtr& object, const char* name, AutoVariant value) {
  Invoke(object, name, AutoCallKind::PropertyPut, {std::move(value)});
}
inline AutoVariant Call(const AutoObjectPtr& object, const char* name, AutoArgs args = {}) {
  return Invoke(object, name, AutoCallKind::Method, std::move(args));
}
inline AutoVariant Long(int value) { return AutoVariant(static_cast<qint32>(value)); }
inline AutoVariant Text(const char* text) { return AutoVariant(QString::fromLatin1(text)); }

}  // namespace automationcalls
