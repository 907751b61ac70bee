/*
 * Lays out TText objects and checks the lines, widths, font sizes and rectangles that come out. A
 * test sets the fields of a text directly, runs SetLines for the line split alone or layOut and
 * Update for the whole layout, and then reads the results back from the same object. Tests of
 * resident fonts bind a virtual printer before they add the text, since the printer decides which
 * faces are resident and which sizes they have. Point sizes are in tenths of a point, so 720
 * stands for 72 points.
 */
#include "support/TextFixture.h"
#include "platform/Spooler.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"
#include "variables/TVars.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <limits>

namespace {

using TextLayout = TextFixture;

// The lines are L0 to L119, so index 98 is the 99th line and the last with text. Index 99 still
// counts as a line but holds no characters; the other 20 values are not shown.
TEST_F(TextLayout, A120LineValueShows99LinesAndAnEmptyHundredth) {
  QStringList lines;
  for (int i = 0; i < 120; ++i)
    lines << QStringLiteral("L%1").arg(i);
  TText* text = addText(TVoraContents(lines.join(QStringLiteral("\r\n"))));
  text->SetLines();
  EXPECT_EQ(text->NumberOfLines, TText::kMaxLines);
  EXPECT_EQ(text->LineText(98), QByteArray("L98"));
  EXPECT_EQ(text->LineChars[99], 0);
}

struct BreakCase {
  const char* name;
  QString value;
  bool stacked;
  QStringList lines;
};

class TextLines : public TextFixture, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(TextLines, SplitAsTheValueBreaks) {
  // Each value is split once from wide and once from narrow contents, and both have to give the
  // same lines.
  for (bool wide : {false, true}) {
    const BreakCase& c = GetParam();
    TText* text = addText(wide ? TVoraContents(c.value) : TVoraContents(c.value.toLatin1()));
    text->bStackedText = c.stacked;
    text->SetLines();
    // Stops here on a wrong count, as the loop below would otherwise ask for lines that are not
    // there.
    ASSERT_EQ(text->NumberOfLines, c.lines.size()) << (wide ? "wide" : "narrow");
    for (int i = 0; i < c.lines.size(); ++i)
      EXPECT_EQ(text->LineTextW(i), c.lines[i]) << i;
  }
}

// A break at the very end opens one more, empty line, and an empty value still has one line,
// stacked or not. Stacked text puts each character on a line of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLines,
    ::testing::Values(BreakCase{"CrLf", QStringLiteral("a\r\nb"), false, {QStringLiteral("a"), QStringLiteral("b")}},
                      BreakCase{"LoneCr", QStringLiteral("a\rb"), false, {QStringLiteral("a"), QStringLiteral("b")}},
                      BreakCase{"LoneLf", QStringLiteral("a\nb"), false, {QStringLiteral("a"), QStringLiteral("b")}},
                      BreakCase{"TrailingBreak", QStringLiteral("a\r\n"), false, {QStringLiteral("a"), QString()}},
                      BreakCase{"Empty", QString(), false, {QString()}},
                      BreakCase{"Stacked", QStringLiteral("AB"), true, {QStringLiteral("A"), QStringLiteral("B")}},
                      BreakCase{"StackedEmpty", QString(), true, {QString()}}),
    [](const auto& info) { return std::string(info.param.name); });

// The layout on a label without a printer measures at the label's printer resolution.
TEST_F(TextLayout, ScaleFactorWidensTheNaturalWidth) {
  TText* text = addText(TVoraContents("Wide"));
  layOut(*text);
  // A width of 0 in a LOGFONT leaves the choice to the font mapper, which gives the face its
  // natural proportions.
  const int natural = text->LogFont.lfWidth;
  EXPECT_EQ(natural, 0);
  text->ScaleFactor = 150;
  text->bApplyScale = true;
  text->Update();
  EXPECT_GT(text->PtSizeX, 0);
  // The scaled pass left a width in PtSizeX. Scaling goes off and the width back to 0, so that the
  // next Update measures the natural width the comparison needs.
  text->bApplyScale = false;
  text->PtSizeX = 0;
  text->Update();
  const int width = text->TextSize.cx;
  text->ScaleFactor = 150;
  text->bApplyScale = true;
  text->Update();
  // The scale is a percentage: a natural width of 200 has to come out at 300, give or take 10, as
  // font widths go in whole units.
  EXPECT_NEAR(text->TextSize.cx, width * 1.5, width * 0.05);
}

