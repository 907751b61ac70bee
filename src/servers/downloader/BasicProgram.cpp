/*
 * Builds the terminal's program as text, from the prompts through the function values and the send
 * loop to the closing question and the subroutines. WriteBasicProgram first decides whether values
 * live in numbered BASIC variables or in the value file, and the section writers branch on that
 * choice. While they append to the shared text they also set flags and record function outputs,
 * which decide the labels, subroutines and lookups written later, so the order of the calls
 * matters. A barcode check is written inline after a value is obtained and calls a check digit
 * subroutine near the end of the program.
 */
#include "servers/downloader/BasicProgram.h"

#include "platform/CodePages.h"

namespace {

const QByteArray kCrLf = QByteArrayLiteral("\r\n");

// The check of one barcode kind: the typed length with and without the check digit, the
// subroutine and the REM line.
struct BarcodeRule {
  const char* kind;
  int digits;  // without the check digit; 0 for Code 39, which has no fixed length
  const char* subroutine;
  const char* rem;
};

// The kind is compared as text, so its leading zeros count. With 12 digits, for example, the
// operator types 12 when the check digit is calculated and 13 when it is verified.
constexpr BarcodeRule kBarcodeRules[] = {
    {"001", 12, "EAN13CD", "REM *** Check EAN13 barcode ***"},
    {"002", 7, "EAN8CD", "REM *** Check EAN8 barcode ***"},
    {"003", 11, "EANUPC_ACD", "REM *** Check EAN UPC-A barcode ***"},
    {"004", 6, "EANUPC_ECD", "REM *** Check EAN UPC-E barcode ***"},
    {"006", 0, "CODE39CD", "REM *** Check CODE-39 barcode ***"},
};

}  // namespace

// Collects printable bytes in a run and closes it at a double quote or control character, so "A"
// followed by a CR becomes "A" + CHR$(13). Bytes from 0x80 up stay in the run as code page
// characters.
QByteArray BasicString(const QByteArray& text) {
  QByteArrayList parts;
  QByteArray run;
  for (char byte : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the comparison with
    // 0x20.
    const auto code = static_cast<unsigned char>(byte);
    if (byte != '"' && code >= 0x20 && code != 0x7F) {
      run += byte;
      continue;
    }
    if (!run.isEmpty())
      parts.append('"' + run + '"');
    run.clear();
    parts.append("CHR$(" + QByteArray::number(code) + ")");
  }
  // Empty text still gives a pair of quotes, since the callers need a complete expression after
  // "=" or PRINT.
  if (!run.isEmpty() || parts.isEmpty())
    parts.append('"' + run + '"');
  return parts.join(" + ");
}

void TBasicProgram::Line(const QByteArray& text) { text_ += text + kCrLf; }

// The line vanishes when comments are off, so nothing the program needs to run may go through
// here. A line break inside a variable name would end the remark and make the rest a program line.
void TBasicProgram::Rem(const QByteArray& text) {
  if (!job_.Settings.IncludeComments)
    return;
  QByteArray line = text;
  line.replace('\r', "").replace('\n', "");
  Line(line);
}

// The suffix is added after the conversion to the terminal's code page and before quoting, so both
// end up in one string expression.
QByteArray TBasicProgram::T(const char* text, const char* suffix) const {
  return BasicString(CodePages::toNarrow(job_.Tr(text), DownloadJob::kTerminalCodePage) + suffix);
}

