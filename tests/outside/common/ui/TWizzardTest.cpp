// The wizard frame over a plain three-page flow: the buttons run the flow, the frame shows its page,
// texts and buttons, the show-mode box reaches the flow, and a control on another page brings its
// page forward when it is to take the focus.
#include "outside/common/DialogHelp.h"
#include "outside/common/TWizzardFlow.h"
#include "outside/common/ui/TWizzard.h"
#include "platform/TModule.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <array>

#include <gtest/gtest.h>

namespace {

// Three pages; the last one is left only by Finish, which is refused until allowed.
class ThreePages : public TWizzardFlow {
public:
  // The ids refer to the texts the fixture loads: 11 to 13 name the categories, 21 to 23 are the
  // page titles, and the last list holds the ids for the frame's own buttons and boxes. Ids 5 and
  // 31 to 33 have no text in the module.
  ThreePages()
      : TWizzardFlow({{0, "ONE", 11}, {1, "TWO", 12}, {2, "THREE", 13}}, {{21, 31}, {22, 32}, {23, 33}}, 3,
                     {1, 2, 3, 4, 5, 6, 7, 8}) {}
  bool IsFinishEnabled() const override { return GetCurrentPage() == 2; }
  bool CanClose() override { return allowClose; }
  void CBShowModeClicked(bool checked) override { showModeClicks.push_back(checked); }

  // False at the start, so a test must set it before Finish can close the frame.
  bool allowClose = false;
  std::vector<bool> showModeClicks;
};

class WizardFrame : public ::testing::Test {
protected:
  WizardFrame() {
    module.LoadText("1\tBack\n2\tNext\n3\tFinish\n4\tCancel\n6\tShow all pages\n7\tStep %1 of %2\n8\tPages\n"
                    "11\tOne\n12\tTwo\n13\tThree\n21\tFirst page\n22\tSecond page\n23\tThird page\n");
    auto owned = std::make_unique<ThreePages>();
    // The frame takes ownership of the flow in the next step, so the plain pointer has to be taken
    // first. It stays good for as long as the frame lives.
    flow = owned.get();
    frame = std::make_unique<TWizzard>(nullptr, std::move(owned), &module);
    for (int i = 0; i < 3; ++i) {
      auto* page = new QWidget;
      // One edit for each page, in page order, so edits[i] is a control on page i.
      edits.push_back(new QLineEdit(page));
      frame->AddPage(page);
    }
  }

  // Declared before the frame and therefore destroyed after it, since the frame is given this
  // object's address.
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
  // The first page has nothing to go back to, and the flow enables Finish on page 2 only.
  EXPECT_FALSE(frame->PrevButton()->isEnabled());
  EXPECT_FALSE(frame->FinishButton()->isEnabled());
  frame->NextButton()->click();
  frame->NextButton()->click();
  EXPECT_EQ(frame->CurrentPageShown(), 2);
  EXPECT_EQ(frame->TitleLabel()->text(), "Third page");
  EXPECT_TRUE(frame->CategoryList()->item(2)->isSelected());
  // Page 2 is the last of three, so Next has nowhere to go.
  EXPECT_FALSE(frame->NextButton()->isEnabled());
  frame->PrevButton()->click();
  EXPECT_EQ(frame->CurrentPageShown(), 1);
}

TEST_F(WizardFrame, FinishClosesOnlyWhenTheFlowAgrees) {
  frame->show();
  frame->NextButton()->click();
  frame->NextButton()->click();
  frame->FinishButton()->click();
  // CanClose still returns false here, so the click on Finish leaves the frame open.
  EXPECT_TRUE(frame->isVisible());
  flow->allowClose = true;
  frame->FinishButton()->click();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->result(), TWizzardFlow::kResultOk);
}

