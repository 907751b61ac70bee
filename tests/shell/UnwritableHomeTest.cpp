// "tandrel -x" under a service account whose home cannot be written: missing and in a folder that
// cannot take it (HOME=/nonexistent), or there and read-only. The run says which folder could not
// be made and why, reads the program's data files from the installation (without writing there),
// and a job that needs no writable home prints: its label and counter lie elsewhere, and the
// virtual printer's output goes to the state folder named for it.
#include "shell/JobFilePrint.h"

#include "support/ReadOnlyPath.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace {

struct HomeCase {
  const char* name;
  // The home below the read-only folder, or the folder itself; the folder the run cannot make.
  const char* home;
  const char* unmade;
};

class UnwritableHome : public JobFilePrint, public ::testing::WithParamInterface<HomeCase> {};

TEST_P(UnwritableHome, TheRunSaysWhichFolderAndPrints) {
  REQUIRE_TOOL("zbarimg");
  const HomeCase& row = GetParam();
  saveSerialLabel();
  const QString job = writeJob({QStringLiteral("PRINTER \"Tandrel Thermal 203\""), QStringLiteral("PRINT 1")},
                               QStringLiteral("serial.lbl"));
  const QString locked = home.filePath("locked");
  ASSERT_TRUE(QDir().mkpath(locked));
  const QString state = home.filePath("state");
  ProgramRun run;
  {
    const ReadOnlyPath readOnly(locked);
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("HOME"), locked + QLatin1String(row.home));
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state);
    run = RunProgram({QStringLiteral("-x"), job}, environment, QString(),
                     {QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("XDG_DATA_HOME"), QStringLiteral("XDG_STATE_HOME"),
                      QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("TANDREL_DOCUMENTS_DIR")});
  }
  EXPECT_EQ(run.status, 0) << run.err.toStdString();
  // The superuser is stopped by the folder's immutable flag, anyone else by its permissions.
  const QString reason = QString::fromLocal8Bit(std::strerror(geteuid() == 0 ? EPERM : EACCES));
  for (const QString& part : {QStringLiteral("the folder %1 cannot be made: %2").arg(locked + QLatin1String(row.unmade), reason),
                              QStringLiteral("this run reads the program's data files from the installation")})
    EXPECT_TRUE(run.err.contains(part)) << part.toStdString() << " is not in " << run.err.toStdString();
  EXPECT_EQ(printedValues(state), QStringList{QStringLiteral("0001")});
  EXPECT_EQ(serialValue(), "0002") << serialValues().constData();
  EXPECT_FALSE(QFileInfo::exists(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/.shipped"))) << "the installation was written";
}

INSTANTIATE_TEST_SUITE_P(Homes, UnwritableHome,
                         ::testing::Values(HomeCase{"Missing", "/missing", "/missing"}, HomeCase{"ReadOnly", "", "/.local"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
