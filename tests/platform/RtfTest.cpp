/*
 * Reads RTF into a QTextDocument, writes it back and compares the two as lists of formatted runs,
 * then checks how TRichEdit measures, draws and reports formats. One sample text carries the
 * formatting tests, and the damage test cuts it at every length. Small tables cover decoding and
 * line wrapping, where the expected values are texts or character positions. The layout numbers
 * depend on the Liberation fonts and on a resolution of 300 dots per inch.
 */
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TRichEdit.h"
#include "DrawingTestSupport.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One run of a document as the reader saw it.
struct TextRun {
  QString text;
  QString face;
  double points;
  bool bold, italic, underline;
  QColor colour;
  bool marked;
};

// Flattens the blocks into one list, so paragraph borders are lost and alignment has to be
// compared block by block. A run without a face gives an empty name, and one without a colour
// counts as black.
std::vector<TextRun> RunsOf(const QTextDocument& document) {
  std::vector<TextRun> runs;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const QStringList families = f.fontFamilies().toStringList();
      runs.push_back({it.fragment().text(), families.value(0), f.fontPointSize(), f.fontWeight() >= QFont::Bold,
                      f.fontItalic(), f.fontUnderline(),
                      f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor(Qt::black),
                      f.boolProperty(RtfProperty::MarkedSpan)});
    }
  return runs;
}

// The reader's result says whether the input was whole. Damaged input still fills the document, so
// callers pass false and go on to check the text.
std::unique_ptr<QTextDocument> Read(const QByteArray& rtf, bool expectWhole = true) {
  auto document = std::make_unique<QTextDocument>();
  EXPECT_EQ(RtfReader::Read(rtf, *document), expectWhole) << rtf.constData();
  return document;
}

const QByteArray kRtfSample =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Liberation Sans;}{\\f1\\froman Liberation Serif;}}"
    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
    "\\pard\\qc\\f0\\fs20 Plain {\\b bold} {\\i\\cf1 red italic}\\par"
    "\\pard\\qr\\f1\\fs36\\ul under\\ulnone  caf\\u233?\\line x\\tab y\\par"
    "\\pard\\fs24 before \\fl\\fs48 kept\\fl0\\fs24  after}";

TEST(Rtf, ReadsFacesSizesStylesColoursAndAlignment) {
  const std::unique_ptr<QTextDocument> read = Read(kRtfSample);
  const QTextDocument& document = *read;
  const std::vector<TextRun> runs = RunsOf(document);
  // Returns the first run that contains the text. When none does, the failure is recorded and an
  // empty run returned, so the remaining checks still run.
  auto find = [&](const QString& text) {
    for (const TextRun& run : runs)
      if (run.text.contains(text))
        return run;
    ADD_FAILURE() << text.toStdString();
    return TextRun{};
  };
  EXPECT_EQ(find("Plain").face, "Liberation Sans");
  // Sizes in RTF are half points: \fs20 is 10 points, and \fs48 in the marked span is 24.
  EXPECT_EQ(find("Plain").points, 10.0);
  EXPECT_TRUE(find("bold").bold);
  EXPECT_FALSE(find("Plain").bold);
  EXPECT_TRUE(find("red italic").italic);
  EXPECT_EQ(find("red italic").colour, QColor(255, 0, 0));
  EXPECT_TRUE(find("under").underline);
  EXPECT_EQ(find("under").face, "Liberation Serif");
  EXPECT_EQ(find("under").points, 18.0);
  EXPECT_FALSE(find(QString::fromUtf8("café")).underline);
  EXPECT_TRUE(find("kept").marked);
  EXPECT_EQ(find("kept").points, 24.0);
  EXPECT_FALSE(find("after").marked);
  EXPECT_EQ(document.blockCount(), 3);
  EXPECT_EQ(document.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_EQ(document.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
  // A \line stays inside its paragraph as U+2028, which is why the sample has three blocks and not
  // four.
  EXPECT_EQ(document.begin().next().text(), QString::fromUtf8("under café\u2028x\ty"));
}

TEST(Rtf, WrittenAndReadBackKeepsEverything) {
  const std::unique_ptr<QTextDocument> first = Read(kRtfSample);
  const QTextDocument& original = *first;
  const QByteArray written = RtfWriter::Write(original);
  const std::unique_ptr<QTextDocument> second = Read(written);
  const QTextDocument& again = *second;
  const std::vector<TextRun> a = RunsOf(original), b = RunsOf(again);
  // Stops the test here on a mismatch, because the loop uses the same index for both lists.
  ASSERT_EQ(a.size(), b.size()) << written.constData();
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].text, b[i].text);
    EXPECT_EQ(a[i].face, b[i].face);
    EXPECT_EQ(a[i].points, b[i].points);
    EXPECT_EQ(a[i].bold, b[i].bold);
    EXPECT_EQ(a[i].italic, b[i].italic);
    EXPECT_EQ(a[i].underline, b[i].underline);
    EXPECT_EQ(a[i].colour, b[i].colour);
    EXPECT_EQ(a[i].marked, b[i].marked);
  }
  for (QTextBlock x = original.begin(), y = again.begin(); x.isValid(); x = x.next(), y = y.next())
    EXPECT_EQ(x.blockFormat().alignment() & Qt::AlignHorizontal_Mask, y.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
  // The marked span is written as its marker words.
  EXPECT_TRUE(written.contains("\\fl\\fs48")) << written.constData();
  EXPECT_TRUE(written.contains("\\fl0\\fs24")) << written.constData();
}

