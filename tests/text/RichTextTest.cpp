/*
 * Checks how rich text objects are stored, laid out, scaled, edited, shown and printed. Most tests
 * set the document and the fit members first and then call Update, which leaves its outcome in
 * bFits, Status, PtSizeY, the box and the picture; the picture is then judged by its pixels.
 * Scaling and conversion to RTF are tested a level lower, on the edit control and the best-fit
 * helper. The error list and the installed editor are shared by the whole program, so tests that
 * use them set them to a known state first.
 */
#include "automation/IRTFText.h"
#include "core/TExtVoraError.h"
#include "outside/servers/OutsideServers.h"
#include "outside/servers/RichTextEditorServer.h"
#include "platform/AutoRegistry.h"
#include "platform/TMemoryDC.h"
#include "support/LabelPrinter.h"
#include "support/ShownObject.h"
#include "support/RecordForms.h"
#include "support/TextFixture.h"
#include "text/RTFBestFit.h"
#include "text/TRTFText.h"
#include "text/TVoraRichEdit.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <memory>

namespace {

using recordforms::Form;

// Dropping this sub-stream resets best fit and its two size limits; the variable height has a
// sub-stream of its own and is kept.
constexpr int kRtfFitStream = 19;
constexpr int kVariableHeightStream = 47;
// Label units (0.01 mm) in a point.
constexpr double kUnitsPerPoint = 2540.0 / 72;

// The body follows the font word directly. It should start with a space or a control word, because
// a leading digit would be read as part of the font number.
QByteArray Rtf(const QByteArray& body) { return "{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0" + body + "}"; }

class RichText : public TextFixture {
protected:
  // The base fixture is set up first, since the printer is bound to its label. Its 203 dpi is also
  // the resolution at which InkOf plays the pictures.
  void SetUp() override {
    TextFixture::SetUp();
    bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  }
  // The constructor makes a box of its own size, so the wanted one is set afterwards. Nothing is
  // laid out here: a test calls Update once it has set the remaining members.
  TRTFText* addRich(const QByteArray& contents, const TLRect& rect = TLRect(1000, 1000, 5000, 3000)) {
    auto* text = new TRTFText(&label, label.IncObjectCount(), rect.left, rect.top);
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    text->Contents = TVoraContents(contents);
    text->Rect = rect;
    label.AttachObject(text);
    return text;
  }
  // The picture of the last layout drawn at the printer's resolution: the box of its dark pixels and
  // whether some pixel is red.
  struct Ink {
    QRect box;
    bool red = false;
  };
  static Ink InkOf(const TRTFText& text) {
    const TRect bounds = text.Picture().GetBounds();
    // An empty picture still needs a bitmap of at least one pixel; it then yields an empty box and
    // no red.
    TBitmap bitmap(std::max(1, bounds.Width()), std::max(1, bounds.Height()), 32);
    TMemoryDC dc(bitmap, 203, 203);
    dc.FillRect(TRect(0, 0, bounds.Width(), bounds.Height()), TBrush(TColor::White));
    text.Picture().PlayOnto(dc, TRect(0, 0, bounds.Width(), bounds.Height()));
    Ink ink;
    const QImage image = bitmap.ToImage();
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Pure red has a gray value of 87, below 160, so red text counts towards the box as well.
        if (qGray(c.rgb()) < 160)
          ink.box |= QRect(x, y, 1, 1);
        if (c.red() > 200 && c.green() < 80 && c.blue() < 80)
          ink.red = true;
      }
    return ink;
  }
};

TEST_F(RichText, ANewOneHasItsDefaults) {
  TRTFText text(&label, 7, 500, 600);
  EXPECT_EQ(text.Kind, TObject::KindRichText);
  EXPECT_EQ(text.GetRect(), TLRect(500, 600, 2500, 2600));
  EXPECT_EQ(text.Justification, 1);
  EXPECT_FALSE(text.bBestFit);
  EXPECT_EQ(text.nMinFitSize, 4);
  EXPECT_EQ(text.nMaxFitSize, 48);
  EXPECT_FALSE(text.bVariableHeight);
  EXPECT_TRUE(text.bFits);
  // Twips are twentieths of a point, so this is a size of ten points.
  EXPECT_EQ(text.DefaultTwips(), 200);
  EXPECT_EQ(text.GetSettingsFile(), QStringLiteral("DRTF.DOB"));
  EXPECT_EQ(text.GetPrintKind(), TObject::KindPicture);
  EXPECT_EQ(text.CanHWIncrement(true), 0);
}

