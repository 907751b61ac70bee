// The application's file and message lines: regular files only, never through a link, a folder or
// a device; the message box is shown with its text and caption.
#include "shell/FileAndMessageLines.h"

#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

namespace {

QByteArray LineFileContents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void WriteLineFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// What stands at "target" before the line runs, in a folder that also holds "real.txt".
enum class FileLineTarget { Missing, RegularFile, LinkToFile, DanglingLink, Folder, Fifo };

struct FileLineCase {
  const char* name;
  const char* command;
  FileLineTarget target;
  // Afterwards: "target" exists (as anything, a link included), and real.txt's contents.
  bool targetExists;
  const char* targetContents; // checked when not null
};

void PrintTo(const FileLineCase& c, std::ostream* os) { *os << c.name; }

class FileLines : public ::testing::TestWithParam<FileLineCase> {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    WriteLineFile(real(), "real");
  }
  QString real() const { return dir.filePath(QStringLiteral("real.txt")); }
  QString target() const { return dir.filePath(QStringLiteral("target")); }
  void make(FileLineTarget kind) {
    switch (kind) {
    case FileLineTarget::Missing: break;
    case FileLineTarget::RegularFile: WriteLineFile(target(), "mine"); break;
    case FileLineTarget::LinkToFile: ASSERT_TRUE(QFile::link(real(), target())); break;
    case FileLineTarget::DanglingLink: ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("none")), target())); break;
    case FileLineTarget::Folder: ASSERT_TRUE(QDir().mkdir(target())); break;
    case FileLineTarget::Fifo: ASSERT_EQ(::mkfifo(QFile::encodeName(target()).constData(), 0600), 0); break;
    }
  }
  bool targetExists() const { return QFileInfo(target()).exists() || QFileInfo(target()).isSymLink(); }

  QTemporaryDir dir;
};

TEST_P(FileLines, ActOnRegularFilesOnly) {
  const FileLineCase& c = GetParam();
  make(c.target);
  EXPECT_TRUE(RunFileOrMessageLine(Parse(QStringLiteral("%1 \"%2\"").arg(QLatin1String(c.command), target()))));
  EXPECT_EQ(targetExists(), c.targetExists);
  if (c.targetContents) {
    EXPECT_EQ(LineFileContents(target()), QByteArray(c.targetContents));
  }
  // Nothing reaches the file behind a link, nor is one made where a dangling link points.
  EXPECT_EQ(LineFileContents(real()), QByteArray("real"));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("none"))));
}

INSTANTIATE_TEST_SUITE_P(
    Shell, FileLines,
    ::testing::Values(
        FileLineCase{"CreateWritesTheProductName", "CREATEFILE", FileLineTarget::Missing, true, "Corvane"},
        FileLineCase{"CreateLeavesAFileAlone", "CREATEFILE", FileLineTarget::RegularFile, true, "mine"},
        FileLineCase{"CreateDoesNotWriteThroughALink", "CREATEFILE", FileLineTarget::LinkToFile, true, nullptr},
        FileLineCase{"CreateDoesNotFollowADanglingLink", "CREATEFILE", FileLineTarget::DanglingLink, true, nullptr},
        FileLineCase{"DeleteRemovesAFile", "DELETEFILE", FileLineTarget::RegularFile, false, nullptr},
        FileLineCase{"DeleteOfNothingIsIgnored", "DELETEFILE", FileLineTarget::Missing, false, nullptr},
        FileLineCase{"DeleteLeavesALink", "DELETEFILE", FileLineTarget::LinkToFile, true, nullptr},
        FileLineCase{"DeleteLeavesAFolder", "DELETEFILE", FileLineTarget::Folder, true, nullptr},
        FileLineCase{"DeleteLeavesAFifo", "DELETEFILE", FileLineTarget::Fifo, true, nullptr}),
    [](const ::testing::TestParamInfo<FileLineCase>& info) { return std::string(info.param.name); });

TEST(MessageLines, ShowTheirTextAndCaption) {
  QString shown;
  QString caption;
  SetMessageBoxHandler([&](HWND, const QString& text, const QString& title, unsigned) {
    shown = text;
    caption = title;
    return IDOK;
  });
  EXPECT_TRUE(RunFileOrMessageLine(Parse(QStringLiteral("MESSAGEBOX \"two\\nlines\",Note"))));
  SetMessageBoxHandler({});
  EXPECT_EQ(shown, QStringLiteral("two\nlines"));
  EXPECT_EQ(caption, QStringLiteral("Note"));
}

TEST(LoginLines, AreAcceptedWithoutEffect) {
  EXPECT_TRUE(RunFileOrMessageLine(Parse(QStringLiteral("LOGIN user:secret"))));
  // Lines of other commands are not run here.
  EXPECT_FALSE(RunFileOrMessageLine(Parse(QStringLiteral("PRINT 1"))));
}

} // namespace
