#pragma once
// The decimal separator of the user's locale and of number texts.

#include <string>

// The first character of the user locale's decimal separator, or fallback when it has none.
std::string GetSystemDecimalSeparator(const std::string& fallback);

// "." or ",": the one of the two that occurs last; "." when the text holds no comma.
std::string GetDecimalSeparator(const std::string& number);

// Rewrites a number text to the other convention: the grouping separators are removed and the
// decimal separator becomes the other one. A text with neither separator comes back unchanged.
std::string ChangeDecimalSeparator(const std::string& number);
