/*
 * Writes an object's record and reads it back, in binary, text and XML form, and compares the
 * fields. A helper fills one object with values away from the defaults, and another sends it
 * through the round trip into a fresh object of the same label. Record values are spread over
 * numbered sub-streams; leaving one unbound stands for an older record and shows which defaults
 * the reader falls back on. Damaged values, oversized rectangles and default records kept in
 * memory or in a file are covered as well.
 */
#include "support/ObjectFixture.h"

#include "outside/common/TIO.h"
#include "support/LabelLinks.h"
#include "support/RecordForms.h"
#include "variables/TVar.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <limits>
#include <memory>

namespace {

using recordforms::Form;

// Each TEST_P runs once for every form its suite is instantiated with; OlderRecord reuses this
// fixture but runs in binary only.
class ObjectRecord : public ObjectFixture, public ::testing::WithParamInterface<Form> {
protected:
  // The records' unit values are read in the label's unit, the one the objects here are set up in.
  void SetUp() override {
    ObjectFixture::SetUp();
    label.SetUnit(TUnit::Mm);
  }
  // An object with a value other than the default in every field of the record.
  TObject* filled() {
    TVar* var = links::AddVar(label, 12, InputPrompted, "Serial");
    TObject* object = add(TObject::KindRectangle, "Frame", TLRect(100, 200, 1100, 700));
    object->Status = TObject::kStatusNotShowing;
    // Called after the rectangle is set, so that the unit values written with the record agree
    // with it.
    object->SetUnits();
    object->Color = TColor(10, 20, 30);
    object->Rotation = 2;
    object->RotateFlag = 3;
    object->LinkVariable(var);
    object->ZOrder = 4;
    object->PageNumber = 2;
    object->bLocked = true;
    object->AnchorPoint = 8;
    object->bReserved7 = true;
    object->AnchorElementID = 33;
    object->bPrinterVariable = true;
    object->Side = 1;
    object->SideData = 5;
    object->ContentsSource = TObject::kRFIDContents;
    object->RFIDField = 2;
    object->RFIDFormat = 1;
    object->RFIDOffset = 4;
    object->RFIDLength = 8;
    object->Reserved28 = 9;
    object->bPrintOnce = true;
    anchorX(*object, TObjectAnchor::LabelBorder, "", TObjectAnchor::Right, -300);
    object->Anchor.OffsetX = -300;
    return object;
  }

  // The object read back into a fresh object of the same label (keep names: no renaming).
  std::unique_ptr<TObject> roundTrip(TObject& object, int without = -1, bool defaults = false) {
    auto read = std::make_unique<TObject>(&label, 99);
    // The same defaults flag goes to the writer and the reader. The number in without names the
    // sub-stream to leave unbound, and -1 leaves none out.
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { object.WriteRecord(io, defaults); },
        [&](TIO& io) { read->ReadRecord(io, defaults, true); }, without);
    return read;
  }
};

