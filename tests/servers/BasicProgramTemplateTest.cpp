// The terminal's BASIC program of a small label, built from its export files as a download builds
// it, compared line by line with the whole program the template gives: inline values and the value
// file, each with and without comments. The label has an EAN-13 typed without its check digit, a
// prompt with a default, a variable used as it is, the two joined with "-" and three characters of
// the join from its third, and a quantity printed in five digits.
//
// Where the program differs from the plain template it is on purpose: a digit check that refuses
// "/", a record of no known variable that sends nothing, and a value-file search that ends empty at
// the end of the file.

#include "servers/downloader/TerminalFiles.h"
#include "support/DownloaderExport.h"
#include "support/ShownMessages.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using DownloaderExport::Field;

// Variable 3 has PromptType=0 and no Prompt, so it must appear among the variables without a
// prompt, not in the input part. The functions form a chain: CONC1 writes variable 50 and SUBSET1
// reads it, so 50 has to be computed first. Offset=2 counts from zero, which is why the expected
// BASIC starts at position 3.
const QByteArray kLvr = R"([GENERAL]
nPromptVariables=3
nGenVariables=2
nConcFunctions=1
nSubsetFunctions=1
[PROMPTVAR1]
ID=1
Used=TRUE
Name=Code
Prompt=EAN code
Length=12
FormatID=1
FixedLength=TRUE
ValueRequired=TRUE
PromptOrder=1
[PROMPTVAR2]
ID=2
Used=TRUE
Name=Batch
Prompt=Batch
Length=13
DefaultValue=B7
PromptOrder=2
[PROMPTVAR3]
ID=3
Used=TRUE
DefaultType=2
PromptType=0
Name=Origin
DefaultValue=fixed
[VARIABLE1]
ID=50
Name=Joined
[VARIABLE2]
ID=51
Name=Part
[CONC1]
ID=7
OperatorKind=1
nInputVars=2
InVar1=1
InVar2=2
nOutputVars=1
OutVar1=50
Separator=-
nVariables=2
VarID1=1
VarID2=2
[SUBSET1]
ID=8
OperatorKind=2
nInputVars=1
InVar1=50
nOutputVars=1
OutVar1=51
Offset=2
Length=3
)";

// The quantity in five digits, the EAN-13 as a barcode checked with a computed check digit, the
// batch as text and the two function values.
const QByteArray kPrinterJob = "^XA" + Field(997, "FLN005") + "^FO" + Field(1, "BAR001000000011") + "^FT" +
                               Field(2, "TXT") + Field(996, "0000000050000") + Field(996, "0000000051000") + "^XZ";

// SHELFLA is the first seven characters of the label name shelfLabel in capitals. BEGIN stands
// before the quantity prompt, so a repeat from the end of the program asks for the quantity again.
const QByteArray kHead = R"(DOWNLOAD "SHELFLA.BAS"
BEGIN:

INPUT "Quantity: ",v_QUA%
PRINT "WORKING..."

REM *** Set variables ***
)";

// Both expected programs share these settings. With the value file, the common INPUTSTR subroutine
// reads them to decide on default, required, length and digit checks. Inline, most of those
// decisions are already made in the generated lines. The length is 12, not 13, because the check
// digit is added after typing.
const QByteArray kCodeHead = R"(REM *** Input for Code ***
v_VARPROM$ = "EAN code"
v_VARLEN% = 12
v_VARFORMAT% = 1
v_VARDEFVAL$ = ""
v_VARFIXLEN = 1
v_VARVALREQ = 1
)";

// Batch has the opposite settings to Code: not fixed, not required, no digit check, but with a
// default. Together the two prompts cover both sides of the generated checks.
const QByteArray kBatchHead = R"(REM *** Input for Batch ***
v_VARPROM$ = "Batch"
v_VARLEN% = 13
v_VARFORMAT% = 0
v_VARDEFVAL$ = "B7"
v_VARFIXLEN = 0
v_VARVALREQ = 0
)";

