#pragma once
// The SQL statement of a database lookup, built from its table, selected fields, sort order and
// conditions. Names are written bare when they are plain words, else qualified and between the
// quote characters of the source's driver (with the closing quote doubled inside). The statement
// comes in two forms, made together: the text the label keeps, where a condition compares its field
// with the mark ":" + variable name (a colon of a name doubled), and the statement that runs, where
// each condition has a "?" placeholder for its variable's bound value.

#include <QByteArray>

#include <optional>
#include <vector>

struct LookupSqlInputs {
  QByteArray driverType;
  QByteArray table;
  std::vector<QByteArray> selectedFields;
  QByteArray order;  // one field, used when advancedOrder is empty
  QByteArray advancedOrder;  // fields separated by ",", each may end in " DESC"
  std::vector<QByteArray> conditionFields;
  std::vector<QByteArray> conditionVariables;
  std::vector<QByteArray> relations;  // the texts of RelationText
  bool filter = false;
};

struct LookupSql {
  QByteArray text;       // the label's form, with ":" + variable marks
  QByteArray statement;  // the form that runs, with "?" placeholders
  std::vector<size_t> boundConditions;  // the condition of each placeholder, in order
};

// The statement; none when a name holds a control character, which no statement may carry.
std::optional<LookupSql> CreateSQL(const LookupSqlInputs& inputs);

// The operator text of a relation code, with a space on each side; " = " for an unknown code.
QByteArray RelationText(int relation);
// A name that may stand bare in a statement: no reserved word, no leading digit, nothing but ASCII
// letters, digits and "_"; "." and "$" too when allowDotAndDollar (tables).
bool SimpleName(const QByteArray& name, bool allowDotAndDollar);
// Every ":" doubled, so that a field name is never read as a parameter mark.
QByteArray EscapeFieldColons(const QByteArray& name);
// The field of an order entry without a trailing " DESC" (entries of at least six characters), and
// whether it had one.
QByteArray GetOrderField(const QByteArray& text, bool& descending);
// The fields of an advanced order joined by ", ", up to the first empty one.
QByteArray GetAdvancedOrderDisplay(const QByteArray& advancedOrder);
