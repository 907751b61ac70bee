/*
 * Writes barcodes into label records and reads them back, in several record forms and label
 * versions, then checks copies, defaults, automation members and printer support. A round trip
 * writes from one TBarcode and reads into a second one built on the same label, so a value that
 * matches came through the stream. Because both sides share the label, a version set on it before
 * the trip governs the write and the read alike. The engine's settings sit in BarcodeData, while
 * turn, colour and handle flags also exist on the object itself, and several tests pin how the two
 * sets are brought into line.
 */
#include "objects/TBarcode.h"

#include "core/TDeskTop.h"
#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/common/TIO.h"
#include "support/BarcodeLabel.h"
#include "support/ObjectAutomation.h"
#include "support/RecordForms.h"

#include <memory>

namespace {

using recordforms::Form;

// Number of the stream that holds the wide contents. writeOld switches to it for that one value,
// and roundTrip can leave it out to imitate a record that lacks it.
constexpr int kWideContentsStream = 19;

// The parameter is the record form, so a TEST_P on this fixture runs once for each form it is
// instantiated with.
class BarcodeRecord : public BarcodeLabel, public ::testing::WithParamInterface<Form> {
protected:
  // Returns the object that was read, not the one written. The default of -1 names no stream to
  // leave out, so the whole record is read. The result is built on the fixture's label and has to
  // be gone before that label is.
  std::unique_ptr<TBarcode> roundTrip(TBarcode& barcode, int without = -1) {
    auto read = std::make_unique<TBarcode>(&label, 99);
    // The false passed on both sides stands for a full record with contents. The defaults test
    // further down passes true to WriteRecord instead, and there the contents do not reach the
    // other object.
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { barcode.WriteRecord(io, false); },
        [&](TIO& io) { read->ReadRecord(io, false, true); }, without);
    return read;
  }
};

// The contents include letters outside ASCII, so a wrong conversion on either side of the trip
// shows up in the comparison.
TEST_P(BarcodeRecord, TheContentsAndTheEngineRecordComeBack) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("Größe 128"));
  // Turn and colour are set on the object but checked afterwards in BarcodeData, while the two
  // flags are set in BarcodeData and checked on the object. Each value therefore has to cross over
  // during the trip: Rotation 1 arrives as DataRotation 1, and DataResizeFlag 5 arrives as
  // ResizeFlag 5.
  barcode->Rotation = 1;
  barcode->Color = TColor(0, 0, 200);
  barcode->BarcodeData.DataResizeFlag = 5;
  barcode->BarcodeData.DataRotateFlag = 3;
  barcode->BarcodeData.bQuietZone = true;
  barcode->BarcodeData.ContentsMask = "**-**";
  std::unique_ptr<TBarcode> read = roundTrip(*barcode);
  EXPECT_EQ(read->Kind, TObject::KindBarcode);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("Größe 128"));
  EXPECT_EQ(read->BarcodeData.Symbology, 24);
  EXPECT_EQ(read->BarcodeData.BarcodeType, "Code 128");
  EXPECT_TRUE(read->BarcodeData.bQuietZone);
  EXPECT_EQ(read->BarcodeData.ContentsMask, "**-**");
  // Compared with the writer's value and not with a constant, because the test does not choose
  // this number itself.
  EXPECT_EQ(read->BarcodeData.ModuleDots, barcode->BarcodeData.ModuleDots);
  // What the engine stored rules the object's handles, turns and colour.
  EXPECT_EQ(read->ResizeFlag, 5);
  EXPECT_EQ(read->RotateFlag, 3);
  EXPECT_EQ(read->BarcodeData.DataRotation, 1);
  EXPECT_EQ(read->BarcodeData.DataColor, TColor(0, 0, 200));
  EXPECT_EQ(read->LastRect, TBarcode::NoLayoutYet());
}

// The lambda supplies the suffix of the test name. googletest wants it unique within the suite and
// made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Forms, BarcodeRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// A suite of its own, because a TEST_P added to BarcodeRecord would run in all three forms and
// this one is meant for the binary form alone.
class BarcodeOlderRecord : public BarcodeRecord {};

