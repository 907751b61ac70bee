#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "support/LabelRecordStreams.h"
#include "support/TextFixture.h"

namespace {

// Texts drawn on a 254-dpi screen, so that one device unit is ten label units.
class TextDrawing : public TextFixture {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    label.GetScreenXY().SetupRes(254, 254);
  }

  TText* laidOut(const TVoraContents& contents) {
    TText* text = addText(contents);
    text->SelState = TObject::Selected;  // no design frame
    layOut(*text);
    text->Rect = TLRect(100, 100, 100 + text->Rect.Width(), 100 + text->Rect.Height());
    return text;
  }

  QImage show(TText& text, int width = 200, int height = 120, TColor background = TColor::White) {
    TBitmap bitmap(width, height, 32);
    TMemoryDC dc(bitmap, 254, 254);
    dc.FillRect(TRect(0, 0, width, height), TBrush(background));
    text.Show(dc, text.Rect);
    return dc.RasterImage()->copy();
  }

  // What the text paints at the label printer's resolution, as for a preview or a PDF, on a device
  // of dpiX x dpiY dots reaching the margins beyond the text's box; and the box in those dots.
  std::pair<QImage, TRect> showAtPrinterResolution(TText& text, int dpiX, int dpiY, int marginX, int marginY) {
    label.SetCurrentXY(label.GetPrinterXY());
    const TRect box = label.GetPrinterXY().LPtoDP(text.Rect);
    TBitmap bitmap(box.right + marginX, box.bottom + marginY, 32);
    TMemoryDC dc(bitmap, dpiX, dpiY);
    dc.FillRect(TRect(0, 0, bitmap.Width(), bitmap.Height()), TBrush(TColor::White));
    text.Show(dc, text.Rect);
    label.SetCurrentXY(label.GetScreenXY());
    return {dc.RasterImage()->copy(), box};
  }

  // The bounding box of the pixels that are not white.
  static QRect Ink(const QImage& image, const QRect& within = {}) {
    const QRect area = within.isNull() ? image.rect() : within;
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white))
          box |= QRect(x, y, 1, 1);
    return box;
  }
};

TEST_F(TextDrawing, TheFirstLineStandsOnItsLineHeightFromTheTopLeft) {
  TText* text = laidOut(TVoraContents("HHH"));
  const QImage image = show(*text);
  const QRect ink = Ink(image);
  ASSERT_FALSE(ink.isNull());
  const int left = text->Rect.left / 10;
  const int top = text->Rect.top / 10;
  const int h = text->TextSize.cy / 10;
  EXPECT_GE(ink.left(), left);
  EXPECT_LE(ink.left(), left + 3);
  EXPECT_GE(ink.top(), top);
  EXPECT_LE(ink.bottom(), top + h) << "the bottom of the cell is at Y + h";
  EXPECT_GT(ink.bottom(), top + h / 2);
}

// A stored rotation may be any number: the font turns within one turn, without overflow.
TEST_F(TextDrawing, ARotationFarBeyondOneTurnDrawsAtItsAngleWithinOne) {
  TText* text = laidOut(TVoraContents("Turned"));
  text->Rotation = 90 + 360 * 5'000'000;
  layOut(*text);
  const QImage far = show(*text, 200, 200);
  text->Rotation = 90;
  layOut(*text);
  EXPECT_EQ(far, show(*text, 200, 200));
}

// A text in a font of the label printer drawn at the printer's resolution, as for a preview or a
// PDF: its characters stand where the printer's own font puts them, inside the text's box.
TEST_F(TextDrawing, AResidentTextDrawnAtThePrintersResolutionStaysInItsBox) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = addText(TVoraContents("WWWWWWWWWWWWWWWWWWWW"), QStringLiteral("TT Sans"));
  layOut(*text);
  ASSERT_TRUE(text->bPrinterFont);
  text->SelState = TObject::Selected;
  text->Rect = TLRect(0, 0, text->Rect.Width(), text->Rect.Height());
  const auto [image, box] = showAtPrinterResolution(*text, 300, 300, 200, 20);
  const QRect ink = Ink(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_LE(ink.right(), box.right) << "box " << box.Width() << " dots";
  EXPECT_GE(ink.right(), box.right - box.Width() / 10);
}

// A printer twice as fine down as across (300 x 600 dpi): at each quarter turn and at free angles
// (in degrees, as a TrueType text turns) the text paints inside its box and along the box's whole
// length, its characters turned as the paper turns them.
class TurnedOnUnequalDots : public TextDrawing, public ::testing::WithParamInterface<int> {};

TEST_P(TurnedOnUnequalDots, PaintsInsideItsBox) {
  label.SetRes(300, 600);
  TText* text = addText(TVoraContents("HHHHHHHH"));
  text->Rotation = GetParam();
  layOut(*text);
  text->SelState = TObject::Selected;
  text->Rect = TLRect(500, 500, 500 + text->Rect.Width(), 500 + text->Rect.Height());
  const auto [image, box] = showAtPrinterResolution(*text, 300, 600, 100, 100);
  const QRect ink = Ink(image);
  ASSERT_FALSE(ink.isNull());
  const QRect inBox(box.left, box.top, box.Width(), box.Height());
  EXPECT_TRUE(inBox.adjusted(-1, -1, 1, 1).contains(ink))
      << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height() << " box " << box.left << ","
      << box.top << " " << box.Width() << "x" << box.Height();
  // The characters fill the box's length: the box is not measured on a text drawn shorter.
  const bool upright = GetParam() % 180 == 0;
  const bool across = GetParam() % 90 == 0;
  if (!across || upright) {
    EXPECT_GT(ink.width(), box.Width() * 8 / 10);
  }
  if (!across || !upright) {
    EXPECT_GT(ink.height(), box.Height() * 8 / 10);
  }
}

