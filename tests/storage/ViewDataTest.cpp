// A document's data owning its label, and a view's data passing status texts and ruler updates on
// to its child frame.

#include "label/TLabel.h"
#include "storage/TCommonDocData.h"
#include "storage/TCommonViewData.h"
#include "support/ViewWindows.h"

#include <gtest/gtest.h>

namespace {

// Two globals hand a ready-made label over, SaveAsBinaryLabel for a label document and
// SaveAsStockLabel for a stock; the constructor's flag decides which one is looked at. Taking the
// label sets the global back to null, so a later document cannot take the same one.
TEST(DocumentData, AdoptsTheLabelHandedOverForItsKind) {
  auto* converted = new TLabel(false);
  SaveAsBinaryLabel = converted;
  // A stock leaves the label's hand-over alone and makes its own.
  TCommonDocData stock(true);
  EXPECT_NE(stock.GetLabel(), converted);
  EXPECT_TRUE(stock.GetLabel()->IsStock());
  EXPECT_EQ(SaveAsBinaryLabel, converted);
  TCommonDocData document(false);
  EXPECT_EQ(document.GetLabel(), converted);
  EXPECT_EQ(SaveAsBinaryLabel, nullptr);
}

// The inner block destroys the document data before the label is read again. DetachLabel leaves
// the data without a label, so the caller owns it from then on and has to delete it.
TEST(DocumentData, ALabelTakenOverOutlivesTheDocument) {
  TLabel* kept = nullptr;
  {
    auto* stockLabel = new TLabel(true);
    SaveAsStockLabel = stockLabel;
    TCommonDocData stock(true);
    EXPECT_EQ(stock.GetLabel(), stockLabel);
    EXPECT_EQ(SaveAsStockLabel, nullptr);
    kept = stock.DetachLabel();
    EXPECT_EQ(stock.GetLabel(), nullptr);
  }
  EXPECT_TRUE(kept->IsStock());
  delete kept;
}

// Calls made before SetChild are dropped and not kept for later, so the child still has an empty
// text and a range of 0 when it is attached. UpdateRulers takes the two ranges first and then the
// two positions: 10 and 3 reach the horizontal ruler, 20 and 4 the vertical one.
TEST(ViewData, IgnoresTextsAndRulersUntilItHasAChild) {
  TCommonDocData document(false);
  TCommonViewData viewData(&document);
  viewData.ShowInfo(QStringLiteral("early"));
  viewData.UpdateRulers(10, 20, 3, 4);
  viewData.InvalidateRulers();
  ChildFrame child;
  viewData.SetChild(&child);
  EXPECT_TRUE(child.info.isEmpty());
  EXPECT_EQ(child.horizontal.scroller->XRange, 0);
  viewData.ShowInfo(QStringLiteral("later"));
  viewData.ShowForm(QStringLiteral("form"));
  viewData.UpdateRulers(10, 20, 3, 4);
  EXPECT_EQ(child.info, QStringLiteral("later"));
  EXPECT_EQ(child.form, QStringLiteral("form"));
  EXPECT_EQ(child.horizontal.scroller->XRange, 10);
  EXPECT_EQ(child.horizontal.scroller->XPos, 3);
  EXPECT_EQ(child.vertical.scroller->YRange, 20);
  EXPECT_EQ(child.vertical.scroller->YPos, 4);
  EXPECT_EQ(viewData.GetLabel(), document.GetLabel());
}

// The last two calls have no expectation of their own; they must return without needing a label.
TEST(ViewData, WithoutADocumentThereIsNoLabel) {
  TCommonViewData viewData;
  EXPECT_EQ(viewData.GetLabel(true), nullptr);
  viewData.ViewResized();
  viewData.ChangePrinter();
}

}  // namespace
