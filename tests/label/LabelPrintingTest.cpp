// A label printed through the maker's protocol: element headers and the band loop.

#include "label/ElementHeader.h"
#include "label/TRFIDTag.h"
#include "objects/TRectangle.h"
#include "platform/ByteRecord.h"
#include "support/LabelLinks.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"

#include <QRegularExpression>

namespace {

// --- Header fields ----------------------------------------------------------------------------

struct HeaderCase {
  const char* name;
  // Runs after the object is added and before the header is built, so it may change both the label
  // and the object. A case can also make checks of its own here.
  std::function<void(TLabel&, TObject&)> arrange;
  // Offset -> expected 16-bit value (32-bit at offsets 20 and 52).
  std::map<int, int> fields;
};

class HeaderFields : public ObjectFixture, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderFields, FollowTheObjectAndItsVariable) {
  TObject* object = add(TObject::KindText, "Text");
  GetParam().arrange(label, *object);
  // The rectangle's four edges must come back at offsets 8, 10, 12 and 14. The last argument is
  // the label position, 0 for the first label.
  ElementHeader header(label, *object, TRect(10, 20, 30, 40), 0);
  const ByteRecord h(header.Bytes());
  EXPECT_EQ(header.Bytes().size(), 110);
  for (const auto& [offset, value] : GetParam().fields) {
    // Offsets 20 and 52 span four bytes, so TColor(1, 2, 3) reads as 0x030201, its first component
    // in the lowest byte. The other fields are read unsigned, so a field with all bits set has to
    // be listed as 0xFFFF and not as -1.
    const int read = offset == 20 || offset == 52 ? h.i32(offset) : h.u16(offset);
    EXPECT_EQ(read, value) << "offset " << offset;
  }
}

