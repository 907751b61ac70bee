// How the barcode takes values (design time, automation, print runs and the export to the printer)
// and which variables, pictures and formats it accepts.

#include "objects/TBarcode.h"

#include "core/AsciiChars.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TLabelBarServer.h"
#include "platform/CodePages.h"
#include "platform/TXOwl.h"
#include "variables/NewPicture.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <QtGlobal>

#include <algorithm>

namespace {

constexpr int kValueHasOtherLength = 15004;
constexpr int kPrinterCannotDraw = 15039;
constexpr int kValueFailsFormat = 15011;
// The byte that starts a value in code page 1252 (FNC1 for the engine).
constexpr char kCodePage1252Lead = '\xBC';
constexpr int kCodePage1252 = 1252;
// The engine's explanation of a refused value.
constexpr int kAdvancedErrorSize = 512;
constexpr int kAdvancedErrorKind = 24;
const char* const kEngineCaption = "Barcode Module";
// The export placeholder: the value's characters 4 to 6 hold a number, and the value grows by this.
constexpr int kPlaceholderNumberAt = 3;
constexpr int kPlaceholderNumberLength = 3;
constexpr int kPlaceholderAdded = 15;

// The picture a clock's value is read from for a sample: a date in "DD/MM/YYYY", a time in
// "h:m:s"; none for other pictures, which read their own value.
std::unique_ptr<TPicture> ClockSamplePicture(int type) {
  if (type != PictureDate && type != PictureTime)
    return nullptr;
  std::unique_ptr<TPicture> sample = NewPicture(type);
  sample->Picture = type == PictureDate ? QStringLiteral("DD/MM/YYYY") : QStringLiteral("h:m:s");
  return sample;
}

// What picture writes for the value in, read through the sample picture of its type.
TVoraContents ClockOutput(TPicture& picture, const TVoraContents& in) {
  std::unique_ptr<TPicture> sample = ClockSamplePicture(picture.Type);
  TVoraContents out;
  picture.SetOutputValue(in, out, sample ? sample.get() : &picture);
  return out;
}

bool IsDigits(const QByteArray& text) { return std::all_of(text.begin(), text.end(), IsAsciiDigit); }

// The variable is an output of a GS1-128 function.
bool IsEan128(const TVar& var) {
  const TOperator* source = var.FindParentOperator();
  return source && source->IsGS1();
}

QByteArray Decimal(int value) { return QByteArray::number(value); }

// "%03d": at least three digits.
QByteArray ThreeDigits(int value) { return QString::asprintf("%03d", value).toLatin1(); }

}  // namespace

TVoraContents TBarcode::clockSample(TVar& var) const { return ClockOutput(*var.OutputPicture, TVoraContents()); }

bool TBarcode::SetCurrentValue(const TVoraContents& value, int stamp, int page) {
  if (pageValueShown(value, stamp, page))
    return true;
  if (DeskTop.bExportingToPrinter && GetVariable())
    return setExportPlaceholder(value);
  if (DeskTop.bExportingToTerminal && GetVariable() && IsEan128(*GetVariable()))
    return setTerminalField(value);
  TVoraContents taken = value;
  if (!DeskTop.bExportingToPrinter && !DeskTop.bExportingToForm && GetFormat() && !passesFormat(taken)) {
    if (Label && Label->GetPrintState().testPrint)
      GetFormat()->GetUnknownValue(taken, BarcodeData.MaxLength, 1, false);
    else if (!GetVariable() || (Label && Label->GetProduction()))
      return false;
    // at design time the layout's retries decide
  }
  const TVoraContents kept = Contents;
  const int symbology = BarcodeData.Symbology;
  const bool codePage1252 = BarcodeData.DataFormatID != 0 || symbology == Symbologies::kCode128 ||
                            symbology == Symbologies::kDataMatrix || symbology == Symbologies::kGs1DataMatrix ||
                            symbology == Symbologies::kQrCode;
  const QByteArray narrow = taken.GetNarrow();
  if (!narrow.isEmpty() && narrow.front() == kCodePage1252Lead && codePage1252)
    Contents = TVoraContents(CodePages::toWide(narrow, kCodePage1252));
  else
    Contents = taken;
  try {
    GetLimits();
  } catch (const TXOwl& refused) {
    queueRefusal(refused.Code(), taken);
    Contents = kept;
    return false;
  }
  return true;
}

