// The barcode's layout through the engine: the size the engine gives, the size steps it allows, the
// printer-clock downgrades, the retries of the design view and the data view, the standard check,
// and what a printer change, a turn and a resize do.

#include "objects/TBarcode.h"

#include "core/Globals.h"
#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TOperator.h"
#include "label/TLabel.h"
#include "outside/barcode/BarcodeEncoder.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/common/TUnit.h"
#include "platform/ByteRecord.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"

#include <algorithm>
#include <utility>

namespace {

// The language texts of the measuring units start here.
constexpr int kUnitNames = 7579;
// A printer change may make a barcode this much longer before it takes the step below.
constexpr double kGrowthAllowed = 1.03;
// Printer-clock record, word at offset 2: the clock can feed barcodes (either bit); it can feed a
// barcode whose clock another variable links to.
constexpr int kClockInBarcode = 0x08 | 0x10;
constexpr int kClockLinkedInBarcode = 0x20;
// Rounds of narrowing a barcode into a room before it counts as too large for it.
constexpr int kFitRounds = 8;

QString LanguageText(int id) {
  QString text;
  StringFromResource(nullptr, id, text);
  return text;
}

// The step of the sizes that is at least length, or the last one; the length itself without steps.
void PickStep(TWAxisData& steps, const TAxisData& axis, int32_t length) {
  if (axis.nFactors == 0 || !steps.HasSizes()) {
    steps.nCurrent = length;
    return;
  }
  const auto found = std::find_if(steps.pSizes.begin(), steps.pSizes.end(), [length](int32_t s) { return s >= length; });
  steps.nCurrent = static_cast<int32_t>(found == steps.pSizes.end() ? steps.pSizes.size() - 1 : found - steps.pSizes.begin());
}

}  // namespace

int TBarcode::LayoutError(int result) {
  // The engine's refusals and the errors they give.
  static constexpr std::pair<int, int> kErrors[] = {
      {kEngineBadLength, kErrorCannotCreate}, {kEngineCannotEncode, kErrorCannotCreate}, {kEngineBadCharacter, 1098},
      {kEngineBadCheckDigit, 1099}, {kEngineOddLength, 1100}, {kEngineDoesNotFit, 1110},
      {kEngineUnknownSymbology, kErrorUnknownSymbology}};
  for (const auto& [engine, error] : kErrors)
    if (engine == result)
      return error;
  return 0;
}

bool TBarcode::OutgrewPrinterChange(int32_t oldLength, int32_t newLength, int32_t rounding) {
  const int32_t old = oldLength == 0 ? 1 : oldLength;
  return newLength - old > rounding && static_cast<double>(newLength) / old > kGrowthAllowed;
}

int32_t TBarcode::moduleRounding() const {
  const TXY& printer = Label->GetPrinterXY();
  const double dotsPerMm = Rotation % 2 == 0 ? printer.dDotsPerMmX : printer.dDotsPerMmY;
  if (dotsPerMm <= 0)
    return 0;
  constexpr double kUnitsPerMm = 100;
  return static_cast<int32_t>(BarcodeData.LayoutModules * kUnitsPerMm / dotsPerMm / 2);
}

int32_t TBarcode::lengthOf(const TLSize& size) const { return Rotation % 2 == 0 ? size.cx : size.cy; }

int TBarcode::processBarcode(const TVoraContents& contents, TLSize& size) {
  TLabelBarServer* s = server();
  if (!s)
    return kEngineUnknownSymbology;
  if (bPrinterVariable)
    BarcodeData.PrintFlags = TBarcodeData::kPrinterSuppliesValue;
  const QString value = contents.GetWide();
  const int r = s->ProcessBarcode(Label->GetPrinterXY(), BarcodeData, reinterpret_cast<const char16_t*>(value.utf16()),
                                  static_cast<int>(value.size()), ResizeData.AxisX, ResizeData.AxisY, size);
  // The layout gives the data its symbology's rotation and resizing; the object's own flags, which
  // its record stores as well, follow them, so that a save writes one value in both places.
  RotateFlag = BarcodeData.DataRotateFlag;
  ResizeFlag = BarcodeData.DataResizeFlag;
  // A symbol larger than any label cannot be placed on one.
  const auto beyondAnyLabel = [](int32_t side) { return side < 0 || side > kLargestLabelCoordinate; };
  if (r == 0 && (beyondAnyLabel(size.cx) || beyondAnyLabel(size.cy)))
    return kEngineDoesNotFit;
  return r;
}

