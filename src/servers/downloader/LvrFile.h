#pragma once
// The label-variable export (LabelName + ".lvr", an INI file written by the designer's export) read
// into the downloader's variable tables:
//   PromptVars    the prompted variables, at most kMaxPromptVars, in prompt order (a later section
//                 goes before an earlier one of the same PromptOrder);
//   NoPromptVars  variables whose default value is used as it is, in file order;
//   GenVars       the functions' generated variables, in file order;
//   Funcs         the concatenations and subsets in the order the terminal evaluates them: a function
//                 comes after every function whose output it reads.
// Every text stays in the file's single-byte code page. IDs are written to the terminal as three
// digits, so an ID of 0 (also a missing section) or above 999 makes the file invalid, as do
// functions that can never be ordered (no inputs, or inputs that feed each other in a circle).
// A refused file is reported through the message box with the translated texts below and the
// reader returns false; the tables keep what was read up to there.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>

struct TVarProperty {
  int ID = 0;
  QByteArray Prompt;
  int Length = 0;
  QByteArray DefaultValue;
  QByteArray Name;
  // "000" no checked barcode, "001" EAN-13, "002" EAN-8, "003" UPC-A, "004" UPC-E, "006" Code 39;
  // empty until the printer job has been scanned.
  QByteArray BarcodeKind;
  quint8 FormatID = 0;  // 1: digits only
  bool FixedLength = false;
  bool ValueRequired = false;
  int PromptOrder = 0;
  bool CheckBarcode = false;
  bool CalcCheckDigit = false;
};

struct TFuncProperty {
  static constexpr int kConcatenate = 1;
  static constexpr int kSubset = 2;

  int ID = 0;
  int OperatorKind = 0;
  QByteArray InVars;   // each ID followed by CR LF
  QByteArray OutVars;  // each ID followed by CR LF
  // Concatenation.
  QByteArray Separator;
  QByteArray VarIDs;  // the variables to join, each followed by CR LF
  // Subset.
  int Offset = 0;
  int Length = 1;
  bool Delimited = false;
  int SeparatorCode = 44;
  int FieldNumber = 1;
};

struct DownloaderTables {
  static constexpr int kMaxPromptVars = 20;
  static constexpr int kMaxId = 999;

  QList<TVarProperty> PromptVars;
  QList<TVarProperty> NoPromptVars;
  QList<TVarProperty> GenVars;
  QList<TFuncProperty> Funcs;

  TVarProperty* FindPromptVar(int id);
  TVarProperty* FindGenVar(int id);
};

// Texts of the downloader's messages as designed; translated before they are shown.
namespace LvrTexts {
inline constexpr const char* kInvalidFile = "Cannot set variables. Invalid LVR file \"%s\".";
inline constexpr const char* kErrorReading = "Error reading file!";
inline constexpr const char* kLimit = "Export is limited to maximum %d variables.";
inline constexpr const char* kError = "Error";
}  // namespace LvrTexts

using Translator = std::function<QString(const QString&)>;

// Fills the tables from the text of the file at path (named in messages); false after a reported
// error.
bool ReadLvrText(QByteArrayView text, const QString& path, DownloaderTables& tables, const Translator& translate);

// The text right-aligned in width characters, filled on the left with fill; a longer text keeps its
// last width characters.
QByteArray PadLeftTo(const QByteArray& text, int width, const QByteArray& fill);
// An ID as the terminal writes it: three digits, zero-filled.
QByteArray ThreeDigitId(int id);
// count copies of text.
QByteArray RepeatText(const QByteArray& text, int count);
