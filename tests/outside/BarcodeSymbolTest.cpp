#include "outside/barcode/BarcodeRenderer.h"
#include "outside/barcode/Code128Encoder.h"
#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/barcode/SymbolCache.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"
#include "support/SymbolDecoder.h"

#include <gtest/gtest.h>

namespace {

constexpr QChar kFnc1(0xBC);

using symboldecoder::Decode;

struct DecodeCase {
  int symbology;
  const char* value;     // FNC1 written as '^'
  const char* expected;  // what the decoder reports, without its symbology prefix
  bool dataMatrix;
};

class DecodesBack : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodesBack, WithAnIndependentDecoder) {
  const DecodeCase& c = GetParam();
  const char* tool = c.dataMatrix ? "dmtxread" : "zbarimg";
  REQUIRE_TOOL(tool);
  QString value = QString::fromLatin1(c.value);
  value.replace('^', kFnc1);
  BarcodeSymbol symbol;
  QString why;
  const SymbologyInfo* info = Symbologies::Find(c.symbology);
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(BarcodeEncoder::Encode(*info, EncodeOptions(), value, symbol, &why), kEngineOk) << why.toStdString();
  BarcodeGeometry geometry;
  geometry.moduleDots = 3;
  geometry.barHeightDots = 120;
  geometry.quietModules = info->quietModules;
  const QImage image = BarcodeRenderer::Render(symbol, geometry, 0, QFont());
  EXPECT_EQ(Decode(image, tool), QString::fromLatin1(c.expected));
  // Turned a quarter, the symbol still reads.
  EXPECT_EQ(Decode(BarcodeRenderer::Render(symbol, geometry, 1, QFont()), tool),
            QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, DecodesBack,
    testing::Values(DecodeCase{24, "Tandrel-128 label 0042", "Tandrel-128 label 0042", false},
                    DecodeCase{24, "12345678901", "12345678901", false},
                    DecodeCase{24, "ab\tCD", "ab\tCD", false},
                    DecodeCase{24, "12345a", "12345a", false},
                    DecodeCase{24, "x123456789y\x01z", "x123456789y\x01z", false},
                    DecodeCase{26, "^10AB12^0109501101530003", "10AB12\x1d" "0109501101530003", false},
                    DecodeCase{26, "0109501101530003^10AB12", "010950110153000310AB12", false},
                    // Identifiers of four digits from 39 (an amount, 3922 with two decimals) and of
                    // three from 71 (a national healthcare number).
                    DecodeCase{26, "^0109501101530003^39221999^710ABC123", "0109501101530003" "39221999\x1d" "710ABC123", false},
                    DecodeCase{26, "^00106141411234567897^4307DE", "00106141411234567897" "4307DE", false},
                    DecodeCase{Symbologies::kSscc18, "^00106141411234567897", "00106141411234567897", false},
                    DecodeCase{Symbologies::kGs1DataMatrix, "^0109501101530003^10AB12", "010950110153000310AB12", true},
                    DecodeCase{7, "400638133393", "4006381333931", false},
                    DecodeCase{Symbologies::kQrCode, "https://example.com/label?id=7", "https://example.com/label?id=7", false},
                    DecodeCase{71, "Data Matrix 2024", "Data Matrix 2024", true}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return "Case" + std::to_string(info.index); });

TEST(PrinterBarcodeRecord, TheDriverDrawsWhatTheLayoutRecorded) {
  REQUIRE_TOOL("zbarimg");
  PrinterBarcodeRecord record;
  record.symbology = 7;
  record.moduleDots = 3;
  record.barHeightDots = 100;
  record.rotation = 2;
  record.flags = PrinterBarcodeRecord::kAutoCD;
  record.contents = "400638133393";
  int result = -1;
  const QImage image = PrinterBarcodeRecord::Decode(record.Encode())->Render(&result);
  EXPECT_EQ(result, kEngineOk);
  EXPECT_EQ(Decode(image, "zbarimg"), "4006381333931");
  record.contents = "40063813339X";
  EXPECT_TRUE(record.Render(&result).isNull());
  EXPECT_EQ(result, kEngineBadCharacter);
}

TEST(PrinterBarcodeRecord, BarcodeLargerThanAnyPageIsRefused) {
  PrinterBarcodeRecord record;
  record.symbology = 7;
  record.moduleDots = 300;  // 28500 x 29000 dots
  record.barHeightDots = 29000;
  record.flags = PrinterBarcodeRecord::kAutoCD;
  record.contents = "400638133393";
  int result = -1;
  EXPECT_TRUE(PrinterBarcodeRecord::Decode(record.Encode())->Render(&result).isNull());
  EXPECT_EQ(result, kEngineDoesNotFit);
  record.moduleDots = 2;
  record.barHeightDots = 50;
  EXPECT_EQ(record.Render(&result).size(), QSize(95 * 2, 50));
  EXPECT_EQ(result, kEngineOk);
}

// Each side fits a page, but the square of large modules would be a picture of 400 million pixels.
TEST(PrinterBarcodeRecord, BarcodeWhosePictureIsTooLargeIsRefused) {
  PrinterBarcodeRecord record;
  record.symbology = Symbologies::kDataMatrix;
  record.moduleDots = 1000;  // 10 x 10 modules: 10000 x 10000 dots
  record.barHeightDots = 10000;
  record.quietModules = 0;
  record.contents = "0123456789";
  int result = -1;
  EXPECT_TRUE(record.Render(&result).isNull());
  EXPECT_EQ(result, kEngineDoesNotFit);
}

// A label's server laying barcodes out and drawing them at the printer's resolution, as the barcode
// objects do, with the engine's remarks written down.
class ServerSymbols : public testing::Test {
protected:
  void SetUp() override {
    REQUIRE_TOOL("zbarimg");
    base.SetLog([this](const QString& text) { remarks << text; });
  }
  QImage Draw(const QString& value, int* result) {
    BarcodeLayout layout;
    *result = server.Layout(8, 8, data, value, layout);
    if (*result != kEngineOk)
      return {};
    QImage image(layout.lengthDots, layout.heightDots, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const std::u16string contents = value.toStdU16String();
    server.PaintBarcode(painter, QRectF(image.rect()), data, contents.data(), int(contents.size()));
    return image;
  }
  QString Read(const QImage& image) { return Decode(image, "zbarimg"); }

  TBarServerBase base{1, QString(), true, nullptr, false, 12};
  TLabelBarServer server{&base};
  TBarcodeData data;
  QStringList remarks;
};

TEST_F(ServerSymbols, AWrongGs1CheckDigitIsRefusedWithTheEnginesErrorAndItsText) {
  data.Symbology = Symbologies::kGs1_128;
  data.TextPosition = TBarcodeData::kNoText;
  int result = -1;
  EXPECT_TRUE(Draw("(01)09501101530004", &result).isNull());
  EXPECT_EQ(result, kEngineBadCheckDigit);
  const std::u16string wrong = u"(01)09501101530004";
  char why[512];
  server.GetAdvancedError(data, wrong.data(), int(wrong.size()), why, sizeof why, 24);
  EXPECT_TRUE(QByteArray(why).contains("(01)")) << why;
  EXPECT_TRUE(QByteArray(why).contains("checksum")) << why;
  // Written with FNC1, and in a GS1 QR Code, the same element is refused too.
  EXPECT_TRUE(Draw(QString(kFnc1) + "0109501101530004" + kFnc1 + "10AB", &result).isNull());
  EXPECT_EQ(result, kEngineBadCheckDigit);
  data.Symbology = Symbologies::kQrCode;
  EXPECT_TRUE(Draw(QString(kFnc1) + "0109501101530004", &result).isNull());
  EXPECT_EQ(result, kEngineBadCheckDigit);
  // The right check digit draws a symbol that reads.
  data.Symbology = Symbologies::kGs1_128;
  EXPECT_EQ(Read(Draw("(01)09501101530003", &result)), "0109501101530003");
  EXPECT_EQ(result, kEngineOk);
  EXPECT_TRUE(remarks.isEmpty()) << qPrintable(remarks.join('\n'));
}

TEST_F(ServerSymbols, OtherRemarksOfTheLibraryGoToTheLogOncePerValue) {
  data.Symbology = Symbologies::kGs1_128;
  data.TextPosition = TBarcodeData::kNoText;
  int result = -1;
  // 31 February: the library makes the symbol all the same and says why it is not compliant.
  const QString value = "(01)09501101530003(17)240231";
  EXPECT_EQ(Read(Draw(value, &result)), "010950110153000317240231");
  EXPECT_EQ(result, kEngineOk);
  Draw(value, &result);
  ASSERT_EQ(remarks.size(), 1);
  EXPECT_TRUE(remarks[0].startsWith("GS1-128: ")) << qPrintable(remarks[0]);
  EXPECT_TRUE(remarks[0].contains("(17)")) << qPrintable(remarks[0]);
}

// A full cache keeps the symbols used last: a value used again stays, a new one takes the place of
// the value used longest ago, and every answer is the symbol of its own value.
TEST(SymbolCacheKeeping, ANewValueTakesThePlaceOfTheValueUsedLongestAgo) {
  SymbolCache cache;
  const SymbologyInfo& code128 = *Symbologies::Find(Symbologies::kCode128);
  const EncodeOptions options;
  const auto value = [](size_t n) { return QStringLiteral("TANDREL-%1").arg(n); };
  const auto encodedAnew = [&](size_t n) {
    bool fresh = false;
    cache.Encode(code128, options, value(n), &fresh);
    return fresh;
  };
  for (size_t n = 0; n < SymbolCache::kCapacity; ++n)
    ASSERT_TRUE(encodedAnew(n));
  EXPECT_FALSE(encodedAnew(0));
  EXPECT_TRUE(encodedAnew(SymbolCache::kCapacity));  // in the place of value 1
  EXPECT_FALSE(encodedAnew(0));
  EXPECT_TRUE(encodedAnew(1));  // in the place of value 2
  EXPECT_FALSE(encodedAnew(SymbolCache::kCapacity));
  EXPECT_TRUE(encodedAnew(2));

  BarcodeSymbol direct;
  ASSERT_EQ(BarcodeEncoder::Encode(code128, options, value(1), direct), kEngineOk);
  const SymbolCache::Encoded& kept = cache.Encode(code128, options, value(1));
  EXPECT_EQ(kept.symbol.rows, direct.rows);
  EXPECT_EQ(kept.symbol.text, direct.text);
}

TEST_F(ServerSymbols, ADrawingEncodesItsValueOnce) {
  data.Symbology = Symbologies::kCode128;
  int result = -1;
  const QString value = "TANDREL-0000000000042";
  EXPECT_EQ(Read(Draw(value, &result)), value);
  EXPECT_EQ(server.Encodings(), 1);
  // Drawn again, and checked against the standard, the symbol is the one already made.
  EXPECT_EQ(Read(Draw(value, &result)), value);
  BarcodeLayout smallest, largest;
  server.StandardCheck(8, 8, data, value, smallest, largest);
  EXPECT_EQ(server.Encodings(), 1);
  // A new value, or a new size of a 2D symbol, is encoded anew.
  EXPECT_EQ(Read(Draw("TANDREL-0000000000043", &result)), "TANDREL-0000000000043");
  EXPECT_EQ(server.Encodings(), 2);
  data.Symbology = Symbologies::kQrCode;
  EXPECT_EQ(Read(Draw(value, &result)), value);
  data.SymbolSize = 5;
  EXPECT_EQ(Read(Draw(value, &result)), value);
  EXPECT_EQ(server.Encodings(), 4);
}

TEST(Code128Encoder, FunctionCharactersGoWhereTheValuePutsThem) {
  // Start B, FNC3, 'A', FNC2, 'B', check, as a reader resetting or appending would need.
  const auto values = Code128Encoder::Encode(QByteArray("\xBE" "A\xBD" "B"));
  ASSERT_TRUE(values);
  const std::vector<int> expected{104, 96, 33, 97, 34};
  EXPECT_EQ(std::vector<int>(values->begin(), values->end() - 1), expected);
  int sum = 104;
  for (size_t i = 1; i < expected.size(); ++i)
    sum += expected[i] * int(i);
  EXPECT_EQ(values->back(), sum % 103);
  // FNC1 inside set C digits, FNC4 before an extended character.
  const auto gs1 = Code128Encoder::Encode(QByteArray("\xBC" "1234\xBC" "56"));
  ASSERT_TRUE(gs1);
  EXPECT_EQ(std::vector<int>(gs1->begin(), gs1->end() - 1), (std::vector<int>{105, 102, 12, 34, 102, 56}));
  const auto latin = Code128Encoder::Encode(QByteArray("\xE9"));
  ASSERT_TRUE(latin);
  EXPECT_EQ(std::vector<int>(latin->begin(), latin->end() - 1), (std::vector<int>{104, 100, 0xE9 - 128 - 32}));
  EXPECT_FALSE(Code128Encoder::Encode(QByteArray()));
  EXPECT_FALSE(Code128Encoder::Encode(QByteArray("a\0b", 3)));
}

}  // namespace
