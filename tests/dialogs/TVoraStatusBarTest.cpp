// The status bar's model: the position formats by unit and display kind, the form's file shown
// upper-cased, and the feeds of a label window that is not the active one dropped.
#include "dialogs/TVoraStatusBar.h"

#include "support/ViewWindows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the texts the bar composes through its static functions, then the bar object itself.
// PositionText and FormText need no bar, so they are compared directly with the expected strings.
// The object tests feed a bar and read its panes back, or collect the commands it posts through a
// callback. Each feed names the child window it comes from, and the bar compares that with the
// child last made active.
struct PositionCase {
  std::string name;
  double x, y;
  int unit;
  double width, height;
  int kind;
  QString shown;
};

class StatusBarPosition : public ::testing::TestWithParam<PositionCase> {};

TEST_P(StatusBarPosition, Format) {
  const PositionCase& c = GetParam();
  EXPECT_EQ(TVoraStatusBar::PositionText(c.x, c.y, c.unit, c.width, c.height, c.kind), c.shown);
}

// Unit 2 counts dots, shown as whole numbers padded to four digits (12 becomes 0012); the other
// units here show two decimals. A negative height drops the size even when the width is 3. Kind 1
// leaves only X and kind 2 only Y, and a lone position in dots has one blank after the colon
// instead of two.
INSTANTIATE_TEST_SUITE_P(
    Units, StatusBarPosition,
    ::testing::Values(PositionCase{"Centimetres", 1.5, 2.25, 0, -1, -1, 0, "X:  1.50 Y:  2.25"},
                      PositionCase{"WithSize", 1, 2, 3, 30, 4.5, 0, "X:  1.00 Y:  2.00  |  30.00 x 4.50"},
                      PositionCase{"WidthWithoutHeight", 1, 2, 0, 3, -1, 0, "X:  1.00 Y:  2.00"},
                      PositionCase{"Dots", 12, 345, 2, -1, -1, 0, "X:  0012  Y:  0345"},
                      PositionCase{"DotsWithSize", 12, 345, 2, 100, 50, 0, "X:  0012  Y:  0345  |  0100 x 0050"},
                      PositionCase{"OnlyX", 1, 2.5, 1, -1, -1, 1, "X:  1.00"},
                      PositionCase{"OnlyY", 1, 2.5, 1, -1, -1, 2, "Y:  2.50"},
                      PositionCase{"OnlyYInDots", 12, 345, 2, -1, -1, 2, "Y: 0345"}),
    [](const ::testing::TestParamInfo<PositionCase>& info) { return info.param.name; });

TEST(StatusBar, FormFileUpperCased) {
  EXPECT_EQ(TVoraStatusBar::FormText(QStringLiteral("Main   /home/user/forms/Sheet.frm")),
            QStringLiteral("Main   SHEET.FRM"));
  // Without the three blanks the whole text is the file, shown after them.
  EXPECT_EQ(TVoraStatusBar::FormText(QStringLiteral("A4 Portrait")), QStringLiteral("   A4 PORTRAIT"));
  // Here too the whole text is the file, and the folder is dropped before upper-casing.
  EXPECT_EQ(TVoraStatusBar::FormText(QStringLiteral("/stocks/roll.stk")), QStringLiteral("   ROLL.STK"));
  // Only the first 511 characters count: the file past them is lost.
  EXPECT_EQ(TVoraStatusBar::FormText(QString(TVoraStatusBar::kMaxFormText, QLatin1Char('a')) + "   b.frm"),
            QStringLiteral("   ") + QString(TVoraStatusBar::kMaxFormText, QLatin1Char('A')));
}

TEST(StatusBar, DoubleClicksPostTheirCommands) {
  TVoraStatusBar bar;
  bar.DoubleClick(TVoraStatusBar::PanePrinter, false);  // no main window: nothing to post to
  std::vector<int> posted;
  bar.SetCommandPoster([&](int command) { posted.push_back(command); });
  // Going over all the panes with false yields just two commands, form and printer properties, so
  // the other panes post nothing. The third command comes from the printer pane with true.
  for (int pane = 0; pane < TVoraStatusBar::kPaneCount; ++pane)
    bar.DoubleClick(pane, false);
  bar.DoubleClick(TVoraStatusBar::PanePrinter, true);
  EXPECT_EQ(posted, (std::vector<int>{TVoraStatusBar::kFormCommand, TVoraStatusBar::kPrinterPropertiesCommand,
                                      TVoraStatusBar::kPrintSetupCommand}));
}

// The first feed arrives before a child is active and the one from second while first is active;
// neither reaches its pane.
TEST(StatusBar, ShowsOnlyItsActiveChild) {
  TVoraStatusBar bar;
  ChildFrame first, second;
  bar.SetPrinter(&first, QStringLiteral("Nobody is active"));
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PanePrinter), QString());
  bar.SetActiveMDIChild(&first);
  bar.SetPrinter(&first, QStringLiteral("Thermal"));
  bar.SetModified(&first, true);
  bar.SetInfo(&second, QStringLiteral("from the other window"));
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PanePrinter), QStringLiteral("Thermal"));
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PaneModified), QStringLiteral("*"));
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PaneInfo), QString());
  bar.SetModified(&first, false);
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PaneModified), QString());
  bar.ClearAll();
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PanePrinter), QString());
}

}  // namespace
