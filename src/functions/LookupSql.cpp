/*
 * Builds a lookup's SELECT statement twice from the same inputs, once for the label and once for
 * running. CreateSQL first refuses names with control characters, then calls StatementForm for
 * each form; a Writer made from the driver and table decides how each name is written. Both passes
 * go through the conditions in the same order, so the placeholder at a given position in the
 * running form belongs to the mark at that position in the label's form.
 */
#include "functions/LookupSql.h"

#include "core/AsciiChars.h"
#include "core/DelimitedField.h"
#include "platform/CodePages.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string>

namespace {

// The reserved words of the common dialects, and the keywords of the grammar that reads the
// statements lookups run (src/outside/database/SqlParser.cpp).
constexpr std::array<const char*, 242> kReservedWords = {
    "ACTIVE", "ADD", "ALL", "AFTER", "ALTER", "AND", "ANY", "AS", "ASC", "ASCENDING", "AT", "AUTO", "AUTOINC", "AVG",
    "BASE_NAME", "BEFORE", "BEGIN", "BETWEEN", "BLOB", "BOOLEAN", "BOTH", "BY", "BYTES", "CLOSE", "CLOSED", "CATALOG",
    "CACHE", "CAST", "CHAR", "CHARACTER", "CHECK", "CHECK_POINT_LENGTH", "COLLATE", "COLUMN", "COMMIT", "COMMITTED",
    "COMPUTED", "CONDITIONAL", "CONSTRAINT", "CONTAINING", "COUNT", "CREATE", "CSTRING", "CURRENT", "CURSOR",
    "DATABASE", "DATE", "DAY", "DEBUG", "DEC", "DECIMAL", "DECLARE", "DEFAULT", "DELETE", "DESC", "DESCENDING",
    "DISTINCT", "DO", "DOMAIN", "DOUBLE", "DROP", "ELSE", "END", "ENTRY_POINT", "ESCAPE", "EXCEPTION", "EXECUTE",
    "EXISTS", "EXIT", "EXTERNAL", "EXTRACT", "FILE", "FILTER", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION",
    "GDSCODE", "GENERATOR", "GEN_ID", "GRANT", "GROUP", "GROUP_COMMIT_WAIT_TIME", "HAVING", "HOUR", "IF", "IN", "INT",
    "INACTIVE", "INDEX", "INNER", "INPUT_TYPE", "INSERT", "INTEGER", "INTO", "IS", "ISOLATION", "JOIN", "KEY",
    "LANGUAGE", "LONG", "LENGTH", "LOGFILE", "LOWER", "LEADING", "LEFT", "LEVEL", "LIKE", "LOG_BUFFER_SIZE", "MANUAL",
    "MAX", "MAXIMUM_SEGMENT", "MERGE", "MESSAGE", "MIN", "MINUTE", "MODULE_NAME", "MONEY", "MONTH", "NAMES",
    "NATIONAL", "NATURAL", "NCHAR", "NO", "NOT", "NULL", "NUM_LOG_BUFFERS", "NUMERIC", "OF", "ON", "ONLY", "OPTION",
    "OR", "ORDER", "OUTER", "OUTPUT_TYPE", "OVERFLOW", "PAGE_SIZE", "PAGE", "PAGES", "PARAMETER", "PASSWORD", "PLAN",
    "POSITION", "POST_EVENT", "PRECISION", "PROCEDURE", "PROTECTED", "PRIMARY", "PRIVILEGES", "RAW_PARTITIONS",
    "RDB$DB_KEY", "READ", "REAL", "RECORD_VERSION", "REFERENCES", "RESERV", "RESERVING", "RETAIN",
    "RETURNING_VALUES", "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "SECOND", "SEGMENT", "SELECT", "SET", "SHARED",
    "SHADOW", "SCHEMA", "SINGULAR", "SIZE", "SMALLINT", "SNAPSHOT", "SOME", "SORT", "SQLCODE", "STABILITY",
    "STARTING", "STARTS", "STATISTICS", "SUB_TYPE", "SUBSTRING", "SUM", "SUSPEND", "TABLE", "THEN", "TIME",
    "TIMESTAMP", "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TO", "TRAILING", "TRANSACTION", "TRIGGER", "TRIM",
    "UNCOMMITTED", "UNION", "UNIQUE", "UPDATE", "UPPER", "USER", "VALUE", "VALUES", "VARCHAR", "VARIABLE", "VARYING",
    "VIEW", "WAIT", "WHEN", "WHERE", "WHILE", "WITH", "WORK", "WRITE", "YEAR",
    "LIMIT", "OFFSET", "FETCH", "INTERSECT", "EXCEPT", "MINUS", "WINDOW", "RETURNING", "USING", "CROSS", "ILIKE",
    "SIMILAR", "GLOB", "REGEXP", "MATCH", "OVER", "CASE", "TRUE", "FALSE", "TOP", "CURRENT_DATE", "CURRENT_TIME",
    "CURRENT_TIMESTAMP"};

// Counted in bytes of the stored UTF-8, while kLongestFieldName counts UTF-16 units after
// decoding.
constexpr int kLongestSelectedField = 99;
constexpr int kLongestFieldName = 255;
constexpr const char* kAlias = "T";

bool SameText(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The cast matters where char is signed: the byte 0xC3 of a UTF-8 letter would be -61 there and
// count as a control character, while as unsigned it is 195.
bool HoldsControlCharacter(const QByteArray& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; });
}

