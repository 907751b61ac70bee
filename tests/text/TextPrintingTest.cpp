/*
 * Checks how a TText reaches the printer: as a text record for the driver when its font is
 * resident, or else as a picture. The first half sets up texts by hand and reads the bytes that
 * TextEscapePayload builds for a given driver version; offsets differ between versions, so those
 * of one say nothing about another. The second half prints whole labels to a virtual printer and
 * looks at its log, the header rectangles and the drawn page. DeskTop and ExtVoraError are shared
 * by the program, so tests that use them put them back or clear them.
 */
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TextEncoding.h"
#include "platform/ByteRecord.h"
#include "platform/Spooler.h"
#include "support/LabelPrinter.h"
#include "support/TextFixture.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class TextPrinting : public TextFixture {
protected:
  // A resident scalable font of the Unicode kind, laid out by hand.
  TText* printerText(const TVoraContents& contents, const QString& face = QStringLiteral("TT Scalable Sans Face")) {
    // Sets by hand the fields that a layout on a real printer font would fill, so the record can
    // be checked without a bound printer. SetLines still has to run, as the parts of the record
    // are taken from the split lines.
    TText* text = addText(contents, face);
    text->bPrinterFont = true;
    text->FontKind = TText::kDeviceFont;
    text->PtSizeY = 120;
    text->ScaleFactor = 80;
    text->Rotation = 1;
    text->SetLines();
    return text;
  }
  // Takes a reference that is not const, so the payload has to be kept in a variable and cannot be
  // passed straight from the call.
  static ByteRecord Record(QByteArray& bytes) { return ByteRecord(bytes); }
};

// Version 4 has a header of 30 bytes, version 5 one of 46 and version 9 one of 112, each followed
// by the text. The first word is one more than the header's length: 31, 47 and 113.
TEST_F(TextPrinting, HeadersOfTheThreeDriverGenerations) {
  TText* text = printerText(TVoraContents("Hello"));
  text->SpacingX = 100;

  QByteArray v4 = text->TextEscapePayload(0, 4);
  ASSERT_EQ(v4.size(), 30 + 5);
  ByteRecord r4 = Record(v4);
  EXPECT_EQ(r4.i16(0), 31);
  EXPECT_EQ(v4.mid(2, 16), QByteArray("TT Scalable Sans")) << "the face cut to 16, not terminated";
  EXPECT_EQ(r4.i16(18), 0);
  EXPECT_EQ(r4.i16(20), text->LogFont.lfHeight);
  EXPECT_LT(text->LogFont.lfHeight, 0);
  EXPECT_EQ(r4.i16(24), 1);
  EXPECT_EQ(r4.i16(28), 5);
  EXPECT_EQ(v4.mid(30), QByteArray("Hello"));

  QByteArray v5 = text->TextEscapePayload(0, 5);
  ASSERT_EQ(v5.size(), 46 + 5);
  ByteRecord r5 = Record(v5);
  EXPECT_EQ(r5.i16(0), 47);
  // The face field grows from 16 to 32 bytes, padded with zeros. All that follows moves by 16: the
  // height from 20 to 36, the text length from 28 to 44 and the text from 30 to 46.
  EXPECT_EQ(v5.mid(2, 32), QByteArray("TT Scalable Sans Face").leftJustified(32, '\0'));
  EXPECT_EQ(r5.i16(36), text->LogFont.lfHeight);
  EXPECT_EQ(r5.i16(38), label.GetPrinterXY().LPtoDP(100, true)) << "spacing in printer dots";
  EXPECT_EQ(r5.i16(40), 1);
  EXPECT_EQ(r5.i16(44), 5);
  EXPECT_EQ(v5.mid(46), QByteArray("Hello"));

  QByteArray v9 = text->TextEscapePayload(0, 9);
  ASSERT_EQ(v9.size(), 112 + 5);
  ByteRecord r9 = Record(v9);
  EXPECT_EQ(r9.i16(0), 113);
  // Version 9 puts the scale where version 5 had the text length. The length moves to 110, behind
  // 62 zero bytes that start at 48.
  EXPECT_EQ(r9.i16(44), 80) << "ScaleFactor";
  EXPECT_EQ(r9.i16(46), 0);
  EXPECT_EQ(v9.mid(48, 62), QByteArray(62, '\0'));
  EXPECT_EQ(r9.i16(110), 5);
  EXPECT_EQ(v9.mid(112), QByteArray("Hello"));
}

