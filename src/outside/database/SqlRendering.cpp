#include "outside/database/SqlRendering.h"

#include "outside/database/DatabaseBackend.h"
#include "outside/database/SqlParser.h"

#include <algorithm>

namespace {

bool IsAscii(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool IsPlainWord(const QString& text) {
  static const auto letter = [](QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           c == QLatin1Char('_');
  };
  return !text.isEmpty() && letter(text[0]) &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return letter(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); });
}

// Words that servers read as a value of their own where a bare name stands (the user, the date, a
// row's number or place, a hierarchy's level): a source that quotes no names cannot receive a
// column or table so named.
constexpr const char* kServerValueWords[] = {
    "user", "current_user", "session_user", "system_user", "current_role", "current_schema", "current_catalog",
    "current_path", "current_server", "current_timezone", "localtime", "localtimestamp", "sysdate", "systimestamp",
    "sysdatetime", "dbtimezone", "sessiontimezone", "rownum", "rowid", "uid", "level", "prior", "default",
    "value", "connect_by_isleaf", "connect_by_iscycle", "ora_rowscn", "object_id", "object_value", "column_value"};

bool IsServerValueWord(const QString& name) {
  return std::any_of(std::begin(kServerValueWords), std::end(kServerValueWords),
                     [&name](const char* word) { return name.compare(QLatin1String(word), Qt::CaseInsensitive) == 0; });
}

class Renderer {
public:
  explicit Renderer(const SqlDialect& dialect) : dialect_(dialect) {}

  QString Statement(const SqlStatement& statement) const {
    QString sql = QStringLiteral("SELECT ");
    if (statement.distinct)
      sql += QStringLiteral("DISTINCT ");
    if (statement.limit && RowLimitForm(*statement.limit) == SqlRowLimit::Top)
      sql += QStringLiteral("TOP ") + statement.limit->rows + QLatin1Char(' ');
    sql += Joined(statement.items, [this](const SqlSelectItem& item) {
      return Expression(item.expression) + (item.alias ? QStringLiteral(" AS ") + Name(*item.alias) : QString());
    });
    if (!statement.from.empty())
      sql += QStringLiteral(" FROM ") + Joined(statement.from, [this](const SqlFromItem& item) { return FromItem(item); });
    if (statement.where)
      sql += QStringLiteral(" WHERE ") + Expression(*statement.where);
    if (!statement.groupBy.empty())
      sql += QStringLiteral(" GROUP BY ") + Joined(statement.groupBy, [this](const SqlExpression& e) { return Expression(e); });
    if (statement.having)
      sql += QStringLiteral(" HAVING ") + Expression(*statement.having);
    if (!statement.orderBy.empty())
      sql += QStringLiteral(" ORDER BY ") + Joined(statement.orderBy, [this](const SqlOrderItem& item) {
               return Expression(item.expression) + (item.descending ? QStringLiteral(" DESC") : QString());
             });
    if (statement.limit && RowLimitForm(*statement.limit) == SqlRowLimit::Limit) {
      sql += QStringLiteral(" LIMIT ") + statement.limit->rows;
      if (statement.limit->offset)
        sql += QStringLiteral(" OFFSET ") + *statement.limit->offset;
    } else if (statement.limit && RowLimitForm(*statement.limit) == SqlRowLimit::FetchFirst) {
      sql += QStringLiteral(" FETCH FIRST ") + statement.limit->rows + QStringLiteral(" ROWS ONLY");
    }
    return sql;
  }

private:
  // SQLite and PostgreSQL read a row limit as LIMIT only (SQLite knows neither TOP nor FETCH FIRST,
  // PostgreSQL no TOP); another source receives the form the statement wrote.
  SqlRowLimit::Form RowLimitForm(const SqlRowLimit& limit) const {
    return dialect_.kind == SqlDialect::Other ? limit.form : SqlRowLimit::Limit;
  }

  template <typename Item, typename Write>
  static QString Joined(const std::vector<Item>& items, Write write) {
    QStringList parts;
    for (const Item& item : items)
      parts << write(item);
    return parts.join(QStringLiteral(", "));
  }

  [[noreturn]] static void NotConvertible(const QString& text) {
    FailDatabase(DatabaseErrors::kNotConvertible, {text.left(40)});
  }

