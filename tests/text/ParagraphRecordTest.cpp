/*
 * Sends paragraphs through the binary, text and XML record forms into fresh objects and compares
 * the members. The record tests share a fixture that fills a paragraph with telling values and can
 * leave one binary sub-stream out on the way. Further tests look at a new paragraph, a copy, the
 * info string, the stored defaults and the automation properties. The defaults test works on a
 * block that DeskTop holds, so it clears that block at its end.
 */
#include "automation/IParagraph.h"
#include "core/TDeskTop.h"
#include "outside/common/TIO.h"
#include "support/ObjectAutomation.h"
#include "support/ParagraphFixture.h"
#include "support/RecordForms.h"

#include <memory>

namespace {

using recordforms::Form;

// Without this sub-stream the reserved flag, the fit-by-size flag and both scale limits get
// default values, while the size bounds and the auto height are still read.
constexpr int kParagraphFitStream = 33;
constexpr int kAutoHeightStream = 35;

class ParagraphRecord : public ParagraphFixture, public ::testing::WithParamInterface<Form> {
protected:
  // Writes the paragraph in the form under test and reads it into a new one. The default of -1
  // drops no sub-stream; another number names the one to leave out. A TIOError is not caught here,
  // because the bounds test waits for it.
  std::unique_ptr<TParagraph> roundTrip(TParagraph& paragraph, int without = -1) {
    auto read = std::make_unique<TParagraph>(&label, 99);
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { paragraph.WriteRecord(io, false); },
        [&](TIO& io) { read->ReadRecord(io, false, true); }, without);
    EXPECT_EQ(read->Kind, TObject::KindParagraph);
    return read;
  }

  // Values differ from a new paragraph's where those are known, such as 360 against 480 for
  // MaxSizeY, so a member that was not read shows up. The scale limits have unequal halves, 35 and
  // 36, to reveal cx and cy being exchanged.
  TParagraph* everyValueSet() {
    TParagraph* p = addParagraph(TVoraContents(QStringLiteral("Words\r\nof a paragraph")));
    p->Justification = 0;
    p->bBestFit = true;
    p->MinSizeX = 30;
    p->MinSizeY = 60;
    p->MaxSizeX = 300;
    p->MaxSizeY = 360;
    p->bSameFitSize = true;
    p->bReserved33 = true;
    p->bFitBySize = false;
    p->MinScale = TLSize(35, 36);
    p->MaxScale = TLSize(150, 151);
    p->bAutoHeight = true;
    return p;
  }
};

TEST_P(ParagraphRecord, EveryValueComesBack) {
  std::unique_ptr<TParagraph> read = roundTrip(*everyValueSet());
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("Words\r\nof a paragraph"));
  EXPECT_EQ(read->Justification, 0);
  EXPECT_TRUE(read->bBestFit);
  EXPECT_EQ(read->MinSizeX, 30);
  EXPECT_EQ(read->MinSizeY, 60);
  EXPECT_EQ(read->MaxSizeX, 300);
  EXPECT_EQ(read->MaxSizeY, 360);
  EXPECT_TRUE(read->bSameFitSize);
  EXPECT_TRUE(read->bReserved33);
  EXPECT_FALSE(read->bFitBySize);
  EXPECT_EQ(read->MinScale, TLSize(35, 36));
  EXPECT_EQ(read->MaxScale, TLSize(150, 151));
  EXPECT_TRUE(read->bAutoHeight);
  EXPECT_TRUE(read->bBestFitStale) << "a loaded paragraph searches its fit again";
}

