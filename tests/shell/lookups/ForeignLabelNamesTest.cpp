// Labels received from someone else, printed by "tandrel -x", whose statements hold what looks like a
// variable's mark inside a string or a quoted name, or name a column by a word a server reads as a
// value of its own on a source whose driver quotes no names.
#include "ForeignLabelLookup.h"

namespace {

class ForeignLabelNames : public ForeignLabelLookup {
protected:
  void SetUp() override {
    ForeignLabelLookup::SetUp();
    ASSERT_TRUE(MakeSqliteFile(database, {"CREATE TABLE items (code TEXT, \"a:Wanted\" TEXT, user TEXT, sysdate TEXT, "
                                          "rownum TEXT, level TEXT)",
                                          "INSERT INTO items VALUES ('A1', '-x', 'u', 's', 'r', 'l'), "
                                          "('B1', '-y', 'u', 's', 'r', 'l')"}));
  }

  QString database = home.filePath("shop.db");
};

// ":Wanted" inside a string and a quoted name is text and a name: the string arrives as written, the
// name names its column, and the one mark outside them is bound to the variable's value.
TEST_F(ForeignLabelNames, MarksInsideStringsAndQuotedNamesStayAsWritten) {
  inputs = {{"Wanted", "B1"}};
  const ProgramRun run = printLabel(OdbcConnection("SQLITE", database, QString()), "items",
                                    "SELECT ':Wanted' || \"a:Wanted\" AS code FROM items WHERE code = :Wanted");
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \":Wanted-y\""))) << printedTexts().toStdString();
}

// Through a driver that quotes no names a column named USER, SYSDATE, ROWNUM or LEVEL would reach a
// server that reads the word as its own value: such a name is refused, a plain one goes bare.
TEST_F(ForeignLabelNames, AServersOwnWordIsNoBareName) {
#ifndef TANDREL_UNQUOTING_ODBC_DRIVER_PATH
  NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
#else
  if (!odbc.Available())
    NOT_AVAILABLE("the SQLite ODBC driver (libsqliteodbc) is not installed");
  odbc.AddDriver("Unquoting", QStringLiteral(TANDREL_UNQUOTING_ODBC_DRIVER_PATH));
  odbc.AddDataSource(QStringLiteral("shop"), "Unquoting", {"Database=" + database});
  const QString connection = OdbcConnection("Unquoting", QStringLiteral("shop"), QString());
  const ProgramRun plain = printLabel(connection, "items", "SELECT code FROM items WHERE code = 'A1'");
  EXPECT_EQ(plain.status, 0) << plain.err.toStdString();
  EXPECT_TRUE(printedTexts().contains(QLatin1String("text bytes \"A1\""))) << printedTexts().toStdString();
  for (const char* statement : {"SELECT user AS code FROM items", "SELECT sysdate AS code FROM items",
                                "SELECT code FROM items WHERE rownum = 'r'", "SELECT level AS code FROM items"}) {
    SCOPED_TRACE(statement);
    const ProgramRun run = printLabel(connection, "items", statement);
    EXPECT_EQ(run.status, 2) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QLatin1String("which this driver may not receive unchanged"))) << run.err.toStdString();
    EXPECT_FALSE(printedTexts().contains(QLatin1String("text bytes"))) << printedTexts().toStdString();
  }
#endif
}

}  // namespace