struct Quotes {
  char opening;
  char closing;
};

// MSACCESS and EXCEL must match as a whole, but "mysql" may stand anywhere in the driver type, so
// "QMYSQL" gets backticks. Any other type, an empty one included, gets double quotes.
Quotes QuotesOf(const QByteArray& driverType) {
  if (SameText(driverType, "MSACCESS"))
    return {'[', ']'};
  if (SameText(driverType, "EXCEL") || driverType.toLower().contains("mysql"))
    return {'`', '`'};
  return {'"', '"'};
}

// The name between the quotes, a closing quote inside doubled so that it cannot end the name.
QByteArray Quoted(const QByteArray& name, Quotes quotes) {
  // Only the closing quote needs doubling: between brackets, a]b becomes [a]]b], while an opening
  // bracket inside stays single.
  QByteArray inner = name;
  inner.replace(QByteArray(1, quotes.closing), QByteArray(2, quotes.closing));
  return quotes.opening + inner + quotes.closing;
}

// A field name as the source knows it: the stored UTF-8 in the program's character set.
QByteArray FromUtf8(const QByteArray& name) {
  return CodePages::toNarrow(QString::fromUtf8(name).left(kLongestFieldName));
}

// Writes one form of the statement: the label's (colons of quoted names doubled, so that they are
// never read as marks) or the one that runs (names as they are).
class Writer {
public:
  // A simple table name serves as its own qualifier: Orders gives FROM Orders and fields such as
  // Orders."Unit price". Any other name is quoted and gets the alias, as in FROM "Order Lines" T.
  // An EXCEL table takes the second way even when its name is simple.
  Writer(const LookupSqlInputs& inputs, bool labelForm) : quotes(QuotesOf(inputs.driverType)), labelForm(labelForm) {
    const bool simpleTable = SimpleName(inputs.table, true) && !SameText(inputs.driverType, "EXCEL");
    qualifier = simpleTable ? inputs.table : QByteArray(kAlias);
    table = simpleTable ? inputs.table : Quoted(inputs.table, quotes);
  }

  // Bare when simple, else qualified and quoted.
  QByteArray field(const QByteArray& stored) const {
    const QByteArray name = FromUtf8(stored);
    // A simple name holds no colon, so the bare form needs no doubling for the label. The stored
    // name is passed on, not the converted one, because qualified converts it itself.
    return SimpleName(name, false) ? name : qualified(stored);
  }
  QByteArray qualified(const QByteArray& stored) const {
    const QByteArray name = FromUtf8(stored);
    // Colons are doubled before the quotes go on: with the table Orders, the field a:b is
    // Orders."a::b" in the label and Orders."a:b" in the statement that runs.
    return qualifier + "." + Quoted(labelForm ? EscapeFieldColons(name) : name, quotes);
  }

