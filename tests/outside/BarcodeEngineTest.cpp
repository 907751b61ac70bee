/*
 * Takes barcode values through the engine end to end: the encoder turns a value into a symbol, the
 * server's layout sizes it in printer dots, and the renderer or painter draws it so that single
 * pixels can be compared. A layout also writes to the barcode record it is given, so a test that
 * calls it twice works on what the first call left behind. Other tests check what surrounds that
 * path: check digits, GS1 identifiers, printer-drawn symbols, format records and code pages. The
 * last part saves barcode records to streams and reads them back, including out-of-range values
 * and a record cut in half.
 */
#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <set>

namespace {

// Lets the tables write function characters as plain markers: "^0109501101530003^10AB" becomes
// U+00BC, the first element, U+00BC and the second. Since the three markers are replaced wherever
// they stand, a value that needs a literal ^, ~ or | can't go through here.
QString Value(const char* text) {
  QString v = QString::fromUtf8(text);
  v.replace('^', QChar(0xBC));  // FNC1
  v.replace('~', QChar(0xBD));  // FNC2
  v.replace('|', QChar(0xBE));  // FNC3
  return v;
}

// The error is the exact code expected for the invalid value, so a refusal for another reason
// fails the test. Valid values are encoded with default options, which add the check digit: EAN-13
// therefore has 12 digits here, not 13.
struct SymbologyCase {
  int code;
  const char* valid;
  const char* invalid;
  int error;
};

// One valid and one invalid value for every symbology of the table.
const SymbologyCase kSymbologyCases[] = {
    {1, "CODE39", "code", kEngineBadCharacter},
    {2, "code 39 ascii", "caf\xC3\xA9", kEngineBadCharacter},
    {3, "TEST93", "\xC3\xA9", kEngineBadCharacter},
    {4, "A37859B", "A12X3B", kEngineBadCharacter},
    {5, "123-45", "12A", kEngineBadCharacter},
    {6, "1234567", "12A", kEngineBadCharacter},
    {7, "400638133393", "12345", kEngineBadLength},
    {8, "9638507", "12345678901", kEngineBadLength},
    {9, "123456", "12A4", kEngineBadCharacter},
    {10, "03600029145", "0360002914A", kEngineBadCharacter},
    {11, "0123456", "123", kEngineBadLength},
    {12, "12345", "12A45", kEngineBadCharacter},
    {24, "Abc 123", "\xE6\x97\xA5\xE6\x9C\xAC", kEngineBadCharacter},
    {26, "^0109501101530003^10AB", "ABC", kEngineBadCharacter},
    {29, "(00)106141411234567897", "^0109501101530003", kEngineBadCharacter},  // SSCC-18 carries (00)
    {30, "0950110153000", "12", kEngineBadLength},
    {31, "0950110153000", "095011015300A", kEngineBadCharacter},
    {32, "^0109501101530003", "hello", kEngineBadCharacter},
    {33, "0950110153000", "1234", kEngineBadLength},
    {34, "0950110153000", "12345678901234567", kEngineBadLength},
    {35, "^0109501101530003^10AB", "(99", kEngineBadCharacter},
    {60, "PDF417 label", "", kEngineBadLength},
    {61, "Micro", "a~b", kEngineBadCharacter},
    {71, "Data Matrix", "a~b", kEngineBadCharacter},
    {72, "^0109501101530003^10AB", "plain text", kEngineBadCharacter},  // GS1 DataMatrix: GS1 data only
    {73, "Aztec 1", "", kEngineBadLength},
    {74, "Hello MaxiCode", "caf\xC3\xA9", kEngineBadCharacter},
    {75, "QR Code", "a|b", kEngineBadCharacter},
};

// Runs the table in both directions. First each row must find its symbology, then each symbology
// the engine lists must have been visited, so adding one to the engine without a row here fails.
TEST(BarcodeEngine, EverySymbologyEncodesAValidValueAndRejectsAnInvalidOne) {
  std::set<int> tested;
  for (const SymbologyCase& c : kSymbologyCases) {
    SCOPED_TRACE(c.code);
    const SymbologyInfo* info = Symbologies::Find(c.code);
    ASSERT_NE(info, nullptr);
    BarcodeSymbol symbol;
    QString why;
    EXPECT_EQ(BarcodeEncoder::Encode(*info, EncodeOptions(), Value(c.valid), symbol, &why), kEngineOk)
        << why.toStdString();
    EXPECT_GT(symbol.columns, 0);
    EXPECT_EQ(BarcodeEncoder::Encode(*info, EncodeOptions(), Value(c.invalid), symbol, &why), c.error);
    // A refusal has to come with its explanation as well as its code.
    EXPECT_FALSE(why.isEmpty());
    tested.insert(c.code);
  }
  for (const SymbologyInfo* s = Symbologies::begin(); s != Symbologies::end(); ++s)
    EXPECT_TRUE(tested.count(s->code)) << s->name << " has no case";
}

// A row the encoder leaves without a height of its own (PDF417's) takes its share of the symbol's:
// no row of a symbol draws as nothing.
TEST(BarcodeEngine, EveryRowOfASymbolHasAHeight) {
  for (const SymbologyCase& c : kSymbologyCases) {
    const SymbologyInfo* info = Symbologies::Find(c.code);
    ASSERT_NE(info, nullptr);
    SCOPED_TRACE(info->name);
    BarcodeSymbol symbol;
    ASSERT_EQ(BarcodeEncoder::Encode(*info, EncodeOptions(), Value(c.valid), symbol), kEngineOk);
    // Symbols that carry a shape are left out; the row heights are required only of those without
    // one.
    if (!symbol.shape.isEmpty())
      continue;
    // The sizes are compared first because the loop below would pass without checking anything if
    // the heights were empty.
    ASSERT_EQ(symbol.rowHeights.size(), symbol.rows.size());
    for (double height : symbol.rowHeights)
      EXPECT_GT(height, 0);
  }
}

// With autoCDCalculation off the value carries its own check digit. For 400638133393 the digits
// weighted 1 and 3 in turn give 20 + 3 * 23 = 89, so 1 completes the next ten: a final 1 is
// accepted and a final 2 refused. Twelve digits alone are then a wrong length, not a wrong check
// digit.
TEST(BarcodeEngine, CheckDigitsGivenInTheValueAreVerified) {
  const SymbologyInfo& ean13 = *Symbologies::Find(7);
  EncodeOptions given;
  given.autoCDCalculation = false;
  BarcodeSymbol symbol;
  EXPECT_EQ(BarcodeEncoder::Encode(ean13, given, "4006381333931", symbol), kEngineOk);
  EXPECT_EQ(symbol.text, "4006381333931");
  EXPECT_EQ(BarcodeEncoder::Encode(ean13, given, "4006381333932", symbol), kEngineBadCheckDigit);
  EXPECT_EQ(BarcodeEncoder::Encode(ean13, given, "400638133393", symbol), kEngineBadLength);
  // An optional check character lengthens the symbol; Interleaved 2 of 5 then takes odd lengths.
  const SymbologyInfo& code39 = *Symbologies::Find(1);
  EncodeOptions none;
  none.includeCD = false;
  BarcodeSymbol with, without;
  ASSERT_EQ(BarcodeEncoder::Encode(code39, EncodeOptions(), "CODE39", with), kEngineOk);
  ASSERT_EQ(BarcodeEncoder::Encode(code39, none, "CODE39", without), kEngineOk);
  EXPECT_GT(with.columns, without.columns);
  // Digits are encoded in pairs, so the total must be even: 12345 plus its check digit makes six.
  // Without the check digit five remain and one has no partner.
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(9), EncodeOptions(), "12345", symbol), kEngineOk);
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(9), none, "12345", symbol), kEngineOddLength);
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(9), none, "123456", symbol), kEngineOk);
}

