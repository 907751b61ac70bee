#pragma once
// A statement written by hand for a lookup, as the program understands it: one SELECT with its
// select list, FROM with tables and joins, WHERE, GROUP BY, HAVING, ORDER BY and a row limit.
// Names are held as the server sees them (bare names already folded to the source's letter case),
// so that rendering quotes every one and a rendering read again gives the same tree.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct SqlExpression {
  enum Kind {
    String,      // text: the value
    Number,      // text: the digits as written
    Null,
    Boolean,     // text: "TRUE" or "FALSE"
    Parameter,   // "?", a value bound apart
    Column,      // names: [table.]column, or a table's "*" (names end in an empty name)
    Star,        // "*" of the select list or of count(*)
    Call,        // text: the function as listed; flag: DISTINCT before the arguments
    Cast,        // arguments[0] as the type in text
    Unary,       // text: "-", "+" or "NOT"
    Binary,      // text: the operator ("+", "=", "AND", "||", "LIKE" ...); flag: NOT LIKE; a LIKE's ESCAPE third
    Between,     // arguments: the value, the low and the high bound; flag: NOT BETWEEN
    InList,      // arguments: the value, then the list; flag: NOT IN
    IsNull,      // flag: IS NOT NULL
    Case,        // arguments: [operand,] WHEN, THEN pairs [, ELSE]; flag: has an operand; text "ELSE" when it has one
    CurrentTime  // text: CURRENT_DATE, CURRENT_TIME or CURRENT_TIMESTAMP
  };

  Kind kind = Null;
  QString text;
  QStringList names;
  std::vector<SqlExpression> arguments;
  bool flag = false;

  bool operator==(const SqlExpression&) const = default;
};

struct SqlSelectItem {
  SqlExpression expression;
  std::optional<QString> alias;

  bool operator==(const SqlSelectItem&) const = default;
};

struct SqlTable {
  QStringList names;  // [catalog.][schema.]table
  std::optional<QString> alias;

  bool operator==(const SqlTable&) const = default;
};

struct SqlJoin {
  QString kind;  // "JOIN", "LEFT JOIN", "RIGHT JOIN", "FULL JOIN" or "CROSS JOIN"
  SqlTable table;
  std::optional<SqlExpression> on;
  QStringList usingNames;

  bool operator==(const SqlJoin&) const = default;
};

struct SqlFromItem {
  SqlTable table;
  std::vector<SqlJoin> joins;

  bool operator==(const SqlFromItem&) const = default;
};

struct SqlOrderItem {
  SqlExpression expression;
  bool descending = false;

  bool operator==(const SqlOrderItem&) const = default;
};

// The row limit as the statement wrote it: LIMIT n [OFFSET m], TOP n, or FETCH FIRST n ROWS ONLY.
struct SqlRowLimit {
  enum Form { Limit, Top, FetchFirst } form = Limit;
  QString rows;
  std::optional<QString> offset;

  bool operator==(const SqlRowLimit&) const = default;
};

struct SqlStatement {
  bool distinct = false;
  std::vector<SqlSelectItem> items;
  std::vector<SqlFromItem> from;
  std::optional<SqlExpression> where;
  std::vector<SqlExpression> groupBy;
  std::optional<SqlExpression> having;
  std::vector<SqlOrderItem> orderBy;
  std::optional<SqlRowLimit> limit;

  bool operator==(const SqlStatement&) const = default;
};