TEST_P(ObjectRecord, EveryValueComesBack) {
  TObject* object = filled();
  std::unique_ptr<TObject> read = roundTrip(*object);
  EXPECT_EQ(read->Kind, TObject::KindRectangle);
  EXPECT_EQ(read->Status, TObject::kStatusNotShowing);
  EXPECT_EQ(read->Rect, object->Rect);
  EXPECT_DOUBLE_EQ(read->UnitWidth.GetValue(), object->UnitWidth.GetValue());
  EXPECT_FALSE(read->bUnitsStale);
  EXPECT_EQ(read->Color, TColor(10, 20, 30));
  EXPECT_EQ(read->Rotation, 2);
  // TargetQuarter is not among the fields filled above; it follows from the rotation.
  EXPECT_EQ(read->TargetQuarter, 2);
  EXPECT_EQ(read->RotateFlag, 3);
  // The same pointer comes back since both objects belong to one label, where the stored number 12
  // finds the variable.
  EXPECT_EQ(read->GetVariable(), object->GetVariable());
  EXPECT_EQ(read->StoredVarID, 12);
  EXPECT_EQ(read->ZOrder, 4);
  EXPECT_EQ(read->PageNumber, 2);
  EXPECT_TRUE(read->bLocked);
  EXPECT_EQ(read->AnchorPoint, 8);
  EXPECT_EQ(read->Name, "Frame");
  EXPECT_TRUE(read->bReserved7);
  EXPECT_EQ(read->AnchorElementID, 33);
  EXPECT_FALSE(read->bLegacyRecord);
  EXPECT_TRUE(read->bPrinterVariable);
  EXPECT_FALSE(read->bPrinterVariableMissing);
  EXPECT_EQ(read->Side, 1);
  EXPECT_EQ(read->SideData, 5);
  EXPECT_EQ(read->ContentsSource, TObject::kRFIDContents);
  EXPECT_EQ(read->RFIDField, 2);
  EXPECT_EQ(read->RFIDFormat, 1);
  EXPECT_EQ(read->RFIDOffset, 4);
  EXPECT_EQ(read->RFIDLength, 8);
  EXPECT_EQ(read->Reserved28, 9);
  EXPECT_EQ(read->Anchor.KindX, TObjectAnchor::LabelBorder);
  EXPECT_EQ(read->Anchor.BorderX, TObjectAnchor::Right);
  EXPECT_EQ(read->Anchor.OffsetUnitX.GetIntValue(), -300);
  EXPECT_EQ(read->Anchor.OffsetX, -300);
  // Keep names also drops the print-once flag.
  EXPECT_FALSE(read->bPrintOnce);
  // The variable shows under the object's name.
  EXPECT_EQ(object->GetVariable()->LongName, "Frame");
}

TEST_P(ObjectRecord, ADefaultsRecordLeavesThePlacedValues) {
  TObject* object = filled();
  TObject* target = add(TObject::KindRectangle, "Mine", TLRect(5, 6, 700, 800));
  target->PageNumber = 3;
  target->Side = 1;
  recordforms::RoundTrip(
      GetParam(), [&](TIO& io) { object->WriteRecord(io, true); }, [&](TIO& io) { target->ReadRecord(io, true, false); });
  // What belongs to the placed object stays: rectangle, page, side, name and variable. The colour
  // and the lock are taken from the record.
  EXPECT_EQ(target->Rect, TLRect(5, 6, 700, 800));
  EXPECT_EQ(target->PageNumber, 3);
  EXPECT_EQ(target->Side, 1);
  EXPECT_EQ(target->Name, "Mine");
  EXPECT_EQ(target->GetVariable(), nullptr);
  EXPECT_EQ(target->Color, TColor(10, 20, 30));
  EXPECT_TRUE(target->bLocked);
}

TEST_P(ObjectRecord, ALoadedNameIsMadeUniqueWithoutTouchingReferences) {
  TObject* first = add(TObject::KindText, "N");
  TObject* child = add(TObject::KindText, "Child");
  anchorX(*child, TObjectAnchor::OtherObject, "N", TObjectAnchor::Right, 0);
  // Not attached to the label, whereas the first N still is, so the loaded name clashes with it.
  auto second = std::make_unique<TObject>(&label, 50);
  second->Kind = TObject::KindRectangle;
  recordforms::RoundTrip(
      GetParam(), [&](TIO& io) { first->WriteRecord(io, false); }, [&](TIO& io) { second->ReadRecord(io, false, false); });
  EXPECT_EQ(second->Name, "N1");
  // Rewriting the reference would hang the child on the newly loaded object instead of the one it
  // was anchored to.
  EXPECT_EQ(child->Anchor.ParentX, "N");
}

// The writer refuses what the reader refuses: a label that saves opens again.
TEST_P(ObjectRecord, AnObjectBeyondAnyLabelIsNotWritten) {
  TObject* object = filled();
  // One unit past the limit fails with TIOError; the limit itself is still written and read.
  object->Rect.right = kLargestLabelCoordinate + 1;
  EXPECT_THROW(roundTrip(*object), TIOError);
  object->Rect.right = kLargestLabelCoordinate;
  EXPECT_EQ(roundTrip(*object)->Rect.right, kLargestLabelCoordinate);
}