bool TBarcode::pageValueShown(const TVoraContents& value, int stamp, int page) {
  const bool cached = stamp >= 0 && Label && Label->GetProduction() && page >= 0 &&
                      page < static_cast<int>(PageValues.size()) && page < static_cast<int>(PageValueIndex.size());
  if (!cached) {
    bValueChanged = true;
    return false;
  }
  TVoraContents& stored = PageValues[static_cast<size_t>(page)];
  int& storedStamp = PageValueIndex[static_cast<size_t>(page)];
  if (storedStamp == stamp) {
    if (value == stored && value == Contents)
      return true;
    stored = value;
    bValueChanged = true;
    return false;
  }
  bValueChanged = !(value == stored);
  storedStamp = stamp;
  stored = value;
  return !bValueChanged && value == Contents;
}

bool TBarcode::passesFormat(TVoraContents& value) {
  TFormat& format = *GetFormat();
  TPicture plain;
  TVar* var = GetVariable();
  if (!var || var->InputType != InputPrinterClock)
    return format.StringOK(value, plain);
  if (!var->OutputPicture || var->OutputPicture->Picture.isEmpty())
    return false;
  TPicture& picture = *var->OutputPicture;
  const TVoraContents output = ClockOutput(picture, TVoraContents(picture.Picture));
  return format.StringOK(output, picture) || format.StringOK(var->Prefix + output + var->Suffix, plain);
}

void TBarcode::queueRefusal(int error, const TVoraContents& value) {
  ExtVoraError.AddError(error, TVoraContents());
  ExtVoraError.AddError(kErrorValueRefused, TVoraContents("Contents=") + value);
  TLabelBarServer* s = server();
  if (!s)
    return;
  char explanation[kAdvancedErrorSize] = {};
  const QString contents = Contents.GetWide();
  s->GetAdvancedError(BarcodeData, reinterpret_cast<const char16_t*>(contents.utf16()),
                      static_cast<int>(contents.size()), explanation, kAdvancedErrorSize, kAdvancedErrorKind);
  if (explanation[0] != 0)
    ExtVoraError.AddMessage(TVoraContents(QString::fromUtf8(explanation)), TVoraContents(kEngineCaption));
}

// The value of an exported variable becomes the printer's placeholder: its number (characters 4 to 6)
// moves on by the characters added, followed by "BAR" and the barcode's settings.
bool TBarcode::setExportPlaceholder(const TVoraContents& value) {
  const QByteArray narrow = value.GetNarrow();
  const QByteArray digits = narrow.mid(kPlaceholderNumberAt, kPlaceholderNumberLength);
  if (digits.size() < kPlaceholderNumberLength || !IsDigits(digits))
    return false;
  const TBarcodeData& d = BarcodeData;
  QByteArray text = narrow + "BAR" + ThreeDigits(d.Symbology) +
                    ThreeDigits(d.DataFormatID > 999 ? 0 : d.DataFormatID) + (d.bFixedLength ? "1" : "0") +
                    ThreeDigits(d.MaxLength >= 1000 ? 999 : d.MaxLength) + (d.bIncludeCD ? "1" : "0") +
                    (d.bAutoCDCalculation ? "1" : "0");
  const QByteArray moved = ThreeDigits(digits.toInt() + kPlaceholderAdded).left(kPlaceholderNumberLength);
  text.replace(kPlaceholderNumberAt, kPlaceholderNumberLength, moved);
  Contents = TVoraContents(text);
  try {
    GetLimits();
  } catch (const TXOwl&) {
    // the printer receives the placeholder whatever the layout makes of it
  }
  return true;
}

