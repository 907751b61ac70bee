#pragma once
// Quoting of items for comma-separated lists and the text form of property values.

#include "outside/common/TVoraContents.h"

#include <string>

// Quotes the text in place when it holds a blank, a comma or a double quote: inner double quotes
// are doubled and the whole is wrapped in double quotes. Always returns 0.
int CommaText(std::string& text);
int CommaText(TVoraContents& text);

// The text between single quotes; quotes inside are left as they are.
TVoraContents MakeQuotes(const TVoraContents& text);

// The text of a property value: numbers in decimal, texts copied, bool as "TRUE" or "FALSE".
std::string MakePropValue(int value);
std::string MakePropValue(long value);
std::string MakePropValue(const std::string& value);
std::string MakePropValue(const char* value);
std::string MakePropValue(char value);
std::string MakePropValue(bool value);
