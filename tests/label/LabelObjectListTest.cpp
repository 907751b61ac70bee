// The label's objects by size and in drawing order: attaching, detaching, loading in saved order,
// and moving the selection up and down the drawing order.
#include "label/TLabel.h"
#include "objects/TObject.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ObjectList : public ::testing::Test {
protected:
  TObject* add(int id, const TLRect& rect, int zOrder = -1, bool byOrder = false) {
    // The rectangle and the place are set before attaching, because AttachObject files the object
    // by both. A place of -1 puts it on top, so plain calls draw in the order they are made.
    auto* object = new TObject(&label, id);
    object->Rect = rect;
    object->ZOrder = zOrder;
    label.AttachObject(object, byOrder);
    return object;
  }
  // Four 10 x 10 objects A, B, C, D drawn in that order, with the letters of `selected` selected.
  void drawingOrderABCD(const std::string& selected) {
    for (char letter : std::string("ABCD")) {
      // The letter's character code serves as the ID, which drawingOrder turns back into a letter.
      TObject* object = add(letter, TLRect(0, 0, 10, 10));
      if (selected.find(letter) != std::string::npos)
        label.Select(object, true);
    }
  }
  std::string drawingOrder() const {
    std::string letters;
    for (const TObject* object : label.GetZOrder()) {
      letters += static_cast<char>(object->ID);
      // Besides collecting letters this checks that each object's stored ZOrder equals its
      // position. The letter is already appended, hence the minus one.
      EXPECT_EQ(object->ZOrder, static_cast<int>(letters.size()) - 1);
    }
    return letters;
  }
  std::vector<int> ids(const std::vector<TObject*>& list) const {
    std::vector<int> result;
    for (const TObject* object : list)
      result.push_back(object->ID);
    return result;
  }

  TLabel label;
};

TEST_F(ObjectList, SmallerAreasFirstThenSmallerNumbers) {
  // Objects 3 and 1 both have an area of 100, so the lower ID goes first; object 2 with 400 comes
  // last. The drawing order ignores area and follows the calls.
  add(3, TLRect(0, 0, 10, 10));
  add(1, TLRect(0, 0, 5, 20));
  add(2, TLRect(0, 0, 20, 20));
  EXPECT_EQ(ids(label.GetObjects()), (std::vector<int>{1, 3, 2}));
  EXPECT_EQ(ids(label.GetZOrder()), (std::vector<int>{3, 1, 2}));
}

TEST_F(ObjectList, AreasBeyondThirtyTwoBitsKeepTheirOrder) {
  add(1, TLRect(0, 0, 70000, 70000));  // 4.9e9 label units
  // The areas are 4.9e9 and 3.6e9. Cut to 32 unsigned bits the first would become about 0.6e9 and
  // wrongly stand before the second.
  add(2, TLRect(0, 0, 60000, 60000));
  add(3, TLRect(0, 0, 10, 10));
  EXPECT_EQ(ids(label.GetObjects()), (std::vector<int>{3, 2, 1}));
}

TEST_F(ObjectList, ObjectResizedWhileAttachedIsStillDeleted) {
  TObject* small = add(1, TLRect(0, 0, 10, 10));
  TObject* grows = add(2, TLRect(0, 0, 20, 20));
  add(3, TLRect(0, 0, 30, 30));
  label.Select(grows, true);
  // The list is not sorted again when a rectangle changes, so a search by the new area would look
  // in the wrong place. Detaching must still find the object and drop it from all three lists. The
  // pointer is dead after that, as true asks for deletion.
  grows->Rect = TLRect(0, 0, 1, 1);  // now the smallest, though it stands second
  label.DetachObject(grows, true);
  EXPECT_EQ(ids(label.GetObjects()), (std::vector<int>{1, 3}));
  EXPECT_EQ(ids(label.GetZOrder()), (std::vector<int>{1, 3}));
  EXPECT_TRUE(label.GetSelectedObjects().empty());
  EXPECT_EQ(small->ZOrder, 0);
}