// The format picks the kind of clock: the cases expect 2 at offset 18 for format 6 and 1 for
// format 7.
TVar* PrinterClock(TLabel& label, int format) {
  TVar* clock = links::AddVar(label, 10001, InputPrinterClock, "Clock");
  clock->FormatID = format;
  return clock;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeaderFields,
    ::testing::Values(
        // The label's first object is numbered 2: the object counter starts at 1 and is raised first.
        HeaderCase{"FixedObject", [](TLabel&, TObject& o) { o.Color = TColor(1, 2, 3); },
                   {{0, 18}, {2, 0}, {4, 2}, {6, 0}, {8, 10}, {10, 20}, {12, 30}, {14, 40}, {16, 301}, {18, 0},
                    {20, 0x030201}}},
        HeaderCase{"ChangedVariable", [](TLabel& l, TObject& o) {
                     o.LinkVariable(links::AddVar(l, 10001, InputPrompted));
                     // This flag shows at offset 2. The linked variable's number 10001 stays out
                     // of offset 6, because the object is neither a printer counter nor printed in
                     // store mode.
                     o.bValueChanged = true;
                   }, {{2, 1}, {6, 0}}},
        // Element numbers are shifted per label position unless the driver says they are IDs.
        HeaderCase{"SecondLabelOnThePage", [](TLabel& l, TObject& o) {
                     // The test body builds a header for position 0 only, so the one for position
                     // 1 is built and checked here. Its number grows by the object count plus one,
                     // while position 0 keeps the plain ID 2.
                     ElementHeader second(l, o, TRect(), 1);
                     EXPECT_EQ(ByteRecord(second.Bytes()).i16(4), o.ID + l.GetObjectCount() + 1);
                   }, {{4, 2}}},
        HeaderCase{"PrinterCounter", [](TLabel& l, TObject& o) {
                     o.LinkVariable(links::AddVar(l, 10001, InputPrompted));
                     // With this flag the variable's number goes out at offset 6, with the step at
                     // 24 and the count at 26. Without it the same link leaves 0 there, as in
                     // ChangedVariable.
                     o.bHWCounter = true;
                     o.HWStep = 2;
                     o.HWCount = 5;
                   }, {{6, 10001}, {24, 2}, {26, 5}}},
        HeaderCase{"PrinterClockDate", [](TLabel& l, TObject& o) {
                     o.LinkVariable(PrinterClock(l, 6));
                     // A clock is announced at offset 18 alone; the number 10001 of its variable
                     // must not appear at offset 6.
                     o.bPrinterClock = true;
                   }, {{6, 0}, {18, 2}, {36, 0}}},
        HeaderCase{"PrinterClockTimeWithOffsets", [](TLabel& l, TObject& o) {
                     TVar* clock = PrinterClock(l, 7);
                     clock->IncrementType = 3;
                     clock->IncStep.StepSec = 30;
                     // Nothing is carried from one step to the next: 200 minutes stay 200 at
                     // offset 38 and do not become 3 hours and 20 minutes.
                     clock->IncStep.StepMin = 200;
                     clock->IncStep.StepHour = 1;
                     o.LinkVariable(clock);
                     // A clock wins over a counter: step 4 is set here, yet offsets 24 and 26 must
                     // stay 0. The case does not set bPrinterClock, so linking the clock variable
                     // is enough for offset 18.
                     o.bHWCounter = true;
                     o.HWStep = 4;
                   }, {{18, 1}, {24, 0}, {26, 0}, {36, 30}, {38, 200}, {40, 1}}},
        HeaderCase{"PrinterClockDateWithOffsets", [](TLabel& l, TObject& o) {
                     TVar* clock = PrinterClock(l, 6);
                     clock->IncrementType = 3;
                     // The date steps share the three fields of the time steps: days at 36, months
                     // at 38, years at 40. The 400 days are sent as they are.
                     clock->IncStep.StepDay = 400;
                     clock->IncStep.StepMon = 2;
                     clock->IncStep.StepYear = 1;
                     o.LinkVariable(clock);
                   }, {{18, 2}, {36, 400}, {38, 2}, {40, 1}}},
        HeaderCase{"RFIDUniqueID", [](TLabel&, TObject& o) {
                     o.ContentsSource = TObject::kRFIDContents;
                     o.RFIDField = 1;
                     o.RFIDFormat = 3;
                     o.RFIDOffset = 4;
                     o.RFIDLength = 8;
                   }, {{18, 3}, {46, 3}, {48, 4}, {50, 8}, {52, 0}}},
        HeaderCase{"RFIDData", [](TLabel&, TObject& o) {
                     o.ContentsSource = TObject::kRFIDContents;
                     o.RFIDField = 2;
                   }, {{18, 4}}},
        HeaderCase{"RFIDDataField", [](TLabel& l, TObject& o) {
                     l.GetRFIDTag().SetID(2, false);
                     // The field chosen below, 0x10, is one of those the tag supports; it goes out
                     // unchanged at offset 52, and offset 18 becomes 5.
                     l.GetRFIDTag().GetTagInfo()->SupportedDataFields = 0x10 | 0x01;
                     o.ContentsSource = TObject::kRFIDContents;
                     o.RFIDField = 0x10;
                   }, {{18, 5}, {52, 0x10}}},
        // Store and recall: the variable goes only with elements the printer draws itself.
        HeaderCase{"StoredGraphicsElement", [](TLabel& l, TObject& o) {
                     l.SetCurrentPrintType(TLabel::kStorePrintType);
                     l.SetPrintMode(1);
                     o.LinkVariable(links::AddVar(l, 10001, InputPrompted));
                   }, {{6, 0xFFFF}}},
        HeaderCase{"StoredPrinterElement", [](TLabel& l, TObject& o) {
                     l.SetCurrentPrintType(TLabel::kStorePrintType);
                     l.SetPrintMode(1);
                     o.LinkVariable(links::AddVar(l, 10001, InputPrompted));
                     // This flag is the only difference from the case before, and it turns offset
                     // 6 from 0xFFFF into 10001.
                     o.bPrinterElement = true;
                   }, {{6, 10001}}},
        HeaderCase{"RecalledFixedPrompt", [](TLabel& l, TObject& o) {
                     l.SetPrintMode(TLabel::kRecallPrintMode);
                     l.SetCurrentPrintType(TLabel::kStorePrintType);
                     // On recall a fixed prompt leaves 0 at offset 6 instead of its number 10002,
                     // even though the printer draws the element.
                     o.LinkVariable(links::AddFixedPrompt(l, 10002));
                     o.bPrinterElement = true;
                   }, {{6, 0}}},
        HeaderCase{"BackSide", [](TLabel&, TObject& o) {
                     o.Side = 1;
                     o.SideData = 7;
                   }, {{42, 7}, {44, 1}}}),
    [](const ::testing::TestParamInfo<HeaderCase>& info) { return std::string(info.param.name); });

// The size changes at versions 2 and 3 only. Versions 0 and 9 show that both ends hold: anything
// tried below 2 gets 18 bytes, and 9 gets the same 110 as 3.
TEST(ElementHeaderSize, FollowsTheDriverVersion) {
  EXPECT_EQ(ElementHeader::SizeFor(0), 18);
  EXPECT_EQ(ElementHeader::SizeFor(1), 18);
  EXPECT_EQ(ElementHeader::SizeFor(2), 28);
  EXPECT_EQ(ElementHeader::SizeFor(3), 110);
  EXPECT_EQ(ElementHeader::SizeFor(9), 110);
}

// --- Printing through the driver --------------------------------------------------------------

