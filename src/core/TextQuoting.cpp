/*
 * Prepares values for comma-separated lists and property texts. Both CommaText overloads share one
 * template, which works on char and QChar strings alike; the MakePropValue overloads give each
 * value type its text form.
 */
#include "core/TextQuoting.h"

#include <algorithm>

namespace {

// Quotes a list item of either text form in place; false when it needs no quotes.
template <class Text>
bool QuoteForList(Text& text) {
  using Char = typename Text::value_type;
  const Char quote(u'"');
  const auto special = [&](Char c) { return c == Char(u' ') || c == Char(u',') || c == quote; };
  // Text without a blank, comma or quote stays as it is, and so does empty text, which gets no
  // quotes.
  if (std::none_of(text.begin(), text.end(), special))
    return false;
  Text quoted;
  quoted.push_back(quote);
  for (const Char c : text) {
    // Doubling an inner quote keeps it apart from the closing one: a,"b becomes "a,""b".
    if (c == quote)
      quoted.push_back(quote);
    quoted.push_back(c);
  }
  quoted.push_back(quote);
  text = quoted;
  return true;
}

}  // namespace

int CommaText(std::string& text) {
  QuoteForList(text);
  return 0;
}

int CommaText(TVoraContents& text) {
  if (text.IsWide()) {
    QString wide = text.GetWide();
    // Writing back in the form that was read, and only after a change, keeps wide text wide and
    // narrow text narrow.
    if (QuoteForList(wide))
      text.SetWide(wide);
  } else {
    QByteArray narrow = text.GetNarrow();
    if (QuoteForList(narrow))
      text.SetNarrow(narrow);
  }
  return 0;
}

TVoraContents MakeQuotes(const TVoraContents& text) { return TVoraContents("'") + text + TVoraContents("'"); }

std::string MakePropValue(int value) { return std::to_string(value); }

std::string MakePropValue(long value) { return std::to_string(value); }

std::string MakePropValue(const std::string& value) { return value; }

std::string MakePropValue(const char* value) { return value ? std::string(value) : std::string(); }

std::string MakePropValue(char value) { return std::string(1, value); }

std::string MakePropValue(bool value) { return value ? "TRUE" : "FALSE"; }
