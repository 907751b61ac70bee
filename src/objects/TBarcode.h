#pragma once
// TBarcode (kind 304): the label object that shows its contents as a barcode. The symbology work
// (encoding, check digits, module widths, quiet zones, drawing the bars, the printer's own barcode
// command) is the barcode engine's: the object keeps the engine's record of its settings
// (BarcodeData) and hands contents, sizes and transforms to the label's barcode server. It does the
// label-object side itself: values and variables, size steps, the printing decisions, its record,
// its default objects (DB.DOB) and automation ("IBarcode").
//
// Layout (BarcodeLayout.cpp): the engine decides the size; the object takes it with the size steps
// the engine allows. A refused layout throws TXOwl with one of the error ids below and leaves Rect
// as it was; Update and ChangePrinter drop it, SetCurrentValue turns it into queued errors (15016
// with the value, the engine's explanation under "Barcode Module") and keeps the old contents.
// LastRect (-1, -1, -1, -1) after loading and during a printer change lets the next layout go
// without the standard check.
//
// Record (TBarcode.cpp): Contents (narrow, then wide in sub-stream 19), then from file version 7 on
// the engine's record (new format from version 10). Records of version 6 and older hold the old
// layout; its engine bytes are kept in hOldData (two zero bytes first), never interpreted. A damaged
// record throws TIOError and fails the object's load.
//
// Printing (BarcodeDrawing.cpp): print kind 304 when the printer draws the barcode (escape 6097
// with the engine's printer block), else 303 (a bitmap). When the printer draws the bars but not
// their text, the object hands the print run an extra text object for the text.

#include "objects/TObject.h"
#include "outside/barcode/TBarcodeData.h"
#include "outside/common/TVoraContents.h"

#include <optional>

class TLabelBarServer;
class TXY;

class TBarcode : public TObject {
public:
  // Layout errors: of the engine's results 20 and 25, and 220 (LayoutError maps the others).
  static constexpr int kErrorCannotCreate = 1097;
  static constexpr int kErrorUnknownSymbology = 1600;
  // Variable and value errors.
  static constexpr int kErrorStandard = 5503;
  static constexpr int kErrorVariableTooShort = 15015;
  static constexpr int kErrorValueRefused = 15016;
  static constexpr int kErrorOddLength = 15020;
  static constexpr int kErrorNeedsGs1Function = 15024;
  static constexpr int kErrorBelowStandard = 15033;
  static constexpr int kErrorAboveStandard = 15034;
  // Printer counters.
  static constexpr int kErrorCannotCountThis = 1343;
  static constexpr int kErrorCannotCountBarcodes = 1348;
  // The escape that carries a printer barcode.
  static constexpr int kBarcodeEscape = 6097;

  // Before a record is read into it: the default barcode of the label's printer.
  TBarcode(TLabel* label, int id);
  TBarcode(TLabel* label, int id, int32_t x, int32_t y);
  TBarcode(const TBarcode& other);
  ~TBarcode() override;

  TObject* Clone() const override { return new TBarcode(*this); }

  // --- Layout (BarcodeLayout.cpp) ---------------------------------------------------------------
  void GetLimits() override;
  void Update() override;
  // The current step of each axis for the barcode's size.
  void SetupSizes();
  void ChangePrinter() override;
  // The record's sizes in dots are counted in the dots of the printer (its transform): that of the
  // label that read it, or of the label a pasted record was copied from.
  void TakeResolution(const TXY& printer);
  void Rotate(const TLRect& area) override;
  void ResizeBy(const TLSize& offset) override;
  // The engine adapts module width and bar height to the object's size (after a move or resize).
  void FitToSize();
  // Narrows the module and lowers the bars, as far as the symbology allows, until the barcode is
  // no larger than room; false when even its smallest size is larger.
  bool FitInto(const TLSize& room);
  int GetDataLen() override { return BarcodeData.MaxLength; }
  // The error id of an engine result, or 0 when the result counts as laid out.
  static int LayoutError(int result);
  // A printer change that makes the barcode more than 3 % longer takes the step below (an old
  // length of 0 counts as 1), unless it grew by no more than the rounding of its modules to whole
  // dots of the new printer: the module nearest the old one is the size kept, and its way back
  // gives the old size again.
  static bool OutgrewPrinterChange(int32_t oldLength, int32_t newLength, int32_t rounding);

  // --- Values (BarcodeValues.cpp) ---------------------------------------------------------------
  bool SetCurrentValue(const TVoraContents& value, int stamp, int page) override;
  void SetDefaultValue(int n) override;
  void SaveVarData() override;
  void RestoreVarData() override;
  bool IsCompatibleWith(TVar* var, bool checkValue) override;
  // Whether a date (or time) picture p yields values of the format with that ID and, unless length
  // is 0, of exactly that length.
  bool IsDateTimeFormatCompatible(const QString& picture, bool date, int formatID, int length);
  // Whether the label's printer draws this symbology itself.
  bool IsEnabledInternaly();