INSTANTIATE_TEST_SUITE_P(Turns, TurnedOnUnequalDots, ::testing::Values(0, 90, 180, 270, 30, 135));

// Drawing changes nothing a save writes: the text's record stays the one its layout left, at any
// zoom of the view and in the small picture a save draws of the label.
TEST_F(TextDrawing, DrawingLeavesTheTextsRecordAsLaidOut) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TText* text = laidOut(TVoraContents("As made"));
  const auto record = [text] {
    LabelRecordStreams streams;
    streams.write([text](TIO& io) { text->Save(io, false); });
    return streams.all().toStdString();
  };
  const std::string laidOutRecord = record();
  show(*text);
  EXPECT_EQ(record(), laidOutRecord) << "drawn in the view";
  label.GetScreenXY().SetZoomFactor(300);
  show(*text);
  EXPECT_EQ(record(), laidOutRecord) << "drawn in the view zoomed";
  ASSERT_NE(label.GetPreviewDib(100, 100, false, true), nullptr);
  EXPECT_EQ(record(), laidOutRecord) << "drawn in the preview";
}

TEST_F(TextDrawing, ATextTooSmallToShowIsOneMiddleLine) {
  TText* text = laidOut(TVoraContents("greeked"));
  label.GetScreenXY().SetZoomFactor(10);
  text->PtSizeY = 10;  // one point: a third of a unit at this zoom
  text->Rect = TLRect(0, 0, 10000, 4000);  // 100 x 40 units at this zoom
  const QImage image = show(*text);
  const QRect ink = Ink(image);
  ASSERT_FALSE(ink.isNull());
  EXPECT_EQ(ink.top(), 20);
  EXPECT_EQ(ink.bottom(), 20);
  EXPECT_EQ(ink.left(), 0);
  EXPECT_GE(ink.right(), 99);
}

TEST_F(TextDrawing, AnInverseMultiLineTextPaintsABandPerLine) {
  TText* text = laidOut(TVoraContents("AAAA\r\nBBBB"));
  text->bInverse = true;
  const QImage image = show(*text);
  const QRect r(text->Rect.left / 10, text->Rect.top / 10, text->Rect.Width() / 10, text->Rect.Height() / 10);
  const int half = r.height() / 2;
  int whiteTop = 0, whiteBottom = 0, black = 0;
  for (int y = r.top() + 1; y < r.bottom() - 1; ++y)
    for (int x = r.left() + 1; x < r.right() - 1; ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c == QColor(Qt::white))
        ++(y < r.top() + half ? whiteTop : whiteBottom);
      else if (c == QColor(Qt::black))
        ++black;
    }
  EXPECT_GT(black, whiteTop + whiteBottom) << "the bands are black";
  EXPECT_GT(whiteTop, 10) << "the first line is not painted over by the second";
  EXPECT_GT(whiteBottom, 10);
}

TEST_F(TextDrawing, AMirroredTextIsCopiedUnmirrored) {
  TText* plain = laidOut(TVoraContents("Lp"));
  const QImage expected = show(*plain);
  plain->bMirror = true;
  const QImage mirrored = show(*plain);
  EXPECT_NE(mirrored, expected);
  label.SetCopying(true);
  EXPECT_EQ(show(*plain), expected);
  label.SetCopying(false);
}

TEST_F(TextDrawing, TheDriversDrawModeDecidesWhetherThePictureCoversTheBackground) {
  TText* text = laidOut(TVoraContents("."));
  text->bMirror = true;  // drawn through a picture
  const auto cornerOnBlack = [&] {
    return show(*text, 200, 120, TColor::Black).pixelColor(text->Rect.left / 10 + 1, text->Rect.top / 10 + 1);
  };
  EXPECT_EQ(cornerOnBlack(), QColor(Qt::black)) << "no driver: the picture's white lets the background through";
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  label.GetSupervisor().ReadCapabilities(*label.GetPrnDC());
  ASSERT_EQ(label.GetSupervisor().GetDrawMode(), 2);
  EXPECT_EQ(cornerOnBlack(), QColor(Qt::white)) << "draw mode 2 copies the picture";
}

TEST_F(TextDrawing, ThePrinterElementMarkNeedsRoom) {
  TText* text = laidOut(TVoraContents("Mark"));
  text->bPrinterFont = true;
  text->SelState = TObject::NotSelected;
  text->Rect = TLRect(100, 100, 1100, 500);  // 100 x 40 units: room for the mark
  QImage image = show(*text);
  EXPECT_FALSE(Ink(image, QRect(110 - 16, 50 - 16, 16, 16)).isNull()) << "the mark at the bottom-right corner";
  EXPECT_EQ(image.pixelColor(40, 9), QColor(0, 255, 0)) << "the green dotted frame";
  text->MarkerOffset = 0;
  text->Rect = TLRect(100, 100, 1100, 400);  // 30 units high: less than twice the mark
  image = show(*text);
  EXPECT_EQ(text->MarkerOffset, 0) << "no mark was drawn";
  EXPECT_EQ(image.pixelColor(40, 9), QColor(0, 255, 0)) << "the frame still is";
}

}  // namespace
