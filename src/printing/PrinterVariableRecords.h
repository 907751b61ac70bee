#pragma once
// The descriptions of printer-processed variables that a label printout sends to the maker's
// driver when a page cycle asks for them: one variable record (escape 6121, 363 bytes) per
// variable, and after it the texts that did not fit its 32-byte fields (escape 6144). A printer
// counter (316) or another variable (318) the printer fills, a clock the printer prints (317),
// a function the printer evaluates (321).

#include <QByteArray>

class TVar;
struct vdmProdQuery;

class PrinterVariableRecord {
public:
  static constexpr int kEscape = 6121;
  static constexpr int kSize = 363;
  static constexpr int kLongTextEscape = 6144;
  // Record kinds, also the item keys of the driver's required-items answer (310 asks for 318).
  static constexpr int kOtherVariables = 310;
  static constexpr int kPrinterCounter = 316;
  static constexpr int kPrinterClock = 317;
  static constexpr int kOtherVariable = 318;
  static constexpr int kFunctionOutput = 321;
  // Parts of a long text.
  static constexpr int kValuePart = 1, kPrefixPart = 2, kSuffixPart = 3, kFunctionPart = 4;
  static constexpr int kTextField = 32;

  // The fields every kind carries: size, length, kind, justification, pad character, ID, name,
  // the full name (not for clocks) and the closing 3.
  PrinterVariableRecord(const TVar& var, int kind);

  void SetText(int offset, const QByteArray& text);
  void SetWord(int offset, int value);
  // The format (its ID, 8 for any above 7) and the fixed-length flag among flags.
  void SetFormatAndFlags(const TVar& var, int flags);
  QByteArray& Bytes() { return bytes_; }

  // Whether the driver's required items hold the key.
  static bool IsRequired(const vdmProdQuery* items, int count, int key);
  // The long-text packet of a variable's text.
  static QByteArray LongText(int varID, int part, const QByteArray& text);

private:
  QByteArray bytes_;
};
