#pragma once
// The value that crosses the automation layer: empty, a 32-bit long, a bool, a double, a wide
// string, a date or an automation object. Conversions follow the automation rules the callers
// expect: numbers convert among themselves, nothing converts to or from text or dates silently.

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>
#include <variant>

class AutoObject;
using AutoObjectPtr = std::shared_ptr<AutoObject>;

enum class AutoType { Empty, Long, Bool, Double, String, Date, Object };

// The type's name as shown in error texts ("long", "string" ...).
QString AutoTypeName(AutoType type);

class AutoVariant {
public:
  AutoVariant() = default;
  AutoVariant(qint32 value) : value_(value) {}
  AutoVariant(bool value) : value_(value) {}
  AutoVariant(double value) : value_(value) {}
  AutoVariant(const QString& value) : value_(value) {}
  AutoVariant(const QDateTime& value) : value_(value) {}
  AutoVariant(AutoObjectPtr object) : value_(std::move(object)) {}
  // A narrow literal would silently become a bool; texts cross as wide strings only.
  AutoVariant(const char*) = delete;

  AutoType Type() const { return static_cast<AutoType>(value_.index()); }
  bool IsEmpty() const { return Type() == AutoType::Empty; }

  // The value converted to the given type; nothing when the automation rules allow no conversion
  // (text <-> number, a double out of the long range, a non-object to an object ...).
  // Empty converts to an empty object ("none") only.
  std::optional<AutoVariant> ConvertedTo(AutoType type) const;
  // As ConvertedTo, for an argument of an outside client: a text also takes a number, a truth value
  // ("True", "False") or a date, written as text in the user's locale (QLocale()), without group
  // separators.
  std::optional<AutoVariant> ConvertedAsArgument(AutoType type) const;

  // Readers for a value of the matching type; a value of another type gives the type's zero value.
  qint32 ToLong() const;
  bool ToBool() const;
  double ToDouble() const;
  QString ToString() const;
  QDateTime ToDate() const;
  AutoObjectPtr ToObject() const;

  bool operator==(const AutoVariant& other) const { return value_ == other.value_; }

private:
  std::variant<std::monostate, qint32, bool, double, QString, QDateTime, AutoObjectPtr> value_;
};