  // All four are settled in the constructor. The qualifier equals the table exactly when the
  // table's name stands bare, which StatementForm tests to leave out the alias.
  Quotes quotes;
  bool labelForm;
  QByteArray qualifier;
  QByteArray table;
};

// One field of the sort order; selected is set while the field list is written, and an entry still
// without it is added to that list.
struct OrderEntry {
  QByteArray name;
  bool descending = false;
  bool selected = false;
};

std::vector<OrderEntry> OrderEntries(const LookupSqlInputs& inputs) {
  std::vector<OrderEntry> entries;
  if (inputs.advancedOrder.isEmpty()) {
    // The single order field is taken whole and ascending; a trailing " DESC" is split off only in
    // an advanced order.
    if (!inputs.order.isEmpty())
      entries.push_back({inputs.order});
    return entries;
  }
  const std::string text = inputs.advancedOrder.toStdString();
  for (int n = 1;; ++n) {
    const QByteArray field = QByteArray::fromStdString(GetDelimitedField(text, n, '"', ',')).trimmed();
    // The first field that is blank after trimming ends the order, so "City,,Name" sorts by City
    // alone.
    if (field.isEmpty())
      break;
    OrderEntry entry;
    entry.name = GetOrderField(field, entry.descending);
    entries.push_back(entry);
  }
  return entries;
}

// Names are checked whether or not the statement uses them: a control character in order refuses
// the statement even when advancedOrder takes its place, and one in a condition variable does so
// even with the filter off.
bool AnyNameHoldsControlCharacter(const LookupSqlInputs& inputs) {
  const auto any = [](const std::vector<QByteArray>& names) {
    return std::any_of(names.begin(), names.end(), HoldsControlCharacter);
  };
  return HoldsControlCharacter(inputs.table) || HoldsControlCharacter(inputs.order) ||
         HoldsControlCharacter(inputs.advancedOrder) || any(inputs.selectedFields) || any(inputs.conditionFields) ||
         any(inputs.conditionVariables);
}

}  // namespace

QByteArray RelationText(int relation) {
  static constexpr std::array<const char*, 7> kTexts = {" = ", " > ", " >= ", " < ", " <= ", " <> ", " LIKE "};
  // Index 0 doubles as the fallback: 4 gives " <= ", while 9 or -1 gives " = ".
  return kTexts[relation >= 1 && relation <= 6 ? relation : 0];
}

// A null or empty name passes as simple. Reserved words are matched whole and in any case, so
// "order" has to be quoted but "Orders" may stand bare.
bool SimpleName(const QByteArray& name, bool allowDotAndDollar) {
  if (name.isNull())
    return true;
  for (const char* word : kReservedWords) {
    if (SameText(name, word))
      return false;
  }
  if (!name.isEmpty() && IsAsciiDigit(name[0]))
    return false;
  return std::all_of(name.begin(), name.end(), [allowDotAndDollar](char c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == '_' || (allowDotAndDollar && (c == '.' || c == '$'));
  });
}

QByteArray EscapeFieldColons(const QByteArray& name) { return QByteArray(name).replace(":", "::"); }

QByteArray GetOrderField(const QByteArray& text, bool& descending) {
  // The length test keeps a bare " DESC", five characters, as a name; "a DESC" with six splits
  // into "a" and descending. The flag is set on every call, so an earlier value does not survive.
  descending = text.size() >= 6 && SameText(text.right(5), " DESC");
  return descending ? text.left(text.size() - 5) : text;
}

// Unlike OrderEntries, this neither trims the fields nor takes " DESC" off them, so the direction
// stays visible.
QByteArray GetAdvancedOrderDisplay(const QByteArray& advancedOrder) {
  const std::string text = advancedOrder.toStdString();
  QByteArray display;
  for (int n = 1;; ++n) {
    const QByteArray field = QByteArray::fromStdString(GetDelimitedField(text, n, '"', ','));
    if (field.isEmpty())
      break;
    display += (n > 1 ? ", " : "") + field;
  }
  return display;
}

