/*
 * Writes texts out as records and reads them back, checking that values survive, that sizes out of
 * range are refused and that defaults pass through their settings block. The record tests set
 * fields directly on a text of the fixture's label and send it through roundTrip, in the form the
 * test parameter names. The binary tests also leave out one part of the record, which forces the
 * reader back on the narrow contents. The default tests share state through the global DeskTop, so
 * they end by setting its text block back to null.
 */
#include "core/TDeskTop.h"
#include "outside/common/TIO.h"
#include "support/RecordForms.h"
#include "support/TextFixture.h"

#include <memory>

namespace {

using recordforms::Form;

// Given to roundTrip as the part to leave out, so that the text read back has no wide contents and
// must use the narrow ones.
constexpr int kContentsStream = 19;

// The parameter is the form of the record, so one test body holds the binary, text and XML forms
// to the same expectations.
class TextRecord : public TextFixture, public ::testing::WithParamInterface<Form> {
protected:
  // Returns a second text, owned by the caller, that is filled only by reading. It starts as a
  // fresh TText on the same label, so the values a test set on the original can reach it only
  // through the record. Tests that want the whole record keep the default of -1. An exception
  // thrown while writing or reading passes through to the test, which the out-of-range checks rely
  // on.
  std::unique_ptr<TText> roundTrip(TText& text, int without = -1) {
    auto read = std::make_unique<TText>(&label, 99);
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { text.WriteRecord(io, false); },
        [&](TIO& io) { readAsTheLoader(io, *read); }, without);
    return read;
  }
  // The label's loader reads the kind of a text before it makes the text.
  static void readAsTheLoader(TIO& io, TText& text) {
    // The steps mirror the layout of the record: open it, take the kind, let Load read the rest,
    // then close it. Load expects the kind to be consumed already, so it must be read first.
    io.BeginRecord();
    unsigned kind = 0;
    io.Read(kind);
    // ASSERT_EQ can be used only in a function returning void. When it fails it leaves just this
    // function, before Load, and the caller carries on.
    ASSERT_EQ(kind, static_cast<unsigned>(TObject::KindText));
    text.Load(io, false, true);
    io.EndRecord();
  }
};

