#include "outside/database/ReadingStatement.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace {

// The functions a lookup may call: ordinary text, number, date and conversion functions of the
// common dialects, the type names a cast writes with a size (numeric(10,2)) and the aggregates.
constexpr const char* kAllowedFunctions[] = {
    // text
    "upper", "lower", "ucase", "lcase", "trim", "ltrim", "rtrim", "btrim", "substring", "substr", "left", "right",
    "length", "len", "char_length", "character_length", "concat", "concat_ws", "replace", "lpad", "rpad",
    "position", "strpos", "initcap", "split_part", "translate",
    // numbers
    "abs", "round", "trunc", "truncate", "floor", "ceil", "ceiling", "mod", "power", "sign", "sqrt",
    // dates
    "now", "date_part", "date_trunc", "extract", "to_char", "to_date", "to_number", "to_timestamp", "year", "month",
    "day",
    // conversions and types
    "cast", "convert", "coalesce", "nullif", "greatest", "least", "ifnull", "isnull", "nvl", "numeric", "decimal",
    "varchar", "char", "character", "float", "timestamp", "time", "date",
    // aggregates
    "count", "sum", "min", "max", "avg"};

// Keywords that a "(" may follow without making them a call.
constexpr const char* kParenthesisKeywords[] = {
    "select", "from", "where", "and", "or", "not", "in", "exists", "any", "all", "some", "on", "using",
    "as", "values", "join", "by", "then", "else", "when", "case", "having", "limit", "offset", "union",
    "intersect", "except", "like", "ilike", "between", "is", "distinct", "over", "filter", "within", "group",
    "row", "array", "lateral", "escape", "top", "to", "similar", "with", "end", "asc", "desc", "rows", "only",
    "first"};

