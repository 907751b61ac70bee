// A job that names its label without a folder, run by "tandrel -x" in a fresh profile: the label is
// looked for in the user's labels folder below the documents folder, which the run makes, and a
// label missing there is reported with the path searched.
#include "shell/JobFilePrint.h"

namespace {

class LabelsFolder : public JobFilePrint {
protected:
  QString documents() const { return home.filePath(QStringLiteral("Documents")); }
  QString labels() const { return documents() + QStringLiteral("/My Labels/Labels"); }
  QString state() const { return home.filePath(QStringLiteral("state")); }

  // Runs the job lines in a profile of their own (its configuration, data, state and documents
  // folders below home), as a new user's first run.
  ProgramRun runInFreshProfile(const QStringList& lines) const {
    const QString path = home.filePath(QStringLiteral("bare.job"));
    QFile job(path);
    EXPECT_TRUE(job.open(QIODevice::WriteOnly | QIODevice::Truncate));
    job.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    job.close();
    QProcessEnvironment environment;
    for (const char* folder : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
      environment.insert(QLatin1String(folder), home.filePath(QStringLiteral("profile/") + QLatin1String(folder)));
    environment.insert(QStringLiteral("TANDREL_STATE_DIR"), state());
    environment.insert(QStringLiteral("TANDREL_DOCUMENTS_DIR"), documents());
    return RunProgram({QStringLiteral("-x"), path}, environment);
  }
};

TEST_F(LabelsFolder, ABareLabelNameIsLookedForInTheUsersLabelsFolder) {
  REQUIRE_TOOL("zbarimg");
  ASSERT_TRUE(QDir().mkpath(documents()));
  const QStringList lines{QStringLiteral("LABEL \"basic.lbl\",\"Tandrel Thermal 203\""),
                          QStringLiteral("SET Customer=\"ACME\""), QStringLiteral("PRINT 1")};

  const ProgramRun missing = runInFreshProfile(lines);
  EXPECT_NE(missing.status, 0);
  EXPECT_TRUE(missing.err.contains(labels() + QStringLiteral("/basic.lbl"))) << missing.err.toStdString();
  EXPECT_TRUE(QFileInfo(labels()).isDir()) << "the user's labels folder is made";
  EXPECT_TRUE(pageFiles(state() + QStringLiteral("/printer-output")).isEmpty());

  ASSERT_TRUE(QFile::copy(home.filePath(QStringLiteral("crate.lbl")), labels() + QStringLiteral("/basic.lbl")));
  const ProgramRun printed = runInFreshProfile(lines);
  EXPECT_EQ(printed.status, 0) << printed.err.toStdString();
  const QStringList pages = pageFiles(state() + QStringLiteral("/printer-output"));
  ASSERT_EQ(pages.size(), 1);
  EXPECT_EQ(Symbols(pages.first()), QStringLiteral("000001 Apple"));
}

}  // namespace
