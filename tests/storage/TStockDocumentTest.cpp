// The stock document over its plain file: a stock saved and opened again, the open mode a file's
// access gives, saves that fail without harming the old file, damaged files, revert and the title.
#include "storage/TStockDocument.h"

#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "support/ErrorServerSandbox.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyPath.h"
#include "support/ShippedLabelPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

QByteArray StockFileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A stock read from its file binds its printer: the shipped printers stand in for this computer's.
class StockDocument : public ::testing::Test, private ShippedLabelPrinters, protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  QString path(const QString& name = QStringLiteral("roll.stk")) const { return dir.filePath(name); }

  // A stock of 50 x 30 mm labels, three across a sheet, saved at path.
  std::unique_ptr<TStockDocument> saveNew(const QString& file) {
    auto document = std::make_unique<TStockDocument>();
    document->SetDocPath(file);
    EXPECT_TRUE(document->InitDoc());
    TLabelSettings& s = document->GetLabel()->GetSettings();
    s.bSheetLayout = true;
    s.LabelSizeX = 5000;
    s.LabelSizeY = 3000;
    s.GapX = 250;
    s.LabelOffsetX = 420;
    s.WebX = 3;
    s.RadiusX = s.RadiusY = 150;
    document->SetDirty();
    EXPECT_TRUE(document->Commit(true));
    return document;
  }

  // A document opened on path as the document manager does.
  std::unique_ptr<TStockDocument> open(const QString& file) {
    auto document = std::make_unique<TStockDocument>();
    document->SetDocPath(file);
    if (!document->InitDoc() || !document->Open(0))
      return nullptr;
    return document;
  }

  QTemporaryDir dir;
};

TEST_F(StockDocument, ASavedStockOpensWithItsGeometry) {
  const auto saved = saveNew(path());
  EXPECT_FALSE(saved->IsDirty());
  const auto document = open(path());
  ASSERT_TRUE(document);
  EXPECT_FALSE(document->IsDirty());
  EXPECT_FALSE(document->IsReadOnly());
  EXPECT_EQ(document->GetOpenMode(), 0x1003);
  const TLabel& label = *document->GetLabel();
  EXPECT_TRUE(label.IsStock());
  EXPECT_EQ(label.GetDocument(), document.get());
  const TLabelSettings& s = label.GetSettings();
  EXPECT_TRUE(s.bSheetLayout);
  EXPECT_EQ(s.LabelSizeX, 5000);
  EXPECT_EQ(s.LabelSizeY, 3000);
  EXPECT_EQ(s.GapX, 250);
  EXPECT_EQ(s.LabelOffsetX, 420);
  EXPECT_EQ(s.WebX, 3);
  EXPECT_EQ(s.RadiusY, 150);
  EXPECT_EQ(document->GetTitle(), "roll.stk");
  EXPECT_TRUE(reports.empty());
}

// The new file is written whole beside the old one before it takes its place: a folder that cannot
// hold it keeps the old file, no stray file, and a dirty document that a later save still writes.
// A read-only folder, and a full disk (a file-size limit below the stock's size): the save fails
// with 1017 and the system's reason, the old file stays whole and the document dirty.
TEST_F(StockDocument, AFailedSaveKeepsTheOldFileAndTheDirtyFlag) {
  const auto document = saveNew(path());
  const QByteArray before = StockFileBytes(path());
  document->GetLabel()->GetSettings().LabelSizeX = 6000;
  struct Refusal {
    const char* name;
    std::function<std::shared_ptr<void>()> begin;
    QString reason;
  };
  const Refusal refusals[] = {
      {"ReadOnlyFolder", [&] { return std::make_shared<ReadOnlyPath>(dir.path()); }, QString()},
      {"FullDisk", [&] { return std::make_shared<FileSizeLimit>(before.size() / 2); },
       QString::fromLocal8Bit(std::strerror(EFBIG))},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    document->SetDirty();
    reports.clear();
    {
      const std::shared_ptr<void> refused = refusal.begin();
      EXPECT_FALSE(document->Commit(true));
    }
    EXPECT_TRUE(document->IsDirty());
    EXPECT_EQ(StockFileBytes(path()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"roll.stk"});
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back().id, TStockDocument::kStreamError);
    EXPECT_TRUE(reports.back().message.contains(refusal.reason)) << reports.back().message.toStdString();
  }

  ASSERT_TRUE(document->Commit(true));
  EXPECT_FALSE(document->IsDirty());
  EXPECT_EQ(open(path())->GetLabel()->GetSettings().LabelSizeX, 6000);
}

// A file the user may not write opens read-only; saving it is still the caller's choice.
TEST_F(StockDocument, AReadOnlyFileOpensReadOnlyAndCanStillBeSaved) {
  saveNew(path());
  std::unique_ptr<TStockDocument> document;
  {
    ReadOnlyPath file(path());
    document = open(path());
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->IsReadOnly());
    EXPECT_EQ(document->GetOpenMode(), 0x1001);
  }
  document->GetLabel()->GetSettings().GapX = 0;
  EXPECT_TRUE(document->Commit(false)) << "written even when not dirty";
  EXPECT_EQ(open(path())->GetLabel()->GetSettings().GapX, 0);
}

TEST_F(StockDocument, AMissingOrDamagedFileIsReportedAndNotLoaded) {
  EXPECT_FALSE(open(path("none.stk")));
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.back().id, TStockDocument::kStreamError);

  saveNew(path());
  const QByteArray whole = StockFileBytes(path());
  // Every cut, also one inside the variable and object sections at the end, is one report that
  // names the file.
  for (qsizetype size = 0; size < whole.size(); size += size < whole.size() - 64 ? 97 : 1) {
    QFile file(path("cut.stk"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(whole.left(size));
    file.close();
    reports.clear();
    EXPECT_FALSE(open(path("cut.stk"))) << size;
    ASSERT_EQ(reports.size(), 1u) << size;
    EXPECT_EQ(reports.back().id, TStockDocument::kStreamError) << size;
    EXPECT_TRUE(reports.back().message.contains(path("cut.stk"))) << size;
  }
}

TEST_F(StockDocument, RevertMarksCleanAndKeepsTheEditedLabel) {
  const auto document = saveNew(path());
  document->GetLabel()->GetSettings().LabelSizeY = 4000;
  document->SetDirty();
  EXPECT_TRUE(document->Revert(true));
  EXPECT_FALSE(document->IsDirty());
  EXPECT_EQ(document->GetLabel()->GetSettings().LabelSizeY, 4000);
}

TEST_F(StockDocument, ANewStockWithoutDefaultPrinterIsRefused) {
  TStockDocument document;
  document.GetLabel()->GetPrinter().SetError(4104);
  EXPECT_FALSE(document.InitDoc());
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports.back().id, TStockDocument::kNoPrinterError);
  // A stock file is opened whatever the printer says.
  document.SetDocPath(path());
  EXPECT_TRUE(document.InitDoc());
}

TEST_F(StockDocument, AStockWithoutPathIsUntitled) {
  TStockDocument document;
  const QString untitled = document.GetTitle();
  EXPECT_FALSE(untitled.isEmpty());
  document.SetDocPath(path());
  EXPECT_EQ(document.GetTitle(), "roll.stk");
  document.SetDocPath({});
  EXPECT_EQ(document.GetTitle(), untitled);
}

}  // namespace
