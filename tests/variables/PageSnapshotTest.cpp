// Page slots of a variable and the snapshots of them: every copy is deep, so a snapshot does not
// follow later changes of the variable, and putting one back restores values, counts, pictures
// and the pictures' own page values.
#include "variables/TDatePicture.h"
#include "variables/TTimePicture.h"
#include "variables/TVar.h"

#include <gtest/gtest.h>

namespace {

// Casting to a reference makes a wrong kind of picture throw std::bad_cast, so a test stops there
// and does not read a Day that is not present.
TDatePicture& datePicture(TVar& var) { return dynamic_cast<TDatePicture&>(*var.InputPicture); }

// A variable with a date picture and n positions; position i holds value "v<i>", count i and day
// i + 1, and position 1 a picture.
std::unique_ptr<TVar> pageOf(int n) {
  auto var = std::make_unique<TVar>(nullptr, 1);
  var->Set_PictureType(PictureDate);
  var->InputPicture->Picture = QStringLiteral("DD.MM.YYYY");
  // The argument is the highest index, not the number of slots: pageOf(2) fills positions 0, 1 and
  // 2, and the loop below therefore runs up to and including n.
  var->SetupPageValues(n);
  for (int i = 0; i <= n; ++i) {
    var->CurrentValue = TVoraContents(QByteArray("v") + QByteArray::number(i));
    var->CurrentCount = i;
    datePicture(*var).Day = i + 1;
    var->CurrentDib = i == 1 ? std::make_unique<TDib>(4, 2, 24) : nullptr;
    // PutValue files the current value, count, picture and the date picture's own part under index
    // i, so all four have to be set before it. A field set afterwards would land in the next
    // position.
    var->PutValue(i);
  }
  return var;
}

void expectPosition(TVar& var, int i) {
  SCOPED_TRACE(testing::Message() << "position " << i);
  // GetValue loads the slot into the current fields, which the expectations then read. Whatever
  // was current before is overwritten.
  var.GetValue(i);
  EXPECT_EQ(var.CurrentValue.GetNarrow(), QByteArray("v") + QByteArray::number(i));
  EXPECT_EQ(var.CurrentCount, i);
  EXPECT_EQ(datePicture(var).Day, i + 1);
  EXPECT_EQ(var.CurrentDib != nullptr, i == 1);
}

}  // namespace

TEST(PageSlots, SlotsHoldValueCountPictureAndThePicturesPart) {
  for (int n : {0, 1, 4}) {
    SCOPED_TRACE(testing::Message() << n << " positions");
    auto var = pageOf(n);
    EXPECT_EQ(var->nPageValues, n);
    EXPECT_EQ(var->PageValues.size(), static_cast<size_t>(n) + 1);
    EXPECT_EQ(var->InputPicture->nPageValues, n);
    // Slots are read in the reverse order of filling, so the expected values cannot come from
    // stepping on in the order in which they were written.
    for (int i = n; i >= 0; --i)
      expectPosition(*var, i);
  }
}

TEST(PageSlots, AnIndexOutsideTheSlotsChangesNothing) {
  auto var = pageOf(2);
  var->CurrentValue = TVoraContents("kept");
  // With pageOf(2) the highest index is 2, so 3 is the first one past the end and -1 the first
  // before the start.
  var->PutValue(3);
  var->GetValue(-1);
  var->GetValue(3);
  EXPECT_EQ(var->CurrentValue.GetNarrow(), "kept");
  TVoraContents out("untouched");
  // This form writes to the caller's contents and not to the current value. An index outside the
  // slots leaves those contents as they were.
  var->GetValue(5, out);
  EXPECT_EQ(out.GetNarrow(), "untouched");
  var->GetValue(2, out);
  EXPECT_EQ(out.GetNarrow(), "v2");
}

TEST(PageSlots, ThePictureOfASlotIsACopy) {
  auto var = pageOf(2);
  var->GetValue(1);
  ASSERT_TRUE(var->CurrentDib);
  var->CurrentDib->Bits()[0] = 0x12;
  var->GetValue(1);
  // Slot 1 was loaded again after the byte was changed. If GetValue handed out the slot's own
  // picture, the 0x12 would still be there.
  EXPECT_NE(var->CurrentDib->Bits()[0], 0x12);
  var->ClearPageDibs();
  // The test does not reset the picture loaded above itself, yet after the clear even a new
  // PutValue leaves slot 1 without one.
  var->PutValue(1);
  var->GetValue(1);
  EXPECT_FALSE(var->CurrentDib);
}

TEST(PageSlots, ValueOnPageLeavesTheCurrentValueAsItWas) {
  TVar var(nullptr, 1);
  var.Prefix = TVoraContents("#");
  var.SetupPageValues(3);
  var.CurrentValue = TVoraContents("v2");
  var.CurrentCount = 2;
  var.PutValue(2);
  var.CurrentValue = TVoraContents("current");
  var.CurrentCount = 17;
  TVoraContents out;
  // The result 0 means success, and out gets the slot's value with the prefix in front: "#" and
  // "v2" give "#v2". The different current value and the count 17 show that reading another page
  // does not load its slot.
  EXPECT_EQ(var.GetCurrValueOnPage(2, out), 0);
  EXPECT_EQ(out.GetNarrow(), "#v2");
  EXPECT_EQ(var.CurrentValue.GetNarrow(), "current");
  EXPECT_EQ(var.CurrentCount, 17);
}