INSTANTIATE_TEST_SUITE_P(Forms, ObjectRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// Records of older versions: a sub-stream left unbound.
class OlderRecord : public ObjectRecord {};

TEST_P(OlderRecord, MissingSubStreamsGiveTheirDefaults) {
  TObject* object = filled();
  // Without sub-stream 7 the lock, the anchor index and the anchor element come back as defaults,
  // and the unit values are marked stale.
  std::unique_ptr<TObject> read = roundTrip(*object, 7);
  EXPECT_TRUE(read->bLegacyRecord);
  EXPECT_FALSE(read->bLocked);
  EXPECT_EQ(read->AnchorPoint, 0);
  EXPECT_EQ(read->AnchorElementID, -1);
  EXPECT_TRUE(read->bUnitsStale);

  read = roundTrip(*object, 13);
  EXPECT_FALSE(read->bPrinterVariable);
  // A separate flag tells a record that lacks the value from one that says false.
  EXPECT_TRUE(read->bPrinterVariableMissing);

  read = roundTrip(*object, 23);
  EXPECT_EQ(read->ContentsSource, TObject::kOrdinaryContents);

  read = roundTrip(*object, 34);
  EXPECT_FALSE(read->Anchor.IsPositionRelative());

  object->ContentsSource = 0;
  EXPECT_EQ(roundTrip(*object)->ContentsSource, TObject::kOrdinaryContents);
}

TEST_P(OlderRecord, AFreeAngleWithoutItsFlagIsRecognised) {
  TObject* object = filled();
  // Sub-stream 9 carries the flag. Without it the number decides: 270 cannot be a count of
  // quarters and must be degrees, while 1 is read as one quarter.
  object->Rotation = 270;
  EXPECT_EQ(roundTrip(*object, 9)->RotateFlag, TObject::kFreeAngle);
  object->Rotation = 1;
  EXPECT_EQ(roundTrip(*object, 9)->RotateFlag, TObject::kAllQuarters);
}

TEST_P(OlderRecord, AnAnchorIndexOffTheGridLoadsAsTopLeft) {
  TObject* object = filled();
  object->AnchorPoint = 12;
  EXPECT_EQ(roundTrip(*object)->AnchorPoint, 0);
}

// A damaged rotation comes back within a turn and counts its quarter turns modulo 4, so that
// nothing turns once per stored quarter (a rotation of 2,147,483,647 took a minute to open); the
// angles a line's geometry stores just above a turn stay as they are.
struct RotationCase {
  const char* name;
  int stored;
  unsigned char flag;
  int read;
  int quarters;
};

TEST_P(OlderRecord, ADamagedRotationIsBoundedOnReading) {
  // The remainder by 360 is kept: 2147483647 leaves 127, and -2147483648 leaves -128, which is 232
  // after adding a turn. Quarter counts are then taken modulo 4 (127 gives 3), degrees by the
  // nearest quarter (232 gives 3). 361 is close enough to a turn to be left alone, while 1000
  // becomes 280.
  const RotationCase cases[] = {
      {"AQuarterStaysAsItIs", 3, TObject::kAllQuarters, 3, 3},
      {"AFreeAngleStaysAsItIs", 30, TObject::kFreeAngle, 30, 0},
      {"TheLargestNumberOfQuarters", std::numeric_limits<int>::max(), TObject::kAllQuarters, 127, 3},
      {"ANegativeQuarter", -1, TObject::kAllQuarters, 359, 3},
      {"TheSmallestNumber", std::numeric_limits<int>::min(), TObject::kFreeAngle, 232, 3},
      {"ALineAngleJustAboveATurn", 361, TObject::kFreeAngle, 361, 0},
      {"AFreeAngleOfTwoTurns", 1000, TObject::kFreeAngle, 280, 3},
  };
  TObject* object = filled();
  for (const RotationCase& c : cases) {
    SCOPED_TRACE(c.name);
    object->Rotation = c.stored;
    object->RotateFlag = c.flag;
    std::unique_ptr<TObject> read = roundTrip(*object);
    EXPECT_EQ(read->Rotation, c.read);
    EXPECT_EQ(read->GetRotation90(), c.quarters);
    EXPECT_TRUE(TObject::IsAnchorIndex(read->GetRotAnchor()));
    // Switched on so that the index is really turned instead of being passed through.
    read->ResizeData.bTurnsContents = true;
    EXPECT_TRUE(TObject::IsAnchorIndex(read->GetUnrotAnchor(8)));
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, OlderRecord, ::testing::Values(Form::Binary),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// A reader that takes fewer values of a sub-stream than its writer put there (a record of a newer
// kind read as a plain object) leaves nothing behind for the next record.
TEST_F(ObjectFixture, TwoRecordsInARowReadBackTheirOwnValues) {
  TObject* a = add(TObject::KindText, "A", TLRect(0, 0, 100, 100));
  TObject* b = add(TObject::KindText, "B", TLRect(5, 5, 50, 50));
  a->RFIDField = 1;
  b->RFIDField = 2;
  TObject readA(&label, 80);
  TObject readB(&label, 81);
  readA.Kind = readB.Kind = TObject::KindRectangle;
  recordforms::RoundTrip(
      Form::Binary,
      [&](TIO& io) {
        // The record is opened by hand so that an extra value can be put in sub-stream 7 before it
        // is closed.
        io.BeginRecord();
        a->Save(io, false);
        io.SetCurrentStream(7);
        // The reader of a plain object does not take this value. If it stayed behind, the next
        // record's sub-stream 7 would begin with 42.
        io.Write(42, "Extra");
        io.ResetCurrentStream();
        io.EndRecord();
        b->WriteRecord(io, false);
      },
      [&](TIO& io) {
        readA.ReadRecord(io, false, true);
        readB.ReadRecord(io, false, true);
      });
  EXPECT_EQ(readA.Name, "A");
  EXPECT_EQ(readA.RFIDField, 1);
  EXPECT_EQ(readB.Name, "B");
  EXPECT_EQ(readB.RFIDField, 2);
  EXPECT_EQ(readB.Rect, TLRect(5, 5, 50, 50));
}

}  // namespace

namespace {

// A default record keeps its sub-stream values in a memory block and in a default-object file.
TEST_F(ObjectFixture, ADefaultRecordKeepsItsSubStreamValuesInABlockAndAFile) {
  label.SetUnit(TUnit::Mm);
  TObject* object = add(TObject::KindRectangle, "Frame");
  object->RFIDFormat = 2;
  object->bLocked = true;
  object->bPrintOnce = true;
  anchorY(*object, TObjectAnchor::LabelBorder, "", TObjectAnchor::Bottom, 150);
  // Both stores are read through the same lambda into a fresh object, so memory and file are held
  // to the same values.
  auto check = [&](const MemoryHandle& block) {
    TObject target(&label, 90);
    TIO io;
    io.AttachInHandle(block);
    io.Open();
    // Names are not kept here, so the print-once flag survives, unlike in the round trip above.
    target.ReadRecord(io, true, false);
    EXPECT_EQ(target.RFIDFormat, 2);
    EXPECT_TRUE(target.bLocked);
    EXPECT_TRUE(target.bPrintOnce);
    EXPECT_EQ(target.Anchor.KindY, TObjectAnchor::LabelBorder);
    EXPECT_EQ(target.Anchor.OffsetUnitY.GetIntValue(), 150);
  };
  MemoryHandle block;
  {
    TIO io;
    io.AttachOutHandle(block);
    io.Open();
    object->WriteRecord(io, true);
    io.Close();
  }
  check(block);

  QTemporaryDir dir;
  const QString path = dir.filePath("DR.DOB");
  {
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    TIO io;
    io.AttachOutFile(file);
    io.Open();
    object->WriteRecord(io, true);
    io.Close();
    // QSaveFile writes to a temporary file, and the path holds the data only after commit; the
    // stream is closed first so that its last bytes are in.
    ASSERT_TRUE(file.commit());
  }
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  check(MemoryBlock::fromBytes(file.readAll()));
}

}  // namespace