// An automation client may ask any scale: one beyond what the record keeps is refused; the largest
// kept gives a width within the largest point size.
TEST_F(TextLayout, AHugeScaleKeepsTheWidthInRange) {
  TText* text = addText(TVoraContents("Wide"));
  layOut(*text);
  // A refused scale leaves the text untouched: PtSizeX is still 0, the natural width.
  EXPECT_FALSE(text->Set_ScaleFactor(std::numeric_limits<int>::max()));
  EXPECT_EQ(text->PtSizeX, 0);
  EXPECT_TRUE(text->Set_ScaleFactor(TText::kLargestScale));
  EXPECT_GT(text->PtSizeX, 0);
  EXPECT_LE(text->PtSizeX, TText::kLargestPointSize);
}

// A 72-point line of 5000 characters would reach past any label: its layout ends at the largest
// coordinate, so that the label still saves and opens.
TEST_F(TextLayout, ALineLongerThanAnyLabelEndsAtItsEdge) {
  TText* text = addText(TVoraContents(QString(5000, QLatin1Char('W'))));
  text->PtSizeY = 720;
  layOut(*text);
  // The right edge is cut to exactly the largest coordinate, so the rectangle no longer tells the
  // true length of the line.
  EXPECT_EQ(text->Rect.right, kLargestLabelCoordinate);
  EXPECT_TRUE(WithinAnyLabel(text->Rect));
}

// While the label prints, a variable text keeps its layout unless its value may change it. A label
// alone on its page lays a value with a line break out on two lines; on a sheet of two across the
// text keeps the one line it was laid out with.
TEST_F(TextLayout, AValueWithALineBreakIsLaidOutAgainOnALabelAloneOnItsPage) {
  for (const int across : {1, 2}) {
    SCOPED_TRACE(across);
    label.SetLabelsOnPage(across, 1);
    // Both passes use the same label, so each needs a variable name of its own.
    TVar* var = label.GetVariables().Create(QByteArray("Value") + QByteArray::number(across));
    TText* text = addText(TVoraContents("one line"));
    ASSERT_EQ(text->SetVariable(var->ID), 0);
    layOut(*text);
    const int32_t oneLine = text->Rect.Height();
    // Making the printer's coordinates current is what puts the label in its printing state for
    // the Update below. The screen's come back right after, before the results are read.
    label.SetCurrentXY(label.GetPrinterXY());
    text->Contents = TVoraContents("first line\r\nsecond line");
    text->Update();
    label.SetCurrentXY(label.GetScreenXY());
    EXPECT_EQ(text->NumberOfLines, 2);
    // The value is split into two lines either way; only the rectangle tells the cases apart. With
    // a one-line height of 100, the label alone on its page needs more than 150, while on the
    // sheet of two it stays at exactly 100.
    if (across == 1)
      EXPECT_GT(text->Rect.Height(), oneLine * 3 / 2);
    else
      EXPECT_EQ(text->Rect.Height(), oneLine);
  }
}

TEST_F(TextLayout, ARightJustifiedTextIndentsTheShorterLine) {
  TText* text = addText(TVoraContents("a long first line\r\nshort"));
  text->Justification = 3;
  layOut(*text);
  EXPECT_EQ(text->LineIndent[0], 0);
  // The longest line sets the width and has no indent; a shorter one is moved in by the
  // difference. Widths of 600 and 200 give an indent of 400, with 2 units left for rounding.
  EXPECT_NEAR(text->LineIndent[1], text->LineWidth[0] - text->LineWidth[1], 2);
}

TEST_F(TextLayout, AdvancesAddUpToTheLineWidth) {
  TText* text = addText(TVoraContents("Advances"));
  layOut(*text);
  int sum = 0;
  for (int a : text->LineAdvances[0])
    sum += a;
  // One advance for each of the eight characters. Each may be rounded by itself, so the sum may
  // miss the line width by one unit a character.
  EXPECT_EQ(text->LineAdvances[0].size(), 8u);
  EXPECT_NEAR(sum, text->LineWidth[0], 8);
  EXPECT_GT(text->Rect.Width(), text->TextSize.cx) << "the box has a margin";
}

// One drag of a handle on a 1000 by 1000 rectangle: the factors give the new width and height, and
// ptSizeY is the font size expected afterwards, in tenths of a point.
struct ResizeCase {
  const char* name;
  int rotation;       // degrees
  int handle;
  double widthFactor;
  double heightFactor;
  int ptSizeY;
};

class TextResize : public TextFixture, public ::testing::WithParamInterface<ResizeCase> {};

TEST_P(TextResize, TheFontFollowsTheRectangle) {
  const ResizeCase& c = GetParam();
  TText* text = addText(TVoraContents("Resize"));
  layOut(*text);
  text->RotateFlag = TObject::kFreeAngle;
  text->Rotation = c.rotation;
  // SavedRect is the rectangle before the drag and Rect the one after it; the font is scaled by
  // the ratio of the two.
  text->SavedRect = TLRect(0, 0, 1000, 1000);
  text->Rect = TLRect(0, 0, static_cast<int32_t>(1000 * c.widthFactor), static_cast<int32_t>(1000 * c.heightFactor));
  text->ResizeHandle = c.handle;
  text->bSizingFont = true;
  text->Update();
  EXPECT_EQ(text->PtSizeY, c.ptSizeY);
  // Update clears the flag once it has scaled the font, so a second Update does not scale it
  // again.
  EXPECT_FALSE(text->bSizingFont);
}