class RichTextRecord : public RichText, public ::testing::WithParamInterface<Form> {
protected:
  std::unique_ptr<TRTFText> roundTrip(TRTFText& text, int without = -1) {
    auto read = std::make_unique<TRTFText>(&label, 99);
    recordforms::RoundTrip(
        GetParam(), [&](TIO& io) { text.WriteRecord(io, false); },
        [&](TIO& io) { read->ReadRecord(io, false, true); }, without);
    return read;
  }
};

TEST_P(RichTextRecord, ValuesComeBackAndMissingSubStreamsGiveDefaults) {
  TRTFText* text = addRich(Rtf("\\fs20 record"));
  text->bBestFit = true;
  text->nMinFitSize = 6;
  text->nMaxFitSize = 30;
  text->bVariableHeight = true;
  std::unique_ptr<TRTFText> read = roundTrip(*text);
  EXPECT_EQ(read->Contents.GetNarrow(), Rtf("\\fs20 record"));
  EXPECT_TRUE(read->bBestFit);
  EXPECT_EQ(read->nMinFitSize, 6);
  EXPECT_EQ(read->nMaxFitSize, 30);
  EXPECT_TRUE(read->bVariableHeight);
  // Only the binary form has sub-streams to leave out, so the other forms are done here.
  if (GetParam() != Form::Binary)
    return;
  std::unique_ptr<TRTFText> older = roundTrip(*text, kRtfFitStream);
  EXPECT_FALSE(older->bBestFit);
  EXPECT_EQ(older->nMinFitSize, 4);
  EXPECT_EQ(older->nMaxFitSize, 48);
  EXPECT_TRUE(older->bVariableHeight);
  EXPECT_FALSE(roundTrip(*text, kVariableHeightStream)->bVariableHeight);
}

INSTANTIATE_TEST_SUITE_P(Forms, RichTextRecord, ::testing::Values(Form::Binary, Form::Text, Form::Xml),
                         [](const ::testing::TestParamInfo<Form>& info) { return recordforms::FormName(info.param); });

TEST_F(RichText, LoadingWithoutAVariableMakesOneOfInputTypeEight) {
  TRTFText* text = addRich(Rtf("\\fs20 x"));
  auto read = std::make_unique<TRTFText>(&label, 98);
  recordforms::RoundTrip(
      Form::Binary, [&](TIO& io) { text->WriteRecord(io, false); },
      [&](TIO& io) { read->ReadRecord(io, false, true); });
  ASSERT_NE(read->GetVariable(), nullptr);
  EXPECT_EQ(read->GetVariable()->InputType, InputRichText);
  EXPECT_EQ(read->GetVariable()->Get_FormatID(), 0);
  // The object read was not attached to the label, yet its new variable must be in the label's
  // list under its ID.
  EXPECT_EQ(FindVar(label.GetVariables(), read->GetVariable()->ID), read->GetVariable());
}

TEST_F(RichText, APlainDocumentShowsInTheObjectsFont) {
  TRTFText* small = addRich("plain words");
  small->Update();
  ASSERT_FALSE(small->Picture().IsNull());
  EXPECT_EQ(small->Picture().GetDescription(), QStringLiteral("VORA Label"));
  EXPECT_TRUE(small->bFits);
  EXPECT_TRUE(small->bUniformSize);
  EXPECT_EQ(small->PtSizeY, 100);
  TRTFText* large = addRich("plain words");
  large->PtSizeY = 200;
  large->Update();
  const int smallHeight = InkOf(*small).box.height(), largeHeight = InkOf(*large).box.height();
  // Without this check two blank pictures would pass the comparison below, as zero is twice zero.
  EXPECT_GT(smallHeight, 10);
  // The tolerance leaves room for rounding to dots: with a small height of 28, anything from 49 to
  // 63 passes.
  EXPECT_NEAR(largeHeight, 2.0 * smallHeight, 0.25 * smallHeight);
  EXPECT_FALSE(InkOf(*small).red);
}

