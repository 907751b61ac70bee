#include "database/OdbcInstaller.h"
#include "support/OdbcSandbox.h"
#include "support/Prerequisites.h"
#include "support/SqliteFileMaker.h"

#include <gtest/gtest.h>

TEST(OdbcInstallerTest, AMissingLibraryIsNotAnError) {
  EXPECT_FALSE(StartODBC("libno-such-odbc-installer.so.9"));
  EXPECT_EQ(OdbcInstaller(), nullptr);
  StopODBC(); // nothing loaded: nothing to do
  // A library without the installer's functions is refused too.
  EXPECT_FALSE(StartODBC("libz.so.1"));
  EXPECT_EQ(OdbcInstaller(), nullptr);
}

TEST(OdbcInstallerTest, TheInstalledLibraryIsBoundAndFreed) {
  if (!StartODBC())
    NOT_AVAILABLE("unixODBC's installer library is not installed");
  ASSERT_NE(OdbcInstaller(), nullptr);
  EXPECT_NE(OdbcInstaller()->SQLConfigDataSource, nullptr);
  EXPECT_NE(OdbcInstaller()->SQLInstallerError, nullptr);
  EXPECT_TRUE(StartODBC());
  StopODBC();
  EXPECT_EQ(OdbcInstaller(), nullptr);
}

// The program's start names the library and leaves its load to the first call that needs it: a
// missing library is found missing there, and a stop forgets the library again.
TEST(OdbcInstallerTest, AStartOnFirstUseLoadsTheLibraryAtTheFirstCall) {
  StartODBCOnFirstUse("libno-such-odbc-installer.so.9");
  EXPECT_FALSE(IsODBCActive());
  EXPECT_EQ(OdbcInstaller(), nullptr);
  StartODBCOnFirstUse();
  const OdbcInstallerFunctions* installer = OdbcInstaller();
  if (!installer)
    NOT_AVAILABLE("unixODBC's installer library is not installed");
  EXPECT_NE(installer->SQLConfigDataSource, nullptr);
  EXPECT_TRUE(IsODBCActive());
  StopODBC();
  StartODBCOnFirstUse();
  StopODBC();
  EXPECT_EQ(OdbcInstaller(), nullptr);
}

// The installer's driver list answers; probing a driver creates no data source.
TEST(OdbcInstallerTest, KnowsTheInstalledDriversWithoutAddingADataSource) {
  OdbcSandbox odbc;
  if (!odbc.Available() || !StartODBC())
    NOT_AVAILABLE("unixODBC's installer or the SQLite ODBC driver is not installed");
  EXPECT_TRUE(IsODBCActive());
  const QByteArray before = FileBytes(odbc.IniPath());
  EXPECT_TRUE(IsODBCDriver(OdbcSandbox::kSqliteDriver));
  EXPECT_TRUE(IsODBCDriver("sqlite3"));
  EXPECT_FALSE(IsODBCDriver("No Such Driver"));
  EXPECT_EQ(FileBytes(odbc.IniPath()), before);
  char message[255] = "x";
  unsigned int code = 0;
  unsigned short length = 0;
  ODBCError(1, &code, message, sizeof message, &length);
  StopODBC();
  StopODBC();
  EXPECT_FALSE(IsODBCActive());
  EXPECT_FALSE(IsODBCDriver(OdbcSandbox::kSqliteDriver));
  EXPECT_FALSE(ODBCConfigDSN(nullptr, 1, OdbcSandbox::kSqliteDriver, nullptr));
  EXPECT_EQ(ODBCError(1, &code, message, sizeof message, &length), -1);
  EXPECT_EQ(message[0], 0);
}
