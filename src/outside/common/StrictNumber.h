#pragma once
// The one reader of numbers that takes a text whole or not at all. A number is: blanks allowed
// around it, an optional sign, digits, the decimal separator with digits after it, and an
// optional exponent ("1.5e3"). A grouping separator, when one is given, may stand between groups
// of three digits before the decimal separator ("1,234,567.5"), after a first group of one to three
// digits that is not a lone "0" or led by one ("0.025" with "." grouping is no number). Anything
// else in the text, an empty text, or a number beyond the range of a double gives no number:
// "1e308x", "abc" and "1.234,56" with "." as the decimal separator are all refused, never read in
// part.

#include <QChar>
#include <QLocale>
#include <QStringView>

#include <optional>

std::optional<double> ReadNumberStrictly(QStringView text, QChar decimal = u'.', QChar grouping = QChar());

// Whether the whole part of a number (the digits before its decimal separator) keeps the grouping
// rule above: true for digits alone, or for groups of three after a first group of one to three.
bool GroupedAsWritten(QStringView whole, QChar grouping);

// A number as a person types it in a box of the given locale: the locale's own form first (its
// decimal separator, its grouping separator between groups of three); then, when the text holds
// no decimal separator of the locale, a point that cannot group where it stands is the decimal
// point ("0.025" and "1.2" under German, whose grouping separator is the point).
std::optional<double> ReadTypedNumber(QStringView text, QChar decimal, QChar grouping);
// The same with the separators of the locale (blanks around the number allowed).
std::optional<double> ReadTypedNumber(QStringView text, const QLocale& locale);
