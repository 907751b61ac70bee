// The function values and the send loop of the terminal's BASIC program.
#include "servers/downloader/BasicProgram.h"

namespace {

// The IDs of a list held as lines, commas or blanks; the first empty entry ends it.
QList<int> Entries(const QByteArray& list) {
  // The IDs keep their order in the list, and duplicates are kept too.
  QList<int> ids;
  QByteArray normal = list;
  normal.replace('\r', ' ').replace('\n', ' ').replace(',', ' ');
  for (const QByteArray& entry : normal.split(' ')) {
    // Blanks in a row leave empty entries between them, which are skipped: "1,", a line break and
    // "2" give 1 and 2.
    if (entry.isEmpty())
      continue;
    bool ok = false;
    const int id = entry.trimmed().toInt(&ok);
    // The first entry that is not a whole number ends the list, so "1,x,2" gives just 1.
    if (!ok)
      break;
    ids.append(id);
  }
  return ids;
}

}  // namespace

// Looks through the prompted variables, then the function outputs written so far, then the
// variables without a prompt; the first match wins. As outputs_ grows function by function, a
// function can use the result of an earlier one but not of a later one. The number in the name is
// the place in the list plus one, as in the assignments.
std::optional<QByteArray> TBasicProgram::SourceName(int id) const {
  for (qsizetype k = 0; k < tables_.PromptVars.size(); ++k)
    if (tables_.PromptVars[k].ID == id)
      return "v_VARDATA" + QByteArray::number(k + 1) + "$";
  for (qsizetype m = 0; m < outputs_.size(); ++m)
    if (outputs_[m] == id)
      return "v_GVARDATA" + QByteArray::number(m + 1) + "$";
  for (qsizetype p = 0; p < tables_.NoPromptVars.size(); ++p)
    if (tables_.NoPromptVars[p].ID == id)
      return "v_PVARDATA" + QByteArray::number(p + 1) + "$";
  return std::nullopt;
}

TBasicProgram::FunctionResult TBasicProgram::WriteFunctionValues() {
  FunctionResult result;
  // The default values are stored here as possible sources for the functions, so without functions
  // this part is left out.
  if (!tables_.NoPromptVars.isEmpty() && !tables_.Funcs.isEmpty()) {
    Rem("REM *** Set no prompt variables data from default values ***");
    Line("PRINT " + T("WORKING", "..."));
    for (qsizetype p = 0; p < tables_.NoPromptVars.size(); ++p) {
      const TVarProperty& variable = tables_.NoPromptVars[p];
      if (useValFile_) {
        Line("v_SDVID$ = \"" + ThreeDigitId(variable.ID) + "\"");
        Line("v_SDVDATA$ = " + BasicString(variable.DefaultValue));
        Line("GOSUB SAVEDATA");
        // Makes WriteBasicProgram append the SAVEDATA subroutine that the GOSUB above needs.
        saveDataNeeded_ = true;
      } else {
        Line("v_PVARDATAID" + QByteArray::number(p + 1) + "$ = \"" + ThreeDigitId(variable.ID) + "\"");
        Line("v_PVARDATA" + QByteArray::number(p + 1) + "$ = " + BasicString(variable.DefaultValue));
      }
    }
    Line();
  }
  // Having no function values to compute counts as success.
  if (tables_.GenVars.isEmpty() || tables_.Funcs.isEmpty())
    return result;
  Rem("REM *** Set generated variables data from functions ***");
  // With variables without a prompt, the section above has already shown this message.
  if (tables_.NoPromptVars.isEmpty())
    Line("PRINT " + T("WORKING", "..."));
  for (const TFuncProperty& function : tables_.Funcs) {
    if (function.OperatorKind == TFuncProperty::kConcatenate) {
      // A failure carries along whether a check was written, and WriteBasicProgram then drops the
      // whole program.
      if (!WriteConcatenation(function, result))
        return {false, result.wroteCheck};
    } else if (function.OperatorKind == TFuncProperty::kSubset) {
      WriteSubset(function, result);
    } else {
      return {false, result.wroteCheck};
    }
  }
  return result;
}

