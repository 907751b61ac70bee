/*
 * Runs the wizard that edits a barcode object: its symbology, its fixed or variable contents, and
 * whether the printer does the counting or supplies the clock. SetupWindow fills the page controls
 * from the barcode's variable, then runs the click handlers to settle dependent states.
 * DefineClicked passes the working record to the label's barcode engine and derives limits, format
 * and printer capability from the result. GS1 types leave the usual page path: Next on the general
 * page goes to their own definition, and Finish waits for its rows.
 */
#include "wizards/TBarcodeWizardModel.h"

#include "core/ControlCharNotation.h"
#include "core/ErrorHandler.h"
#include "core/TAxisData.h"
#include "core/TDeskTop.h"
#include "database/TVoraField.h"
#include "functions/TConcOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TEan128Operator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TLabelBarServer.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TOperators.h"
#include "variables/TPicture.h"
#include "variables/TVar.h"
#include "wizards/CurrentVariableType.h"

#include <algorithm>
#include <string_view>

namespace {

// The longest fixed contents, and the value that stands for "no limit of the symbology's own".
constexpr int kContentsLimit = 4096;
constexpr int kNoLimit = 255;

}  // namespace

// The printer-counting flag and print flags are remembered as they stood at opening, so that
// RestorePrinterCounting can put them back. bGs1 likewise records the type at opening; code that
// must follow a later change of symbology asks IsGs1Type(Working.Symbology) instead.
TBarcodeWizardModel::TBarcodeWizardModel(TBarcode& barcode, bool editing, bool preset, bool defineAtOnce)
    : TVariableObjectWizard(barcode, {TObject::KindBarcode, PageTable(), kHelpTopic, kUsageBit}, editing, preset),
      Working(barcode.BarcodeData),
      bDefineAtOnce(defineAtOnce),
      Gs1Data(std::make_unique<TEanWizData>(barcode.GetLabel())),
      bOpenedCounted(barcode.bPrinterVariable),
      OpenedPrintFlags(barcode.BarcodeData.PrintFlags) {
  lookUpFormat();
  bGs1 = IsGs1Type(Working.Symbology);
}

TBarcodeWizardModel::~TBarcodeWizardModel() = default;

std::vector<TObjectWizardPage> TBarcodeWizardModel::PageTable() {
  return VariablePages({"IDSEC_BAROBJ_GENERAL", 1521, 1482, 1483, 7614, 7614, 0}, 8021, 8021);
}

// Types listed here start on the general page, replace the Next step there and need rows in
// Gs1Data before Finish; a new type with that behaviour has to be added here.
bool TBarcodeWizardModel::IsGs1Type(int type) {
  return type == Symbologies::kGs1_128 || type == Symbologies::kSscc18 || type == Symbologies::kGs1DataMatrix;
}

TBarcode& TBarcodeWizardModel::GetBarcode() const { return static_cast<TBarcode&>(GetObject()); }

// Leaves CurrentFormat null when the barcode has no label or the format ID is 0, so users of
// CurrentFormat must test it. Has to run again whenever Working.DataFormatID may have changed.
void TBarcodeWizardModel::lookUpFormat() {
  TLabel* label = GetObject().GetLabel();
  CurrentFormat = label && Working.DataFormatID != 0 ? label->FindFormat(Working.DataFormatID) : nullptr;
}

// --- Page graph ----------------------------------------------------------------------------------

int TBarcodeWizardModel::FindStartPage() const {
  return IsGs1Type(Working.Symbology) ? GeneralPage : TVariableObjectWizard::FindStartPage();
}

int TBarcodeWizardModel::FunctionOutputPage(const TVar&) const { return LinkedPage; }

int TBarcodeWizardModel::PageValueIndex(int page) const {
  return page == GeneralPage ? kGeneralValueIndex : TVariableObjectWizard::PageValueIndex(page);
}

