// The terminal's BASIC program for small labels: the blocks the template asks for in each setting
// (inline values or the value file, comments on or off), barcode checks, function values, the send
// loop, and texts from the label that would break a string literal.

#include "servers/downloader/BasicProgram.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

namespace {

// The length of 13 and the barcode kind "000" suit a plain prompt; the EAN variable changes both
// afterwards. Fields not set here keep the defaults of TVarProperty.
TVarProperty Variable(int id, const QByteArray& prompt, const QByteArray& defaultValue = {}) {
  TVarProperty variable;
  variable.ID = id;
  variable.Prompt = prompt;
  variable.Name = "v" + QByteArray::number(id);
  variable.Length = 13;
  variable.DefaultValue = defaultValue;
  variable.BarcodeKind = "000";
  return variable;
}

// IDs are given as lines, each ended by CR LF, so "1\r\n2\r\n" means variables 1 and 2. The same
// list fills VarIDs and InVars, and its order is the order of the join.
TFuncProperty Concatenation(int id, const QByteArray& parts, int output, const QByteArray& separator) {
  TFuncProperty function;
  function.ID = id;
  function.OperatorKind = TFuncProperty::kConcatenate;
  function.VarIDs = parts;
  function.InVars = parts;
  function.OutVars = QByteArray::number(output) + "\r\n";
  function.Separator = separator;
  return function;
}

// The offset counts from zero: 2 with a length of 3 takes characters 3 to 5 of the input.
TFuncProperty Subset(int id, int input, int output, int offset, int length) {
  TFuncProperty function;
  function.ID = id;
  function.OperatorKind = TFuncProperty::kSubset;
  function.InVars = QByteArray::number(input) + "\r\n";
  function.OutVars = QByteArray::number(output) + "\r\n";
  function.Offset = offset;
  function.Length = length;
  return function;
}

// The small label: an EAN-13 typed without its check digit, a plain prompt, a variable used as it
// is, "1-2" joined into 50 and three characters of 50 from its third into 51.
struct SmallLabel {
  // Fills in by hand what would otherwise be read from a label, so the tests need no files. The
  // order in the lists gives the numbers in the BASIC names: variable 1 becomes v_VARDATA1$,
  // variable 50 v_GVARDATA1$. The join stands before the subset that uses its result.
  SmallLabel() {
    TVarProperty ean = Variable(1, "EAN code");
    ean.BarcodeKind = "001";
    ean.CheckBarcode = ean.CalcCheckDigit = true;
    ean.FormatID = 1;
    ean.Length = 12;
    tables.PromptVars = {ean, Variable(2, "Batch", "B7")};
    tables.NoPromptVars = {Variable(3, "", "fixed")};
    tables.GenVars = {Variable(50, "0"), Variable(51, "0")};
    tables.Funcs = {Concatenation(7, "1\r\n2\r\n", 50, "-"), Subset(8, 50, 51, 2, 3)};
    // Marks are set directly because there is no printer job here to find them in. They go with
    // the EAN13CD subroutine and the padded quantity that the tests look for.
    marks.Ean13 = true;
    marks.QuantityWidth = true;
    job.BaseName = "shelfLa";
  }
  // Builds the program anew on each call, so a test changes the tables, marks or settings first
  // and then asks for the lines. No program gives an empty list. Splitting at the line feed alone
  // leaves the CR on each line, and an empty piece follows the last line end.
  QList<QByteArray> Lines() const {
    const std::optional<QByteArray> program = TBasicProgram(job, tables, marks).WriteBasicProgram();
    return program ? program->split('\n') : QList<QByteArray>();
  }