std::optional<QByteArray> TBasicProgram::WriteBasicProgram() {
  text_.clear();
  outputs_.clear();
  // These flags and the output list describe a single generation; values left from an earlier call
  // would add unneeded subroutines and shift the numbers of the function variables.
  endProgNeeded_ = saveDataNeeded_ = false;
  Line("DOWNLOAD \"" + Base() + ".BAS\"");
  Line("BEGIN:");
  Line();
  Line("INPUT " + T("Quantity", ": ") + ",v_QUA%");
  Line("PRINT " + T("WORKING", "..."));
  Line();
  const qsizetype promptCount = tables_.PromptVars.size();
  // The comparison is strict: with a limit of 10, ten variables stay in BASIC variables and eleven
  // go to the value file. It has to be settled before the first section is written.
  useValFile_ = promptCount + tables_.GenVars.size() + tables_.NoPromptVars.size() > job_.Settings.ValFileLimit;
  // Collects what at least one prompted variable needs, so that the shared input subroutine
  // carries no tests that none of them uses.
  bool anyRequired = false, anyFixed = false, anyFormat = false, anyDefault = false, usesCheck = false;
  if (promptCount > 0) {
    Rem("REM *** Set variables ***");
    if (useValFile_) {
      Line("OPEN \"" + Base() + ".VAL\" FOR OUTPUT AS #4");
      Line();
    }
    for (int k = 1; k <= promptCount; ++k) {
      const TVarProperty& variable = tables_.PromptVars[k - 1];
      anyRequired |= variable.ValueRequired;
      anyFixed |= variable.FixedLength;
      anyFormat |= variable.FormatID > 0;
      anyDefault |= !variable.DefaultValue.isEmpty();
      usesCheck |= variable.CheckBarcode;
      WritePromptedVariable(k, variable);
      Line();
    }
    // The function section and SAVEDATA open the value file as #4 themselves, so the prompts have
    // to release it first.
    if (useValFile_) {
      Line("CLOSE #4");
      Line();
    }
  }
  // Must come before the send loop, whose lookups list the function outputs recorded here. On
  // failure the text written so far is abandoned.
  const FunctionResult functions = WriteFunctionValues();
  if (!functions.ok) {
    job_.Report(job_.Tr(kUnsupportedFunction));
    return std::nullopt;
  }
  usesCheck |= functions.wroteCheck;
  WriteSendData();
  // A function value that fails its barcode check jumps here, past the send loop, and the operator
  // is asked about another printing.
  if (endProgNeeded_)
    Line("ENDPROG:");
  // Ends with END, which keeps the program from running on into the subroutines that follow.
  WriteNewPrinting();
  // The value file is searched wherever it is used: for the prompts, the functions and the send loop.
  if (useValFile_)
    WriteFINDDATA();
  if (saveDataNeeded_)
    WriteSAVEDATA();
  if (marks_.Ean13)
    WriteEanCheckDigit(1);
  if (marks_.Ean8)
    WriteEanCheckDigit(2);
  // Without the value file each prompt carries its own input code, so the shared subroutine would
  // have no caller.
  if (promptCount > 0 && useValFile_)
    WriteINPUTSTR(anyRequired, anyFixed, anyFormat, anyDefault);
  if (marks_.UpcA)
    WriteEanCheckDigit(3);
  if (marks_.UpcE)
    WriteEanCheckDigit(4);
  // Needs both the mark and a variable with a barcode check, from the prompts or from the
  // functions.
  if (marks_.Code39 && usesCheck)
    WriteCODE39CD();
  Line("EOP");
  return text_;
}