// A printer-clock variable that the printer cannot put in this barcode becomes a computer clock,
// for every object that shows it.
void TBarcode::adaptPrinterClock() {
  TVar* var = GetVariable();
  if (!var || var->InputType != InputPrinterClock || !Label || Label->IsLoadingLabel())
    return;
  const int flags = Label->GetSupervisor().GetPrnClock().Flags;
  if (!(flags & kClockInBarcode)) {
    var->InputType = InputComputerClock;
    return;
  }
  TPicture& picture = *var->OutputPicture;
  if (!picture.IsHWPictureValid(picture.Picture, Label)) {
    QStringList printerPictures;
    if (picture.GetInternalPictures(printerPictures, Label) > 0) {
      picture.Picture = printerPictures.first();
    } else {
      var->InputType = InputComputerClock;
      return;
    }
  }
  TVar* clock = nullptr;
  if (!(flags & kClockLinkedInBarcode) && var->IsLinkedWithRTC(clock))
    var->InputType = InputComputerClock;
}

int TBarcode::layoutWithRetries(TLSize& size, bool fill) {
  const TLSize wanted = size;
  int r = processBarcode(Contents, size);
  // At design time fixed contents that the engine refuses are laid out as the variable's.
  const bool designView = !Label->IsPrinterTransformCurrent() && !Label->GetProduction();
  if (designView && r != 0 && !BarcodeData.bVariableContents && GetVariable()) {
    BarcodeData.bVariableContents = true;
    size = wanted;
    r = processBarcode(Contents, size);
  }
  if (fill) {
    if (r != 0) {
      BarcodeData.bVariableContents = true;
      bPadded = true;
      const int missing = GetVariable()->Length - Contents.Length();
      size = wanted;
      r = processBarcode(Contents + TVoraContents(QByteArray(std::max(0, missing), '?')), size);
    } else {
      bPadded = false;
    }
  }
  return r;
}

void TBarcode::GetLimits() {
  if (Contents.IsEmpty() || !Label)
    return;
  TLSize size = Rect.Size();
  SetFormatID(BarcodeData.DataFormatID);
  if (!GetFormat())
    SetFormatID(1);
  adaptPrinterClock();
  const TVoraContents kept = Contents;
  bPadded = false;
  bool fill = false;
  bool sample = false;
  TVar* var = GetVariable();
  if (var && !Label->GetProduction()) {
    if (InDataView() && !var->CurrentValue.IsEmpty()) {
      fill = true;
      BarcodeData.bVariableContents = false;
    } else {
      BarcodeData.bVariableContents = !IsElementCurrentlyFixed(Label, true);
    }
  } else if (var && var->InputType == InputPrinterClock) {
    Contents = clockSample(*var);
    sample = true;
  }
  if (!var || IsElementCurrentlyFixed(Label, true))
    BarcodeData.bVariableContents = false;
  BarcodeData.DataRotation = static_cast<uint8_t>(Rotation);

  const int r = layoutWithRetries(size, fill);
  if (sample && var->InputType == InputPrinterClock)
    Contents = kept;
  if (const int error = LayoutError(r))
    throw TXOwl(error, LanguageText(error));

  checkStandard();
  SetNewRect(size);
  LastRect = Rect;
  ResizeData.nAxisUnit = kAxisUnitPrinterDots;
  ResizeData.bTurnsContents = true;
  ResizeFlag = BarcodeData.DataResizeFlag;
  keepPromptedValueFromPrinter();
}

// The standard check runs when the user changed the size since the last layout.
void TBarcode::checkStandard() {
  if (!DeskTop.bStandardChecking || LastRect.Size() == Rect.Size() || LastRect.right == -1 || LastRect.bottom == -1)
    return;
  TBarcodeStandard standard;
  const QString value = Contents.GetWide();
  const int s = server()->BarcodeStandard(Label->GetPrinterXY(), BarcodeData,
                                          reinterpret_cast<const char16_t*>(value.utf16()),
                                          static_cast<int>(value.size()), standard, BarServerBase.get());
  if (s == 0)
    return;
  const int unit = Label->GetUnit();
  const bool below = s == 1;
  const TBarcodeStandard::Size& limit = below ? standard.MinSize : standard.MaxSize;
  const double x = TUnit(unit, limit.cx, Label->GetResX()).GetValue();
  const double y = TUnit(unit, limit.cy, Label->GetResY()).GetValue();
  const QString prefix = below ? QStringLiteral("Min") : QStringLiteral("Max");
  const QString detail = QStringLiteral("%1XValue=%2\r\nUnit=%3\r\n%1YValue=%4")
                             .arg(prefix, QString::asprintf("%.2f", x), LanguageText(kUnitNames + unit),
                                  QString::asprintf("%.2f", y));
  ExtVoraError.AddError(below ? kErrorBelowStandard : kErrorAboveStandard, TVoraContents(detail));
  ErrorHandler(kErrorStandard);
}

