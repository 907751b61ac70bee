/*
 * Checks where the program looks for its folders, through environment variables that the tests set
 * and unset for the whole process. A table pairs each folder function with the variable that
 * overrides it, and one parameterised test runs over its rows, first without the override and then
 * with it. The two plain tests read defaults, so they need the overrides to be unset when they
 * run.
 */
#include "platform/Folders.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

struct FolderCase {
  const char* variable;
  QString (*folder)();
  // Null marks a default that is not built from an XDG base; belowBase is then null too and is not
  // read.
  const char* xdgVariable;  // the base of the default, or null
  const char* belowBase;
};

void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.variable; }

class FolderOverride : public ::testing::TestWithParam<FolderCase> {
protected:
  // Runs after a failed expectation as well, so an override cannot leak into the tests that read
  // defaults.
  void TearDown() override { unsetenv(GetParam().variable); }
};

TEST_P(FolderOverride, TheVariableMovesTheFolderAndTheDefaultFollowsTheXdgBase) {
  const FolderCase& c = GetParam();
  unsetenv(c.variable);
  if (c.xdgVariable) {
    EXPECT_EQ(c.folder(), qEnvironmentVariable(c.xdgVariable) + c.belowBase);
  }
  setenv(c.variable, "/somewhere/else/", 1);
  // The trailing slash of the override is dropped, so callers can append "/name" without doubling
  // it.
  EXPECT_EQ(c.folder(), "/somewhere/else");
}

INSTANTIATE_TEST_SUITE_P(
    Folders, FolderOverride,
    ::testing::Values(
        FolderCase{"TANDREL_PROGRAM_DIR", Folders::programFolder, nullptr, nullptr},
        FolderCase{"TANDREL_SYSTEM_DIR", Folders::systemFolder, "XDG_DATA_HOME", "/Quendal/Corvane/5.0/system"},
        FolderCase{"TANDREL_WINDOWS_DIR", Folders::windowsFolder, "XDG_CONFIG_HOME", "/Quendal/Corvane/5.0"},
        FolderCase{"TANDREL_DOCUMENTS_DIR", Folders::documentsFolder, nullptr, nullptr},
        FolderCase{"TANDREL_TEMP_DIR", Folders::temporaryFolder, nullptr, nullptr},
        FolderCase{"TANDREL_STATE_DIR", Folders::stateFolder, "XDG_STATE_HOME", "/Quendal/Corvane/5.0"},
        FolderCase{"TANDREL_USER_CONFIG_DIR", Folders::userConfigFolder, "XDG_CONFIG_HOME", "/Quendal/Corvane/5.0"},
        FolderCase{"TANDREL_MACHINE_CONFIG_DIR", Folders::machineConfigFolder, nullptr, nullptr}));

TEST(Folders, DefaultsWithoutOverrides) {
  EXPECT_EQ(Folders::programFolder(), QCoreApplication::applicationDirPath());
  EXPECT_EQ(Folders::machineConfigFolder(), "/etc/xdg/Quendal/Corvane/5.0");
  EXPECT_EQ(Folders::temporaryFolder(), QDir::cleanPath(QDir::tempPath()));
}

TEST(Folders, ARelativeXdgBaseIsIgnored) {
  // The base is shared by the whole process, and the stateFolder row above compares against it, so
  // it is put back afterwards.
  const QByteArray saved = qgetenv("XDG_STATE_HOME");
  setenv("XDG_STATE_HOME", "relative/state", 1);
  EXPECT_EQ(Folders::stateFolder(), QDir::homePath() + "/.local/state/Quendal/Corvane/5.0");
  setenv("XDG_STATE_HOME", saved.constData(), 1);
}

}  // namespace
