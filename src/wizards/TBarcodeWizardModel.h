#pragma once
// The barcode wizard without its window: the nine pages of the object wizards (help topic 64,
// "WizardUsage" bit 4) on one barcode, with what only barcodes have: the engine's symbology dialog
// (Define), the printer-element box that leaves counting or the clock to the label printer, and the
// GS1 family (types 26, 29 and 72), whose data always comes from a GS1-128 function put together in
// the GS1-128 wizard.
//
// The wizard works on a copy of the barcode's engine record (Working); the object gets it back only
// from a successful Finish. A barcode whose variable is a function's output opens on the linked
// page, and Finish dismantles that function; a GS1 barcode always opens on page 0, where Next runs
// the GS1-128 wizard instead of turning the page. The rebuilt history holds page 1 unless the wizard
// was started for a preset variable kind.
//
// Until Finish succeeds the object keeps its record, variable and value; the printer-counter flag
// and the record's "printer supplies the value" bit, which the pages clear with the printer-element
// box, are given back when the wizard is cancelled or a Finish refused (RestorePrinterCounting).
//
// Windows the wizard opens go through hooks that its window fills in: without them the engine's
// Define dialog and the GS1-128 wizard answer as on Cancel.

#include "core/LabelGeometry.h"
#include "functions/TEanWizData.h"
#include "outside/barcode/TBarcodeData.h"
#include "wizards/TBarcodeWizardXfer.h"
#include "wizards/TTextWizardModel.h"
#include "wizards/TVariableObjectWizard.h"

#include <functional>
#include <memory>

class TBarcode;
class TEan128Operator;
class TFormat;
class TOperator;
class TText;

class TBarcodeWizardModel : public TVariableObjectWizard {
public:
  static constexpr int kHelpTopic = 64;
  static constexpr std::uint32_t kUsageBit = 4;
  // Page 0's heading takes this word of the per-page value table.
  static constexpr int kGeneralValueIndex = 8;
  // Texts: the caption, and the printer-element box's for counters, clocks and the special case.
  static constexpr int kCaption = 1206, kCounterBoxCaption = 9156, kClockBoxCaption = 9157,
                       kPrinterBoxCaption = 9194;
  // The GS1-128 wizard's Finish, which finishes this wizard too.
  static constexpr int kGs1FinishBoth = 6;
  // Messages of the pages.
  static constexpr int kContentsCut = 1151, kFormatRefused = 15011;
  // Messages of Finish: the engine refuses a value (or a GS1 barcode has no identifiers), the
  // object refuses its variable, the pages' checks, and the printer's refusals with their details.
  static constexpr int kEngineRefused = 1150, kVariableRefused = 1049, kFixedFeedsClock = 1516,
                       kFixedTooLongForClock = 1517, kNoName = 1293, kNameTaken = 1291, kNothingJoined = 1292,
                       kNoContents = 1010, kNoPrompt = 1200, kNoStartValue = 1201, kNoRollOverValue = 1258,
                       kNoClockFormat = 1202, kNoField = 1274, kJoinedFormatRefused = 9113;
  static constexpr int kClockRefused = 1528, kClockNotInBarcodes = 1527, kClockNoOffsets = 1526,
                       kClockNoAffixes = 1525, kNotPrinterResident = 15039, kRollOverRefused = 15041;
  // The driver's barcode capability word: the printer counts inside barcodes; counted barcodes take
  // a prefix and suffix (and a Concatenate of several inputs); they cannot count down; the box's
  // caption is text 9194.
  static constexpr int kCountsInBarcodes = 0x01, kCountedAffixes = 0x02, kCannotCountDown = 0x04,
                       kSpecialCaption = 0x20;
  // The driver's printer-clock word: offsets kept with the clock; prefix and suffix up to 31
  // characters; the clock feeds barcodes; date and time offsets; prefix and suffix with the clock.
  static constexpr int kClockOffsets = 0x02, kClockAffixLimit = 0x04, kClockInBarcodes = 0x08,
                       kClockDateOffsets = 0x10, kClockAffixes = 0x20;
  // The format of a date clock (the others are times).
  static constexpr int kDateFormatID = 6;
  // Offsets of the driver's hardware-increment record.
  static constexpr int kCounterMode = 2, kLargestStep = 4, kLargestCounters = 8, kLargestDigits = 10;

