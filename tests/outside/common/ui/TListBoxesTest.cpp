// The common library's list and combo boxes and number edits: what they move to and from their
// transfer data and what they refuse.
#include "outside/common/ui/TListBoxes.h"
#include "outside/common/ui/TNumEdit.h"
#include "platform/TModule.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(CommonBoxes, TheComboBoxesKeepOrderAndSelectOnlyExactTexts) {
  TSortedComboBox sorted(nullptr, 346);
  EXPECT_EQ(sorted.AddString("pear", 3), 0);
  // Every call returns the index the new text landed on: "Apple" goes in front of "pear" at 0,
  // then "fig" between the two at 1.
  EXPECT_EQ(sorted.AddString("Apple", 1), 0);
  EXPECT_EQ(sorted.AddString("fig", 2), 1);
  sorted.setCurrentIndex(2);
  TComboBoxData data;
  sorted.Transfer(data, true);
  EXPECT_EQ(data.Strings, (std::vector<QString>{"Apple", "fig", "pear"}));
  EXPECT_EQ(data.GetSelItemData(), 3);

  TExactComboBox exact(nullptr, 347);
  exact.Transfer(data, false);
  EXPECT_EQ(exact.currentText(), "pear");
  // A text that differs only in letter case is no match, and the failed call also clears the
  // selection "pear" had.
  EXPECT_FALSE(exact.SelectExact("Fig"));
  EXPECT_EQ(exact.currentIndex(), -1);
  EXPECT_TRUE(exact.SelectExact("fig"));
}

TEST(CommonBoxes, ListBoxesCarryIdsAndSelections) {
  TIDListBox list(nullptr, 401);
  list.setSelectionMode(QAbstractItemView::MultiSelection);
  list.AddString("one", 11);
  list.AddString("two", 22);
  EXPECT_EQ(list.GetItemID(1), 22);
  // Index 2 is one past the last entry, which gives -1 as the id.
  EXPECT_EQ(list.GetItemID(2), -1);
  TListBoxData data;
  data.Strings = {"a", "b", "c"};
  // Index 7 lies beyond the three strings, so the box drops it and only 0 and 2 come back.
  data.SelIndices = {0, 2, 7};
  list.Transfer(data, false);
  TListBoxData back;
  list.Transfer(back, true);
  EXPECT_EQ(back.Strings, data.Strings);
  EXPECT_EQ(back.SelIndices, (std::vector<int>{0, 2}));

  TModule module;
  module.LoadText("7598\tAll characters\n7599\tNumeric\n");
  TTrComboBox texts(nullptr, 330, &module);
  texts.AddText(7599);
  texts.AddText(7598);
  texts.setCurrentIndex(1);
  EXPECT_EQ(texts.currentText(), "All characters");
  EXPECT_EQ(texts.GetSelTextId(), 7598);
}

TEST(NumberEdits, RefuseOtherKeysAndValuesOutsideTheLimits) {
  TNumEdit whole(nullptr, 318, 1, TNumEdit::kNoLimit);
  QSignalSpy changes(&whole, &TNumEdit::Changed);
  // The refused "x" emits nothing, which is why three keys give two signals.
  QTest::keyClicks(&whole, "1x2");
  EXPECT_EQ(whole.text(), "12");
  ASSERT_EQ(changes.size(), 2);
  EXPECT_EQ(changes[0][0].toInt(), TNumEdit::kChangeNotification);
  double value = -5;
  ASSERT_TRUE(whole.GetValue(value));
  EXPECT_EQ(value, 12);
  whole.setText("0");
  // 0 is below the minimum of 1. A refused read leaves the caller's variable alone, so it still
  // holds 12.
  EXPECT_FALSE(whole.GetValue(value));
  EXPECT_EQ(value, 12);

  TExNumEdit decimals(nullptr, 319, TNumEdit::kNoLimit, 10, 2);
  decimals.SetValue(2.5);
  ASSERT_TRUE(decimals.GetValue(value));
  EXPECT_DOUBLE_EQ(value, 2.5);
  // The upper limit of 10 shows when the value is read back, not as a failure here.
  decimals.SetValue(12);
  EXPECT_FALSE(decimals.GetValue(value));
}

}  // namespace