TEST_F(TextPrinting, PartsAreTheNonEmptyLines) {
  TText* text = printerText(TVoraContents("A\r\n\r\nB"));
  // The empty middle line gets no part number, so part 1 is B and there is no part 2.
  EXPECT_EQ(text->TextEscapePayload(1, 9).mid(112), QByteArray("B"));
  EXPECT_EQ(text->TextEscapePayload(2, 9).size(), 112) << "no such part: no text";
  EXPECT_EQ(text->GetPrintKind(), TObject::KindText);
  // The resident font alone decides the kind: without it the same text is printed as a picture.
  text->bPrinterFont = false;
  EXPECT_EQ(text->GetPrintKind(), TObject::KindPicture);
}

struct AnchorCase {
  int anchor;
  uint16_t flags;
};

class TextAnchorFlags : public TextPrinting, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAnchorFlags, TheAnchorColumnAligns) {
  TText* text = printerText(TVoraContents("x"));
  text->AnchorPoint = GetParam().anchor;
  QByteArray payload = text->TextEscapePayload(0, 5);
  EXPECT_EQ(Record(payload).u16(42) & 0xC000, GetParam().flags);
}

// The column is the remainder of the anchor divided by 3: 1 and 7 give 1 and the bit 0x4000, 2 and
// 8 give 2 and the bit 0x8000. Anchors 0 and 3 are in the first column and set neither.
INSTANTIATE_TEST_SUITE_P(Anchors, TextAnchorFlags,
                         ::testing::Values(AnchorCase{0, 0}, AnchorCase{1, 0x4000}, AnchorCase{7, 0x4000},
                                           AnchorCase{2, 0x8000}, AnchorCase{8, 0x8000}, AnchorCase{3, 0}));

TEST_F(TextPrinting, RightToLeftFlagsNeedBothCapabilities) {
  QTemporaryDir folder;
  QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-300.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  QByteArray profile = shipped.readAll();
  // The two font words differ in the bit 0x0800 only, so the copy lacks just one of the two
  // capabilities. It also gets a name of its own, by which it is bound below.
  profile.replace("Name=Tandrel Thermal 300", "Name=Left To Right Only").replace("Fonts=0x4C4E", "Fonts=0x444E");
  QFile custom(folder.filePath(QStringLiteral("ltr.ini")));
  ASSERT_TRUE(custom.open(QIODevice::WriteOnly));
  custom.write(profile);
  custom.close();

  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = printerText(TVoraContents("x"));
  text->bRTL = true;
  QByteArray both = text->TextEscapePayload(0, 5);
  // Of the two direction bits exactly one is set: 0x0800 for right to left, 0x0400 for left to
  // right.
  EXPECT_EQ(Record(both).u16(42) & 0x0C00, 0x0800);
  text->bRTL = false;
  both = text->TextEscapePayload(0, 5);
  EXPECT_EQ(Record(both).u16(42) & 0x0C00, 0x0400);

  ShippedLabelPrinters others(folder.path());
  bindPrinter(QStringLiteral("Left To Right Only"), others);
  text->bRTL = true;
  QByteArray one = text->TextEscapePayload(0, 5);
  // With one capability missing neither bit is sent, and the text does not report itself as right
  // to left although bRTL is set.
  EXPECT_EQ(Record(one).u16(42) & 0x0C00, 0);
  EXPECT_FALSE(text->Get_IsRTL());
}

struct CodePageCase {
  const char* name;
  int charSet;
  QByteArray narrow;
  QString wide;
};

class TextCodePages : public TextPrinting, public ::testing::WithParamInterface<CodePageCase> {};