  // preset: started for the kind in CurrentVariableType; defineAtOnce: Define opens as soon as
  // the wizard shows.
  TBarcodeWizardModel(TBarcode& barcode, bool editing, bool preset, bool defineAtOnce);
  ~TBarcodeWizardModel() override;

  static std::vector<TObjectWizardPage> PageTable();
  // Types 26 (GS1-128), 29 (SSCC-18) and 72 (GS1 DataMatrix).
  static bool IsGs1Type(int type);

  TBarcode& GetBarcode() const;
  bool IsGs1() const { return bGs1; }
  TEanWizData& GetGs1Data() { return *Gs1Data; }
  TEan128Operator* GetGs1Function() const { return Gs1Function; }
  TText* GetHumanReadableText() const { return HumanReadable; }

  void SetupWindow() override;
  // Finish (BarcodeWizardFinish.cpp): the pages' checks, the new data source tried on the barcode,
  // then the label changed. A refusal reports, leaves the label as it was and the wizard open.
  bool CanClose() override;
  bool IsFinishEnabled() const override;
  bool IsNextEnabled() const override;
  // On page 0 of a GS1 barcode: the GS1-128 wizard instead of the next page.
  void NextClicked() override;
  void CmCancel() override;
  void ChangeProperty() override;

  // After set-up and every accepted Define: the type's name, the contents' limit, the lengths of a
  // fixed-length symbology and the numeric format of a digits-only one.
  void SetupBarcodeStuff();
  // 110: the engine's symbology dialog on the working record.
  void DefineClicked();
  // The GS1-128 wizard over the GS1 data; its Finish (6) finishes this wizard too, its Cancel (2)
  // cancels it.
  void Ean128DefineClicked();
  // 1590's state for the page: shown on pages 4 and 5, enabled where the printer can serve it.
  void EnableDisableCBHWincrement();
  // 316 lost the focus (also 1590): the format chosen must give values the barcode takes.
  void FormatKillFocus();

  // Twins of the variable pages' handlers (BarcodeVariablePages.cpp).
  // 317, 325: the contents edit serves the fixed choice, and stays off for the GS1 family.
  void RBVarFixedClicked();
  // The contents edit takes the barcode's character set while the contents are fixed, with line
  // breaks only where the symbology carries them.
  void FormatContentsEdit();
  // The kind of variable: the clock lists offer the formats this barcode can carry, and 1590 is
  // cleared (with the object's counting on the printer) where the printer cannot serve the kind.
  void RBVarsClicked();
  // 1590: the offsets shown, the clock list that belongs to it and its first entry.
  void CBHWIncrementClicked();
  // 7354: a printer-counted variable is never joined with others; a printer clock may be.
  void LFAddClicked();
  // 28115: the contents edit's X button opens its pop-up (ContentsButton).
  void NEditButtonClicked() {
    if (ContentsButton)
      ContentsButton();
  }
  // The printer can count this barcode's counter: false only for a counted prompted input of a
  // Concatenate of several inputs that neither the driver nor the printer can take.
  bool CanHWIncrement() override;
  // The function the engine's Define dialog picks the text font with: the font dialog on the
  // engine's record (BarcodeFontRecord); 0 without a dialog.
  int SelectFont(int kind, const void* record);
  // The font dialog; the window installs it, tests script it.
  std::function<void(TFontChoice&)> FontDialog;

  // The printer-counter flag and the record's bit as they were when the wizard opened.
  void RestorePrinterCounting();

