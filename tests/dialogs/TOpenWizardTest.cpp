// The start-up open wizard: the recent labels read from the settings (gaps left out, long paths
// shortened), the choice the list selection makes, Finish refused without a line, the commands it
// hands back, a recent text-form label opened like any other, and the show-mode bit.
#include "dialogs/TOpenWizard.h"

#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "support/RegistrySandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class OpenWizard : public RegistrySandbox {
protected:
  // The recent-labels section: a count and the entries given, by index.
  void recent(int count, const std::vector<std::pair<int, const char*>>& entries) {
    TRegProfile section("MRU", true);
    section.WriteInt("Count", count);
    for (const auto& [index, path] : entries)
      section.WriteString(("MRU" + std::to_string(index)).c_str(), path);
  }

  std::vector<int> posted;
  QStringList dropped;
  void run(const TOpenWizard& wizard) {
    wizard.RunChoice([this](int command) { posted.push_back(command); },
                     [this](const QString& path) { dropped << path; });
  }
};

TEST_F(OpenWizard, GapsInTheRecentLabelsAreLeftOut) {
  recent(4, {{0, "/labels/a.lbl"}, {2, "/labels/c.lbt"}});
  TOpenWizard wizard;
  wizard.SetupWindow();
  EXPECT_EQ(wizard.GetLines(), (QStringList{"/labels/a.lbl", "/labels/c.lbt"}));
  EXPECT_TRUE(wizard.IsListEnabled());
  EXPECT_EQ(wizard.GetChoice(), TOpenWizard::RecentLabel);
  EXPECT_EQ(wizard.GetSelectedLine(), 0);
  EXPECT_TRUE(wizard.IsCheckBoxDisabled(TWizzardFlow::ShowModeBox));
  // A recent text-form label opens as a dropped file, like a binary one.
  wizard.SelectLine(1);
  wizard.FinishClicked();
  ASSERT_TRUE(wizard.IsClosed());
  EXPECT_EQ(wizard.GetResultCommand(), TOpenWizard::kRecentLabelCommand);
  EXPECT_EQ(wizard.GetChosenPath(), QStringLiteral("/labels/c.lbt"));
  run(wizard);
  EXPECT_EQ(dropped, QStringList{"/labels/c.lbt"});
  EXPECT_TRUE(posted.empty());
}

TEST_F(OpenWizard, WithoutRecentLabelsANewLabelIsChosen) {
  TOpenWizard wizard;
  wizard.SetupWindow();
  EXPECT_TRUE(wizard.GetLines().isEmpty());
  EXPECT_FALSE(wizard.IsListEnabled());
  EXPECT_EQ(wizard.GetChoice(), TOpenWizard::NewLabel);
  wizard.FinishClicked();
  run(wizard);
  EXPECT_EQ(posted, std::vector<int>{TOpenWizard::kNewLabelCommand});
}

TEST_F(OpenWizard, SelectingALineSwitchesTheChoiceAndFinishNeedsALine) {
  recent(2, {{0, "/labels/a.lbl"}});
  TOpenWizard wizard;
  wizard.SetupWindow();
  wizard.SetChoice(TOpenWizard::NewLabel);
  wizard.SelectLine(0);
  EXPECT_EQ(wizard.GetChoice(), TOpenWizard::RecentLabel);
  wizard.SelectLine(-1);
  wizard.FinishClicked();
  EXPECT_FALSE(wizard.IsClosed());
  wizard.SetChoice(TOpenWizard::OtherLabel);
  wizard.FinishClicked();
  ASSERT_TRUE(wizard.IsClosed());
  run(wizard);
  EXPECT_EQ(posted, std::vector<int>{TOpenWizard::kOtherLabelCommand});
  // A cancelled wizard runs nothing.
  TOpenWizard cancelled;
  cancelled.SetupWindow();
  cancelled.CmCancel();
  run(cancelled);
  EXPECT_EQ(posted.size(), 1u);
}

TEST(OpenWizardPaths, FortyCharactersAreKeptAndLongerShortened) {
  const QString forty = QStringLiteral("/home/ann/labels/shop/") + QString(14, QLatin1Char('s')) + ".lbl";
  ASSERT_EQ(forty.size(), 40);
  EXPECT_EQ(TOpenWizard::DisplayPath(forty), forty);
  const QString fortyOne = QStringLiteral("/home/ann/labels/shop/") + QString(15, QLatin1Char('s')) + ".lbl";
  EXPECT_EQ(TOpenWizard::DisplayPath(fortyOne), "/home/.../shop/" + QString(15, QLatin1Char('s')) + ".lbl");
  // One folder leaves nothing out.
  const QString oneFolder = "/labels/" + QString(40, QLatin1Char('x')) + ".lbl";
  EXPECT_EQ(TOpenWizard::DisplayPath(oneFolder), oneFolder);
}

TEST_F(OpenWizard, TheShowModeBoxKeepsBit128) {
  const std::uint32_t saved = DeskTop.nWizardUsage;
  TOpenWizard wizard;
  wizard.CBShowModeClicked(false);
  EXPECT_EQ(DeskTop.nWizardUsage & TOpenWizard::kWizardUsageBit, TOpenWizard::kWizardUsageBit);
  wizard.CBShowModeClicked(true);
  EXPECT_EQ(DeskTop.nWizardUsage & TOpenWizard::kWizardUsageBit, 0u);
  DeskTop.nWizardUsage = saved;
}

}  // namespace