TEST_P(BarcodeOlderRecord, WithoutTheWideStreamTheNarrowContentsServe) {
  // Plain ASCII contents have the same text in the narrow and the wide copy, so the comparison can
  // still hold when only the narrow one is there.
  TBarcode* barcode = addBarcode(24, QStringLiteral("ABC-42"));
  std::unique_ptr<TBarcode> read = roundTrip(*barcode, kWideContentsStream);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("ABC-42"));
}

INSTANTIATE_TEST_SUITE_P(Binary, BarcodeOlderRecord, ::testing::Values(Form::Binary),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// The engine's record is written and read in the new format from version 10 on.
struct VersionCase {
  const char* name;
  int version;
  // Whether the mask and the print flags are expected to survive the trip at this version.
  bool newFormat;
};

class BarcodeVersions : public BarcodeLabel, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(BarcodeVersions, TheEngineRecordFollowsTheLabelVersion) {
  // Has to come before the write, since the record's layout is chosen from the label's version.
  label.SetVersion(GetParam().version);
  TBarcode* barcode = addBarcode(24, QStringLiteral("V"));
  barcode->BarcodeData.ContentsMask = "*-*";
  barcode->BarcodeData.PrintFlags = TBarcodeData::kPrinterSuppliesValue;
  auto read = std::make_unique<TBarcode>(&label, 99);
  recordforms::RoundTrip(
      Form::Binary, [&](TIO& io) { barcode->WriteRecord(io, false); },
      [&](TIO& io) { read->ReadRecord(io, false, true); });
  // Comparing two bools covers both outcomes in one line: at version 9 the mask must differ from
  // "*-*", at version 10 it must equal it. The contents are checked without a condition because
  // they come back at each version listed.
  EXPECT_EQ(read->BarcodeData.ContentsMask == "*-*", GetParam().newFormat);
  EXPECT_EQ(read->BarcodeData.PrintFlags == TBarcodeData::kPrinterSuppliesValue, GetParam().newFormat);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("V"));
}

