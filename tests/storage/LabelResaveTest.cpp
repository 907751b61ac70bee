// Labels that open are saved as label files, opened from what was saved and saved again: the first
// save opens again and the second writes every numbered stream as the first did. Each row is a file
// in tests/data/labels/resave that the label_resave fuzz target found a fault with; a file it found too
// slow to open is refused.
#include "label/TLabel.h"
#include "platform/CompoundFile.h"
#include "storage/TCommonDocData.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "support/ErrorServerSandbox.h"
#include "support/OpenedLabelDocument.h"
#include "support/ShippedLabelPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The fixture file copied to target, writable by its owner as a file the user saved.
bool CopyFixture(const char* file, const QString& target) {
  if (!QFile::copy(QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/labels/resave/") + file, target))
    return false;
  return QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

struct Resaved {
  const char* name;
  const char* file;
};

class LabelResave : public ::testing::TestWithParam<Resaved>,
                    private ShippedLabelPrinters,
                    private BarcodeEngine,
                    protected ErrorServerSandbox {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }
  QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

  // The label of the opened document saved as a label file at target, as Save As writes a copy.
  static bool SaveAsLabelFile(voraDocument& opened, const QString& target) {
    TLabel* label = opened.DetachLabel();
    label->SetTextForm(false);
    SaveAsBinaryLabel = label;
    voraDocument copy;
    copy.SetDocPath(target);
    copy.InitDoc();
    copy.SetDirty();
    return copy.Commit(true);
  }

  // The first numbered stream the two files hold differently, or "" when none.
  static std::string FirstDifference(const QString& a, const QString& b) {
    const auto first = CompoundFile::open(a), second = CompoundFile::open(b);
    for (const char* name : voraDocument::StreamNames()) {
      if (!name)
        continue;
      const QString stream = QString::fromLatin1(name);
      if (first->root().hasStream(stream) != second->root().hasStream(stream) ||
          (first->root().hasStream(stream) && first->root().streamData(stream) != second->root().streamData(stream)))
        return name;
    }
    return {};
  }

  QTemporaryDir dir;
};

TEST_P(LabelResave, OpensAgainAndSavesTheSameStreams) {
  const QString input = path("input.lbl");
  ASSERT_TRUE(CopyFixture(GetParam().file, input));
  std::unique_ptr<voraDocument> opened = OpenLabelDocument(input);
  ASSERT_TRUE(opened) << "the label opens";
  ASSERT_TRUE(SaveAsLabelFile(*opened, path("first.lbl"))) << "the label saves";
  std::unique_ptr<voraDocument> reopened = OpenLabelDocument(path("first.lbl"));
  ASSERT_TRUE(reopened) << "what the label saved opens again";
  ASSERT_TRUE(SaveAsLabelFile(*reopened, path("second.lbl")));
  EXPECT_EQ(FirstDifference(path("first.lbl"), path("second.lbl")), "") << "saved again it differs";
}

INSTANTIATE_TEST_SUITE_P(Files, LabelResave,
                         ::testing::Values(Resaved{"SavedLabelDoesNotReopen", "saved-label-does-not-reopen.lbl"},
                                           Resaved{"SecondSaveDiffers1", "second-save-differs-1.lbl"},
                                           Resaved{"SecondSaveDiffers2", "second-save-differs-2.lbl"},
                                           Resaved{"PaperOfStandInPrinter", "paper-of-stand-in-printer.lbt"},
                                           Resaved{"PageFollowsLabelOnStandIn", "page-follows-label-on-stand-in.lbt"},
                                           Resaved{"FunctionOfAnotherKind", "function-of-another-kind.lbt"},
                                           Resaved{"PrintQualityOfTheFile", "print-quality-of-the-file.lbt"},
                                           Resaved{"PrintQualityOnStandIn", "print-quality-on-stand-in.lbt"},
                                           Resaved{"BarcodeTurnsAsItsSymbology", "barcode-turns-as-its-symbology.lbt"}),
                         [](const auto& info) { return std::string(info.param.name); });

class LabelFileBounds : public ::testing::Test,
                        private ShippedLabelPrinters,
                        private BarcodeEngine,
                        protected ErrorServerSandbox {};

// A printer resolution that no printer has would lay the label's barcode out over as many dots: the
// label is refused as a damaged file.
TEST_F(LabelFileBounds, RefusesAResolutionBeyondAnyPrinter) {
  QTemporaryDir dir;
  const QString input = dir.filePath(QStringLiteral("input.lbt"));
  ASSERT_TRUE(CopyFixture("resolution-beyond-any-printer.lbt", input));
  EXPECT_FALSE(OpenLabelDocument(input));
  ASSERT_EQ(reportedIds(), std::vector<qint32>{voraDocument::kStreamError});
  EXPECT_TRUE(reports.back().message.contains(QStringLiteral("resolution is out of range"))) << reports.back().message.toStdString();
}

}  // namespace
