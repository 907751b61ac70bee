// The zoom dialog's window: its buttons end it with their own results, OK takes the percent typed
// within the edit's limits, the all-elements button needs elements, and the installed window is
// what the dialog runs.
#include "dialogs/ui/TZoomDialogWindow.h"

#include "core/ResourceModule.h"
#include "dialogs/TZoomDialog.h"

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The language module is loaded before a window is built, as the tests compare texts such as the
// title. The run function set through TZoomDialog is static and would outlive its test, so it is
// reset each time; the last test counts on starting without one.
class ZoomDialogWindow : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL"))); }
  void TearDown() override {
    TZoomDialog::SetRun({});
    FreeResourceModule();
  }
};

TEST_F(ZoomDialogWindow, EachButtonEndsTheDialogWithItsResult) {
  struct Case {
    const char* name;
    int button;
    QString typed;
    int result;
    // The percent in the transfer buffer after the click. It starts at 75, so 75 here means that
    // the button wrote nothing back, even where 250 had been typed.
    int percent;
  };
  // Only OK stores the edit's value. Of "9999" the edit accepts three digits, which gives 999 and
  // not a refusal of the whole input.
  const Case cases[] = {
      {"OK takes the percent typed", TZoomDialog::kOk, QStringLiteral("250"), TZoomDialog::kOk, 250},
      {"the edit takes no percent beyond its limit", TZoomDialog::kOk, QStringLiteral("9999"), TZoomDialog::kOk, 999},
      {"100 percent leaves the buffer", TZoomDialog::kActualSize, QStringLiteral("250"), TZoomDialog::kActualSize, 75},
      {"whole label", TZoomDialog::kWholeLabel, QString(), TZoomDialog::kWholeLabel, 75},
      {"whole page", TZoomDialog::kWholePage, QString(), TZoomDialog::kWholePage, 75},
      {"all elements", TZoomDialog::kAllElements, QString(), TZoomDialog::kAllElements, 75},
      {"cancel", TZoomDialog::kCancel, QStringLiteral("250"), TZoomDialog::kCancel, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second argument tells whether there are elements; with false, the next test finds the
    // all-elements button disabled.
    TZoomDialog dialog(0, true);
    dialog.Transfer.Percent = 75;
    TZoomDialogWindow window(nullptr, dialog);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Zoom"));
    window.show();
    EXPECT_EQ(window.PercentEdit()->value(), 75);
    if (!c.typed.isEmpty()) {
      // The typed digits must replace the 75 shown, not be added to it.
      window.PercentEdit()->selectAll();
      QTest::keyClicks(window.PercentEdit(), c.typed);
    }
    ASSERT_NE(window.Button(c.button), nullptr);
    QTest::mouseClick(window.Button(c.button), Qt::LeftButton);
    EXPECT_EQ(window.result(), c.result);
    EXPECT_EQ(dialog.Transfer.Percent, c.percent);
  }
}

TEST_F(ZoomDialogWindow, AllElementsNeedsElementsAndEscapeCancels) {
  TZoomDialog dialog(0, false);
  TZoomDialogWindow window(nullptr, dialog);
  EXPECT_FALSE(window.Button(TZoomDialog::kAllElements)->isEnabled());
  EXPECT_EQ(window.Button(TZoomDialog::kActualSize)->text(), QStringLiteral("&100%"));
  window.show();
  QTest::keyClick(&window, Qt::Key_Escape);
  EXPECT_EQ(window.result(), TZoomDialog::kCancel);
}

TEST_F(ZoomDialogWindow, TheDialogRunsTheInstalledWindowAndWithoutOneCancels) {
  TZoomDialog dialog(0, true);
  // Without an installed window there is nothing to run, and Execute answers as if the user had
  // cancelled.
  EXPECT_EQ(dialog.Execute(), TZoomDialog::kCancel);
  InstallZoomDialog();
  // Execute blocks in its own event loop, so the click is queued beforehand and runs once the
  // modal window is up.
  QTimer::singleShot(0, [] {
    auto* window = qobject_cast<TZoomDialogWindow*>(QApplication::activeModalWidget());
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->Button(TZoomDialog::kWholePage), Qt::LeftButton);
  });
  EXPECT_EQ(dialog.Execute(), TZoomDialog::kWholePage);
}

}  // namespace