TEST(BarcodeEngine, FunctionCharactersAreNeverDropped) {
  BarcodeSymbol symbol;
  // Code 128 carries FNC2 and FNC3 anywhere; GS1-128 and the 2D symbols refuse them.
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(24), EncodeOptions(), Value("A~B|C^D"), symbol), kEngineOk);
  // The readable text leaves the function characters out: seven characters go in and four letters
  // come back.
  EXPECT_EQ(symbol.text, "ABCD");
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(26), EncodeOptions(), Value("^0109501101530003~"), symbol),
            kEngineBadCharacter);
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(1), EncodeOptions(), Value("AB^"), symbol), kEngineBadCharacter);
  // A leading FNC1 makes Data Matrix and QR Code GS1 symbols.
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(71), EncodeOptions(), Value("^0109501101530003^10AB"), symbol),
            kEngineOk);
  EXPECT_EQ(BarcodeEncoder::Encode(*Symbologies::Find(75), EncodeOptions(), Value("^0109501101530003"), symbol),
            kEngineOk);
  // Elements keep the order of the value, and the FNC1 before each one is replaced by the brackets
  // round its identifier.
  EXPECT_EQ(BarcodeEncoder::Gs1Brackets(Value("^10AB^0109501101530003")), "[10]AB[01]09501101530003");
  // Identifier 01 needs 14 digits and only 8 follow, so the whole result is empty rather than a
  // partly bracketed text.
  EXPECT_EQ(BarcodeEncoder::Gs1Brackets(Value("^0109501101")), "");
}

// An identifier's length follows its first two digits: 2, 3 or 4 digits as GS1 assigns them.
TEST(BarcodeEngine, Gs1IdentifiersTakeTheLengthOfTheirPrefix) {
  // The prefix 39 takes four digits (3922), 71 three (710) and 43 four (4307). Cutting at a wrong
  // length would move digits between the identifier and its data.
  EXPECT_EQ(BarcodeEncoder::Gs1Brackets(Value("^39221999^710ABC^4307DE")), "[3922]1999[710]ABC[4307]DE");
  // 37 has a two-digit identifier, so 37100 reads as 37 with the data 100, while 3103 takes four
  // digits and leaves the weight 001250.
  EXPECT_EQ(BarcodeEncoder::Gs1Brackets(Value("^240X1^3103001250^7003123^37100")), "[240]X1[3103]001250[7003]123[37]100");
  EXPECT_EQ(BarcodeEncoder::Gs1Brackets(Value("^8200EXAMPLE^9912")), "[8200]EXAMPLE[99]12");
}

