/*
 * Reads decimal digits with strtol, after leading white space and sign.
 */
#include "functions/TextNumbers.h"

#include <cstdlib>

long LeadingInteger(const QByteArray& text) { return std::strtol(text.constData(), nullptr, 10); }
