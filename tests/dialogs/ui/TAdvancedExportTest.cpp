/*
 * Checks the dialog that offers named export variants, first on its own and then through
 * WidgetLabelDialogs. SetData fills the list without the empty names, and each line carries the
 * index its name had, which GetValueIndex returns after accept. ExportVariantDialog blocks while
 * the dialog is open, so WhenShown must queue the answer before that call.
 */
#include "dialogs/ui/TAdvancedExport.h"
#include "dialogs/ui/WidgetLabelDialogs.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {

TEST(TAdvancedExport, ListsTheNonEmptyNamesWithTheirDriverIndex) {
  TAdvancedExport dialog(nullptr);
  dialog.SetData({"First", "", "Third", "Fourth"}, 4);
  QListWidget* list = dialog.List();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), "Third");
  // Third sits on row 1 but keeps index 2, because the empty name at index 1 has no line.
  EXPECT_EQ(list->item(1)->data(Qt::UserRole).toInt(), 2);

  dialog.accept();  // nothing selected: refused
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_EQ(dialog.GetValueIndex(), 0);

  list->setCurrentRow(2);
  dialog.accept();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.GetValueIndex(), 3);
}

TEST(TAdvancedExport, SetDataTakesOnlyTheCountGiven) {
  TAdvancedExport dialog(nullptr);
  dialog.SetData({"A", "B", "C"}, 1);
  EXPECT_EQ(dialog.List()->count(), 1);
}

// Runs act on the variant dialog once it is shown modally.
void WhenShown(std::function<void(TAdvancedExport&)> act) {
  // The timer fires inside the modal loop; if the dialog is not active yet, the action is queued
  // again.
  QTimer::singleShot(0, [act] {
    if (auto* dialog = qobject_cast<TAdvancedExport*>(QApplication::activeModalWidget()))
      act(*dialog);
    else
      WhenShown(act);
  });
}

// The installed dialogs run it for an export to form: the variant picked with the keys, or none
// after Escape.
TEST(TAdvancedExport, TheInstalledDialogsGiveTheVariantPickedOrCancel) {
  WidgetLabelDialogs dialogs;
  const std::array<QByteArray, 8> names{"Flash memory", "Memory card"};
  int chosen = -1;
  WhenShown([](TAdvancedExport& dialog) {
    dialog.List()->setFocus();
    QTest::keyClick(dialog.List(), Qt::Key_Down);
    QTest::keyClick(dialog.List(), Qt::Key_Down);
    QTest::keyClick(&dialog, Qt::Key_Return);
  });
  EXPECT_TRUE(dialogs.ExportVariantDialog(0, names, 2, chosen));
  EXPECT_EQ(chosen, 1);

  // Reset, so that a value still at -1 shows that cancelling writes nothing.
  chosen = -1;
  WhenShown([](TAdvancedExport& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); });
  EXPECT_FALSE(dialogs.ExportVariantDialog(0, names, 2, chosen));
  EXPECT_EQ(chosen, -1);
}

}  // namespace
