// Delivering a print's output to the file a port, a print to file or "APPEND" names: a delivery
// that fails, or that a stop request cuts short, leaves the file as it was, and a PDF takes no
// second document. An output staged beside its target is renamed into its place.
#include "printing/PrintOutputFile.h"

#include "platform/StopSignals.h"
#include "support/AnotherAccount.h"
#include "support/EnvironmentSetting.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

class PrintOutputFileDelivery : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // A print output in the temporary folder holding the bytes, as a print leaves it.
  static QString output(const QByteArray& bytes) {
    QTemporaryFile file;
    file.setAutoRemove(false);
    EXPECT_TRUE(file.open());
    file.write(bytes);
    return file.fileName();
  }
  static QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }
  QString target(const QByteArray& bytes) const {
    const QString path = dir.filePath(QStringLiteral("out.prn"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
  }
  static QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
  }

  QTemporaryDir dir;
};

TEST_F(PrintOutputFileDelivery, AFullDiskLeavesTheTargetAsItWas) {
  struct Case {
    const char* name;
    bool append;
    bool targetExists;
  };
  const QByteArray old(300, 'o');
  const QByteArray printed(20000, 'p');
  for (const Case& c : {Case{"ReplaceKeepsTheOldFile", false, true}, Case{"AppendCutsBackToTheOldLength", true, true},
                        Case{"AppendToANewFileLeavesNone", true, false}}) {
    SCOPED_TRACE(c.name);
    const QString file = target(old);
    if (!c.targetExists)
      QFile::remove(file);
    const QString temporary = output(printed);
    QString reason;
    bool delivered = true;
    {
      const FileSizeLimit full(4096);
      delivered = PrintOutputFile::Deliver(temporary, file, c.append, &reason);
    }
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(reason.contains(file)) << reason.toStdString();
    if (c.targetExists)
      EXPECT_EQ(read(file), old);
    else
      EXPECT_FALSE(QFileInfo::exists(file));
    // Nothing of the print is left beside the target or in the temporary folder.
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), c.targetExists ? QStringList{"out.prn"} : QStringList{});
  }
}

TEST_F(PrintOutputFileDelivery, DeliversWholeOrAppended) {
  const QString file = target("old");
  ASSERT_TRUE(PrintOutputFile::Deliver(output("first"), file, false));
  EXPECT_EQ(read(file), "first");
  ASSERT_TRUE(PrintOutputFile::Deliver(output("+second"), file, true));
  EXPECT_EQ(read(file), "first+second");
}

TEST_F(PrintOutputFileDelivery, APdfTakesNoSecondDocument) {
  const QByteArray pdf = "%PDF-1.4\nbody\n%%EOF\n";
  struct Case {
    const char* name;
    QByteArray existing, printed;
  };
  for (const Case& c : {Case{"PdfAfterPdf", pdf, pdf}, Case{"PrintAfterPdf", pdf, "TNDJOB1\n"},
                        Case{"PdfAfterPrint", "TNDJOB1\n", pdf}}) {
    SCOPED_TRACE(c.name);
    const QString file = target(c.existing);
    QString reason;
    EXPECT_FALSE(PrintOutputFile::Deliver(output(c.printed), file, true, &reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("PDF"))) << reason.toStdString();
    EXPECT_EQ(read(file), c.existing);
  }
  // Into an empty file a PDF goes as it is.
  const QString file = target({});
  EXPECT_TRUE(PrintOutputFile::Deliver(output(pdf), file, true));
  EXPECT_EQ(read(file), pdf);
}

TEST_F(PrintOutputFileDelivery, RefusesWhatIsNoRegularFile) {
  const QString link = dir.filePath(QStringLiteral("link.prn"));
  const QString file = target("kept");
  ASSERT_TRUE(QFile::link(file, link));
  for (const bool append : {false, true}) {
    QString reason;
    EXPECT_FALSE(PrintOutputFile::Deliver(output("print"), link, append, &reason));
    EXPECT_FALSE(reason.isEmpty());
    EXPECT_EQ(read(file), "kept");
  }
  EXPECT_FALSE(PrintOutputFile::Deliver(output("print"), dir.path(), false));
}

