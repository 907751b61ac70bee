#pragma once
// The program's one wall clock. Everything that asks for the current date or time reads it here, so
// that a test can put the clock anywhere (midnight, a month end, a daylight-saving change) and step
// it without waiting.

#include <QDateTime>

#include <functional>

namespace Clock {

// The current local date and time.
QDateTime Now();
QDate Today();
QTime TimeOfDay();

// Where the time comes from; an empty source restores the system clock.
using Source = std::function<QDateTime()>;
void SetSource(Source source);

}  // namespace Clock