// An RTF document that names no size is read as RTF, not shown as its code: it keeps its styles
// and takes the object's size.
TEST_F(RichText, AnRtfDocumentWithoutSizesKeepsItsStylesInTheObjectsSize) {
  TRTFText* text = addRich(Rtf(" {\\b Bold} plain"));
  text->PtSizeY = 200;
  TVoraRichEdit edit(TRect(0, 0, 2000, 500), text, nullptr);
  edit.SetContents(text->Contents);
  edit.UpdateContents();
  EXPECT_EQ(edit.GetText(), QStringLiteral("Bold plain"));
  edit.SetSelection(0, 4);
  EXPECT_TRUE(edit.GetSelectionCharFormat().bold);
  edit.SelectAll();
  // A mask bit is set when the whole selection agrees on that attribute. Bold differs between the
  // two words and drops out; the size is the same throughout and stays.
  const TRichEdit::CharFormat whole = edit.GetSelectionCharFormat();
  EXPECT_EQ(whole.mask & TRichEdit::Bold, 0u) << "the styles stay as the document has them";
  EXPECT_NE(whole.mask & TRichEdit::Size, 0u);
  EXPECT_EQ(whole.twips, text->DefaultTwips());
}

TEST_F(RichText, BestFitFromEightToEightGivesEight) {
  // The first document names no size, the second has 10 and 30 points, as \fs counts half points.
  // With both limits at 8 there is one size left for either, stored as 80 tenths.
  for (const QByteArray& contents : {QByteArray("plain"), Rtf("\\fs20 a\\fs60 b")}) {
    TRTFText* text = addRich(contents);
    text->bBestFit = true;
    text->nMinFitSize = text->nMaxFitSize = 8;
    text->Update();
    EXPECT_TRUE(text->bUniformSize) << contents.constData();
    EXPECT_EQ(text->PtSizeY, 80) << contents.constData();
  }
}

struct RichScaleCase {
  const char* name;
  QByteArray rtf;
  // In whole points, while the size words count half points: -10 turns \fs40 into \fs20.
  int delta;
  QByteArray expected;
};

class RichTextScale : public RichText, public ::testing::WithParamInterface<RichScaleCase> {};

// The size words after taking the document (every size a whole point, at least 4) and one Scale.
TEST_P(RichTextScale, RewritesTheSizeWords) {
  TRTFText* text = addRich(GetParam().rtf);
  TVoraRichEdit edit(TRect(0, 0, 400, 200), text, label.GetPrnDC());
  RTFBestFit fit(&edit);
  // Taking the document already evens out its sizes, which the case with delta 0 shows alone: 12.5
  // points (\fs25) become 12, and 3.5 and 1.5 points both end at 4, written \fs8. Scale then
  // starts from these.
  fit.SetContents(TVoraContents(GetParam().rtf));
  fit.Scale(GetParam().delta);
  EXPECT_EQ(fit.Work(), GetParam().expected);
}

// In the proportion case 20 points grow by 20 to 40, a factor of two, so the 10 points beside them
// become 20. A doubled backslash is a literal one in RTF, which makes the fs10 after it plain
// text. Spans between \fl and \fl0 are not scaled. If such a span has no size word, its old size
// is written at its start and the scaled one after its end, or it would inherit the new size.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextScale,
    ::testing::Values(
        RichScaleCase{"HalfPointsBecomeWholeAndAtLeastFour", "{\\rtf1\\fs7 a\\fs25 b\\fs3 c}", 0,
                  "{\\rtf1\\fs8 a\\fs24 b\\fs8 c}"},
        RichScaleCase{"AFamilyWordIsNoSize", "{\\rtf1{\\fonttbl{\\f0\\fswiss A;}}\\fs40 a}", -10,
                  "{\\rtf1{\\fonttbl{\\f0\\fswiss A;}}\\fs20 a}"},
        RichScaleCase{"OthersInProportion", "{\\rtf1\\fs40 a\\fs20 b}", 20, "{\\rtf1\\fs80 a\\fs40 b}"},
        RichScaleCase{"EscapedTextIsNoSize", "{\\rtf1\\fs20 a\\\\fs10 b}", 10, "{\\rtf1\\fs40 a\\\\fs10 b}"},
        RichScaleCase{"MarkedSpansKeepTheirSize", "{\\rtf1\\fs20 a\\fl\\fs48 b\\fl0\\fs20 c}", 10,
                  "{\\rtf1\\fs40 a\\fl\\fs48 b\\fl0\\fs40 c}"},
        RichScaleCase{"SpansGetTheirSizeWords", "{\\rtf1\\fs20 a\\fl b\\fl0 c}", 10,
                  "{\\rtf1\\fs40 a\\fl \\fs20 b\\fl0 \\fs40 c}"}),
    [](const ::testing::TestParamInfo<RichScaleCase>& info) { return info.param.name; });