// Module widths in whole dots at the printer resolutions labels are printed at.
class ModuleWidths : public testing::TestWithParam<int> {};

// Ties the record, the layout and the drawn image together: the module chosen in whole dots must
// lie within the symbology's limits, and the image must show exactly that module.
TEST_P(ModuleWidths, AreWholeDotsWithinTheStandard) {
  const double dotsPerMm = GetParam() / 25.4;
  TBarServerBase base(1, QString(), true, nullptr, false, 12);
  TLabelBarServer server(&base);
  // The counts can be worked out by hand. Code 128 has a start, eight data characters and a check
  // at 11 modules each, a stop of 13 and 20 of quiet zone: 110 + 13 + 20 = 143. EAN-13 is 95
  // modules and 22 of quiet zone. The smallest QR Code is 21 modules with 4 on either side, which
  // makes 29.
  const struct {
    int code;
    const char* value;
    int modules;  // along the length, with the quiet zones
  } cases[] = {{24, "Code 128", 143}, {26, "^0109501101530003", 154}, {7, "400638133393", 117},
               {9, "1234", 83},        {75, "QR", 29},                  {71, "DM", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const SymbologyInfo& info = *Symbologies::Find(c.code);
    TBarcodeData data;
    data.Symbology = c.code;
    data.bQuietZone = true;
    BarcodeLayout layout;
    // Layout chooses the module itself and writes it to the record, which is why ModuleDots and
    // QuietZone are read from data afterwards.
    ASSERT_EQ(server.Layout(dotsPerMm, dotsPerMm, data, Value(c.value), layout), kEngineOk);
    const double moduleMm = data.ModuleDots / dotsPerMm;
    // The small tolerance keeps a module that lies exactly on a limit from failing through
    // rounding in the division.
    EXPECT_GE(moduleMm, info.minModuleMm - 1e-6);
    EXPECT_LE(moduleMm, info.maxModuleMm + 1e-6);
    EXPECT_EQ(layout.lengthModules, c.modules);
    EXPECT_EQ(layout.lengthDots, c.modules * data.ModuleDots);
    EXPECT_EQ(data.QuietZone.cx, info.quietModules * data.ModuleDots);
    // The steps offered for other sizes must keep to the same limits as the module in use.
    for (int step : layout.moduleSteps) {
      EXPECT_GE(step / dotsPerMm, info.minModuleMm - 1e-6);
      EXPECT_LE(step / dotsPerMm, info.maxModuleMm + 1e-6);
    }
    // Every bar and space of the drawn symbol is a whole number of modules wide.
    const QImage image = BarcodeRenderer::Render(layout.symbol, layout.geometry, 0, QFont());
    ASSERT_EQ(image.width(), layout.lengthDots);
    // Scans the pixel row farthest from the readable text: the bottom row when the text is above
    // the bars, otherwise the top one. Letters in the scanned row would produce runs that are no
    // multiple of a module.
    const int y = layout.geometry.textAbove ? image.height() - 1 : 0;
    int run = 1;
    // Goes one step past the last pixel so that the final run is checked too; the width test comes
    // first and keeps pixel() from being called outside the image.
    for (int x = 1; x <= image.width(); ++x) {
      if (x < image.width() && image.pixel(x, y) == image.pixel(x - 1, y)) {
        ++run;
        continue;
      }
      EXPECT_EQ(run % data.ModuleDots, 0) << "a run ending at " << x;
      run = 1;
    }
  }
}

// Whole dots are coarsest at 203 dpi, where one dot is about 0.125 mm; at 600 dpi it is about
// 0.042 mm, so many more module widths fit between the limits.
INSTANTIATE_TEST_SUITE_P(Resolutions, ModuleWidths, testing::Values(203, 300, 600));

// Members are new for each test, but within a test data and layout carry over from one call to the
// next. The base is declared before the server, which receives its address, so it is built first
// and destroyed last.
class LabelBarServer : public testing::Test {
protected:
  static constexpr double kDotsPerMm = 8.0;  // 203 dpi printers
  TBarServerBase base{1, QString(), true, nullptr, false, 12};
  TLabelBarServer server{&base};
  TBarcodeData data;
  BarcodeLayout layout;

  // Check the result before reading layout. The call also changes data, so settings made by an
  // earlier layout are still in the record for the next one.
  int Layout(const QString& value) { return server.Layout(kDotsPerMm, kDotsPerMm, data, value, layout); }
};

TEST_F(LabelBarServer, DefaultsAreACompleteCode128) {
  // The property is set on the base, yet it must show in a record filled by the server, which
  // reads its settings through the base it was given.
  base.SetProperty("QuietZones", "true");
  server.SetDefaultsAt(kDotsPerMm, kDotsPerMm, data);
  EXPECT_EQ(data.Symbology, Symbologies::kCode128);
  EXPECT_EQ(data.BarcodeType, "Code 128");
  EXPECT_TRUE(data.bQuietZone);
  EXPECT_GT(data.ModuleDots, 0);
  EXPECT_GT(data.BarHeightDots, 0);
  ASSERT_EQ(Layout("ABC"), kEngineOk);
  // The font height is negative when it gives the character height, hence the absolute value. The
  // symbol's height is that of the bars plus one line of text.
  EXPECT_EQ(layout.heightDots, data.BarHeightDots + std::abs(data.TextFont.lfHeight));
  EXPECT_EQ(layout.textDots, std::abs(data.TextFont.lfHeight));
}

// The barcode bar's choice becomes the default of new barcodes; a symbology the engine does not
// know leaves the default as it was.
TEST_F(LabelBarServer, TheChosenDefaultBarcodeIsWhatNewBarcodesStartAs) {
  server.SetDefaultBarcode(Symbologies::kQrCode, 2);
  server.SetDefaultBarcode(49, 0);
  server.SetDefaultsAt(kDotsPerMm, kDotsPerMm, data);
  EXPECT_EQ(data.Symbology, Symbologies::kQrCode);
  EXPECT_EQ(data.BarcodeType, "QR Code");
  // The refused call passed 0 as its error correction, so 2 shows that it changed neither part of
  // the default.
  EXPECT_EQ(data.ErrorCorrection, 2);
  EXPECT_GT(data.ModuleDots, 0);
  ASSERT_EQ(Layout("ABC"), kEngineOk);
}

// MaxLength counts the characters the value must supply: 12 for EAN-13 while the engine computes
// the check digit, 13 once the value has to bring its own. Each layout brings these members up to
// date.
TEST_F(LabelBarServer, RecordMembersFollowTheSymbology) {
  data.Symbology = 7;
  ASSERT_EQ(Layout("400638133393"), kEngineOk);
  EXPECT_TRUE(data.bFixedLength);
  EXPECT_EQ(data.MaxLength, 12);
  data.bAutoCDCalculation = false;
  ASSERT_EQ(Layout("4006381333931"), kEngineOk);
  EXPECT_EQ(data.MaxLength, 13);
  EXPECT_EQ(data.DataFormatID, Symbologies::FormatID(SymbolCharacters::Digits));
  data.Symbology = 999;
  EXPECT_EQ(Layout("1"), kEngineUnknownSymbology);
}

TEST_F(LabelBarServer, ChangingContentsAreLaidOutForAValueOfTheirLength) {
  data.Symbology = 7;
  // Question marks stand for contents not yet known. For a constant value they are ordinary
  // characters, and EAN-13 refuses them.
  EXPECT_EQ(Layout("????????????"), kEngineBadCharacter);
  data.bVariableContents = true;
  ASSERT_EQ(Layout("????????????"), kEngineOk);
  EXPECT_EQ(Layout("123"), kEngineBadLength);  // a fixed length stays
  data.Symbology = 8;
  data.bAutoCDCalculation = false;  // the value carries its check digit
  // Question marks have no valid check digit, so the layout must not depend on verifying one here.
  EXPECT_EQ(Layout("????????"), kEngineOk);
  data.bAutoCDCalculation = true;
  data.Symbology = 4;
  EXPECT_EQ(Layout("?????"), kEngineOk);
  // GS1 data of any length the symbology takes: a GTIN with a batch is 34 characters.
  for (const auto& [symbology, length] : {std::pair{26, 6}, {26, 34}, {26, 48}, {32, 34}}) {
    // The same record is used for each symbology in turn, so nothing left by the layout before may
    // affect the length accepted now.
    data.Symbology = symbology;
    EXPECT_EQ(Layout(QString(length, QLatin1Char('?'))), kEngineOk) << symbology << " " << length;
  }
}

TEST_F(LabelBarServer, ResizePicksTheNearestModuleAndClampsTheBars) {
  data.Symbology = 24;
  ASSERT_EQ(Layout("Resize me"), kEngineOk);
  // Resize is given a size in dots but no value, so a layout has to run first to put the symbol's
  // module count into the record.
  const int modules = data.LayoutModules;
  // One dot more than five per module is still nearest to five. The 200 dots of height include the
  // text line, which is taken off before the bars get the rest.
  server.Resize(kDotsPerMm, kDotsPerMm, data, modules * 5 + 1, 200);
  EXPECT_EQ(data.ModuleDots, 5);
  EXPECT_EQ(data.BarHeightDots, 200 - std::abs(data.TextFont.lfHeight));
  server.Resize(kDotsPerMm, kDotsPerMm, data, modules * 1000, 100000);
  EXPECT_EQ(data.ModuleDots, 8);  // 1.0 mm at 8 dots per millimetre
  // At 8 dots per millimetre this is 100 mm, far less than the 100000 dots asked for.
  EXPECT_EQ(data.BarHeightDots, 800);
  // A new layout must keep the module Resize chose instead of picking its own again.
  ASSERT_EQ(Layout("Resize me"), kEngineOk);
  EXPECT_EQ(layout.lengthDots, modules * 8);
}

// The answer is 0 within the limits, 1 below them and 2 above them. At 8 dots per millimetre 3 to
// 5 dots (0.375 to 0.625 mm) fit EAN-13, so 2 and 6 are the first whole dots outside on either
// side.
TEST_F(LabelBarServer, StandardCheckComparesModuleAndHeight) {
  data.Symbology = 7;
  ASSERT_EQ(Layout("400638133393"), kEngineOk);
  BarcodeLayout smallest, largest;
  EXPECT_EQ(server.StandardCheck(kDotsPerMm, kDotsPerMm, data, "400638133393", smallest, largest), 0);
  EXPECT_LT(smallest.lengthDots, largest.lengthDots);
  data.ModuleDots = 2;  // 0.25 mm, below EAN's 0.264 mm
  EXPECT_EQ(server.StandardCheck(kDotsPerMm, kDotsPerMm, data, "400638133393", smallest, largest), 1);
  data.ModuleDots = 6;  // 0.75 mm, above 0.66 mm
  EXPECT_EQ(server.StandardCheck(kDotsPerMm, kDotsPerMm, data, "400638133393", smallest, largest), 2);
}

TEST_F(LabelBarServer, APrinterThatDrawsTheSymbologyGetsItsRecord) {
  server.SetPrinterA(BarcodePrinter{"virtual", {24, 7}, true}, true);
  unsigned long value = 0;
  EXPECT_EQ(server.GetSpecificData(nullptr, 24, TLabelBarServer::kItemPrinterDraws, nullptr, value, nullptr, 0),
            TLabelBarServer::kAnswered);
  EXPECT_EQ(value & TLabelBarServer::kPrinterDrawsBit, TLabelBarServer::kPrinterDrawsBit);
  EXPECT_EQ(server.GetSpecificData(nullptr, Symbologies::kQrCode, TLabelBarServer::kItemPrinterDraws, nullptr, value, nullptr, 0),
            TLabelBarServer::kAnswered);
  // The value still held the bit from the question before, so 0 shows that a "no" is written and
  // not just left out.
  EXPECT_EQ(value, 0u);
  // An item the server has no answer for returns 0, which is different from an answered item whose
  // value is 0.
  EXPECT_EQ(server.GetSpecificData(nullptr, 24, 3, nullptr, value, nullptr, 0), 0);

  data.Symbology = 24;
  data.DataRotation = 1;
  data.TextPosition = TBarcodeData::kTextAbove;
  ASSERT_EQ(Layout("ABC-123"), kEngineOk);
  EXPECT_TRUE(data.bPrinterBarcode);
  EXPECT_TRUE(data.bPrinterIncrement);
  EXPECT_TRUE(data.bSeparateText);
  // The handle is tested here because the assertion on it comes only afterwards; a null handle
  // becomes an empty block, which Decode refuses.
  const auto record = PrinterBarcodeRecord::Decode(data.hPrinterData ? data.hPrinterData->bytes() : QByteArray());
  ASSERT_TRUE(data.hPrinterData);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->contents, "ABC-123");
  EXPECT_EQ(record->moduleDots, data.ModuleDots);
  EXPECT_EQ(record->rotation, 1);
  EXPECT_EQ(record->textPosition, TBarcodeData::kNoText);  // the label prints the text itself

  data.bPrintAsGraphics = true;
  ASSERT_EQ(Layout("ABC-123"), kEngineOk);
  // The block from the previous layout must be gone, otherwise the record would still hold data
  // for the printer although the symbol is now drawn as graphics.
  EXPECT_FALSE(data.hPrinterData);
  server.SetPrinterA(BarcodePrinter{"virtual", {24}, false}, false);
  ASSERT_EQ(Layout("ABC-123"), kEngineOk);
  EXPECT_FALSE(data.bPrinterBarcode);
}

