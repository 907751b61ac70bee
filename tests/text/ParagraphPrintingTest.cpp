/*
 * Printing splits a paragraph into parts, each with its own text, rectangle and escape payload:
 * one part per word when justified, otherwise one per line. The tests compute the expected
 * positions from the character advances of the layout, then in some cases print the label and
 * compare the printer's log and page image with them. Printing relies on a finished layout, so
 * layOut comes before the parts are queried. Several tests change a property after it, to show
 * that the value is read when the part is built.
 */
#include "platform/ByteRecord.h"
#include "support/LabelPrinter.h"
#include "support/ParagraphFixture.h"

#include <numeric>

namespace {

// Paragraphs in the resident "TT Sans" of the virtual 203-dpi printer.
class ParagraphPrinting : public ParagraphFixture {
protected:
  void SetUp() override {
    ParagraphFixture::SetUp();
    printer_ = BindLabelPrinter(label);
  }
  // The base fixture is torn down first, so that the printer the label is bound to outlives that
  // step.
  void TearDown() override {
    ParagraphFixture::TearDown();
    printer_.reset();
  }

  // "aaaa bbbb cccc dddd" in a box that holds the first three words on the first line.
  TParagraph* threeWordsAndOne(int justification) {
    TParagraph* p = addParagraph(TVoraContents("aaaa bbbb cccc dddd"), TLRect(1000, 1000, 30000, 4000),
                                 QStringLiteral("TT Sans"));
    layOut(*p);
    // EXPECT instead of ASSERT, because the fatal form can only be used in functions that return
    // void.
    EXPECT_TRUE(p->bPrinterFont);
    // The first three words with their two spaces are 14 characters, the whole text is 19. The
    // right edge goes halfway between the two widths, which forces the break before "dddd".
    const int32_t threeWords = Advance(*p, 0, 14);
    const int32_t fourWords = Advance(*p, 0, 19);
    p->Rect.right = p->Rect.left + p->LineIndent[0] + (threeWords + fourWords) / 2;
    p->Justification = justification;
    layOut(*p);
    return p;
  }

  // The advances of characters from up to to of line 0.
  static int32_t Advance(const TParagraph& p, int from, int to) {
    // The upper end is limited to the characters the line has, so it may exceed them; from must
    // not.
    const std::vector<int>& a = p.LineAdvances[0];
    return std::accumulate(a.begin() + from, a.begin() + std::min<size_t>(to, a.size()), 0);
  }