// Writes the barcode check of a function's output, if the generated variable with this ID asks for
// one. The operator cannot retype a computed value, so a failure goes to ENDPROG and nothing is
// sent.
void TBasicProgram::WriteOutputCheck(int outputId, const QByteArray& valueName, FunctionResult& result) {
  for (const TVarProperty& generated : tables_.GenVars) {
    if (generated.ID != outputId || !generated.CheckBarcode)
      continue;
    WriteBarcodeCheck(generated.BarcodeKind, generated.CalcCheckDigit, valueName, true, "ENDPROG");
    // Tells WriteBasicProgram that the Code 39 subroutine may be needed even if no prompted
    // variable has a check.
    result.wroteCheck = true;
    return;
  }
}

// Joins the same parts for each output ID. With the value file the parts are fetched at run time,
// and a part that is not found adds an empty text. Without it the names are resolved now, and an
// unknown part makes the generation fail.
bool TBasicProgram::WriteConcatenation(const TFuncProperty& function, FunctionResult& result) {
  const QList<int> parts = Entries(function.VarIDs);
  const QByteArray separator = BasicString(function.Separator);
  for (int output : Entries(function.OutVars)) {
    if (useValFile_) {
      Line("OPEN \"" + Base() + ".VAL\" FOR INPUT AS #4");
      Line("v_GVARDATA$ = \"\"");
      for (qsizetype at = 0; at < parts.size(); ++at) {
        // The separator stands between parts only: A and B with "-" give A-B, and a single part
        // gets none.
        if (at > 0)
          Line("v_GVARDATA$ = v_GVARDATA$ + " + separator);
        Line("v_VARID$ = \"" + ThreeDigitId(parts[at]) + "\"");
        Line("GOSUB FINDDATA");
        Line("v_GVARDATA$ = v_GVARDATA$ + v_VARDATA$");
      }
      // Closed before SAVEDATA, which opens the same file number for appending.
      Line("CLOSE #4");
      // The check comes before the save because it may add the check digit to the value, and the
      // stored record must hold the completed text.
      WriteOutputCheck(output, "v_GVARDATA$", result);
      Line("v_SDVDATA$ = v_GVARDATA$");
      Line("v_SDVID$ = \"" + ThreeDigitId(output) + "\"");
      Line("GOSUB SAVEDATA");
      saveDataNeeded_ = true;
      Line();
      continue;
    }
    QByteArrayList names;
    for (int part : parts) {
      const std::optional<QByteArray> name = SourceName(part);
      if (!name)
        return false;
      names.append(*name);
    }
    // Recorded after the parts are resolved, so an output cannot name itself as a source. The new
    // size of the list is the number in its variable name, and WriteIdChain counts on the same
    // numbering.
    outputs_.append(output);
    const QByteArray value = "v_GVARDATA" + QByteArray::number(outputs_.size()) + "$";
    Line("v_GVARDATAID" + QByteArray::number(outputs_.size()) + "$ = \"" + ThreeDigitId(output) + "\"");
    Line(value + " = " + names.join(" + " + separator + " + "));
    WriteOutputCheck(output, value, result);
    Line();
  }
  return true;
}

// Cuts a piece out of one variable and gives it to each output ID. Only the first input ID is
// used; an empty list falls back to ID 0.
void TBasicProgram::WriteSubset(const TFuncProperty& function, FunctionResult& result) {
  const QList<int> inputs = Entries(function.InVars);
  const int input = inputs.isEmpty() ? 0 : inputs.front();
  for (int output : Entries(function.OutVars)) {
    if (useValFile_) {
      Line("OPEN \"" + Base() + ".VAL\" FOR INPUT AS #4");
      Line("v_VARID$ = \"" + ThreeDigitId(input) + "\"");
      Line("GOSUB FINDDATA");
      // The value is already in v_VARDATA$, and SAVEDATA below needs the file number free.
      Line("CLOSE #4");
      WriteCut(function, "v_VARDATA$", "v_GVARDATA$");
      WriteOutputCheck(output, "v_GVARDATA$", result);
      Line("v_SDVDATA$ = v_GVARDATA$");
      Line("v_SDVID$ = \"" + ThreeDigitId(output) + "\"");
      Line("GOSUB SAVEDATA");
      saveDataNeeded_ = true;
      continue;
    }
    const std::optional<QByteArray> source = SourceName(input);
    outputs_.append(output);
    const QByteArray value = "v_GVARDATA" + QByteArray::number(outputs_.size()) + "$";
    Line("v_GVARDATAID" + QByteArray::number(outputs_.size()) + "$ = \"" + ThreeDigitId(output) + "\"");
    // Unlike in a concatenation, an unknown source does not fail the generation: the output keeps
    // its number and ID, but no cut or check is written for it.
    if (!source)
      continue;
    WriteCut(function, *source, value);
    WriteOutputCheck(output, value, result);
  }
  Line();
}