// Members that come in pairs get different values, such as 50 and 30 for the spacing or 80 and 140
// for the point sizes, so a record that swapped X and Y would fail. A new field of the record
// needs a line in both halves: one that sets it and one that checks it.
TEST_P(TextRecord, EveryValueComesBackAndTheSpacingSurvives) {
  TText* text = addText(TVoraContents(QStringLiteral("Line one\r\nLine two")), QStringLiteral("Liberation Serif"));
  text->LogFont.lfWeight = 700;
  text->LogFont.lfItalic = 1;
  text->LogFont.lfEscapement = 900;
  text->LogFont.lfCharSet = 238;
  text->SpacingX = 50;
  text->SpacingY = 30;
  text->PtSizeX = 80;
  text->PtSizeY = 140;
  text->bPrinterFont = true;
  text->Justification = 2;
  text->ScaleFactor = 150;
  text->bInverse = text->bMirror = text->bRTL = true;
  text->ContentsMask = QStringLiteral("**-**");
  text->MaskCharacter = '#';
  text->bStackedText = true;
  text->ChosenLogFont.SetFaceName(QStringLiteral("TT Sans"));
  text->ChosenFontKind = TText::kSteppedFont;
  text->ChosenSize = 28;
  text->ExtraSize = TLSize(120, 40);
  std::unique_ptr<TText> read = roundTrip(*text);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral("Line one\r\nLine two"));
  EXPECT_EQ(read->LogFont.FaceName(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(read->LogFont.lfWeight, 700);
  EXPECT_EQ(read->LogFont.lfItalic, 1);
  EXPECT_EQ(read->LogFont.lfOrientation, 900) << "the orientation follows the escapement";
  EXPECT_EQ(read->LogFont.lfCharSet, 238);
  EXPECT_EQ(read->SpacingX, 50) << "the character spacing is kept";
  EXPECT_EQ(read->SpacingY, 30);
  EXPECT_EQ(read->PtSizeX, 80);
  EXPECT_EQ(read->PtSizeY, 140);
  EXPECT_TRUE(read->bPrinterFont);
  EXPECT_EQ(read->Justification, 2);
  EXPECT_EQ(read->ScaleFactor, 150);
  EXPECT_FALSE(read->bRecalcScale);
  EXPECT_TRUE(read->bInverse && read->bMirror && read->bRTL);
  EXPECT_EQ(read->ContentsMask, QStringLiteral("**-**"));
  EXPECT_EQ(read->MaskCharacter, '#');
  EXPECT_TRUE(read->bStackedText);
  EXPECT_EQ(read->ChosenLogFont.FaceName(), QStringLiteral("TT Sans"));
  EXPECT_EQ(read->ChosenFontKind, TText::kSteppedFont);
  EXPECT_EQ(read->ChosenSize, 28);
  EXPECT_EQ(read->ExtraSize, TLSize(120, 40));
  // The wide contents were in the record, so no narrow ones wait for conversion. The binary tests
  // show the opposite case.
  EXPECT_FALSE(read->bNarrowContentsLoaded);
}

// 5000 characters are more than the 4095 that the narrow contents keep in a binary record, so
// there the value can be whole only if the wide contents are used.
TEST_P(TextRecord, ALongValueComesBackWhole) {
  const QString value(5000, QLatin1Char('x'));
  TText* text = addText(TVoraContents(value));
  EXPECT_EQ(roundTrip(*text)->Contents.GetWide(), value);
}

TEST_P(TextRecord, AMissingChosenFontIsTheFontItself) {
  TText* text = addText(TVoraContents("abc"), QStringLiteral("Liberation Mono"));
  // With no chosen face written, the reader fills in the choice from the font itself: the face
  // from LogFont, and the size of 70 from PtSizeX.
  text->ChosenLogFont.SetFaceName(QString());
  text->PtSizeX = 70;
  std::unique_ptr<TText> read = roundTrip(*text);
  EXPECT_EQ(read->ChosenLogFont.FaceName(), QStringLiteral("Liberation Mono"));
  EXPECT_EQ(read->ChosenSize, 70);
}

// Found by fuzzing: a width near the 32-bit limit overflowed the scale computed on laying the text out.
TEST_P(TextRecord, SizesAndScalesOutOfRangeAreRefused) {
  // The fields are tried one at a time. Each bad value is put back in range before the next is
  // set, so every throw is due to a single field.
  TText* text = addText(TVoraContents(QStringLiteral("Size")));
  text->PtSizeX = 1717986048;
  EXPECT_THROW(roundTrip(*text), TIOError);
  text->PtSizeX = 0;
  text->PtSizeY = -200'000;
  EXPECT_THROW(roundTrip(*text), TIOError);
  text->PtSizeY = 100;
  text->ScaleFactor = 200'000;
  EXPECT_THROW(roundTrip(*text), TIOError);
  // Both values sit at 100'000 and must still be read, so the check may not be tightened below
  // that. For the scale, the refusal starts somewhere above 100'000 and no later than 200'000.
  text->ScaleFactor = 100'000;
  text->PtSizeY = 100'000;
  std::unique_ptr<TText> read = roundTrip(*text);
  EXPECT_EQ(read->PtSizeY, 100'000) << "10,000 points are still read";
  EXPECT_EQ(read->ScaleFactor, 100'000);
}

INSTANTIATE_TEST_SUITE_P(Forms, TextRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const auto& info) { return recordforms::FormName(info.param); });

// A class of its own lets these tests share roundTrip and still be instantiated for the binary
// form alone.
class TextRecordBinary : public TextRecord {};

// Conversion is put off until it is needed: reading keeps the bytes and sets the flag, and
// GetLimits converts them and clears it. The character set must be read by then, since 161 is what
// selects the Greek code page. There E1, E2 and E3 become alpha, beta and gamma, while the ASCII "
// ok" stays as it is.
TEST_P(TextRecordBinary, WithoutWideContentsTheNarrowOnesAreConvertedAtTheNextLookup) {
  TText* text = addText(TVoraContents(QByteArray("\xE1\xE2\xE3 ok")));
  text->LogFont.lfCharSet = 161;
  std::unique_ptr<TText> read = roundTrip(*text, kContentsStream);
  EXPECT_TRUE(read->bNarrowContentsLoaded);
  EXPECT_FALSE(read->Contents.IsWide());
  read->GetLimits();
  EXPECT_FALSE(read->bNarrowContentsLoaded);
  EXPECT_EQ(read->Contents.GetWide(), QStringLiteral(u"\u03B1\u03B2\u03B3 ok")) << "Greek bytes by code page 1253";
}

// 4096 characters go in, one more than fits, so exactly the last is cut. GetLimits is not called,
// so the bytes are compared as they were read.
TEST_P(TextRecordBinary, OlderReadersGetTheFirst4095Characters) {
  TText* text = addText(TVoraContents(QByteArray(4096, 'y')));
  std::unique_ptr<TText> read = roundTrip(*text, kContentsStream);
  EXPECT_EQ(read->Contents.GetNarrow(), QByteArray(4095, 'y'));
}

INSTANTIATE_TEST_SUITE_P(Forms, TextRecordBinary, ::testing::Values(Form::Binary),
                         [](const auto& info) { return recordforms::FormName(info.param); });

using TextDefaults = TextFixture;

TEST_F(TextDefaults, RoundTripThroughTheirBlock) {
  TText* text = addText(TVoraContents("abc"), QStringLiteral("Liberation Serif"));
  text->PtSizeY = 240;
  text->bInverse = true;
  text->ContentsMask = QStringLiteral("***");
  MemoryHandle block = text->GetSettingsHandle(true);
  ASSERT_TRUE(block);
  {
    // The handle is attached before Open, and the stream is closed before another text reads the
    // block. Passing true to WriteRecord makes this a default record, unlike the one roundTrip
    // writes.
    TIO io;
    io.AttachOutHandle(block);
    io.Open();
    text->WriteRecord(io, true);
    io.Close();
  }
  TText fresh(&label, 77);
  // No handle is passed, so the fresh text has to find the block through the shared defaults.
  fresh.LoadDefaults();
  EXPECT_EQ(fresh.GetSettingsFile(), QStringLiteral("DT.DOB"));
  EXPECT_EQ(fresh.LogFont.FaceName(), QStringLiteral("Liberation Serif"));
  EXPECT_EQ(fresh.PtSizeY, 240);
  EXPECT_TRUE(fresh.bInverse);
  EXPECT_EQ(fresh.ContentsMask, QStringLiteral("***"));
  EXPECT_TRUE(fresh.bApplyScale) << "a default record applies its scale";
  // DeskTop outlives the test, so its block is dropped here to keep these defaults out of texts
  // made by later tests.
  DeskTop.SetDefaultObjectBlock(TDeskTop::Text, nullptr);
}

// The text bar gives new texts the printer's font: the choice captured for the old default must not
// come back when a label of such a text is opened again (opening binds the printer, which restores
// a text's choice).
TEST_F(TextDefaults, AChangedDefaultFontIsTheChoiceOfNewTexts) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TText defaults(&label, 0);
  defaults.LogFont.SetFaceName(QStringLiteral("Arial"));
  // Laying the text out captures its current face as the choice, which makes Arial the old choice
  // that must not return.
  layOut(defaults);
  ASSERT_EQ(defaults.ChosenLogFont.FaceName(), QStringLiteral("Arial"));
  defaults.LogFont.SetFaceName(QStringLiteral("TT Sans"));  // as the text bar changes the default
  // ChosenLogFont still holds Arial at this point. Clearing the flag marks that choice as out of
  // date, so the saved defaults lead to TT Sans instead.
  defaults.bChosenFontTaken = false;
  defaults.SaveDefaults();
  TText made(&label, 1);
  made.LoadDefaults();
  layOut(made);
  EXPECT_EQ(made.ChosenLogFont.FaceName(), QStringLiteral("TT Sans"));
  // Restores the choice over the current face. Had Arial been carried along in the defaults, it
  // would show up here and the text would lose its printer font.
  made.ChangePrinter();
  EXPECT_EQ(made.LogFont.FaceName(), QStringLiteral("TT Sans"));
  EXPECT_TRUE(made.bPrinterFont);
  DeskTop.SetDefaultObjectBlock(TDeskTop::Text, nullptr);
}

}  // namespace
