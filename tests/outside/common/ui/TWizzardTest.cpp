// The wizard frame over a plain three-page flow: the buttons run the flow, the frame shows its page,
// texts and buttons, the show-mode box reaches the flow, and a control on another page brings its
// page forward when it is to take the focus.
#include "outside/common/TWizzardFlow.h"
#include "outside/common/ui/TWizzard.h"
#include "platform/TModule.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Three pages; the last one is left only by Finish, which is refused until allowed.
class ThreePages : public TWizzardFlow {
public:
  ThreePages()
      : TWizzardFlow({{0, "ONE", 11}, {1, "TWO", 12}, {2, "THREE", 13}}, {{21, 31}, {22, 32}, {23, 33}}, 3,
                     {1, 2, 3, 4, 5, 6, 7, 8}) {}
  bool IsFinishEnabled() const override { return GetCurrentPage() == 2; }
  bool CanClose() override { return allowClose; }
  void CBShowModeClicked(bool checked) override { showModeClicks.push_back(checked); }

  bool allowClose = false;
  std::vector<bool> showModeClicks;
};

class WizardFrame : public ::testing::Test {
protected:
  WizardFrame() {
    module.LoadText("1\tBack\n2\tNext\n3\tFinish\n4\tCancel\n6\tShow all pages\n7\tStep %1 of %2\n8\tPages\n"
                    "11\tOne\n12\tTwo\n13\tThree\n21\tFirst page\n22\tSecond page\n23\tThird page\n");
    auto owned = std::make_unique<ThreePages>();
    flow = owned.get();
    frame = std::make_unique<TWizzard>(nullptr, std::move(owned), &module);
    for (int i = 0; i < 3; ++i) {
      auto* page = new QWidget;
      edits.push_back(new QLineEdit(page));
      frame->AddPage(page);
    }
  }

  TModule module;
  ThreePages* flow = nullptr;
  std::unique_ptr<TWizzard> frame;
  std::vector<QLineEdit*> edits;
};

TEST_F(WizardFrame, NextAndBackWalkThePagesWithTheirTexts) {
  frame->show();
  EXPECT_EQ(frame->CurrentPageShown(), 0);
  EXPECT_EQ(frame->TitleLabel()->text(), "First page");
  EXPECT_EQ(frame->NextButton()->text(), "Next");
  ASSERT_EQ(frame->CategoryList()->count(), 3);
  EXPECT_EQ(frame->CategoryList()->item(1)->text(), "Two");
  EXPECT_FALSE(frame->PrevButton()->isEnabled());
  EXPECT_FALSE(frame->FinishButton()->isEnabled());
  frame->NextButton()->click();
  frame->NextButton()->click();
  EXPECT_EQ(frame->CurrentPageShown(), 2);
  EXPECT_EQ(frame->TitleLabel()->text(), "Third page");
  EXPECT_TRUE(frame->CategoryList()->item(2)->isSelected());
  EXPECT_FALSE(frame->NextButton()->isEnabled());
  frame->PrevButton()->click();
  EXPECT_EQ(frame->CurrentPageShown(), 1);
}

TEST_F(WizardFrame, FinishClosesOnlyWhenTheFlowAgrees) {
  frame->show();
  frame->NextButton()->click();
  frame->NextButton()->click();
  frame->FinishButton()->click();
  EXPECT_TRUE(frame->isVisible());
  flow->allowClose = true;
  frame->FinishButton()->click();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->result(), TWizzardFlow::kResultOk);
}

TEST_F(WizardFrame, CancelClosesWithoutAsking) {
  frame->show();
  frame->CancelButton()->click();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->result(), TWizzardFlow::kResultCancel);
}

TEST_F(WizardFrame, TheShowModeBoxReachesTheFlow) {
  frame->show();
  EXPECT_EQ(frame->ShowModeBox()->text(), "Show all pages");
  frame->ShowModeBox()->click();
  frame->ShowModeBox()->click();
  EXPECT_EQ(flow->showModeClicks, (std::vector<bool>{false, true}));
  flow->HideCheckBoxes(true, false);
  frame->NextButton()->click();
  EXPECT_TRUE(frame->ShowModeBox()->isHidden());
}

TEST_F(WizardFrame, AControlToBeFocusedBringsItsPageForward) {
  frame->show();
  frame->FocusControl(edits[2]);
  EXPECT_EQ(flow->GetCurrentPage(), 2);
  EXPECT_EQ(frame->CurrentPageShown(), 2);
  EXPECT_EQ(frame->TitleLabel()->text(), "Third page");
}

}  // namespace