TEST_P(ParagraphRecord, BoundsOutOfRangeAreRefused) {
  TParagraph* p = everyValueSet();
  p->MaxSizeY = 100'001;
  EXPECT_THROW(roundTrip(*p), TIOError);
  p->MaxSizeY = 480;
  // MaxSizeY is back at an accepted value, so the second refusal can only come from the scale,
  // this time a negative one.
  p->MaxScale = TLSize(-100'001, 0);
  EXPECT_THROW(roundTrip(*p), TIOError);
}

// A record whose smallest scale lies above its largest (the object_records fuzz target found two)
// is read with each pair in order, so that its fit search has a range to end in.
TEST_P(ParagraphRecord, ScaleLimitsInTheWrongOrderAreReadInOrder) {
  TParagraph* p = everyValueSet();
  // Only cx is crossed: 150 and 35 change places, while 36 and 151 in cy stay. Exchanging the two
  // sizes whole would make MinScale (35, 151) and fail below.
  p->MinScale = TLSize(150, 36);
  p->MaxScale = TLSize(35, 151);
  std::unique_ptr<TParagraph> read = roundTrip(*p);
  EXPECT_EQ(read->MinScale, TLSize(35, 36));
  EXPECT_EQ(read->MaxScale, TLSize(150, 151));
}

INSTANTIATE_TEST_SUITE_P(Forms, ParagraphRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// Files of older versions lack sub-streams of the binary form.
using ParagraphRecordBinary = ParagraphRecord;

TEST_P(ParagraphRecordBinary, WithoutTheFitStreamItFitsBySizeWithTheScaleLimitsOfANewParagraph) {
  std::unique_ptr<TParagraph> read = roundTrip(*everyValueSet(), kParagraphFitStream);
  EXPECT_EQ(read->MaxSizeY, 360) << "what stands before the stream is kept";
  // The paragraph was written with false, so true is what reading falls back on.
  EXPECT_TRUE(read->bFitBySize);
  EXPECT_FALSE(read->bReserved33);
  EXPECT_EQ(read->MinScale, TLSize(20, 20));
  EXPECT_EQ(read->MaxScale, TLSize(200, 200));
  EXPECT_TRUE(read->bAutoHeight);
}

TEST_P(ParagraphRecordBinary, WithoutTheAutoHeightStreamTheBoxKeepsItsHeight) {
  std::unique_ptr<TParagraph> read = roundTrip(*everyValueSet(), kAutoHeightStream);
  EXPECT_FALSE(read->bAutoHeight);
  EXPECT_FALSE(read->bFitBySize);
}

// The alias is a suite name of its own to gtest, so these tests run in binary form only, although
// the fixture class is the same.
INSTANTIATE_TEST_SUITE_P(Forms, ParagraphRecordBinary, ::testing::Values(Form::Binary),
                         [](const auto& info) { return recordforms::FormName(info.param); });

using Paragraph = ParagraphFixture;

TEST_F(Paragraph, ANewOneIsATwoCentimetreSquareLeftAlignedWithoutBestFit) {
  TParagraph paragraph(&label, label.IncObjectCount(), 300, 400);
  EXPECT_EQ(paragraph.Kind, TObject::KindParagraph);
  EXPECT_EQ(paragraph.Rect, TLRect(300, 400, 2300, 2400));
  EXPECT_EQ(paragraph.Justification, 1);
  EXPECT_FALSE(paragraph.bBestFit);
  EXPECT_TRUE(paragraph.bFitBySize);
  EXPECT_EQ(paragraph.MinSizeY, 40);
  EXPECT_EQ(paragraph.MaxSizeY, 480);
  EXPECT_EQ(paragraph.MinScale.cx, 20);
  EXPECT_EQ(paragraph.MaxScale.cx, 200);
  EXPECT_EQ(paragraph.Name, QByteArray("Paragraph1"));
  EXPECT_EQ(paragraph.GetPrintKind(), TObject::KindPicture);
  paragraph.bPrinterFont = true;
  EXPECT_EQ(paragraph.GetPrintKind(), TObject::KindText) << "printed as printer-resident text";
  EXPECT_TRUE(paragraph.IsInternal());
  EXPECT_EQ(paragraph.CanHWIncrement(true), 0);
}

TEST_F(Paragraph, ACopyKeepsTheParagraphMembers) {
  TParagraph* p = addParagraph(TVoraContents("copy me"));
  p->bBestFit = true;
  p->MaxSizeY = 222;
  p->MinScale = TLSize(33, 33);
  p->bAutoHeight = true;
  p->FontStepsY.nCurrent = 3;
  // The caller owns the clone. Clone returns a plain TObject, so the cast also proves that the
  // copy is still a paragraph.
  std::unique_ptr<TObject> copy(p->Clone());
  auto* read = dynamic_cast<TParagraph*>(copy.get());
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->bBestFit);
  EXPECT_EQ(read->MaxSizeY, 222);
  EXPECT_EQ(read->MinScale, TLSize(33, 33));
  EXPECT_TRUE(read->bAutoHeight);
  EXPECT_EQ(read->FontStepsY.nCurrent, 3);
  EXPECT_EQ(read->Contents.GetNarrow(), QByteArray("copy me"));
}

// The size is in tenths of a point and the text is what the info string shows: 124 is rounded to
// 12, 125 to 13.
struct InfoCase {
  const char* name;
  int size;
  const char* points;
};

class ParagraphInfo : public ParagraphFixture, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(ParagraphInfo, NamesTheFaceAndTheRoundedSize) {
  TParagraph* p = addParagraph(TVoraContents("x"), TLRect(1000, 1000, 5000, 3000), QStringLiteral("Arial"));
  p->PtSizeY = GetParam().size;
  EXPECT_TRUE(p->GetInfoString().startsWith(QStringLiteral("Paragraph: Arial %1Pt ").arg(QLatin1String(GetParam().points))))
      << p->GetInfoString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, ParagraphInfo,
                         ::testing::Values(InfoCase{"Whole", 120, "12"}, InfoCase{"DownFromFourTenths", 124, "12"},
                                           InfoCase{"UpFromHalf", 125, "13"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Paragraph, DefaultsRoundTripThroughTheirOwnBlock) {
  TParagraph* p = addParagraph(TVoraContents("abc"));
  p->bBestFit = true;
  p->MaxSizeY = 300;
  p->bAutoHeight = true;
  MemoryHandle block = p->GetSettingsHandle(true);
  ASSERT_TRUE(block);
  EXPECT_NE(block, DeskTop.DefaultObjectBlock(TDeskTop::Text)) << "paragraphs keep defaults of their own";
  {
    // The stream must be closed before LoadDefaults reads the same block, hence the scope of its
    // own.
    TIO io;
    io.AttachOutHandle(block);
    io.Open();
    p->WriteRecord(io, true);
    io.Close();
  }
  TParagraph fresh(&label, 77);
  fresh.LoadDefaults();
  EXPECT_EQ(fresh.GetSettingsFile(), QStringLiteral("DP.DOB"));
  EXPECT_TRUE(fresh.bBestFit);
  EXPECT_EQ(fresh.MaxSizeY, 300);
  EXPECT_TRUE(fresh.bAutoHeight);
  // DeskTop outlives this test; if the block stayed, a later LoadDefaults would pick up these
  // values.
  DeskTop.SetDefaultObjectBlock(TDeskTop::Paragraph, nullptr);
}

TEST_F(Paragraph, AutomationReachesBestFitAndItsBounds) {
  TParagraph* p = addParagraph(TVoraContents("auto"));
  EXPECT_NE(std::dynamic_pointer_cast<IParagraph>(p->GetUnknown()), nullptr);
  objectautomation::Put(*p, "BestFit", AutoVariant(true));
  EXPECT_TRUE(p->bBestFit);
  EXPECT_EQ(objectautomation::Get(*p, "BestFit"), AutoVariant(qint32(1))) << "flags go out as longs";
  objectautomation::Put(*p, "MaxSizeY", AutoVariant(qint32(360)));
  objectautomation::Put(*p, "MinSizeX", AutoVariant(qint32(20)));
  EXPECT_EQ(p->MaxSizeY, 360);
  EXPECT_EQ(objectautomation::Get(*p, "MinSizeX").ToLong(), 20);

  // A plain text accepts the same property names without an error but ignores what is put: 360
  // goes in and 0 comes out.
  TText* text = addText(TVoraContents("plain"));
  objectautomation::Put(*text, "BestFit", AutoVariant(true));
  objectautomation::Put(*text, "MaxSizeY", AutoVariant(qint32(360)));
  EXPECT_EQ(objectautomation::Get(*text, "BestFit"), AutoVariant(qint32(0))) << "a plain text has no best fit";
  EXPECT_EQ(objectautomation::Get(*text, "MaxSizeY").ToLong(), 0);
}

}  // namespace