TEST_F(ObjectList, DetachedAndResizedObjectReturnsToItsDrawingPlace) {
  add(1, TLRect(0, 0, 10, 10));
  TObject* middle = add(2, TLRect(0, 0, 20, 20));
  add(3, TLRect(0, 0, 30, 30));
  // With false the object survives and keeps its ZOrder of 1, which is what brings it back between
  // the others. Its place by area is worked out anew: 10000 is now the largest.
  label.DetachObject(middle, false);
  EXPECT_EQ(middle->ZOrder, 1);
  middle->Rect = TLRect(0, 0, 100, 100);
  label.AttachObject(middle);
  EXPECT_EQ(ids(label.GetZOrder()), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ids(label.GetObjects()), (std::vector<int>{1, 3, 2}));
}

TEST_F(ObjectList, OutOfRangeZOrderGoesOnTop) {
  add(1, TLRect(0, 0, 10, 10));
  // Place 0 is valid and goes below object 1, while -1 and 99 are outside the list and go on top.
  // All places are then renumbered to match the positions.
  add(2, TLRect(0, 0, 10, 10), 0);
  add(3, TLRect(0, 0, 10, 10), 99);
  EXPECT_EQ(ids(label.GetZOrder()), (std::vector<int>{2, 1, 3}));
  for (size_t i = 0; i < label.GetZOrder().size(); ++i)
    EXPECT_EQ(label.GetZOrder()[i]->ZOrder, static_cast<int>(i));
}

TEST_F(ObjectList, LoadingPlacesObjectsByTheirSavedIndex) {
  // Index 2 arrives while the list is still empty. Index 0 then goes below it and index 1 between
  // the two, so the saved order comes out although the objects arrive in another.
  add(1, TLRect(0, 0, 10, 10), 2, true);
  add(2, TLRect(0, 0, 10, 10), 0, true);
  add(3, TLRect(0, 0, 10, 10), 1, true);
  EXPECT_EQ(ids(label.GetZOrder()), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(label.GetZOrder()[2]->ZOrder, 2);
}

TEST_F(ObjectList, SelectedObjectsJoinTheSelectionInOrder) {
  auto* big = new TObject(&label, 1);
  big->Rect = TLRect(0, 0, 50, 50);
  // The state is set before attaching, and AttachObject alone puts the object into the selection.
  // That list too is ordered by area: 25 comes before 2500, though it was attached later.
  big->SelState = TObject::Selected;
  label.AttachObject(big);
  auto* small = new TObject(&label, 2);
  small->Rect = TLRect(0, 0, 5, 5);
  small->SelState = TObject::Selected;
  label.AttachObject(small);
  EXPECT_EQ(ids(label.GetSelectedObjects()), (std::vector<int>{2, 1}));
}

struct ZOrderCase {
  const char* name;
  const char* selected;
  void (TLabel::*operation)();
  const char* expected;
};

class ZOrder : public ObjectList, public ::testing::WithParamInterface<ZOrderCase> {};

TEST_P(ZOrder, MovesTheSelectionInTheDrawingOrder) {
  // For ForwardOne with A and C, C passes D and A passes B, giving BADC. With B and D, D is
  // already on top and stays, and B passes C. A selected block at the end of the order does not
  // move or change places within itself. ToFront and ToBack keep the selected objects in their
  // order among themselves.
  drawingOrderABCD(GetParam().selected);
  (label.*GetParam().operation)();
  EXPECT_EQ(drawingOrder(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ZOrder,
                         ::testing::Values(ZOrderCase{"ToFront", "BC", &TLabel::ToFront, "ADBC"},
                                           ZOrderCase{"ToBack", "AD", &TLabel::ToBack, "ADBC"},
                                           ZOrderCase{"ForwardOneTopBlockStays", "BCD", &TLabel::ForwardOne, "ABCD"},
                                           ZOrderCase{"ForwardOneEach", "AC", &TLabel::ForwardOne, "BADC"},
                                           ZOrderCase{"ForwardOneApart", "BD", &TLabel::ForwardOne, "ACBD"},
                                           ZOrderCase{"BackOne", "AC", &TLabel::BackOne, "ACBD"},
                                           ZOrderCase{"BackOneBottomBlockStays", "AB", &TLabel::BackOne, "ABCD"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ObjectList, InverseAreasAloneCannotMove) {
  drawingOrderABCD("C");
  // Position 2 is C, the only selected object. With nothing but an inverse area selected there is
  // nothing to move, and the two calls leave the order alone.
  label.GetZOrder()[2]->Kind = TObject::KindInverse;
  EXPECT_FALSE(label.CanZOrder());
  label.ForwardOne();
  label.BackOne();
  EXPECT_EQ(drawingOrder(), "ABCD");
}

}  // namespace
