// TExportFinishedDialog: the exported files in the caller's order under a caption from the
// language module, shown and closed with the keyboard.

#include "core/ResourceModule.h"
#include "dialogs/ui/TExportFinishedDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shows the dialog for a list of files and a caption's text number, then reads its list and
// caption back and closes it with Return. The language module must be loaded before the dialog is
// built, because the caption is looked up there by number.
struct FinishedCase {
  const char* name;
  QStringList files;
  int captionId;
  QString caption;
};

class ExportFinishedDialogTest : public ::testing::TestWithParam<FinishedCase> {};

TEST_P(ExportFinishedDialogTest, ListsTheFilesUnderTheCaption) {
  const FinishedCase& c = GetParam();
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  TExportFinishedDialog dialog(nullptr, c.files, c.captionId);
  dialog.show();
  QStringList listed;
  for (int row = 0; row < dialog.Files()->count(); ++row)
    listed << dialog.Files()->item(row)->text();
  EXPECT_EQ(listed, c.files);
  EXPECT_EQ(dialog.Caption()->text(), c.caption);
  // Return alone must accept the dialog, also when the list is empty.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  FreeResourceModule();
}

// Text 1290 is compared with its full wording, so a change to it in the language module fails
// here; number 0 gives an empty caption.
INSTANTIATE_TEST_SUITE_P(
    TExportFinishedDialog, ExportFinishedDialogTest,
    ::testing::Values(FinishedCase{"FilesInOrder", {"Box.pnl", "Box.lvr"}, 1290,
                                   "The keyboard-terminal downloader cannot be started."},
                      FinishedCase{"EmptyListAndNoCaption", {}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