// Draws as many underscores as the value may have characters, then moves the cursor back to the
// start so that typing runs over them. The inline program repeats this block for each prompt,
// while the value-file program holds it once, indented, inside INPUTSTR.
const QByteArray kTyping = R"(LOCATE 0,1
FOR I=1 TO v_VARLEN%
  PRINT "_";
NEXT I
LOCATE 0,1
v_INPUTSTR$ = ""
INPUT v_INPUTSTR$
CLS
PRINT "WORKING..."
)";

// Runs after the general verification, and a wrong length goes back to INPUTSTR1, so both programs
// need that label before the prompt for Code. EAN13CD reads v_BARVAL$ and leaves its result in
// v_BARCD$; 123456789012 typed becomes 1234567890128, and this 13-digit value is what gets stored.
const QByteArray kEanCheck = R"(REM *** Check EAN13 barcode ***
IF LEN(v_INPUTSTR$) = 12 THEN
  v_BARVAL$=v_INPUTSTR$
ELSE
  PRINT "WRONG VAR. LENGTH!"
  v_CHAR = INKEY()
  GOTO INPUTSTR1
ENDIF
GOSUB EAN13CD
v_INPUTSTR$ = v_INPUTSTR$ + v_BARCD$
)";

// Code is checked for presence, then for exactly 12 characters, then character by character for
// digits; a failure asks again. Batch only has an upper limit of 13, so an empty entry passes and
// is replaced by B7 when it is stored. The default is also written into the Batch prompt, as [B7].
const QByteArray kInlineVariables = kCodeHead + "INPUTSTR1:\nPRINT v_VARPROM$\n" + kTyping + R"(REM *** Variable verification ***
v_TMPLEN% = LEN(v_INPUTSTR$)
IF v_VARVALREQ = 1 THEN
  IF v_TMPLEN% = 0 THEN
    GOTO INPUTSTR1
  ENDIF
ENDIF
IF v_TMPLEN% <> v_VARLEN% THEN
  GOTO INPUTSTR1
ENDIF
FOR I=1 TO v_TMPLEN%
  v_TEMPIS$ = MID$(v_INPUTSTR$, I, 1)
  IF v_TEMPIS$ < "0" THEN
    GOTO INPUTSTR1
  ENDIF
  IF v_TEMPIS$ > "9" THEN
    GOTO INPUTSTR1
  ENDIF
NEXT I
)" + kEanCheck + R"(v_VARDATAID1$ = "001"
v_VARDATA1$ = v_INPUTSTR$

)" + kBatchHead + "INPUTSTR2:\nPRINT v_VARPROM$ + \" [B7]\"\n" + kTyping + R"(REM *** Variable verification ***
v_TMPLEN% = LEN(v_INPUTSTR$)
IF v_TMPLEN% > v_VARLEN% THEN
  GOTO INPUTSTR2
ENDIF
v_VARDATAID2$ = "002"
IF LEN(v_INPUTSTR$) = 0 THEN
  v_VARDATA2$ = v_VARDEFVAL$
ELSE
  v_VARDATA2$ = v_INPUTSTR$
ENDIF

)";

// Shared by both programs. The PRINT stays when comments are off, as only the REM line is left
// out.
const QByteArray kNoPromptDefaults = R"(REM *** Set no prompt variables data from default values ***
PRINT "WORKING..."
)";

// The join comes first because the subset reads v_GVARDATA1$. With 1234567890128 and B7 the join
// is 1234567890128-B7 and the subset is 345. Offset 2 plus length 3 needs at least 5 characters;
// with 4, such as abcd, the middle branch takes the remaining 2, cd, and with 2 or fewer the
// result is empty.
const QByteArray kInlineFunctions = kNoPromptDefaults + R"(v_PVARDATAID1$ = "003"
v_PVARDATA1$ = "fixed"

REM *** Set generated variables data from functions ***
v_GVARDATAID1$ = "050"
v_GVARDATA1$ = v_VARDATA1$ + "-" + v_VARDATA2$

