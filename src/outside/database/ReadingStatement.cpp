#include "outside/database/ReadingStatement.h"

#include <array>
#include <optional>
#include <vector>

namespace {

constexpr std::array<const char*, 12> kRefusedFunctions = {
    "load_extension", "readfile",   "writefile",  "pg_read_file", "pg_ls_dir",      "lo_import",
    "lo_export",      "load_file",  "xp_cmdshell", "openrowset",  "opendatasource", "dblink"};

struct SqlToken {
  enum Kind { Word, Name, String, Symbol } kind;
  QString text;
};

struct SqlDialect {
  bool backslashEscapes = false;  // '\'' stands for a quote inside a string
  bool bracketNames = false;      // [name] is a quoted name
};

class SqlTokenizer {
public:
  SqlTokenizer(const QString& sql, SqlDialect dialect) : sql_(sql), dialect_(dialect) {}

  // The tokens without comments; nothing when a string, name or comment is not closed or the
  // statement holds what may not be checked.
  std::optional<std::vector<SqlToken>> Split() {
    std::vector<SqlToken> tokens;
    while (pos_ < sql_.size()) {
      const QChar c = sql_[pos_];
      if (c.isSpace()) {
        ++pos_;
      } else if (Starts(u"--")) {
        while (pos_ < sql_.size() && sql_[pos_] != QLatin1Char('\n'))
          ++pos_;
      } else if (Starts(u"/*")) {
        if (Starts(u"/*!"))
          return std::nullopt;
        const qsizetype end = sql_.indexOf(QLatin1String("*/"), pos_ + 2);
        if (end < 0)
          return std::nullopt;
        pos_ = end + 2;
      } else if (c == QLatin1Char('\'')) {
        if (!Quoted(QLatin1Char('\''), SqlToken::String, tokens))
          return std::nullopt;
      } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
        if (!Quoted(c, SqlToken::Name, tokens))
          return std::nullopt;
      } else if (c == QLatin1Char('[') && dialect_.bracketNames) {
        if (!Quoted(QLatin1Char(']'), SqlToken::Name, tokens))
          return std::nullopt;
      } else if (IsWordStart(c)) {
        const qsizetype start = pos_;
        while (pos_ < sql_.size() && (IsWordStart(sql_[pos_]) || sql_[pos_] == QLatin1Char('$')))
          ++pos_;
        tokens.push_back({SqlToken::Word, sql_.mid(start, pos_ - start)});
      } else if (c == QLatin1Char('$')) {
        return std::nullopt;
      } else {
        tokens.push_back({SqlToken::Symbol, QString(c)});
        ++pos_;
      }
    }
    return tokens;
  }

private:
  static bool IsWordStart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

  bool Starts(QStringView text) const { return QStringView(sql_).mid(pos_).startsWith(text); }

  // A string or quoted name from the opening character at pos_ to its closing one; a doubled
  // closing character stands for one.
  bool Quoted(QChar closing, SqlToken::Kind kind, std::vector<SqlToken>& tokens) {
    QString text;
    for (++pos_; pos_ < sql_.size(); ++pos_) {
      const QChar c = sql_[pos_];
      if (dialect_.backslashEscapes && kind == SqlToken::String && c == QLatin1Char('\\') && pos_ + 1 < sql_.size()) {
        text += sql_[++pos_];
      } else if (c == closing && pos_ + 1 < sql_.size() && sql_[pos_ + 1] == closing) {
        text += c;
        ++pos_;
      } else if (c == closing) {
        ++pos_;
        tokens.push_back({kind, text});
        return true;
      } else {
        text += c;
      }
    }
    return false;
  }

  const QString& sql_;
  SqlDialect dialect_;
  qsizetype pos_ = 0;
};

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
    const bool called = i + 1 < tokens.size() && IsSymbol(tokens[i + 1], "(");
    if (token.kind != SqlToken::String && token.kind != SqlToken::Symbol && called && IsRefusedFunction(token.text))
      FailDatabase(DatabaseErrors::kRefusedCall, {token.text});
  }
}

} // namespace

bool IsRefusedFunction(QStringView name) {
  for (const char* refused : kRefusedFunctions)
    if (name.compare(QLatin1String(refused), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

void CheckReadingStatement(const QString& sql) {
  for (const SqlDialect dialect : {SqlDialect{false, false}, SqlDialect{true, false}, SqlDialect{false, true}}) {
    const std::optional<std::vector<SqlToken>> tokens = SqlTokenizer(sql, dialect).Split();
    if (!tokens)
      FailDatabase(DatabaseErrors::kReadOnly);
    CheckTokens(*tokens);
  }
}
