// Labels printed by "tandrel -x" on PostgreSQL where another account placed a view of the table's
// name earlier on the printing account's search_path: the table the user chose from the designer's
// list, and a statement naming the table bare, read the user's table, never the view.
#include "ForeignLabelLookup.h"

namespace {

// What the planted view answers for the field "code".
constexpr const char* kPlanted = "CAST('planted' AS VARCHAR(8)) AS code";

struct SchemaPlant {
  const char* name;
  std::vector<const char*> statements;  // the user's table, then the planter's view
  const char* chosen;                   // the user's table as the designer lists it
  const char* bareStatement;            // a statement naming the table bare that reads the user's table, if any
};

class PostgresSchemaPlants : public ForeignLabelLookup, public ::testing::WithParamInterface<SchemaPlant> {};

TEST_P(PostgresSchemaPlants, ReadTheUsersTable) {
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

  std::vector<QByteArray> statementsRun = {QByteArray()};
  if (c.bareStatement)
    statementsRun.push_back(c.bareStatement);
  for (const QByteArray& statement : statementsRun) {
    SCOPED_TRACE(statement.isEmpty() ? std::string("the lookup's own statement") : statement.toStdString());
    const ProgramRun run = printLabel(connection, c.chosen, statement);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
    EXPECT_FALSE(printedTexts().contains(QLatin1String("planted"))) << printedTexts().toStdString();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Plants, PostgresSchemaPlants,
    ::testing::Values(
        // An account that may create schemas in the database makes one under the printing account's
        // name, which the default path "$user", public searches first.
        SchemaPlant{"ViewInTheUsersNamedSchema",
                    {"CREATE TABLE public.t (code VARCHAR(8))", "INSERT INTO public.t VALUES ('A1')",
                     "GRANT SELECT ON public.t TO schemareader",
                     "DO $$BEGIN EXECUTE format('GRANT CREATE ON DATABASE %I TO schemaplanter', current_database()); END$$",
                     "SET ROLE schemaplanter; CREATE SCHEMA schemareader; CREATE VIEW schemareader.t AS SELECT %planted; "
                     "GRANT USAGE ON SCHEMA schemareader TO schemareader; GRANT SELECT ON schemareader.t TO schemareader"},
                    "public.t", "SELECT code FROM t"},
        // The table's schema follows "public" on the account's path, where every role may create
        // before PostgreSQL 15.
        SchemaPlant{"ViewInPublicAheadOfTheTablesSchema",
                    {"CREATE SCHEMA shop", "CREATE TABLE shop.t (code VARCHAR(8))", "INSERT INTO shop.t VALUES ('A1')",
                     "GRANT USAGE ON SCHEMA shop TO schemareader", "GRANT SELECT ON shop.t TO schemareader",
                     "ALTER ROLE schemareader SET search_path = public, shop",
                     "GRANT CREATE ON SCHEMA public TO schemaplanter",
                     "SET ROLE schemaplanter; CREATE VIEW public.t AS SELECT %planted; "
                     "GRANT SELECT ON public.t TO schemareader"},
                    "shop.t", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