v_GVARDATAID2$ = "051"
IF LEN(v_GVARDATA1$) >= 5 THEN
  v_GVARDATA2$ = MID$(v_GVARDATA1$, 3, 3)
ELSEIF LEN(v_GVARDATA1$) > 2 THEN
  v_GVARDATA2$ = MID$(v_GVARDATA1$, 3, LEN(v_GVARDATA1$) - 2)
ELSE
  v_GVARDATA2$ = ""
ENDIF

)";

// File #1 holds the records that steer the send loop; file #2 holds the fixed data that records
// without a known mark copy out with FOUT.
const QByteArray kSendHead = R"(REM *** Send data to keyboard ***
PRINT "SENDING DATA..."
OPEN "SHELFLA.CNT" FOR INPUT AS #1
OPEN "SHELFLA.DAT" FOR INPUT AS #2
)";

// Six characters are read first and the first one is the mark. For a quantity record, characters 2
// to 4 are the width: with q005 a quantity of 42 is padded to 00042. The piece ends inside the
// open branch for "*", so the text joined after it has to supply that branch's body.
const QByteArray kQuantity = R"(SEEK #1,0
SEEK #2,0
READAGAIN:
v_DATA$ = FREAD$(1,6)
v_MARK$ = LEFT$(v_DATA$, 1)
IF v_MARK$="q" THEN
  REM *** Send quantity ***
  v_DATASLEN$ = MID$(v_DATA$, 2, 3)
  v_QUA$ = STR$(v_QUA%)
  DO
    IF LEN(v_QUA$) < VAL(v_DATASLEN$) THEN
      v_QUA$ = "0" + v_QUA$
    ELSE
      EXITDO
    ENDIF
  LOOP
  OUT 0;v_QUA$;
ELSEIF v_MARK$="*" THEN
)";

// A "1" in position 5 drops the last character before sending, so 1234567890128 goes out as
// 123456789012. The read of two more characters takes the rest of this longer record; without it
// the next pass at READAGAIN would start in the middle of a line.
const QByteArray kVariableTail = R"(  IF MID$(v_DATA$, 5, 1) = "1" THEN
    v_VARDATA$ = MID$(v_VARDATA$, 1, LEN(v_VARDATA$)-1)
  ENDIF
    REM *** Send generated variable data ***
    OUT 0;v_VARDATA$;
  v_DATA$ = FREAD$(1,2)
ELSEIF v_MARK$="f" THEN
)";

const QByteArray kSendFunction = "  REM *** Send function (generated variable) data***\n";

// The three-digit start is split over two reads. A record s051002003 gives s05100 first and then
// 2003 with the line end, so the start is 00 joined with 2 and the length is 003. One is added to
// the start because MID$ counts from 1.
const QByteArray kSubsetTail = kSendFunction + R"(  v_DATASTART$ = MID$(v_DATA$, 5, 2)
  v_DATA$ = FREAD$(1,6)
  v_DATASTART$ = v_DATASTART$ + MID$(v_DATA$, 1, 1)
  v_DATASLEN$ = MID$(v_DATA$, 2, 3)
  v_VARDATA$ = MID$(v_VARDATA$, VAL(v_DATASTART$) +1, VAL(v_DATASLEN$))
  OUT 0;v_VARDATA$;
ELSEIF v_MARK$="l" THEN
)";

// Sends the length of the value instead of the value, padded with zeros: a width of 005 and a
// value of three characters give 00005 only if that value had five, here 00003. The last branch
// copies fixed data, with the count taken from the record itself. The piece then closes the IF
// chain, and the loop runs until file #1 is at its end.
const QByteArray kLengthTail = kSendFunction + R"(  v_DATASLEN$ = MID$(v_DATA$, 5, 2)
  v_DATA$ = FREAD$(1,4)
  v_DATASLEN$ = v_DATASLEN$ + MID$(v_DATA$, 1, 1)
  v_VARDATA$ = STR$(LEN(v_VARDATA$))
  DO
    IF LEN(v_VARDATA$) < VAL(v_DATASLEN$) THEN
      v_VARDATA$ = "0" + v_VARDATA$
    ELSE
      EXITDO
    ENDIF
  LOOP
  OUT 0;v_VARDATA$;