TEST_F(WizardFrame, CancelClosesWithoutAsking) {
  frame->show();
  // The flow would refuse to close at this point, as allowClose was never set, yet Cancel gets
  // through.
  frame->CancelButton()->click();
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->result(), TWizzardFlow::kResultCancel);
}

TEST_F(WizardFrame, TheShowModeBoxReachesTheFlow) {
  frame->show();
  EXPECT_EQ(frame->ShowModeBox()->text(), "Show all pages");
  frame->ShowModeBox()->click();
  frame->ShowModeBox()->click();
  // The box starts out checked, so the first click reports false and the second true.
  EXPECT_EQ(flow->showModeClicks, (std::vector<bool>{false, true}));
  flow->HideCheckBoxes(true, false);
  // The flags change while the frame is already on show; the page change comes before the check so
  // that the frame has read the flow's state again.
  frame->NextButton()->click();
  EXPECT_TRUE(frame->ShowModeBox()->isHidden());
}

TEST_F(WizardFrame, AControlToBeFocusedBringsItsPageForward) {
  frame->show();
  // The edit sits two pages ahead, and the frame goes straight there without stopping at page 1.
  frame->FocusControl(edits[2]);
  EXPECT_EQ(flow->GetCurrentPage(), 2);
  EXPECT_EQ(frame->CurrentPageShown(), 2);
  EXPECT_EQ(frame->TitleLabel()->text(), "Third page");
}

}  // namespace

namespace {

// A wizard that opens on its last page with the history its start stands for, and adds the page
// to its help topic.
class OpensOnPageThree : public TWizzardFlow {
public:
  // The last argument is the page the flow starts on. Only category 3 is given flags, 0x21, which
  // the heading test reads back.
  OpensOnPageThree() : TWizzardFlow({{0, "A", 0}, {1, "B", 0}, {2, "C", 0}, {3, "D", 0, 0x21}}, {}, 4, {}, 3) {
    SetHelpTopic(63);
    SetPageValues({5, 6, 7, 8, 9});
  }
  // The history leaves out page 2, so going back from page 3 leads to page 1.
  void SetupWindow() override { SetHistory({0, 1}); }
  // The base topic is 63, so page 3 asks for 66 and page 1 for 64.
  int GetHelpTopic() const override { return TWizzardFlow::GetHelpTopic() + GetCurrentPage(); }
  bool CanClose() override {
    ++closeChecks;
    return true;
  }
  // Counts the calls of CanClose, so a test can tell a close that asked from one that did not.
  int closeChecks = 0;
};

class CompletedFrame : public ::testing::Test {
protected:
  CompletedFrame() {
    auto owned = std::make_unique<OpensOnPageThree>();
    flow = owned.get();
    frame = std::make_unique<TWizzard>(nullptr, std::move(owned), nullptr);
    for (int i = 0; i < 4; ++i) {
      auto* page = new QWidget;
      edits.push_back(new QLineEdit(page));
      frame->AddPage(page);
    }
    // The handler is set through a free function and captures this fixture, so the destructor has
    // to take it out again; otherwise a later help request would write to a destroyed vector.
    SetDialogHelpHandler([this](quintptr, int topic) { topics.push_back(topic); });
  }
  ~CompletedFrame() override { SetDialogHelpHandler({}); }

