// The barcode's twins of the variable pages' handlers: the clock formats a barcode can carry, the
// printer element (1590) that the printer counts or clocks with, the contents edit that follows the
// fixed or variable choice, and the joined variables, where a printer clock may join others.
#include "wizards/TBarcodeWizardModel.h"

#include "core/ErrorHandler.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "variables/TDatePicture.h"
#include "variables/TFormat.h"
#include "variables/TTimePicture.h"
#include "variables/TVar.h"

#include <QStringList>

namespace {

// The caller owns the picture; fillBarcodeClockFormats keeps it only for the one call that fills
// the list.
std::unique_ptr<TPicture> clockPicture(bool date) {
  if (date)
    return std::make_unique<TDatePicture>();
  return std::make_unique<TTimePicture>();
}

// Keeps the list's choice of text when it offers it, else takes its first entry.
void reselect(TComboBoxData& list, const QString& text) {
  // An empty list has no first entry to fall back on, so its selection becomes -1.
  if (!list.SelectString(text))
    list.Selection = list.GetCount() > 0 ? 0 : -1;
}

}  // namespace

// Reports success in every case. The capabilities are narrowed to 16 bits, so a flag above bit 15
// would not survive in PrinterFontFlags.
bool TBarcodeWizardModel::ReadPrinterFont() {
  PrinterFontFlags = std::uint16_t(barcodeCapabilities());
  bPrintsWithPrinterFont = Working.bPrinterBarcode && !Working.bPrintAsGraphics;
  return true;
}

// Both lists are filled whatever HWIncrement says, so CBHWIncrementClicked can switch between them
// without a refill.
void TBarcodeWizardModel::fillBarcodeClockFormats(bool date) {
  TLabel* label = GetObject().GetLabel();
  // MaxLength counts only for a fixed-length barcode, otherwise 0 is passed; showClockFormat
  // passes the same value when it tests a single picture.
  const int length = Working.bFixedLength ? Working.MaxLength : 0;
  for (const bool printer : {true, false}) {
    TComboBoxData& list = printer ? Controls.PrinterClockFormats : Controls.ComputerClockFormats;
    list.Clear();
    QStringList formats;
    clockPicture(date)->FillComboBoxDataEx(formats, printer, label, true, Working.DataFormatID, length);
    for (const QString& format : formats)
      list.AddString(format);
  }
}

void TBarcodeWizardModel::refillClockFormats() {
  TVariablePageControls& c = Controls;
  const bool clockKind = Choices.Date || Choices.Time;
  // Taken before the lists are cleared, so that the choice can be looked up again in the new ones.
  const QString previous = ChosenClockFormat();
  c.PrinterClockFormats.Clear();
  c.ComputerClockFormats.Clear();
  if (clockKind)
    fillBarcodeClockFormats(Choices.Date != 0);
  // Settled before the selection is made, because HWIncrement decides which list receives it.
  if (!clockKind || c.PrinterClockFormats.GetCount() == 0)
    c.HWIncrement = 0;
  if (clockKind)
    reselect(c.HWIncrement ? c.PrinterClockFormats : c.ComputerClockFormats, previous);
  LastClockFormat = ChosenClockFormat();
}

void TBarcodeWizardModel::showClockFormat(const QString& picture) {
  TVariablePageControls& c = Controls;
  if (c.PrinterClockFormats.GetCount() == 0)
    c.HWIncrement = 0;
  c.PrinterClockListShown = c.HWIncrement != 0;
  // A picture that the printer's list lacks is not added there. The computer's list takes it as an
  // extra entry, provided the barcode accepts it.
  if (c.HWIncrement) {
    c.PrinterClockFormats.SelectString(picture);
  } else if (!c.ComputerClockFormats.SelectString(picture) &&
             GetBarcode().IsDateTimeFormatCompatible(picture, Choices.Date != 0, Working.DataFormatID,
                                                      Working.bFixedLength ? Working.MaxLength : 0)) {
    c.ComputerClockFormats.AddString(picture, 0, true);
  }
  LastClockFormat = ChosenClockFormat();
}

// For GS1 data with no variable choice the edit keeps its state, which disableChoicesForGs1 set to
// disabled.
void TBarcodeWizardModel::RBVarFixedClicked() {
  if (Choices.Variable)
    Xfer.ContentsEnabled = false;
  else if (!bGs1)
    Xfer.ContentsEnabled = true;
  FormatContentsEdit();
  ChangeProperty();
}

void TBarcodeWizardModel::FormatContentsEdit() {
  // A variable's value is not typed here, so the format applies to fixed contents only.
  Xfer.ContentsFormat = CurrentFormat && !Choices.Variable ? CurrentFormat : nullptr;
  Xfer.ContentsLineBreaks = Working.bMultiLine;
}