  std::unique_ptr<LabelPrinter> printer_;
};

TEST_F(ParagraphPrinting, AJustifiedLinePrintsWordByWord) {
  TParagraph* p = threeWordsAndOne(0);
  ASSERT_EQ(p->NumberOfLines, 2);
  // Three words on the stretched first line and one on the last.
  ASSERT_EQ(p->GetPrintParts(nullptr), 4);
  const char* words[] = {"aaaa", "bbbb", "cccc", "dddd"};
  for (int part = 0; part < 4; ++part)
    EXPECT_EQ(p->PartText(part).GetNarrow(), QByteArray(words[part])) << part;
  EXPECT_EQ(p->PartText(4).GetNarrow(), QByteArray()) << "past the last part: no text";

  // Word k moves by k shares of the extra width over the gaps.
  const int32_t extra = p->Rect.Width() - p->LineWidth[0];
  const int32_t left = p->Rect.left + p->LineIndent[0];
  EXPECT_EQ(p->GetPrintRect(0).left, left);
  // Each word starts after the advances of all characters before it, five for "aaaa " and ten for
  // two words with their spaces. The first line has two gaps, and the second takes the rest of the
  // division: an extra width of 101 moves the words by 0, 50 and 101, so no unit is lost at the
  // right edge.
  EXPECT_EQ(p->GetPrintRect(1).left, left + Advance(*p, 0, 5) + extra / 2);
  EXPECT_EQ(p->GetPrintRect(2).left, left + Advance(*p, 0, 10) + extra / 2 + (extra - extra / 2));
  EXPECT_EQ(p->GetPrintRect(2).Width(), Advance(*p, 10, 14));
  EXPECT_NEAR(p->GetPrintRect(2).right, p->Rect.right, 20) << "the last word ends at the box's edge";
  EXPECT_EQ(p->GetPrintRect(3).left, left) << "the last line is not stretched";
  EXPECT_GT(p->GetPrintRect(3).top, p->GetPrintRect(0).top);

  ASSERT_EQ(printer_->printPage(label), 0);
  // One logged text per part, in the order of the parts.
  const QStringList texts = printer_->logOf(6115);
  ASSERT_EQ(texts.size(), 4);
  for (int part = 0; part < 4; ++part)
    EXPECT_TRUE(texts[part].endsWith(QStringLiteral("\"%1\"").arg(QLatin1String(words[part])))) << texts[part].toStdString();
  const QList<QRect> rects = printer_->headerRects();
  ASSERT_EQ(rects.size(), 4);
  const QImage page = printer_->lastPage();
  ASSERT_FALSE(page.isNull());
  // Each part must leave ink inside the rectangle its header announced, so text and position are
  // checked together.
  for (int part = 0; part < 4; ++part)
    EXPECT_GT(LabelPrinter::InkIn(page, rects[part]), 10) << part;
  // The words spread over the box: the gaps between them are wider than a space.
  const QRect line(rects[0].left(), rects[0].top(), rects[2].right() - rects[0].left() + 1, rects[0].height());
  const int boxDots = label.GetPrinterXY().LPtoDP(p->Rect.Width(), true);
  EXPECT_NEAR(line.width(), boxDots, 6);
  // The last eighth of the line must hold ink. The width above comes from the headers alone and
  // would not show a word drawn in the wrong place.
  EXPECT_GT(LabelPrinter::InkIn(page, QRect(line.right() - line.width() / 8, line.top(), line.width() / 8, line.height())), 0)
      << "ink at the far end of the first line";
}

TEST_F(ParagraphPrinting, ALeftAlignedParagraphPrintsLineByLine) {
  TParagraph* p = threeWordsAndOne(1);
  // The same text and box as in the justified case, but without stretching whole lines are sent.
  // The space at the break belongs to no part.
  EXPECT_EQ(p->GetPrintParts(nullptr), 2);
  EXPECT_EQ(p->PartText(0).GetNarrow(), QByteArray("aaaa bbbb cccc"));
  EXPECT_EQ(p->GetPrintRect(0).Width(), p->LineWidth[0]);
  ASSERT_EQ(printer_->printPage(label), 0);
  EXPECT_EQ(printer_->logOf(6115).size(), 2);
}

TEST_F(ParagraphPrinting, LeadingSpacesAfterABreakAreNoWord) {
  TParagraph* p = addParagraph(TVoraContents("aa\r\n  bb cc"), TLRect(1000, 1000, 30000, 4000), QStringLiteral("TT Sans"));
  p->Justification = 0;
  layOut(*p);
  // The parts are "aa", "bb" and "cc". The two leading spaces form no part, but their advances
  // still shift "bb" to the right.
  ASSERT_EQ(p->GetPrintParts(nullptr), 3);
  EXPECT_EQ(p->PartText(1).GetNarrow(), QByteArray("bb"));
  const std::vector<int>& a = p->LineAdvances[1];
  EXPECT_EQ(p->GetPrintRect(1).left, p->Rect.left + p->LineIndent[1] + a[0] + a[1]) << "after the spaces, unstretched";
}

// An anchor and an alignment with the vertical shift and the payload bits they must give.
struct ShiftCase {
  const char* name;
  int anchor;
  int justification;
  bool full;  // the block moves down by H - cy, else by H/2 - cy/2
  uint16_t flag;
};

class ParagraphAnchors : public ParagraphPrinting, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ParagraphAnchors, MoveTheTextBlockDownTheBox) {
  const ShiftCase& c = GetParam();
  TParagraph* p = addParagraph(TVoraContents("aaaa bbbb"), TLRect(1000, 1000, 30000, 9000), QStringLiteral("TT Sans"));
  p->Justification = c.justification;
  layOut(*p);
  // Set after the layout, so the shift must be worked out when the rectangle is asked for.
  p->AnchorPoint = c.anchor;
  const int32_t h = p->Rect.Height(), cy = p->TextSize.cy;
  // Height and text height are halved separately, as the expected result rounds that way: for 8000
  // and 801 it is 4000 - 400 = 3600, while halving the difference 7199 would give 3599.
  const int32_t shift = c.full ? h - cy : h / 2 - cy / 2;
  EXPECT_EQ(p->GetPrintRect(0).top, p->Rect.top + shift);
  QByteArray payload = p->TextEscapePayload(0, 9);
  // The word at byte 42 holds several flags; the mask keeps the two bits that differ between these
  // cases.
  EXPECT_EQ(ByteRecord(payload).i16(42) & 0xC000, c.flag);
}