bool TBarcodeWizardModel::IsFinishEnabled() const {
  // Other symbologies can finish at any time; a GS1 type needs at least one row of data.
  return !IsGs1Type(Working.Symbology) || Gs1Data->GetRowCount() > 0;
}

bool TBarcodeWizardModel::IsNextEnabled() const {
  // Must use the same condition as NextClicked: there Next leads to the GS1 definition and not to
  // a following page, so the base class's answer does not apply.
  if (GetCurrentPage() == GeneralPage && IsGs1Type(Working.Symbology))
    return true;
  return TVariableObjectWizard::IsNextEnabled();
}

void TBarcodeWizardModel::NextClicked() {
  if (GetCurrentPage() == GeneralPage && IsGs1Type(Working.Symbology)) {
    Ean128DefineClicked();
    return;
  }
  TVariableObjectWizard::NextClicked();
}

// The barcode gets its opening counting state back before the base class carries out the cancel.
void TBarcodeWizardModel::CmCancel() {
  RestorePrinterCounting();
  TVariableObjectWizard::CmCancel();
}

void TBarcodeWizardModel::RestorePrinterCounting() {
  TBarcode& barcode = GetBarcode();
  barcode.bPrinterVariable = bOpenedCounted;
  barcode.BarcodeData.PrintFlags = OpenedPrintFlags;
}

// --- The driver's capabilities -------------------------------------------------------------------

int TBarcodeWizardModel::barcodeCapabilities() const {
  // Without a label the result is 0, so each capability bit tested on it reads as absent. The two
  // methods below follow the same rule.
  TLabel* label = GetObject().GetLabel();
  return label ? TSVisor::RecordWord(label->GetSupervisor().GetBarcodes(), TSVisor::kBarcodeCounterWord) : 0;
}

int TBarcodeWizardModel::clockCapabilities() const {
  TLabel* label = GetObject().GetLabel();
  return label ? label->GetSupervisor().GetPrnClock().Flags : 0;
}

int TBarcodeWizardModel::counterRecordWord(int offset) const {
  TLabel* label = GetObject().GetLabel();
  return label ? TSVisor::RecordWord(label->GetSupervisor().GetHWIncrement(), offset) : 0;
}

// Both sides must agree: the symbology's record allows printer counting and the driver has the bit
// for it. The result is cached, so DefineClicked calls this again when the symbology or the
// graphics setting changes.
void TBarcodeWizardModel::computeHWCapability() {
  bHWCapability = Working.bPrinterIncrement && (barcodeCapabilities() & kCountsInBarcodes);
}

// The engine may write into record, so a caller that wants to keep its own passes a copy. Without
// a label or server the call returns early and leaves symbol untouched; otherwise symbol receives
// the size whatever the result, and only the returned code tells whether that size means anything.
int TBarcodeWizardModel::processWorking(const QString& text, TBarcodeData& record, TLSize* symbol) const {
  TLabel* label = GetObject().GetLabel();
  TLabelBarServer* server = label ? label->GetBarServer() : nullptr;
  if (!server)
    return kEngineUnknownSymbology;
  TAxisData alongLength(true), alongBars(false);
  TLSize size;
  const int result = server->ProcessBarcode(label->GetPrinterXY(), record,
                                            reinterpret_cast<const char16_t*>(text.utf16()), int(text.size()),
                                            alongLength, alongBars, size);
  if (symbol)
    *symbol = size;
  return result;
}

// --- Set-up --------------------------------------------------------------------------------------

