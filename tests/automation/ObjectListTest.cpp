// A label's objects as a client walks them: IObjectList through ILabel.Objects, each object under
// the interface of its kind, the shapes' own members, refused puts and interfaces whose object the
// designer deleted.
#include "support/AutomationCalls.h"
#include "support/BarcodeLabel.h"

#include "automation/IBarcode.h"
#include "automation/ICurvedText.h"
#include "automation/IGraphics.h"
#include "automation/IObject.h"
#include "automation/IParagraph.h"
#include "automation/IRTFText.h"
#include "automation/IRectangle.h"
#include "automation/IText.h"
#include "core/TSilentError.h"
#include "objects/TGraphics.h"
#include "objects/TOleObject.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"

#include <typeindex>

namespace {

using namespace automationcalls;

// Walks a label's objects through the automation list and checks what each interface answers,
// stores or refuses. Tests put objects on the label with place or add, fetch the matching
// interface with served, then read and write members by name. Writes reach the model object
// itself, so a test can compare the interface with the object, the undo count and the shared
// SilentError. BarcodeEngine is the first base, so it is constructed before the fixture and
// destroyed after it.
class ObjectList : private BarcodeEngine, public ObjectFixture {
protected:
  template <typename T, typename... Args>
  T* place(Args&&... args) {
    // The object is built for this label with a fresh number and then attached. Callers get a
    // plain pointer to use, not to delete.
    auto* object = new T(&label, label.IncObjectCount(), std::forward<Args>(args)...);
    label.AttachObject(object);
    return object;
  }
  AutoObjectPtr objects() { return Get(label.GetUnknown(), "Objects").ToObject(); }
  AutoObjectPtr item(int index) { return Invoke(objects(), "Item", AutoCallKind::Method, {Long(index)}).ToObject(); }
  // The interface the list hands out for the object.
  AutoObjectPtr served(const TObject& object) {
    // Objects are matched by ID, so their position in the list does not matter. The loop starts at
    // one because Item also answers the first object for index 0. An object that is not found
    // gives null, which callers must check before use.
    const int count = Get(objects(), "Count").ToLong();
    for (int index = 1; index <= count; ++index) {
      AutoObjectPtr candidate = item(index);
      if (Get(candidate, "ID") == Long(object.ID))
        return candidate;
    }
    return nullptr;
  }
};

TEST_F(ObjectList, EachKindComesUnderItsInterface) {
  struct Case {
    TObject* object;
    std::type_index interface;
  };
  // All eleven objects stand on one label, placed in row order. The checks after the loop pick
  // rows 1, 5, 6 and 10 by position, so a row inserted before them shifts what they test.
  const Case cases[] = {
      {place<TText>(), typeid(IText)},
      {place<TRectangle>(0, 0, 2000, 1000, false, false, false), typeid(IRectangle)},
      {place<TRectangle>(0, 0, 2000, 0, true, false, false), typeid(IRectangle)},
      {place<TRectangle>(0, 0, 2000, 1000, false, true, false), typeid(IRectangle)},
      {place<TRectangle>(0, 0, 2000, 1000, false, false, true), typeid(IRectangle)},
      {place<TGraphics>(), typeid(IGraphics)},
      {place<TBarcode>(), typeid(IBarcode)},
      {place<TParagraph>(), typeid(IParagraph)},
      {place<TRTFText>(), typeid(IRTFText)},
      {place<TCurvedText>(), typeid(ICurvedText)},
      {place<TOleObject>(), typeid(IObject)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object->Get_Kind());
    const AutoObjectPtr object = served(*c.object);
    ASSERT_TRUE(object);
    // Applied to a reference, typeid gives the class of the object behind it; applied to the smart
    // pointer, it would give only the pointer's type.
    const auto& target = *object;
    EXPECT_EQ(std::type_index(typeid(target)), c.interface);
    EXPECT_EQ(Get(object, "Kind"), Long(c.object->Get_Kind()));
  }
  // Three interfaces use the number 24 for different members, so a number means something only
  // together with its interface.
  EXPECT_EQ(served(*cases[1].object)->GetIDOfName(QStringLiteral("ThicknessX")), 24);
  EXPECT_EQ(served(*cases[5].object)->GetIDOfName(QStringLiteral("FileName")), 24);
  EXPECT_EQ(served(*cases[6].object)->GetIDOfName(QStringLiteral("Contents")), 24);
  EXPECT_FALSE(served(*cases[10].object)->GetIDOfName(QStringLiteral("Contents"))) << "an OLE object has IObject's only";
}

TEST_F(ObjectList, ItemCountsFromOneAndEndsWithTheList) {
  // This has to come before the first add, while the list is still empty.
  EXPECT_TRUE(Invoke(objects(), "Item", AutoCallKind::Method, {Long(1)}).IsEmpty()) << "no objects";
  add(TObject::KindText, "Small", TLRect(0, 0, 100, 100));
  add(TObject::KindText, "Large", TLRect(0, 0, 1000, 1000));
  const AutoObjectPtr list = objects();
  EXPECT_EQ(Get(list, "Count"), Long(2));
  // Indexes below one fall back to the first object, while an index past the end answers empty;
  // the two ends behave differently.
  for (const int index : {-5, 0, 1})
    EXPECT_EQ(Get(item(index), "Name"), AutoVariant(QStringLiteral("Small"))) << index;
  EXPECT_EQ(Get(item(2), "Name"), AutoVariant(QStringLiteral("Large")));
  EXPECT_TRUE(Invoke(list, "Item", AutoCallKind::Method, {Long(3)}).IsEmpty());
}

TEST_F(ObjectList, ARoundedRectangleKeepsItsRadiusWithinItsSides) {
  TRectangle* shape = place<TRectangle>(0, 0, 2000, 1000, false, false, false);
  const AutoObjectPtr object = served(*shape);
  Put(object, "IsRounded", Long(-1));
  // The sides are 2000 and 1000, so a radius of 5000 is cut to the shorter side, 1000. The put of
  // -1 to IsRounded reads back as 1.
  Put(object, "Radius", Long(5000));
  EXPECT_EQ(Get(object, "Radius"), Long(1000));
  EXPECT_EQ(Get(object, "IsRounded"), Long(1));
}

// Values the drawing cannot use are refused: nothing is stored, no undo step is recorded, no
// automation error is raised, and ErrorID tells why.
TEST_F(ObjectList, PutsBeyondWhatTheDrawingTakesAreRefused) {
  TRectangle* shape = place<TRectangle>(0, 0, 2000, 1000, false, false, false);
  TText* text = place<TText>();
  struct Case {
    const char* name;
    TObject* object;
    const char* member;
    qint32 refused;
    qint32 taken;
  };
  // Most refused values lie just outside the range: AnchorPoint takes 8 but not 9. FillStyle takes
  // the single bits 4 and 1024, but not 6, which is 4 and 2 together. With two objects on the
  // label ZOrder takes 1 and refuses 2, so placing a third object could make that row fail.
  const Case cases[] = {
      {"UnknownLineStyle", shape, "LineStyle", 99, 32},
      {"NegativeLineStyle", shape, "LineStyle", -1, 0},
      {"TwoFillBits", shape, "FillStyle", 6, 4},
      {"FillBeyondTheLast", shape, "FillStyle", 2048, 1024},
      {"QuarterTurnFour", shape, "Rotation", 4, 1},
      {"NegativeTurn", text, "Rotation", -1, 3},
      {"AnchorNine", shape, "AnchorPoint", 9, 8},
      {"PageTwoOfOne", shape, "PageNumber", 2, 1},
      {"PageZero", shape, "PageNumber", 0, 1},
      {"ZOrderPastTheObjects", shape, "ZOrder", 2, 1},
      {"JustificationFour", text, "Justification", 4, 3},
      {"NegativeJustification", text, "Justification", -1, 0},
      {"HugeScale", text, "ScaleFactor", 100'001, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const AutoObjectPtr object = served(*c.object);
    // Read afresh in each round, because a taken value stays: the second LineStyle row starts from
    // the 32 the first one left.
    const AutoVariant before = Get(object, c.member);
    const int undo = label.GetUndoCount();
    // SilentError is shared and keeps its last code, so it is cleared before each put. Without the
    // second clearing, the refusal would still show after the value that is taken.
    SilentError = {};
    EXPECT_NO_THROW(Put(object, c.member, Long(c.refused)));
    EXPECT_EQ(Get(object, c.member), before);
    EXPECT_EQ(label.GetUndoCount(), undo);
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
    SilentError = {};
    Put(object, c.member, Long(c.taken));
    EXPECT_EQ(Get(object, c.member), Long(c.taken));
    EXPECT_EQ(SilentError.nErrorID, 0);
  }
}

// An interface whose object the designer deleted answers the empty value and reaches nothing.
TEST_F(ObjectList, AnInterfaceOfADeletedObjectAnswersEmpty) {
  TRectangle* shape = place<TRectangle>(0, 0, 2000, 1000, false, false, false);
  const AutoObjectPtr object = served(*shape);
  // Both interfaces are fetched while the shape exists, because the test is about those a client
  // already holds.
  const AutoObjectPtr list = objects();
  EXPECT_EQ(Get(object, "Width"), Long(2000));
  // The shape pointer must not be used after this; the checks below go through the interface
  // alone.
  label.DetachObject(shape, true);
  EXPECT_TRUE(Get(object, "Width").IsEmpty());
  EXPECT_TRUE(Get(object, "Name").IsEmpty());
  EXPECT_NO_THROW(Put(object, "LineStyle", Long(32)));
  EXPECT_TRUE(Invoke(object, "Move", AutoCallKind::Method, {Long(1), Long(2)}).IsEmpty());
  // This call goes straight to Dispatch with a member number, past the lookup by name. The value
  // travels as a named argument under kAutoPutValueId, with no positional ones.
  AutoCall outside{{}, {{kAutoPutValueId, Long(5)}}};
  EXPECT_TRUE(object->Dispatch(26, kAutoInvokePut, outside).IsEmpty()) << "an outside client's call too";
  EXPECT_EQ(Get(list, "Count"), Long(0)) << "the list follows the label";
}

// The face name has room for 31 characters. (On a label, a face the printer lacks gives way to one it
// has; a text of no label keeps what was put.)
TEST_F(ObjectList, AFontNameIsCutAtItsThirtyFirstCharacter) {
  TText text(nullptr, 1);
  // Declared after the text, so the interface is released before the text goes out of scope.
  const AutoObjectPtr object = text.GetUnknown();
  // Forty characters go in and 31 come back. The letter takes two bytes in UTF-8, so a limit
  // counted in such bytes would show up as a shorter name.
  Put(object, "FontName", AutoVariant(QString(40, QChar(u'\u00e9'))));
  EXPECT_EQ(Get(object, "FontName"), AutoVariant(QString(31, QChar(u'\u00e9'))));
}

TEST_F(ObjectList, StyleBytesKeepWhatWasPut) {
  const AutoObjectPtr object = served(*place<TText>());
  // IsItalic keeps the low byte of what is put: -1 becomes 255 and 256 becomes 0.
  const std::pair<int, int> cases[] = {{1, 1}, {-1, 255}, {256, 0}, {0, 0}};
  for (const auto& [put, read] : cases) {
    Put(object, "IsItalic", Long(put));
    EXPECT_EQ(Get(object, "IsItalic"), Long(read)) << put;
  }
  // IsBold differs from IsItalic: the same -1 reads back as 1, not 255.
  Put(object, "IsBold", Long(-1));
  EXPECT_EQ(Get(object, "IsBold"), Long(1));
}

}  // namespace