TEST_P(TextCodePages, NarrowTextReachesAUnicodeFontThroughItsCodePage) {
  TText* text = printerText(TVoraContents(GetParam().narrow));
  // The character set picks the code page by which the narrow bytes are read; without it the same
  // bytes could stand for other letters.
  text->LogFont.lfCharSet = static_cast<uint8_t>(GetParam().charSet);
  text->FontFlags = TText::kUnicodeFont;
  QByteArray payload = text->TextEscapePayload(0, 9);
  const QByteArray utf16(reinterpret_cast<const char*>(GetParam().wide.utf16()), 2 * GetParam().wide.size());
  EXPECT_EQ(Record(payload).u16(42) & TText::kUnicodeFont, TText::kUnicodeFont);
  // The length counts bytes after the conversion. The one Thai byte becomes 2, the two Greek bytes
  // become 4, and the two Japanese bytes are a single character and stay 2.
  EXPECT_EQ(Record(payload).i16(110), utf16.size()) << "the length of what is sent";
  EXPECT_EQ(payload.mid(112), utf16);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, TextCodePages,
    ::testing::Values(CodePageCase{"Greek", 161, QByteArray("\xE1\xE2"), QStringLiteral(u"\u03B1\u03B2")},
                      CodePageCase{"Thai", 222, QByteArray("\xA1"), QStringLiteral(u"\u0E01")},
                      CodePageCase{"Japanese", 128, QByteArray("\x82\xA0"), QStringLiteral(u"\u3042")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextPrinting, ALongWideValueIsSentWhole) {
  TText* text = printerText(TVoraContents(QString(5000, QChar(0x3042))));
  text->FontFlags = TText::kUnicodeFont;
  QByteArray payload = text->TextEscapePayload(0, 9);
  // Each of the 5000 characters takes two bytes in UTF-16, so 10000 bytes follow the header of
  // 112.
  EXPECT_EQ(payload.size(), 112 + 10000);
}

TEST_F(TextPrinting, ArabicInTheUnicodeFaceIsShapedWithIndicDigits) {
  TText* text = printerText(TVoraContents(QStringLiteral(u"\u0644\u0627 12")), QStringLiteral("TARVEK Swiss Unicode"));
  text->FontFlags = TText::kUnicodeFont;
  text->bRTL = true;
  // The digit setting belongs to the whole program, so it is on for this one call only.
  DeskTop.bIndianArabicDigits = true;
  QByteArray payload = text->TextEscapePayload(0, 9);
  DeskTop.bIndianArabicDigits = false;
  // The text starts behind the 112-byte header, two bytes to each UTF-16 unit.
  const QString sent = QString::fromUtf16(reinterpret_cast<const char16_t*>(payload.constData() + 112), (payload.size() - 112) / 2);
  EXPECT_TRUE(sent.contains(QChar(0xFEFB))) << "lam-alef ligature";
  EXPECT_TRUE(sent.contains(QStringLiteral(u"\u0661\u0662"))) << "Arabic-Indic digits";
  // Shaping turns lam and alef into one character, so the length sent has to be that of the shaped
  // text, not of the typed one.
  EXPECT_EQ(sent.size() * 2, ByteRecord(payload).i16(110));
}

TEST_F(TextPrinting, CountingNeedsAResidentFontWithoutMask) {
  TText* text = printerText(TVoraContents("0001"));
  EXPECT_EQ(text->CanHWIncrement(true), 0) << "not one of the maker's printers";
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  text->bPrinterFont = false;
  // Errors gathered earlier would spoil the count of exactly one below.
  ExtVoraError.Done();
  EXPECT_EQ(text->CanHWIncrement(true), 0);
  int id = 0;
  TVoraContents detail;
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, TText::kCannotCount);
  ExtVoraError.Done();
  text->bPrinterFont = true;
  // CanHWIncrement gives 1 only once the maker's printer, a resident font and this capability come
  // together. The missing resident font is recorded as an error above, while a mask turns counting
  // off without one.
  text->FontCaps = TText::kCapsCounts;
  EXPECT_EQ(text->CanHWIncrement(true), 1);
  text->ContentsMask = QStringLiteral("**");
  EXPECT_EQ(text->CanHWIncrement(true), 0);
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0) << "a mask is no error";
}

// --- Texts on a label printed to the virtual 203-dpi printer ------------------------------------

class PrintedTexts : public TextFixture {
protected:
  // The label bound to a printer of the given profile changes, with the printer's device context
  // for the layout; the shipped printers make way for it.
  LabelPrinter& bindLabelPrinter(const QMap<QString, QString>& changes = {},
                                 const QString& shippedProfile = QStringLiteral("thermal-203.ini")) {
    // The fixture owns the printer, so the reference returned holds until TearDown or the next
    // call.
    printer_ = BindLabelPrinter(label, changes, shippedProfile);
    return *printer_;
  }
  void TearDown() override {
    // The base goes first, because the label is still bound to the printer; only then may the
    // printer be destroyed.
    TextFixture::TearDown();
    printer_.reset();
  }