// A prompted counter joined into a Concatenate is not left to the printer when the printer cannot
// take concatenated prompts in barcodes.
void TBarcode::keepPromptedValueFromPrinter() {
  TVar* var = GetVariable();
  if (!var || var->InputType != InputPrompted || !bPrinterVariable)
    return;
  const TSVisor& visor = Label->GetSupervisor();
  QByteArray barcodes = visor.GetBarcodes();
  const bool printerJoins =
      (ByteRecord(barcodes).i16(TSVisor::kBarcodeCounterWord) & TSVisor::kConcatenatedPromptsInBarcodes) != 0;
  for (TOperator* op : Label->GetOperators()) {
    if (!op->IsConcatenate() || std::find(op->InputVars.begin(), op->InputVars.end(), var) == op->InputVars.end())
      continue;
    const bool leftToProgram = var->IsPrompted() && var->IncrementType != 0 && !visor.IsConcatenateExportEnabled() &&
                               !printerJoins && op->InputVars.GetItemsInContainer() > 1;
    if (leftToProgram) {
      bPrinterVariable = false;
      return;
    }
  }
}

void TBarcode::Update() {
  if (Contents.IsEmpty())
    return;
  try {
    GetLimits();
  } catch (const TXOwl&) {
    // the barcode keeps its last layout
  }
  ResizeData.StepsX.Setup(ResizeData.AxisX, ResizeData.nAxisUnit);
  ResizeData.StepsY.Setup(ResizeData.AxisY, ResizeData.nAxisUnit);
  SetupSizes();
  bNeedsUpdate = false;
  followGroupAfterLayout();
}

void TBarcode::SetupSizes() {
  const TLSize size = Rect.Size();
  const int32_t length = lengthOf(size);
  const int32_t bars = Rotation % 2 == 0 ? size.cy : size.cx;
  PickStep(ResizeData.StepsX, ResizeData.AxisX, length);
  PickStep(ResizeData.StepsY, ResizeData.AxisY, bars);
}

void TBarcode::ChangePrinter() {
  TObject::ChangePrinter();
  TLabelBarServer* s = server();
  if (!s)
    return;
  const TLSize old = Rect.Size();
  auto layOut = [this] {
    LastRect = NoLayoutYet();
    try {
      GetLimits();
    } catch (...) {
      // the barcode keeps its size until a layout succeeds
    }
  };
  layOut();
  Update();
  s->KeepBarcodeSize(Label->GetPrinterXY(), BarcodeData, old);
  layOut();
  SetupSizes();
  const TWAxisData& steps = ResizeData.StepsX;
  if (OutgrewPrinterChange(lengthOf(old), lengthOf(Rect.Size()), moduleRounding()) && steps.HasSizes() &&
      steps.nCurrent > 0) {
    TLSize smaller = old;
    (Rotation % 2 == 0 ? smaller.cx : smaller.cy) = steps.pSizes[static_cast<size_t>(steps.nCurrent - 1)];
    s->KeepBarcodeSize(Label->GetPrinterXY(), BarcodeData, smaller);
    LastRect = NoLayoutYet();
    GetLimits();
  }
}

void TBarcode::Rotate(const TLRect& area) {
  TObject::Rotate(area);
  BarcodeData.DataRotation = static_cast<uint8_t>(Rotation);
  Update();
}

void TBarcode::ResizeBy(const TLSize& offset) {
  TObject::ResizeBy(offset);
  bNeedsUpdate = true;
}

void TBarcode::FitToSize() {
  if (TLabelBarServer* s = server())
    s->ResizeBarcode(Label->GetPrinterXY(), BarcodeData, Rect.Size());
}

bool TBarcode::FitInto(const TLSize& room) {
  const auto fits = [this, &room] { return Rect.Width() <= room.cx && Rect.Height() <= room.cy; };
  TLabelBarServer* s = server();
  // The engine takes the module width nearest the size asked for, which may still be too long:
  // each round asks for less by what the last one still overshot, until it fits; the symbology's
  // narrowest module and lowest bars end the narrowing.
  TLSize wanted(std::min(Rect.Width(), room.cx), std::min(Rect.Height(), room.cy));
  for (int round = 0; s && !fits() && round < kFitRounds && wanted.cx > 0 && wanted.cy > 0; ++round) {
    s->ResizeBarcode(Label->GetPrinterXY(), BarcodeData, wanted);
    LastRect = NoLayoutYet();
    Update();
    wanted.cx -= std::max(0, Rect.Width() - room.cx);
    wanted.cy -= std::max(0, Rect.Height() - room.cy);
  }
  return fits();
}

bool TBarcode::InDataView() { return DeskTop.nVariableViewMode == 1; }