// The text starts at 10 points, 100 here. Handle 8 at a factor of 1.26 gives 126, rounded to whole
// points as 130, while handle 7 keeps 126. Up to 45 degrees the width of the rectangle scales the
// size, so doubling it gives 200; from 46 degrees the height does, and as that is unchanged the
// size stays 100.
INSTANTIATE_TEST_SUITE_P(Cases, TextResize,
                         ::testing::Values(ResizeCase{"CornerWholePoints", 0, 8, 1.26, 1.0, 130},
                                           ResizeCase{"EdgeAcrossKeepsTenths", 0, 7, 1.0, 1.26, 126},
                                           ResizeCase{"At45TheWidthIsAlong", 45, 8, 2.0, 1.0, 200},
                                           ResizeCase{"At46TheHeightIsAlong", 46, 8, 2.0, 1.0, 100}),
                         [](const auto& info) { return std::string(info.param.name); });

// Squeezed along the text to almost nothing, a text keeps a width of its own: a width of 0 would
// give it back the font's natural width.
class TextSqueeze : public TextFixture {};

TEST_F(TextSqueeze, AlongTheTextNeverGivesBackTheNaturalWidth) {
  TText* text = addText(TVoraContents("Resize"));
  layOut(*text);
  text->PtSizeX = 100;
  text->SavedRect = TLRect(0, 0, 1000, 1000);
  // The rectangle shrinks to a thousandth, so a width of 100 would become 0.1 and end as 0 in
  // whole units.
  text->Rect = TLRect(0, 0, 1, 1000);
  text->ResizeHandle = 5;
  text->bSizingFont = true;
  text->Update();
  EXPECT_NE(text->PtSizeX, 0);
}

TEST_F(TextLayout, AResidentFontOnTheVirtualPrinterHasSizeSteps) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = addText(TVoraContents("Printer"), QStringLiteral("TT Sans"));
  layOut(*text);
  EXPECT_TRUE(text->bPrinterFont);
  EXPECT_EQ(text->FontKind, TText::kSteppedFont);
  // The profile gives TT Sans a 14 by 20 dot cell and the factors 1 to 8 on each axis. The first
  // height is 20 less a leading of 2, which is 18, and the second width is 14 times 2, which is
  // 28.
  ASSERT_EQ(text->ResizeData.AxisY.nFactors, 8);
  EXPECT_EQ(text->ResizeData.AxisY.pFactors[0], 20 - 2) << "base height less the internal leading";
  EXPECT_EQ(text->ResizeData.AxisX.pFactors[1], 28);
  EXPECT_EQ(text->RotateFlag, TObject::kAllQuarters);
  EXPECT_EQ(text->ScreenFaceName, QStringLiteral("A")) << "the printer's own name of the font";
  // A negative lfHeight means the character height without internal leading, the same measure as
  // the steps of AxisY, so the current step can be compared with it directly.
  EXPECT_EQ(-text->LogFont.lfHeight, text->ResizeData.AxisY.pFactors[text->ResizeData.StepsY.nCurrent]);
  EXPECT_GT(text->TextSize.cx, 0);

  TText* trueType = addText(TVoraContents("Screen"));
  layOut(*trueType);
  EXPECT_FALSE(trueType->bPrinterFont);
  EXPECT_EQ(trueType->FontKind, TText::kTrueTypeFont);
  EXPECT_EQ(trueType->RotateFlag, TObject::kFreeAngle);
}

// With this driver the sizes come from the enumerated face: six steps, and neither a leading taken
// off the height nor a name of the printer's own for the font.
TEST_F(TextLayout, AVersion4DriverAnswersTheShortQuery) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TText* text = addText(TVoraContents("Printer"), QStringLiteral("TT Sans"));
  layOut(*text);
  EXPECT_TRUE(text->bPrinterFont);
  ASSERT_EQ(text->ResizeData.AxisY.nFactors, 6);
  EXPECT_EQ(text->ResizeData.AxisY.pFactors[0], 14) << "the base height of the enumerated face";
  EXPECT_TRUE(text->ScreenFaceName.isEmpty());
}

// A text in a resident font takes the format the printer names for the font. With the shipped
// program-wide formats loaded, as the program loads them, every resident font of the shipped printers
// still takes letters, digits and blanks: none names a format of digits or letters only.
struct ResidentFontCase {
  const char* name;
  const char* printer;
  const char* face;
};