TEST(PrinterBarcodeRecord, RoundTripsAndRefusesDamagedBlocks) {
  PrinterBarcodeRecord record;
  record.symbology = Symbologies::kQrCode;
  record.moduleDots = 4;
  record.flags = PrinterBarcodeRecord::kAutoCD;
  // Umlauts and Japanese letters together fit no single-byte code page, so the block has to keep
  // full Unicode text.
  record.contents = QString::fromUtf8("Grüße 日本");
  const QByteArray block = record.Encode();
  const auto back = PrinterBarcodeRecord::Decode(block);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, record);
  // The cuts run from an empty block to one that lacks only its last byte; each must be refused
  // rather than decoded in part.
  for (int cut : {0, 3, 20, int(block.size()) - 1})
    EXPECT_FALSE(PrinterBarcodeRecord::Decode(block.left(cut)));
  QByteArray lying = block;
  lying[44] = char(0x7F);  // a length beyond the block
  EXPECT_FALSE(PrinterBarcodeRecord::Decode(lying));
}

TEST_F(LabelBarServer, AdvancedErrorExplainsARefusalWithinTheBuffer) {
  data.Symbology = 1;
  const std::u16string value = u"lower case";
  char buffer[512];
  std::memset(buffer, 'x', sizeof buffer);
  server.GetAdvancedError(data, value.data(), int(value.size()), buffer, sizeof buffer, 24);
  EXPECT_GT(std::strlen(buffer), 0u);
  char small[8];
  server.GetAdvancedError(data, value.data(), int(value.size()), small, sizeof small, 24);
  // Seven characters and the terminating zero fill the eight bytes, so a longer message is cut to
  // fit and still ends properly.
  EXPECT_EQ(std::strlen(small), 7u);
  const std::u16string good = u"UPPER";
  server.GetAdvancedError(data, good.data(), int(good.size()), buffer, sizeof buffer, 24);
  // An accepted value must overwrite the earlier message with an empty string, or the caller would
  // show an old refusal.
  EXPECT_STREQ(buffer, "");
  // The name is empty although Symbology is set: it is there only after a layout has filled the
  // record.
  EXPECT_EQ(server.GetBarcodeProperty(data, "Name"), "");
  ASSERT_EQ(Layout("UPPER"), kEngineOk);
  EXPECT_EQ(server.GetBarcodeProperty(data, "Name"), "Code 39");
  EXPECT_EQ(server.GetBarcodeProperty(data, "unknown"), "");
}

