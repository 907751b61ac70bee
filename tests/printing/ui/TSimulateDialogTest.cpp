// The simulation's step dialog (TSimulateDialog) under Qt's offscreen platform, with the language
// module's texts: the labels a page names, the first and last page's buttons, the delay, which is
// driven through the dialog's timer without waiting for it, and the place kept between pages.
#include "printing/ui/TSimulateDialog.h"

#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "printing/TProduction.h"
#include "support/ErrorServerSandbox.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SimulateDialog : public ::testing::Test, protected ErrorServerSandbox {
protected:
  // A run of 20 labels with none placed yet: no page is the last.
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    job.Quantity = 20;
    engine.RestoreRunPosition(0, 0, 20);
  }
  void TearDown() override { FreeResourceModule(); }

  // The step of a page of perPage positions with these statuses, in a run of quantity labels.
  TSimulateStep step(int last, int before, int perPage, const std::vector<int>& statuses = {}) {
    engine.SetupLabelsOnPage(perPage);
    for (int i = 0; i < int(statuses.size()); ++i)
      engine.SetStatusOfLabelOnPage(i, statuses[i]);
    return TSimulateStep{&label, last, before, perPage, true, &job, &engine, PrintSimulationStep};
  }
  static QString labels(const TSimulateDialog& dialog) {
    return dialog.findChild<QLabel*>(QString::number(TSimulateDialog::kLabelsStatic))->text();
  }

  TLabel label;
  TProdInfo job;
  TProduction engine{label, PrintSimulationStep, job, 4};
  bool delay = false;
  TRect place;
};

struct LabelsCase {
  std::string name;
  int last, before, perPage;
  bool doubleSided = false;
  int side = 0;
  bool header = false;
  std::vector<int> statuses;
  QString text;
  bool first = false;
};

TEST_F(SimulateDialog, NamesThePageLabels) {
  const std::vector<LabelsCase> cases = {
      {"data labels 5 to 8", 8, 4, 4, false, 0, false, {}, "5 - 8"},
      {"the back side of 5 to 8", 8, 4, 4, true, 1, false, {}, "5 - 8 (2/2)"},
      {"the run's first page", 4, 0, 4, false, 0, false, {}, "1 - 4", true},
      {"a header alone", 0, 0, 1, false, 0, true, {TProduction::kHeaderLabel}, "0 (1)"},
      {"the first data label after a header", 1, 0, 1, false, 0, true, {TProduction::kDataLabel}, "1 (2)"},
      {"a single label", 3, 2, 1, false, 0, false, {}, "3"},
  };
  for (const LabelsCase& c : cases) {
    SCOPED_TRACE(c.name);
    label.GetSettings().bDoubleSided = c.doubleSided;
    label.GetSettings().bHeaderLabel = c.header;
    label.SetCurrentSide(c.side);
    TSimulateDialog dialog(nullptr, step(c.last, c.before, c.perPage, c.statuses), delay, place);
    EXPECT_EQ(labels(dialog), c.text);
    EXPECT_EQ(dialog.Button(TSimulateStep::kPrevious)->isEnabled(), !c.first) << "Previous is off on the first page";
  }
}

// The last page: Next and Delay are off and Cancel reads "Close"; a page before it keeps them.
TEST_F(SimulateDialog, TheLastPageOffersOnlyToClose) {
  job.Quantity = 10;
  engine.RestoreRunPosition(0, 10, 10);
  TSimulateDialog last(nullptr, step(10, 8, 2), delay, place);
  EXPECT_FALSE(last.Button(TSimulateStep::kNext)->isEnabled());
  EXPECT_FALSE(last.Button(TSimulateStep::kDelay)->isEnabled());
  EXPECT_EQ(last.Button(TSimulateStep::kCancel)->text(), ResourceText(TSimulateStep::kLastPageCancelText));
  EXPECT_EQ(last.findChild<QLabel*>(QString::number(TSimulateDialog::kQuantityStatic))->text(), "10");

  engine.RestoreRunPosition(0, 8, 10);
  TSimulateDialog before(nullptr, step(8, 4, 4), delay, place);
  EXPECT_TRUE(before.Button(TSimulateStep::kNext)->isEnabled());
  EXPECT_TRUE(before.Button(TSimulateStep::kDelay)->isEnabled());
}

