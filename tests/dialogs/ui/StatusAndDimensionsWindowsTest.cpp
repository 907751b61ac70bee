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