  DownloadJob job;
  DownloaderTables tables;
  DownloadMarks marks;
};

// Whether the lines hold these lines one after the other, each ended by CR.
bool HasBlock(const QList<QByteArray>& lines, std::initializer_list<const char*> block) {
  // Written as a sum, not as a difference of sizes, so a block longer than the program simply ends
  // the loop and gives false. The cast avoids comparing signed with unsigned numbers.
  for (qsizetype start = 0; start + qsizetype(block.size()) <= lines.size(); ++start) {
    // Moves on only while the lines match: after the first difference the && no longer evaluates
    // the comparison, and with it the increment.
    qsizetype at = start;
    bool matches = true;
    for (const char* line : block)
      matches = matches && lines[at++] == QByteArray(line) + "\r";
    if (matches)
      return true;
  }
  return false;
}

// Covers the form where each value lives in a BASIC variable of its own and the checks are written
// out after each prompt.
TEST(BasicProgram, InlineValuesWithoutComments) {
  SmallLabel label;
  // Three variables of the label and two generated ones make five, which a limit of 5 still
  // allows.
  label.job.Settings.ValFileLimit = 5;
  const QList<QByteArray> lines = label.Lines();
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_TRUE(HasBlock(lines, {"DOWNLOAD \"SHELFLA.BAS\"", "BEGIN:", "", "INPUT \"Quantity: \",v_QUA%",
                               "PRINT \"WORKING...\"", ""}));
  EXPECT_TRUE(HasBlock(lines, {"INPUTSTR1:", "PRINT v_VARPROM$", "LOCATE 0,1"}));
  // Digits only: the check refuses everything below "0".
  EXPECT_TRUE(HasBlock(lines, {"  IF v_TEMPIS$ < \"0\" THEN", "    GOTO INPUTSTR1", "  ENDIF"}));
  EXPECT_TRUE(HasBlock(lines, {"IF LEN(v_INPUTSTR$) = 12 THEN", "  v_BARVAL$=v_INPUTSTR$", "ELSE",
                               "  PRINT \"WRONG VAR. LENGTH!\"", "  v_CHAR = INKEY()", "  GOTO INPUTSTR1", "ENDIF",
                               "GOSUB EAN13CD", "v_INPUTSTR$ = v_INPUTSTR$ + v_BARCD$", "v_VARDATAID1$ = \"001\"",
                               "v_VARDATA1$ = v_INPUTSTR$"}));
  EXPECT_TRUE(HasBlock(lines, {"PRINT v_VARPROM$ + \" [B7]\""}));
  EXPECT_TRUE(HasBlock(lines, {"v_PVARDATAID1$ = \"003\"", "v_PVARDATA1$ = \"fixed\""}));
  EXPECT_TRUE(HasBlock(lines, {"v_GVARDATAID1$ = \"050\"", "v_GVARDATA1$ = v_VARDATA1$ + \"-\" + v_VARDATA2$"}));
  // The three branches follow from offset 2 and length 3: 5 characters or more give the full part,
  // 3 or 4 give what is left from the third, fewer give nothing.
  EXPECT_TRUE(HasBlock(lines, {"v_GVARDATAID2$ = \"051\"", "IF LEN(v_GVARDATA1$) >= 5 THEN",
                               "  v_GVARDATA2$ = MID$(v_GVARDATA1$, 3, 3)", "ELSEIF LEN(v_GVARDATA1$) > 2 THEN",
                               "  v_GVARDATA2$ = MID$(v_GVARDATA1$, 3, LEN(v_GVARDATA1$) - 2)", "ELSE",
                               "  v_GVARDATA2$ = \"\"", "ENDIF"}));
  EXPECT_TRUE(HasBlock(lines, {"  v_DATASLEN$ = MID$(v_DATA$, 2, 3)", "  v_QUA$ = STR$(v_QUA%)"}));
  // Every kind of record is handled, so that each is read with its line end.
  for (const char* mark : {"*", "f", "s", "l"})
    EXPECT_TRUE(HasBlock(lines, {(QByteArray("ELSEIF v_MARK$=\"") + mark + "\" THEN").constData()})) << mark;
  EXPECT_TRUE(HasBlock(lines, {"EAN13CD:", "DIM v_EAN13(13)", "FOR I=0 TO 11"}));
  // Typing and searching as subroutines belong to the value-file form and must not appear here.
  EXPECT_FALSE(HasBlock(lines, {"INPUTSTR:"}));
  EXPECT_FALSE(HasBlock(lines, {"FINDDATA:"}));
  // The empty piece shows that the program ends with a line end; EOP is therefore the last but
  // one.
  EXPECT_EQ(lines.back(), "");
  EXPECT_EQ(lines[lines.size() - 2], "EOP\r");
  for (const QByteArray& line : lines)
    EXPECT_FALSE(line.trimmed().startsWith("REM")) << line.constData();
}

// The limit of 4 is one below the label's five variables. With comments on, the REM lines also
// serve as fixed neighbours that show where a block begins.
TEST(BasicProgram, ValueFileWithComments) {
  SmallLabel label;
  label.job.Settings.ValFileLimit = 4;
  label.job.Settings.IncludeComments = true;
  const QList<QByteArray> lines = label.Lines();
  EXPECT_TRUE(HasBlock(lines, {"REM *** Set variables ***", "OPEN \"SHELFLA.VAL\" FOR OUTPUT AS #4", ""}));
  EXPECT_TRUE(HasBlock(lines, {"REM *** Input for v1 ***"}));
  EXPECT_TRUE(HasBlock(lines, {"INPUTSTR1:", "GOSUB INPUTSTR", "REM *** Check EAN13 barcode ***"}));
  EXPECT_TRUE(HasBlock(lines, {"WRITE #4,\"002\"", "v_OUTLEN$ = STR$(LEN(v_INPUTSTR$))"}));
  EXPECT_TRUE(HasBlock(lines, {"v_SDVID$ = \"003\"", "v_SDVDATA$ = \"fixed\"", "GOSUB SAVEDATA"}));
  EXPECT_TRUE(HasBlock(lines, {"v_VARID$ = \"001\"", "GOSUB FINDDATA", "v_GVARDATA$ = v_GVARDATA$ + v_VARDATA$",
                               "v_GVARDATA$ = v_GVARDATA$ + \"-\"", "v_VARID$ = \"002\""}));
  // A source that is too short is saved as one blank in this form, while the inline form assigns
  // an empty text.
  EXPECT_TRUE(HasBlock(lines, {"ELSE", "  v_GVARDATA$ = \" \"", "ENDIF"}));
  // The order counts: the file is closed before it is deleted.
  EXPECT_TRUE(HasBlock(lines, {"CLOSE #4", "KILL \"SHELFLA.VAL\""}));
  // A value that is not in the file ends the search empty.
  EXPECT_TRUE(HasBlock(lines, {"  FINDAGN:", "  IF EOF(4)<>0 THEN", "    v_VARDATA$ = \"\"", "    RETURN"}));
  EXPECT_TRUE(HasBlock(lines, {"REM *** Save variable data ***", "SAVEDATA:"}));
  EXPECT_TRUE(HasBlock(lines, {"REM *** Variable input ***", "INPUTSTR:", "  IF LEN(v_VARDEFVAL$) > 0 THEN"}));
  // The blank after THEN is part of the line, as HasBlock compares whole lines.
  EXPECT_TRUE(HasBlock(lines, {"IF v_VARFORMAT% = 1 THEN ", "  FOR I=1 TO v_TMPLEN%"}));
}

// A quote or a line end from the label would cut a literal short and break the line of BASIC. The
// limit is left at its default, which keeps this label inline, as the name v_GVARDATA1$ shows.
TEST(BasicProgram, TextsThatWouldEndAStringAreEncoded) {
  SmallLabel label;
  label.tables.PromptVars[1].Prompt = "Say \"hi\"";
  // A name goes into a REM line, where CHR$ would not help. The line end is dropped, because
  // otherwise "lines" would stand on a line of its own as a statement.
  label.tables.PromptVars[1].Name = "two\r\nlines";
  label.tables.Funcs[0].Separator = "\r\n";
  label.job.Settings.IncludeComments = true;
  const QList<QByteArray> lines = label.Lines();
  EXPECT_TRUE(HasBlock(lines, {"v_VARPROM$ = \"Say \" + CHR$(34) + \"hi\" + CHR$(34)"}));
  EXPECT_TRUE(HasBlock(lines, {"REM *** Input for twolines ***"}));
  // A separator of nothing but control characters gives two CHR$ calls, with no empty literals
  // around them.
  EXPECT_TRUE(HasBlock(lines, {"v_GVARDATA1$ = v_VARDATA1$ + CHR$(13) + CHR$(10) + v_VARDATA2$"}));
}

// The separator, code 44 for the comma, is tested first and only raises v_FNUM, so it can't get
// into the result. Other characters are added while v_FNUM equals the wanted field, 2. The result
// is gathered in v_GVARDATA$ and handed to v_GVARDATA2$ after the loop.
TEST(BasicProgram, DelimitedSubsetLeavesOutTheSeparator) {
  SmallLabel label;
  label.tables.Funcs[1].Delimited = true;
  label.tables.Funcs[1].FieldNumber = 2;
  EXPECT_TRUE(HasBlock(label.Lines(), {"  IF v_FCHAR$ = CHR$(44) THEN", "    v_FNUM=v_FNUM + 1",
                                       "  ELSEIF v_FNUM = 2 THEN", "    v_GVARDATA$ = v_GVARDATA$ + v_FCHAR$",
                                       "  ENDIF", "NEXT I", "v_GVARDATA2$ = v_GVARDATA$"}));
}

// The remainder must lie between 0 and 42. A sum of 100 gives 14 and a sum of exactly 43 gives 0,
// where a loop running while the sum is above 43 would stop at 43.
TEST(BasicProgram, Code39CheckDigitIsTheSumModulo43) {
  SmallLabel label;
  label.tables.PromptVars[0].BarcodeKind = "006";
  label.marks.Code39 = true;
  const QList<QByteArray> lines = label.Lines();
  EXPECT_TRUE(HasBlock(lines, {"v_TMP = v_TMP - (INT(v_TMP/43)*43)", "v_BARCD$ = CHR$(v_TRANSLATE(v_TMP))"}));
  EXPECT_FALSE(HasBlock(lines, {"WHILE v_TMP > 43"}));
}

// ShownMessages has to exist before Lines is called, since the message appears while the program
// is built. The comparison with a list of one also makes sure that the failure is reported once.
TEST(BasicProgram, UnsupportedFunctionIsReported) {
  SmallLabel label;
  label.tables.Funcs[0].OperatorKind = 3;
  ShownMessages shown;
  EXPECT_TRUE(label.Lines().isEmpty());
  EXPECT_EQ(shown.texts, QStringList{TBasicProgram::kUnsupportedFunction});
}

// An empty text still gives a pair of quotes, so that an assignment keeps its right side. With a
// special character in front, no empty literal is put before it.
TEST(BasicString, SplitsAtQuotesAndControlCharacters) {
  EXPECT_EQ(BasicString(""), "\"\"");
  EXPECT_EQ(BasicString("abc"), "\"abc\"");
  EXPECT_EQ(BasicString("\"x"), "CHR$(34) + \"x\"");
  EXPECT_EQ(BasicString("a\tb"), "\"a\" + CHR$(9) + \"b\"");
}

}  // namespace