// 9 and 10 stand directly on either side of the change of format, 7 and 29 further out. Version 6
// has a layout of its own and is left to the next fixture.
INSTANTIATE_TEST_SUITE_P(Cases, BarcodeVersions,
                         ::testing::Values(VersionCase{"Version7", 7, false}, VersionCase{"Version9", 9, false},
                                           VersionCase{"Version10", 10, true}, VersionCase{"Current", 29, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A record of version 6: the common record and the contents, then the old barcode layout.
class BarcodeVersion6 : public BarcodeLabel {
protected:
  // The base goes first, because the version and the object are both put on the label it prepares.
  void SetUp() override {
    BarcodeLabel::SetUp();
    label.SetVersion(6);
    // The fixture never deletes this object; it hands it to the label and keeps a plain pointer
    // for writeOld.
    old = new TBarcode(&label, label.IncObjectCount(), 500, 500);
    old->Color = TColor(1, 2, 3);
    old->Contents = TVoraContents("4006381333931");
    label.AttachObject(old);
  }

  // Writes the record by hand, field by field. The order and the C++ type of each Write are the
  // format: a different type could pick another overload and shift what follows. The count is
  // passed apart from the bytes, so that a test can announce more bytes than it delivers.
  void writeOld(TIO& io, unsigned long count, const QByteArray& engineBytes) {
    io.BeginRecord();
    // The qualified name calls TObject's own Save even where a derived class overrides it, so only
    // the common part is written here.
    old->TObject::Save(io, false);
    io.Write(std::string("4006381333931"), nullptr, 1);
    // Only the wide contents belong in this stream. Without the reset after them, the layout
    // fields below would be written to it as well.
    io.SetCurrentStream(kWideContentsStream);
    io.Write(old->Contents, nullptr);
    io.ResetCurrentStream();
    io.Write(static_cast<unsigned long>(77), nullptr);
    io.Write(7, nullptr);
    io.Write(std::string("EAN-13"), nullptr, 1);
    // Of the three flags only the second is true, and the layout test expects bFixedLength to be
    // true.
    io.Write(false, nullptr);
    io.Write(true, nullptr);
    io.Write(false, nullptr);
    io.Write(12, nullptr);
    io.Write(1, nullptr);
    io.Write(count, nullptr);
    // With an empty array the record ends at the count. The cast to const void* selects the
    // overload that takes raw bytes with a length.
    if (!engineBytes.isEmpty())
      io.Write(static_cast<const void*>(engineBytes.constData()), static_cast<long>(engineBytes.size()), nullptr);
    io.EndRecord();
  }

  TBarcode* old = nullptr;
};

TEST_F(BarcodeVersion6, TheOldLayoutKeepsTheEngineBytesAfterTwoZeros) {
  // The explicit length of 5 agrees with the count given to writeOld, so the announced and the
  // delivered bytes match.
  const QByteArray engineBytes("\x11\x22\x33\x44\x55", 5);
  auto read = std::make_unique<TBarcode>(&label, 99);
  recordforms::RoundTrip(
      Form::Binary, [&](TIO& io) { writeOld(io, 5, engineBytes); },
      [&](TIO& io) { read->ReadRecord(io, false, true); });
  const TBarcodeData& d = read->BarcodeData;
  EXPECT_EQ(d.OldCode, 77u);
  EXPECT_EQ(d.Symbology, 7);
  EXPECT_EQ(d.BarcodeType, "EAN-13");
  EXPECT_TRUE(d.bFixedLength);
  EXPECT_EQ(d.MaxLength, 12);
  EXPECT_EQ(d.TextPosition, 1);
  EXPECT_EQ(d.DataResizeFlag, read->ResizeFlag) << "the old record takes the object's own flags";
  EXPECT_EQ(d.DataRotateFlag, read->RotateFlag);
  // The hand-written layout has no colour field; the value set in SetUp arrives through the common
  // record.
  EXPECT_EQ(d.DataColor, TColor(1, 2, 3));
  // Stops the test here on null, because the next line dereferences the handle. Two zero bytes and
  // the five that were written make seven in all.
  ASSERT_NE(d.hOldData, nullptr);
  EXPECT_EQ(d.hOldData->bytes(), QByteArray(2, '\0') + engineBytes);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("4006381333931"));
}

TEST_F(BarcodeVersion6, AByteCountBeyondTheStreamFailsTheLoad) {
  auto read = std::make_unique<TBarcode>(&label, 99);
  // The count announces 4294967280 bytes and three follow. Taken as a signed 32-bit number the
  // same bits are -16, so a signed comparison would also have to refuse it.
  EXPECT_THROW(recordforms::RoundTrip(
                   Form::Binary, [&](TIO& io) { writeOld(io, 0xFFFFFFF0ul, QByteArray("abc")); },
                   [&](TIO& io) { read->ReadRecord(io, false, true); }),
               TIOError);
}

TEST_F(BarcodeLabel, ACopyKeepsItsBarcodeAndLaysOutWithoutTheStandardCheck) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("copy me"));
  barcode->bPadded = true;
  // Set only so that the check below has a meaning: the copy takes over bPadded but must start
  // with empty SavedContents.
  barcode->SavedContents = TVoraContents("saved");
  // The unique_ptr takes over the raw pointer at once, so the copy is released even if an
  // assertion ends the test early.
  std::unique_ptr<TObject> copy(barcode->Clone());
  auto* twin = dynamic_cast<TBarcode*>(copy.get());
  ASSERT_NE(twin, nullptr);
  EXPECT_EQ(twin->Contents.GetWide(), QStringLiteral("copy me"));
  EXPECT_EQ(twin->BarcodeData.Symbology, 24);
  EXPECT_TRUE(twin->bPadded);
  EXPECT_TRUE(twin->SavedContents.IsEmpty());
  EXPECT_EQ(twin->LastRect, TBarcode::NoLayoutYet());
}