void TBarcodeWizardModel::SetupWindow() {
  TBarcode& barcode = GetBarcode();
  const TVar* var = barcode.GetVariable();
  bDismantle = var && var->InputType == InputFunctionOutput;
  TVariableObjectWizard::SetupWindow();
  // The engine's first layout of the record; only the side effects on the record count.
  TBarcodeData probe = Working;
  // The probe is laid out as fixed, empty contents. Working on a copy keeps this flag and other
  // engine changes out of Working; just the two module counts are taken over.
  probe.bVariableContents = false;
  processWorking(QString(), probe);
  Working.LayoutModules = probe.LayoutModules;
  Working.LayoutRowModules = probe.LayoutRowModules;

  Xfer.Contents = DecodeContents(barcode.Contents, false, false).GetWide();
  Xfer.ObjectName = QString::fromLatin1(barcode.Name.left(TVariablePageControls::kMaxValue));
  Choices.Variable = IsPreset();
  Choices.Fixed = !IsPreset();
  if (var) {
    if (!var->Prefix.IsEmpty())
      Controls.Prefix = var->Prefix.GetWide();
    if (!var->Suffix.IsEmpty())
      Controls.Suffix = var->Suffix.GetWide();
  }
  Controls.PrinterClockListShown = false;
  Controls.HWIncrementShown = true;
  computeHWCapability();
  const int clock = clockCapabilities();
  // The box starts checked in two cases: the barcode was already counted by the printer and still
  // can be, or its variable reads the printer's clock and the driver has at least one of the two
  // clock bits.
  Controls.HWIncrement = var && ((barcode.bPrinterVariable && bHWCapability) ||
                                ((clock & (kClockInBarcodes | kClockDateOffsets)) && var->InputType == InputPrinterClock));
  // A GS1 barcode takes the defaults even if it has a variable, because its contents come from
  // loadGs1Function below and not from the variable pages.
  if (!var || IsGs1Type(Working.Symbology)) {
    Choices.Prompted = 1;
    Controls.FormatAny = 1;
    Controls.Up = 1;
    Xfer.ContentsEnabled = true;
    if (GetStartPage() == GeneralPage)
      Xfer.FocusControl = 115;
    else if (GetStartPage() > VarsPage)
      choosePresetKind();
  } else {
    setupFromVariable(*var);
  }
  if (bGs1)
    loadGs1Function();
  else
    Xfer.ChoicesEnabled = true;
  SetupBarcodeStuff();
  // The handlers are called as if the user had clicked, so that the states depending on the
  // choices set above are brought into line. They have to come after both the variable's values
  // and the symbology's limits are in place.
  RBVarFixedClicked();
  RBVarsClicked();
  RBStartPromptClicked();
  FormatContentsEdit();
  if (var && var->InputType == InputPrinterClock && (clock & kClockAffixLimit))
    LimitClockAffixes(Controls.HWIncrement != 0);
  ChangeProperty();
  ClockPreviewSetup();
  CBRollOverClicked();
  UpdateDatabase();
  // DefineClicked can close or destroy the wizard in this mode, so nothing further may be set up
  // once IsClosed reports it.
  if (bDefineAtOnce) {
    DefineClicked();
    if (IsClosed())
      return;
  }
  // Exactly this default is needed when neither the variable nor the preset chose a separator;
  // otherwise the group would show no choice.
  if (!Controls.SeparatorNone && !Controls.SeparatorLineBreak && !Controls.SeparatorCustom)
    Controls.SeparatorNone = 1;
  Controls.CustomSeparatorEnabled = Controls.SeparatorCustom != 0;
  Xfer.NotPrintable = barcode.Get_Status() == TObject::kStatusNotShowing;
  LFVarListSelChange();
  CBLObjectsSelChange();
  HideCheckBoxes(false, false);
}

// Prompted was checked as the default just before, so it is cleared first to keep a single kind
// checked. A preset of 3 ends with Date alone; -1 falls to the default branch and checks Prompted
// again.
void TBarcodeWizardModel::choosePresetKind() {
  Choices.Prompted = 0;
  switch (CurrentVariableType) {
  case 2: Choices.Counter = 1; break;
  case 3: Choices.Date = 1; break;
  case 4: Choices.Time = 1; break;
  case 5: Choices.Database = 1; break;
  case 6: Choices.Linked = 1; break;
  default: Choices.Prompted = 1; break;
  }
}