ELSE
  REM *** Send data ***
  FOUT 0,2,VAL(v_DATA$)
ENDIF
IF EOF(1)=0 THEN GOTO READAGAIN
CLOSE #1
CLOSE #2
)";

// The ID chains of the send loop without the value file; a record of no known variable sends nothing.
const QByteArray kLookupStart = R"(  REM *** Set function (generated variable) data ***
  v_VARID1$ = MID$(v_DATA$, 2, 3)
  v_VARDATA$ = ""
)";
// The position in the chain follows the order of the prompts, while the comparison uses the
// label's three-digit ID. When neither ID matches, v_VARDATA$ keeps the empty text set before the
// chain.
const QByteArray kPromptedChain = R"(  IF v_VARDATAID1$ = v_VARID1$ THEN
    v_VARDATA$ = v_VARDATA1$
  ELSEIF v_VARDATAID2$ = v_VARID1$ THEN
    v_VARDATA$ = v_VARDATA2$
  ENDIF
)";
// Same pattern for the function results, whose IDs are 050 and 051.
const QByteArray kGeneratedChain = R"(  IF v_GVARDATAID1$ = v_VARID1$ THEN
    v_VARDATA$ = v_GVARDATA1$
  ELSEIF v_GVARDATAID2$ = v_VARID1$ THEN
    v_VARDATA$ = v_GVARDATA2$
  ENDIF
)";
// Subset and length records may name a variable of any of the three groups, so all groups are
// searched one after the other. The IDs differ between the groups, so at most one assignment takes
// place.
const QByteArray kAllChains = kLookupStart + kPromptedChain + kGeneratedChain + R"(  IF v_PVARDATAID1$ = v_VARID1$ THEN
    v_VARDATA$ = v_PVARDATA1$
  ENDIF
)";

// The kind of record decides which chains are written: "*" looks through the prompted variables,
// "f" through the generated ones, "s" and "l" through all of them. The order of the pieces
// matters, since each tail closes its own branch and opens the next.
const QByteArray kInlineSendLoop = kSendHead + kQuantity + R"(  REM *** Set variable data ***
  v_VARID1$ = MID$(v_DATA$, 2, 3)
  v_VARDATA$ = ""
)" + kPromptedChain + kVariableTail + kLookupStart + kGeneratedChain + kSendFunction + R"(  OUT 0;v_VARDATA$;
ELSEIF v_MARK$="s" THEN
)" + kAllChains + kSubsetTail + kAllChains + kLengthTail + "\n";

// The raw string needs the delimiter P because the text itself contains a bracket followed by a
// quote, which would end a plain raw string. The codes 89 and 121 are Y and y, so both capital and
// small letters start again at BEGIN. END keeps the program from running on into the subroutines
// that follow.
const QByteArray kNewPrinting = R"P(ENDPROG:
REM *** New printing ***
CLS
PRINT "REPEAT?(y/n)"
v_CHAR = INKEY()
IF v_CHAR=89 THEN
  CLS
  GOTO BEGIN
ELSE IF v_CHAR=121 THEN
  CLS
  GOTO BEGIN
ENDIF
PRINT "Press key to quit!"
SOUND 5,10000
END

)P";

// Counting from 0, the digits at odd places weigh three. For 123456789012 they add up to 22,
// giving 66, and the others to 26; the sum 92 leaves 2 after the tens are taken off, so the check
// digit is 8. The test for 0 is needed because 10 - 0 would give 10, and CHR$(58) is no digit.
const QByteArray kEan13 = R"(REM *** EAN13 check digit ***
EAN13CD:
DIM v_EAN13(13)
FOR I=0 TO 11
  v_EAN13(I) = ASC(MID$(v_BARVAL$,I+1,1)) - 48
NEXT I
C = 0
FOR I=0 TO 5
  C = C + 3 * v_EAN13(2*I+1) + v_EAN13(2*I)