namespace {

// One form of the statement; each condition bound is added to bound.
QByteArray StatementForm(const LookupSqlInputs& inputs, bool labelForm, std::vector<size_t>& bound) {
  // With the table Orders, selected field Name, order City and filter condition Id = x, the
  // label's form selects Name, Orders."City", Orders."Id" from Orders, where Id is compared with
  // :x, ordered by City.
  std::vector<OrderEntry> order = OrderEntries(inputs);
  std::vector<bool> conditionSelected(inputs.conditionFields.size(), false);
  const Writer writer(inputs, labelForm);
  QByteArray sql = "SELECT ";
  QByteArray separator;
  for (const QByteArray& selected : inputs.selectedFields) {
    const QByteArray name = selected.left(kLongestSelectedField);
    for (OrderEntry& entry : order)
      entry.selected = entry.selected || SameText(entry.name, name);
    for (size_t i = 0; i < inputs.conditionFields.size(); ++i) {
      // A condition field that is also a sort field counts as selected here, since the loop over
      // the order writes it; otherwise it would stand in the list twice.
      const bool ordered = std::any_of(order.begin(), order.end(),
                                       [&](const OrderEntry& entry) { return SameText(entry.name, inputs.conditionFields[i]); });
      conditionSelected[i] = conditionSelected[i] || SameText(inputs.conditionFields[i], name) || ordered;
    }
    sql += separator + writer.field(name);
    separator = ", ";
  }
  // The fields the order and the conditions need follow, separated only from what stands before.
  for (const OrderEntry& entry : order) {
    // Added fields are always qualified and quoted, even when their names are simple.
    if (!entry.selected) {
      sql += separator + writer.qualified(entry.name);
      separator = ", ";
    }
  }
  // This does not depend on the filter: the condition fields are part of the result even when no
  // WHERE follows.
  for (size_t i = 0; i < inputs.conditionFields.size(); ++i) {
    if (!conditionSelected[i]) {
      sql += separator + writer.qualified(inputs.conditionFields[i]);
      separator = ", ";
    }
  }
  sql += "\r\nFROM " + writer.table;
  if (writer.qualifier != writer.table)
    sql += " " + writer.qualifier;
  // Without conditions the WHERE is left out too, as the keyword alone would be a syntax error.
  if (inputs.filter && !inputs.conditionFields.empty()) {
    sql += "\r\nWHERE ";
    for (size_t i = 0; i < inputs.conditionFields.size(); ++i) {
      if (i > 0)
        sql += " AND\r\n          ";
      // Shorter lists are tolerated: a condition without a relation compares with " = ", and one
      // without a variable leaves a lone ":" in the label, while the running form still has its
      // "?".
      const QByteArray relation = i < inputs.relations.size() ? inputs.relations[i] : RelationText(0);
      const QByteArray variable = i < inputs.conditionVariables.size() ? inputs.conditionVariables[i] : QByteArray();
      sql += writer.field(inputs.conditionFields[i]) + " " + relation + (labelForm ? " :" + variable : " ?");
      // Added together with the mark or placeholder, so that position k of bound names the
      // condition whose value belongs to placeholder k.
      bound.push_back(i);
    }
  }
  if (!order.empty()) {
    sql += "\r\nORDER BY ";
    // The order "City DESC,Name" ends up as ORDER BY City DESC, Name.
    for (size_t i = 0; i < order.size(); ++i)
      sql += (i > 0 ? ", " : "") + writer.field(order[i].name) + (order[i].descending ? " DESC" : "");
  }
  return sql;
}

}  // namespace

std::optional<LookupSql> CreateSQL(const LookupSqlInputs& inputs) {
  if (AnyNameHoldsControlCharacter(inputs))
    return std::nullopt;
  LookupSql sql;
  // The label pass needs a list to fill, but it would equal boundConditions, so it is dropped.
  std::vector<size_t> marked;
  sql.text = StatementForm(inputs, true, marked);
  sql.statement = StatementForm(inputs, false, sql.boundConditions);
  return sql;
}
