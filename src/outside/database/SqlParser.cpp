#include "outside/database/SqlParser.h"

#include "outside/database/DatabaseBackend.h"

#include <optional>
#include <vector>

namespace {

// Longer statements and deeper nesting are refused, so that reading one is bounded. The tree's
// depth is bounded well below the reading's, so that the rendering, which puts every operation in
// parentheses, is read again within the same bound; its length is bounded where it is written.
constexpr qsizetype kLongestStatement = kLongestLookupStatement;
constexpr int kDeepestReading = 256;
constexpr int kDeepestExpression = 48;

// The words the grammar reads as keywords where a name could stand, and clauses it refuses by
// name; no bare name may be one. Other words are names, which the rendering quotes, so that a word
// that is a keyword to some server reaches it only as a name.
constexpr const char* kKeywords[] = {
    "all", "and", "as", "asc", "between", "by", "case", "cast", "collate", "cross", "current_date", "current_time",
    "current_timestamp", "desc", "distinct", "else", "end", "escape", "except", "false", "fetch", "filter", "for",
    "from", "full", "glob", "group", "having", "ilike", "in", "inner", "intersect", "into", "is", "join", "left",
    "like", "limit", "match", "minus", "natural", "not", "null", "offset", "on", "or", "order", "outer", "over",
    "regexp", "returning", "right", "select", "similar", "then", "top", "true", "union", "using", "when", "where",
    "window", "with"};

// The types a CAST may name, as they are rendered.
constexpr const char* kCastTypes[] = {"INTEGER", "INT", "BIGINT", "SMALLINT", "NUMERIC", "DECIMAL", "REAL",
                                      "FLOAT", "VARCHAR", "CHAR", "CHARACTER", "TEXT", "DATE", "TIME",
                                      "TIMESTAMP", "BOOLEAN", "DOUBLE"};

bool IsAsciiLetter(QChar c) {
  return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsWordCharacter(QChar c) { return IsAsciiLetter(c) || IsAsciiDigit(c) || c == QLatin1Char('_') || c == QLatin1Char('$'); }
bool IsControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }

bool InList(const QString& word, const auto& list) {
  for (const char* entry : list)
    if (word.compare(QLatin1String(entry), Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

// What closes a string or quoted name: the closing character, and whether it stands for itself when
// doubled.
struct QuoteEnd {
  QChar closing;
  bool doubling;
};

// The end of the string ('...') or quoted name ("...", `...`, [...]) that c opens; none when c opens
// neither.
std::optional<QuoteEnd> QuoteOpenedBy(QChar c) {
  if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
    return QuoteEnd{c, true};
  if (c == QLatin1Char('['))
    return QuoteEnd{QLatin1Char(']'), false};
  return std::nullopt;
}

struct Token {
  enum Kind { Word, QuotedName, String, Number, Symbol, End } kind = End;
  QString text;  // a word or symbol as written; the value of a string or quoted name
  QString written;
  int line = 1;
  int column = 1;
};

[[noreturn]] void Refuse(const QString& what, int line, int column) {
  FailDatabase(DatabaseErrors::kNotUnderstood, {what, QString::number(line), QString::number(column)});
}

QString Shown(const QString& text) {
  QString shown = text.left(40);
  if (shown.size() < text.size())
    shown += QStringLiteral("...");
  return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString ShownCharacter(QChar c) {
  return QStringLiteral("the character U+%1").arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// Splits a statement into the grammar's tokens, refusing every character it has no token for.
class Tokenizer {
public:
  explicit Tokenizer(const QString& sql) : sql_(sql) {}

  std::vector<Token> Split() {
    std::vector<Token> tokens;
    for (;;) {
      SkipBlanks();
      Token token;
      token.line = line_;
      token.column = column();
      const qsizetype start = pos_;
      if (pos_ >= sql_.size()) {
        tokens.push_back(token);
        return tokens;
      }
      Read(token);
      token.written = sql_.mid(start, pos_ - start);
      if (token.kind == Token::String && !tokens.empty() && tokens.back().kind == Token::String)
        Refuse(QStringLiteral("the string %1 after another string").arg(Shown(token.written)), token.line, token.column);
      tokens.push_back(token);
    }
  }

private:
  int column() const { return int(pos_ - lineStart_) + 1; }
  QChar At(qsizetype at) const { return at < sql_.size() ? sql_[at] : QChar(); }
  [[noreturn]] void RefuseHere(const QString& what) const { Refuse(what, line_, column()); }

  void SkipBlanks() {
    while (pos_ < sql_.size()) {
      const QChar c = sql_[pos_];
      if (c == QLatin1Char('\n')) {
        ++line_;
        lineStart_ = ++pos_;
      } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')) {
        ++pos_;
      } else {
        return;
      }
    }
  }

  void Read(Token& token) {
    const QChar c = sql_[pos_];
    if (c.unicode() >= 0x80)
      RefuseHere(ShownCharacter(c));
    if (IsControl(c))
      RefuseHere(ShownCharacter(c));
    if ((c == QLatin1Char('-') && At(pos_ + 1) == QLatin1Char('-')) ||
        (c == QLatin1Char('/') && At(pos_ + 1) == QLatin1Char('*')))
      RefuseHere(QStringLiteral("the comment %1").arg(Shown(sql_.mid(pos_, 2))));
    if (const std::optional<QuoteEnd> end = QuoteOpenedBy(c))
      return Quoted(token, c == QLatin1Char('\'') ? Token::String : Token::QuotedName, end->closing, end->doubling);
    if (IsAsciiLetter(c) || c == QLatin1Char('_'))
      return Word(token);
    if (IsAsciiDigit(c) || (c == QLatin1Char('.') && IsAsciiDigit(At(pos_ + 1))))
      return Number(token);
    Symbol(token);
  }

  // From the opening character to the closing one, which stands for itself when doubled (if
  // doubling); a string or name holds no control character, line end or backslash.
  void Quoted(Token& token, Token::Kind kind, QChar closing, bool doubling) {
    const int line = line_, startColumn = column();
    token.kind = kind;
    for (++pos_; pos_ < sql_.size(); ++pos_) {
      const QChar c = sql_[pos_];
      if (c == closing && doubling && At(pos_ + 1) == closing) {
        token.text += c;
        ++pos_;
      } else if (c == closing) {
        ++pos_;
        if (kind == Token::QuotedName && token.text.isEmpty())
          Refuse(QStringLiteral("an empty name"), line, startColumn);
        return;
      } else if (IsControl(c) || c == QLatin1Char('\\')) {
        RefuseHere(c == QLatin1Char('\\') ? QStringLiteral("a backslash") : ShownCharacter(c));
      } else if (c.isHighSurrogate() && At(pos_ + 1).isLowSurrogate()) {
        token.text += c;
        token.text += sql_[++pos_];
      } else if (c.isSurrogate()) {
        RefuseHere(ShownCharacter(c));
      } else {
        token.text += c;
      }
    }
    Refuse(kind == Token::String ? QStringLiteral("a string that is not closed") : QStringLiteral("a name that is not closed"),
           line, startColumn);
  }

  void Word(Token& token) {
    const qsizetype start = pos_;
    while (pos_ < sql_.size() && IsWordCharacter(sql_[pos_]))
      ++pos_;
    token.kind = Token::Word;
    token.text = sql_.mid(start, pos_ - start);
    const QChar next = At(pos_);
    if (next == QLatin1Char('\'') || next == QLatin1Char('"') || next == QLatin1Char('&') || next == QLatin1Char('`'))
      Refuse(QStringLiteral("the prefixed string %1").arg(Shown(token.text + next)), line_, int(start - lineStart_) + 1);
  }

  // Digits with an optional fraction and exponent; a letter, digit or "." right after one is refused,
  // since dialects end numbers at different places.
  void Number(Token& token) {
    const qsizetype start = pos_;
    while (IsAsciiDigit(At(pos_)))
      ++pos_;
    if (At(pos_) == QLatin1Char('.')) {
      ++pos_;
      while (IsAsciiDigit(At(pos_)))
        ++pos_;
    }
    if ((At(pos_) == QLatin1Char('e') || At(pos_) == QLatin1Char('E')) &&
        (IsAsciiDigit(At(pos_ + 1)) ||
         ((At(pos_ + 1) == QLatin1Char('+') || At(pos_ + 1) == QLatin1Char('-')) && IsAsciiDigit(At(pos_ + 2))))) {
      pos_ += 2;
      while (IsAsciiDigit(At(pos_)))
        ++pos_;
    }
    token.kind = Token::Number;
    token.text = sql_.mid(start, pos_ - start);
    const QChar next = At(pos_);
    if (IsWordCharacter(next) || next == QLatin1Char('.') || next == QLatin1Char('\'') || next == QLatin1Char('"'))
      Refuse(QStringLiteral("the number %1").arg(Shown(token.text + next)), line_, int(start - lineStart_) + 1);
  }

  void Symbol(Token& token) {
    static const char* const kPairs[] = {"<=", ">=", "<>", "!=", "||"};
    token.kind = Token::Symbol;
    for (const char* pair : kPairs) {
      if (QStringView(sql_).mid(pos_, 2) == QLatin1String(pair)) {
        token.text = QLatin1String(pair);
        pos_ += 2;
        return;
      }
    }
    const QChar c = sql_[pos_];
    if (!QStringLiteral("(),.*+-/%=<>?").contains(c))
      RefuseHere(QStringLiteral("the sign %1").arg(Shown(QString(c))));
    token.text = QString(c);
    ++pos_;
  }

  const QString& sql_;
  qsizetype pos_ = 0;
  qsizetype lineStart_ = 0;
  int line_ = 1;
};

class Parser {
public:
  Parser(std::vector<Token> tokens, SqlNameCase nameCase) : tokens_(std::move(tokens)), nameCase_(nameCase) {}

  SqlStatement Statement() {
    SqlStatement statement;
    Expect("select");
    statement.distinct = Accept("distinct");
    if (!statement.distinct)
      Accept("all");
    if (Accept("top"))
      statement.limit = SqlRowLimit{SqlRowLimit::Top, Count(), std::nullopt};
    do
      statement.items.push_back(SelectItem());
    while (AcceptSymbol(","));
    if (Accept("from")) {
      do
        statement.from.push_back(FromItem());
      while (AcceptSymbol(","));
    }
    if (Accept("where"))
      statement.where = Expression();
    if (Accept("group")) {
      Expect("by");
      do
        statement.groupBy.push_back(Expression());
      while (AcceptSymbol(","));
    }
    if (Accept("having"))
      statement.having = Expression();
    if (Accept("order")) {
      Expect("by");
      do
        statement.orderBy.push_back(OrderItem());
      while (AcceptSymbol(","));
    }
    if (!statement.limit)
      statement.limit = RowLimit();
    if (Peek().kind != Token::End)
      Unexpected();
    return statement;
  }

private:
  const Token& Peek(size_t ahead = 0) const { return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)]; }
  const Token& Take() {
    const Token& token = tokens_[pos_];
    if (pos_ + 1 < tokens_.size())
      ++pos_;
    return token;
  }

  static bool IsKeyword(const Token& token, const char* word) {
    return token.kind == Token::Word && token.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
  }
  static bool IsSymbol(const Token& token, const char* symbol) {
    return token.kind == Token::Symbol && token.text == QLatin1String(symbol);
  }
  bool Accept(const char* word) {
    if (!IsKeyword(Peek(), word))
      return false;
    Take();
    return true;
  }
  bool AcceptSymbol(const char* symbol) {
    if (!IsSymbol(Peek(), symbol))
      return false;
    Take();
    return true;
  }
  void Expect(const char* word) {
    if (!Accept(word))
      Unexpected();
  }
  void ExpectSymbol(const char* symbol) {
    if (!AcceptSymbol(symbol))
      Unexpected();
  }

  [[noreturn]] void Unexpected() const {
    const Token& token = Peek();
    if (token.kind == Token::End)
      Refuse(QStringLiteral("the end of the statement"), token.line, token.column);
    Refuse(Shown(token.written), token.line, token.column);
  }

  // A bare word that is no keyword, folded as the source folds it, or a quoted name as written.
  bool AtName() const {
    const Token& token = Peek();
    return token.kind == Token::QuotedName || (token.kind == Token::Word && !InList(token.text, kKeywords));
  }
  QString Name() {
    if (!AtName())
      Unexpected();
    const Token& token = Take();
    if (token.kind == Token::QuotedName)
      return token.text;
    switch (nameCase_) {
    case SqlNameCase::Lower: return token.text.toLower();
    case SqlNameCase::Upper: return token.text.toUpper();
    case SqlNameCase::AsWritten: return token.text;
    }
    return token.text;
  }
  std::optional<QString> Alias() {
    if (Accept("as"))
      return Name();
    if (AtName())
      return Name();
    return std::nullopt;
  }

  // A row count or offset: digits only.
  QString Count() {
    const Token& token = Peek();
    if (token.kind != Token::Number || !std::all_of(token.text.begin(), token.text.end(), IsAsciiDigit))
      Unexpected();
    return Take().text;
  }

  std::optional<SqlRowLimit> RowLimit() {
    if (Accept("limit")) {
      SqlRowLimit limit{SqlRowLimit::Limit, Count(), std::nullopt};
      if (Accept("offset"))
        limit.offset = Count();
      return limit;
    }
    if (Accept("fetch")) {
      Expect("first");
      SqlRowLimit limit{SqlRowLimit::FetchFirst, Count(), std::nullopt};
      if (!Accept("rows"))
        Expect("row");
      Expect("only");
      return limit;
    }
    return std::nullopt;
  }

  SqlSelectItem SelectItem() {
    if (AcceptSymbol("*"))
      return {Node(SqlExpression::Star, QString(), {}), std::nullopt};
    SqlSelectItem item;
    item.expression = Expression();
    if (item.expression.kind != SqlExpression::Column || item.expression.text.isEmpty())
      item.alias = Alias();
    return item;
  }

  SqlTable Table() {
    SqlTable table;
    table.names << Name();
    while (table.names.size() < 3 && AcceptSymbol("."))
      table.names << Name();
    table.alias = Alias();
    return table;
  }

  SqlFromItem FromItem() {
    SqlFromItem item;
    item.table = Table();
    for (;;) {
      SqlJoin join;
      if (Accept("cross")) {
        join.kind = QStringLiteral("CROSS JOIN");
      } else if (Accept("inner") || IsKeyword(Peek(), "join")) {
        join.kind = QStringLiteral("JOIN");
      } else if (IsKeyword(Peek(), "left") || IsKeyword(Peek(), "right") || IsKeyword(Peek(), "full")) {
        join.kind = Take().text.toUpper() + QStringLiteral(" JOIN");
        Accept("outer");
      } else {
        return item;
      }
      Expect("join");
      join.table = Table();
      if (join.kind != QLatin1String("CROSS JOIN")) {
        if (Accept("using")) {
          ExpectSymbol("(");
          do
            join.usingNames << Name();
          while (AcceptSymbol(","));
          ExpectSymbol(")");
        } else {
          Expect("on");
          join.on = Expression();
        }
      }
      item.joins.push_back(std::move(join));
    }
  }

  SqlOrderItem OrderItem() {
    SqlOrderItem item{Expression(), false};
    if (Accept("desc"))
      item.descending = true;
    else
      Accept("asc");
    return item;
  }

  // Counts the nesting of expressions, so that a deep one is refused before the stack runs out.
  class Nesting {
  public:
    explicit Nesting(Parser& parser) : parser_(parser) {
      if (++parser_.depth_ > kDeepestReading)
        parser_.TooDeep();
    }
    ~Nesting() { --parser_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

  private:
    Parser& parser_;
  };

  [[noreturn]] void TooDeep() const {
    Refuse(QStringLiteral("an expression nested too deep"), Peek().line, Peek().column);
  }

  // The depth of the tree, counted up to the limit.
  static int Depth(const SqlExpression& expression, int limit) {
    int deepest = 0;
    if (limit > 1)
      for (const SqlExpression& argument : expression.arguments)
        deepest = std::max(deepest, Depth(argument, limit - 1));
    return deepest + 1;
  }

  const SqlExpression& Bounded(const SqlExpression& expression) const {
    if (Depth(expression, kDeepestExpression) >= kDeepestExpression)
      TooDeep();
    return expression;
  }

  SqlExpression Node(SqlExpression::Kind kind, QString text, std::vector<SqlExpression> arguments,
                     bool flag = false) const {
    for (const SqlExpression& argument : arguments)
      Bounded(argument);
    SqlExpression node;
    node.kind = kind;
    node.text = std::move(text);
    node.arguments = std::move(arguments);
    node.flag = flag;
    return node;
  }

  SqlExpression Expression() {
    Nesting nesting(*this);
    SqlExpression left = Conjunction();
    while (Accept("or"))
      left = Node(SqlExpression::Binary, QStringLiteral("OR"), {std::move(left), Conjunction()});
    Bounded(left);
    return left;
  }

  SqlExpression Conjunction() {
    SqlExpression left = Negation();
    while (Accept("and"))
      left = Node(SqlExpression::Binary, QStringLiteral("AND"), {std::move(left), Negation()});
    return left;
  }

  SqlExpression Negation() {
    Nesting nesting(*this);
    if (Accept("not"))
      return Node(SqlExpression::Unary, QStringLiteral("NOT"), {Negation()});
    return Predicate();
  }

  SqlExpression Predicate() {
    SqlExpression value = Concatenation();
    if (Accept("is")) {
      const bool negated = Accept("not");
      Expect("null");
      return Node(SqlExpression::IsNull, QString(), {std::move(value)}, negated);
    }
    const bool negated = Accept("not");
    if (Accept("like")) {
      SqlExpression like = Node(SqlExpression::Binary, QStringLiteral("LIKE"), {std::move(value), Concatenation()}, negated);
      if (Accept("escape"))
        like.arguments.push_back(Concatenation());
      return like;
    }
    if (Accept("between")) {
      SqlExpression low = Concatenation();
      Expect("and");
      return Node(SqlExpression::Between, QString(), {std::move(value), std::move(low), Concatenation()}, negated);
    }
    if (Accept("in")) {
      ExpectSymbol("(");
      std::vector<SqlExpression> arguments{std::move(value)};
      do
        arguments.push_back(Expression());
      while (AcceptSymbol(","));
      ExpectSymbol(")");
      return Node(SqlExpression::InList, QString(), std::move(arguments), negated);
    }
    if (negated)
      Unexpected();
    static const char* const kComparisons[] = {"=", "<>", "!=", "<", "<=", ">", ">="};
    for (const char* comparison : kComparisons) {
      if (AcceptSymbol(comparison)) {
        const QString op = QLatin1String(comparison) == QLatin1String("!=") ? QStringLiteral("<>") : QLatin1String(comparison);
        return Node(SqlExpression::Binary, op, {std::move(value), Concatenation()});
      }
    }
    return value;
  }

  SqlExpression Concatenation() {
    SqlExpression left = Sum();
    while (AcceptSymbol("||"))
      left = Node(SqlExpression::Binary, QStringLiteral("||"), {std::move(left), Sum()});
    return left;
  }

  SqlExpression Sum() {
    SqlExpression left = Product();
    while (IsSymbol(Peek(), "+") || IsSymbol(Peek(), "-")) {
      const QString op = Take().text;
      left = Node(SqlExpression::Binary, op, {std::move(left), Product()});
    }
    return left;
  }

  SqlExpression Product() {
    SqlExpression left = Signed();
    while (IsSymbol(Peek(), "*") || IsSymbol(Peek(), "/") || IsSymbol(Peek(), "%")) {
      const QString op = Take().text;
      left = Node(SqlExpression::Binary, op, {std::move(left), Signed()});
    }
    return left;
  }

  SqlExpression Signed() {
    Nesting nesting(*this);
    if (IsSymbol(Peek(), "-") || IsSymbol(Peek(), "+")) {
      const QString op = Take().text;
      return Node(SqlExpression::Unary, op, {Signed()});
    }
    return Primary();
  }

  SqlExpression Primary() {
    const Token& token = Peek();
    switch (token.kind) {
    case Token::String: return Node(SqlExpression::String, Take().text, {});
    case Token::Number: return Node(SqlExpression::Number, Take().text, {});
    case Token::Symbol:
      if (AcceptSymbol("?"))
        return Node(SqlExpression::Parameter, QString(), {});
      if (AcceptSymbol("(")) {
        SqlExpression inner = Expression();
        ExpectSymbol(")");
        return inner;
      }
      Unexpected();
    case Token::QuotedName:
      return Column();
    case Token::Word:
      return WordExpression();
    case Token::End:
      Unexpected();
    }
    Unexpected();
  }

  SqlExpression WordExpression() {
    if (Accept("null"))
      return Node(SqlExpression::Null, QString(), {});
    for (const char* word : {"true", "false"})
      if (Accept(word))
        return Node(SqlExpression::Boolean, QString::fromLatin1(word).toUpper(), {});
    for (const char* word : {"current_date", "current_time", "current_timestamp"})
      if (Accept(word))
        return Node(SqlExpression::CurrentTime, QString::fromLatin1(word).toUpper(), {});
    if (Accept("cast"))
      return Cast();
    if (Accept("case"))
      return Case();
    const bool call = IsSymbol(Peek(1), "(");
    if (call && (AtName() || IsKeyword(Peek(), "left") || IsKeyword(Peek(), "right")))
      return Call();
    return Column();
  }

  SqlExpression Column() {
    SqlExpression column = Node(SqlExpression::Column, QString(), {});
    column.names << Name();
    while (AcceptSymbol(".")) {
      if (column.names.size() < 3 && AcceptSymbol("*")) {
        column.text = QStringLiteral("*");
        return column;
      }
      if (column.names.size() == 3)
        Unexpected();
      column.names << Name();
    }
    if (IsSymbol(Peek(), "("))
      FailDatabase(DatabaseErrors::kNotAllowedCall, {column.names.join(QLatin1Char('.'))});
    return column;
  }

  SqlExpression Call() {
    const QString name = Take().text;
    const QStringList& allowed = LookupFunctions();
    const qsizetype listed = allowed.indexOf(name.toLower());
    if (listed < 0)
      FailDatabase(DatabaseErrors::kNotAllowedCall, {name});
    ExpectSymbol("(");
    SqlExpression call = Node(SqlExpression::Call, allowed[listed], {});
    if (AcceptSymbol(")"))
      return call;
    if (call.text == QLatin1String("count") && AcceptSymbol("*")) {
      call.arguments.push_back(Node(SqlExpression::Star, QString(), {}));
      ExpectSymbol(")");
      return call;
    }
    call.flag = Accept("distinct");
    do
      call.arguments.push_back(Expression());
    while (AcceptSymbol(","));
    ExpectSymbol(")");
    return call;
  }

  SqlExpression Cast() {
    ExpectSymbol("(");
    SqlExpression value = Expression();
    Expect("as");
    const Token& type = Peek();
    if (type.kind != Token::Word || !InList(type.text, kCastTypes))
      Unexpected();
    QString text = Take().text.toUpper();
    if (text == QLatin1String("DOUBLE")) {
      Expect("precision");
      text += QStringLiteral(" PRECISION");
    }
    if (AcceptSymbol("(")) {
      text += QLatin1Char('(') + Count();
      if (AcceptSymbol(","))
        text += QLatin1Char(',') + Count();
      ExpectSymbol(")");
      text += QLatin1Char(')');
    }
    ExpectSymbol(")");
    return Node(SqlExpression::Cast, text, {std::move(value)});
  }

  SqlExpression Case() {
    SqlExpression node = Node(SqlExpression::Case, QString(), {});
    if (!IsKeyword(Peek(), "when")) {
      node.flag = true;
      node.arguments.push_back(Expression());
    }
    Expect("when");
    do {
      node.arguments.push_back(Expression());
      Expect("then");
      node.arguments.push_back(Expression());
    } while (Accept("when"));
    if (Accept("else")) {
      node.text = QStringLiteral("ELSE");
      node.arguments.push_back(Expression());
    }
    Expect("end");
    return node;
  }

  std::vector<Token> tokens_;
  SqlNameCase nameCase_;
  size_t pos_ = 0;
  int depth_ = 0;
};

} // namespace

bool IsLookupKeyword(const QString& word) { return InList(word, kKeywords); }

const QStringList& LookupFunctions() {
  static const QStringList functions = {
      // text
      "upper", "lower", "ucase", "lcase", "trim", "ltrim", "rtrim", "btrim", "substring", "substr", "left", "right",
      "length", "len", "char_length", "character_length", "concat", "concat_ws", "replace", "lpad", "rpad", "strpos",
      "initcap", "split_part", "translate",
      // numbers
      "abs", "round", "trunc", "truncate", "floor", "ceil", "ceiling", "mod", "power", "sign", "sqrt",
      // dates
      "now", "date_part", "date_trunc", "to_char", "to_date", "to_number", "to_timestamp", "year", "month", "day",
      "date", "time",
      // conversions
      "coalesce", "nullif", "greatest", "least", "ifnull", "nvl", "char",
      // aggregates
      "count", "sum", "min", "max", "avg"};
  return functions;
}

const QStringList& LookupFunctions(SqlDialect::Kind kind) {
  // Not in pg_catalog: ucase, lcase, len, truncate, year, month, day, ifnull and nvl.
  static const QStringList postgres = {
      "upper", "lower", "trim", "ltrim", "rtrim", "btrim", "substring", "substr", "left", "right", "length",
      "char_length", "character_length", "concat", "concat_ws", "replace", "lpad", "rpad", "strpos", "initcap",
      "split_part", "translate", "abs", "round", "trunc", "floor", "ceil", "ceiling", "mod", "power", "sign", "sqrt",
      "now", "date_part", "date_trunc", "to_char", "to_date", "to_number", "to_timestamp", "date", "time", "coalesce",
      "nullif", "greatest", "least", "char", "count", "sum", "min", "max", "avg"};
  static const QStringList common = {"upper", "lower", "trim", "ltrim", "rtrim", "substr", "length", "concat",
                                     "replace", "lpad", "rpad", "abs", "round", "floor", "ceil", "mod", "power",
                                     "sign", "sqrt", "coalesce", "nullif", "greatest", "least", "count", "sum",
                                     "min", "max", "avg"};
  switch (kind) {
  case SqlDialect::Sqlite: return LookupFunctions();
  case SqlDialect::PostgreSql: return postgres;
  case SqlDialect::Other: return common;
  }
  return common;
}

std::vector<qsizetype> LookupMarkColons(QStringView sql) {
  std::vector<qsizetype> colons;
  for (qsizetype i = 0; i < sql.size(); ++i) {
    if (sql[i] == QLatin1Char(':')) {
      colons.push_back(i);
    } else if (const std::optional<QuoteEnd> end = QuoteOpenedBy(sql[i])) {
      for (++i; i < sql.size(); ++i) {
        if (sql[i] == end->closing && end->doubling && i + 1 < sql.size() && sql[i + 1] == end->closing)
          ++i;
        else if (sql[i] == end->closing)
          break;
      }
    }
  }
  return colons;
}

SqlStatement ParseLookupStatement(const QString& sql, SqlNameCase nameCase) {
  if (sql.size() > kLongestStatement)
    Refuse(QStringLiteral("a statement of more than %1 characters").arg(kLongestStatement), 1, 1);
  return Parser(Tokenizer(sql).Split(), nameCase).Statement();
}