// With the delay on, each page's dialog runs a 2 s timer that closes it with Next; switching the
// delay off stops the timer, and the next page's dialog has none.
TEST_F(SimulateDialog, TheDelayClosesEveryPageUntilSwitchedOff) {
  TSimulateDialog first(nullptr, step(4, 0, 4), delay, place);
  first.Button(TSimulateStep::kDelay)->click();
  ASSERT_TRUE(delay);
  EXPECT_EQ(first.DelayTimer()->interval(), TSimulateStep::kDelayMs);
  EXPECT_TRUE(first.DelayTimer()->isActive());
  EXPECT_EQ(first.Button(TSimulateStep::kDelay)->text(), ResourceText(TSimulateStep::kDelayRunningText));

  for (int page = 2; page <= 3; ++page) {
    SCOPED_TRACE(page);
    TSimulateDialog dialog(nullptr, step(4 * page, 4 * page - 4, 4), delay, place);
    ASSERT_TRUE(dialog.DelayTimer()->isActive());
    job.SimulateAction = TSimulateStep::kActionOpen;
    QMetaObject::invokeMethod(dialog.DelayTimer(), "timeout");
    EXPECT_EQ(dialog.result(), TSimulateStep::kNext);
    EXPECT_EQ(job.SimulateAction, TSimulateStep::kActionMove);
  }

  TSimulateDialog fourth(nullptr, step(16, 12, 4), delay, place);
  fourth.Button(TSimulateStep::kDelay)->click();
  EXPECT_FALSE(delay);
  EXPECT_FALSE(fourth.DelayTimer()->isActive());
  EXPECT_EQ(fourth.Button(TSimulateStep::kDelay)->text(), "&Delay");
  TSimulateDialog fifth(nullptr, step(20, 16, 4), delay, place);
  EXPECT_FALSE(fifth.DelayTimer()->isActive());
}

struct ButtonCase {
  std::string name;
  int button;
  int result;
  int action;
};

// Each button ends the dialog with its own result and action; the next dialog opens with the
// right and bottom edges of its client area where this one was left.
TEST_F(SimulateDialog, ButtonsEndWithTheirResultAndTheNextDialogOpensInPlace) {
  const std::vector<ButtonCase> cases = {
      {"Next", TSimulateStep::kNext, TSimulateStep::kNext, TSimulateStep::kActionMove},
      {"Previous", TSimulateStep::kPrevious, TSimulateStep::kPrevious, TSimulateStep::kActionMove},
      {"back to the print dialog", TSimulateStep::kInit, TSimulateStep::kInit, TSimulateStep::kActionInit},
      {"Print", TSimulateStep::kPrint, TSimulateStep::kPrint, TSimulateStep::kActionPrint},
      {"Cancel", TSimulateStep::kCancel, TSimulateStep::kCancel, TSimulateStep::kActionOpen},
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    TSimulateDialog dialog(nullptr, step(8, 4, 4), delay, place);
    EXPECT_EQ(job.SimulateAction, TSimulateStep::kActionOpen);
    dialog.show();
    dialog.move(300, 200);
    QApplication::processEvents();
    const QRect frame = dialog.geometry();
    dialog.Button(c.button)->click();
    EXPECT_EQ(dialog.result(), c.result);
    EXPECT_EQ(job.SimulateAction, c.action);
    if (c.button == TSimulateStep::kCancel)
      continue;
    EXPECT_EQ(place.right, frame.x() + frame.width());
    EXPECT_EQ(place.bottom, frame.y() + frame.height());
    TSimulateDialog next(nullptr, step(12, 8, 4), delay, place);
    next.show();
    QApplication::processEvents();
    const QRect moved = next.geometry();
    EXPECT_EQ(moved.x() + moved.width(), place.right);
    EXPECT_EQ(moved.y() + moved.height(), place.bottom);
  }
}

}  // namespace