TEST_F(LabelBarServer, MaxiCodeHasItsFixedSizeWithHexagonsAndBullseye) {
  data.Symbology = 74;
  ASSERT_EQ(Layout("Hello MaxiCode"), kEngineOk);
  EXPECT_EQ(data.DataResizeFlag, 0);
  // The module is rounded to the nearest whole dot, here upwards, which is why the symbol is 240
  // dots long.
  EXPECT_EQ(data.ModuleDots, 8);  // 0.94 mm is 7.5 dots at 8 dots per millimetre
  EXPECT_EQ(layout.lengthDots, 30 * 8);
  // Rows of hexagons interlock, so they are 0.866 of a module apart while a hexagon is 1.155 high.
  // For 33 rows that gives 32 * 0.866 + 1.155 = 28.87 modules against 30 across, a ratio of 0.962.
  EXPECT_NEAR(double(layout.heightDots) / layout.lengthDots, 0.962, 0.01);  // rows of hexagons
  const QImage image = BarcodeRenderer::Render(layout.symbol, layout.geometry, 0, QFont());
  // The bullseye (14.5 modules from the left, halfway down) has a light centre and a dark first ring
  // about one module out.
  const QPoint centre(int(14.5 * 8), image.height() / 2);
  EXPECT_EQ(image.pixel(centre), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(centre + QPoint(8, 0)), qRgb(0, 0, 0));
}