TEST_F(BarcodeLabel, ANewBarcodeIsTheEnginesDefault) {
  TBarcode barcode(&label, 1);
  EXPECT_EQ(barcode.Kind, TObject::KindBarcode);
  EXPECT_EQ(barcode.BarcodeData.BarcodeType, "Code 128");
  EXPECT_GT(barcode.BarcodeData.ModuleDots, 0);
  EXPECT_EQ(barcode.LastRect, TLRect(0, 0, 0, 0));
  EXPECT_FALSE(barcode.bPadded);
  EXPECT_EQ(barcode.GetSettingsFile(), QStringLiteral("DB.DOB"));
}

// The barcode defaults block belongs to the preferences; the test leaves it as it found it.
class BarcodeDefaults : public BarcodeLabel {
protected:
  // The current block is fetched before it is cleared; the other way round, saved_ would hold null
  // and the real defaults would be lost. The test then starts without a defaults block.
  void SetUp() override {
    BarcodeLabel::SetUp();
    saved_ = DeskTop.DefaultObjectBlock(TDeskTop::Barcode);
    DeskTop.SetDefaultObjectBlock(TDeskTop::Barcode, nullptr);
  }
  // Runs even after a failed ASSERT in the test body, so the block shared through DeskTop is put
  // back in that case too.
  void TearDown() override {
    DeskTop.SetDefaultObjectBlock(TDeskTop::Barcode, saved_);
    BarcodeLabel::TearDown();
  }

private:
  MemoryHandle saved_;
};

TEST_F(BarcodeDefaults, ADefaultRecordCarriesTheSettingsButNotTheContents) {
  TBarcode* model = addBarcode(Symbologies::kQrCode, QStringLiteral("model"));
  model->BarcodeData.bQuietZone = true;
  MemoryHandle block = model->GetSettingsHandle(true);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->size(), 512);
  {
    TIO io;
    io.AttachOutHandle(block);
    io.Open();
    model->WriteRecord(io, true);
    io.Close();
  }
  // Starts with another symbology and its own contents, so the checks can tell what the defaults
  // replaced (24 becomes the QR code) from what they left alone ("mine").
  TBarcode* fresh = addBarcode(24, QStringLiteral("mine"), "Fresh");
  fresh->LoadDefaults();
  EXPECT_EQ(fresh->BarcodeData.Symbology, Symbologies::kQrCode);
  EXPECT_TRUE(fresh->BarcodeData.bQuietZone);
  EXPECT_EQ(fresh->Contents.GetWide(), QStringLiteral("mine"));
}

// Reaches the members by name, as an automation client does, so that the conversion of values and
// the undo steps are tested along with the fields.
class IBarcodeMembers : public BarcodeLabel {
protected:
  AutoVariant get(TObject& object, const char* name) { return objectautomation::Get(object, name); }
  void put(TObject& object, const char* name, AutoVariant value) { objectautomation::Put(object, name, std::move(value)); }
  AutoVariant call(TObject& object, const char* name, const QString& argument) {
    return objectautomation::Call(object, name, {AutoVariant(argument)});
  }
};

TEST_F(IBarcodeMembers, ReadTheBarcodeAndPutItsFlagsWithUndo) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("Auto 1"));
  EXPECT_EQ(get(*barcode, "Contents"), AutoVariant(QStringLiteral("Auto 1")));
  EXPECT_EQ(get(*barcode, "BarcodeType"), AutoVariant(QStringLiteral("Code 128")));
  EXPECT_EQ(get(*barcode, "MaxLength"), AutoVariant(qint32(barcode->BarcodeData.MaxLength)));
  // Any nonzero number counts as true and is not kept as given: 2 goes in and 1 comes out.
  put(*barcode, "PrintAsGraphics", qint32(2));
  EXPECT_TRUE(barcode->BarcodeData.bPrintAsGraphics);
  EXPECT_EQ(get(*barcode, "PrintAsGraphics"), AutoVariant(qint32(1))) << "flags go out as longs";
  // One undo step for the one put; the reads before and after it added none.
  EXPECT_EQ(label.GetUndoCount(), 1);
  put(*barcode, "HasQuietZone", qint32(1));
  EXPECT_TRUE(barcode->BarcodeData.bQuietZone);
  EXPECT_EQ(label.GetUndoCount(), 2);
  EXPECT_FALSE(call(*barcode, "GetProperty", QStringLiteral("Name")).ToString().isEmpty());
}