// Asks for one value. With the value file the work is done by the shared INPUTSTR subroutine,
// driven by the v_VAR settings assigned first; otherwise the input code is written out here and
// the value goes into v_VARDATA with the number k, which counts from 1 and must match the place in
// PromptVars that SourceName and WriteIdChain use.
void TBasicProgram::WritePromptedVariable(int k, const TVarProperty& variable) {
  const QByteArray label = "INPUTSTR" + QByteArray::number(k);
  Rem("REM *** Input for " + variable.Name + " ***");
  Line("v_VARPROM$ = " + BasicString(variable.Prompt));
  Line("v_VARLEN% = " + QByteArray::number(variable.Length));
  Line("v_VARFORMAT% = " + QByteArray::number(variable.FormatID));
  Line("v_VARDEFVAL$ = " + BasicString(variable.DefaultValue));
  Line(variable.FixedLength ? "v_VARFIXLEN = 1" : "v_VARFIXLEN = 0");
  Line(variable.ValueRequired ? "v_VARVALREQ = 1" : "v_VARVALREQ = 0");
  if (useValFile_) {
    // Wrong lengths and characters are asked again inside the subroutine, so here only the barcode
    // check needs a label to return to.
    if (variable.CheckBarcode)
      Line(label + ":");
    Line("GOSUB INPUTSTR");
    if (variable.CheckBarcode)
      WriteBarcodeCheck(variable.BarcodeKind, variable.CalcCheckDigit, "v_INPUTSTR$", false, label);
    // A record is three lines: ID, length and value. ID and length must be three characters wide
    // because FINDDATA reads them as fixed blocks of five, line end included; a length of 7 is
    // therefore stored as 007.
    Line("WRITE #4,\"" + ThreeDigitId(variable.ID) + "\"");
    Line("v_OUTLEN$ = STR$(LEN(v_INPUTSTR$))");
    Line("WHILE LEN(v_OUTLEN$) < 3");
    Line("  v_OUTLEN$ = \"0\" + v_OUTLEN$");
    Line("WEND");
    Line("WRITE #4,v_OUTLEN$");
    Line("WRITE #4,v_INPUTSTR$");
    return;
  }
  // Both the verification and the barcode check jump back to this label, so the whole prompt is
  // shown again after a wrong entry.
  Line(label + ":");
  if (variable.DefaultValue.isEmpty())
    Line("PRINT v_VARPROM$");
  else
    Line("PRINT v_VARPROM$ + " + BasicString(" [" + variable.DefaultValue + "]"));
  Line("LOCATE 0,1");
  // Draws one underscore per allowed character, then the cursor returns to the start of the line
  // for the input.
  Line("FOR I=1 TO v_VARLEN%");
  Line("  PRINT \"_\";");
  Line("NEXT I");
  Line("LOCATE 0,1");
  Line("v_INPUTSTR$ = \"\"");
  Line("INPUT v_INPUTSTR$");
  Line("CLS");
  Line("PRINT " + T("WORKING", "..."));
  WriteVerification(label, variable.ValueRequired, variable.FixedLength, variable.FormatID);
  if (variable.CheckBarcode)
    WriteBarcodeCheck(variable.BarcodeKind, variable.CalcCheckDigit, "v_INPUTSTR$", false, label);
  const QByteArray data = "v_VARDATA" + QByteArray::number(k) + "$";
  Line("v_VARDATAID" + QByteArray::number(k) + "$ = \"" + ThreeDigitId(variable.ID) + "\"");
  if (variable.DefaultValue.isEmpty()) {
    Line(data + " = v_INPUTSTR$");
    return;
  }
  // The default replaces an empty entry that has passed the checks above.
  Line("IF LEN(v_INPUTSTR$) = 0 THEN");
  Line("  " + data + " = v_VARDEFVAL$");
  Line("ELSE");
  Line("  " + data + " = v_INPUTSTR$");
  Line("ENDIF");
}

// Writes the tests that send the operator back to target. The inline form can decide from the
// arguments which length and digit tests to write; the shared subroutine serves different
// variables and tests their settings at run time.
void TBasicProgram::WriteVerification(const QByteArray& target, bool required, bool fixed, int format) {
  // The exact name INPUTSTR marks the shared subroutine; the inline labels carry a number, such as
  // INPUTSTR3.
  const bool shared = target == "INPUTSTR";
  const QByteArray jump = "  GOTO " + target;
  Rem("REM *** Variable verification ***");
  Line("v_TMPLEN% = LEN(v_INPUTSTR$)");
  if (required) {
    Line("IF v_VARVALREQ = 1 THEN");
    Line("  IF v_TMPLEN% = 0 THEN");
    Line("  " + jump);
    Line("  ENDIF");
    Line("ENDIF");
  }
  if (fixed && shared) {
    Line("IF v_VARFIXLEN = 1 THEN ");
    Line("  IF v_TMPLEN% <> v_VARLEN% THEN");
    Line("    GOTO INPUTSTR");
    Line("  ENDIF");
    Line("ELSE");
    Line("  IF v_TMPLEN% > v_VARLEN% THEN");
    Line("    GOTO INPUTSTR");
    Line("  ENDIF");
    Line("ENDIF");
  } else {
    // For a length of 8, seven characters fail the fixed test but pass the other, and nine fail
    // both.
    Line(fixed ? "IF v_TMPLEN% <> v_VARLEN% THEN" : "IF v_TMPLEN% > v_VARLEN% THEN");
    Line(jump);
    Line("ENDIF");
  }
  if (format != 1)
    return;
  // The shared subroutine checks only when the current variable asks for digits.
  const QByteArray indent = shared ? "  " : "";
  if (shared)
    Line("IF v_VARFORMAT% = 1 THEN ");
  Line(indent + "FOR I=1 TO v_TMPLEN%");
  Line(indent + "  v_TEMPIS$ = MID$(v_INPUTSTR$, I, 1)");
  Line(indent + "  IF v_TEMPIS$ < \"0\" THEN");
  Line(indent + "  " + jump);
  Line(indent + "  ENDIF");
  Line(indent + "  IF v_TEMPIS$ > \"9\" THEN");
  Line(indent + "  " + jump);
  Line(indent + "  ENDIF");
  Line(indent + "NEXT I");
  if (shared)
    Line("ENDIF");
}