void TBarcodeWizardModel::setupFromVariable(const TVar& var) {
  Choices.Variable = 1;
  Choices.Fixed = 0;
  Xfer.ContentsEnabled = false;
  Xfer.FocusControl = 317;
  // The length goes to both the prompt and the counter controls, whichever kind the variable turns
  // out to be.
  Controls.PromptLength = var.Length;
  Controls.CounterLength = var.Length;
  switch (var.InputType) {
  case InputPrompted: {
    // Counters share the input type of prompted variables; a nonzero IncrementType tells them
    // apart, and the value 2 among them means counting down.
    const bool counter = var.IncrementType != 0;
    (counter ? Choices.Counter : Choices.Prompted) = 1;
    Controls.PromptText = QString::fromLatin1(var.Get_Prompt());
    if (counter) {
      Controls.StartValue = var.Get_DefaultValue().GetWide();
      Controls.AskAtPrint = var.Get_DefType() != 2;
      if (Controls.AskAtPrint)
        Controls.CounterPrompt = QString::fromLatin1(var.Get_Prompt());
      const bool down = var.IncrementType == 2;
      (down ? Controls.Down : Controls.Up) = 1;
      Controls.Step = var.IncStep.StepInt;
      Controls.LabelsPerValue = var.GetCount(1);
      Controls.RollOver = var.bRollOver;
      // The limit that matters depends on the direction: a counter going down rolls over at its
      // minimum, one going up at its maximum.
      if (var.bRollOver)
        Controls.RollOverValue = (down ? var.MinValue : var.MaxValue).GetWide();
    } else {
      Controls.AskAtPrint = 1;
      Controls.CounterPrompt = Controls.PromptText;
      Controls.Up = 1;
    }
    Controls.FormatNumeric = var.FormatID == 1;
    Controls.FormatAlpha = var.FormatID == 2;
    Controls.FormatAny = var.FormatID != 1 && var.FormatID != 2;
    break;
  }
  case InputComputerClock:
  case InputPrinterClock:
    setupClock(var);
    break;
  case InputDatabaseField:
    Choices.Database = 1;
    Controls.FieldLength = var.Length;
    // The field is found by the variable's ID, as the variable itself does not give the field name
    // here. If no field matches, FieldName keeps its earlier value.
    if (DatabaseFunction)
      for (const TVoraField& field : DatabaseFunction->Get_Fields())
        if (field.Variable && field.Variable->ID == var.ID)
          FieldName = field.name;
    break;
  case InputFunctionOutput:
    Choices.Linked = 1;
    // Only a concatenation can be shown as a joined list; for other functions the cast gives null
    // and the list is left alone.
    if (auto* concat = dynamic_cast<TConcOperator*>(var.FindParentOperator()))
      ShowJoined(*concat);
    break;
  default:
    break;
  }
}

// The format ID alone separates date from time. IncrementType 3 marks a clock with offsets, and
// the steps are stored smallest unit first: day, month, year or second, minute, hour.
void TBarcodeWizardModel::setupClock(const TVar& var) {
  const bool date = var.FormatID == kDateFormatID;
  (date ? Choices.Date : Choices.Time) = 1;
  const bool offsets = var.IncrementType == 3;
  if (date && offsets)
    Controls.DateSteps = {var.IncStep.StepDay, var.IncStep.StepMon, var.IncStep.StepYear};
  else if (offsets)
    Controls.TimeSteps = {var.IncStep.StepSec, var.IncStep.StepMin, var.IncStep.StepHour};
  // The list has to be filled before showClockFormat looks for the variable's picture. The two
  // flags then record that only the list of this kind has been prepared.
  fillBarcodeClockFormats(date);
  bDateListPrepared = date;
  bTimeListPrepared = !date;
  showClockFormat(var.Get_OutputPicture());
  Controls.Up = 1;
}

