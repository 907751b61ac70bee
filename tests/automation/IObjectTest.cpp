/*
 * Reads, puts and calls the members that label objects share and checks the object, the label's
 * undo count and the recorded error after each step. Calls go by name through small helpers,
 * except where a test plays an outside client and dispatches by member ID. A refused value does
 * not throw: it is recorded in the global SilentError, which keeps it until something clears it,
 * so tests that expect several refusals reset it in between.
 */
#include "support/ObjectAutomation.h"
#include "support/ObjectFixture.h"

#include "automation/IObject.h"
#include "core/TSilentError.h"
#include "variables/TVar.h"

#include <limits>
#include <string>

namespace {

using objectautomation::Get;
using objectautomation::Put;

class IObjectMembers : public ObjectFixture {
protected:
  AutoVariant get(TObject& object, const char* name) { return Get(object, name); }
  void put(TObject& object, const char* name, AutoVariant value) { Put(object, name, std::move(value)); }
  void call(TObject& object, const char* name, qint32 a, qint32 b) {
    objectautomation::Call(object, name, {AutoVariant(a), AutoVariant(b)});
  }
};

TEST_F(IObjectMembers, AnyNonZeroSelectedSelects) {
  TObject* object = add(TObject::KindText, "T");
  put(*object, "Selected", qint32(2));
  EXPECT_TRUE(object->IsSelected());
  EXPECT_EQ(label.GetSelectedObjects().size(), 1u);
  EXPECT_EQ(get(*object, "selected"), AutoVariant(qint32(1))) << "flags go out as longs";
  // Selecting is not an edit, so it leaves nothing to undo.
  EXPECT_EQ(label.GetUndoCount(), 0);
}

TEST_F(IObjectMembers, AnUnknownFormatReadsAsTheDefault) {
  TObject* object = add(TObject::KindText, "T");
  put(*object, "FormatID", qint32(4711));
  // The unknown number reads as format 0, yet the put still counts as one step in the undo list.
  EXPECT_EQ(get(*object, "FormatID"), AutoVariant(qint32(0)));
  EXPECT_EQ(label.GetUndoCount(), 1);
}

TEST_F(IObjectMembers, AnAnchorPointOutsideTheGridIsRefused) {
  TObject* object = add(TObject::KindText, "T");
  // The grid has nine points, 0 to 8, so 8 is the last one accepted and 9 the first one refused.
  put(*object, "AnchorPoint", qint32(8));
  EXPECT_EQ(object->AnchorPoint, 8);
  EXPECT_NO_THROW(put(*object, "AnchorPoint", qint32(9)));
  EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
  EXPECT_EQ(object->AnchorPoint, 8);
}

// ErrorID tells of the last call: an outside client's put or method starts without an error, and a
// read leaves the error of the call before it to be read.
TEST_F(IObjectMembers, AnOutsideCallStartsWithoutTheErrorOfTheCallBefore) {
  TObject* object = add(TObject::KindText, "T");
  const AutoObjectPtr automation = object->GetUnknown();
  const int anchor = automation->GetIDsOfNames({QStringLiteral("AnchorPoint")}).front();
  const int move = automation->GetIDsOfNames({QStringLiteral("Move")}).front();
  // Hides the fixture's helper of the same name on purpose of the route: this one dispatches by ID
  // with the value as the named put argument, the way an outside client does.
  const auto put = [&](qint32 value) {
    AutoCall call{{}, {{kAutoPutValueId, AutoVariant(value)}}};
    automation->Dispatch(anchor, kAutoInvokePut, call);
  };
  put(9);
  EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
  AutoCall none;
  // Asked for as method and property read at once, the call still counts as a read. It answers 0
  // because the 9 was never stored.
  EXPECT_EQ(automation->Dispatch(anchor, kAutoInvokeMethod | kAutoInvokeGet, none), AutoVariant(qint32(0)));
  EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused) << "a read keeps it";
  put(4);
  EXPECT_EQ(SilentError.nErrorID, 0);
  // Brings the error back, so that the Move after it has something to clear.
  put(9);
  AutoCall by{{AutoVariant(qint32(10)), AutoVariant(qint32(10))}, {}};
  automation->Dispatch(move, kAutoInvokeMethod, by);
  EXPECT_EQ(SilentError.nErrorID, 0);
}

