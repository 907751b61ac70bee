// A lookup's statement written by hand, read by the lookups' grammar and rendered for each dialect:
// a choice byte (bit 0 folds bare names to lower case, bit 1 to upper case, bit 2 gives the other
// driver no quote), then the statement as UTF-8. Every accepted statement renders to one statement
// whose calls are on the list, or is refused as not convertible (text another driver may not receive,
// a rendering longer than the grammar reads); reading the rendering again gives the same tree (on
// SQLite with its row limit as LIMIT); the places of its parameter marks are colons.
#include "harness/FuzzInput.h"
#include "outside/database/DatabaseBackend.h"
#include "outside/database/SqlParser.h"
#include "outside/database/SqlRendering.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every call in the tree names a listed function.
bool CallsListed(const SqlExpression& expression) {
  if (expression.kind == SqlExpression::Call && !LookupFunctions().contains(expression.text))
    return false;
  for (const SqlExpression& argument : expression.arguments)
    if (!CallsListed(argument))
      return false;
  return true;
}

bool CallsListed(const SqlStatement& statement) {
  bool listed = true;
  const auto check = [&listed](const SqlExpression& e) { listed = listed && CallsListed(e); };
  for (const SqlSelectItem& item : statement.items)
    check(item.expression);
  for (const SqlFromItem& item : statement.from)
    for (const SqlJoin& join : item.joins)
      if (join.on)
        check(*join.on);
  if (statement.where)
    check(*statement.where);
  for (const SqlExpression& e : statement.groupBy)
    check(e);
  if (statement.having)
    check(*statement.having);
  for (const SqlOrderItem& item : statement.orderBy)
    check(item.expression);
  return listed;
}

// The rendering for the dialect, read again: the same tree. PostgreSQL's rendering names pg_catalog's
// functions and operators, which the grammar refuses from outside, so only its being ASCII is checked.
void CheckRendering(const SqlStatement& tree, const SqlDialect& dialect) {
  QString text;
  try {
    text = RenderLookupStatement(tree, dialect);
  } catch (const DatabaseFailure& failure) {
    if (failure.Id() != DatabaseErrors::kNotConvertible && failure.Id() != DatabaseErrors::kNotAllowedCall)
      std::abort();
    return;
  }
  if (dialect.kind != SqlDialect::Sqlite &&
      !std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f; }))
    std::abort();
  if (dialect.kind == SqlDialect::PostgreSql)
    return;
  // SQLite receives every row limit as LIMIT.
  SqlStatement sent = tree;
  if (sent.limit && dialect.kind == SqlDialect::Sqlite)
    sent.limit->form = SqlRowLimit::Limit;
  if (!(ParseLookupStatement(text, dialect.nameCase) == sent))
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  const uint8_t choice = input.Byte();
  const SqlNameCase nameCase = choice & 1 ? SqlNameCase::Lower : choice & 2 ? SqlNameCase::Upper : SqlNameCase::AsWritten;
  const QString sql = QString::fromUtf8(input.Rest());
  // The places of marks are colons, in order.
  qsizetype last = -1;
  for (const qsizetype colon : LookupMarkColons(sql)) {
    if (colon <= last || colon >= sql.size() || sql[colon] != QLatin1Char(':'))
      std::abort();
    last = colon;
  }
  SqlStatement tree;
  try {
    tree = ParseLookupStatement(sql, nameCase);
  } catch (const DatabaseFailure& failure) {
    if (failure.Id() != DatabaseErrors::kNotUnderstood && failure.Id() != DatabaseErrors::kNotAllowedCall)
      std::abort();
    return 0;
  }
  if (!CallsListed(tree))
    std::abort();
  const SqlDialect other{SqlDialect::Other, choice & 4 ? QChar() : QLatin1Char('`'), nameCase};
  for (const SqlDialect& dialect : {SqlDialect{SqlDialect::Sqlite, QLatin1Char('"'), nameCase},
                                    SqlDialect{SqlDialect::PostgreSql, QLatin1Char('"'), nameCase}, other})
    CheckRendering(tree, dialect);
  return 0;
}