TEST(Rtf, WriterGivesEveryRunItsSizeAndWritesLongDocumentsWhole) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat big;
  big.setFontPointSize(14);
  QTextCharFormat small;
  small.setFontPointSize(7.5);
  const QString line = QStringLiteral("0123456789 abcdefghij ");
  // Neighbouring runs differ in size, so they cannot merge: 1000 runs at 14 points give \fs28 and
  // 1000 at 7.5 points give \fs15. The text alone is 2000 times 22 characters, which is 44000.
  for (int i = 0; i < 2000; ++i)
    cursor.insertText(line, i % 2 ? big : small);
  const QByteArray written = RtfWriter::Write(document);
  EXPECT_GT(written.size(), 40000);
  EXPECT_EQ(written.count("\\fs28"), 1000);
  EXPECT_EQ(written.count("\\fs15"), 1000);
  EXPECT_EQ(Read(written)->toPlainText(), document.toPlainText());
}

struct ReadCase {
  const char* name;
  QByteArray rtf;
  QString text;
};

class RtfReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RtfReading, GivesTheText) { EXPECT_EQ(Read(GetParam().rtf)->toPlainText(), GetParam().text); }

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReading,
    ::testing::Values(
        ReadCase{"HexThroughTheAnsiCodePage", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", QString::fromUtf8("café €")},
        ReadCase{"HexThroughTheFontCharset", "{\\rtf1{\\fonttbl{\\f1\\fcharset204 Arial;}}\\f1 \\'cf\\'f0\\'e8}",
                 QString::fromUtf8("При")},
        ReadCase{"TwoByteCodePage", "{\\rtf1\\ansicpg932 \\'93\\'fa\\'96\\'7b}", QString::fromUtf8("日本")},
        ReadCase{"UnicodeSkipsItsFallback", "{\\rtf1\\uc1 a\\u8364?b\\uc2\\u-4064\\'81\\'40c}",
                 QString::fromUtf8("a€b\uF020c")},
        ReadCase{"UnknownWordsAndDestinations",
                 "{\\rtf1\\unknownword42 a{\\*\\fancy b}{\\info{\\title t}}{\\stylesheet s}c}", "ac"},
        ReadCase{"BinarySkipsItsBytes", "{\\rtf1 a{\\*\\blob\\bin3 }}x}b}", "ab"},
        ReadCase{"EscapedSpecials", "{\\rtf1 \\{x\\}\\\\}", "{x}\\"},
        ReadCase{"SizeWordFollowedByLetters", "{\\rtf1{\\fonttbl{\\f0\\fswiss A;}}\\fs20 t}", "t"}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

TEST(Rtf, DamagedInputReadsAsFarAsItIsSound) {
  // Every cut of the sample reads without harm and keeps the text before the cut.
  const QString whole = Read(kRtfSample)->toPlainText();
  // The full length is left out, as only there is the last brace present and the input whole.
  for (qsizetype length = 0; length < kRtfSample.size(); ++length) {
    QTextDocument document;
    EXPECT_FALSE(RtfReader::Read(kRtfSample.first(length), document));
    // The sum is the position just after "bold", so from that cut on the word must be complete.
    if (length >= kRtfSample.indexOf("bold}") + 4) {
      EXPECT_TRUE(document.toPlainText().startsWith("Plain bold")) << length;
    }
  }
  // Only the closing brace is missing: no text is lost, yet the input is reported as not whole.
  EXPECT_EQ(Read(kRtfSample.chopped(1), false)->toPlainText(), whole);
  // Not RTF, groups closed too often, a \bin longer than what is there, very deep nesting.
  QTextDocument document;
  EXPECT_FALSE(RtfReader::Read("hello", document));
  // The first brace after "ab" ends the document. What follows is ignored and does not count as
  // damage.
  EXPECT_EQ(Read("{\\rtf1 ab}}cd}")->toPlainText(), "ab");
  EXPECT_EQ(Read("{\\rtf1 ab\\bin999999999 cd}", false)->toPlainText(), "ab");
  // Groups nested this deep would exhaust the stack of a reader that recursed once per group
  // without a limit.
  EXPECT_EQ(Read("{\\rtf1 x" + QByteArray(100000, '{') + "y" + QByteArray(100000, '}') + "}")->toPlainText(), "xy");
  EXPECT_EQ(Read("{\\rtf1 x\\fs99999999999999999 y\\u99999999?z\\'zz}")->toPlainText(), "xyz");
}

TEST(RichEdit, MeasuresAndDrawsAtTheTargetsResolution) {
  TRichEdit edit;
  edit.LoadRtf("{\\rtf1{\\fonttbl{\\f0 Liberation Sans;}}\\f0\\fs40 one\\par two\\par three}");
  // The paragraph breaks count as one character each: 3 + 1 + 3 + 1 + 5 = 13.
  ASSERT_EQ(edit.GetTextLength(), 13);
  // 20 points are 83 dots at 300 dpi: a box one inch wide and 100 dots high holds the first line only.
  Canvas canvas(300, 300, 300);
  // Boxes are in twips, 1440 to the inch, so 100 dots at 300 dpi are 480 twips.
  const TRect oneLine(0, 0, 1440, 100 * 1440 / 300);
  // The result is the position of the first character that does not fit, here after "one" and its
  // break. With false the text is only measured, which the empty ink box confirms below.
  EXPECT_EQ(edit.FormatRange({canvas.dc.get(), oneLine, 0, -1}, false), 4);
  EXPECT_EQ(edit.FormatRange({canvas.dc.get(), TRect(0, 0, 1440, 1440), 0, -1}, false), 13);
  EXPECT_TRUE(canvas.InkBox().isEmpty());
  EXPECT_EQ(edit.FormatRange({canvas.dc.get(), oneLine, 0, 4}, true), 4);
  const QRect ink = canvas.InkBox();
  // At 96 dpi, 20 points would be about 27 dots, so ink taller than 40 shows that the target's
  // resolution is used.
  EXPECT_GT(ink.height(), 40);
  EXPECT_LE(ink.bottom(), 100);

  // The format of the whole text, and whether it is uniform.
  edit.SelectAll();
  EXPECT_TRUE(edit.GetSelectionCharFormat().mask & TRichEdit::Size);
  edit.SetSelection(0, 3);
  // Only the fields named in the mask are applied, so the empty face leaves the font alone. 300
  // twips are 15 points, against 20 in the rest of the text.
  edit.SetSelectionCharFormat({TRichEdit::Size | TRichEdit::Colour, {}, 300, false, false, false, Qt::red});
  edit.SelectAll();
  const TRichEdit::CharFormat all = edit.GetSelectionCharFormat();
  // A bit is missing from the mask when the selection is mixed in that respect. The field still
  // holds a value, here the 300 twips of the first characters.
  EXPECT_FALSE(all.mask & TRichEdit::Size);
  EXPECT_TRUE(all.mask & TRichEdit::Face);
  EXPECT_EQ(all.face, "Liberation Sans");
  EXPECT_EQ(all.twips, 300);
}

// The lines field sets how high the box is, and fitting is the position at which the text no
// longer fits.
struct Wrapping {
  const char* name;
  QByteArray text;
  int lines;
  int fitting;
};

class RichEditWrapping : public ::testing::TestWithParam<Wrapping> {};

// Liberation Mono at 12 points is 50 dots high at 300 dpi, its characters 30 dots wide and its
// lines about 57 dots high: a box 315 dots wide holds ten characters a line.
TEST_P(RichEditWrapping, BreaksWordsAtTheirEndsAndRunsWiderThanTheBoxAtTheBox) {
  TRichEdit edit;
  edit.LoadRtf("{\\rtf1{\\fonttbl{\\f0 Liberation Mono;}}\\f0\\fs24 " + GetParam().text + "}");
  Canvas canvas(8, 8, 300);
  // Half a line is added so that rounding cannot lose the last line, while one more still has no
  // room: two lines give 142 dots.
  const int height = (GetParam().lines * 57 + 28) * 1440 / 300;
  EXPECT_EQ(edit.FormatRange({canvas.dc.get(), TRect(0, 0, 315 * 1440 / 300, height), 0, -1}, false),
            GetParam().fitting);
}

// With ten characters a line, the long run fills 2 x 10 = 20. The words take 7 a line with their
// space, so 14. "ab " keeps its own line and the run fills the next, 3 + 10 = 13. In the last case
// the first paragraph takes 10, 10 and 5 plus its break, 26, and the fourth line brings it to 36.
INSTANTIATE_TEST_SUITE_P(
    Texts, RichEditWrapping,
    ::testing::Values(Wrapping{"ARunFillsEveryLine", QByteArray(3000, 'x'), 2, 20},
                      Wrapping{"WordsWrapAtTheirEnds", "aaaaaa bbbbbb cccccc", 2, 14},
                      Wrapping{"ARunAfterAWordStartsALineOfItsOwn", "ab " + QByteArray(3000, 'x'), 2, 13},
                      Wrapping{"PositionsCountInTheText", QByteArray(25, 'x') + "\\par " + QByteArray(25, 'x'), 4, 36}),
    [](const ::testing::TestParamInfo<Wrapping>& info) { return std::string(info.param.name); });

}  // namespace
