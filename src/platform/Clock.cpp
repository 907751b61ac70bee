/*
 * Answers each time query through Now, which calls the installed source or, when that is empty,
 * reads the system clock.
 */
#include "platform/Clock.h"

namespace Clock {
namespace {
Source& CurrentSource() {
  static Source source;
  return source;
}
}  // namespace

QDateTime Now() {
  const Source& source = CurrentSource();
  return source ? source() : QDateTime::currentDateTime();
}

QDate Today() { return Now().date(); }

QTime TimeOfDay() { return Now().time(); }

void SetSource(Source source) { CurrentSource() = std::move(source); }

}  // namespace Clock
