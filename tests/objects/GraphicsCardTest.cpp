/*
 * Tests pictures whose image lies on a printer's memory card, so that printing sends a reference
 * to it along with turn, mirrors and size factors. Putting a picture on the card looks up its
 * FileName in the supervisor's list and keeps the entry in MCGraphic. GetLimits turns that entry
 * into size steps, Update settles the rectangle on them, and CardGraphicPayload packs the result
 * for PrintCardGraphic. A picture fed by a variable takes the card graphic named by each new
 * value.
 */
#include "objects/PictureFixture.h"

#include "core/TExtVoraError.h"
#include "platform/ByteRecord.h"
#include "platform/TPrintDC.h"
#include "printer/TSVisor.h"
#include "support/ShippedLabelPrinters.h"

namespace {

// A label bound to the 300-dpi virtual printer, whose card holds LOGO1 (120 x 80 dots), LOGO2 and
// SIGN, with factors 1 to 4 on both axes.
class CardPicture : public PictureFixture {
protected:
  // The printer is bound after the base has run, since binding needs the label's supervisor.
  void SetUp() override {
    PictureFixture::SetUp();
    printers.bind(label.GetSupervisor(), QStringLiteral("Tandrel Thermal 300"));
  }
  // Goes through the automation interface, with kind telling a property put from a get or a method
  // call. Gets pass no arguments.
  AutoVariant call(TGraphics& picture, const char* name, AutoCallKind kind, AutoArgs args = {}) {
    return picture.GetUnknown()->InvokeByName(QString::fromLatin1(name), kind, args);
  }

  ShippedLabelPrinters printers;
};

TEST_F(CardPicture, TheSupervisorKnowsTheCardsGraphics) {
  const TSVisor& visor = label.GetSupervisor();
  ASSERT_EQ(visor.GetMCGraphCount(), 3);
  EXPECT_EQ(visor.GetMCGraphEnum(2).Name(), "SIGN");
  EXPECT_EQ(visor.GetMCGraphEnum(3).Name(), "") << "past the list";
  TMCGraphicInfo info;
  ASSERT_EQ(visor.GetMCInfo("logo2", info), 1) << "names compare without case";
  // References count from 1, while GetMCGraphEnum counts from 0: LOGO2 has reference 2, and index
  // 2 is the third graphic, SIGN.
  EXPECT_EQ(info.Reference(), 2);
  EXPECT_EQ(info.Width(), 100);
  EXPECT_EQ(visor.GetMCInfo("LOGO9", info), 0);
}

TEST_F(CardPicture, OnMemoryCardTakesOnlyAGraphicTheCardHolds) {
  // The file is 30 dots wide and the card's graphic 120, so the width checked below shows that the
  // size comes from the card.
  TGraphics* picture = addPicture(writeRaster("LOGO1.bmp", 30, 20));
  picture->FileName = TVoraContents("LOGO1");
  call(*picture, "OnMemoryCard", AutoCallKind::PropertyPut, {AutoVariant(true)});
  EXPECT_TRUE(picture->bMemoryCard);
  EXPECT_EQ(picture->MCGraphic.Width(), 120);
  EXPECT_EQ(picture->GetPrintKind(), TObject::KindCardPicture);
  TGraphics* other = addPicture(writeRaster("OTHER.bmp", 30, 20));
  other->FileName = TVoraContents("OTHER");
  // A refused put leaves the flag false and raises exactly one report.
  call(*other, "OnMemoryCard", AutoCallKind::PropertyPut, {AutoVariant(true)});
  EXPECT_FALSE(other->bMemoryCard);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, 1176);
}

// The graphic's size is the axes' unit and the card's factors are their steps; 6114 carries the
// reference words, the turn, the mirror flags and the factors the object stands at.
TEST_F(CardPicture, TheStoredPictureEscapeCarriesTurnMirrorsAndFactors) {
  TGraphics* picture = addPicture(writeRaster("LOGO1.bmp", 30, 20));
  picture->FileName = TVoraContents("LOGO1");
  picture->Set_OnMemoryCard(true);
  // Has to run before Update, which needs the steps. A unit of 120 with factors 1 to 4 allows
  // widths of 120, 240, 360 and 480 dots.
  picture->GetLimits();
  EXPECT_EQ(picture->ResizeData.AxisX.nMin, 120);
  EXPECT_EQ(picture->ResizeData.AxisX.nFactors, 4);
  EXPECT_EQ(picture->RotateFlag, TObject::kAllQuarters);
  picture->Rotation = 1;
  picture->bHorzMirror = true;
  // 240 x 240 dots: twice the width, three times the height.
  const int32_t side = label.GetPrinterXY().DPtoLP(240, true);
  picture->Rect = TLRect(0, 0, side, side);
  picture->Update();
  QByteArray payload = picture->CardGraphicPayload();
  const ByteRecord fields(payload);
  // The record is made of 16-bit words at even offsets. From offset 2 on they follow the order of
  // the log line checked below: the reference 1/1, rotation 1, mirrors 1 and 0, factors 2 and 3.
  EXPECT_EQ(fields.i16(0), 16);
  EXPECT_EQ(fields.i16(2), 1);
  EXPECT_EQ(fields.i16(4), 1);
  EXPECT_EQ(fields.i16(6), 1);
  EXPECT_EQ(fields.i16(8), 1);
  EXPECT_EQ(fields.i16(10), 0);
  EXPECT_EQ(fields.i16(12), 2) << "a factor, not a size";
  EXPECT_EQ(fields.i16(14), 3);

  auto driver = printers.driver(QStringLiteral("Tandrel Thermal 300"));
  TPrintDC dc(*driver);
  // The graphic can only be printed inside an open document and page, and both are closed before
  // the log and the page file are read.
  ASSERT_GT(dc.StartDoc(QStringLiteral("card")), 0);
  ASSERT_GT(dc.StartPage(), 0);
  EXPECT_EQ(picture->PrintCardGraphic(dc), 0);
  dc.EndPage();
  dc.EndDoc();
  EXPECT_TRUE(driver->log().join('\n').contains("memory-card graphic 1/1, rotation 1, mirror 1 0, factors 2 x 3"))
      << driver->log().join('\n').toStdString();
  // value(0) gives an empty name when no page was written, which makes the image null and stops at
  // the assertion below.
  const QImage page(driver->pageFiles().value(0));
  ASSERT_FALSE(page.isNull());
  EXPECT_LT(qGray(page.pixel(10, 10)), 128);
  EXPECT_LT(qGray(page.pixel(235, 235)), 128) << "240 x 240 dots";
  EXPECT_GT(qGray(page.pixel(250, 10)), 128);
}