// Counts the dark pixels of each column and collects the different counts. Columns of a space
// count zero and are left out, so exactly two heights remain, the short one half the tall one.
TEST_F(LabelBarServer, PostalBarsShareTheBarHeight) {
  data.Symbology = 12;
  data.BarHeightDots = 24;
  ASSERT_EQ(Layout("12345"), kEngineOk);
  EXPECT_EQ(layout.heightDots, 24);
  const QImage image = BarcodeRenderer::Render(layout.symbol, layout.geometry, 0, QFont());
  std::set<int> heights;
  for (int x = 0; x < image.width(); ++x) {
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
      dark += image.pixel(x, y) == qRgb(0, 0, 0);
    if (dark)
      heights.insert(dark);
  }
  EXPECT_EQ(heights, (std::set<int>{12, 24}));  // short and tall bars
}

TEST_F(LabelBarServer, PaintsTurnedIntoTheRectangle) {
  data.Symbology = 24;
  data.DataRotation = 1;
  data.DataColor = TColor(0, 0, 255);
  ASSERT_EQ(Layout("Turn"), kEngineOk);
  // Width and height change places because the record turns the symbol by a quarter.
  QImage image(layout.heightDots, layout.lengthDots, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is read, so all drawing has reached the
    // pixels.
    QPainter painter(&image);
    const std::u16string value = u"Turn";
    server.PaintBarcode(painter, QRectF(image.rect()), data, value.data(), int(value.size()));
  }
  // Turned counter-clockwise, the bars run across the image and the start bar is at the bottom.
  EXPECT_EQ(image.pixel(image.width() / 4, image.height() - 1), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(image.width() / 4, 0), qRgb(0, 0, 255));  // the stop pattern's last bar
}