TEST_F(RichText, VariableHeightHoldsTheDocumentAndIsAtLeastOneAndAHalfLines) {
  TRTFText* one = addRich(Rtf("\\fs40 x"), TLRect(1000, 1000, 6000, 1001));
  one->bVariableHeight = true;
  one->Update();
  // The box starts one unit high, so the height is the work of Update. At 20 points the bound is
  // 1.2 * 20 * 35.28 - 20, about 827 units.
  EXPECT_GE(one->H(), 1.2 * 20 * kUnitsPerPoint - 20);
  EXPECT_TRUE(one->bFits);
  // Many lines in a box of no height grow it until they fit, and no further than needed.
  QByteArray lines = "\\fs20 ";
  for (int i = 0; i < 30; ++i)
    lines += "line\\par ";
  TRTFText* many = addRich(Rtf(lines), TLRect(1000, 1000, 6000, 1000));
  many->bVariableHeight = true;
  many->Update();
  EXPECT_TRUE(many->bFits);
  // Thirty lines of ten points take at least 10,583 units; the upper bound of half as much again,
  // 15,875, catches a box that grew too far.
  EXPECT_GT(many->H(), 30 * 10 * kUnitsPerPoint);
  EXPECT_LT(many->H(), 30 * 10 * kUnitsPerPoint * 1.5);
}

TEST_F(RichText, ADocumentThatCannotFitIsRedAndInvalid) {
  const QByteArray words = "far too many words for this small box, which holds only a few of them";
  for (const QByteArray& contents : {words, Rtf("\\fs40 " + words)}) {
    TRTFText* text = addRich(contents, TLRect(1000, 1000, 2500, 1300));
    text->bBestFit = true;
    // The box is 300 units high, about 8.5 points. Even at 6 points it has no room for a second
    // line, and the words need several.
    text->nMinFitSize = 6;
    text->nMaxFitSize = 40;
    text->Update();
    EXPECT_FALSE(text->bFits) << contents.constData();
    EXPECT_TRUE(text->IsInvalid());
    EXPECT_EQ(text->Status, TObject::kStatusInvalid);
    EXPECT_TRUE(InkOf(*text).red) << contents.constData();
    // It stopped at the smallest allowed size.
    EXPECT_EQ(text->PtSizeY, 60) << contents.constData();
  }
}

TEST_F(RichText, ARefusedValueChangesNothing) {
  TRTFText* text = addRich(Rtf("\\fs20 fits"));
  text->Update();
  ASSERT_TRUE(text->bFits);
  // Clears what earlier work may have reported, so that entry 0 below can only be this refusal.
  ExtVoraError.Done();
  // \fs200 is 100 points, about 3,528 units for a line, against a box 2,000 units high.
  const TVoraContents tooLong(Rtf("\\fs200 this will never fit in the box"));
  EXPECT_FALSE(text->SetCurrentValue(tooLong, -1, -1));
  EXPECT_EQ(text->Contents.GetNarrow(), Rtf("\\fs20 fits"));
  EXPECT_TRUE(text->bFits);
  EXPECT_FALSE(text->IsInvalid());
  int id = 0;
  TVoraContents detail;
  // GetError returns a negative number when there is no entry at the index.
  ASSERT_GE(ExtVoraError.GetError(id, detail, 0), 0);
  EXPECT_EQ(id, TRTFText::kDoesNotFit);
  EXPECT_EQ(detail.GetNarrow(), "name_of_the_RTF_object=" + text->GetName());
  ExtVoraError.Done();
}

