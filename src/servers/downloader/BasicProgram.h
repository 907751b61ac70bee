#pragma once
// The BASIC program of the keyboard terminal (BASE.bas): it asks for the quantity and the prompted
// values, checks them (length, digits, barcode check digits), computes the function values and
// replays the printer job through the record list, putting the values in. The program is a fixed
// template filled from the variable tables and the split's marks; its lines end in CR LF and it
// starts with its own DOWNLOAD line.
//
// With more variables than ValFileLimit the values live in the terminal's value file BASE.VAL
// instead of numbered BASIC variables. REM lines are written only with IncludeComments.
// Every text that comes from the label (prompts, names, default values, separators) and every
// translation goes into the program through BasicString, so that a double quote or a control
// character cannot end a string early; REM lines lose their CR and LF.
//
// The generation fails, with "Cannot set functions! Function type is not supported." shown, for a
// function other than a concatenation or a subset, or a concatenation of a variable the label does
// not export.

#include "servers/downloader/JobSplit.h"
#include "servers/downloader/TerminalFiles.h"

#include <QByteArray>

// The text as a BASIC string expression: "ab" + CHR$(34) + "c" for ab"c.
QByteArray BasicString(const QByteArray& text);

class TBasicProgram {
public:
  static constexpr const char* kUnsupportedFunction = "Cannot set functions! Function type is not supported.";

  TBasicProgram(const DownloadJob& job, const DownloaderTables& tables, const DownloadMarks& marks)
      : job_(job), tables_(tables), marks_(marks) {}

  // The program's text, or nothing after the error was shown.
  std::optional<QByteArray> WriteBasicProgram();

private:
  struct FunctionResult {
    bool ok = true;
    bool wroteCheck = false;
  };

  void Line(const QByteArray& text = {});
  void Rem(const QByteArray& text);
  // A translated text followed by suffix, as a BASIC string expression.
  QByteArray T(const char* text, const char* suffix) const;
  QByteArray Base() const { return job_.TerminalBase(); }

  void WritePromptedVariable(int k, const TVarProperty& variable);
  void WriteVerification(const QByteArray& target, bool required, bool fixed, int format);
  void WriteBarcodeCheck(const QByteArray& kind, bool calc, const QByteArray& x, bool ofFunction,
                         const QByteArray& label);
  void WriteNewPrinting();
  void WriteFINDDATA();
  void WriteSAVEDATA();
  void WriteINPUTSTR(bool required, bool fixed, bool format, bool withDefault);
  void WriteEanCheckDigit(int kind);
  void WriteCODE39CD();

  // Function values and the send loop (BasicSendLoop.cpp).
  FunctionResult WriteFunctionValues();
  bool WriteConcatenation(const TFuncProperty& function, FunctionResult& result);
  void WriteSubset(const TFuncProperty& function, FunctionResult& result);
  void WriteCut(const TFuncProperty& function, const QByteArray& source, const QByteArray& destination);
  void WriteOutputCheck(int outputId, const QByteArray& valueName, FunctionResult& result);
  void WriteSendData();
  void WriteLookup(bool prompted, bool generated, bool noPrompt);
  void WriteIdChain(const QByteArray& name, int count);
  // The BASIC variable that holds the value of a variable ID, without the value file.
  std::optional<QByteArray> SourceName(int id) const;

  const DownloadJob& job_;
  const DownloaderTables& tables_;
  const DownloadMarks& marks_;
  QByteArray text_;
  bool useValFile_ = false;
  bool endProgNeeded_ = false;
  bool saveDataNeeded_ = false;
  // The function outputs written so far, by their place (from 1) in the program.
  QList<int> outputs_;
};