NEXT I
C = C - (INT(C/10)*10)
IF C<>0 THEN
  C = 10 - C
ENDIF
v_BARCD$ = CHR$(C+48)
FREE v_EAN13
RETURN

)";

// The subroutine stands after the END in kNewPrinting, so it is reached by GOSUB alone.
const QByteArray kInlineProgram =
    kHead + kInlineVariables + kInlineFunctions + kInlineSendLoop + kNewPrinting + kEan13 + "EOP\n";

// With the value file.

const QByteArray kWriteValue = R"(v_OUTLEN$ = STR$(LEN(v_INPUTSTR$))
WHILE LEN(v_OUTLEN$) < 3
  v_OUTLEN$ = "0" + v_OUTLEN$
WEND
WRITE #4,v_OUTLEN$
WRITE #4,v_INPUTSTR$

)";

// Each value goes into the file as three lines: ID, length in three digits, text, for instance
// 001, 013 and 1234567890128. The EAN check comes before the first WRITE, so a refused entry that
// jumps back to INPUTSTR1 leaves no half record. Batch has no check that jumps back and therefore
// gets no label of its own.
const QByteArray kValueFileVariables = "OPEN \"SHELFLA.VAL\" FOR OUTPUT AS #4\n\n" + kCodeHead +
                                       "INPUTSTR1:\nGOSUB INPUTSTR\n" + kEanCheck + "WRITE #4,\"001\"\n" +
                                       kWriteValue + kBatchHead + "GOSUB INPUTSTR\nWRITE #4,\"002\"\n" +
                                       kWriteValue + "CLOSE #4\n\n";

// %1 stands for the three-digit ID. The users replace it in a copy, because QByteArray::replace
// changes the array it is called on.
const QByteArray kSaveData = R"(v_SDVDATA$ = v_GVARDATA$
v_SDVID$ = "%1"
GOSUB SAVEDATA
)";

// File #4 is closed before each GOSUB SAVEDATA, since that subroutine opens the same number for
// appending. Variable 050 has to be saved before the subset searches for it. Unlike the inline
// form, a source that is too short gives a single blank here, not an empty text.
const QByteArray kValueFileFunctions = kNoPromptDefaults + R"(v_SDVID$ = "003"
v_SDVDATA$ = "fixed"
GOSUB SAVEDATA

REM *** Set generated variables data from functions ***
OPEN "SHELFLA.VAL" FOR INPUT AS #4
v_GVARDATA$ = ""
v_VARID$ = "001"
GOSUB FINDDATA
v_GVARDATA$ = v_GVARDATA$ + v_VARDATA$
v_GVARDATA$ = v_GVARDATA$ + "-"
v_VARID$ = "002"
GOSUB FINDDATA
v_GVARDATA$ = v_GVARDATA$ + v_VARDATA$
CLOSE #4
)" + QByteArray(kSaveData).replace("%1", "050") + R"(
OPEN "SHELFLA.VAL" FOR INPUT AS #4
v_VARID$ = "050"
GOSUB FINDDATA
CLOSE #4
IF LEN(v_VARDATA$) >= 5 THEN
  v_GVARDATA$ = MID$(v_VARDATA$, 3, 3)
ELSEIF LEN(v_VARDATA$) > 2 THEN
  v_GVARDATA$ = MID$(v_VARDATA$, 3, LEN(v_VARDATA$) - 2)
ELSE
  v_GVARDATA$ = " "
ENDIF
)" + QByteArray(kSaveData).replace("%1", "051") + "\n";

// The ID stands in characters 2 to 4 of a record, so *0010 and the like look up 001. This one
// search takes the place of the ID chains in the inline loop.
const QByteArray kFindData = "  v_VARID$ = MID$(v_DATA$, 2, 3)\n  GOSUB FINDDATA\n";

// File #4 stays open for the whole loop because FINDDATA rewinds it by itself. It is closed before
// KILL removes it, so the typed values do not remain after the data is sent.
const QByteArray kValueFileSendLoop = kSendHead + "OPEN \"SHELFLA.VAL\" FOR INPUT AS #4\n" + kQuantity + kFindData +
                                      kVariableTail + kFindData + kSendFunction + R"(  OUT 0;v_VARDATA$;
