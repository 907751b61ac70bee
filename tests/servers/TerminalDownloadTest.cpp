// The terminal files built from a label's export in a real folder, and sent over a pseudo-terminal
// as the serial port: the bytes on the line, the status texts, the deletion, and the failures of a
// line that is gone or never drains.

#include "servers/downloader/SerialDownload.h"
#include "support/AnotherAccount.h"
#include "support/DownloaderExport.h"
#include "support/PseudoTerminal.h"
#include "support/RegistrySandbox.h"
#include "support/ShownMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using DownloaderExport::Field;
using DownloaderExport::kEsc;
// The variable's ID is the number the tests pass to Field, which ties the prompt to its place in
// the printer job.
const QByteArray kOnePromptLvr = "[GENERAL]\nnPromptVariables=1\n[PROMPTVAR1]\nID=5\nUsed=TRUE\nPromptOrder=1\n";

class TerminalDownloadTest : public RegistrySandbox {
protected:
  // The base name is cut from the label name, so it has to be set again whenever a test changes
  // LabelName. Here shelfLabel gives shelfLa, the stem of the files made for the terminal; the
  // export keeps the full name.
  void SetUp() override {
    RegistrySandbox::SetUp();
    job.LabelFolder = DownloadJob::FolderOf(folder.path());
    job.LabelName = QStringLiteral("shelfLabel");
    job.BaseName = DownloadJob::BaseNameOf(job.LabelName);
  }
  void Export(const QByteArray& printerJob, const QByteArray& lvr = kOnePromptLvr) {
    WriteFile(job.LabelName + ".lvr", lvr);
    WriteFile(job.LabelName + ".pnl", printerJob);
  }
  void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }
  // A file that cannot be opened reads as empty bytes, so tests that need to know whether a file
  // is there ask QFile::exists instead.
  QByteArray Read(const QString& name) const {
    QFile file(folder.filePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  // Puts the pseudo-terminal in the place of a serial port: the registry value for the port names
  // its slave device. Port numbers count from 0 and the COM names from 1, so port 10 is stored as
  // COM11.
  void UseLine(int portNumber = 0) {
    ASSERT_TRUE(line.IsOpen());
    key(RegistryRoot::CurrentUser, DownloaderExport::kSettingsKey)
        .setValue(QStringLiteral("COM%1").arg(portNumber + 1), RegistryValue::fromString(line.SlaveName()));
    job.Settings.PortNumber = portNumber;
  }
  bool Download() {
    return TerminalDownload(job, [this](const QString& text) { statuses.append(text); }).DownloadFiles();
  }

  QTemporaryDir folder;
  DownloadJob job;
  ShownMessages shown;
  PseudoTerminal line;
  QStringList statuses;
};

TEST_F(TerminalDownloadTest, FilesCarryTheirHeadersAndTheRecordList) {
  Export("ab" + Field(5, "TXTUNI1"));
  TerminalFiles files(job);
  ASSERT_TRUE(files.BuildDownloadFiles());
  EXPECT_EQ(Read("shelfLa.tmp"), "ab");
  EXPECT_EQ(Read("shelfLa.dat"), "DOWNLOAD \"SHELFLA.DAT\",2,ab");
  EXPECT_EQ(Read("shelfLa.cnt"), "002 \r\n*00501\r\n0\r\n");
  // 4 + 2, 6 + 2, 1 + 2.
  EXPECT_EQ(Read("shelfLa.ctm"), "DOWNLOAD \"SHELFLA.CNT\",17,002 \r\n*00501\r\n0\r\n");
  // The explicit length is needed because the text holds a zero byte, where a plain literal would
  // end. The header up to its last comma takes 25 bytes and the 5 bytes it announces follow, 30 in
  // all.
  EXPECT_EQ(Read("Unicode.dat"), QByteArray("DOWNLOAD \"UNICODE.DAT\",5,U\0U\r\n", 30));
  EXPECT_TRUE(Read("shelfLa.bas").startsWith("DOWNLOAD \"SHELFLA.BAS\"\r\n"));
  // The order here is the order on the line. The .tmp and .cnt files are not sent themselves:
  // their bytes travel inside .dat and .ctm, behind the DOWNLOAD header.
  EXPECT_EQ(files.ToSend(), (QStringList{job.BaseFile(".bas"), job.BaseFile(".dat"), job.LabelFolder + "Unicode.dat",
                                         job.BaseFile(".ctm")}));
}

// With exported false the folder stays empty and printerJob is not used.
struct RefusedBuild {
  const char* name;
  QString labelName;
  bool exported;
  QByteArray printerJob;
  QString message;
};

class RefusedBuildTest : public TerminalDownloadTest, public ::testing::WithParamInterface<RefusedBuild> {};

TEST_P(RefusedBuildTest, IsReportedOnceAndWritesNothing) {
  const RefusedBuild& c = GetParam();
  if (c.exported)
    Export(c.printerJob);
  // The name changes only after the export was written under shelfLabel, so the refusal of
  // ../shelf comes from the name itself and not from a damaged export.
  job.LabelName = c.labelName;
  job.BaseName = DownloadJob::BaseNameOf(c.labelName);
  // No line is set up, as the build has to fail before a port matters; the empty status list below
  // shows that sending never began.
  EXPECT_FALSE(Download());
  EXPECT_EQ(shown.texts, QStringList{c.message});
  EXPECT_TRUE(statuses.isEmpty());
  EXPECT_FALSE(QFile::exists(job.BaseFile(".dat")));
  EXPECT_FALSE(QFile::exists(folder.filePath("../shelf.dat")));
}

INSTANTIATE_TEST_SUITE_P(
    TerminalFiles, RefusedBuildTest,
    ::testing::Values(RefusedBuild{"NoExport", "shelfLabel", false, "", "Cannot find files!"},
                      RefusedBuild{"DamagedJob", "shelfLabel", true, kEsc + kEsc + "#0", "The printer job is damaged."},
                      RefusedBuild{"NameLeavesTheFolder", "../shelf", true, "ab",
                                   "The label name may not name a folder."}),
    [](const auto& info) { return std::string(info.param.name); });

// The export's files in a folder others may write, read as the print reads its counter file: what
// stands at the name in place of the designer's file is refused, naming the file and why, before
// anything is written.
enum class Plant { LinkToAnExport, GroupMayWrite, AnotherAccountsFile };

// Serves both suites of planted files. The extension picks the file that is replaced, and the
// reason is the exact end of the message expected.
struct PlantedExport {
  const char* name;
  const char* extension;
  Plant plant;
  const char* reason;
};

class PlantedExportTest : public TerminalDownloadTest, public ::testing::WithParamInterface<PlantedExport> {};

TEST_P(PlantedExportTest, IsRefusedNamingTheFile) {
  const PlantedExport& c = GetParam();
  Export("ab" + Field(5, "TXTUNI1"));
  const QString at = folder.filePath(job.LabelName + QLatin1String(c.extension));
  switch (c.plant) {
    // The link leads to the genuine export, moved aside in the same folder. Its contents are
    // therefore valid, and only the link can be the cause of the refusal.
    case Plant::LinkToAnExport: {
      const QString elsewhere = folder.filePath(QStringLiteral("elsewhere") + QLatin1String(c.extension));
      ASSERT_TRUE(QFile::rename(at, elsewhere));
      ASSERT_TRUE(QFile::link(elsewhere, at));
      break;
    }
    // The group's right is added to the existing ones, so the file stays readable for its owner
    // and only the extra right can be refused.
    case Plant::GroupMayWrite: ASSERT_TRUE(QFile::setPermissions(at, QFile::permissions(at) | QFile::WriteGroup)); break;
    case Plant::AnotherAccountsFile: GIVE_TO_ANOTHER_ACCOUNT(at); break;
  }
  EXPECT_FALSE(TerminalFiles(job).BuildDownloadFiles());
  // Both markers are filled by one call, so a percent sign in the path is not taken for the second
  // marker. The list has one entry: the user is told once.
  EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Cannot read the file %1: %2").arg(at, QLatin1String(c.reason))});
  EXPECT_FALSE(QFile::exists(job.BaseFile(".dat")));
  EXPECT_FALSE(QFile::exists(job.BaseFile(".bas")));
}

INSTANTIATE_TEST_SUITE_P(
    TerminalFiles, PlantedExportTest,
    ::testing::Values(PlantedExport{"LinkAsTheVariables", ".lvr", Plant::LinkToAnExport, "it is a symbolic link"},
                      PlantedExport{"LinkAsThePrinterJob", ".pnl", Plant::LinkToAnExport, "it is a symbolic link"},
                      PlantedExport{"VariablesTheGroupMayWrite", ".lvr", Plant::GroupMayWrite,
                                    "its group or others may write it; let only its owner write it (chmod go-w "
                                    "shelfLabel.lvr)"},
                      PlantedExport{"AnotherAccountsPrinterJob", ".pnl", Plant::AnotherAccountsFile,
                                    "it belongs to another account (nobody)"}),
    [](const auto& info) { return std::string(info.param.name); });

// What stands at the names of the files made for the terminal in place of the program's own: a link
// or another account's file is refused, naming the file and why, and what it named is left as it was.
class PlantedTerminalFileTest : public TerminalDownloadTest, public ::testing::WithParamInterface<PlantedExport> {};

// The planted file stands at the short base name, where the program writes, while the export
// beside it is complete; the build gets as far as writing and fails there.
TEST_P(PlantedTerminalFileTest, IsRefusedAndLeftAsItWas) {
  const PlantedExport& c = GetParam();
  Export("ab" + Field(5, "TXTUNI1"));
  const QString at = job.BaseFile(c.extension);
  WriteFile(QStringLiteral("elsewhere"), "theirs");
  // Only two plants are told apart here: whatever is not a link becomes another account's file. A
  // row with GroupMayWrite would need a branch of its own.
  if (c.plant == Plant::LinkToAnExport)
    ASSERT_TRUE(QFile::link(folder.filePath(QStringLiteral("elsewhere")), at));
  else {
    ASSERT_TRUE(QFile::rename(folder.filePath(QStringLiteral("elsewhere")), at));
    GIVE_TO_ANOTHER_ACCOUNT(at);
  }
  EXPECT_FALSE(TerminalFiles(job).BuildDownloadFiles());
  EXPECT_EQ(shown.texts, QStringList{QStringLiteral("Cannot write the file %1. %2").arg(at, QLatin1String(c.reason))});
  QFile planted(at);
  // Opening follows a link, so this reads the file it leads to; had the program written through
  // the link, the bytes would no longer be the planted ones.
  ASSERT_TRUE(planted.open(QIODevice::ReadOnly));
  EXPECT_EQ(planted.readAll(), "theirs");
}

INSTANTIATE_TEST_SUITE_P(
    TerminalFiles, PlantedTerminalFileTest,
    ::testing::Values(PlantedExport{"LinkAsTheData", ".dat", Plant::LinkToAnExport, "it is a symbolic link"},
                      PlantedExport{"LinkAsTheProgram", ".bas", Plant::LinkToAnExport, "it is a symbolic link"},
                      PlantedExport{"AnotherAccountsFixedBytes", ".tmp", Plant::AnotherAccountsFile,
                                    "it belongs to another account (nobody)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TerminalDownloadTest, SendsTheFilesInOrderAndDeletesThem) {
  // The field stands between two runs of fixed bytes, so the data has to carry on correctly after
  // it.
  Export(QByteArray(1200, 'x') + Field(5, "TXTUNI1") + "end");
  UseLine(10);
  // The files must outlive the first download, because the expected bytes are read back from them.
  job.Settings.DeleteFiles = false;
  ASSERT_TRUE(Download());
  const QByteArray expected = Read("shelfLa.bas") + Read("shelfLa.dat") + Read("Unicode.dat") + Read("shelfLa.ctm");
  EXPECT_EQ(line.ReadAll(), expected);
  EXPECT_EQ(statuses, (QStringList{"Downloading... shelfLa.bas....", "Downloading... shelfLa.dat....",
                                   "Downloading... Unicode.dat....",
                                   "Downloading... shelfLa.ctm....", "", "Download complete."}));

  statuses.clear();
  job.Settings.DeleteFiles = true;
  ASSERT_TRUE(Download());
  EXPECT_EQ(line.ReadAll(), expected);
  // Entries 0 to 3 are the four files; the empty text that clears the line is entry 4, and the
  // deletion is announced between it and the final text.
  EXPECT_EQ(statuses.mid(4), (QStringList{"", "Deleting files...", "Download complete."}));
  // The deletion also covers the .tmp and .cnt files, which were never sent, and leaves the
  // designer's export alone.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), (QStringList{"shelfLabel.lvr", "shelfLabel.pnl"}));
  EXPECT_TRUE(shown.texts.isEmpty());
}

TEST_F(TerminalDownloadTest, ClosedLineStopsWithOneErrorAndKeepsTheFiles) {
  Export("ab");
  UseLine();
  // The master is closed only after UseLine, which needs the line open to name its slave device.
  line.CloseMaster();
  EXPECT_FALSE(Download());
  // The first failed file ends the download: one message for the user, no status for the later
  // files and no final text. The built files stay on disk.
  EXPECT_EQ(shown.texts, QStringList{SerialTexts::kSendError});
  EXPECT_EQ(shown.captions, QStringList{"Error"});
  EXPECT_EQ(statuses, QStringList{"Downloading... shelfLa.bas...."});
  EXPECT_TRUE(QFile::exists(job.BaseFile(".bas")));
  EXPECT_TRUE(QFile::exists(job.BaseFile(".dat")));
  EXPECT_TRUE(QFile::exists(job.BaseFile(".ctm")));
}

// Nothing reads the master, so its buffer fills and the 262144 bytes can't all leave. The download
// has to give up by itself with the same error as a closed line; without a time limit this test
// would hang.
TEST_F(TerminalDownloadTest, LineNeverReadTimesOut) {
  // More than the pseudo-terminal holds.
  Export(QByteArray(256 * 1024, 'x'));
  UseLine();
  EXPECT_FALSE(Download());
  EXPECT_EQ(shown.texts, QStringList{SerialTexts::kSendError});
  EXPECT_TRUE(QFile::exists(job.BaseFile(".dat")));
}

// No registry value is set here, so the port number goes straight into the device name. It counts
// from 0, as in the settings.
TEST_F(TerminalDownloadTest, ComNumberMapsToTheSerialDevice) {
  EXPECT_EQ(PortDevice(10, 0), "/dev/ttyS0");
  EXPECT_EQ(PortDevice(10, 10), "/dev/ttyS10");
}

// The folder always ends in exactly one slash, so file names can be appended directly; an empty
// folder becomes the root. The base name is the first seven characters, and a shorter name is kept
// whole.
TEST(DownloadJobNames, FolderAndBaseName) {
  EXPECT_EQ(DownloadJob::FolderOf("/tmp/export"), "/tmp/export/");
  EXPECT_EQ(DownloadJob::FolderOf("/tmp/export/"), "/tmp/export/");
  EXPECT_EQ(DownloadJob::FolderOf(""), "/");
  EXPECT_EQ(DownloadJob::BaseNameOf("twelve-chars"), "twelve-");
  EXPECT_EQ(DownloadJob::BaseNameOf("abc"), "abc");
}

}  // namespace