  TBarcodeData Working;
  TBarcodeWizardXfer Xfer;
  // The GS1-128 wizard over the data, run modally: 1 (Finish), 6 (finish both wizards) or 2 (Cancel).
  std::function<int(TEanWizData& data)> RunGs1Wizard;
  // Opens the contents edit's pop-up; the window installs it.
  std::function<void()> ContentsButton;

protected:
  TWizardResponseTable ResponseTable() override;
  // The barcode's printer element: the driver's barcode capability word, and whether the printer
  // draws this barcode itself.
  bool ReadPrinterFont() override;
  int FindStartPage() const override;
  int FunctionOutputPage(const TVar& var) const override;
  bool HistoryHoldsVarsPage() const override { return !IsPreset(); }
  int PageValueIndex(int page) const override;

private:
  // The driver's words as this wizard reads them.
  int barcodeCapabilities() const;
  int clockCapabilities() const;
  int counterRecordWord(int offset) const;
  void computeHWCapability();
  // The engine lays out text with the record; its answer, and the symbol's size when asked.
  int processWorking(const QString& text, TBarcodeData& record, TLSize* symbol = nullptr) const;
  // Drops the characters of 115 that the current format refuses; true when any was dropped.
  bool filterContents();
  void lookUpFormat();
  void setupFromVariable(const TVar& var);
  // Without a variable, a wizard started for a preset kind has that kind chosen.
  void choosePresetKind();
  void setupClock(const TVar& var);
  // Both clock lists with the formats this barcode can carry.
  void fillBarcodeClockFormats(bool date);
  // After a change of type: both clock lists made anew for the chosen kind, the active one keeping
  // its selection where it can; 1590 stays only for a clock kind the printer's list serves.
  void refillClockFormats();
  // The picture chosen in the list of 1590's state (added to the computer's when it fits).
  void showClockFormat(const QString& picture);
  // The GS1 path (BarcodeGs1Path.cpp).
  void loadGs1Function();
  void disableChoicesForGs1();
  // The objects other than the barcode that showed the old function's data and human-readable
  // outputs; they show the new function's.
  struct Gs1Showing {
    std::vector<TObject*> data;
    std::vector<TObject*> human;
  };
  Gs1Showing removeGs1Function();
  void buildGs1Function(const Gs1Showing& showing);
  void placeHumanReadable(const TLSize& symbol);
  bool fedByPrinterClock() const;
  void takePrinterFont(TText& text) const;
  // The text bar's printer font: its longest name, and the data word's bit that gives its character
  // set in the low byte.
  static constexpr int kLongestPrinterFontName = 51;
  static constexpr std::uint32_t kPrinterFontCharSetGiven = 0x20000;
  void removeHumanReadable();

  // Finish (BarcodeWizardFinish.cpp). The checks answer 0 or the message they reported (-1 for a
  // refusal without one).
  int refuse(int message, int control, int page = -1);
  int checkPages();
  int checkPrinterCounter();
  int checkPrinterClock();
  int checkJoinedFormats();
  bool nameTaken(const QString& name) const;
  void reportEngineFailure(int code, const QString& checked);
  int tryCandidate(TVar& var);
  int checkFinalValue(const QString& value);
  void dropCandidate(const TPagesVariable& made, const TVoraContents& prefix, const TVoraContents& suffix);
  void replaceDataSource(const TPagesVariable& made);
  void linkCandidate(const TPagesVariable& made);
  void finishObject();
  void keepFixedValue();
  void updateDependants();
  // The object counted on the printer: its flag and its record's bit.
  void setCountedOnPrinter(bool counted);

  bool bDefineAtOnce;
  bool bGs1 = false;
  // The object's variable is a function's output, which Finish dismantles.
  bool bDismantle = false;
  // The working record's hardware-counter flag and the printer's counting in barcodes.
  bool bHWCapability = false;
  // The label format of the working record's character set; none for 0 or an unknown ID.
  TFormat* CurrentFormat = nullptr;
  std::unique_ptr<TEanWizData> Gs1Data;
  TEan128Operator* Gs1Function = nullptr;
  TText* HumanReadable = nullptr;
  TLRect HumanReadableRect;
  // What the wizard changes before Finish and gives back when it closes without one.
  bool bOpenedCounted = false;
  std::uint32_t OpenedPrintFlags = 0;
  // The date or time format chosen last, chosen again when the lists are refilled.
  QString LastClockFormat;
  // The object's name when Finish began, by which the Concatenates find it again.
  QByteArray OldName;
};
