// The align dialog's window under the offscreen platform: the remembered word checks its controls,
// OK makes the word from them, Cancel changes nothing.
#include "wizards/ui/TAlignDialog.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// Opens the align dialog on a remembered word, works its controls and checks the word that comes
// out. Data goes from DeskTop.nAlignDirection into the checked controls, and on OK back into both
// that preference and the caller's word. The preference is global and has to be set before the
// dialog is built; the fixture restores it afterwards. The caller's word starts at a marker value,
// so a write made merely by opening or cancelling shows up.
class AlignDialog : public ::testing::Test {
protected:
  // A constructor cannot use ASSERT_TRUE, so a failed load is recorded and the test goes on.
  AlignDialog() { EXPECT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  ~AlignDialog() override { DeskTop.nAlignDirection = kept; }

  static std::set<int> checkedIds(const TAlignDialog& dialog) {
    std::set<int> ids;
    for (const auto& control : TAlignDialogModel::kControls)
      if (dialog.Control(control.id)->isChecked())
        ids.insert(control.id);
    return ids;
  }
  static QPushButton* button(const TAlignDialog& dialog, QDialogButtonBox::StandardButton which) {
    return dialog.findChild<QDialogButtonBox*>()->button(which);
  }

  // Read when the fixture is constructed, before a test body can change the preference.
  int kept = DeskTop.nAlignDirection;
  unsigned word = 0xBEEF;
};

struct OpenCase {
  const char* name;
  int remembered;
  std::set<int> checked;
};

class AlignDialogOpens : public AlignDialog, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(AlignDialogOpens, WithTheControlsOfTheRememberedWord) {
  DeskTop.nAlignDirection = GetParam().remembered;
  TAlignDialog dialog(nullptr, word);
  dialog.show();
  EXPECT_EQ(checkedIds(dialog), GetParam().checked);
  EXPECT_EQ(word, 0xBEEFu);
}

// The word has bits for each direction and one for the label: 0x1021 is 0x1000 for 112, 0x20 for
// 110 and 0x1 for 105. In 0x50 | 0xC both 0x10 and 0x40 are set, and 109 wins over 111.
INSTANTIATE_TEST_SUITE_P(
    Words, AlignDialogOpens,
    ::testing::Values(OpenCase{"RelativeCentresAndTop", 0x1021, {112, 110, 105}},
                      OpenCase{"NothingMeansNoChange", 0, {108, 104}},
                      // Of several bits of one direction the first in the dialog's order counts.
                      OpenCase{"LeftBeforeRight", 0x50 | 0xC, {109, 107}},
                      OpenCase{"Spacing", 0x88, {113, 114}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlignDialog, OkMakesTheWordFromTheCheckedControls) {
  DeskTop.nAlignDirection = 0x1021;
  TAlignDialog dialog(nullptr, word);
  dialog.show();
  QTest::mouseClick(dialog.Control(108), Qt::LeftButton);
  QTest::mouseClick(dialog.Control(104), Qt::LeftButton);
  EXPECT_TRUE(dialog.Control(112)->isChecked());
  button(dialog, QDialogButtonBox::Ok)->click();
  EXPECT_EQ(dialog.result(), THelpDialog::IDOK);
  // Choosing 108 and 104 drops 0x20 and 0x1 from 0x1021, which leaves 0x1000 for 112.
  EXPECT_EQ(word, 0x1000u);
  EXPECT_EQ(DeskTop.nAlignDirection, 0x1000);
  EXPECT_EQ(AlignDialogXfer.NoHorizontal, 1);  // the record stays for the next run

  // The next run opens on the word just chosen; unchecking 112 and choosing right and bottom.
  TAlignDialog again(nullptr, word);
  again.show();
  EXPECT_EQ(checkedIds(again), (std::set<int>{112, 108, 104}));
  QTest::mouseClick(again.Control(112), Qt::LeftButton);
  QTest::mouseClick(again.Control(111), Qt::LeftButton);
  QTest::mouseClick(again.Control(107), Qt::LeftButton);
  button(again, QDialogButtonBox::Ok)->click();
  // 0x40 for 111 and 0x4 for 107, with 0x1000 gone because 112 was unchecked.
  EXPECT_EQ(word, 0x44u);
}

TEST_F(AlignDialog, CancelKeepsTheWordAndThePreference) {
  DeskTop.nAlignDirection = 0x1021;
  TAlignDialog dialog(nullptr, word);
  dialog.show();
  // Changes a control first, so that Escape has something to discard.
  QTest::mouseClick(dialog.Control(111), Qt::LeftButton);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  EXPECT_EQ(dialog.result(), THelpDialog::IDCANCEL);
  EXPECT_EQ(word, 0xBEEFu);
  EXPECT_EQ(DeskTop.nAlignDirection, 0x1021);
}

TEST_F(AlignDialog, TextsComeFromTheLanguageModule) {
  TAlignDialog dialog(nullptr, word);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Align");
  EXPECT_EQ(dialog.Control(112)->text(), "Relative to the &label");
  EXPECT_EQ(dialog.Control(109)->text(), "&Left");
  EXPECT_EQ(button(dialog, QDialogButtonBox::Ok)->text(), "OK");
  for (const auto& control : TAlignDialogModel::kControls)
    EXPECT_TRUE(dialog.Control(control.id)->isEnabled()) << control.id;
}

}  // namespace
