#include "dialogs/ui/TAdvancedExport.h"

#include <QListWidget>

#include <gtest/gtest.h>

namespace {

TEST(TAdvancedExport, ListsTheNonEmptyNamesWithTheirDriverIndex) {
  TAdvancedExport dialog(nullptr);
  dialog.SetData({"First", "", "Third", "Fourth"}, 4);
  QListWidget* list = dialog.List();
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(1)->text(), "Third");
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

}  // namespace
