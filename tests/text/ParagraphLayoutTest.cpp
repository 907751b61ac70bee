/*
 * Breaking text into lines is tested through the arrays the layout fills per line: character
 * count, width, indent and hard-break flag. Boxes are sized from measured text or from the
 * measured line height, so the expected breaks do not depend on the metrics of the installed font.
 * The tests also cover what happens when lines do not fit: growing the box, marking the paragraph
 * invalid, or refusing the value and restoring the old state. The last group sets up stepped fonts
 * by hand and checks how size indexes out of range are handled.
 */
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "platform/CodePages.h"
#include "platform/TXOwl.h"
#include "support/LabelLinks.h"
#include "support/ParagraphFixture.h"
#include "variables/TVar.h"

#include <QStringList>

namespace {

class ParagraphLayout : public ParagraphFixture {
protected:
  void TearDown() override {
    // The delimiters are global and would change the line breaks of later tests.
    DeskTop.sTextDelimiters.clear();
    ParagraphFixture::TearDown();
  }

  // The width of text on one line of a paragraph in this font, in label units.
  int32_t widthOf(const QString& text) {
    TParagraph* probe = addParagraph(TVoraContents(text), TLRect(0, 0, 100'000, 5000));
    layOut(*probe);
    return probe->LineWidth[0];
  }

  // A box that holds text on one line, with less than a character to spare.
  TLRect boxFor(const QString& text, int32_t height = 5000) {
    // Half the width of an "i" absorbs rounding in the layout but leaves no room for one more
    // character of the cases below.
    return TLRect(1000, 1000, 1000 + widthOf(text) + widthOf(QStringLiteral("i")) / 2, 1000 + height);
  }

  TParagraph* laidOut(const TVoraContents& contents, const TLRect& box) {
    TParagraph* p = addParagraph(contents, box);
    layOut(*p);
    return p;
  }
};

TEST_F(ParagraphLayout, AnEmptyParagraphHasOneEmptyLine) {
  TParagraph* p = laidOut(TVoraContents(""), TLRect(1000, 1000, 3000, 3000));
  EXPECT_EQ(p->NumberOfLines, 1);
  EXPECT_EQ(p->LineChars[0], 0);
  EXPECT_FALSE(p->bDoesNotFit);
  EXPECT_GT(p->TextSize.cy, 0) << "an empty line is one line high";
}

// A text, the box it is broken to and the lines expected. The box is given as a sample text, so
// that it scales with the font.
struct WrapCase {
  const char* name;
  QString value;
  QString fits;  // the box holds this on one line
  const char* delimiters;
  QStringList lines;
  // Expected hard flag per line. An empty list leaves the flags unchecked.
  std::vector<bool> hard;
};

class ParagraphWrap : public ParagraphLayout, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(ParagraphWrap, BreaksTheTextToTheBox) {
  const WrapCase& c = GetParam();
  // Each case runs with 8-bit and with wide contents, and both must give the same lines.
  for (bool wide : {false, true}) {
    // Set before the layout, which reads the delimiters. Most cases pass an empty string, which
    // also clears what an earlier case left.
    DeskTop.sTextDelimiters = QString::fromLatin1(c.delimiters);
    const TLRect box = boxFor(c.fits);
    TParagraph* p = laidOut(wide ? TVoraContents(c.value) : TVoraContents(c.value.toLatin1()), box);
    EXPECT_EQ(Lines(*p), c.lines) << (wide ? "wide" : "narrow");
    for (size_t i = 0; i < c.hard.size(); ++i)
      EXPECT_EQ(p->LineHardBreak[i], c.hard[i]) << "line " << i << (wide ? " wide" : " narrow");
    EXPECT_FALSE(p->bDoesNotFit);
  }
}

// A wrapped line is soft, while the last line counts as hard even with no break after it, hence
// {false, true} for two wrapped lines. The hyphen cases use the same text and box: as a delimiter
// the hyphen ends the first line after "well" and is dropped, without it the word is cut where the
// box is full, after "well-kn".
INSTANTIATE_TEST_SUITE_P(
    Cases, ParagraphWrap,
    ::testing::Values(
        // The gap that ends a line belongs to neither line; a run of breaks is one gap.
        WrapCase{"TheGapIsOnNeitherLine", "Hello World", "World", "", {"Hello", "World"}, {false, true}},
        WrapCase{"AWordThatDoesNotFitMovesWhole", "ab cd efgh", "ab cd e", "", {"ab cd", "efgh"}, {false, true}},
        WrapCase{"SeveralSpacesAreOneGap", "one   two", "one   t", "", {"one", "two"}, {false, true}},
        // Inside a word wider than the box the line ends at the last fitting character.
        WrapCase{"AWideWordBreaksAtItsLastFittingCharacter", "ABCDEFGHIJ", "ABCD", "", {"ABCD", "EFGH", "IJ"}, {}},
        // Line breaks end a line, mark it hard and keep the next line's leading spaces.
        WrapCase{"CRLFKeepsLeadingSpaces", "Hi\r\n  you", "Hi you there", "", {"Hi", "  you"}, {true, true}},
        WrapCase{"ALoneCRBreaks", "Hi\ryou", "Hi you there", "", {"Hi", "you"}, {true, true}},
        WrapCase{"ALoneLFBreaks", "Hi\nyou", "Hi you there", "", {"Hi", "you"}, {true, true}},
        WrapCase{"AnEmptyLineBetweenBreaks", "Hi\r\n\r\nyou", "Hi you there", "", {"Hi", "", "you"}, {true, true, true}},
        // An additional delimiter breaks like a space and is shown on neither line.
        WrapCase{"AHyphenDelimiterBreaks", "well-known", "well-kn", "-", {"well", "known"}, {false, true}},
        WrapCase{"WithoutTheDelimiterTheWordIsCut", "well-known", "well-kn", "", {"well-kn", "own"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParagraphLayout, AWordWiderThanTheBoxDoesNotFitWithBestFit) {
  TParagraph* p = addParagraph(TVoraContents("ABCDEFGHIJ"), boxFor(QStringLiteral("ABCD")));
  // The steps of a layout are called one by one, so that UpdateOne lays the text out once at the
  // present size. The word is cut in both passes; only with best fit does a cut word count as not
  // fitting.
  p->GetLimits();
  p->SetupSizes(false);
  p->UpdateOne();
  EXPECT_FALSE(p->bDoesNotFit);
  p->bBestFit = true;
  p->UpdateOne();
  EXPECT_TRUE(p->bDoesNotFit);
}

// Lines are numbered from 0, so the last one kept, at index 98, reads "L98". The 21 lines beyond
// it are dropped without making the paragraph invalid, unlike in a box of fixed height.
TEST_F(ParagraphLayout, AutoHeightShows99LinesOf120AndNoError) {
  QStringList lines;
  for (int i = 0; i < 120; ++i)
    lines << QStringLiteral("L%1").arg(i);
  TParagraph* p = addParagraph(TVoraContents(lines.join(QStringLiteral("\r\n"))), TLRect(1000, 1000, 5000, 1500));
  p->bAutoHeight = true;
  layOut(*p);
  EXPECT_EQ(p->NumberOfLines, 99);
  EXPECT_EQ(p->LineTextW(98), QStringLiteral("L98"));
  EXPECT_FALSE(p->bDoesNotFit);
  EXPECT_EQ(p->Status, TObject::kStatusValid);
  // The box started at 500 label units. A tenth of the line height is allowed per line, since the
  // exact line spacing is not the point here.
  EXPECT_GT(p->Rect.Height(), 99 * p->LineHeight * 9 / 10) << "the box follows the lines";
}

// After a quarter turn the lines are stacked across the box, so the automatic extent is its width.
// It grows from 200 to about three line heights; the limits allow 2.7 to 3.6.
TEST_F(ParagraphLayout, AutoHeightAtAQuarterTurnSetsTheWidth) {
  TParagraph* p = addParagraph(TVoraContents("one\r\ntwo\r\nthree"), TLRect(1000, 1000, 1200, 9000));
  p->bAutoHeight = true;
  p->Rotation = 1;
  layOut(*p);
  EXPECT_EQ(p->NumberOfLines, 3);
  EXPECT_NEAR(p->Rect.Height(), 8000, 2) << "the extent along the lines stays";
  EXPECT_GT(p->Rect.Width(), 3 * p->LineHeight * 9 / 10);
  EXPECT_LT(p->Rect.Width(), 3 * p->LineHeight * 12 / 10);
}

TEST_F(ParagraphLayout, ADroppedLineMakesAFixedParagraphInvalid) {
  // The box starts with no height, because this first layout only serves to learn LineHeight. It
  // is then made one and a half lines high, so that the first line fits and the second does not.
  TParagraph* p = addParagraph(TVoraContents("first\r\nsecond"), TLRect(1000, 1000, 9000, 1000));
  layOut(*p);
  const int32_t oneLine = p->LineHeight;
  p->Rect.bottom = p->Rect.top + oneLine * 3 / 2;
  p->Update();
  EXPECT_EQ(Lines(*p), QStringList{QStringLiteral("first")});
  EXPECT_TRUE(p->bDoesNotFit);
  EXPECT_EQ(p->Status, TObject::kStatusInvalid);
  EXPECT_EQ(p->ErrorText, QByteArray("The text does not fit."));
  EXPECT_TRUE(p->IsInvalid());
}

TEST_F(ParagraphLayout, AVariableValueThatDoesNotFitIsNoErrorWhileDesigning) {
  TParagraph* p = addParagraph(TVoraContents("first\r\nsecond"), TLRect(1000, 1000, 9000, 1000));
  layOut(*p);
  p->Rect.bottom = p->Rect.top + p->LineHeight * 3 / 2;
  TVar* var = links::AddVar(label, 1, InputPrompted);
  p->LinkVariable(var);
  p->Update();
  // The overflow is still recorded in bDoesNotFit; only the status and IsInvalid leave it out
  // while a prompted variable supplies the text.
  EXPECT_TRUE(p->bDoesNotFit);
  EXPECT_EQ(p->Status, TObject::kStatusValid);
  EXPECT_FALSE(p->IsInvalid());
  // No new layout follows, so IsInvalid must look at the input type of the variable at the moment
  // it is called.
  var->InputType = InputRichText;
  EXPECT_TRUE(p->IsInvalid()) << "a variable fed by rich text reports it";
}

TEST_F(ParagraphLayout, ARefusedValueChangesNothing) {
  TParagraph* p = addParagraph(TVoraContents("fits"), TLRect(1000, 1000, 9000, 1000));
  layOut(*p);
  p->Rect.bottom = p->Rect.top + p->LineHeight * 3 / 2;
  p->Update();
  // Copies taken before the call. A refused value has to be tried in the layout first, so lines,
  // box and text size must be put back along with the contents.
  const TLRect rect = p->Rect;
  const TLSize size = p->TextSize;
  // Clears the global error list, so that the count of one below comes from this call alone.
  ExtVoraError.Done();
  EXPECT_FALSE(p->SetCurrentValue(TVoraContents("does\r\nnot\r\nfit"), -1, -1));
  ASSERT_EQ(ExtVoraError.GetErrorCount(), 1);
  int id = 0;
  TVoraContents detail;
  ExtVoraError.GetError(id, detail, 0);
  EXPECT_EQ(id, TParagraph::kDoesNotFit);
  EXPECT_EQ(p->Contents.GetNarrow(), QByteArray("fits"));
  EXPECT_EQ(Lines(*p), QStringList{QStringLiteral("fits")});
  EXPECT_EQ(p->Rect, rect);
  EXPECT_EQ(p->TextSize, size);
  EXPECT_EQ(p->Status, TObject::kStatusValid);
  EXPECT_FALSE(p->bDoesNotFit);
  ExtVoraError.Done();
  // A one-line value is then accepted, which shows that the refusal left the paragraph usable.
  EXPECT_TRUE(p->SetCurrentValue(TVoraContents("also"), -1, -1));
  EXPECT_EQ(Lines(*p), QStringList{QStringLiteral("also")});
}

TEST_F(ParagraphLayout, CentredAndRightLinesAreIndentedByTheirRoom) {
  const TLRect box(1000, 1000, 9000, 3000);
  // The left-aligned paragraph supplies the indent every line has, so the differences below come
  // from the alignment alone.
  TParagraph* left = laidOut(TVoraContents("short"), box);
  for (int justification : {2, 3}) {
    TParagraph* p = addParagraph(TVoraContents("short"), box);
    p->Justification = justification;
    layOut(*p);
    // Room is what the line leaves free. With 8000 of width and a line of 2000 it is 6000, so a
    // centred line (2) moves by 3000 and a right-aligned one (3) by 6000.
    const int32_t room = box.Width() - p->LineWidth[0];
    EXPECT_NEAR(p->LineIndent[0] - left->LineIndent[0], justification == 2 ? room / 2 : room, 3) << justification;
  }
}

TEST_F(ParagraphLayout, DoubleByteNarrowTextIsBrokenAsWideText) {
  const QString japanese = QStringLiteral("\u65E5\u672C\u8A9E");
  TParagraph* p = addParagraph(TVoraContents(CodePages::toNarrow(japanese, 932)), TLRect(1000, 1000, 9000, 3000));
  // Character set 128 is Shift-JIS, matching code page 932. It must be set before the layout,
  // which converts the six bytes to three wide characters; counting bytes would give 6 in
  // LineChars.
  p->LogFont.lfCharSet = 128;
  layOut(*p);
  ASSERT_TRUE(p->Contents.IsWide());
  EXPECT_EQ(p->LineTextW(0), japanese);
  EXPECT_EQ(p->LineChars[0], 3);
}

// A printer font whose size steps the layout takes by index.
class SteppedParagraph : public ParagraphLayout {
protected:
  TParagraph* stepped(const TVoraContents& contents, std::vector<int32_t> heights, std::vector<int32_t> widths) {
    TParagraph* p = addParagraph(contents, TLRect(1000, 1000, 9000, 5000));
    p->FontKind = TText::kSteppedFont;
    p->bPrinterFont = true;
    p->ResizeData.AxisY.SetFactors(heights.data(), static_cast<int32_t>(heights.size()));
    p->ResizeData.AxisX.SetFactors(widths.data(), static_cast<int32_t>(widths.size()));
    return p;
  }
};

TEST_F(SteppedParagraph, HeightStepsBeyondTheWidthStepsTakeTheLastWidth) {
  TParagraph* p = stepped(TVoraContents("steps"), {20, 40, 60}, {10, 20});
  // Index 2 exists for the heights but not for the two widths. UpdateOne takes the last width, 20,
  // for the font, and SetupSizes then lowers the index itself to 1.
  p->FontStepsX.nCurrent = 2;
  p->FontStepsY.nCurrent = 2;
  ASSERT_NO_THROW(p->UpdateOne());
  // In a LOGFONT a negative height asks for the character height and a positive one for the cell
  // height, so 60 dots appear as -60.
  EXPECT_EQ(p->LogFont.lfHeight, -60);
  EXPECT_EQ(p->LogFont.lfWidth, 20);
  p->SetupSizes(false);
  EXPECT_EQ(p->FontStepsY.nCurrent, 2);
  EXPECT_EQ(p->FontStepsX.nCurrent, 1);
}

// Heights get no such fallback: with two heights the valid indexes are 0 and 1, and index 2
// throws.
TEST_F(SteppedParagraph, AHeightStepTheFontLacksIsRefused) {
  TParagraph* p = stepped(TVoraContents("steps"), {20, 40}, {10, 20});
  p->FontStepsY.nCurrent = 2;
  EXPECT_THROW(p->UpdateOne(), TXOwl);
}

}  // namespace
