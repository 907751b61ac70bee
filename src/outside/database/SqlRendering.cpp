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

class Renderer {
public:
  explicit Renderer(const SqlDialect& dialect) : dialect_(dialect) {}

  QString Statement(const SqlStatement& statement) const {
    QString sql = QStringLiteral("SELECT ");
    if (statement.distinct)
      sql += QStringLiteral("DISTINCT ");
    if (statement.limit && statement.limit->form == SqlRowLimit::Top)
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
    if (statement.limit && statement.limit->form == SqlRowLimit::Limit) {
      sql += QStringLiteral(" LIMIT ") + statement.limit->rows;
      if (statement.limit->offset)
        sql += QStringLiteral(" OFFSET ") + *statement.limit->offset;
    } else if (statement.limit && statement.limit->form == SqlRowLimit::FetchFirst) {
      sql += QStringLiteral(" FETCH FIRST ") + statement.limit->rows + QStringLiteral(" ROWS ONLY");
    }
    return sql;
  }

private:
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
    if (!IsPlainWord(name) || IsLookupKeyword(name) || folded != name)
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
    case SqlExpression::Call:
      return e.text + QLatin1Char('(') + (e.flag ? QStringLiteral("DISTINCT ") : QString()) + Arguments(e.arguments) +
             QLatin1Char(')');
    case SqlExpression::Cast: return QStringLiteral("CAST(%1 AS %2)").arg(argument(0), e.text);
    case SqlExpression::Unary:
      return e.text == QLatin1String("NOT") ? QStringLiteral("(NOT %1)").arg(argument(0))
                                             : QStringLiteral("(%1%2)").arg(e.text, argument(0));
    case SqlExpression::Binary: {
      const QString op = e.flag ? QStringLiteral("NOT ") + e.text : e.text;
      QString sql = QStringLiteral("(%1 %2 %3").arg(argument(0), op, argument(1));
      if (e.arguments.size() > 2)
        sql += QStringLiteral(" ESCAPE ") + argument(2);
      return sql + QLatin1Char(')');
    }
    case SqlExpression::Between:
      return QStringLiteral("(%1 %2BETWEEN %3 AND %4)").arg(argument(0), negation, argument(1), argument(2));
    case SqlExpression::InList: return QStringLiteral("(%1 %2IN (%3))").arg(argument(0), negation, Arguments(e.arguments, 1));
    case SqlExpression::IsNull: return QStringLiteral("(%1 IS %2NULL)").arg(argument(0), negation);
    case SqlExpression::Case: return Case(e);
    }
    return QString();
  }

  QString Case(const SqlExpression& e) const {
    QString sql = QStringLiteral("CASE");
    size_t i = 0;
    if (e.flag)
      sql += QLatin1Char(' ') + Expression(e.arguments[i++]);
    const size_t pairsEnd = e.arguments.size() - (e.text.isEmpty() ? 0 : 1);
    for (; i < pairsEnd; i += 2)
      sql += QStringLiteral(" WHEN %1 THEN %2").arg(Expression(e.arguments[i]), Expression(e.arguments[i + 1]));
    if (!e.text.isEmpty())
      sql += QStringLiteral(" ELSE ") + Expression(e.arguments.back());
    return sql + QStringLiteral(" END");
  }

  const SqlDialect& dialect_;
};

} // namespace

QString RenderLookupStatement(const SqlStatement& statement, const SqlDialect& dialect) {
  return Renderer(dialect).Statement(statement);
}

QString LookupStatementText(const QString& sql, const SqlDialect& dialect) {
  return RenderLookupStatement(ParseLookupStatement(sql, dialect.nameCase), dialect);
}