  // --- Drawing and printing (BarcodeDrawing.cpp) ------------------------------------------------
  void Show(TDC& dc, const TLRect& area) override;
  TColor GetColor() const override;
  QString GetInfoString() override;
  TLRect GetPrintRect(int part) override;
  int GetPrintKind() override;
  bool IsInternal() const override { return !BarcodeData.bPrintAsGraphics; }
  // A bitmap (print kind 303; drawn straight into the context for drivers up to version 2) or the
  // engine's printer block in escape 6097; always 0, also when there is no block to send.
  int Print(TVoraPrintDC& dc, const TRect& area, int part) override;
  int CanHWIncrement(bool report) override;
  bool NeedsAdditionalPrintObjects() override;
  // The separate text: a text object with the barcode's contents and variable in the barcode's
  // text font, placed by TextPlace. The caller owns it (the print run's temporary print objects).
  void GetAdditionalPrintObjects(std::vector<TObject*>& objects) override;
  // Where the separate text of a barcode at rect with the turn goes: its top centre (turned with
  // it) for a text w wide and h high, above the bars or below them; false for a turn that is no
  // quarter (the text stays where it is).
  static bool TextPlace(const TLRect& rect, int rotation, bool above, int32_t w, int32_t h, TLPoint& at);

  // --- Record and defaults (TBarcode.cpp) -------------------------------------------------------
  void Save(TIO& io, bool defaults) override;
  void Load(TIO& io, bool defaults, bool keepNames) override;
  QString GetSettingsFile() const override;
  MemoryHandle GetSettingsHandle(bool create) override;
  AutoObjectPtr GetUnknown() override;

  // --- Automation ("IBarcode") ------------------------------------------------------------------
  TVoraContents Get_Contents() const { return Contents; }
  QByteArray Get_BarcodeType() const { return QByteArray::fromStdString(BarcodeData.BarcodeType); }
  bool Get_bPrintAsGraphics() const { return BarcodeData.bPrintAsGraphics; }
  void Set_bPrintAsGraphics(long value);
  bool Get_bQuietZone() const { return BarcodeData.bQuietZone; }
  void Set_bQuietZone(long value);
  bool Get_bIncludeCD() const { return BarcodeData.bIncludeCD; }
  void Set_bIncludeCD(long value);
  bool Get_bAutoCDCalculation() const { return BarcodeData.bAutoCDCalculation; }
  void Set_bAutoCDCalculation(long value);
  // 0 when the barcode takes the value, -1 when it refuses it (the reasons are queued).
  long SetContents(const TVoraContents& value);
  QByteArray GetProperty(const QByteArray& name) const;
  QByteArray Get_ContentsMask() const { return QByteArray::fromStdString(BarcodeData.ContentsMask); }
  // Ignored (nothing recorded) unless the symbology takes a mask and the barcode shows no text.
  void Set_ContentsMask(const QByteArray& mask);
  long Get_MaxLength() const { return BarcodeData.MaxLength; }

  // --- Fields -----------------------------------------------------------------------------------
  TVoraContents Contents;
  TVoraContents SavedContents;
  TBarcodeData BarcodeData;
  TLRect LastRect{0, 0, 0, 0};
  bool bPadded = false;

  static TLRect NoLayoutYet() { return TLRect(-1, -1, -1, -1); }

protected:
  // A printer clock needs a value of the fixed length, a barcode the printer draws, and a clock
  // output the barcode's format takes.
  bool acceptsPrinterClock(TVar& var) override;

private:
  TLabelBarServer* server() const;
  void loadOldRecord(TIO& io);
  // The layout of GetLimits: one engine call with the contents given.
  int processBarcode(const TVoraContents& contents, TLSize& size);
  void adaptPrinterClock();
  // The engine's answer for the contents as they stand; with retries for the design view and the
  // data view.
  int layoutWithRetries(TLSize& size, bool fill);
  void checkStandard();
  void keepPromptedValueFromPrinter();
  // The label shows its variables' data (the data view).
  static bool InDataView();
  // What the printer clock of var prints, as a sample value.
  TVoraContents clockSample(TVar& var) const;
  // Along the barcode's length: the width at rotation 0 and 2, the height at 1 and 3.
  int32_t lengthOf(const TLSize& size) const;
  // Half a dot of the label's printer a module along the length, in label units.
  int32_t moduleRounding() const;
  // The resolution a defaults record names (dots per inch), none when it names no sound one.
  static std::optional<TSize> readDefaultsResolution(TIO& io);
  // False, the contents unchanged, for a value without the number the placeholder moves on.
  bool setExportPlaceholder(const TVoraContents& value);
  // Takes a GS1-128 function's value in an export to a terminal, which computes the function.
  bool setTerminalField(const TVoraContents& value);
  // The page cache of a print run; true when the value is already shown.
  bool pageValueShown(const TVoraContents& value, int stamp, int page);
  bool passesFormat(TVoraContents& value);
  // The engine's explanation and the queued errors of a refused value.
  void queueRefusal(int error, const TVoraContents& value);
  // Records undo, repaints, sets through set, lays out and repaints.
  template <class Set>
  void changeWithUndo(Set set) {
    recordUndo();
    Invalidate();
    set();
    Update();
    Invalidate();
  }
};