TEST_F(CardPicture, AVariableFedGraphicTakesTheFactorsThatFitItsFrame) {
  TGraphics* picture = addPicture(writeRaster("LOGO1.bmp", 30, 20));
  picture->FileName = TVoraContents("LOGO1");
  picture->Set_OnMemoryCard(true);
  linkVariable(*picture);
  // The frame is 250 dots on each side. A factor of 3 would make LOGO2 300 dots wide, so 2 is the
  // largest that fits.
  picture->SavedRect = TLRect(0, 0, label.GetPrinterXY().DPtoLP(250, true), label.GetPrinterXY().DPtoLP(250, false));
  picture->ResizeMode = TGraphics::FitInside;
  ASSERT_TRUE(picture->SetCurrentValue(TVoraContents("LOGO2"), -1, -1));
  EXPECT_EQ(picture->MCGraphic.Reference(), 2);
  QByteArray payload = picture->CardGraphicPayload();
  EXPECT_EQ(ByteRecord(payload).i16(12), 2) << "100 dots twice fit 250, the smaller of both axes";
  EXPECT_EQ(ByteRecord(payload).i16(14), 2);
  // Clears the error list, so that entry 0 below belongs to the failed lookup. That lookup must
  // leave the picture at LOGO2.
  ExtVoraError.Done();
  EXPECT_FALSE(picture->SetCurrentValue(TVoraContents("NOTHERE"), -1, -1));
  int id = 0;
  TVoraContents text;
  ExtVoraError.GetError(id, text, 0);
  EXPECT_EQ(id, 15017);
  EXPECT_EQ(picture->FileName.GetWide(), "LOGO2");
}

TEST_F(CardPicture, ATestPrintShowsTheCardsFirstGraphic) {
  TGraphics* picture = addPicture(writeRaster("LOGO2.bmp", 30, 20));
  picture->FileName = TVoraContents("LOGO2");
  picture->Set_OnMemoryCard(true);
  linkVariable(*picture);
  label.SetPrintState({nullptr, PrintInteractive, true});
  // The card has no graphic named ANY, yet the value is accepted in this print state. The result
  // is kept in a variable so that the state is reset before anything is checked.
  const bool taken = picture->SetCurrentValue(TVoraContents("ANY"), -1, -1);
  label.SetPrintState({});
  EXPECT_TRUE(taken);
  EXPECT_EQ(picture->FileName.GetWide(), "LOGO1");
  EXPECT_EQ(picture->MCGraphic.Reference(), 1);
}

TEST_F(CardPicture, AutomationLoadLeavesAVariableFedPictureInTheDesignView) {
  TGraphics* picture = addPicture(writeRaster("logo.bmp", 30, 20));
  const QString other = writeRaster("other.bmp", 50, 10);
  EXPECT_EQ(call(*picture, "Load", AutoCallKind::Method, {AutoVariant(other)}).ToLong(), 0);
  EXPECT_EQ(picture->PixelSize.cx, 50);
  EXPECT_EQ(call(*picture, "Load", AutoCallKind::Method, {AutoVariant(graphics.filePath("gone.bmp"))}).ToLong(), -1);
  EXPECT_EQ(picture->FileName.GetWide(), other) << "back to its file";
  linkVariable(*picture);
  // With a variable linked, Load still reports success, but the picture keeps the file it had.
  EXPECT_EQ(call(*picture, "Load", AutoCallKind::Method, {AutoVariant(graphics.filePath("logo.bmp"))}).ToLong(), 0);
  EXPECT_EQ(picture->FileName.GetWide(), other);
  EXPECT_EQ(call(*picture, "ImageType", AutoCallKind::PropertyGet).ToLong(), 1);
}

}  // namespace