TEST(BarServerBase, FormatsAndCodePages) {
  TBarServerBase base(1, QString(), true, nullptr, false, 12);
  // With a null buffer the call only counts; the caller then allocates that many records and calls
  // again to fill them.
  const int n = base.EnumFormats(nullptr);
  ASSERT_EQ(n, Symbologies::kCharacterSetCount);
  std::vector<uint8_t> records(size_t(n) * TBarServerBase::kFormatRecordSize);
  EXPECT_EQ(base.EnumFormats(records.data()), n);
  // In a record the name starts at byte 2, the format ID is at bytes 18 and 19 with the low byte
  // first, and one bit per character code starts at byte 20. The digit 0 is code 48, so it is the
  // high bit of byte 26; 9 is code 57, the second-highest bit of byte 27.
  const uint8_t* numeric = records.data();
  EXPECT_STREQ(reinterpret_cast<const char*>(numeric + 2), "Numeric");
  EXPECT_EQ(numeric[18] | (numeric[19] << 8), Symbologies::FormatID(SymbolCharacters::Digits));
  // The lowest code of a byte in its high bit, as the program reads a format record.
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(bool(numeric[20 + c / 8] & (0x80 >> (c % 8))), c >= '0' && c <= '9') << c;
  const uint8_t* gs1 = records.data() + size_t(n - 1) * TBarServerBase::kFormatRecordSize;
  EXPECT_STREQ(reinterpret_cast<const char*>(gs1 + 2), "GS1-128 data");
  EXPECT_EQ(gs1[18] | (gs1[19] << 8), 2006);
  const auto gs1Allows = [gs1](int c) { return bool(gs1[20 + c / 8] & (0x80 >> (c % 8))); };
  // 188 is FNC1 (0xBC), which GS1 data needs as a separator. 189 is FNC2 and belongs to the
  // refused characters below.
  for (int c : {int('0'), int('Z'), int('a'), int('*'), int('%'), int('_'), 188})
    EXPECT_TRUE(gs1Allows(c)) << c;
  for (int c : {int(' '), int('#'), int('$'), int('@'), int('~'), 27, 189})
    EXPECT_FALSE(gs1Allows(c)) << c;

  QTemporaryDir dir;
  QFile ini(dir.filePath("codepages.ini"));
  ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
  // Each line tries one rule: another section is ignored, the first of two entries for 24 wins, a
  // key that is no number is skipped, and code page 437 is refused.
  ini.write("; code pages\r\n[Other]\r\n24=1250\r\n[Codepages]\r\n24=1251\r\n24=1252\r\nbad=7\r\n20=437\r\n");
  // Closing writes the text to disk before ReadCodepages opens the file by name.
  ini.close();
  ASSERT_TRUE(base.ReadCodepages(ini.fileName()));
  EXPECT_EQ(base.CodePageOf(24), 1251);
  // A symbology without an entry falls back to 1252.
  EXPECT_EQ(base.CodePageOf(7), 1252);
  // A code page that cannot be converted is refused, not used as if it were UTF-8.
  EXPECT_EQ(base.CodePageOf(20), 1252);
  ASSERT_EQ(base.RefusedCodepages().size(), 1);
  EXPECT_TRUE(base.RefusedCodepages()[0].endsWith("symbology 20: code page 437 cannot be converted; the entry is refused"));
  // A missing file counts as success and clears what was read before, so 24 is back at 1252. That
  // is why the file is read again below.
  EXPECT_TRUE(base.ReadCodepages(dir.filePath("missing.ini")));
  EXPECT_EQ(base.CodePageOf(24), 1252);

  // Code 128 in code page 1251 carries Cyrillic letters.
  ASSERT_TRUE(base.ReadCodepages(ini.fileName()));
  TLabelBarServer server(&base);
  TBarcodeData data;
  data.Symbology = 24;
  BarcodeLayout layout;
  EXPECT_EQ(server.Layout(8, 8, data, QString::fromUtf8("Жук"), layout), kEngineOk);
}

}  // namespace

#include "outside/common/TIOError.h"
#include "outside/common/TypedStreamForms.h"

