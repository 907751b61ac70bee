// Macro lines: keywords, argument layouts, quoting, escapes, limits and the malformed codes.

#include "core/MacroParser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The field of the record that a case looks at, as text.
std::string MacroFieldOf(const TParseResult& r, const std::string& field) {
  // The names are those the cases put in their field column. Some stand for several members joined
  // by commas, so one string compares them all.
  if (field == "Text")
    return r.Text.toStdString();
  if (field == "Text2")
    return r.Text2.toStdString();
  if (field == "Text3")
    return r.Text3.toStdString();
  if (field == "Value")
    return r.Value.toStdString();
  // The order is quantity, labels to skip, copies and sets; PRINT 10 alone gives 10,0,1,1, which
  // shows the defaults of the last three.
  if (field == "Counts")
    return QStringLiteral("%1,%2,%3,%4").arg(r.Quantity).arg(r.SkipLabels).arg(r.nCopies).arg(r.NumberOfLabelSets).toStdString();
  // Both stay at -9999 when the line gives no numbers: SET x=1 reads -9999,-9999 and SET x=1,5,-7
  // reads 5,-7.
  if (field == "Params")
    return QStringLiteral("%1,%2").arg(r.Param1).arg(r.Param2).toStdString();
  if (field == "On")
    return r.bOn ? "1" : "0";
  if (field == "Export")
    return QStringLiteral("%1,%2,%3").arg(QString::fromLatin1(r.Text)).arg(r.Variant).arg(int(r.bExportFlag)).toStdString();
  if (field == "Import")
    return QStringLiteral("%1,%2,%3,%4").arg(QString::fromLatin1(r.Text), QString::fromLatin1(r.Text2)).arg(r.ConverterIndex).arg(r.ConverterOptions).toStdString();
  // A misspelt field name ends here and fails its case, unless the case expects an empty text.
  return {};
}

struct MacroParseCase {
  const char* name;
  const char* line;
  // A command that parses answers its code, such as 1 for LABEL, 2 for SET and 3 for PRINT; 8
  // marks a malformed line and 9 a value that is missing or too long.
  int code;
  const char* field; // empty: only the code is checked
  const char* expected;
};

// GoogleTest finds this by the argument's type and prints the name in failures, where it would
// otherwise dump the bytes of the struct. It must stay in the struct's namespace to be found.
void PrintTo(const MacroParseCase& c, std::ostream* os) { *os << c.name; }

class MacroLines : public ::testing::TestWithParam<MacroParseCase> {};

TEST_P(MacroLines, ParseIntoTheRecord) {
  const MacroParseCase& c = GetParam();
  const TParseResult result = Parse(QString::fromUtf8(c.line));
  EXPECT_EQ(result.Code, c.code);
  if (*c.field) {
    EXPECT_EQ(MacroFieldOf(result, c.field), c.expected);
  }
}