class ResidentFonts : public TextFixture, public ::testing::WithParamInterface<ResidentFontCase> {
protected:
  void SetUp() override {
    TextFixture::SetUp();
    // The formats are global to the program. They are set aside before loading, so that the label
    // sees the shipped ones, and swapped back in TearDown, which GoogleTest runs even when an
    // assertion in SetUp fails.
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    label.UpdateFormats();
  }
  void TearDown() override {
    savedFormats.swap(GlobFormats);
    TextFixture::TearDown();
  }
  TFormats savedFormats;
};

TEST_P(ResidentFonts, TakeTheValuesOfAPlainText) {
  bindPrinter(QString::fromLatin1(GetParam().printer));
  TText* text = addText(TVoraContents("Printer"), QString::fromLatin1(GetParam().face));
  layOut(*text);
  ASSERT_TRUE(text->bPrinterFont);
  ASSERT_NE(text->GetFormat(), nullptr);
  TPicture plain;
  // The value has a letter, a blank and a digit, so a format that refuses one of the three kinds
  // fails here.
  EXPECT_TRUE(text->GetFormat()->StringOK(TVoraContents("ACME 12"), plain)) << text->GetFormat()->Name.GetNarrow().constData();
}

INSTANTIATE_TEST_SUITE_P(Shipped, ResidentFonts,
                         ::testing::Values(ResidentFontCase{"Sans203", "Tandrel Thermal 203", "TT Sans"},
                                           ResidentFontCase{"Mono203", "Tandrel Thermal 203", "TT Mono"},
                                           ResidentFontCase{"Scalable203", "Tandrel Thermal 203", "TT Scalable"},
                                           ResidentFontCase{"Condensed300", "Tandrel Thermal 300", "TT Condensed"},
                                           ResidentFontCase{"Sans600", "Tandrel RFID 600", "TR Sans"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The missing face is replaced in LogFont itself, and the text is then laid out as an ordinary
// TrueType text, not as a resident one.
TEST_F(TextLayout, AFontThePrinterLacksBecomesArial) {
  bindPrinter(QStringLiteral("Tandrel Thermal 203"));
  TText* text = addText(TVoraContents("x"), QStringLiteral("No Such Face"));
  layOut(*text);
  EXPECT_EQ(text->LogFont.FaceName(), QStringLiteral("Arial"));
  EXPECT_EQ(text->FontKind, TText::kTrueTypeFont);
  EXPECT_FALSE(text->bPrinterFont);
}

// A printer font whose internal leading is as tall as its base height still has sizes of at least
// one dot.
TEST_F(TextLayout, ALeadingAsTallAsTheFontKeepsItsSizesPositive) {
  QTemporaryDir folder;
  QFile shipped(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers/thermal-300.ini"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  // Only the last field changes, the internal leading, from 2 to 24. With a base height of 20 the
  // difference would be -4; the layout takes 1 dot instead, and the factors 1 to 8 then give
  // heights of 1 to 8.
  QByteArray profile = shipped.readAll().replace("Font1=TT Sans|0|14x20|1 2 3 4 5 6 7 8|1 2 3 4 5 6 7 8|A|0x0001|2",
                                                 "Font1=TT Sans|0|14x20|1 2 3 4 5 6 7 8|1 2 3 4 5 6 7 8|A|0x0001|24");
  QFile changed(folder.filePath(QStringLiteral("thermal-300.ini")));
  ASSERT_TRUE(changed.open(QIODevice::WriteOnly));
  changed.write(profile);
  // Closing writes the buffered profile out, which has to happen before the printers are read from
  // the folder.
  changed.close();
  // The shipped printer has the same name, so its source goes first and the name can only lead to
  // the changed profile.
  Spooler::clearSources();
  ShippedLabelPrinters tall(folder.path());
  bindPrinter(QStringLiteral("Tandrel Thermal 300"), tall);
  TText* text = addText(TVoraContents("Printer"), QStringLiteral("TT Sans"));
  layOut(*text);
  ASSERT_EQ(text->ResizeData.AxisY.nFactors, 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(text->ResizeData.AxisY.pFactors[i], i + 1) << i;
  // The printer goes with its source.
  label.GetSupervisor().PreparePrinter(nullptr);
}

TEST_F(TextLayout, APrintRectIsTheRectangleOfItsLine) {
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  TText* text = addText(TVoraContents("A\r\n\r\nB"), QStringLiteral("TT Sans"));
  layOut(*text);
  ASSERT_TRUE(text->bPrinterFont);
  // Parts count the lines with text, from 0. Part 1 is therefore B on the third line, and its
  // rectangle starts two line heights down: with a text height of 90, 60 below the top.
  const TLRect third = text->GetPrintRect(1);
  const int32_t h = text->TextSize.cy / 3;
  EXPECT_EQ(third.top, text->Rect.top + 2 * h);
  EXPECT_EQ(third.bottom, third.top + h);
}

}  // namespace
