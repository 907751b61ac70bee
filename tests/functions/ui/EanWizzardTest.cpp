// The GS1-128 wizard's window under the offscreen platform: rows added through its controls, a
// refused value keeping its page and input, and Finish closing it with the rows in the record.
#include "functions/EanWizardFixture.h"

#include "functions/ui/TEanWizzard.h"
#include "variables/TPromptVar.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using namespace ean_wizard;

class EanWizzardWindow : public EanWizardFixture {
protected:
  // The cast gives null both for an unknown ID and for a control of another class; the failure
  // then names the ID.
  template <class Widget>
  Widget* control(int id) {
    auto* widget = qobject_cast<Widget*>(wizard.Control(id));
    EXPECT_NE(widget, nullptr) << id;
    return widget;
  }
  // Clicks the identifier in the list 408.
  void pick(int appID) {
    QListWidget* list = control<QListWidget>(408);
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toInt() == appID) {
        // The item's rectangle is in viewport coordinates, so an entry scrolled out of sight has
        // to be brought into view before the click can hit it.
        list->scrollToItem(list->item(i));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(i)).center());
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(list->currentRow(), i);
        ASSERT_TRUE(list->item(i)->isSelected());
      }
  }
  void next() { wizard.NextButton()->click(); }

  // Built after the base fixture's constructor and before SetUp, so data must already point to the
  // record by then. The wizard edits that same record, which is why the tests can check its rows
  // directly.
  TEanWizzard wizard{nullptr, &label, *data};
};

TEST_F(EanWizzardWindow, RowsAddedThroughTheControlsAreInTheRecordAfterFinish) {
  wizard.show();
  EXPECT_EQ(wizard.CurrentPageShown(), TEanWizardModel::AppIDPage);
  EXPECT_EQ(wizard.TitleLabel()->text(), "Application identifier");
  EXPECT_FALSE(wizard.PrevButton()->isEnabled());
  // GTIN takes one page more than Batch: the check digit page comes before the choice between a
  // fixed value (411) and a prompted one (412).
  pick(GTIN);
  EXPECT_TRUE(wizard.NextButton()->isEnabled());
  next();
  EXPECT_EQ(wizard.CurrentPageShown(), TEanWizardModel::CheckDigitPage);
  EXPECT_EQ(wizard.windowTitle(), "GS1-128 Wizard    [AI 01]");
  EXPECT_TRUE(control<QRadioButton>(409)->isChecked());
  next();
  EXPECT_EQ(control<QLabel>(1466)->text(), "AI 01: GTIN");
  EXPECT_TRUE(control<QRadioButton>(411)->isChecked());
  next();
  ASSERT_EQ(wizard.CurrentPageShown(), TEanWizardModel::ValuePage);
  // A GTIN has 14 digits in the GS1 standard; the field takes 13 because the check digit is not
  // typed.
  EXPECT_EQ(control<QLineEdit>(413)->maxLength(), 13);
  EXPECT_EQ(control<QLabel>(414)->text(), "13 characters, digits only");
  // A value that is too short keeps the page, its input and the focus on it.
  control<QLineEdit>(413)->setText("0950110");
  next();
  EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kWrongValueMessage}));
  EXPECT_EQ(wizard.CurrentPageShown(), TEanWizardModel::ValuePage);
  EXPECT_EQ(control<QLineEdit>(413)->text(), "0950110");
  // Asks the window for its own focus widget, which does not depend on the window being the active
  // one.
  EXPECT_EQ(wizard.focusWidget(), control<QLineEdit>(413));
  // A refused value must not leave a half-made row in the record.
  EXPECT_EQ(data->GetRowCount(), 0);
  control<QLineEdit>(413)->setText("0950110153000");
  next();
  EXPECT_EQ(wizard.CurrentPageShown(), TEanWizardModel::ElementsPage);
  ASSERT_EQ(control<QListWidget>(401)->count(), 1);
  EXPECT_EQ(control<QListWidget>(401)->item(0)->text(), "GTIN");

  // A prompted batch number.
  control<QPushButton>(402)->click();
  pick(Batch);
  next();
  // Choosing 412 leads to the prompt page in place of the value page.
  control<QRadioButton>(412)->click();
  next();
  ASSERT_EQ(wizard.CurrentPageShown(), TEanWizardModel::PromptPage);
  // The controls in 318 stay disabled until 306 is chosen, so the order of these steps matters.
  EXPECT_FALSE(control<QWidget>(318)->isEnabled());
  control<QRadioButton>(306)->click();
  EXPECT_TRUE(control<QWidget>(318)->isEnabled());
  control<QLineEdit>(315)->setText("Batch?");
  next();
  // The prompted batch has no value yet, so letters hold its place behind the fixed GTIN.
  EXPECT_EQ(control<QLineEdit>(407)->text(), "(01)0950110153000(10)AAAAAAAAAAAAAAAAAAAA");

  wizard.FinishButton()->click();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(wizard.result(), TEanWizardModel::kResultFinish);
  ASSERT_EQ(data->GetRowCount(), 2);
  EXPECT_EQ(data->Row(0)->AppID, GTIN);
  EXPECT_EQ(data->Row(0)->Var->DefaultValue.GetNarrow(), "0950110153000");
  EXPECT_EQ(data->Row(1)->Var->Prompt, "Batch?");
  EXPECT_EQ(data->Row(1)->Var->IncrementType, 1);
}