  static QList<QRect> HeaderRects(const LabelPrinter& printer) { return printer.headerRects(); }
  static int InkIn(const QImage& page, const QRect& area) { return LabelPrinter::InkIn(page, area); }

private:
  std::unique_ptr<LabelPrinter> printer_;
};

TEST_F(PrintedTexts, AResidentAndATrueTypeTextShowInsideTheirElements) {
  LabelPrinter& printer = bindLabelPrinter();
  TText* resident = addText(TVoraContents("PRINTER"), QStringLiteral("TT Sans"));
  layOut(*resident);
  ASSERT_TRUE(resident->bPrinterFont);
  TText* trueType = addText(TVoraContents("Screen"));
  layOut(*trueType);
  // Moved well away from the resident text, so that the ink of each can be counted by itself and
  // no dot is counted twice.
  trueType->Rect = TLRect(1000, 4000, 1000 + trueType->Rect.Width(), 4000 + trueType->Rect.Height());
  ASSERT_FALSE(trueType->bPrinterFont);

  ASSERT_EQ(printer.printPage(label), 0);
  const QStringList texts = printer.logOf(6115);
  ASSERT_EQ(texts.size(), 1);
  EXPECT_TRUE(texts[0].contains(QStringLiteral("text face \"TT Sans\"")) && texts[0].contains(QStringLiteral("\"PRINTER\"")))
      << texts[0].toStdString();
  EXPECT_EQ(printer.logOf(6116).size(), 1) << "the TrueType text goes as a bitmap";

  const QList<QRect> rects = HeaderRects(printer);
  ASSERT_EQ(rects.size(), 2);
  const QImage page = printer.lastPage();
  ASSERT_FALSE(page.isNull());
  EXPECT_GT(InkIn(page, rects[0]), 20) << "the resident text";
  EXPECT_GT(InkIn(page, rects[1]), 20) << "the TrueType text";
  // The ink of the page equals the sum of the two rectangles, so a single dot outside them makes
  // the test fail.
  EXPECT_EQ(InkIn(page, page.rect()), InkIn(page, rects[0]) + InkIn(page, rects[1])) << "nothing outside the elements";
}

TEST_F(PrintedTexts, EachNonEmptyLineIsAPart) {
  LabelPrinter& printer = bindLabelPrinter();
  TText* text = addText(TVoraContents("A\r\n\r\nB"), QStringLiteral("TT Sans"));
  layOut(*text);
  // Three lines but two parts, since the empty one in the middle is not printed.
  EXPECT_EQ(text->GetPrintParts(nullptr), 2);
  ASSERT_EQ(printer.printPage(label), 0);
  const QStringList texts = printer.logOf(6115);
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].endsWith(QStringLiteral("\"A\""))) << texts[0].toStdString();
  EXPECT_TRUE(texts[1].endsWith(QStringLiteral("\"B\""))) << texts[1].toStdString();
  const QList<QRect> rects = HeaderRects(printer);
  ASSERT_EQ(rects.size(), 2);
  // Each part has a header with the rectangle of its own line. If both had that of the whole text,
  // the second would not start below the first.
  EXPECT_GT(rects[1].top(), rects[0].bottom()) << "the second part's header is its own line";

  text->bPrinterFont = false;
  EXPECT_EQ(text->GetPrintParts(nullptr), 1) << "a picture is one part";
}

struct EmptyTextCase {
  const char* name;
  const char* drawMode;
  int parts;
};

class EmptyResidentText : public PrintedTexts, public ::testing::WithParamInterface<EmptyTextCase> {};

