// The windows of the status bar (TVoraStatusBarWindow) and of the dimensions dialog
// (TDimensionsDialogWindow) on Qt's offscreen platform: the panes show what the bar's model takes,
// and the dialog shows the label's dimensions in the label's unit with its texts from the language
// module.
#include "dialogs/ui/TDimensionsDialogWindow.h"
#include "dialogs/ui/TVoraStatusBarWindow.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "support/ViewWindows.h"

#include <QFormLayout>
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

// The rows of the label's width and height, its left and top offsets, its gaps and corner radii
// (the settings keep twice the radius) and the labels across and down.
TEST(DimensionsDialogWindow, ShowsTheLabelsDimensionsInItsUnit) {
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  TLabel label;
  TLabelSettings& s = label.GetSettings();
  s.LabelDimensions = 3;
  s.LabelSizeX = 6000;
  s.LabelSizeY = 4050;
  s.LabelOffsetX = 150;
  s.LabelOffsetY = 250;
  s.GapX = 0;
  s.GapY = 300;
  s.RadiusX = 400;
  s.RadiusY = 600;
  s.WebX = 1;
  s.WebY = 3;
  TDimensionsDialogWindow window(nullptr, &label);
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::LabelWidth), QString());
  window.UpdateDimensions();
  const std::vector<std::pair<QString, QString>> rows = {
      {"Label width", "60.0"},     {"Label height", "40.5"},         {"Left offset", "1.5"},
      {"Top offset", "2.5"},       {"Horizontal gap", "0.0"},        {"Vertical gap", "3.0"},
      {"Horizontal corner radius", "2.0"}, {"Vertical corner radius", "3.0"}, {"Labels across", "1"},
      {"Labels down", "3"}};
  ASSERT_EQ(rows.size(), size_t(TDimensionsDialog::kRowCount));
  auto* form = qobject_cast<QFormLayout*>(window.layout());
  ASSERT_NE(form, nullptr);
  for (int row = 0; row < TDimensionsDialog::kRowCount; ++row) {
    SCOPED_TRACE(row);
    auto* caption = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::LabelRole)->widget());
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), rows[size_t(row)].first);
    EXPECT_EQ(window.ShownValue(row), rows[size_t(row)].second);
  }
  EXPECT_EQ(window.windowTitle(), ResourceText(TDimensionsDialog::kCaptionText));
  window.SetLabel(nullptr);
  window.UpdateDimensions();
  EXPECT_EQ(window.ShownValue(TDimensionsDialog::LabelWidth), QString());
  FreeResourceModule();
}

}  // namespace