TEST_F(RichText, APlainDocumentIsWrittenWholeAsRtf) {
  TRTFText* text = addRich("");
  QString plain;
  // The words add up to 34,890 characters, so the document exceeds 32,767, the largest signed
  // 16-bit number, before any RTF is added.
  for (int i = 0; i < 4000; ++i)
    plain += QStringLiteral("word%1 ").arg(i);
  TVoraRichEdit edit(TRect(0, 0, 400, 200), text, label.GetPrnDC());
  edit.SetContents(TVoraContents(plain));
  edit.UpdateContents();
  EXPECT_GT(edit.RTFContents.GetNarrow().size(), 32767);
  EXPECT_TRUE(edit.RTFContents.GetNarrow().contains("word3999"));
  // Most of the text lies outside the small rectangle; what is written must not stop at the
  // characters that fit.
  EXPECT_LT(edit.nFitChars, edit.GetTextLength());
}

TEST_F(RichText, AutomationStoresSizesInPoints) {
  TRTFText* text = addRich(Rtf("\\fs20 a"));
  AutoObjectPtr object = text->GetUnknown();
  // Goes the way a script does: the name is turned into an ID, and the property is set through
  // Invoke.
  auto put = [&](const char* name, AutoVariant value) {
    AutoArgs args{std::move(value)};
    object->Invoke(*object->GetIDOfName(QString::fromLatin1(name)), AutoCallKind::PropertyPut, args);
  };
  auto get = [&](const char* name) {
    AutoArgs none;
    return object->Invoke(*object->GetIDOfName(QString::fromLatin1(name)), AutoCallKind::PropertyGet, none);
  };
  struct Case {
    qint32 written;
    int stored;
  };
  // 120 tenths are stored as 12 points, but 0 and -5 are stored as they come. Reading multiplies
  // by ten in each case, so -5 is read back as -50.
  for (const Case c : {Case{120, 12}, Case{0, 0}, Case{-5, -5}}) {
    put("MinSizeY", AutoVariant(c.written));
    EXPECT_EQ(text->nMinFitSize, c.stored);
    EXPECT_EQ(get("MinSizeY").ToLong(), c.stored * 10);
  }
  put("MaxSizeY", AutoVariant(qint32(360)));
  EXPECT_EQ(text->nMaxFitSize, 36);
  put("BestFit", AutoVariant(true));
  EXPECT_TRUE(text->bBestFit);
  EXPECT_EQ(get("BestFit"), AutoVariant(qint32(1))) << "flags go out as longs";
  EXPECT_EQ(get("Contents").ToString(), QString::fromLatin1(Rtf("\\fs20 a")));
}

TEST_F(RichText, EditingTakesTheEditorsDocumentAndACancelledNewOneChangesNothing) {
  RegisterOutsideServers(AutoRegistry::Instance());
  TRTFText* fresh = addRich("");
  // An empty editor function stands for a user who cancels.
  RichTextEditorServer::SetEditor({});
  // The flag is cleared before the edit so that it tells only what EditText did.
  label.SetDirty(false);
  EXPECT_FALSE(fresh->EditText());
  EXPECT_TRUE(fresh->Contents.IsEmpty());
  EXPECT_FALSE(label.IsDirty());
  RichTextEditorServer::SetEditor([](HWND, QString& document) {
    document = QString::fromLatin1(Rtf("\\fs24 edited"));
    return RichTextEditorServer::kAccepted;
  });
  EXPECT_TRUE(fresh->EditText());
  EXPECT_EQ(fresh->Contents.GetNarrow(), Rtf("\\fs24 edited"));
  EXPECT_TRUE(label.IsDirty());
  EXPECT_FALSE(fresh->Picture().IsNull());
  // Cancelled on an existing one: the document it gave back is taken, and the label changed.
  RichTextEditorServer::SetEditor({});
  label.SetDirty(false);
  EXPECT_TRUE(fresh->EditText());
  EXPECT_EQ(fresh->Contents.GetNarrow(), Rtf("\\fs24 edited"));
  EXPECT_TRUE(label.IsDirty());
}

