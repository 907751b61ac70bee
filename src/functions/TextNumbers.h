#pragma once
// The whole number at the start of a text, as the date addition reads its amounts: what follows
// the number is ignored, and a text that starts with none reads as 0.

#include <QByteArray>

long LeadingInteger(const QByteArray& text);
