// Labels that open are saved as label files, opened from what was saved and saved again: the first
// save opens again and the second writes every numbered stream as the first did. Each row is a file
// in tests/data/labels/resave that the label_resave fuzz target found a fault with.
#include "label/TLabel.h"
#include "platform/CompoundFile.h"
#include "storage/TCommonDocData.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/OpenedLabelDocument.h"
#include "support/ShippedLabelPrinters.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

struct Resaved {
  const char* name;
  const char* file;
};

class LabelResave : public ::testing::TestWithParam<Resaved>,
                    private ShippedLabelPrinters,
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
  ASSERT_TRUE(QFile::copy(QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/labels/resave/") + GetParam().file, input));
  QFile::setPermissions(input, QFile::ReadOwner | QFile::WriteOwner);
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
                                           Resaved{"SecondSaveDiffers2", "second-save-differs-2.lbl"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