TEST_F(EanWizzardWindow, PrevOnTheListClosesWithOneAndCancelDropsTheRowBeingAdded) {
  wizard.show();
  pick(Batch);
  next();
  // Keeps the preset choice of a fixed value, which leads to the value page; Batch has no check
  // digit page in between.
  next();
  control<QLineEdit>(413)->setText("B1");
  next();
  control<QPushButton>(402)->click();
  ASSERT_EQ(wizard.CurrentPageShown(), TEanWizardModel::AppIDPage);
  wizard.CancelButton()->click();  // drops the new row only
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(wizard.CurrentPageShown(), TEanWizardModel::ElementsPage);
  EXPECT_EQ(control<QListWidget>(401)->count(), 1);
  // On the row list there is no earlier page, so Prev closes the window. The result differs from
  // that of Finish, but the finished row stays in the record.
  wizard.PrevButton()->click();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(wizard.result(), TWizzardFlow::kResultOk);
  EXPECT_EQ(data->GetRowCount(), 1);
}

// The Insert key in the row list starts a new row as Add does, and the Delete key deletes the
// selected row as Delete does, after its question.
TEST_F(EanWizzardWindow, InsertAndDeleteInTheRowListAddAndDeleteARow) {
  wizard.show();
  // Mouse and key events are sent only once the window is really on screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&wizard));
  pick(Batch);
  next();
  next();
  control<QLineEdit>(413)->setText("B1");
  next();
  // The same list pointer is used again after the page has changed and come back, so the wizard
  // must keep its controls alive between pages.
  QListWidget* rows = control<QListWidget>(401);
  ASSERT_EQ(rows->count(), 1);
  rows->setFocus();
  QTest::keyClick(rows, Qt::Key_Insert);
  EXPECT_EQ(wizard.CurrentPageShown(), TEanWizardModel::AppIDPage);
  wizard.CancelButton()->click();
  ASSERT_EQ(wizard.CurrentPageShown(), TEanWizardModel::ElementsPage);
  // Delete acts on the selected row, so the row is clicked first.
  QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, rows->visualItemRect(rows->item(0)).center());
  // The answer has to be in place before the key is pressed, because the question is asked while
  // the key is handled.
  answers[TEanWizardModel::kDeleteQuestion] = TEanWizardModel::kDeleteAnswer;
  rows->setFocus();
  QTest::keyClick(rows, Qt::Key_Delete);
  // The question is the only message expected; the row must then be gone from both the list and
  // the record.
  EXPECT_EQ(reportedIDs(), (std::vector<int>{TEanWizardModel::kDeleteQuestion}));
  EXPECT_EQ(rows->count(), 0);
  EXPECT_EQ(data->GetRowCount(), 0);
}

}  // namespace