// Writes the code that takes either one field of a delimited text or a fixed range of characters
// from source into destination.
void TBasicProgram::WriteCut(const TFuncProperty& function, const QByteArray& source, const QByteArray& destination) {
  if (function.Delimited) {
    // The separators between the fields belong to none of them.
    Line("v_GVARDATA$ = \"\"");
    Line("v_FNUM = 1");
    Line("FOR I = 1 TO LEN(" + source + ")");
    Line("  v_FCHAR$=MID$(" + source + ", I, 1)");
    Line("  IF v_FCHAR$ = CHR$(" + QByteArray::number(function.SeparatorCode) + ") THEN");
    Line("    v_FNUM=v_FNUM + 1");
    Line("  ELSEIF v_FNUM = " + QByteArray::number(function.FieldNumber) + " THEN");
    Line("    v_GVARDATA$ = v_GVARDATA$ + v_FCHAR$");
    Line("  ENDIF");
    Line("NEXT I");
    // With the value file the destination is the collecting variable itself, and no copy is
    // needed.
    if (destination != "v_GVARDATA$")
      Line(destination + " = v_GVARDATA$");
    return;
  }
  // 64-bit arithmetic keeps the sum of two large 32-bit values from overflowing.
  const qint64 offset = function.Offset;
  const qint64 length = function.Length;
  // With offset 2 and length 3, ABCDEF gives CDE. ABCD is too short for the full range but longer
  // than the offset, so the second branch takes the remaining 4 - 2 characters, CD. AB has nothing
  // after the offset and goes to the last branch.
  Line("IF LEN(" + source + ") >= " + QByteArray::number(offset + length) + " THEN");
  // The offset counts from 0 and MID$ from 1, hence the 1 added.
  Line("  " + destination + " = MID$(" + source + ", " + QByteArray::number(offset + 1) + ", " + QByteArray::number(length) + ")");
  Line("ELSEIF LEN(" + source + ") > " + QByteArray::number(offset) + " THEN");
  Line("  " + destination + " = MID$(" + source + ", " + QByteArray::number(offset + 1) + ", LEN(" + source + ") - " +
       QByteArray::number(offset) + ")");
  Line("ELSE");
  // With the value file a range past the end of the text becomes a single blank; a BASIC variable
  // becomes empty.
  Line(useValFile_ ? "  v_GVARDATA$ = \" \"" : "  " + destination + " = \"\"");
  Line("ENDIF");
}

// Writes one IF chain that compares v_VARID1$ with the numbered ID variables and copies the
// matching value to v_VARDATA$. A count of 0 writes nothing, not even the ENDIF.
void TBasicProgram::WriteIdChain(const QByteArray& name, int count) {
  for (int n = 1; n <= count; ++n) {
    Line(QByteArray(n == 1 ? "  IF " : "  ELSEIF ") + name + "ID" + QByteArray::number(n) + "$ = v_VARID1$ THEN");
    Line("    v_VARDATA$ = " + name + QByteArray::number(n) + "$");
  }
  if (count > 0)
    Line("  ENDIF");
}