TEST_P(EmptyResidentText, PrintsAsOnePartOnlyWhenTheDriverTakesEmptyElements) {
  // The cases differ in the second number of DrawMode only. An empty value has one line without
  // characters, which makes no part unless the driver takes empty elements.
  bindLabelPrinter({{QStringLiteral("Capabilities/DrawMode"), QString::fromLatin1(GetParam().drawMode)}});
  TText* text = addText(TVoraContents(""), QStringLiteral("TT Sans"));
  layOut(*text);
  ASSERT_TRUE(text->bPrinterFont);
  EXPECT_EQ(text->GetPrintParts(nullptr), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(DrawModes, EmptyResidentText,
                         ::testing::Values(EmptyTextCase{"TakesEmptyElements", "2 1", 1},
                                           EmptyTextCase{"LeavesThemOut", "2 0", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A text typed in an alphabet goes to the printer narrowed to its font's character set, and the
// printer draws it as typed whatever the program's own code page: the page shows what the same
// printer draws of the typed text sent as UTF-16 in a font of the same size and stand-in that takes
// Unicode (which the 300-dpi printer's text escape can say).
struct AlphabetCase {
  const char* name;
  int charSet;
  const char16_t* typed;
};

class PrintedAlphabets : public PrintedTexts, public ::testing::WithParamInterface<AlphabetCase> {};

TEST_P(PrintedAlphabets, APrinterFontPrintsTheTextAsTyped) {
  // Adds a fourth font with the same cell and factors as TT Sans, so both texts can come out at
  // the same size.
  LabelPrinter& printer = bindLabelPrinter(
      {{QStringLiteral("Fonts/Font4"), QStringLiteral("TT Unicode|0|14x20|1 2 3 4 5 6 7 8|1 2 3 4 5 6 7 8|A|0x0001|2")}},
      QStringLiteral("thermal-300.ini"));
  const QString typed = QString::fromUtf16(GetParam().typed);
  TText* narrow = addText(TVoraContents(typed), QStringLiteral("TT Sans"));
  TText* wide = addText(TVoraContents(typed), QStringLiteral("TT Unicode"));
  for (TText* text : {narrow, wide}) {
    // The set has to be in the font before the layout, which measures the letters with it.
    text->LogFont.lfCharSet = static_cast<uint8_t>(GetParam().charSet);
    layOut(*text);
    ASSERT_TRUE(text->bPrinterFont);
  }
  // Only this text gets the flag. It is sent as UTF-16, while the other is narrowed to the code
  // page of its character set.
  wide->FontFlags |= TText::kUnicodeFont;
  // An empty result means that every letter can be written in the set. A letter outside it would
  // be lost in narrowing, and the comparison would then fail for the wrong reason.
  ASSERT_EQ(FirstUnwritableCharacter(typed, static_cast<uint8_t>(GetParam().charSet)), QString())
      << "the character set holds every letter";
  wide->Rect = TLRect(1000, 4000, 1000 + wide->Rect.Width(), 4000 + wide->Rect.Height());

  ASSERT_EQ(printer.printPage(label), 0);
  const QStringList texts = printer.logOf(6115);
  ASSERT_EQ(texts.size(), 2);
  EXPECT_TRUE(texts[0].endsWith(QLatin1Char('"') + typed + QLatin1Char('"'))) << texts[0].toStdString();
  const QList<QRect> rects = HeaderRects(printer);
  ASSERT_EQ(rects.size(), 2);
  // Images of different sizes are never equal, so a difference in layout shows up here and not as
  // a difference in the drawing.
  ASSERT_EQ(rects[0].size(), rects[1].size());
  const QImage page = printer.lastPage();
  ASSERT_FALSE(page.isNull());
  // Two more dots on each side bring in ink that strays over the edge of the element.
  const QImage sentNarrow = page.copy(rects[0].adjusted(-2, -2, 2, 2));
  // Two blank areas would be equal as well, so the text has to have left some ink first.
  EXPECT_GT(InkIn(sentNarrow, sentNarrow.rect()), 20);
  EXPECT_EQ(sentNarrow, page.copy(rects[1].adjusted(-2, -2, 2, 2)));
}

INSTANTIATE_TEST_SUITE_P(
    CharacterSets, PrintedAlphabets,
    ::testing::Values(AlphabetCase{"Western", 0, u"Größe Ærø façade"},
                      AlphabetCase{"Turkish", 162, u"İsmail Işık Çağrı Şahin yarım"},
                      AlphabetCase{"CentralEuropean", 238, u"Łódź Žluťoučký kůň Őrség"},
                      AlphabetCase{"Baltic", 186, u"Ąžuolas Ėglė Šiaulių Rīga"},
                      AlphabetCase{"Greek", 161, u"Καλημέρα Ελλάδα"},
                      AlphabetCase{"Cyrillic", 204, u"Доза: две таблетки"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrintedTexts, BindingReadsTheFontsRecord) {
  bindLabelPrinter();
  // The value has both direction bits, 0x0800 and 0x0400, which a text needs before it sends its
  // reading direction.
  EXPECT_EQ(label.GetSupervisor().GetFontCaps(), 0x0C46);
}

}  // namespace