TEST(PageSnapshots, AnEmptySnapshotHasNothing) {
  const TVarValue empty;
  EXPECT_EQ(empty.nPageValues, 0);
  EXPECT_TRUE(empty.PageValues.empty());
  EXPECT_TRUE(empty.PageCounts.empty());
  EXPECT_TRUE(empty.PageDibs.empty());
  EXPECT_FALSE(empty.InputPicture);
  EXPECT_FALSE(empty.OutputPicture);
  const TVarValue copy(empty);
  EXPECT_TRUE(copy.PageValues.empty());
  EXPECT_TRUE(copy == empty);
}

TEST(PageSnapshots, ASnapshotOfOnePositionHoldsOneSlot) {
  auto var = pageOf(0);
  TVarValue snapshot;
  snapshot.GetValuesFromVar(*var);
  // An empty snapshot has nPageValues 0 as well, since the field holds the highest index. The one
  // entry in PageValues tells the two apart.
  EXPECT_EQ(snapshot.nPageValues, 0);
  EXPECT_EQ(snapshot.PageValues.size(), 1u);
  EXPECT_EQ(snapshot.PageCounts.size(), 1u);
  // Position 0 has no picture, so the list of pictures may be empty or hold one null entry.
  EXPECT_LE(snapshot.PageDibs.size(), 1u);
  EXPECT_EQ(snapshot.PageValues[0].GetNarrow(), "v0");
}

TEST(PageSnapshots, LaterChangesOfTheVariableLeaveTheSnapshot) {
  auto var = pageOf(3);
  var->StorePageVarValues();
  for (int i = 0; i <= 3; ++i) {
    // None of these values fits a position: "changed" is not "v0" to "v3", 99 is not a count from
    // 0 to 3, and 31 is not a day from 1 to 4. A slot the fetch missed would show up.
    var->CurrentValue = TVoraContents("changed");
    var->CurrentCount = 99;
    datePicture(*var).Day = 31;
    var->CurrentDib.reset();
    var->PutValue(i);
  }
  var->FetchPageVarValues(0);
  for (int i = 0; i <= 3; ++i)
    expectPosition(*var, i);

  // A second fetch is a copy of its own: changing what the first gave leaves the snapshot.
  var->GetValue(2);
  var->CurrentValue = TVoraContents("again");
  var->PutValue(2);
  datePicture(*var).Day = 30;
  // The variable's PutValue ran before the day became 30, so the day is written to the picture's
  // own slot here. Otherwise the second fetch would not be tested against a changed picture part.
  datePicture(*var).PutValue(2);
  var->FetchPageVarValues(0);
  expectPosition(*var, 2);
}

TEST(PageSnapshots, FetchingGivesThePicturesOfTheSnapshotsType) {
  auto var = pageOf(2);
  var->OutputPicture->Picture = QStringLiteral("YYYY-MM-DD");
  var->StorePageVarValues();
  // The variable now has time pictures, so copying the picture texts back is not enough: the fetch
  // has to bring back pictures of the date kind.
  var->Set_PictureType(PictureTime);
  var->InputPicture->Picture = QStringLiteral("HH:MM");
  var->FetchPageVarValues(0);
  // A wrong type ends the test here, before expectPosition casts the input picture to a date
  // picture.
  ASSERT_EQ(var->InputPicture->Type, PictureDate);
  ASSERT_EQ(var->OutputPicture->Type, PictureDate);
  EXPECT_TRUE(dynamic_cast<TDatePicture*>(var->InputPicture.get()));
  EXPECT_TRUE(dynamic_cast<TDatePicture*>(var->OutputPicture.get()));
  EXPECT_EQ(var->InputPicture->Picture, QStringLiteral("DD.MM.YYYY"));
  EXPECT_EQ(var->OutputPicture->Picture, QStringLiteral("YYYY-MM-DD"));
  expectPosition(*var, 1);
}

TEST(PageSnapshots, OneSnapshotPerStoreUntilCleared) {
  auto var = pageOf(1);
  var->StorePageVarValues();
  var->CurrentValue = TVoraContents("page 2");
  var->PutValue(0);
  // The second store adds a snapshot and leaves the first alone, so index 0 gives "v0" and index 1
  // gives "page 2".
  var->StorePageVarValues();
  ASSERT_EQ(var->GetPageVarValueCount(), 2);
  var->FetchPageVarValues(0);
  var->GetValue(0);
  EXPECT_EQ(var->CurrentValue.GetNarrow(), "v0");
  var->FetchPageVarValues(1);
  var->GetValue(0);
  EXPECT_EQ(var->CurrentValue.GetNarrow(), "page 2");
  // Only indexes 0 and 1 exist. The call just has to return; no expectation is made about the
  // values after it.
  var->FetchPageVarValues(5);
  var->ClearPageVarValues();
  EXPECT_EQ(var->GetPageVarValueCount(), 0);
}

TEST(PageSnapshots, ACopiedSnapshotOwnsItsOwnPictures) {
  auto var = pageOf(2);
  TVarValue snapshot;
  snapshot.GetValuesFromVar(*var);
  const TVarValue copy(snapshot);
  snapshot.PageValues[1] = TVoraContents("changed");
  // Position 1 is the one to which pageOf gives a picture, so this is the entry that can be
  // dereferenced.
  snapshot.PageDibs[1]->Bits()[0] = 0x34;
  snapshot.InputPicture->Picture = QStringLiteral("YY");
  EXPECT_EQ(copy.PageValues[1].GetNarrow(), "v1");
  EXPECT_NE(copy.PageDibs[1]->Bits()[0], 0x34);
  EXPECT_EQ(copy.InputPicture->Picture, QStringLiteral("DD.MM.YYYY"));
  EXPECT_TRUE(dynamic_cast<const TDatePicture*>(copy.InputPicture.get()));
}