// What the user wrote in the editor stays, also when it does not fit the box: it shows in red.
TEST_F(RichText, AnEditedDocumentThatDoesNotFitIsKeptAndShownInvalid) {
  RegisterOutsideServers(AutoRegistry::Instance());
  const QByteArray written = Rtf("\\fs200 far too many words for this small box");
  // The editor holds a reference to the local document, so it has to be taken out again before
  // this test returns.
  RichTextEditorServer::SetEditor([&written](HWND, QString& document) {
    document = QString::fromLatin1(written);
    return RichTextEditorServer::kAccepted;
  });
  for (const QByteArray& before : {QByteArray(), Rtf("\\fs20 fits")}) {
    TRTFText* text = addRich(before, TLRect(1000, 1000, 1500, 1200));
    text->Update();
    ExtVoraError.Done();
    // Unlike SetCurrentValue, which refuses a document that does not fit and restores the old one,
    // EditText keeps it and reports success.
    EXPECT_TRUE(text->EditText());
    EXPECT_EQ(text->Contents.GetNarrow(), written) << "was " << before.constData();
    EXPECT_FALSE(text->bFits);
    EXPECT_EQ(text->Status, TObject::kStatusInvalid);
    int id = 0;
    TVoraContents detail;
    EXPECT_LT(ExtVoraError.GetError(id, detail, 0), 0) << "no refusal waits to be reported";
  }
  RichTextEditorServer::SetEditor({});
  ExtVoraError.Done();
}

TEST_F(RichText, ShowsItsPictureTurnedWithTheObject) {
  label.GetScreenXY().SetupRes(254, 254);
  // Ten label units a pixel: the object covers (10, 10) to (190, 90), turned (10, 10) to (90, 190).
  struct Case {
    int rotation;
    TLRect rect;
  };
  for (const Case c : {Case{0, TLRect(100, 100, 1900, 900)}, Case{1, TLRect(100, 100, 900, 1900)},
                       Case{2, TLRect(100, 100, 1900, 900)}, Case{3, TLRect(100, 100, 900, 1900)}}) {
    TRTFText* text = addRich(Rtf("\\fs30 WIDE"), c.rect);
    text->Rotation = c.rotation;
    // A selected object is drawn without its design frame, which would otherwise count as ink.
    text->SelState = TObject::Selected;
    text->Update();
    const QImage image = ShowOnWhite(*text);
    ASSERT_TRUE(text->bFits);
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 128)
          ink |= QRect(x, y, 1, 1);
    ASSERT_FALSE(ink.isNull()) << c.rotation;
    // One pixel of slack on each side allows for rounding at the edges of the box.
    EXPECT_TRUE(QRect(10, 10, c.rect.Width() / 10, c.rect.Height() / 10).adjusted(-1, -1, 1, 1).contains(ink))
        << c.rotation;
    // Rotation counts quarter turns, so odd values make the word run down the page. Its ink must
    // then be more than twice as high as wide, otherwise the reverse.
    const bool upright = c.rotation % 2 != 0;
    EXPECT_GT(upright ? ink.height() : ink.width(), 2 * (upright ? ink.width() : ink.height())) << c.rotation;
  }
}

TEST(RichTextPrinting, PrintedHeadlessItsBitmapShowsOnThePage) {
  ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
  {
    // Printer and label live in an inner scope so that they are gone before the resource module is
    // freed.
    LabelPrinter printer;
    TLabel label;
    printer.bind(label);
    auto* text = new TRTFText(&label, label.IncObjectCount(), 500, 500);
    text->Rect = TLRect(500, 500, 4500, 2500);
    text->Contents = TVoraContents(Rtf("\\fs48 PRINTED"));
    label.AttachObject(text);
    text->Update();
    ASSERT_FALSE(text->Picture().IsNull());
    EXPECT_EQ(printer.printPage(label, {{303, 3}}), 0);
    EXPECT_FALSE(printer.logOf(6116).isEmpty());
    const QImage page = printer.lastPage();
    ASSERT_FALSE(page.isNull());
    // Dark pixels inside the object's area (5 to 45 mm across, 5 to 25 mm down at 203 dpi).
    int dark = 0;
    const double dotsPerUnit = 203 / 2540.0;
    // At about 0.08 dots a unit the area covers rows 39 to 198 and columns 39 to 358; the page's
    // own size limits the loops as well.
    for (int y = int(500 * dotsPerUnit); y < int(2500 * dotsPerUnit) && y < page.height(); ++y)
      for (int x = int(500 * dotsPerUnit); x < int(4500 * dotsPerUnit) && x < page.width(); ++x)
        dark += qGray(page.pixel(x, y)) < 128;
    // The threshold keeps a few stray dots from passing for the printed word.
    EXPECT_GT(dark, 200);
  }
  FreeResourceModule();
}

}  // namespace