void TBarcodeWizardModel::RBVarsClicked() {
  TVariablePageControls& c = Controls;
  if (Choices.Prompted && !c.FormatAny && !c.FormatNumeric && !c.FormatAlpha)
    c.FormatAny = 1;
  if (Choices.Counter) {
    c.FormatAny = c.FormatAlpha = 0;
    c.FormatNumeric = 1;
  }
  const int clock = clockCapabilities();
  const bool printerDraws = Working.bPrinterBarcode && !Working.bPrintAsGraphics;
  // Bound to the list in use on entry; clearing HWIncrement below does not rebind it, which is why
  // the reselection picks its list afresh.
  TComboBoxData& shown = c.HWIncrement ? c.PrinterClockFormats : c.ComputerClockFormats;
  if (Choices.Counter || Choices.Prompted) {
    if (!bHWCapability)
      c.HWIncrement = 0;
    shown.Clear();
  } else if (Choices.Date || Choices.Time) {
    const bool date = Choices.Date != 0;
    const bool prepared = date ? bDateListPrepared : bTimeListPrepared;
    // The two flags tell which kind the lists hold. Going from date to time finds
    // bTimeListPrepared false and refills; a visit to the counter clears both flags, so coming
    // back refills too.
    if (!prepared || shown.GetCount() == 0) {
      fillBarcodeClockFormats(date);
      // Tested after the fill, since it needs the printer list's new count.
      if ((c.HWIncrement && c.PrinterClockFormats.GetCount() == 0) || !(clock & kClockInBarcodes) || !printerDraws)
        c.HWIncrement = 0;
      reselect(c.HWIncrement ? c.PrinterClockFormats : c.ComputerClockFormats, LastClockFormat);
    }
  }
  bDateListPrepared = Choices.Date != 0;
  bTimeListPrepared = Choices.Time != 0;
  // Repeated outside the refill, so that lists already prepared do not let a refused printer
  // choice through.
  const bool counterRefused = Choices.Counter && !bHWCapability;
  const bool clockRefused = (Choices.Date || Choices.Time) && !(clock & kClockInBarcodes);
  if (counterRefused || clockRefused) {
    c.HWIncrement = 0;
    // This changes the barcode itself, not Working; finishObject carries the flag over when it
    // copies Working in.
    setCountedOnPrinter(false);
  }
  c.HWIncrementCaption = Choices.Date || Choices.Time ? kClockBoxCaption
                         : barcodeCapabilities() & kSpecialCaption ? kPrinterBoxCaption
                                                                   : kCounterBoxCaption;
  ChangeProperty();
  CounterPreviewSetup();
}

void TBarcodeWizardModel::CBHWIncrementClicked() {
  TVariablePageControls& c = Controls;
  const bool printer = c.HWIncrement != 0;
  // The computer's clock can always be offset; the printer's needs kClockDateOffsets, which
  // governs the time steps as well.
  const bool offsets = !printer || (clockCapabilities() & kClockDateOffsets);
  c.DateStepsShown = Choices.Date && offsets;
  c.TimeStepsShown = Choices.Time && offsets;
  if (GetCurrentPage() == DateTimePage) {
    TComboBoxData& list = printer ? c.PrinterClockFormats : c.ComputerClockFormats;
    // The lists need not share pictures, so the newly shown one starts at its first entry, or at
    // -1 when empty.
    list.Selection = list.GetCount() > 0 ? 0 : -1;
    c.PrinterClockListShown = printer;
  }
  LastClockFormat = ChosenClockFormat();
  ClockPreviewSetup();
}

void TBarcodeWizardModel::LFAddClicked() {
  const TComboBoxData& objects = Controls.Objects;
  if (!objects.HasSelection())
    return;
  TLabel& label = *GetObject().GetLabel();
  if (TVar* chosen = FindVariable(objects.GetSelItemData())) {
    // A variable whose HWIncrement(label) is true must stand alone. Into an empty list it is
    // accepted; after that any further variable is refused, because the loop finds it listed.
    bool refused = chosen->HWIncrement(label) && Controls.Joined.GetCount() > 0;
    for (const std::int32_t id : Controls.Joined.ItemDatas)
      if (const TVar* listed = FindVariable(id); listed && listed->HWIncrement(label))
        refused = true;
    if (refused) {
      ErrorHandler(kJoinedPrinterCounter, Owner);
      return;
    }
  }
  // Duplicates are recognised by their shown text, not by ID, and are dropped without a message.
  for (const QString& listed : Controls.Joined.Strings)
    if (listed == objects.GetSelString())
      return;
  Controls.Joined.AddString(objects.GetSelString(), objects.GetSelItemData());
  CBLObjectsSelChange();
}