class LabelPrinting : public ObjectFixture {
protected:
  TRectangle* addBox(const TLRect& rect) {
    // Raising the object count yields the box's number. The constructor wants a position and a
    // size, while the tests give edges.
    auto* box = new TRectangle(&label, label.IncObjectCount(), rect.left, rect.top, rect.Width(), rect.Height(),
                               false, false, false);
    label.AttachObject(box);
    return box;
  }
};

TEST_F(LabelPrinting, EveryDriverVersionGetsTheWholeBlockWithItsSize) {
  for (const auto& [version, size] : std::vector<std::pair<int, int>>{{1, 18}, {2, 28}, {3, 110}}) {
    TLabel versioned;
    auto* box = new TRectangle(&versioned, versioned.IncObjectCount(), 1000, 1000, 2000, 1000, false, false, false);
    versioned.AttachObject(box);
    LabelPrinter printer({{QStringLiteral("Printer/Version"), QString::number(version)}});
    printer.bind(versioned);
    EXPECT_EQ(printer.printPage(versioned), 0);
    const QStringList headers = printer.logOf(6095);
    ASSERT_EQ(headers.size(), 1) << version;
    // The block is 110 bytes long for each version; only the header size stated in it follows the
    // driver, for example 28 for version 2.
    EXPECT_TRUE(headers[0].startsWith(QStringLiteral("6095 110 bytes: element header size %1,").arg(size)))
        << headers[0].toStdString();
  }
}

TEST_F(LabelPrinting, ObjectsOfTheBackSideUseTheBackOffset) {
  LabelPrinter printer;
  printer.bind(label);
  label.SetDoubleSided(true);
  TRectangle* back = addBox(TLRect(1000, 1000, 2000, 2000));
  back->Side = 1;
  label.SetPrnOffset(TPoint(5, 0));
  label.SetBackPrnOffset(TPoint(50, 60));
  EXPECT_EQ(printer.printPage(label), 0);
  const QStringList headers = printer.logOf(6095);
  ASSERT_EQ(headers.size(), 1);
  // 1000 to 2000 units are 80 to 160 dots, so the back offset (50, 60) gives (130,140)-(210,220).
  // The front offset would have put the left edge at 85.
  EXPECT_TRUE(headers[0].contains(QStringLiteral("rect (130,140)-(210,220)"))) << headers[0].toStdString();
  // The back offset must not stay behind in the label once the page is done.
  EXPECT_EQ(label.GetPrnOffset(), TPoint(5, 0));
}

// An element across the label's edge goes with its own rectangle, for the page to cut; one wholly
// beside the label is not sent.
TEST_F(LabelPrinting, ElementsGoWithTheirOwnRectangleAndNotWhenBesideTheLabel) {
  LabelPrinter printer;
  printer.bind(label);
  const int32_t bottom = label.GetLabelRect().bottom;
  // Keeps the first box's top inside the label; with a lower edge of 1000 or less it would no
  // longer cross just the left and bottom edges.
  ASSERT_GT(bottom, 1000);
  addBox(TLRect(-500, bottom - 1000, 2000, bottom + 1000));
  addBox(TLRect(-3000, 1000, -1000, 2000));
  // The top of this box equals the label's lower edge: touching without overlap already counts as
  // beside the label.
  addBox(TLRect(1000, bottom, 2000, bottom + 1000));
  EXPECT_EQ(printer.printPage(label), 0);
  const QStringList headers = printer.logOf(6095);
  ASSERT_EQ(headers.size(), 1);
  // The expected rectangle is converted without cutting, so its left edge stays negative and its
  // bottom lies below the label.
  const TRect own = label.GetPrinterXY().LPtoDP(TLRect(-500, bottom - 1000, 2000, bottom + 1000));
  EXPECT_TRUE(headers[0].contains(
      QStringLiteral("rect (%1,%2)-(%3,%4)").arg(own.left).arg(own.top).arg(own.right).arg(own.bottom)))
      << headers[0].toStdString();
}

