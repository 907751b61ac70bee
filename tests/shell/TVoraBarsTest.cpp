// The side bars' toolbar library through the program's wrapper: nothing reaches the library before
// the bars are initialised or after they close; the colour bar, the window list and the toolbox
// while they are open.
#include "shell/TVoraBars.h"

#include "outside/bars/ToolbarLibrary.h"
#include "support/UserSettingsFolder.h"

#include <gtest/gtest.h>

namespace {

class VoraBarsTest : public ::testing::Test {
protected:
  // The recent files that the bars keep start empty.
  UserSettingsFolder userSettings;
  void SetUp() override { ToolbarLibrary().CloseBars(); }
  void TearDown() override { ToolbarLibrary().CloseBars(); }

  bool init() { return bars.Init(10, 0x409, QString(), 2, QStringLiteral("SOFTWARE\\Quendal\\Corvane\\5.0"), QStringLiteral("Corvane")) == 0; }
  // Every call the view makes, with a colour bar of the given colours.
  void callAll(const std::vector<TColor>& colors) {
    bars.SetCustomColors(colors.data(), static_cast<int>(colors.size()), 0);
    bars.UpdateWindowMenu(7, QStringLiteral("first"));
    bars.UpdateWindowMenu(8, QStringLiteral("second"));
    bars.UpdateWindowMenu(7, QStringLiteral("renamed"));
    bars.SetActiveMDIChild(8);
    bars.CheckToolbox(TVoraBars::kRectangleTool);
    bars.AddMRUItem(QStringLiteral("/labels/a.lbl"));
    bars.UpdateButtonState(24333, 0, 0);
    const int hidden[] = {744, 748};
    bars.HideCommands(hidden, 2);
    bars.TextBarAddFont(kLongName, 0x40000);
    bars.TextBarSetFontSelIndex(0);
    bars.TextBarAddSize(QStringLiteral("10,5"));
    bars.DBBarAddDB(QStringLiteral("Customers"), 0);
    bars.SetSelectedColor(TColor(1, 2, 3), 1);
  }

  // A display name longer than any buffer the callers once had.
  const QString kLongName = QString(300, QLatin1Char('F')) + QStringLiteral(" (Western)");

  TVoraBars bars;
};

TEST_F(VoraBarsTest, WithoutSideBarsNothingReachesTheLibrary) {
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed ? "after CloseBars" : "never initialised");
    if (closed) {
      ASSERT_TRUE(init());
      bars.CloseBars();
      EXPECT_FALSE(bars.IsInitialised());
    }
    callAll({TColor(1, 2, 3)});
    EXPECT_EQ(ToolbarLibrary().ColorBar().size(), 16u);
    EXPECT_TRUE(ToolbarLibrary().WindowList().empty());
    EXPECT_EQ(ToolbarLibrary().ActiveChild(), 0u);
    EXPECT_EQ(ToolbarLibrary().CheckedTool(), 0);
    EXPECT_TRUE(ToolbarLibrary().RecentFiles().empty());
    EXPECT_TRUE(ToolbarLibrary().StateOf(24333).enabled);
    EXPECT_FALSE(ToolbarLibrary().IsHidden(744));
    EXPECT_TRUE(ToolbarLibrary().FontList().empty());
    EXPECT_TRUE(ToolbarLibrary().DatabaseList().empty());
    EXPECT_EQ(bars.TextBarGetCount(), 0);
    EXPECT_TRUE(bars.TextBarGetFontName(0).isEmpty());
    EXPECT_LT(bars.TextBarGetFontSelIndex(), 0);
    EXPECT_LT(bars.TextBarGetSizeIndex(QStringLiteral("10,5")), 0);
    // An index query answers "none", which callers read from a negative answer.
    QString name;
    EXPECT_EQ(bars.GetMRUText(0, name, 300), -1);
    TColor color(9, 9, 9);
    EXPECT_NE(bars.GetSelectedColor(0, color), 0) << "no colour delivered";
    EXPECT_EQ(color.GetValue(), TColor(9, 9, 9).GetValue());
  }
}

TEST_F(VoraBarsTest, OpenBarsShowColoursWindowsAndTheChosenTool) {
  ASSERT_TRUE(init());
  callAll({TColor(1, 2, 3), TColor(4, 5, 6)});
  ASSERT_EQ(ToolbarLibrary().ColorBar().size(), 2u);
  TColor color;
  EXPECT_EQ(bars.GetSelectedColor(1, color), 0);
  EXPECT_EQ(color.GetValue(), TColor(4, 5, 6).GetValue());
  EXPECT_NE(bars.GetSelectedColor(2, color), 0) << "an index past the bar";
  ASSERT_EQ(ToolbarLibrary().WindowList().size(), 2u);
  EXPECT_EQ(ToolbarLibrary().WindowList()[0].title, QStringLiteral("renamed"));
  EXPECT_EQ(ToolbarLibrary().ActiveChild(), 8u);
  EXPECT_EQ(ToolbarLibrary().CheckedTool(), TVoraBars::kRectangleTool);
  EXPECT_FALSE(ToolbarLibrary().StateOf(24333).enabled);
  EXPECT_TRUE(ToolbarLibrary().IsHidden(748));
  QString name;
  EXPECT_EQ(bars.GetMRUText(0, name, 8), 0);
  EXPECT_EQ(name, QStringLiteral("/labels")) << "cut to the buffer";
  EXPECT_EQ(bars.GetMRUText(1, name, 300), -1);

  // The text bar's lists: a name comes back whole; a size is found by its value.
  EXPECT_EQ(bars.TextBarGetFontName(0), kLongName);
  EXPECT_EQ(bars.TextBarGetFontData(0), 0x40000u);
  EXPECT_EQ(bars.TextBarGetFontSelIndex(), 0);
  for (const char* size : {"10,5", "10.5", " 10,50"})
    EXPECT_EQ(bars.TextBarGetSizeIndex(QString::fromLatin1(size)), 0) << size;
  EXPECT_LT(bars.TextBarGetSizeIndex(QStringLiteral("10")), 0);
  bars.TextBarSetSizeText(QStringLiteral("13"));
  EXPECT_EQ(std::pair(bars.TextBarGetSizeSelIndex(), bars.TextBarGetSizeText()), std::pair(-1, QStringLiteral("13")));
  EXPECT_EQ(ToolbarLibrary().DatabaseList(), std::vector<QString>{QStringLiteral("Customers")});
  EXPECT_EQ(ToolbarLibrary().SelectedColorFlag(), 1);

  bars.RemoveWindowMenu(8);
  EXPECT_EQ(ToolbarLibrary().WindowList().size(), 1u);
  EXPECT_EQ(ToolbarLibrary().ActiveChild(), 0u) << "the active window went";
  bars.SetCustomColors(nullptr, 0, 0);
  EXPECT_EQ(ToolbarLibrary().ColorBar().size(), 16u) << "the standard colours again";
}

// The library hears of a tool only when it differs from the last one chosen.
TEST_F(VoraBarsTest, ChoosingTheSameToolTwiceTellsTheLibraryOnce) {
  ASSERT_TRUE(init());
  bars.CheckToolbox(TVoraBars::kSelectTool);
  ToolbarLibrary().CheckToolbox(0);
  bars.CheckToolbox(TVoraBars::kSelectTool);
  EXPECT_EQ(ToolbarLibrary().CheckedTool(), 0);
  bars.CheckToolbox(TVoraBars::kInverseTool);
  EXPECT_EQ(ToolbarLibrary().CheckedTool(), TVoraBars::kInverseTool);
}

}  // namespace