TEST_F(IObjectMembers, ResizeKeepsTheRatioOnlyForProportionalObjects) {
  TObject* free = add(TObject::KindRectangle, "Free", TLRect(0, 0, 400, 200));
  call(*free, "Resize", 600, 250);
  EXPECT_EQ(free->Rect, TLRect(0, 0, 600, 250));
  TObject* locked = add(TObject::KindPicture, "Ratio", TLRect(0, 0, 400, 200));
  locked->ResizeData.bProportional = true;
  // The object is 400 x 200. The width would allow a factor of 2 but the height only 1.25, and the
  // smaller one counts: 500 x 250 fits within the 800 x 250 asked for.
  call(*locked, "Resize", 800, 250);
  EXPECT_EQ(locked->Rect, TLRect(0, 0, 500, 250));
}

TEST_F(IObjectMembers, NamesAndMovesGoThroughTheObject) {
  TObject* object = add(TObject::KindText, "T", TLRect(10, 20, 210, 170));
  put(*object, "Name", AutoVariant(QStringLiteral("Price")));
  EXPECT_EQ(object->Name, "Price");
  call(*object, "Move", 500, 600);
  // Move sets the upper left corner and keeps the size of 200 x 150, so the far corner follows to
  // 700, 750.
  EXPECT_EQ(object->Rect, TLRect(500, 600, 700, 750));
  EXPECT_EQ(get(*object, "Left"), AutoVariant(qint32(500)));
  EXPECT_EQ(get(*object, "Height"), AutoVariant(qint32(150)));
}

// An edge beyond any label would save a label that does not open again: such a move or size is
// refused, the error recorded for ErrorID, and nothing changes, not even the undo list.
TEST_F(IObjectMembers, AMoveOrResizeBeyondAnyLabelIsRefused) {
  TObject* object = add(TObject::KindRectangle, "Frame", TLRect(10, 20, 210, 170));
  const int undo = label.GetUndoCount();
  struct Refused {
    const char* member;
    qint32 a, b;
  };
  // Edges may lie up to 10,000,000 from the origin, and the far edge counts too: a left edge of
  // 9,999,900 is within the range, but with the width of 200 the right edge would be at
  // 10,000,100. The largest and smallest longs make sure that adding the size does not wrap round
  // and pass.
  for (const Refused& c : {Refused{"Move", 20'000'000, 0}, Refused{"Move", 0, std::numeric_limits<qint32>::max()},
                           Refused{"Move", 9'999'900, 0}, Refused{"Move", std::numeric_limits<qint32>::min(), 0},
                           Refused{"Resize", 20'000'000, 150}, Refused{"Resize", 200, std::numeric_limits<qint32>::min()}}) {
    SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.a) + " " + std::to_string(c.b));
    SilentError = {};
    EXPECT_NO_THROW(call(*object, c.member, c.a, c.b));
    EXPECT_EQ(SilentError.nErrorID, ModelInterface::kValueRefused);
    EXPECT_EQ(object->Rect, TLRect(10, 20, 210, 170));
    EXPECT_EQ(label.GetUndoCount(), undo);
  }
  // The limit itself is allowed on both sides: 9,999,800 plus 200 gives a right edge of exactly
  // 10,000,000, and the top edge lies at exactly -10,000,000.
  call(*object, "Move", 9'999'800, -10'000'000);
  EXPECT_EQ(object->Rect, TLRect(9'999'800, -10'000'000, 10'000'000, -9'999'850));
}

}  // namespace

namespace {

TEST_F(IObjectMembers, VariableIsTheLinkedVariableOrEmpty) {
  TObject* object = add(TObject::KindText, "T");
  // An ID of -1 means no variable, which a client reads as an empty value and not as an error.
  object->SetVariable(-1);
  EXPECT_TRUE(get(*object, "Variable").IsEmpty());
  TVar* var = label.GetVariables().Create("Linked");
  ASSERT_EQ(object->SetVariable(var->ID), 0);
  const AutoObjectPtr ivar = get(*object, "Variable").ToObject();
  ASSERT_TRUE(ivar);
  AutoArgs none;
  // Compared by ID, which is enough to show that the interface belongs to the linked variable.
  EXPECT_EQ(ivar->InvokeByName(QStringLiteral("ID"), AutoCallKind::PropertyGet, none), AutoVariant(qint32(var->ID)));
}

}  // namespace