// The driver's band answers: 2 while bands follow, each band drawn in turn. Version 3 takes the
// band from the header, version 2 from NEXTBAND.
TEST_F(LabelPrinting, AnswerTwoAnnouncesTheElementAgainForEachBand) {
  for (const char* version : {"2", "3"}) {
    TLabel banded;
    auto* box = new TRectangle(&banded, banded.IncObjectCount(), 1000, 1000, 2000, 2500, false, false, false);
    // A solid fill puts ink on every dot, so the ink count below can prove that no row of a band
    // is missing.
    box->FillStyle = TRectangle::kSolidFill;
    box->PrintAsGraphics = true;
    banded.AttachObject(box);
    LabelPrinter printer({{QStringLiteral("Printer/Version"), QString::fromLatin1(version)},
                          {QStringLiteral("Printer/BandHeight"), QStringLiteral("64")}});
    printer.bind(banded);
    EXPECT_EQ(printer.printPage(banded), 0);
    // 160 x 200 dots: bands of 64, 64, 64 and 8 rows.
    const QStringList headers = printer.logOf(6095);
    ASSERT_EQ(headers.size(), 4) << version;
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(headers[i].endsWith(QStringLiteral("answer 2"))) << headers[i].toStdString();
    // The box starts at row 80 and three bands take 192 rows, so the last one runs from 272 to
    // 280. Answer 1 ends the loop.
    EXPECT_TRUE(headers[3].endsWith(QStringLiteral("band (80,272)-(240,280), answer 1"))) << headers[3].toStdString();
    // Each announced band is followed by exactly one picture escape.
    EXPECT_EQ(printer.logOf(6116).size(), 4);
    const QImage page = printer.lastPage();
    EXPECT_EQ(LabelPrinter::InkIn(page, QRect(80, 80, 160, 200)), 160 * 200) << version << ": every band drawn";
    // The 20 rows under the box must stay blank, which would fail if the last band were drawn at
    // its full 64 rows.
    EXPECT_EQ(LabelPrinter::InkIn(page, QRect(80, 280, 160, 20)), 0) << version;
  }
}

TEST_F(LabelPrinting, InverseAreasGoAs315WhenTheCycleListsIt) {
  LabelPrinter printer;
  printer.bind(label);
  // The second of the three closing flags is set here, unlike in addBox, and leads to kind 315.
  label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 1000, 1000, 1000, 1000, false, true, false));
  EXPECT_EQ(printer.printPage(label, {{306, 3}, {315, 3}}), 0);
  const QStringList headers = printer.logOf(6095);
  ASSERT_EQ(headers.size(), 1);
  EXPECT_TRUE(headers[0].contains(QStringLiteral("kind 315"))) << headers[0].toStdString();
}

// A failing escape ends the label at once: what follows is not sent.
TEST_F(LabelPrinting, AFailingEscapeEndsTheLabelWithMinusOne) {
  for (const char* refused : {"6095", "6116"}) {
    TLabel failing;
    for (int32_t left : {1000, 4000}) {
      auto* box = new TRectangle(&failing, failing.IncObjectCount(), left, 1000, 1000, 1000, false, false, false);
      // Drawn as a picture, the box needs 6116 after its header, so both refused escapes are
      // reached.
      box->PrintAsGraphics = true;
      failing.AttachObject(box);
    }
    LabelPrinter printer({{QStringLiteral("Printer/Refuse"), QString::fromLatin1(refused)}});
    printer.bind(failing);
    EXPECT_EQ(printer.printPage(failing), -1) << refused;
    // The first box's header (failed or followed by a failed picture); the second box never.
    EXPECT_EQ(printer.logOf(6095).size(), 1) << refused;
    // One failure in the log means the refused escape is not tried again.
    EXPECT_EQ(printer.driver().log().filter(QStringLiteral("failed, as the profile asks")).size(), 1) << refused;
  }
}

// Numbers and coordinates that the header's 16-bit fields cannot hold are refused, not wrapped.
TEST_F(LabelPrinting, ValuesBeyondTheHeaderFieldsAreRefused) {
  LabelPrinter printer;
  printer.bind(label);
  TRectangle* box = addBox(TLRect(1000, 1000, 2000, 2000));
  box->ID = 40000;
  EXPECT_EQ(printer.printPage(label), -1) << "an element number beyond 32767";
  // The valid number is put back first, so that the next refusal can come from the offset alone:
  // 80 + 40000 dots.
  box->ID = 2;
  label.SetPrnOffset(TPoint(40000, 0));
  EXPECT_EQ(printer.printPage(label), -1) << "a left edge beyond 32767 dots";
  // Both values are checked before anything goes to the driver, so no header was logged.
  EXPECT_TRUE(printer.logOf(6095).isEmpty());
  label.SetPrnOffset(TPoint());
  EXPECT_EQ(printer.printPage(label), 0);
  // A refusal leaves nothing behind: the same label prints once its values fit.
  EXPECT_EQ(printer.logOf(6095).size(), 1);
}

TEST_F(LabelPrinting, TheOffsetAdjustmentMovesEveryElement) {
  LabelPrinter printer;
  printer.bind(label);
  addBox(TLRect(1000, 1000, 2000, 2000));
  label.SetPrnOffsetAdjust(TSize(-25, 4));
  EXPECT_EQ(printer.printPage(label), 0);
  // 80 dots move to 55 and 84. The opposite corner (160, 160) moves to (135, 164), and QRect
  // counts its last dot as inside, hence (134, 163).
  EXPECT_EQ(printer.headerRects(), QList<QRect>{QRect(QPoint(55, 84), QPoint(134, 163))});
}

}  // namespace