// In an export to a terminal, the terminal computes a GS1-128 function from the exported function
// and its prompted inputs: the value here, without the answers to the prompts, need not be
// GS1 data, and the symbol is laid out as far as the engine can.
bool TBarcode::setTerminalField(const TVoraContents& value) {
  Contents = value;
  try {
    GetLimits();
  } catch (const TXOwl&) {
    // the terminal fills the symbol's data in
  }
  return true;
}

void TBarcode::SetDefaultValue(int n) { Contents = TVoraContents(QByteArray(qMax(0, n), '9')); }

void TBarcode::SaveVarData() {
  SavedContents = Contents;
  BarcodeData.bVariableContents = false;
  Contents = TVoraContents(QByteArray(Contents.Length(), '?'));
}

void TBarcode::RestoreVarData() {
  Contents = SavedContents;
  BarcodeData.bVariableContents = true;
  Update();
}

bool TBarcode::IsCompatibleWith(TVar* var, bool checkValue) {
  if (!TObject::IsCompatibleWith(var, checkValue))
    return false;
  const TBarcodeData& d = BarcodeData;
  const int full = var->FullLength();
  if (d.bFixedLength && full < d.MaxLength) {
    ExtVoraError.AddError(kErrorVariableTooShort,
                          TVoraContents("Length=" + Decimal(d.MaxLength) + "\r\nFullLength=" + Decimal(full)));
    return false;
  }
  if (d.Symbology == Symbologies::kInterleaved2of5 && full % 2 != 0) {
    ExtVoraError.AddError(kErrorOddLength, TVoraContents());
    return false;
  }
  if (d.Symbology == Symbologies::kGs1_128 && !IsEan128(*var)) {
    ExtVoraError.AddError(kErrorNeedsGs1Function, TVoraContents());
    return false;
  }
  if (!var->bStrictChecking)
    return true;
  if (var->bMultiLine && !d.bMultiLine)
    return false;
  if (d.bFixedLength)
    return var->IsFixedLength() && full == d.MaxLength;
  return !(d.MaxLength > 0 && full > d.MaxLength);
}

bool TBarcode::acceptsPrinterClock(TVar& var) {
  TVoraContents value;
  if (var.GetCurrentValue(value, this, false) != 0)
    return false;
  if (BarcodeData.bFixedLength && value.Length() != BarcodeData.MaxLength) {
    ExtVoraError.AddError(kValueHasOtherLength,
                          TVoraContents("Length=" + Decimal(BarcodeData.MaxLength) + "\r\nContents=") + value);
    return false;
  }
  if (BarcodeData.bPrintAsGraphics || !IsEnabledInternaly()) {
    ExtVoraError.AddError(kPrinterCannotDraw, TVoraContents());
    return false;
  }
  TFormat* format = GetFormat();
  if (!format || !var.OutputPicture)
    return false;
  TPicture& picture = *var.OutputPicture;
  if (format->StringOK(ClockOutput(picture, TVoraContents(picture.Picture)), picture))
    return true;
  ExtVoraError.AddError(kValueFailsFormat, TVoraContents("FormatName=" + format->Name.GetNarrow() + "\r\nContents=") + value);
  return false;
}

bool TBarcode::IsDateTimeFormatCompatible(const QString& picture, bool date, int formatID, int length) {
  TFormat* format = Label ? Label->FindFormat(formatID) : nullptr;
  if (!format && Label)
    format = Label->FindFormat(1);
  if (!format)
    return false;
  std::unique_ptr<TPicture> first = NewPicture(date ? PictureDate : PictureTime);
  first->Picture = picture;
  const TVoraContents sample = ClockOutput(*first, TVoraContents());
  return format->StringOK(sample, *first) && (length == 0 || sample.Length() == length);
}
