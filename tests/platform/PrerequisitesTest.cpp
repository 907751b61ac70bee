// A test whose tool, driver or private server is missing or does not run fails under `make test`,
// where every package is installed, and skips elsewhere; needing the superuser is a skip everywhere.

#include "support/Prerequisites.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QByteArray>

#include <string>

namespace {

// TANDREL_ALL_PACKAGES as `make test` sets it (or unset) while it lives.
class AllPackages {
public:
  explicit AllPackages(bool set) : kept_(qgetenv(kName)), had_(qEnvironmentVariableIsSet(kName)) {
    if (set)
      qputenv(kName, "1");
    else
      qunsetenv(kName);
  }
  ~AllPackages() {
    if (had_)
      qputenv(kName, kept_);
    else
      qunsetenv(kName);
  }

private:
  static constexpr const char* kName = "TANDREL_ALL_PACKAGES";
  QByteArray kept_;
  bool had_;
};

struct PrerequisiteCase {
  const char* name;
  bool allPackages;
  const char* reason;
  bool fails;
};

void PrintTo(const PrerequisiteCase& c, std::ostream* os) { *os << c.name; }

class Prerequisites : public ::testing::TestWithParam<PrerequisiteCase> {};

TEST_P(Prerequisites, FailOnlyWhereEveryPackageIsInstalled) {
  const AllPackages all(GetParam().allPackages);
  EXPECT_EQ(prerequisites::Fails(GetParam().reason), GetParam().fails);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, Prerequisites,
    ::testing::Values(
        PrerequisiteCase{"CupsdDownUnderMakeTest", true, "the private cupsd did not come up: address in use", true},
        PrerequisiteCase{"PostgresDownUnderMakeTest", true, "initdb failed: could not create directory", true},
        PrerequisiteCase{"DriverMissingUnderMakeTest", true, "the SQLite ODBC driver (libsqliteodbc) is not installed",
                         true},
        PrerequisiteCase{"NotRootUnderMakeTest", true,
                         "not root: the PDF printer's backend runs only under a cupsd started as root", false},
        PrerequisiteCase{"CupsdDownElsewhere", false, "the private cupsd did not come up: address in use", false},
        PrerequisiteCase{"DriverMissingElsewhere", false, "the SQLite ODBC driver (libsqliteodbc) is not installed",
                         false}),
    [](const auto& info) { return std::string(info.param.name); });

void EndForACupsdThatDidNotStart() { NOT_AVAILABLE(QStringLiteral("the private cupsd did not come up")); }

// The macro itself ends the test with a failure that names the reason.
TEST(PrerequisitesMacro, FailsTheTestWithTheReasonUnderMakeTest) {
  const AllPackages all(true);
  EXPECT_FATAL_FAILURE(EndForACupsdThatDidNotStart(), "the private cupsd did not come up");
}

}  // namespace