INSTANTIATE_TEST_SUITE_P(Anchors, ParagraphAnchors,
                         ::testing::Values(ShiftCase{"BottomLeftAlignedLine", 7, 1, true, 0x4000},
                                           ShiftCase{"MiddleJustifiedWord", 3, 0, false, 0},
                                           ShiftCase{"BottomRight", 8, 1, true, 0x8000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParagraphPrinting, TheBoxOfAResidentParagraphSizesFreely) {
  TParagraph* p = addParagraph(TVoraContents("aaaa"), TLRect(1000, 1000, 30000, 4000), QStringLiteral("TT Sans"));
  // Only the limits are read, no layout is needed: the font's sizes go to FontStepsY and AxisY,
  // while StepsX and StepsY, which would restrict the box, stay empty.
  p->GetLimits();
  ASSERT_EQ(p->FontKind, TText::kSteppedFont);
  EXPECT_FALSE(p->ResizeData.StepsX.HasSizes()) << "the font's steps are no box sizes";
  EXPECT_FALSE(p->ResizeData.StepsY.HasSizes());
  EXPECT_EQ(p->FontStepsY.nSizes(), p->ResizeData.AxisY.nFactors);
  EXPECT_EQ(p->RotateFlag, TObject::kAllQuarters);
}

TEST_F(ParagraphPrinting, InverseAndMirrorAreNeverSent) {
  TParagraph* p = addParagraph(TVoraContents("aaaa"), TLRect(1000, 1000, 30000, 4000), QStringLiteral("TT Sans"));
  layOut(*p);
  p->bInverse = p->bMirror = true;
  QByteArray payload = p->TextEscapePayload(0, 9);
  // Both flags are set on the paragraph, yet their bits in the word at byte 42 must be clear. The
  // text follows at byte 112, unchanged.
  EXPECT_EQ(ByteRecord(payload).i16(42) & 0x0108, 0);
  EXPECT_EQ(payload.mid(112), QByteArray("aaaa"));
}

TEST_F(ParagraphPrinting, RightToLeftTextGoesToAUnicodeFontInDisplayOrder) {
  const QString hebrew = QStringLiteral("\u05D0\u05D1\u05D2");
  TParagraph* p = addParagraph(TVoraContents(hebrew), TLRect(1000, 1000, 30000, 4000), QStringLiteral("TT Sans"));
  layOut(*p);
  // Marking the font as Unicode after the layout makes the payload carry UTF-16, so three
  // characters take six bytes from byte 112 on. They are stored in reading order and sent
  // reversed, so that a printer placing them from left to right shows them correctly.
  p->FontFlags = TText::kUnicodeFont;
  const QByteArray payload = p->TextEscapePayload(0, 9);
  const QString sent = QString::fromUtf16(reinterpret_cast<const char16_t*>(payload.constData() + 112), 3);
  EXPECT_EQ(sent, QStringLiteral("\u05D2\u05D1\u05D0"));
}

TEST_F(ParagraphPrinting, AJustifiedArabicLineInTheUnicodeFaceIsOnePart) {
  const QString arabic = QStringLiteral("\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645");
  TParagraph* p = addParagraph(TVoraContents(arabic), TLRect(1000, 1000, 30000, 4000), QStringLiteral("TARVEK Swiss Unicode"));
  p->Justification = 0;
  layOut(*p);
  // The printer lacks the face: the lookup gave another, which is put back.
  p->LogFont.SetFaceName(QStringLiteral("TARVEK Swiss Unicode"));
  p->bPrinterFont = true;
  // The line must be a single one, otherwise the part counts below would also count lines.
  ASSERT_EQ(p->NumberOfLines, 1);
  EXPECT_EQ(p->GetPrintParts(nullptr), 1);
  // Only the face name changes and no layout follows, so the number of parts depends on the face
  // at the time of the call. The words are separate parts even though this is the last line and is
  // not stretched.
  p->LogFont.SetFaceName(QStringLiteral("TT Sans"));
  EXPECT_EQ(p->GetPrintParts(nullptr), 2) << "in another face its words are parts";
}

// With a printer font an empty text leaves nothing to send. A paragraph in a screen font is
// printed as a picture, which is one part whatever its text.
TEST_F(ParagraphPrinting, AnEmptyResidentParagraphHasNoParts) {
  TParagraph* resident = addParagraph(TVoraContents(""), TLRect(1000, 1000, 30000, 4000), QStringLiteral("TT Sans"));
  layOut(*resident);
  EXPECT_EQ(resident->GetPrintParts(nullptr), 0);
  TParagraph* screen = addParagraph(TVoraContents(""), TLRect(1000, 5000, 30000, 9000));
  layOut(*screen);
  EXPECT_EQ(screen->GetPrintParts(nullptr), 1);
  EXPECT_EQ(screen->GetPrintKind(), TObject::KindPicture);
}

}  // namespace
