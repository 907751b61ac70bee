#include "database/OdbcInstaller.h"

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
    GTEST_SKIP() << "unixODBC's installer library is not installed";
  ASSERT_NE(OdbcInstaller(), nullptr);
  EXPECT_NE(OdbcInstaller()->SQLConfigDataSource, nullptr);
  EXPECT_NE(OdbcInstaller()->SQLInstallerError, nullptr);
  EXPECT_TRUE(StartODBC());
  StopODBC();
  EXPECT_EQ(OdbcInstaller(), nullptr);
}