void TBarcodeWizardModel::SetupBarcodeStuff() {
  TLabelBarServer::GetBarcodeName(Working.Symbology, Xfer.TypeName);
  // A MaxLength below 1 means no limit and becomes 255. With 7000, the fixed contents are cut at
  // 4096 while the counter's start value may use the full 7000.
  const int limit = Working.MaxLength < 1 ? kNoLimit : Working.MaxLength;
  Xfer.ContentsLimit = std::min(limit, kContentsLimit);
  Xfer.Contents.truncate(Xfer.ContentsLimit);
  Controls.StartValueLimit = limit;
  Controls.StartValue.truncate(limit);
  const bool fixedLength = Working.bFixedLength && limit != kNoLimit;
  // A fixed-length symbology of 12 characters sets both lengths to 12, and the length edits are
  // disabled below so the user cannot depart from it.
  if (fixedLength) {
    Controls.PromptLength = limit;
    Controls.CounterLength = limit;
  }
  Xfer.PromptLengthEnabled = Xfer.CounterLengthEnabled = !Working.bFixedLength;
  // The numeric format, or the engine's own for symbologies of digits.
  const bool digitsOnly = Working.DataFormatID == 1 ||
                          Working.DataFormatID == Symbologies::FormatID(SymbolCharacters::Digits);
  if (digitsOnly) {
    Controls.FormatAny = Controls.FormatAlpha = 0;
    Controls.FormatNumeric = 1;
  }
  Xfer.FormatChoicesEnabled = !digitsOnly;
}

// --- Define --------------------------------------------------------------------------------------

bool TBarcodeWizardModel::filterContents() {
  if (!CurrentFormat)
    return false;
  QString kept;
  TPicture picture;
  const QString contents = Xfer.Contents.left(kContentsLimit);
  // Each character is tested on its own against the format with an empty picture. With a format
  // that accepts only digits, "12A4" becomes "124" and the result is true; the caller uses true to
  // report that something was dropped.
  for (const QChar c : contents)
    if (CurrentFormat->StringOK(TVoraContents(QString(c)), picture))
      kept += c;
  if (kept.size() == contents.size())
    return false;
  Xfer.Contents = kept;
  return true;
}

void TBarcodeWizardModel::DefineClicked() {
  // The old type and graphics setting are kept because DefineBarcode edits Working in place, and
  // the steps after it depend on what changed.
  const int oldType = Working.Symbology;
  const bool oldGraphics = Working.bPrintAsGraphics;
  const bool wasGs1 = IsGs1Type(oldType);
  TLabel* label = GetObject().GetLabel();
  TLabelBarServer* server = label ? label->GetBarServer() : nullptr;
  const std::uint8_t preference = DeskTop.nBarcodeDefine;
  std::uint8_t edited = preference;
  bool accepted = false;
  if (server) {
    // The font callback is set before the dialog opens, so that the engine can ask for a font
    // while it runs.
    server->SetFontDialogFunction([this](int kind, const void* record) { return SelectFont(kind, record); });
    accepted = server->DefineBarcode(label->GetPrinterXY(), Working, Owner, label->GetCurrUnit(), edited) == 0;
  }
  if (accepted) {
    // Limits come first, then the format, since filterContents relies on the format of the newly
    // chosen symbology. Only fixed contents are filtered; a variable's value is not touched here.
    SetupBarcodeStuff();
    lookUpFormat();
    if (Choices.Fixed && filterContents())
      ErrorHandler(kContentsCut, Owner);
    // The engine edits a local copy of the preference, so the settings are saved only when the
    // value really differs.
    if (edited != preference) {
      DeskTop.nBarcodeDefine = edited;
      DeskTop.Save(false);
    }
    if (IsGs1Type(Working.Symbology)) {
      disableChoicesForGs1();
    } else {
      if (wasGs1)
        Choices.Fixed = 1;
      Xfer.ChoicesEnabled = Xfer.ContentsEnabled = true;
    }
    // If the close does not go through, the wizard stays open as an ordinary one. Clearing the
    // flag then keeps the check near the end from destroying it.
    if (bDefineAtOnce) {
      CloseWindow(kResultOk);
      if (IsClosed())
        return;
      bDefineAtOnce = false;
    }
    // The contents edit follows the new character set.
    RBVarFixedClicked();
    if (Working.Symbology != oldType || Working.bPrintAsGraphics != oldGraphics) {
      computeHWCapability();
      // A symbology the printer does not draw itself, or one printed as graphics, leaves the
      // printer nothing to count, so the box is unchecked before the clock formats are refilled.
      if (!Working.bPrinterBarcode || Working.bPrintAsGraphics)
        Controls.HWIncrement = 0;
      refillClockFormats();
    }
  }
  // The flag is still set here only if the definition was not accepted, which in this mode ends
  // the whole wizard as cancelled.
  if (bDefineAtOnce)
    Destroy(kResultCancel);
  ChangeProperty();
}

