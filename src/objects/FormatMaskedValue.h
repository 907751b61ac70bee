#pragma once
// Lays a value into a contents mask: each value character takes the next place of the mask marked
// by the mask character, the other mask characters are copied around it, placeholders left over
// are dropped and value characters beyond the placeholders follow at the end. The result is wide
// when the value is.

#include "outside/common/TVoraContents.h"

#include <QString>

TVoraContents FormatMaskedValue(const TVoraContents& value, const QString& mask, QChar maskChar);