namespace {

// Gives most members distinctive values so that a lost or exchanged one shows after reading.
// OldCode has its top bits set, which a narrower field would lose.
TBarcodeData SampleRecord() {
  TBarcodeData data;
  data.OldCode = 0xFFFFFFF0u;
  data.Symbology = Symbologies::kQrCode;
  data.BarcodeType = "QR Code";
  data.DataRotation = 3;
  data.DataResizeFlag = 0;
  data.DataRotateFlag = 5;
  data.bMultiLine = true;
  data.bVariableContents = true;
  data.MaxLength = 2900;
  data.TextPosition = TBarcodeData::kTextAbove;
  data.TextFont.lfHeight = -24;
  data.TextFont.lfWeight = 700;
  data.TextFont.lfItalic = 1;
  data.TextFont.SetFaceName("DejaVu Sans");
  data.DataColor = TColor(1, 2, 3);
  data.DataFormatID = 208;
  data.bPrinterBarcode = true;
  data.bQuietZone = true;
  data.QuietZone = TSize(16, 0);
  data.bIncludeCD = false;
  data.ContentsMask = "###-###";
  data.bMaskAllowed = true;
  data.bSeparateText = true;
  data.PrintFlags = TBarcodeData::kPrinterSuppliesValue;
  data.ModuleDots = 5;
  data.BarHeightDots = 0;
  data.ErrorCorrection = 3;
  data.SymbolSize = 7;
  data.LayoutModules = 29;
  data.LayoutRowModules = 29;
  return data;
}

// The mask, the separate text and the print flags are compared only for the new format; a record
// saved in the old one isn't expected to bring them back.
void ExpectSameRecord(const TBarcodeData& a, const TBarcodeData& b, bool newFormat) {
  EXPECT_EQ(a.OldCode, b.OldCode);
  EXPECT_EQ(a.Symbology, b.Symbology);
  EXPECT_EQ(a.BarcodeType, b.BarcodeType);
  EXPECT_EQ(a.DataRotation, b.DataRotation);
  EXPECT_EQ(a.DataResizeFlag, b.DataResizeFlag);
  EXPECT_EQ(a.DataRotateFlag, b.DataRotateFlag);
  EXPECT_EQ(a.bMultiLine, b.bMultiLine);
  EXPECT_EQ(a.bVariableContents, b.bVariableContents);
  EXPECT_EQ(a.MaxLength, b.MaxLength);
  EXPECT_EQ(a.TextPosition, b.TextPosition);
  EXPECT_EQ(a.TextFont.lfHeight, b.TextFont.lfHeight);
  EXPECT_EQ(a.TextFont.lfWeight, b.TextFont.lfWeight);
  EXPECT_EQ(a.TextFont.lfItalic, b.TextFont.lfItalic);
  EXPECT_EQ(a.TextFont.FaceName(), b.TextFont.FaceName());
  EXPECT_EQ(a.DataColor, b.DataColor);
  EXPECT_EQ(a.DataFormatID, b.DataFormatID);
  EXPECT_EQ(a.bPrinterBarcode, b.bPrinterBarcode);
  EXPECT_EQ(a.bQuietZone, b.bQuietZone);
  EXPECT_EQ(a.QuietZone, b.QuietZone);
  EXPECT_EQ(a.bIncludeCD, b.bIncludeCD);
  EXPECT_EQ(a.ModuleDots, b.ModuleDots);
  EXPECT_EQ(a.ErrorCorrection, b.ErrorCorrection);
  EXPECT_EQ(a.SymbolSize, b.SymbolSize);
  EXPECT_EQ(a.LayoutModules, b.LayoutModules);
  EXPECT_EQ(a.LayoutRowModules, b.LayoutRowModules);
  if (newFormat) {
    EXPECT_EQ(a.ContentsMask, b.ContentsMask);
    EXPECT_EQ(a.bMaskAllowed, b.bMaskAllowed);
    EXPECT_EQ(a.bSeparateText, b.bSeparateText);
    EXPECT_EQ(a.PrintFlags, b.PrintFlags);
  }
}

class BarcodeRecordForms : public testing::TestWithParam<typedstreams::Form> {};

// Reading must follow the order of writing, the record first and then the engine's settings, since
// both share one stream. Each stream form runs with the old and the new record format.
TEST_P(BarcodeRecordForms, RecordAndEngineSettingsRoundTrip) {
  QTemporaryDir dir;
  TBarServerBase base(1, QString(), true, nullptr, false, 12);
  TLabelBarServer server(&base);
  const TBarcodeData written = SampleRecord();
  for (bool newFormat : {false, true}) {
    SCOPED_TRACE(newFormat);
    TBarcodeData read;
    // The record starts with a printer block that doesn't belong to the loaded barcode; loading
    // has to drop it.
    read.hPrinterData = MemoryBlock::fromBytes("stale");
    GetParam().run(
        dir.path(),
        [&](TIO& io) {
          written.Save(io, newFormat);
          server.SaveBarcode(io, written);
        },
        [&](TIO& io) {
          read.Load(io, newFormat);
          server.LoadBarcode(io, read);
        });
    ExpectSameRecord(written, read, newFormat);
    EXPECT_FALSE(read.hPrinterData);
  }
}

INSTANTIATE_TEST_SUITE_P(Forms, BarcodeRecordForms, testing::ValuesIn(typedstreams::allForms()),
                         [](const testing::TestParamInfo<typedstreams::Form>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so other characters of the form's name are replaced.
                           std::string name = info.param.name;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c)))
                               c = '_';
                           return name;
                         });

// Bad numbers are brought within bounds while loading, so the record stays usable; a stream that
// ends too early can't be repaired that way and throws.
TEST(BarcodeRecord, ValuesOutOfBoundsAreKeptSoundAndACutRecordThrows) {
  MemoryHandle block;
  {
    TIO io;
    io.AttachOutHandle(block);
    io.Open();
    TBarcodeData hostile = SampleRecord();
    hostile.DataRotation = 7;
    hostile.MaxLength = -5;
    hostile.TextFont.lfHeight = -2000000;
    hostile.QuietZone = TSize(-3, 900000);
    hostile.Save(io, true);
    // Changed only after Save because the module and bar height are written with the engine
    // settings.
    hostile.ModuleDots = 1 << 30;
    hostile.BarHeightDots = -1;
    hostile.SaveEngineSettings(io);
    io.Close();
  }
  TBarcodeData read;
  {
    TIO io;
    io.AttachInHandle(block);
    io.Open();
    read.Load(io, true);
    read.LoadEngineSettings(io);
    io.Close();
  }
  // A rotation is one of four quarter turns, 0 to 3, and the 7 written above has to come back as
  // one of them.
  EXPECT_EQ(read.DataRotation, 3);
  EXPECT_EQ(read.MaxLength, 0);
  EXPECT_EQ(read.TextFont.lfHeight, -100000);
  // Both directions are bounded: the negative width becomes 0 and 900000 becomes 100000.
  EXPECT_EQ(read.QuietZone, TSize(0, 100000));
  EXPECT_EQ(read.ModuleDots, 100000);
  EXPECT_EQ(read.BarHeightDots, 0);

  // Half a record: the reader throws and the caller decides.
  MemoryHandle cut = MemoryBlock::fromBytes(block->bytes().left(block->size() / 2));
  // The block is cut by size, not at a known member, so both loads stand inside the expectation
  // and either may be the one that throws.
  TIO io;
  io.AttachInHandle(cut);
  io.Open();
  TBarcodeData partial;
  EXPECT_THROW(
      {
        partial.Load(io, true);
        partial.LoadEngineSettings(io);
      },
      TIOError);
}

}  // namespace
