// Delivering a print's output to the file a port, a print to file or "APPEND" names: a delivery
// that fails leaves the file as it was, and a PDF takes no second document.
#include "printing/PrintOutputFile.h"

#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class PrintOutputFileDelivery : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  // A temporary print output holding the bytes, as a print leaves it.
  static QString output(const QByteArray& bytes) {
    const QString path = PrintOutputFile::MakeTemporary();
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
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

} // namespace
