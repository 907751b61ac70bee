#pragma once
// How automation values and errors cross the session bus (docs/automation.md has the table):
// 32-bit integers (and smaller ones, and wider ones that fit) become longs, booleans truth values,
// doubles doubles, strings texts and object paths the served objects they name; a result that is
// the empty value goes back as an empty array of variants, a date as its ISO 8601 text. Every
// AutoError code has a D-Bus error name of its own.
//
// What a client sends is bounded before anything runs: at most kAutoBusMaxArguments arguments (or
// names), texts of at most kAutoBusMaxText characters; more is refused with BadParamCount or
// TypeMismatch.

#include "platform/AutoObject.h"

#include <QString>
#include <QVariant>

#include <functional>

inline constexpr int kAutoBusMaxArguments = 32;
inline constexpr int kAutoBusMaxText = 8192;

// The D-Bus name of an error code ("com.quendal.Automation.Error.TypeMismatch").
QString AutoBusErrorName(AutoErrorCode code);

// The served object at an object path, or null.
using AutoBusObjectAt = std::function<AutoObjectPtr(const QString& path)>;
// The object path a result object is handed out at.
using AutoBusPathOf = std::function<QString(const AutoObjectPtr& object)>;

// The arguments of an Invoke: positional ("av") and named ("a{iv}", none when invalid). Throws
// AutoError.
AutoCall AutoBusReadCall(const QVariant& positional, const QVariant& named, const AutoBusObjectAt& objectAt);
// A list of texts ("as"), bounded like the arguments. Throws AutoError BadParamCount or TypeMismatch.
QStringList AutoBusReadNames(const QVariant& names);
// A result as the variant sent back.
QVariant AutoBusResult(const AutoVariant& value, const AutoBusPathOf& pathOf);
// The interface's description as GetTypeInfo answers it: XML with one element per member.
QString AutoBusTypeInfo(const AutoTypeInfo& info);