  // Between the source's quotes; in PostgreSQL's Unicode-escape form when it holds more than ASCII.
  QString Quoted(const QString& text, QChar quote) const {
    const bool escaped = dialect_.kind == SqlDialect::PostgreSql && !IsAscii(text);
    if (dialect_.kind == SqlDialect::Other && !IsAscii(text))
      NotConvertible(text);
    QString inner;
    for (qsizetype i = 0; i < text.size(); ++i) {
      const QChar c = text[i];
      if (c == quote)
        inner += QString(2, quote);
      else if (escaped && c == QLatin1Char('\\'))
        inner += QStringLiteral("\\\\");
      else if (escaped && c.isHighSurrogate() && i + 1 < text.size())
        inner += QStringLiteral("\\+%1").arg(QChar::surrogateToUcs4(c, text[++i]), 6, 16, QLatin1Char('0'));
      else if (escaped && c.unicode() >= 0x80)
        inner += QStringLiteral("\\%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
      else
        inner += c;
    }
    return (escaped ? QStringLiteral("U&") : QString()) + quote + inner + quote;
  }

  // A source without quotes takes a name bare when the source reads it back as it is.
  QString Name(const QString& name) const {
    if (!dialect_.quote.isNull())
      return Quoted(name, dialect_.quote);
    const QString folded = dialect_.nameCase == SqlNameCase::Lower   ? name.toLower()
                           : dialect_.nameCase == SqlNameCase::Upper ? name.toUpper()
                                                                     : name;
    if (!IsPlainWord(name) || IsLookupKeyword(name) || IsServerValueWord(name) || folded != name)
      NotConvertible(name);
    return name;
  }

  QString Table(const SqlTable& table) const {
    QStringList names;
    for (const QString& name : table.names)
      names << Name(name);
    return names.join(QLatin1Char('.')) + (table.alias ? QStringLiteral(" AS ") + Name(*table.alias) : QString());
  }

  QString FromItem(const SqlFromItem& item) const {
    QString sql = Table(item.table);
    for (const SqlJoin& join : item.joins) {
      sql += QLatin1Char(' ') + join.kind + QLatin1Char(' ') + Table(join.table);
      if (join.on)
        sql += QStringLiteral(" ON ") + Expression(*join.on);
      if (!join.usingNames.isEmpty()) {
        // PostgreSQL compares USING's columns with a bare "=", which no rendering can qualify.
        if (Qualifies())
          NotConvertible(QStringLiteral("USING"));
        QStringList names;
        for (const QString& name : join.usingNames)
          names << Name(name);
        sql += QStringLiteral(" USING (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
      }
    }
    return sql;
  }

  QString Arguments(const std::vector<SqlExpression>& arguments, size_t from = 0) const {
    QStringList parts;
    for (size_t i = from; i < arguments.size(); ++i)
      parts << Expression(arguments[i]);
    return parts.join(QStringLiteral(", "));
  }

  QString Expression(const SqlExpression& e) const {
    const auto argument = [&](size_t i) { return Expression(e.arguments[i]); };
    const QString negation = e.flag ? QStringLiteral("NOT ") : QString();
    switch (e.kind) {
    case SqlExpression::String: return Quoted(e.text, QLatin1Char('\''));
    case SqlExpression::Number:
    case SqlExpression::Boolean:
    case SqlExpression::CurrentTime: return e.text;
    case SqlExpression::Null: return QStringLiteral("NULL");
    case SqlExpression::Parameter: return QStringLiteral("?");
    case SqlExpression::Star: return QStringLiteral("*");
    case SqlExpression::Column: {
      QStringList names;
      for (const QString& name : e.names)
        names << Name(name);
      if (!e.text.isEmpty())
        names << e.text;
      return names.join(QLatin1Char('.'));
    }
    case SqlExpression::Call: return Call(e);
    case SqlExpression::Cast: return QStringLiteral("CAST(%1 AS %2)").arg(argument(0), CastType(e.text));
    case SqlExpression::Unary:
      return e.text == QLatin1String("NOT") ? QStringLiteral("(NOT %1)").arg(argument(0))
                                             : QStringLiteral("(%1%2)").arg(Operator(e.text).trimmed(), argument(0));
    case SqlExpression::Binary: return Binary(e);
    case SqlExpression::Between:
      if (Qualifies())
        return Negated(e.flag, QStringLiteral("(%1 AND %2)")
                                   .arg(Compared(e.arguments[0], ">=", e.arguments[1]),
                                        Compared(e.arguments[0], "<=", e.arguments[2])));
      return QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(argument(0), negation, argument(1), argument(2));
    case SqlExpression::InList: {
      if (!Qualifies())
        return QStringLiteral("(%1 %2IN (%3))").arg(argument(0), negation, Arguments(e.arguments, 1));
      QStringList equals;
      for (size_t i = 1; i < e.arguments.size(); ++i)
        equals << Compared(e.arguments[0], "=", e.arguments[i]);
      return Negated(e.flag, QLatin1Char('(') + equals.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
    }
    case SqlExpression::IsNull: return QStringLiteral("(%1 IS %2NULL)").arg(argument(0), negation);
    case SqlExpression::Case: return Case(e);
    }
    return QString();
  }

  // PostgreSQL resolves a bare function or operator along the session's search_path and takes the
  // best match by argument types, so that one made in any schema on the path could stand in for the
  // built-in: there every call and operator names pg_catalog, and what the server would compare
  // with a bare "=" (IN, BETWEEN, a CASE with an operand, NULLIF) is written out with the
  // qualified operators.
  bool Qualifies() const { return dialect_.kind == SqlDialect::PostgreSql; }

  // The operator between blanks: PostgreSQL's built-in one by its schema.
  QString Operator(const QString& op) const {
    return Qualifies() ? QStringLiteral(" OPERATOR(pg_catalog.%1) ").arg(op) : QLatin1Char(' ') + op + QLatin1Char(' ');
  }

  QString Compared(const SqlExpression& left, const char* op, const SqlExpression& right) const {
    return QLatin1Char('(') + Expression(left) + Operator(QLatin1String(op)) + Expression(right) + QLatin1Char(')');
  }

  static QString Negated(bool negated, const QString& sql) { return negated ? QStringLiteral("(NOT %1)").arg(sql) : sql; }

  QString Binary(const SqlExpression& e) const {
    const bool like = e.text == QLatin1String("LIKE");
    if (!Qualifies() || e.text == QLatin1String("AND") || e.text == QLatin1String("OR")) {
      const QString op = e.flag ? QStringLiteral("NOT ") + e.text : e.text;
      QString sql = QStringLiteral("(%1 %2 %3").arg(Expression(e.arguments[0]), op, Expression(e.arguments[1]));
      if (e.arguments.size() > 2)
        sql += QStringLiteral(" ESCAPE ") + Expression(e.arguments[2]);
      return sql + QLatin1Char(')');
    }
    // PostgreSQL reads LIKE as its operator ~~ (NOT LIKE as !~~), the pattern with an ESCAPE through
    // like_escape.
    const QString op = !like ? e.text : e.flag ? QStringLiteral("!~~") : QStringLiteral("~~");
    const QString pattern = e.arguments.size() > 2
                                ? QStringLiteral("pg_catalog.like_escape(%1, %2)")
                                      .arg(Expression(e.arguments[1]), Expression(e.arguments[2]))
                                : Expression(e.arguments[1]);
    return QLatin1Char('(') + Expression(e.arguments[0]) + Operator(op) + pattern + QLatin1Char(')');
  }

  // A listed function the source has as its own built-in: by its bare name where no other function
  // can stand in for it, on PostgreSQL by pg_catalog's name. COALESCE, GREATEST and LEAST are
  // PostgreSQL's own syntax, which calls no function; NULLIF compares with "=", so it is written out.
  QString Call(const SqlExpression& e) const {
    if (!LookupFunctions(dialect_.kind).contains(e.text))
      FailDatabase(DatabaseErrors::kNotAllowedCall, {e.text});
    const QString arguments = (e.flag ? QStringLiteral("DISTINCT ") : QString()) + Arguments(e.arguments);
    if (!Qualifies())
      return e.text + QLatin1Char('(') + arguments + QLatin1Char(')');
    if (e.text == QLatin1String("coalesce") || e.text == QLatin1String("greatest") || e.text == QLatin1String("least"))
      return e.text.toUpper() + QLatin1Char('(') + arguments + QLatin1Char(')');
    if (e.text == QLatin1String("nullif") && e.arguments.size() == 2)
      return QStringLiteral("CASE WHEN %1 THEN NULL ELSE %2 END")
          .arg(Compared(e.arguments[0], "=", e.arguments[1]), Expression(e.arguments[0]));
    const QString name = e.text == QLatin1String("trim") ? QStringLiteral("btrim") : e.text;
    return QStringLiteral("pg_catalog.") + name + QLatin1Char('(') + arguments + QLatin1Char(')');
  }

  // PostgreSQL reads the other listed types as keywords of its own, TEXT and DATE as names.
  QString CastType(const QString& type) const {
    if (Qualifies() && (type == QLatin1String("TEXT") || type.startsWith(QLatin1String("DATE"))))
      return QStringLiteral("pg_catalog.") + type.toLower();
    return type;
  }

  QString Case(const SqlExpression& e) const {
    QString sql = QStringLiteral("CASE");
    size_t i = 0;
    // PostgreSQL compares a CASE's operand with each WHEN by a bare "=": the comparisons are written.
    const bool written = e.flag && Qualifies();
    if (e.flag && !written)
      sql += QLatin1Char(' ') + Expression(e.arguments[i++]);
    else if (written)
      ++i;
    const size_t pairsEnd = e.arguments.size() - (e.text.isEmpty() ? 0 : 1);
    for (; i < pairsEnd; i += 2)
      sql += QStringLiteral(" WHEN %1 THEN %2")
                 .arg(written ? Compared(e.arguments[0], "=", e.arguments[i]) : Expression(e.arguments[i]),
                      Expression(e.arguments[i + 1]));
    if (!e.text.isEmpty())
      sql += QStringLiteral(" ELSE ") + Expression(e.arguments.back());
    return sql + QStringLiteral(" END");
  }

  const SqlDialect& dialect_;
};

} // namespace

QString RenderLookupStatement(const SqlStatement& statement, const SqlDialect& dialect) {
  QString text = Renderer(dialect).Statement(statement);
  // Quotes and parentheses make the text longer than the one read: a rendering the grammar would
  // not read again is not sent either.
  if (text.size() > kLongestLookupStatement)
    FailDatabase(DatabaseErrors::kNotConvertible,
                 {QStringLiteral("more than %1 characters once written for this source").arg(kLongestLookupStatement)});
  return text;
}

QString LookupStatementText(const QString& sql, const SqlDialect& dialect) {
  return RenderLookupStatement(ParseLookupStatement(sql, dialect.nameCase), dialect);
}