ELSEIF v_MARK$="s" THEN
)" + kFindData + kSubsetTail + kFindData + kLengthTail + R"(CLOSE #4
KILL "SHELFLA.VAL"

)";

// FINDDATA reads five characters for an ID or a length, three digits and the line end, so both
// must have exactly three digits; the value is read with two extra characters that are then cut
// off. INPUTSTR puts in the default before its checks, so B7 is verified like typed text. kTyping
// is indented by two spaces per line, and chopped(2) removes the indent left after its last line
// end. The blanks after some THEN belong to the expected text.
const QByteArray kValueFileSubroutines = R"(REM *** Set variable data ***
FINDDATA:
  SEEK #4,0
  FINDAGN:
  IF EOF(4)<>0 THEN
    v_VARDATA$ = ""
    RETURN
  ENDIF
  v_VARDATA$ = FREAD$(4,5)
  v_TEMPID$ = LEFT$(v_VARDATA$,3)
  v_VARDATA$ = FREAD$(4,5)
  v_DATALEN$ = LEFT$(v_VARDATA$,3)
  v_VARDATA$ = FREAD$(4,VAL(v_DATALEN$) + 2)
  v_VARDATA$ = LEFT$(v_VARDATA$, VAL(v_DATALEN$))
  IF v_TEMPID$=v_VARID$ THEN 
    RETURN
  ELSE
    GOTO FINDAGN
RETURN

REM *** Save variable data ***
SAVEDATA:
  v_SDOUTLEN$ = STR$(LEN(v_SDVDATA$))
  DO WHILE LEN(v_SDOUTLEN$) < 3
    v_SDOUTLEN$ = "0" + v_SDOUTLEN$
  LOOP
  OPEN "SHELFLA.VAL" FOR APPEND AS #4
  WRITE #4, v_SDVID$
  WRITE #4, v_SDOUTLEN$
  WRITE #4, v_SDVDATA$
  CLOSE #4
RETURN

)" + kEan13 + R"(REM *** Variable input ***
INPUTSTR:
  IF LEN(v_VARDEFVAL$) > 0 THEN
    PRINT v_VARPROM$ + " [" + v_VARDEFVAL$ + "]"
  ELSE
    PRINT v_VARPROM$
  ENDIF
)" + QByteArray(kTyping).replace("\n", "\n  ").prepend("  ").chopped(2) + R"(  IF LEN(v_VARDEFVAL$) > 0 THEN
    IF LEN(v_INPUTSTR$) = 0 THEN
      v_INPUTSTR$ = v_VARDEFVAL$
    ENDIF
  ENDIF
REM *** Variable verification ***
v_TMPLEN% = LEN(v_INPUTSTR$)
IF v_VARVALREQ = 1 THEN
  IF v_TMPLEN% = 0 THEN
    GOTO INPUTSTR
  ENDIF
ENDIF
IF v_VARFIXLEN = 1 THEN 
  IF v_TMPLEN% <> v_VARLEN% THEN
    GOTO INPUTSTR
  ENDIF
ELSE
  IF v_TMPLEN% > v_VARLEN% THEN
    GOTO INPUTSTR
  ENDIF
ENDIF
IF v_VARFORMAT% = 1 THEN 
  FOR I=1 TO v_TMPLEN%
    v_TEMPIS$ = MID$(v_INPUTSTR$, I, 1)
    IF v_TEMPIS$ < "0" THEN
      GOTO INPUTSTR
    ENDIF
    IF v_TEMPIS$ > "9" THEN
      GOTO INPUTSTR
    ENDIF
  NEXT I
ENDIF
RETURN

)";

// Here the subroutines for searching, saving and typing join the EAN-13 one after the END.
const QByteArray kValueFileProgram = kHead + kValueFileVariables + kValueFileFunctions + kValueFileSendLoop +
                                     kNewPrinting + kValueFileSubroutines + "EOP\n";