bool InList(QStringView name, const auto& list) {
  for (const char* entry : list)
    if (name.compare(QLatin1String(entry), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

struct SqlToken {
  enum Kind { Word, Name, String, Symbol } kind;
  QString text;
};

// How one pass reads the statement: the exact PostgreSQL rules, or the common rules with brackets or
// backquotes (never both) quoting names.
struct SqlReading {
  bool postgres = false;
  QChar nameOpening;  // '[' or '`' besides '"'; null for none
};

// Splits a statement into tokens without comments; nothing when it holds what the reading refuses
// or a string, name or comment that is not closed.
class SqlTokenizer {
public:
  SqlTokenizer(const QString& sql, SqlReading reading) : sql_(sql), reading_(reading) {}

  std::optional<std::vector<SqlToken>> Split() {
    std::vector<SqlToken> tokens;
    while (pos_ < sql_.size()) {
      if (!Next(tokens))
        return std::nullopt;
    }
    return tokens;
  }

private:
  static bool IsWordStart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

  bool Starts(QStringView text) const { return QStringView(sql_).mid(pos_).startsWith(text); }
  QChar At(qsizetype at) const { return at < sql_.size() ? sql_[at] : QChar(); }

  // Reads the token (or blank, or comment) at pos_; false when the statement is refused.
  bool Next(std::vector<SqlToken>& tokens) {
    const QChar c = sql_[pos_];
    if (c.isSpace()) {
      ++pos_;
      return true;
    }
    if (Starts(u"--"))
      return LineComment();
    if (Starts(u"/*"))
      return reading_.postgres ? NestedComment() : BlockComment();
    if (c == QLatin1Char('\''))
      return Quoted(QLatin1Char('\''), SqlToken::String, false, tokens);
    if (c == QLatin1Char('"'))
      return Quoted(QLatin1Char('"'), SqlToken::Name, false, tokens);
    if (!reading_.nameOpening.isNull() && c == reading_.nameOpening)
      return Quoted(c == QLatin1Char('[') ? QLatin1Char(']') : c, SqlToken::Name, false, tokens);
    if (IsWordStart(c))
      return Word(tokens);
    if (c == QLatin1Char('$'))
      return reading_.postgres && DollarQuoted(tokens);
    // ODBC escape clauses, and what dialects read differently.
    if (c == QLatin1Char('{') || c == QLatin1Char('}') || c == QLatin1Char('\\') ||
        (!reading_.postgres && c == QLatin1Char('#')))
      return false;
    tokens.push_back({SqlToken::Symbol, QString(c)});
    ++pos_;
    return true;
  }

  // PostgreSQL ends a "--" comment at either line end; the common rules take only a comment that a
  // blank follows and that one line feed ends.
  bool LineComment() {
    pos_ += 2;
    if (!reading_.postgres && pos_ < sql_.size() && sql_[pos_] != QLatin1Char(' ') && sql_[pos_] != QLatin1Char('\t') &&
        sql_[pos_] != QLatin1Char('\n') && sql_[pos_] != QLatin1Char('\r'))
      return false;
    for (; pos_ < sql_.size(); ++pos_) {
      const QChar c = sql_[pos_];
      if (c == QLatin1Char('\n'))
        return true;
      if (c == QLatin1Char('\r'))
        return reading_.postgres || At(pos_ + 1) == QLatin1Char('\n');
    }
    return true;
  }

  // A comment that ends at the first "*/"; one whose meaning differs between dialects is refused.
  bool BlockComment() {
    if (At(pos_ + 2) == QLatin1Char('!') || (At(pos_ + 2).toUpper() == QLatin1Char('M') && At(pos_ + 3) == QLatin1Char('!')))
      return false;
    const qsizetype end = sql_.indexOf(QLatin1String("*/"), pos_ + 2);
    if (end < 0 || QStringView(sql_).mid(pos_ + 2, end - pos_ - 2).contains(QLatin1String("/*")))
      return false;
    pos_ = end + 2;
    return true;
  }

  bool NestedComment() {
    int depth = 0;
    while (pos_ < sql_.size()) {
      if (Starts(u"/*")) {
        ++depth;
        pos_ += 2;
      } else if (Starts(u"*/")) {
        pos_ += 2;
        if (--depth == 0)
          return true;
      } else {
        ++pos_;
      }
    }
    return false;
  }

  // A string or quoted name from its opening character at pos_ to the closing one; a doubled closing
  // character stands for one, and with backslashes a backslash takes the next character as it is.
  bool Quoted(QChar closing, SqlToken::Kind kind, bool backslashes, std::vector<SqlToken>& tokens) {
    QString text;
    for (++pos_; pos_ < sql_.size(); ++pos_) {
      const QChar c = sql_[pos_];
      if (backslashes && c == QLatin1Char('\\') && pos_ + 1 < sql_.size()) {
        text += sql_[++pos_];
      } else if (c == closing && At(pos_ + 1) == closing) {
        text += c;
        ++pos_;
      } else if (c == closing) {
        ++pos_;
        tokens.push_back({kind, text});
        return true;
      } else if (!reading_.postgres && c == QLatin1Char('\\')) {
        return false;
      } else {
        text += c;
      }
    }
    return false;
  }

  // A word that starts with a digit is a number to PostgreSQL, which older servers end where a
  // letter follows ("1e'" starts an E'' string there): only whole numbers pass. An exponent's sign
  // is a symbol of its own here, so "1e" passes before one.
  bool IsPostgresNumber(const QString& word) const {
    static const QRegularExpression number(QStringLiteral(
        "^([0-9][0-9_]*([eE][0-9_]+)?|0[xX][0-9a-fA-F_]+|0[oO][0-7_]+|0[bB][01_]+)$"));
    if (word.isEmpty() || !word[0].isDigit())
      return true;
    if (number.match(word).hasMatch())
      return true;
    const bool signedExponent = (word.endsWith(QLatin1Char('e')) || word.endsWith(QLatin1Char('E'))) &&
                                (At(pos_) == QLatin1Char('+') || At(pos_) == QLatin1Char('-')) && At(pos_ + 1).isDigit();
    return signedExponent && number.match(word.chopped(1)).hasMatch();
  }

  bool Word(std::vector<SqlToken>& tokens) {
    const qsizetype start = pos_;
    while (pos_ < sql_.size() && (IsWordStart(sql_[pos_]) || sql_[pos_] == QLatin1Char('$')))
      ++pos_;
    const QString word = sql_.mid(start, pos_ - start);
    const bool escapeString = word.compare(QLatin1String("E"), Qt::CaseInsensitive) == 0 && At(pos_) == QLatin1Char('\'');
    const bool unicodeEscapes = word.compare(QLatin1String("U"), Qt::CaseInsensitive) == 0 && At(pos_) == QLatin1Char('&') &&
                                (At(pos_ + 1) == QLatin1Char('\'') || At(pos_ + 1) == QLatin1Char('"'));
    if (unicodeEscapes || (escapeString && !reading_.postgres) || (reading_.postgres && !IsPostgresNumber(word)))
      return false;
    if (escapeString)
      return Quoted(QLatin1Char('\''), SqlToken::String, true, tokens);
    tokens.push_back({SqlToken::Word, word});
    return true;
  }

  // $tag$ ... $tag$ (the tag may be empty); a "$" that opens no such string (a parameter $1) is refused.
  bool DollarQuoted(std::vector<SqlToken>& tokens) {
    qsizetype end = pos_ + 1;
    if (end < sql_.size() && (sql_[end].isLetter() || sql_[end] == QLatin1Char('_')))
      while (end < sql_.size() && (IsWordStart(sql_[end])))
        ++end;
    if (At(end) != QLatin1Char('$'))
      return false;
    const QString tag = sql_.mid(pos_, end + 1 - pos_);
    const qsizetype closing = sql_.indexOf(tag, end + 1);
    if (closing < 0)
      return false;
    tokens.push_back({SqlToken::String, sql_.mid(end + 1, closing - end - 1)});
    pos_ = closing + tag.size();
    return true;
  }

  const QString& sql_;
  SqlReading reading_;
  qsizetype pos_ = 0;
};

// Whether a lookup's statement may call the function (letter case ignored).
bool IsAllowedFunction(QStringView name) { return InList(name, kAllowedFunctions); }

bool IsWord(const SqlToken& token, const char* word) {
  return token.kind == SqlToken::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsSymbol(const SqlToken& token, const char* symbol) {
  return token.kind == SqlToken::Symbol && token.text == QLatin1String(symbol);
}

void CheckTokens(const std::vector<SqlToken>& tokens) {
  if (tokens.empty() || !IsWord(tokens[0], "SELECT"))
    FailDatabase(DatabaseErrors::kReadOnly);
  bool ended = false;
  for (size_t i = 0; i < tokens.size(); ++i) {
    const SqlToken& token = tokens[i];
    const bool semicolon = IsSymbol(token, ";");
    if ((ended && !semicolon) || IsWord(token, "INTO"))
      FailDatabase(DatabaseErrors::kReadOnly);
    ended = ended || semicolon;
    const bool named = token.kind == SqlToken::Word || token.kind == SqlToken::Name;
    if (!named || i + 1 == tokens.size() || !IsSymbol(tokens[i + 1], "("))
      continue;
    if (token.kind == SqlToken::Word && InList(token.text, kParenthesisKeywords))
      continue;
    const bool qualified = i > 0 && IsSymbol(tokens[i - 1], ".");
    if (qualified || !IsAllowedFunction(token.text))
      FailDatabase(DatabaseErrors::kNotAllowedCall,
                   {qualified && i > 1 ? tokens[i - 2].text + QLatin1Char('.') + token.text : token.text});
  }
}

} // namespace

SqlDialect DialectOfDbms(const QString& dbmsName) {
  return dbmsName.startsWith(QLatin1String("PostgreSQL"), Qt::CaseInsensitive) ? SqlDialect::PostgreSql
                                                                                : SqlDialect::Generic;
}

void CheckReadingStatement(const QString& sql, SqlDialect dialect) {
  std::vector<SqlReading> readings;
  if (dialect == SqlDialect::PostgreSql)
    readings = {SqlReading{true, QChar()}};
  else
    readings = {SqlReading{false, QLatin1Char('[')}, SqlReading{false, QLatin1Char('`')}};
  for (const SqlReading& reading : readings) {
    const std::optional<std::vector<SqlToken>> tokens = SqlTokenizer(sql, reading).Split();
    if (!tokens)
      FailDatabase(DatabaseErrors::kReadOnly);
    CheckTokens(*tokens);
  }
}