TEST_F(IBarcodeMembers, SetContentsTakesAValueOrExplainsItsRefusal) {
  // Symbology 7 is the one the version 6 record pairs with "EAN-13". The contents are given as 12
  // digits.
  TBarcode* barcode = addBarcode(7, QStringLiteral("400638133393"));
  EXPECT_EQ(call(*barcode, "SetContents", QStringLiteral("590123412345")), AutoVariant(qint32(0)));
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("590123412345"));
  // The X is not a digit, so the call returns -1, where an accepted value returned 0.
  EXPECT_EQ(call(*barcode, "SetContents", QStringLiteral("59012341234X")), AutoVariant(qint32(-1)));
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("590123412345")) << "the old contents stay";
  int id = 0;
  TVoraContents detail;
  // One refusal leaves two entries, and the test reads the second, which names the member and the
  // value. The exact count relies on the shared list being empty when the test starts.
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 2);
  ExtVoraError.GetError(id, detail, 1);
  EXPECT_EQ(id, TBarcode::kErrorValueRefused);
  EXPECT_EQ(detail.GetWide(), QStringLiteral("Contents=59012341234X"));
  TVoraContents message;
  TVoraContents caption;
  ASSERT_EQ(ExtVoraError.GetStringCount(), 1);
  ExtVoraError.GetMessageA(0, message, caption);
  EXPECT_FALSE(message.IsEmpty());
  EXPECT_EQ(caption.GetWide(), QStringLiteral("Barcode Module"));
}

TEST_F(IBarcodeMembers, AMaskTheBarcodeIgnoresRecordsNoUndo) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("12345"));
  // Set directly in BarcodeData, which records no undo step, so the counts below come from the
  // puts alone.
  barcode->BarcodeData.bMaskAllowed = true;
  barcode->BarcodeData.TextPosition = TBarcodeData::kTextAbove;
  put(*barcode, "ContentsMask", QStringLiteral("**-***"));
  EXPECT_TRUE(barcode->BarcodeData.ContentsMask.empty());
  EXPECT_EQ(label.GetUndoCount(), 0);
  // The same put is repeated with only the text position changed, which shows that the position
  // decides whether the mask is taken.
  barcode->BarcodeData.TextPosition = TBarcodeData::kNoText;
  put(*barcode, "ContentsMask", QStringLiteral("**-***"));
  EXPECT_EQ(barcode->BarcodeData.ContentsMask, "**-***");
  EXPECT_EQ(get(*barcode, "ContentsMask"), AutoVariant(QStringLiteral("**-***")));
  EXPECT_EQ(label.GetUndoCount(), 1);
}

TEST_F(BarcodeLabel, ThePrinterDrawsTheSymbologiesItNames) {
  TBarcode* barcode = addBarcode(24, QStringLiteral("x"));
  EXPECT_FALSE(barcode->IsEnabledInternaly()) << "no printer bound";
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  // The object itself has not changed since the last call, so the answer has to be worked out anew
  // from the bound printer and the current symbology.
  EXPECT_TRUE(barcode->IsEnabledInternaly());
  barcode->BarcodeData.Symbology = 60;  // PDF417: not among the printer's barcodes
  EXPECT_FALSE(barcode->IsEnabledInternaly());
}

TEST(BarcodeWithoutEngine, ALabelWithoutBarcodeServerDrawsNothingItself) {
  TLabel label;
  // Secures the condition under test. The barcode must then answer false without a server to ask.
  ASSERT_EQ(label.GetBarServer(), nullptr);
  TBarcode barcode(&label, 1);
  EXPECT_FALSE(barcode.IsEnabledInternaly());
}

}  // namespace
