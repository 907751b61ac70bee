// The check-digit subroutines of the terminal's BASIC program: each computes v_BARCD$ from the
// digits in v_BARVAL$.
#include "servers/downloader/BasicProgram.h"

namespace {

// The text of one EAN or UPC check digit subroutine; sum holds the BASIC lines that add up the
// weighted digits in C, the one part that differs in form between the kinds.
struct EanFrame {
  const char* rem;
  const char* label;
  const char* array;
  int size;
  std::initializer_list<const char*> sum;
};

const EanFrame& Frame(int kind) {
  // The static array keeps the lists behind sum alive as well; a frame built as a local would
  // leave them dangling. For UPC-E the last digit selects the sum, giving the digits the weights
  // they have in the expanded UPC-A number.
  static const EanFrame frames[] = {
      {"REM *** EAN13 check digit ***", "EAN13CD", "v_EAN13", 13,
       {"FOR I=0 TO 5", "  C = C + 3 * v_EAN13(2*I+1) + v_EAN13(2*I)", "NEXT I"}},
      {"REM *** EAN8 check digit ***", "EAN8CD", "v_EAN8", 8,
       {"FOR I=0 TO 2", "  C = C + 3 * v_EAN8(2*I) + v_EAN8(2*I+1)", "NEXT I", "C = C + 3*v_EAN8(6)"}},
      {"REM *** EAN UPC-A check digit ***", "EANUPC_ACD", "v_EANUPCA", 12,
       {"FOR I=0 TO 4", "  C = C + 3 * v_EANUPCA(2*I) + v_EANUPCA(2*I+1)", "NEXT I", "C = C + 3*v_EANUPCA(10)"}},
      {"REM *** EAN UPC-E check digit ***", "EANUPC_ECD", "v_EANUPCE", 6,
       {"IF v_EANUPCE(5) < 3 THEN",
        "  C = 3 * (v_EANUPCE(1) + v_EANUPCE(2) + v_EANUPCE(4)) + v_EANUPCE(0) + v_EANUPCE(3) + v_EANUPCE(5)",
        "ELSEIF v_EANUPCE(5) = 3 THEN",
        "  C = 3 * (v_EANUPCE(1) + v_EANUPCE(4)) + v_EANUPCE(0) + v_EANUPCE(2) + v_EANUPCE(3)",
        "ELSEIF v_EANUPCE(5) = 4 THEN",
        "  C = 3 * (v_EANUPCE(1) + v_EANUPCE(3) + v_EANUPCE(4)) + v_EANUPCE(0) + v_EANUPCE(2)",
        "ELSEIF v_EANUPCE(5) > 4  THEN",
        "  C = 3 * (v_EANUPCE(1) + v_EANUPCE(3) + v_EANUPCE(5)) + v_EANUPCE(0) + v_EANUPCE(2) + v_EANUPCE(4)",
        "ENDIF"}},
  };
  // Kinds count from 1, in the order of the array, and are not range checked.
  return frames[kind - 1];
}

}  // namespace

void TBasicProgram::WriteEanCheckDigit(int kind) {
  const EanFrame& frame = Frame(kind);
  const QByteArray array = frame.array;
  // UPC-E reads all six digits; the others all but the check digit.
  const int last = kind == 4 ? frame.size - 1 : frame.size - 2;
  Rem(frame.rem);
  Line(QByteArray(frame.label) + ":");
  Line("DIM " + array + "(" + QByteArray::number(frame.size) + ")");
  Line("FOR I=0 TO " + QByteArray::number(last));
  Line("  " + array + "(I) = ASC(MID$(v_BARVAL$,I+1,1)) - 48");
  Line("NEXT I");
  Line("C = 0");
  for (const char* line : frame.sum)
    Line(line);
  // Leaves the sum modulo 10. For 400638133393 the sum is 3 * 23 + 20 = 89, C becomes 9 and the
  // check digit is 10 - 9 = 1. A sum ending in 0 skips the subtraction, which would otherwise give
  // 10 and the character ":".
  Line("C = C - (INT(C/10)*10)");
  Line("IF C<>0 THEN");
  Line("  C = 10 - C");
  Line("ENDIF");
  Line("v_BARCD$ = CHR$(C+48)");
  Line("FREE " + array);
  Line("RETURN");
  Line();
}

// The table maps a Code 39 value to its ASCII code, and the position where a character is found is
// its value. Setting J to 99 ends the search early. "AB1" sums to 10 + 11 + 1 = 22, and entry 22
// is 22 + 55 = 77, the letter M. A character outside the table adds nothing.
void TBasicProgram::WriteCODE39CD() {
  Rem("REM *** CODE-39 check digit ***");
  for (const char* line :
       {"CODE39CD:", "DIM v_TRANSLATE(45)", "FOR I=0 TO 9", "  v_TRANSLATE(I) = I + 48", "NEXT I", "FOR I=10 TO 35",
        "  v_TRANSLATE(I) = I + 55", "NEXT I", "v_TRANSLATE(36) = 45", "v_TRANSLATE(37) = 46", "v_TRANSLATE(38) = 32",
        "v_TRANSLATE(39) = 36", "v_TRANSLATE(40) = 47", "v_TRANSLATE(41) = 43", "v_TRANSLATE(42) = 37",
        "v_TRANSLATE(43) = 42", "v_TMP = 0", "FOR I = 0 TO LEN(v_BARVAL$) - 1",
        "  v_C39TMP = ASC(MID$(v_BARVAL$, I + 1, 1))", "  FOR J = 0 TO 44", "    IF v_C39TMP = v_TRANSLATE(J) THEN",
        "      v_TMP = v_TMP + J", "      J = 99", "    ENDIF", "  NEXT J", "NEXT I",
        // The sum modulo 43: a multiple of 43 gives the character "0".
        "v_TMP = v_TMP - (INT(v_TMP/43)*43)", "v_BARCD$ = CHR$(v_TRANSLATE(v_TMP))", "FREE v_TRANSLATE", "RETURN"})
    Line(line);
  Line();
}