// Writes the code that puts the value of the current record's variable into v_VARDATA$. The ID is
// in characters 2 to 4 of the record. The flags choose which groups of BASIC variables are
// compared; with the value file they have no effect, since FINDDATA searches the records of all
// groups.
void TBasicProgram::WriteLookup(bool prompted, bool generated, bool noPrompt) {
  if (useValFile_) {
    Line("  v_VARID$ = MID$(v_DATA$, 2, 3)");
    Line("  GOSUB FINDDATA");
    return;
  }
  Rem(prompted && !generated ? "  REM *** Set variable data ***"
                             : "  REM *** Set function (generated variable) data ***");
  Line("  v_VARID1$ = MID$(v_DATA$, 2, 3)");
  // A record of no known variable sends an empty value, not the one before.
  Line("  v_VARDATA$ = \"\"");
  // Each group is an IF block of its own, so if an ID occurred in two groups, the later one would
  // win.
  if (prompted)
    WriteIdChain("v_VARDATA", int(tables_.PromptVars.size()));
  if (generated)
    WriteIdChain("v_GVARDATA", int(outputs_.size()));
  if (noPrompt)
    WriteIdChain("v_PVARDATA", int(tables_.NoPromptVars.size()));
}

// Writes the loop that replays the job. Records from the CNT file tell what to send next: a first
// letter selects a value to insert, and a record without one is a number that tells FOUT how much
// to take from the DAT file. Each branch must read exactly the rest of its own record, or the next
// pass would start in the middle of one.
void TBasicProgram::WriteSendData() {
  Rem("REM *** Send data to keyboard ***");
  Line("PRINT " + T("SENDING DATA", "..."));
  Line("OPEN \"" + Base() + ".CNT\" FOR INPUT AS #1");
  Line("OPEN \"" + Base() + ".DAT\" FOR INPUT AS #2");
  if (useValFile_)
    Line("OPEN \"" + Base() + ".VAL\" FOR INPUT AS #4");
  if (marks_.Unicode)
    Line("OPEN \"UNICODE.DAT\" FOR INPUT AS #8");
  Line("SEEK #1,0");
  Line("SEEK #2,0");
  if (marks_.Unicode)
    Line("SEEK #8,1");
  Line("READAGAIN:");
  // Six characters cover the whole of a "q", "f" or plain data record; the "*", "s" and "l"
  // branches read on for the rest of theirs.
  Line("v_DATA$ = FREAD$(1,6)");
  Line("v_MARK$ = LEFT$(v_DATA$, 1)");
  Line("IF v_MARK$=\"q\" THEN");
  Rem("  REM *** Send quantity ***");
  // With a width, the quantity is filled with zeros on the left: record q005 and quantity 12 send
  // 00012. A number already longer than the width is sent uncut.
  if (marks_.QuantityWidth) {
    Line("  v_DATASLEN$ = MID$(v_DATA$, 2, 3)");
    Line("  v_QUA$ = STR$(v_QUA%)");
    Line("  DO");
    Line("    IF LEN(v_QUA$) < VAL(v_DATASLEN$) THEN");
    Line("      v_QUA$ = \"0\" + v_QUA$");
    Line("    ELSE");
    Line("      EXITDO");
    Line("    ENDIF");
    Line("  LOOP");
    Line("  OUT 0;v_QUA$;");
  } else {
    Line("  OUT 0;v_QUA%;");
  }
  // Every kind of record is read whole, line end included, whatever the label holds.
  Line("ELSEIF v_MARK$=\"*\" THEN");
  WriteLookup(true, false, false);
  // A 1 in the fifth character drops the last character of the value before it is sent.
  Line("  IF MID$(v_DATA$, 5, 1) = \"1\" THEN");
  Line("    v_VARDATA$ = MID$(v_VARDATA$, 1, LEN(v_VARDATA$)-1)");
  Line("  ENDIF");
  if (marks_.Unicode) {
    // The sixth character tells where the extra byte from UNICODE.DAT goes: 2 puts it before each
    // character, 1 after it, and 0 sends the value unchanged.
    for (const char* digit : {"2", "1"}) {
      // The view compares the text; comparing the two pointers would not be reliable.
      const bool before = QByteArrayView(digit) == "2";
      Line(QByteArray("  IF MID$(v_DATA$, 6, 1) = \"") + digit + "\" THEN");
      Line("    FOR I = 1 TO LEN(v_VARDATA$)");
      Rem("      REM *** Send generated variable data ***");
      if (!before)
        Line("      OUT 0; MID$(v_VARDATA$, I, 1);");
      // Goes back to the same position for each character, since the read that follows moves the
      // file on.
      Line("      SEEK #8,1");
      Line("      FOUT 0,8,1");
      if (before)
        Line("      OUT 0; MID$(v_VARDATA$, I, 1);");
      Line("    NEXT I");
      Line("  ENDIF");
    }
    Line("  IF MID$(v_DATA$, 6, 1) = \"0\" THEN");
    Rem("    REM *** Send generated variable data ***");
    Line("    OUT 0;v_VARDATA$;");
    Line("  ENDIF");
  } else {
    Rem("    REM *** Send generated variable data ***");
    Line("    OUT 0;v_VARDATA$;");
  }
  // A "*" record has six characters before its line end, so these two are still to be read.
  Line("  v_DATA$ = FREAD$(1,2)");
  Line("ELSEIF v_MARK$=\"f\" THEN");
  WriteLookup(false, true, false);
  Rem("  REM *** Send function (generated variable) data***");
  Line("  OUT 0;v_VARDATA$;");
  Line("ELSEIF v_MARK$=\"s\" THEN");
  WriteLookup(true, true, true);
  Rem("  REM *** Send function (generated variable) data***");
  // The record is longer than one read, and the three-digit start is split across both. For
  // s007002003 the first read ends in 00 and the second begins with 2003, giving start 002 and
  // length 003; of ABCDEF the part CDE is sent, as MID$ counts from 1.
  Line("  v_DATASTART$ = MID$(v_DATA$, 5, 2)");
  Line("  v_DATA$ = FREAD$(1,6)");
  Line("  v_DATASTART$ = v_DATASTART$ + MID$(v_DATA$, 1, 1)");
  Line("  v_DATASLEN$ = MID$(v_DATA$, 2, 3)");
  Line("  v_VARDATA$ = MID$(v_VARDATA$, VAL(v_DATASTART$) +1, VAL(v_DATASLEN$))");
  Line("  OUT 0;v_VARDATA$;");
  Line("ELSEIF v_MARK$=\"l\" THEN");
  WriteLookup(true, true, true);
  Rem("  REM *** Send function (generated variable) data***");
  // An "l" record sends the length of the value instead of the value. In l0070050 the width 005 is
  // split over the two reads and the last 0 is the Unicode flag, so a value of 12 characters sends
  // 00012.
  Line("  v_DATASLEN$ = MID$(v_DATA$, 5, 2)");
  Line("  v_DATA$ = FREAD$(1,4)");
  Line("  v_DATASLEN$ = v_DATASLEN$ + MID$(v_DATA$, 1, 1)");
  if (marks_.Unicode) {
    Line("  IF MID$(v_DATA$, 2, 1) = \"0\" THEN");
    Line("    v_VARDATA$ = STR$(LEN(v_VARDATA$))");
    Line("  ELSE");
    // Each character goes out with an extra byte in Unicode form, so its length in bytes is twice
    // the count.
    Line("    v_VARDATA$ = STR$(LEN(v_VARDATA$) *2)");
    Line("  ENDIF");
  } else {
    Line("  v_VARDATA$ = STR$(LEN(v_VARDATA$))");
  }
  Line("  DO");
  Line("    IF LEN(v_VARDATA$) < VAL(v_DATASLEN$) THEN");
  Line("      v_VARDATA$ = \"0\" + v_VARDATA$");
  Line("    ELSE");
  Line("      EXITDO");
  Line("    ENDIF");
  Line("  LOOP");
  Line("  OUT 0;v_VARDATA$;");
  Line("ELSE");
  Rem("  REM *** Send data ***");
  Line("  FOUT 0,2,VAL(v_DATA$)");
  Line("ENDIF");
  // The test stands at the end, so the loop reads one record before it first looks for the end of
  // the file.
  Line("IF EOF(1)=0 THEN GOTO READAGAIN");
  Line("CLOSE #1");
  Line("CLOSE #2");
  if (useValFile_) {
    Line("CLOSE #4");
    // SAVEDATA appends and FINDDATA takes the first match, so values left in the file could hide
    // those of the next run.
    Line("KILL \"" + Base() + ".VAL\"");
  }
  if (marks_.Unicode)
    Line("CLOSE #8");
  Line();
}
