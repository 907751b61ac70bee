#pragma once
// Arabic shaping for text a printer font draws: letters become their presentation forms (with the
// lam-alef ligatures), optionally in right-to-left display order and with Arabic-Indic digits. The
// printer has no shaping of its own; on screen Qt shapes as it draws. Backed by ICU.

#include <QString>

namespace ArabicShape {
// Options: bit 1 right-to-left order, bit 0 Arabic-Indic digits.
constexpr int kRightToLeft = 0x2;
constexpr int kIndicDigits = 0x1;

// Shapes textBytes / 2 characters of text into out, a buffer of outCapacity characters, and ends the
// result with a zero. 1 on success; anything else leaves out unusable.
int ArabicShapeSelect(const char16_t* text, char16_t* out, int textBytes, int outCapacity, int options);

// The same on a string: the shaped text, or text itself when shaping fails.
QString Shape(const QString& text, int options);
}  // namespace ArabicShape