// The output staged beside the port is the file that takes the port's place, with the mode of the
// file it replaces: no second copy of a large output is written on the port's disk.
TEST_F(PrintOutputFileDelivery, AStagedOutputIsRenamedIntoPlace) {
  const QString file = target("old");
  ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
  PrintOutputFile::Staged staged(file);
  ASSERT_EQ(QFileInfo(staged.Path()).absolutePath(), QFileInfo(file).absolutePath());
  QFile print(staged.Path());
  ASSERT_TRUE(print.open(QIODevice::WriteOnly | QIODevice::Truncate));
  print.write("printed");
  print.close();
  struct stat before {}, after {};
  ASSERT_EQ(::stat(QFile::encodeName(staged.Path()).constData(), &before), 0);

  ASSERT_TRUE(staged.Deliver(false));
  ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 0777, 0640u);
  EXPECT_EQ(read(file), "printed");
  EXPECT_EQ(filesIn(dir.path()), QStringList{"out.prn"});
}

// A stop asked for while a large output is appended to its target gives up the copy: the target is
// cut back to what it was, and the reason says why.
TEST_F(PrintOutputFileDelivery, AStopAskedForDuringACopyLeavesTheTargetAsItWas) {
  const QString file = target("old");
  const QString temporary = output(QByteArray(3 * PrintOutputFile::kCopyChunk, 'p'));
  QString reason;
  bool delivered = true;
  {
    const StopSignals stopSignals;
    std::raise(SIGTERM);
    delivered = PrintOutputFile::Deliver(temporary, file, true, &reason);
  }
  EXPECT_FALSE(delivered);
  EXPECT_TRUE(reason.contains(QStringLiteral("asked to stop (SIGTERM)"))) << reason.toStdString();
  EXPECT_EQ(read(file), "old");
  EXPECT_FALSE(QFileInfo::exists(temporary));
}

// A staged output that is never delivered leaves nothing beside its target.
TEST_F(PrintOutputFileDelivery, AStagedOutputDroppedLeavesNothing) {
  const QString file = target("kept");
  { PrintOutputFile::Staged staged(file); }
  EXPECT_EQ(filesIn(dir.path()), QStringList{"out.prn"});
  EXPECT_EQ(read(file), "kept");
}

// Where the target's folder takes no new file, the output is staged in the temporary folder, which
// other accounts share: in a new file for this account alone, whatever another account put there
// under the name programs used to stage under.
TEST_F(PrintOutputFileDelivery, AnOutputStagedInTheSharedTemporaryFolderIsTheUsersAlone) {
  QTemporaryDir shared;
  ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
  const EnvironmentSetting temporaryFolder("TANDREL_TEMP_DIR", QFile::encodeName(shared.path()));
  const EnvironmentSetting systemTemporaryFolder("TMPDIR", QFile::encodeName(shared.path()));
  const QString planted = shared.filePath(QStringLiteral("tandrel-print"));
  {
    QFile file(planted);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("theirs");
  }
  ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(), 0666), 0);
  GIVE_TO_ANOTHER_ACCOUNT(planted);
  const QString file = target("old ");
  const ReadOnlyPath folder(dir.path());

  PrintOutputFile::Staged staged(file);
  ASSERT_EQ(QFileInfo(staged.Path()).absolutePath(), shared.path());
  struct stat made {};
  ASSERT_EQ(::stat(QFile::encodeName(staged.Path()).constData(), &made), 0);
  EXPECT_EQ(made.st_mode & 07777, 0600u);
  EXPECT_EQ(made.st_uid, ::geteuid());
  QFile print(staged.Path());
  ASSERT_TRUE(print.open(QIODevice::WriteOnly | QIODevice::Append));
  print.write("printed");
  print.close();

  QString reason;
  ASSERT_TRUE(staged.Deliver(true, &reason)) << reason.toStdString();
  EXPECT_EQ(read(file), "old printed");
  EXPECT_EQ(read(planted), "theirs");
  EXPECT_EQ(filesIn(shared.path()), QStringList{"tandrel-print"});
}

} // namespace
