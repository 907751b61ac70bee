#pragma once
// Numbers at the start of a text, as the functions read their constants and amounts: what follows
// the number is ignored, and a text that starts with none reads as 0.

#include <QByteArray>

double LeadingNumber(const QByteArray& text);
long LeadingInteger(const QByteArray& text);
