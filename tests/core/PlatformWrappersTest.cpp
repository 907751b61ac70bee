/*
 * Tests wrappers around platform services, both where the service answers and where it does not.
 * The error report and restart wrappers must be bound by an initialising call before they do any
 * work, while the version reader and the mailer report what they lack through false results or an
 * exception. The mailer test changes PATH for the whole process and has to put it back, or later
 * tests would search the wrong folder.
 */
#include "core/ProjectRCVersion.h"
#include "core/TMailer.h"
#include "core/TRestartManager.h"
#include "core/TWerWrapper.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

TEST(TWerWrapper, AnswersUnboundBeforeAndAfterAFailedInitialize) {
  TWerWrapper wer;
  TWerWrapper::HREPORT report = 0;
  EXPECT_EQ(wer.WerReportCreate("APPCRASH", 2, "", &report), TWerWrapper::kUnbound);
  EXPECT_FALSE(wer.Initialize());
  EXPECT_EQ(wer.WerReportSubmit(report, 1, 0, nullptr), TWerWrapper::kUnbound);
  EXPECT_EQ(wer.WerReportCloseHandle(report), TWerWrapper::kUnbound);
}

TEST(TRestartManager, RegistersTheRestartCommandOnlyWhenBound) {
  TRestartManager unbound;
  EXPECT_EQ(unbound.RegisterApplicationRestart("/restart", 0), -1);
  TRestartManager manager;
  EXPECT_EQ(manager.Init(), 0);
  ASSERT_TRUE(manager.IsBound());
  EXPECT_EQ(manager.RegisterApplicationRestart("/restart \"a b.lbl\"", 0), 0);
  // The command line is split with its quotes honoured and removed, so the name with a blank stays
  // one argument after the program's own path.
  EXPECT_EQ(manager.RestartCommand(),
            QStringList({QCoreApplication::applicationFilePath(), "/restart", "a b.lbl"}));
}

TEST(ProjectRCVersion, TheProgramCarriesItsVersionAndOtherFilesNone) {
  ProjectRCVersion program;
  QString name, version, copyright;
  EXPECT_TRUE(program.GetProductName(name));
  EXPECT_TRUE(program.GetProductVersion(version));
  EXPECT_TRUE(program.GetCopyright(copyright));
  EXPECT_EQ(version, "5.4.1");
  EXPECT_TRUE(ProjectRCVersion(QCoreApplication::applicationFilePath()).GetProductName(name));

  ProjectRCVersion other("/etc/hostname");
  quint32 build = 7;
  EXPECT_FALSE(other.GetProductName(name));
  EXPECT_FALSE(other.GetProductBuild(build));
  // A failed getter leaves the caller's variable alone, so the 7 survives.
  EXPECT_EQ(build, 7u);

  VersionBlock block;
  // The build is the low 16 bits of this value: the 1 in the upper half must not show in the
  // result.
  block.fileVersionLS = (1u << 16) | 6940;
  EXPECT_TRUE(ProjectRCVersion(block).GetProductBuild(build));
  EXPECT_EQ(build, 6940u);
  EXPECT_FALSE(ProjectRCVersion(block).GetDebug(name));
}

TEST(TMailer, NamesAreTheFileTitlesEachFollowedByASemicolon) {
  EXPECT_EQ(TMailer::DocumentNames("/l/a.lbl; /l/b.lbl"), "a.lbl;b.lbl;");
  EXPECT_EQ(TMailer::DocumentNames("/l/a.lbl\n  /x/c.lbl;"), "a.lbl;c.lbl;");
  const QString longName(300, 'x');
  // Four names of 300 characters yield 783: three entries of 260 characters plus a semicolon, and
  // no fourth.
  EXPECT_EQ(TMailer::DocumentNames(QStringList(4, longName).join(';')).size(), 3 * 261);
}

// xdg-email is replaced by a script on the search path that records its arguments.
TEST(TMailer, HandsTheDocumentsToTheMailProgram) {
  QTemporaryDir bin;
  const QByteArray oldPath = qgetenv("PATH");
  QFile script(bin.filePath("xdg-email"));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Renaming the finished file means the wait below cannot see half-written arguments. mv needs
  // its full path because PATH will hold only the temporary folder.
  script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\" && /bin/mv \"$0.args.tmp\" \"$0.args\"\n");
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
  qputenv("PATH", QFile::encodeName(bin.path()));
  EXPECT_TRUE(TMailer::IsMAPIAvailable());
  TMailer mailer;
  EXPECT_EQ(mailer.SendDocuments(0, "/l/a.lbl;/l/b c.lbl", nullptr, 0), 0);
  QFile args(bin.filePath("xdg-email.args"));
  // The mail program may still be running when SendDocuments returns, so this waits up to 100 x 50
  // ms, about five seconds.
  for (int i = 0; i < 100 && !args.exists(); ++i)
    QThread::msleep(50);
  // PATH is restored before the ASSERT, which would leave the test at once on failure.
  qputenv("PATH", oldPath);
  ASSERT_TRUE(args.open(QIODevice::ReadOnly));
  EXPECT_EQ(args.readAll(), "--attach\n/l/a.lbl\n--attach\n/l/b c.lbl\n");

  QTemporaryDir empty;
  qputenv("PATH", QFile::encodeName(empty.path()));
  EXPECT_FALSE(TMailer::IsMAPIAvailable());
  EXPECT_THROW(TMailer(), TMailerUnavailable);
  qputenv("PATH", oldPath);
}

}  // namespace