// Checks the value in the BASIC variable x, or completes it with its check digit when calc is set.
// It reads and assigns x, so x must be a variable name and not an expression. An unknown kind
// writes nothing. A failure jumps to label: back to the prompt for typed values, to ENDPROG for
// function values.
void TBasicProgram::WriteBarcodeCheck(const QByteArray& kind, bool calc, const QByteArray& x, bool ofFunction,
                                      const QByteArray& label) {
  const BarcodeRule* rule = nullptr;
  for (const BarcodeRule& candidate : kBarcodeRules)
    if (kind == candidate.kind)
      rule = &candidate;
  if (!rule)
    return;
  const bool code39 = rule->digits == 0;
  // A calculated Code 39 character is the one case without a failure branch, as there is neither a
  // fixed length nor a typed character to compare.
  endProgNeeded_ |= !code39 || !calc;
  // Expects an IF whose ELSE branch has just been opened; it fills that branch and writes the
  // ENDIF.
  auto wrong = [&](const char* variableText) {
    Line(ofFunction ? "  PRINT \"WRONG FUNCT. VALUE!\"" : QByteArray("  PRINT \"") + variableText + "\"");
    Line("  v_CHAR = INKEY()");
    Line("  GOTO " + label);
    Line("ENDIF");
  };
  Rem(rule->rem);
  const QByteArray gosub = QByteArray("GOSUB ") + rule->subroutine;
  if (code39) {
    if (calc) {
      Line("v_BARVAL$=" + x);
      Line(gosub);
      Line(x + " = " + x + " + v_BARCD$");
      return;
    }
    // Splits off the last character: for ABC1 the subroutine gets ABC and its result is compared
    // with 1.
    Line("v_BARVAL$= MID$(" + x + ", 1, LEN(" + x + ")- 1)");
    Line(gosub);
    Line("IF MID$(" + x + ", LEN(" + x + "), 1) = v_BARCD$ THEN");
    Line("ELSE");
    wrong("WRONG CHECKDIGIT");
    return;
  }
  const QByteArray digits = QByteArray::number(rule->digits);
  Line("IF LEN(" + x + ") = " + QByteArray::number(calc ? rule->digits : rule->digits + 1) + " THEN");
  Line(calc ? "  v_BARVAL$=" + x : "  v_BARVAL$= MID$(" + x + ", 1, " + digits + ")");
  Line("ELSE");
  wrong("WRONG VAR. LENGTH!");
  // Reached at run time only with the right length, because the other branch has jumped away.
  Line(gosub);
  if (calc) {
    // The completed value replaces the typed one, so 400638133393 is stored and sent as
    // 4006381333931.
    Line(x + " = " + x + " + v_BARCD$");
    return;
  }
  Line("IF MID$(" + x + ", " + QByteArray::number(rule->digits + 1) + ", 1) = v_BARCD$ THEN");
  Line("ELSE");
  wrong("WRONG CHECKDIGIT");
}

void TBasicProgram::WriteNewPrinting() {
  Rem("REM *** New printing ***");
  Line("CLS");
  Line("PRINT " + T("REPEAT", "?(y/n)"));
  Line("v_CHAR = INKEY()");
  // 89 and 121 are the ASCII codes of Y and y. Both restart at BEGIN, which asks for the quantity
  // and the values again; another key ends the program.
  Line("IF v_CHAR=89 THEN");
  Line("  CLS");
  Line("  GOTO BEGIN");
  Line("ELSE IF v_CHAR=121 THEN");
  Line("  CLS");
  Line("  GOTO BEGIN");
  Line("ENDIF");
  Line("PRINT " + T("Press key to quit", "!"));
  Line("SOUND 5,10000");
  Line("END");
  Line();
}