// --- Printer element -----------------------------------------------------------------------------

bool TBarcodeWizardModel::CanHWIncrement() {
  const TVar* var = GetObject().GetVariable();
  TLabel* label = GetObject().GetLabel();
  // The question matters only for an existing counter in a label; in other cases nothing stands in
  // the way.
  if (!Choices.Counter || !var || !label)
    return true;
  const bool driverJoins = label->GetSupervisor().IsConcatenateExportEnabled();
  const bool printerJoins = barcodeCapabilities() & kCountedAffixes;
  for (const TOperator* op : label->GetOperators()) {
    if (!op->IsConcatenate())
      continue;
    const auto& inputs = op->InputVars;
    const bool input = std::find(inputs.begin(), inputs.end(), var) != inputs.end();
    // A counter joined with other inputs can be counted by the printer only if the driver or the
    // printer does the joining. For example, a counter with one further input gives false when
    // neither can, while a concatenation with the counter as its only input does not block it.
    if (input && var->InputType == InputPrompted && var->IncrementType != 0 && !driverJoins && !printerJoins &&
        inputs.GetItemsInContainer() > 1)
      return false;
  }
  return true;
}

void TBarcodeWizardModel::EnableDisableCBHWincrement() {
  const int page = GetCurrentPage();
  const bool counterPage = page == CounterAdvancedPage;
  const bool clockPage = page == DateTimePage;
  // Counting in the printer needs the cached capability, a counter mode in the driver's record, no
  // blocking concatenation and the numeric format. The clock needs a barcode drawn by the printer
  // and at least one printer format to choose from.
  const bool counterReady = counterPage && bHWCapability && counterRecordWord(kCounterMode) != 0 &&
                            CanHWIncrement() && Controls.FormatNumeric;
  const bool clockReady = clockPage && (Choices.Date || Choices.Time) && (clockCapabilities() & kClockInBarcodes) &&
                          Working.bPrinterBarcode && !Working.bPrintAsGraphics && Controls.PrinterClockFormats.GetCount() > 0;
  Controls.HWIncrementShown = counterPage || clockPage;
  Controls.HWIncrementEnabled = counterReady || clockReady;
}

void TBarcodeWizardModel::ChangeProperty() {
  TObjectWizard::ChangeProperty();
  HideCheckBoxes(false, false);
  TVariablePageControls& c = Controls;
  if (GetCurrentPage() == DateTimePage) {
    const bool printer = c.HWIncrement != 0;
    c.PrinterClockListShown = printer;
    Xfer.NoComputerFormatShown = !printer && (Choices.Date || Choices.Time) && c.ComputerClockFormats.GetCount() == 0;
    // The computer clock can always be offset; the printer's clock only if the driver has the bit
    // for it. The same bit decides for date and time steps.
    const bool offsets = !printer || (clockCapabilities() & kClockDateOffsets);
    c.DateStepsShown = Choices.Date && offsets;
    c.TimeStepsShown = Choices.Time && offsets;
    ClockPreviewSetup();
  }
  // Runs last and on every page, as the box depends on the current page as well as on the choices.
  EnableDisableCBHWincrement();
}

