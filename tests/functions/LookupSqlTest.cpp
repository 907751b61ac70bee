// The lookup's statement: the worked example and its MySQL form byte for byte, the quoting of names
// that are not plain words, and the names no statement may carry.
#include "functions/LookupSql.h"
#include "outside/database/DatabaseBackend.h"
#include "outside/database/SqlParser.h"

#include <gtest/gtest.h>

namespace {

// The order field Price is not among the selected fields, so statements made from these inputs
// show how a missing field is added to the select list.
LookupSqlInputs Articles(const char* driver, const char* table) {
  LookupSqlInputs inputs;
  inputs.driverType = driver;
  inputs.table = table;
  inputs.selectedFields = {"Code", "Name"};
  inputs.advancedOrder = "Price DESC";
  inputs.conditionFields = {"Code"};
  inputs.conditionVariables = {"ArtNo"};
  inputs.relations = {RelationText(0)};
  inputs.filter = true;
  return inputs;
}

TEST(LookupSql, WorkedExample) {
  // Price is added for the order, qualified and in the driver's quotes, while ORDER BY writes the
  // plain name. Code is already selected and is not added again for its condition.
  EXPECT_EQ(CreateSQL(Articles("MSACCESS", "Articles"))->text,
            QByteArray("SELECT Code, Name, Articles.[Price]\r\nFROM Articles\r\nWHERE Code  =  :ArtNo\r\n"
                       "ORDER BY Price DESC"));
  // The table name contains a space, so it is quoted and given the alias T, which then qualifies
  // the quoted fields in place of the table name.
  EXPECT_EQ(CreateSQL(Articles("MySQL ODBC 8.0 Driver", "Order Lines"))->text,
            QByteArray("SELECT Code, Name, T.`Price`\r\nFROM `Order Lines` T\r\nWHERE Code  =  :ArtNo\r\n"
                       "ORDER BY Price DESC"));
}

// A case changes the small base lookup set up in the test below, and its name becomes part of the
// test's name. Names must therefore be unique and consist of letters, digits and underscores.
struct Case {
  const char* name;
  std::function<void(LookupSqlInputs&)> change;
  QByteArray sql;
};

class LookupSqlCases : public ::testing::TestWithParam<Case> {};

TEST_P(LookupSqlCases, Statement) {
  LookupSqlInputs inputs;
  inputs.driverType = "SQLITE";
  inputs.table = "Orders";
  inputs.selectedFields = {"Code"};
  GetParam().change(inputs);
  const std::optional<LookupSql> sql = CreateSQL(inputs);
  // A refused name gives an empty result, which must not be dereferenced.
  ASSERT_TRUE(sql);
  EXPECT_EQ(sql->text, GetParam().sql);
}

// Gives the conditions the variables V0, V1 and so on, all with the same relation. Variables and
// relations are appended, so a second call on the same inputs would leave more of them than
// fields.
const auto kWhere = [](LookupSqlInputs& in, std::vector<QByteArray> fields, int relation = 0) {
  in.conditionFields = fields;
  for (size_t i = 0; i < fields.size(); ++i) {
    in.conditionVariables.push_back("V" + QByteArray::number(int(i)));
    in.relations.push_back(RelationText(relation));
  }
  in.filter = true;
};

// The base selects Code from Orders in SQLite, and a case names just what it changes. Plain names
// stay bare; others are qualified and quoted. The expected text is in the single-byte encoding:
// the two-byte UTF-8 letters of one case come out as the single bytes f6 and df.
INSTANTIATE_TEST_SUITE_P(
    Cases, LookupSqlCases,
    ::testing::Values(
        Case{"PlainTableIsItsOwnQualifier", [](LookupSqlInputs&) {}, "SELECT Code\r\nFROM Orders"},
        Case{"ReservedAndDigitFieldsAreQuoted",
             [](LookupSqlInputs& in) { in.selectedFields = {"Date", "order", "Key", "2nd"}; },
             "SELECT Orders.\"Date\", Orders.\"order\", Orders.\"Key\", Orders.\"2nd\"\r\nFROM Orders"},
        Case{"ExcelAliasesEvenAPlainTable", [](LookupSqlInputs& in) { in.driverType = "excel"; },
             "SELECT Code\r\nFROM `Orders` T"},
        Case{"AColonIsDoubled", [](LookupSqlInputs& in) { in.selectedFields = {"a:b"}; },
             "SELECT Orders.\"a::b\"\r\nFROM Orders"},
        Case{"FilterOffHasNoWhereButSelectsTheConditionFields",
             [](LookupSqlInputs& in) {
               kWhere(in, {"Code", "Size"});
               // This must follow kWhere, which switches the filter on.
               in.filter = false;
             },
             "SELECT Code, Orders.\"Size\"\r\nFROM Orders"},
        Case{"TwoConditions", [](LookupSqlInputs& in) { kWhere(in, {"Code", "Size"}, 6); },
             "SELECT Code, Orders.\"Size\"\r\nFROM Orders\r\nWHERE Code  LIKE  :V0 AND\r\n          Orders.\"Size\"  LIKE  :V1"},
        Case{"QuotedAdvancedOrderDescending",
             [](LookupSqlInputs& in) { in.advancedOrder = "\"Unit Price\" DESC, Code"; },
             "SELECT Code, Orders.\"Unit Price\"\r\nFROM Orders\r\nORDER BY Orders.\"Unit Price\" DESC, Code"},
        Case{"SimpleOrderIsNeverSplit", [](LookupSqlInputs& in) { in.order = "Code DESC"; },
             "SELECT Code, Orders.\"Code DESC\"\r\nFROM Orders\r\nORDER BY Orders.\"Code DESC\""},
        Case{"NoSelectedFieldStartsWithoutSeparator",
             [](LookupSqlInputs& in) {
               // With no field selected, the order field becomes the first in the list and must
               // not be preceded by a comma.
               in.selectedFields.clear();
               in.order = "Code";
             },
             "SELECT Orders.\"Code\"\r\nFROM Orders\r\nORDER BY Code"},
        Case{"ClosingQuoteIsDoubled",
             [](LookupSqlInputs& in) {
               // The doubled quote does not end the name, so the semicolon and the words after it
               // remain part of one quoted table name. As that name is not plain, the alias T
               // qualifies the field.
               in.table = "x\" ; DROP TABLE t";
               in.selectedFields = {"a\"b"};
             },
             "SELECT T.\"a\"\"b\"\r\nFROM \"x\"\" ; DROP TABLE t\" T"},
        Case{"ClosingBracketIsDoubled",
             [](LookupSqlInputs& in) {
               in.driverType = "MSACCESS";
               // In brackets just the closing one ends a name, so the opening bracket of the
               // second field stays single.
               in.selectedFields = {"a]b", "c[d"};
             },
             "SELECT Orders.[a]]b], Orders.[c[d]\r\nFROM Orders"},
        Case{"ClosingBackquoteIsDoubled",
             [](LookupSqlInputs& in) {
               in.driverType = "MySQL";
               in.selectedFields = {"a`b"};
             },
             "SELECT Orders.`a``b`\r\nFROM Orders"},
        Case{"QuotesSemicolonAndEqualsAreNoPlainNames",
             [](LookupSqlInputs& in) { in.selectedFields = {"a'b", "x;y", "p=q"}; },
             "SELECT Orders.\"a'b\", Orders.\"x;y\", Orders.\"p=q\"\r\nFROM Orders"},
        Case{"AnythingButLettersDigitsAndUnderscoreIsQuoted",
             [](LookupSqlInputs& in) { in.selectedFields = {"a<b", "a>b", "a|b", "a~b", "a\\b", "a{b}", "Gr\xc3\xb6\xc3\x9f" "e", "a_1"}; },
             "SELECT Orders.\"a<b\", Orders.\"a>b\", Orders.\"a|b\", Orders.\"a~b\", Orders.\"a\\b\", "
             "Orders.\"a{b}\", Orders.\"Gr\xf6\xdf" "e\", a_1\r\nFROM Orders"},
        Case{"AColonOfAConditionOrOrderFieldIsDoubledToo",
             [](LookupSqlInputs& in) {
               // The select list takes the chosen fields first, then the order field, then the
               // condition field, which gives Code, c::d, a::b.
               kWhere(in, {"a:b"});
               in.order = "c:d";
             },
             "SELECT Code, Orders.\"c::d\", Orders.\"a::b\"\r\nFROM Orders\r\nWHERE Orders.\"a::b\"  =  :V0\r\n"
             "ORDER BY Orders.\"c::d\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The statement that runs is made with the label's text: the same names without doubled colons, a
// "?" for each condition, and the conditions bound in their order.
TEST(LookupSql, TheStatementThatRunsHasPlaceholders) {
  LookupSqlInputs inputs = Articles("SQLITE", "Order Lines");
  // The first condition's field holds a colon and is not selected, so its name appears in both the
  // select list and the condition.
  inputs.conditionFields = {"a:b", "Code"};
  inputs.conditionVariables = {"b", "ArtNo"};
  inputs.relations = {RelationText(0), RelationText(6)};
  const std::optional<LookupSql> sql = CreateSQL(inputs);
  ASSERT_TRUE(sql);
  // Here a single colon begins a variable mark such as :b, so the colon inside the field name is
  // doubled.
  EXPECT_EQ(sql->text, "SELECT Code, Name, T.\"Price\", T.\"a::b\"\r\nFROM \"Order Lines\" T\r\n"
                       "WHERE T.\"a::b\"  =  :b AND\r\n          Code  LIKE  :ArtNo\r\nORDER BY Price DESC");
  EXPECT_EQ(sql->statement, "SELECT Code, Name, T.\"Price\", T.\"a:b\"\r\nFROM \"Order Lines\" T\r\n"
                            "WHERE T.\"a:b\"  =  ? AND\r\n          Code  LIKE  ?\r\nORDER BY Price DESC");
  // The entries are positions in conditionFields, in the order of the question marks that they
  // fill.
  EXPECT_EQ(sql->boundConditions, (std::vector<size_t>{0, 1}));
  inputs.filter = false;
  // Without a filter the statement has no question marks, so nothing may be bound.
  EXPECT_TRUE(CreateSQL(inputs)->boundConditions.empty());
}

TEST(LookupSql, NamesWithControlCharactersAreRefused) {
  LookupSqlInputs inputs;
  inputs.table = "Orders";
  inputs.selectedFields = {"Co\nde"};
  EXPECT_FALSE(CreateSQL(inputs));
  // The field is valid again, so the next refusal is due to the table name alone.
  inputs.selectedFields = {"Code"};
  // The literal is split because a hex escape takes in all hex digits that follow, and the d and e
  // of the name would count as such.
  inputs.table = "Or\x01" "ders";
  EXPECT_FALSE(CreateSQL(inputs));
}

// What the lookup builds from its settings reads in the grammar of the statements data sets run,
// also where a field is named like one of its keywords.
TEST(LookupSql, BuiltStatementsReadInTheLookupsGrammar) {
  // The drivers differ in how they quote, and the same parser has to accept the names in each of
  // these styles.
  for (const char* driver : {"SQLITE", "MSACCESS", "MySQL ODBC 8.0 Driver", "PostgreSQL Unicode"}) {
    LookupSqlInputs inputs = Articles(driver, "Order Lines");
    inputs.selectedFields = {"Limit", "Top", "Offset", "Match", "True", "Code"};
    inputs.advancedOrder = "Current_Date DESC,Fetch";
    inputs.conditionFields = {"Using", "Over"};
    inputs.conditionVariables = {"A", "B"};
    inputs.relations = {RelationText(6), RelationText(2)};
    const std::optional<LookupSql> made = CreateSQL(inputs);
    ASSERT_TRUE(made);
    try {
      // The parsed result is not needed, since a statement outside the grammar is reported by an
      // exception. Catching it here lets the remaining drivers run and puts the statement in the
      // message.
      ParseLookupStatement(QString::fromUtf8(made->statement), SqlNameCase::Lower);
    } catch (const DatabaseFailure& failure) {
      ADD_FAILURE() << made->statement.toStdString() << ": " << failure.Text().toStdString();
    }
  }
}

TEST(LookupSql, Helpers) {
  // An empty name counts as simple and needs no quotes.
  EXPECT_TRUE(SimpleName(QByteArray(), false));
  // With true, the dot and the closing dollar sign are accepted; with false the dot is not. A
  // dollar sign inside the name, as in RDB$DB_KEY, is refused even with true.
  EXPECT_TRUE(SimpleName("dbo.Orders$", true));
  EXPECT_FALSE(SimpleName("dbo.Orders", false));
  EXPECT_FALSE(SimpleName("RDB$DB_KEY", true));
  // Colons that are already doubled are doubled again, two becoming four, so a name may pass
  // through here just once.
  EXPECT_EQ(EscapeFieldColons("a::b:c"), "a::::b::c");
  bool descending = false;
  // The direction is recognised in small letters too and is cut off together with the space before
  // it.
  EXPECT_EQ(GetOrderField("Price desc", descending), "Price");
  EXPECT_TRUE(descending);
  // Nothing stands before the word, so it is taken as the field itself, and the flag left true by
  // the call above is set back to false.
  EXPECT_EQ(GetOrderField(" DESC", descending), " DESC");
  EXPECT_FALSE(descending);
  // The display drops the quotes and the empty entry and puts a space after the comma.
  EXPECT_EQ(GetAdvancedOrderDisplay("Price DESC,\"Unit Price\",,Code"), "Price DESC, Unit Price");
  // The number 9 falls back to the equals sign, the relation that 0 also gives.
  EXPECT_EQ(RelationText(9), " = ");
}

}  // namespace
