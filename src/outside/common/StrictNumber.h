#pragma once
// The one reader of numbers that takes a text whole or not at all. A number is: blanks allowed
// around it, an optional sign, digits, the decimal separator with digits after it, and an
// optional exponent ("1.5e3"). A grouping separator, when one is given, may stand between groups
// of three digits before the decimal separator ("1,234,567.5"). Anything else in the text, an
// empty text, or a number beyond the range of a double gives no number: "1e308x", "abc" and
// "1.234,56" with "." as the decimal separator are all refused, never read in part.

#include <QChar>
#include <QStringView>

#include <optional>

std::optional<double> ReadNumberStrictly(QStringView text, QChar decimal = u'.', QChar grouping = QChar());
