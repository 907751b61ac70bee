#include "functions/TextNumbers.h"

#include <cstdlib>

double LeadingNumber(const QByteArray& text) { return std::strtod(text.constData(), nullptr); }

long LeadingInteger(const QByteArray& text) { return std::strtol(text.constData(), nullptr, 10); }