  OpensOnPageThree* flow = nullptr;
  std::unique_ptr<TWizzard> frame;
  std::vector<QLineEdit*> edits;
  std::vector<int> topics;
};

TEST_F(CompletedFrame, PrevWalksBackThroughTheRebuiltHistory) {
  frame->show();
  EXPECT_EQ(flow->GetHistory(), (std::vector<int>{0, 1}));
  EXPECT_EQ(flow->GetPreviousPage(), 1);
  std::vector<int> shown{frame->CurrentPageShown()};
  // Every click uses up one history entry. The loop ends when the button is disabled, which must
  // happen with the history empty.
  while (frame->PrevButton()->isEnabled()) {
    frame->PrevButton()->click();
    shown.push_back(frame->CurrentPageShown());
  }
  EXPECT_EQ(shown, (std::vector<int>{3, 1, 0}));
  EXPECT_EQ(flow->GetHistoryCount(), 0);
}

TEST_F(CompletedFrame, SelectCatWithFocusShowsThePageOfTheFocusedControl) {
  frame->show();
  // The frame shows page 3 at this moment, so the edit that is to take the focus is on a page that
  // is not in front.
  edits[2]->setFocus();
  frame->SelectCatWithFocus();
  EXPECT_EQ(flow->GetCurrentPage(), 2);
  EXPECT_EQ(frame->CurrentPageShown(), 2);
  EXPECT_EQ(frame->focusWidget(), edits[2]);
}

TEST_F(CompletedFrame, F1AndHelpAskForTheTopicOfThePage) {
  frame->show();
  QTest::keyClick(frame.get(), Qt::Key_F1);
  frame->PrevButton()->click();
  frame->HelpButton()->click();
  EXPECT_EQ(topics, (std::vector<int>{63 + 3, 63 + 1}));
}

TEST_F(CompletedFrame, HeadingCarriesThePageValueAndTheCategoryFlags) {
  const tagV3WIZSECTION heading = flow->GetV3Controls(3);
  // Page values are matched by position: index 3 of 5, 6, 7, 8, 9 is 8. The flow has no page 7,
  // and asking for it gives a value of 0.
  EXPECT_EQ(heading.value, 8);
  EXPECT_EQ(heading.flags, 0x21);
  EXPECT_EQ(flow->GetV3Controls(7).value, 0);
}

struct BoxCase {
  const char* name;
  // Index 0 is the show-mode box and index 1 the open-dialog box, in the argument order of the
  // flow's two calls.
  std::array<bool, 2> hidden, disabled;
};

class FrameCheckBoxes : public CompletedFrame, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(FrameCheckBoxes, FollowTheFlow) {
  const BoxCase& c = GetParam();
  // Both calls come before the frame is shown, so its first display already has to follow them.
  flow->HideCheckBoxes(c.hidden[0], c.hidden[1]);
  flow->DisableCheckBoxes(c.disabled[0], c.disabled[1]);
  frame->show();
  EXPECT_EQ(frame->ShowModeBox()->isHidden(), c.hidden[0]);
  EXPECT_EQ(frame->OpenDialogBox()->isHidden(), c.hidden[1]);
  EXPECT_EQ(frame->ShowModeBox()->isEnabled(), !c.disabled[0]);
  EXPECT_EQ(frame->OpenDialogBox()->isEnabled(), !c.disabled[1]);
}

// The last case hides one box and disables the other, so mixing up the two boxes or the two
// properties would fail it.
INSTANTIATE_TEST_SUITE_P(Boxes, FrameCheckBoxes,
                         ::testing::Values(BoxCase{"BothShown", {false, false}, {false, false}},
                                           BoxCase{"BothHidden", {true, true}, {false, false}},
                                           BoxCase{"BothDisabled", {false, false}, {true, true}},
                                           BoxCase{"OnlyOpenDialogHidden", {false, true}, {true, false}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompletedFrame, TheOpenDialogBoxSetsTheFlag) {
  frame->show();
  EXPECT_FALSE(flow->ShouldOpenDialog());
  frame->OpenDialogBox()->click();
  EXPECT_TRUE(flow->ShouldOpenDialog());
}

TEST_F(CompletedFrame, DestroyClosesWithoutTheCloseCheck) {
  frame->show();
  flow->Destroy(TWizzardFlow::kResultCancel);
  // CanClose would have agreed, so the counter is what shows that it was not asked.
  EXPECT_EQ(flow->closeChecks, 0);
  EXPECT_FALSE(frame->isVisible());
  EXPECT_EQ(frame->result(), TWizzardFlow::kResultCancel);
}

}  // namespace