// Some results are easy to break. In PRINT 10,,3 the empty argument vanishes and the 3 becomes the
// labels to skip, giving 10,3,1,1. In SET "a=b"=5 the first equals sign splits the line even
// between quotes, so the value begins at b. A backslash and n become a line feed in a SET value or
// a message text, but stay as they are in a LABEL path, where c:\new must survive. Copies or sets
// of 0 are read as 1.
INSTANTIATE_TEST_SUITE_P(
    Language, MacroLines,
    ::testing::Values(
        // Malformed lines and values.
        MacroParseCase{"EmptyLine", "", 8, "", ""},
        MacroParseCase{"Blanks", " \t ", 8, "", ""},
        MacroParseCase{"OnlyLeftBracket", "[", 8, "", ""},
        MacroParseCase{"OnlyBrackets", "[]", 8, "", ""},
        MacroParseCase{"UnknownKeyword", "FROB 1", 8, "", ""},
        MacroParseCase{"PrintWithoutQuantity", "PRINT", 8, "", ""},
        MacroParseCase{"SetWithoutEquals", "SET x 5", 8, "", ""},
        MacroParseCase{"SetEndingAtEquals", "SET x=", 9, "", ""},
        MacroParseCase{"SetTableWithoutEquals", "SETTABLE t", 8, "", ""},
        MacroParseCase{"SetTableEndingAtEquals", "SETTABLE t=", 23, "", ""},
        MacroParseCase{"SetPrintParamEndingAtEquals", "SETPRINTPARAM p=", 8, "", ""},
        MacroParseCase{"ImportWithSourceOnly", "IMPORTLABEL a.txt", 8, "", ""},
        MacroParseCase{"ImportWithTrailingComma", "IMPORTLABEL a.txt,", 9, "", ""},
        MacroParseCase{"DeleteFileWithoutName", "DELETEFILE", 8, "", ""},
        // Keywords in any case; brackets around a line.
        MacroParseCase{"ReturnInBrackets", "[RETURN]", 5, "", ""},
        MacroParseCase{"KeywordInMixedCase", "sEsSiOnStArT", 17, "", ""},
        MacroParseCase{"QuitIgnoresTheRest", "QUIT now, please", 4, "", ""},
        MacroParseCase{"SetInBrackets", "[SET x=5]", 2, "Value", "5"},
        MacroParseCase{"RightBracketAloneStays", "LABEL a]", 1, "Text", "a]"},
        MacroParseCase{"LeftBracketAloneGoes", "[LABEL a", 1, "Text", "a"},
        // Print counts.
        MacroParseCase{"PrintQuantityOnly", "PRINT 10", 3, "Counts", "10,0,1,1"},
        MacroParseCase{"PrintZeroCopiesAndSetsAreOne", "PRINT 10, 2, 0, 0", 3, "Counts", "10,2,1,1"},
        MacroParseCase{"PrintEmptyArgumentShifts", "PRINT 10,,3", 3, "Counts", "10,3,1,1"},
        MacroParseCase{"PrintTrailingCommaKeepsDefaults", "PRINT 10,", 3, "Counts", "10,0,1,1"},
        MacroParseCase{"PrintTextBeforeCommaIgnored", "PRINT 10 5,2", 3, "Counts", "10,2,1,1"},
        MacroParseCase{"PrintUnlimitedInLowerCase", "fileprint unlimited", 3, "Counts", "-1,0,1,1"},
        MacroParseCase{"SessionPrintVariable", "SESSIONPRINT Variable,3", 18, "Counts", "-2,3,1,1"},
        // SET values: quoting, escapes, the numbers.
        MacroParseCase{"SetUnquotedStopsAtBlank", "SET x=a b", 2, "Value", "a"},
        MacroParseCase{"SetQuotedKeepsBlank", "SET x=\"a b\"", 2, "Value", "a b"},
        MacroParseCase{"SetDoubledQuoteIsOne", "SET x=\"say \"\"hi\"\"\"", 2, "Value", "say \"hi\""},
        MacroParseCase{"SetEmptyQuotedValue", "SET x=\"\"", 2, "Value", ""},
        MacroParseCase{"SetLineFeedEscape", "SET x=a\\nb", 2, "Value", "a\nb"},
        MacroParseCase{"SetOtherEscapeKeepsBoth", "SET x=a\\tb", 2, "Value", "a\\tb"},
        MacroParseCase{"SetTrailingBackslashStays", "SET x=ab\\", 2, "Value", "ab\\"},
        MacroParseCase{"SetUnicodeValueKept", "SET x=\xd0\x96\xe2\x82\xac", 2, "Value", "\xd0\x96\xe2\x82\xac"},
        MacroParseCase{"SetValueAfterFirstEquals", "SET \"a=b\"=5", 2, "Value", "b\""},
        MacroParseCase{"SetNumbers", "SET x=1,5,-7", 2, "Params", "5,-7"},
        MacroParseCase{"SetNumbersDefault", "SET x=1", 2, "Params", "-9999,-9999"},
        // Texts of the other commands.
        MacroParseCase{"LabelKeepsBackslashes", "LABEL c:\\new\\x.lbl", 1, "Text", "c:\\new\\x.lbl"},
        MacroParseCase{"LabelQuotedPrinter", "LABEL a.lbl,\"Printer 1\"", 1, "Text2", "Printer 1"},
        MacroParseCase{"MessageBoxEscapes", "MESSAGEBOX \"a\\nb\",Title", 10, "Text", "a\nb"},
        MacroParseCase{"PortJoinsTwoWords", "PORT a,b", 6, "Text", "a,b"},
        MacroParseCase{"PortOneWord", "PORT lpt1", 6, "Text", "lpt1"},
        MacroParseCase{"PortTrailingComma", "PORT a,", 6, "Text", "a"},
        MacroParseCase{"IgnoreErrorOn", "ignoreerror On", 30, "On", "1"},
        MacroParseCase{"IgnoreErrorOff", "IGNOREERROR OFF", 30, "On", "0"},
        MacroParseCase{"WorkstationGoesToText2", "WORKSTATION ws1", 28, "Text2", "ws1"},
        MacroParseCase{"ParentJobGoesToText3", "PARENTPRINTJOBID 77", 29, "Text3", "77"},
        MacroParseCase{"ExportWithFlag", "EXPORTLABEL out,2,true", 26, "Export", "out,2,1"},
        MacroParseCase{"ImportWithConverter", "IMPORTLABEL a,b,3,4", 20, "Import", "a,b,3,4"},
        MacroParseCase{"SetDatabase", "SETDATABASE db=\"c:\\x y\"", 21, "Text2", "c:\\x y"}),
    [](const ::testing::TestParamInfo<MacroParseCase>& info) { return std::string(info.param.name); });

