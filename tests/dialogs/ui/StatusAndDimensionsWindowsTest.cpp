// The windows of the status bar (TVoraStatusBarWindow) and of the dimensions dialog
// (TDimensionsDialogWindow) on Qt's offscreen platform: the panes show what the bar's model takes,
// and the dialog shows the label's dimensions in the label's unit with its texts from the language
// module.
#include "dialogs/ui/TDimensionsDialogWindow.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "support/ViewWindows.h"

#include <QLabel>
#include <QTest>
#include <algorithm>

#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(StatusBarWindow, PanesShowTheActiveChildsValues) {
  TVoraStatusBar bar;
  ChildFrame child;
  bar.SetActiveMDIChild(&child);
  bar.SetPrinter(&child, QStringLiteral("Kept before the window"));
  {
    TVoraStatusBarWindow window(bar);
    EXPECT_EQ(window.PaneText(TVoraStatusBar::PanePrinter), QStringLiteral("Kept before the window"));
    bar.SetPosition(&child, 1, 2, 0, -1, -1, 0);
    bar.SetForm(&child, QStringLiteral("Main   /forms/sheet.frm"));
    EXPECT_EQ(window.PaneText(TVoraStatusBar::PanePosition), QStringLiteral("X:  1.00 Y:  2.00"));
    EXPECT_EQ(window.PaneText(TVoraStatusBar::PaneForm), QStringLiteral("Main   SHEET.FRM"));
    bar.ClearAll();
    for (int pane = 0; pane < TVoraStatusBar::kPaneCount; ++pane)
      EXPECT_EQ(window.PaneText(pane), QString()) << pane;
  }
  // The window is gone: the bar keeps its texts alone.
  bar.SetInfo(&child, QStringLiteral("after"));
  EXPECT_EQ(bar.GetPane(TVoraStatusBar::PaneInfo), QStringLiteral("after"));
}

TEST(StatusBarWindow, PanesInOrderAndDoubleClicksPost) {
  TVoraStatusBar bar;
  std::vector<int> posted;
  bar.SetCommandPoster([&](int command) { posted.push_back(command); });
  TVoraStatusBarWindow window(bar);
  window.resize(900, 24);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  for (int pane = 1; pane < TVoraStatusBar::kPaneCount; ++pane)
    EXPECT_LT(window.PaneLabel(pane - 1)->x(), window.PaneLabel(pane)->x()) << pane;
  QTest::mouseDClick(window.PaneLabel(TVoraStatusBar::PanePrinter), Qt::LeftButton, Qt::ControlModifier);
  QTest::mouseDClick(window.PaneLabel(TVoraStatusBar::PanePrinter), Qt::LeftButton);
  QTest::mouseDClick(window.PaneLabel(TVoraStatusBar::PaneForm), Qt::LeftButton);
  QTest::mouseDClick(window.PaneLabel(TVoraStatusBar::PanePosition), Qt::LeftButton);
  EXPECT_EQ(posted, (std::vector<int>{TVoraStatusBar::kPrintSetupCommand, TVoraStatusBar::kPrinterPropertiesCommand,
                                      TVoraStatusBar::kFormCommand}));
}

TEST(DimensionsDialogWindow, ShowsTheLabelsDimensionsInItsUnit) {
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  TLabel label;
  TLabelSettings& s = label.GetSettings();
  s.LabelDimensions = 3;
  s.PageSizeX = 10000;
  s.PageSizeY = 15000;
  s.LabelSizeX = 6000;
  s.LabelSizeY = 4050;
  s.GapX = 0;
  s.GapY = 300;
  s.WebX = 1;
  s.WebY = 3;
  TDimensionsDialogWindow window(nullptr, &label);
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::LabelSize), QString());
  window.UpdateDimensions();
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::PageSize), QStringLiteral("100.0 x 150.0"));
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::LabelSize), QStringLiteral("60.0 x 40.5"));
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::Gaps), QStringLiteral("0.0 x 3.0"));
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::Web), QStringLiteral("1 x 3"));
  EXPECT_EQ(window.windowTitle(), ResourceText(TDimensionsDialog::kCaptionText));
  const QList<QLabel*> texts = window.findChildren<QLabel*>();
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                          [](const QLabel* text) { return text->text() == QStringLiteral("Label size"); }));
  window.SetLabel(nullptr);
  window.UpdateDimensions();
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::LabelSize), QString());
  FreeResourceModule();
}

}  // namespace