TWizardResponseTable TBarcodeWizardModel::ResponseTable() {
  TWizardResponseTable table;
  const std::initializer_list<int> clicked = {kNotifyClicked};
  Route(table, {110}, clicked, "DefineClicked", [this] { DefineClicked(); });
  Route(table, {313, 311, 305, 301, 7350, 344}, clicked, "RBVarsClicked", [this] { RBVarsClicked(); });
  Route(table, {317, 325}, clicked, "RBVarFixedClicked", [this] { RBVarFixedClicked(); });
  Route(table, {3002}, clicked, "NextClicked", [this] { NextClicked(); });
  Route(table, {7354}, clicked, "LFAddClicked", [this] { LFAddClicked(); });
  Route(table, {28115}, clicked, "NEditButtonClicked", [this] { NEditButtonClicked(); });
  Route(table, {1590}, clicked, "CBHWIncrementClicked", [this] { CBHWIncrementClicked(); });
  Route(table, {1590, 316}, {kNotifyComboKillFocus}, "FormatKillFocus", [this] { FormatKillFocus(); });
  // The format choices have no handler of their own on a barcode.
  for (TWizardResponse& entry : VariablePageResponses())
    if (std::string_view(entry.handler) != "RBFormatClicked")
      table.push_back(std::move(entry));
  return table;
}

// --- Clock formats -------------------------------------------------------------------------------

void TBarcodeWizardModel::FormatKillFocus() {
  const bool printer = Controls.HWIncrement != 0;
  TComboBoxData& list = printer ? Controls.PrinterClockFormats : Controls.ComputerClockFormats;
  const QString chosen = ChosenClockFormat();
  // An empty list gets selection -1, since index 0 would name an entry that does not exist.
  const auto firstEntry = [&list] { list.Selection = list.GetCount() > 0 ? 0 : -1; };
  // With nothing chosen, the printer list falls back to its first entry, whereas an empty computer
  // format is left empty.
  if (chosen.isEmpty()) {
    if (printer)
      firstEntry();
    ClockPreviewSetup();
    return;
  }
  // Length is checked only for fixed-length symbologies; 0 is passed for the others.
  const int length = Working.bFixedLength ? Working.MaxLength : 0;
  if (!GetBarcode().IsDateTimeFormatCompatible(chosen, Choices.Date != 0, Working.DataFormatID, length)) {
    if (CurrentFormat) {
      const QString detail =
          QStringLiteral("FormatName=%1\r\nContents=%2").arg(CurrentFormat->Name.GetWide(), chosen);
      ErrorHandler(kFormatRefused, Owner, nullptr, detail);
    }
    // A refused computer format is replaced by the first entry, while the printer list keeps its
    // selection. In both cases focus goes back to the list concerned, even when no message could
    // be shown for want of a format.
    if (!printer)
      firstEntry();
    Xfer.FocusControl = printer ? 1485 : 316;
  }
  ClockPreviewSetup();
}

// --- Font ----------------------------------------------------------------------------------------

int TBarcodeWizardModel::SelectFont(int, const void* record) {
  // Returns 0 when there is no dialog to show or no record to fill, and 1 once the dialog has run,
  // whether or not the user changed anything.
  if (!FontDialog || !record)
    return 0;
  // The engine hands its own record, which the choice is written back into.
  auto* font = const_cast<BarcodeFontRecord*>(static_cast<const BarcodeFontRecord*>(record));
  TFontChoice choice;
  choice.flags = font->flags;
  choice.font = font->font;
  choice.size = font->sizeTenths;
  choice.color = font->color;
  FontDialog(choice);
  // Font, size and colour are written back; the flags only go into the dialog and stay as the
  // engine set them.
  font->font = choice.font;
  font->sizeTenths = choice.size;
  font->color = choice.color;
  return 1;
}