// The program's lines; those that start with REM only where comments are written.
QByteArrayList Lines(const QByteArray& program, bool comments) {
  // The text ends with a line feed, so split gives one empty piece too many at the end, which is
  // dropped. Empty lines inside the program are kept and compared.
  QByteArrayList lines = program.split('\n');
  lines.removeLast();
  // Trimming first also catches the indented REM lines inside the send loop.
  if (!comments)
    lines.removeIf([](const QByteArray& line) { return line.trimmed().startsWith("REM"); });
  return lines;
}

// One run of the test: the two settings that shape the program and the text it must give.
struct TemplateCase {
  // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores.
  const char* name;
  // The label has five variables, three of its own and two from functions. A limit of 5 still
  // gives inline values, a limit of 4 the value file.
  int valFileLimit;
  // Goes both into the job's settings and into the preparation of the expected lines.
  bool comments;
  // Points to the full text with comments; the runs without comments use the same text and strip
  // it, so there is one text to maintain per variant.
  const QByteArray* expected;
};

// Gives each run its own temporary folder, which QTemporaryDir deletes at the end together with
// the export and the built files.
class BasicProgramTemplateTest : public ::testing::TestWithParam<TemplateCase> {
protected:
  QTemporaryDir folder;
  // Collects the messages shown while building, so that a failed build can print its reason.
  ShownMessages shown;
};

// Goes the whole way from export files on disk to the written .bas file, so reading the label and
// writing the program are tested together.
TEST_P(BasicProgramTemplateTest, ProgramIsTheTemplateLineByLine) {
  const TemplateCase& c = GetParam();
  ASSERT_TRUE(DownloaderExport::WriteExport(folder.path(), QStringLiteral("shelfLabel"), kLvr, kPrinterJob));
  DownloadJob job;
  job.LabelFolder = DownloadJob::FolderOf(folder.path());
  job.LabelName = QStringLiteral("shelfLabel");
  job.BaseName = DownloadJob::BaseNameOf(job.LabelName);
  job.Settings.ValFileLimit = c.valFileLimit;
  job.Settings.IncludeComments = c.comments;
  ASSERT_TRUE(TerminalFiles(job).BuildDownloadFiles()) << shown.texts.join('\n').toStdString();
  QFile written(job.BaseFile(".bas"));
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray program = written.readAll();
  // Checked on the raw bytes, before the line ends are changed for the comparison.
  ASSERT_TRUE(program.endsWith("\r\nEOP\r\n"));
  // The written program keeps its REM lines even in the runs without comments, so a comment
  // written by mistake shows up as a difference.
  const QByteArrayList actual = Lines(QByteArray(program).replace("\r\n", "\n"), true);
  const QByteArrayList expected = Lines(*c.expected, c.comments);
  // Stops at the first line that differs and names it. The shorter list sets the end, so the index
  // stays valid when the line counts differ.
  for (qsizetype at = 0; at < std::min(actual.size(), expected.size()); ++at)
    ASSERT_EQ(actual[at], expected[at]) << "line " << at + 1;
  // Catches a program that matches so far but has lines missing or left over at the end.
  EXPECT_EQ(actual.size(), expected.size());
  // The replacement above would hide a line feed without a carriage return, so the raw bytes are
  // counted: both numbers agree only if no line feed stands alone.
  EXPECT_EQ(program.count('\n'), program.count("\r\n"));
}

// Crosses the two forms of the program with comments on and off. The last argument names the runs
// after their case instead of by number.
INSTANTIATE_TEST_SUITE_P(
    SmallLabel, BasicProgramTemplateTest,
    ::testing::Values(TemplateCase{"InlineWithComments", 5, true, &kInlineProgram},
                      TemplateCase{"InlineWithoutComments", 5, false, &kInlineProgram},
                      TemplateCase{"ValueFileWithComments", 4, true, &kValueFileProgram},
                      TemplateCase{"ValueFileWithoutComments", 4, false, &kValueFileProgram}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
