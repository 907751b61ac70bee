// The guide-line dialog under the offscreen platform, on its own and as the installed dialogs run it
// for a label's double-click: the record is written only by OK, Remove ends with 106.
#include "dialogs/ui/TGuideLineDlg.h"
#include "dialogs/ui/WidgetLabelDialogs.h"

#include "core/TDeskTop.h"
#include "label/TLabelSettings.h"
#include "outside/common/ui/TUnitEdit.h"
#include "support/ObjectFixture.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// The dialog must hold a button box; the child found is used without a check.
QPushButton* button(TGuideLineDlg& dialog, QDialogButtonBox::StandardButton which) {
  return dialog.findChild<QDialogButtonBox*>()->button(which);
}

// A label on a screen of 254 dots per inch (a pixel is ten label units), with guide lines shown and
// the program's dialogs installed.
class GuideLineDialog : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
    DeskTop.bGuidelinesVisible = true;
    // The label calls the installed dialogs through this pointer to a member, so TearDown takes it
    // back before the fixture is destroyed.
    InstallLabelDialogs(&dialogs);
  }
  void TearDown() override {
    InstallLabelDialogs(nullptr);
    DeskTop.bGuidelinesVisible = keptVisible;
    ObjectFixture::TearDown();
  }
  // Runs act on the guide-line dialog once it is shown modally.
  static void whenShown(std::function<void(TGuideLineDlg&)> act) {
    // EditGuideLine blocks while the dialog is open, so the action has to be queued before the
    // call. It runs from the modal loop and queues itself again until the dialog is active.
    QTimer::singleShot(0, [act] {
      if (auto* dialog = qobject_cast<TGuideLineDlg*>(QApplication::activeModalWidget()))
        act(*dialog);
      else
        whenShown(act);
    });
  }
  WidgetLabelDialogs dialogs;
  // Initialised when the fixture is constructed, before SetUp changes the flag.
  const bool keptVisible = DeskTop.bGuidelinesVisible;
};

TEST_F(GuideLineDialog, AHorizontalLineSetToVerticalKeepsItsPositionOnTheOtherAxis) {
  label.SetUnit(TUnit::Mm);
  // 2500 label units are 25.0 mm, and at ten units to the pixel the line lies at y = 250, where
  // the click below hits it.
  label.AddGuideLine(true, TLPoint(0, 2500));
  whenShown([](TGuideLineDlg& dialog) {
    EXPECT_TRUE(dialog.HorizontalOption()->isChecked());
    EXPECT_EQ(dialog.PositionEdit()->text(), QLocale().toString(25.0, 'f', 1) + " mm");
    dialog.VerticalOption()->click();
    button(dialog, QDialogButtonBox::Ok)->click();
  });
  EXPECT_TRUE(label.EditGuideLine(TPoint(40, 250)));
  ASSERT_EQ(label.GetGuideLines().size(), 1u);
  const TGuideLine& line = label.GetGuideLines()[0];
  EXPECT_FALSE(line.bHorizontal);
  // The position moves from y to x, and the other coordinate is 0 again.
  EXPECT_EQ(line.Point, TLPoint(2500, 0));
}

// One way of answering the dialog, and what the label's lines must be after it.
struct AnswerCase {
  const char* name;
  std::function<void(TGuideLineDlg&)> act;
  std::vector<int32_t> linesAfter;  // the positions of the label's guide lines afterwards
};

class GuideLineAnswers : public GuideLineDialog, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(GuideLineAnswers, ReachTheLabelsLines) {
  label.SetUnit(TUnit::Mm);
  // The second line is the one clicked; the first is there to show that an answer does not touch
  // its neighbour.
  label.AddGuideLine(true, TLPoint(0, 1000));
  label.AddGuideLine(true, TLPoint(0, 2500));
  whenShown(GetParam().act);
  EXPECT_TRUE(label.EditGuideLine(TPoint(40, 250)));
  std::vector<int32_t> positions;
  for (const TGuideLine& line : label.GetGuideLines()) {
    EXPECT_TRUE(line.bHorizontal);
    positions.push_back(line.Point.y);
  }
  // The order counts too: a line that is changed keeps its place after the one at 1000.
  EXPECT_EQ(positions, GetParam().linesAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, GuideLineAnswers,
    ::testing::Values(
        AnswerCase{"OkReplacesTheLine",
                   [](TGuideLineDlg& dialog) {
                     // A number without a unit is read in the label's millimetres: 30 becomes
                     // 3000.
                     dialog.PositionEdit()->setText("30");
                     // Return in the edit has the effect of OK.
                     QTest::keyClick(dialog.PositionEdit(), Qt::Key_Return);
                   },
                   {1000, 3000}},
        AnswerCase{"RemoveDeletesIt", [](TGuideLineDlg& dialog) { dialog.RemoveButton()->click(); }, {1000}},
        AnswerCase{"CancelKeepsIt",
                   [](TGuideLineDlg& dialog) {
                     // The new text is there to be thrown away: after Cancel the line must still
                     // be at 2500.
                     dialog.PositionEdit()->setText("30");
                     button(dialog, QDialogButtonBox::Cancel)->click();
                   },
                   {1000, 2500}},
        // A position that is no number keeps the dialog open; Cancel then leaves the line.
        AnswerCase{"NoNumberKeepsItOpen",
                   [](TGuideLineDlg& dialog) {
                     // The second character is the letter O, not a zero, so the text cannot be
                     // read as a number.
                     dialog.PositionEdit()->setText("3O");
                     button(dialog, QDialogButtonBox::Ok)->click();
                     EXPECT_TRUE(dialog.isVisible());
                     // The refused OK puts the focus back on the edit to be corrected.
                     EXPECT_EQ(dialog.focusWidget(), dialog.PositionEdit());
                     // Something has to end the modal loop, or EditGuideLine would never return
                     // and the test would hang.
                     QTest::keyClick(&dialog, Qt::Key_Escape);
                   },
                   {1000, 2500}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideLineDialog, ANewLineOpensHorizontalAtZeroWithTheModulesTexts) {
  TGuideLine line;
  line.UPos = TUnit(TUnit::Cm, 0.0, 300);
  // Built directly and shown without a modal loop, so the test can read the controls in line.
  TGuideLineDlg dialog(nullptr, TGuideLineDlgModel::kTemplate, line);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Guide line");
  EXPECT_TRUE(dialog.HorizontalOption()->isChecked());
  EXPECT_FALSE(dialog.VerticalOption()->isChecked());
  EXPECT_EQ(dialog.VerticalOption()->text(), "&Vertical");
  EXPECT_EQ(dialog.RemoveButton()->text(), "&Remove");
  // Remove can be used even for a line that is not in a label yet.
  EXPECT_TRUE(dialog.RemoveButton()->isEnabled());
  TUnit shown;
  ASSERT_TRUE(dialog.PositionEdit()->GetUnit(shown));
  // The comparison is by value, so the unit or format of the text shown does not matter.
  EXPECT_EQ(shown.GetIntValue(), 0);
  dialog.RemoveButton()->click();
  EXPECT_EQ(dialog.result(), TGuideLineDlgModel::kResultRemove);
}

}  // namespace