// Searches the value file from its start for the ID in v_VARID$ and returns the value in
// v_VARDATA$, which also serves as the read buffer. The caller must have opened #4 for input. If
// an ID occurs twice, the first record wins.
void TBasicProgram::WriteFINDDATA() {
  Rem("REM *** Set variable data ***");
  Line("FINDDATA:");
  Line("  SEEK #4,0");
  Line("  FINDAGN:");
  // A value that is not in the file reads as empty instead of reading past its end.
  Line("  IF EOF(4)<>0 THEN");
  Line("    v_VARDATA$ = \"\"");
  Line("    RETURN");
  Line("  ENDIF");
  Line("  v_VARDATA$ = FREAD$(4,5)");
  Line("  v_TEMPID$ = LEFT$(v_VARDATA$,3)");
  Line("  v_VARDATA$ = FREAD$(4,5)");
  Line("  v_DATALEN$ = LEFT$(v_VARDATA$,3)");
  // The value is read even when the ID differs, because that moves the file to the next record.
  // The 2 extra characters are the line end: a length of 003 reads five and keeps three.
  Line("  v_VARDATA$ = FREAD$(4,VAL(v_DATALEN$) + 2)");
  Line("  v_VARDATA$ = LEFT$(v_VARDATA$, VAL(v_DATALEN$))");
  Line("  IF v_TEMPID$=v_VARID$ THEN ");
  Line("    RETURN");
  // Either branch leaves, so the IF needs no ENDIF.
  Line("  ELSE");
  Line("    GOTO FINDAGN");
  Line("RETURN");
  Line();
}

// Appends the value in v_SDVDATA$ under the ID in v_SDVID$, in the record layout that FINDDATA
// reads. It opens and closes #4 itself, so callers must have closed it.
void TBasicProgram::WriteSAVEDATA() {
  Rem("REM *** Save variable data ***");
  Line("SAVEDATA:");
  Line("  v_SDOUTLEN$ = STR$(LEN(v_SDVDATA$))");
  Line("  DO WHILE LEN(v_SDOUTLEN$) < 3");
  Line("    v_SDOUTLEN$ = \"0\" + v_SDOUTLEN$");
  Line("  LOOP");
  Line("  OPEN \"" + Base() + ".VAL\" FOR APPEND AS #4");
  Line("  WRITE #4, v_SDVID$");
  Line("  WRITE #4, v_SDOUTLEN$");
  Line("  WRITE #4, v_SDVDATA$");
  Line("  CLOSE #4");
  Line("RETURN");
  Line();
}

// The arguments tell whether some prompted variable needs the feature; the current variable's
// settings are then tested at run time.
void TBasicProgram::WriteINPUTSTR(bool required, bool fixed, bool format, bool withDefault) {
  Rem("REM *** Variable input ***");
  Line("INPUTSTR:");
  if (withDefault) {
    Line("  IF LEN(v_VARDEFVAL$) > 0 THEN");
    Line("    PRINT v_VARPROM$ + \" [\" + v_VARDEFVAL$ + \"]\"");
    Line("  ELSE");
    Line("    PRINT v_VARPROM$");
    Line("  ENDIF");
  } else {
    Line("  PRINT v_VARPROM$");
  }
  Line("  LOCATE 0,1");
  Line("  FOR I=1 TO v_VARLEN%");
  Line("    PRINT \"_\";");
  Line("  NEXT I");
  Line("  LOCATE 0,1");
  Line("  v_INPUTSTR$ = \"\"");
  Line("  INPUT v_INPUTSTR$");
  Line("  CLS");
  Line("  PRINT " + T("WORKING", "..."));
  // The default is put in before the verification, so it has to pass the same length and digit
  // tests as typed text.
  if (withDefault) {
    Line("  IF LEN(v_VARDEFVAL$) > 0 THEN");
    Line("    IF LEN(v_INPUTSTR$) = 0 THEN");
    Line("      v_INPUTSTR$ = v_VARDEFVAL$");
    Line("    ENDIF");
    Line("  ENDIF");
  }
  // A failed test uses GOTO to the subroutine's own label, not GOSUB, so the single RETURN still
  // matches the caller's GOSUB.
  WriteVerification("INPUTSTR", required, fixed, format ? 1 : 0);
  Line("RETURN");
  Line();
}
