// Labels printed by "tandrel -x" on PostgreSQL where another account placed a view of the table's
// name earlier on the printing account's search_path: the table the user chose from the designer's
// list reads the user's table, never the view; a statement naming the table bare, and a lookup of a
// table saved bare, read the user's table when it is the one schema on the path that holds the
// name, and are refused, naming each schema's table and its owner, when another schema holds it too.
#include "ForeignLabelLookup.h"

namespace {

// What the planted view answers for the field "code".
constexpr const char* kPlanted = "CAST('planted' AS VARCHAR(8)) AS code";

struct SchemaPlant {
  const char* name;
  std::vector<const char*> statements;  // the user's table, then the planter's view
  const char* chosen;                   // the user's table as the designer lists it
  // What a run that names the table bare says: empty when it reads the user's table, else the
  // schemas' tables and owners its refusal names.
  std::vector<const char*> bareRefusal;
};

class PostgresSchemaPlants : public ForeignLabelLookup, public ::testing::WithParamInterface<SchemaPlant> {};

TEST_P(PostgresSchemaPlants, ReadTheUsersTableOrRefuseTheBareName) {
  const SchemaPlant& c = GetParam();
  PostgresDatabase postgres;
  QStringList statements;
  for (const char* statement : c.statements)
    statements << QString::fromUtf8(statement).replace(QLatin1String("%planted"), QLatin1String(kPlanted));
  const QString why = postgres.Create(statements, {"schemaplanter", "schemareader"});
  if (!why.isEmpty())
    NOT_AVAILABLE(why);
  const QString connection = postgresSource(postgres, QStringLiteral("schemareader"));

  TLabel label;
  TVoraDatabase database(&label);
  database.SetQDDSConnection(connection.toUtf8());
  ASSERT_TRUE(database.Open(0, false, nullptr));
  const QList<QByteArray> tables = database.GetTables(0).split(',');
  ASSERT_TRUE(tables.contains(c.chosen)) << database.GetTables(0).toStdString();
  database.Close();

  {
    SCOPED_TRACE("the table chosen from the list");
    const ProgramRun run = printLabel(connection, c.chosen);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
  }
  // A statement written by hand, and the lookup's own statement of a table saved bare.
  for (const auto& [table, statement] : {std::pair<const char*, QByteArray>{c.chosen, "SELECT code FROM t"},
                                         std::pair<const char*, QByteArray>{"t", QByteArray()}}) {
    SCOPED_TRACE(statement.isEmpty() ? std::string("the table saved bare") : statement.toStdString());
    const ProgramRun run = printLabel(connection, table, statement);
    EXPECT_FALSE(printedTexts().contains(QLatin1String("planted"))) << printedTexts().toStdString();
    if (c.bareRefusal.empty()) {
      EXPECT_EQ(run.status, 0) << run.err.toStdString();
      EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
      continue;
    }
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("The table t is in more than one schema on the search path (")))
        << run.err.toStdString();
    for (const char* holder : c.bareRefusal)
      EXPECT_TRUE(run.err.contains(QLatin1String(holder))) << holder << " is not in " << run.err.toStdString();
    EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PostgresSchemaPlants,
    ::testing::Values(
        // An account that may create schemas in the database makes one under the printing account's
        // name, which the default path "$user", public searches first: the pinned path leaves it out.
        SchemaPlant{"ViewInTheUsersNamedSchema",
                    {"CREATE TABLE public.t (code VARCHAR(8))", "INSERT INTO public.t VALUES ('A1')",
                     "GRANT SELECT ON public.t TO schemareader",
                     "DO $$BEGIN EXECUTE format('GRANT CREATE ON DATABASE %I TO schemaplanter', current_database()); END$$",
                     "SET ROLE schemaplanter; CREATE SCHEMA schemareader; CREATE VIEW schemareader.t AS SELECT %planted; "
                     "GRANT USAGE ON SCHEMA schemareader TO schemareader; GRANT SELECT ON schemareader.t TO schemareader"},
                    "public.t",
                    {}},
        // The table's schema follows "public" on the account's path, where every role may create
        // before PostgreSQL 15.
        SchemaPlant{"ViewInPublicAheadOfTheTablesSchema",
                    {"CREATE SCHEMA shop", "CREATE TABLE shop.t (code VARCHAR(8))", "INSERT INTO shop.t VALUES ('A1')",
                     "GRANT USAGE ON SCHEMA shop TO schemareader", "GRANT SELECT ON shop.t TO schemareader",
                     "ALTER ROLE schemareader SET search_path = public, shop",
                     "GRANT CREATE ON SCHEMA public TO schemaplanter",
                     "SET ROLE schemaplanter; CREATE VIEW public.t AS SELECT %planted; "
                     "GRANT SELECT ON public.t TO schemareader"},
                    "shop.t",
                    {"public.t of schemaplanter, shop.t of "}},
        // A schema of the planter's own, which the account's path names ahead of the table's.
        SchemaPlant{"ViewInThePlantersSchemaOnThePath",
                    {"CREATE SCHEMA shop", "CREATE TABLE shop.t (code VARCHAR(8))", "INSERT INTO shop.t VALUES ('A1')",
                     "GRANT USAGE ON SCHEMA shop TO schemareader", "GRANT SELECT ON shop.t TO schemareader",
                     "DO $$BEGIN EXECUTE format('GRANT CREATE ON DATABASE %I TO schemaplanter', current_database()); END$$",
                     "SET ROLE schemaplanter; CREATE SCHEMA tools; CREATE VIEW tools.t AS SELECT %planted; "
                     "GRANT USAGE ON SCHEMA tools TO schemareader; GRANT SELECT ON tools.t TO schemareader",
                     "ALTER ROLE schemareader SET search_path = tools, shop"},
                    "shop.t",
                    {"tools.t of schemaplanter, shop.t of "}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