TEST(MacroLimits, WordsTooLongFailAndTextsAreCut) {
  // A word that does not fit fails the whole line instead of being cut, so 300 characters give 8
  // while 254 pass.
  EXPECT_EQ(Parse(QStringLiteral("LABEL ") + QString(300, QLatin1Char('a'))).Code, 8);
  const TParseResult whole = Parse(QStringLiteral("LABEL ") + QString(254, QLatin1Char('b')));
  EXPECT_EQ(whole.Code, 1);
  EXPECT_EQ(whole.Text, QByteArray(254, 'b'));
  // A quoted text of 254 characters that grows past 254 bytes is cut.
  const TParseResult cut = Parse(QStringLiteral("PRINTER \"") + QString(259, QLatin1Char('c')) + QLatin1Char('"'));
  EXPECT_EQ(cut.Code, 15);
  EXPECT_EQ(cut.Text, QByteArray(254, 'c'));

  const TParseResult full = Parse(QStringLiteral("SET v=") + QString(4095, QLatin1Char('x')));
  EXPECT_EQ(full.Code, 2);
  EXPECT_EQ(full.Value.size(), 4095);
  // One character more than the 4095 that fit fails with 9; a SET value is not shortened.
  EXPECT_EQ(Parse(QStringLiteral("SET v=") + QString(4096, QLatin1Char('x'))).Code, 9);
}

TEST(MacroLimits, OverlongLineIsCut) {
  // The printer after 5000 blanks lies beyond the 4299 characters kept.
  const TParseResult cut = Parse(QStringLiteral("LABEL a") + QString(5000, QLatin1Char(' ')) + QStringLiteral(",p"));
  // The comma stands at index 5007, so the cut drops it together with the printer, and what is
  // left is a valid LABEL line.
  EXPECT_EQ(cut.Code, 1);
  EXPECT_TRUE(cut.Text2.isEmpty());
  // With 100 blanks the printer is still read, so it is the cut and not the blanks that loses it
  // above.
  EXPECT_EQ(Parse(QStringLiteral("LABEL a") + QString(100, QLatin1Char(' ')) + QStringLiteral(",p")).Text2, QByteArray("p"));
}

TEST(MacroTextQualifier, ChangesSetValuesOnlyAndStays) {
  // The delimiter is a global that later calls to Parse go by, hence the assertion: the checks
  // below mean nothing if this line fails.
  ASSERT_EQ(Parse(QStringLiteral("TEXTQUALIFIER '")).Code, 25);
  EXPECT_EQ(DataDelimiter, '\'');
  EXPECT_EQ(Parse(QStringLiteral("SET x='a, b c'")).Value, QStringLiteral("a, b c"));
  // LABEL still takes the double quote while the delimiter is an apostrophe.
  EXPECT_EQ(Parse(QStringLiteral("LABEL \"my label\"")).Text, QByteArray("my label"));
  // An empty word gives the double quote back.
  Parse(QStringLiteral("TEXTQUALIFIER \"\""));
  // The reset also matters to later tests in the same process that put double quotes around SET
  // values.
  EXPECT_EQ(DataDelimiter, '"');
  EXPECT_EQ(Parse(QStringLiteral("SET x=\"a b\"")).Value, QStringLiteral("a b"));
}

TEST(MacroWords, NextWordAnswersPositions) {
  QString word;
  // The answer is the index just after the word: two blanks and ab end at 4, where the comma is
  // left for the next call.
  EXPECT_EQ(NextWord(QStringLiteral("  ab,cd"), 0, word, 10, false), 4);
  EXPECT_EQ(word, QStringLiteral("ab"));
  // The closing quote is passed as well: it stands at 4, so the answer is 5.
  EXPECT_EQ(NextWord(QStringLiteral("\"a b\"x"), 0, word, 10, false), 5);
  EXPECT_EQ(word, QStringLiteral("a b"));
  EXPECT_EQ(NextWord(QStringLiteral("   "), 0, word, 10, false), kNoWord);
  // The skipped comma counts against an unquoted word's size.
  EXPECT_EQ(NextWord(QStringLiteral(",abc"), 0, word, 4, false), kWordTooLong);
  // The comma and three letters count 4, which has to stay below the size: 4 is too small and 5 is
  // enough.
  EXPECT_EQ(NextWord(QStringLiteral(",abc"), 0, word, 5, false), 4);
}

} // namespace
