// The printer binding of a label record: written with the label, and on load the label's printer
// object bound to a printer of this computer with its DEVMODE rebuilt from the stored one.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "core/TXY.h"
#include "label/LabelDialogs.h"
#include "label/RollPaper.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"
#include "printer/TVoraPrinter.h"

#include <QScopeGuard>

#include <cstring>
#include <optional>

namespace {

constexpr int kDriverNameSize = 9;
constexpr int kDeviceNameSize = 255;
constexpr int kPortNameSize = 64;
constexpr int kPrinterDriverStream = 34;
// A stored DEVMODE holds at most a public part and a private part of 16-bit sizes each.
constexpr int kMaxStoredDevMode = 2 * 0xFFFF;

QString ReadName(TIO& io, int size) {
  std::vector<char> buffer(static_cast<size_t>(size), '\0');
  io.Read(buffer.data(), size);
  return CodePages::toWide(QByteArray(buffer.data()));
}

void WriteName(TIO& io, const QString& name, int size, const char* key) {
  const QByteArray narrow = CodePages::toNarrow(name).left(size - 1);
  io.Write(narrow.constData(), key, 0);
}

// The public part of stored DEVMODE bytes (at least 156), read as a DEVMODE of its own.
DevMode PublicPart(const QByteArray& stored) {
  QByteArray head = stored.left(DevMode::kPublicSize);
  const uint16_t publicSize = DevMode::kPublicSize;
  std::memcpy(head.data() + DevMode::kSize, &publicSize, 2);
  std::memset(head.data() + DevMode::kDriverExtra, 0, 2);
  return *DevMode::fromBytes(head);
}

struct StoredPaper {
  bool present = false;
  int orientation = 0;
  int code = 0;
};

StoredPaper PaperOf(const QByteArray& stored) {
  if (stored.size() < DevMode::kPublicSize)
    return {};
  const DevMode head = PublicPart(stored);
  return {true, head.orientation(), head.paperSize()};
}

// What the steps of a load's binding hand on.
struct PrinterOnLoad {
  // The printer the file or the override names, then the one chosen; the printer driver the file
  // was made with (the select-printer dialog shows it).
  QString device;
  QString printerDriver;
  // The printer is another than the file's; the stored DEVMODE may still be taken whole; the
  // paper's orientation; for a replaced printer the default printer's DEVMODE stands in.
  bool replaced = false;
  bool keepStored = true;
  bool landscape = false;
  bool useDefault = true;
};

// The DEVMODE the file stores, or a linked stock's in its place.
struct StoredDevMode {
  QByteArray bytes;
  // None for bytes whose own sizes do not fit the block.
  std::optional<DevMode> devMode;
  StoredPaper paper;
};

QString ReadPrinterDriverName(TIO& io) {
  QString name;
  try {
    io.SetCurrentStream(kPrinterDriverStream);
    name = ReadName(io, kDeviceNameSize);
  } catch (const TIOError&) {
    // a file without the printer driver name
  }
  io.ResetCurrentStream();
  return name;
}

// The names the file stores; a linked stock's printer names stand in for them.
PrinterOnLoad ReadStoredPrinter(TLabelPrivate& d, TIO& io) {
  if (d.Version >= 2)
    io.Read(d.bNotDefined);
  if (d.Version >= 8)
    io.Read(d.CurrUnit);
  QByteArray driver = CodePages::toNarrow(ReadName(io, kDriverNameSize));
  const QString device = ReadName(io, kDeviceNameSize);
  QByteArray port = CodePages::toNarrow(ReadName(io, kPortNameSize));
  PrinterOnLoad load;
  if (!d.bTextForm && io.HasInStream(kPrinterDriverStream))
    load.printerDriver = ReadPrinterDriverName(io);
  d.SavedPrinterName = device;
  QByteArray stockDevice = CodePages::toNarrow(device);
  d.StockLink.TakeStockPrinterNames(driver, stockDevice, port);
  load.device = CodePages::toWide(stockDevice);
  return load;
}

// The override, or the stored printer as this computer lists it; the default printer in place of
// a listed one without a DEVMODE. False for an installed printer whose list entry is unusable
// (reported).
bool ChoosePrinter(TLabelPrivate& d, PrinterOnLoad& load, const QString& printerOverride) {
  if (!printerOverride.isEmpty() && printerOverride != load.device) {
    load.device = printerOverride;
    load.replaced = true;
    load.useDefault = false;
  }
  QString listed;
  const bool usable = CheckCXPrinter(load.device, 0, listed);
  if (usable)
    load.device = listed;
  // A label made to be opened is bound to no printer yet: unless the file's own printer is bound
  // now, the binding starts from the default printer, as any other label's does.
  if ((!usable || d.bNotDefined) && d.Printer.GetSetup().GetDeviceName().isEmpty())
    d.bindDefaultPrinter();
  bool installed = true;
  if (!d.Settings.bUseDefaultPrinter && !d.bNotDefined && !usable) {
    try {
      d.Printer.SetVoraPrinter(load.device);
      // Installed, but its list entry is unusable.
      d.bNoDocOpenError = true;
      ErrorHandler(TLabel::kPrinterEntryUnusable, d.ParentWindow);
      return false;
    } catch (const TXOwl&) {
      installed = false;
    }
  }
  if (installed && !GetCXDevMode(load.device)) {
    const QString fallback = GetDefaultCXPrinter();
    load.replaced = load.replaced || fallback != load.device;
    load.device = fallback;
  }
  return true;
}

// The chosen printer cannot be set up: the user chooses another. With no one to ask, the default
// printer stands in for the layout only: the label keeps asking for its own printer, and its print
// is refused until one is chosen. False when the load ends.
bool BindInPlaceOfChosen(TLabelPrivate& d, PrinterOnLoad& load) {
  if (!bSilentError) {
    load.useDefault = false;
    LabelDialogs* dialogs = InstalledLabelDialogs();
    if (!dialogs || !dialogs->SelectPrinter(load.device, load.printerDriver)) {
      d.bNoDocOpenError = true;
      return false;
    }
  }
  QString missing;
  if (load.useDefault) {
    missing = load.device;
    load.device = GetDefaultCXPrinter();
  }
  try {
    d.Printer.SetVoraPrinter(load.device);
  } catch (const TXOwl&) {
    return false;
  }
  if (!missing.isEmpty()) {
    WriteLog("...printer %s is not installed: %s stands in\r\n", missing.toUtf8().constData(),
             load.device.toUtf8().constData());
    d.MissingPrinter = missing;
    d.MissingPrinterStandIn = d.Printer.GetSetup().GetDeviceName();
  }
  load.replaced = true;
  load.keepStored = false;
  d.q().SetDirty();
  return true;
}

// Binds the printer object to the chosen printer, or the default printer for a label that uses it
// (a label made to be opened keeps its printer out of VORA mode). False when the load ends.
bool BindPrinter(TLabelPrivate& d, PrinterOnLoad& load, const QString& printerOverride) {
  if (d.bNotDefined) {
    d.Printer.SetVoraMode(false);
    return true;
  }
  try {
    if (d.Settings.bUseDefaultPrinter && printerOverride.isEmpty()) {
      const QString fallback = GetDefaultCXPrinter();
      d.Printer.SetVoraPrinter(fallback);
      load.replaced = load.replaced || fallback != load.device;
    } else {
      d.Printer.SetVoraPrinter(load.device);
    }
  } catch (const TXOwl&) {
    if (!BindInPlaceOfChosen(d, load))
      return false;
  }
  const TPrintSetup& setup = d.Printer.GetSetup();
  if (setup.Error != 0 || !setup.GetDevMode()) {
    d.bNoDocOpenError = true;
    ErrorHandler(TLabelPrivate::kPrinterSetupFailed, d.ParentWindow);
    return false;
  }
  return true;
}

// The settings' paper into the printer's DEVMODE; a form name goes with its paper: another paper
// takes the printer's name of it, or none.
void TakeSettingsPaper(DevMode& devMode, const TLabelPrivate& d, bool turned) {
  const TLabelSettings& s = d.Settings;
  if (devMode.paperSize() != s.PaperFormat) {
    devMode.setPaperSize(s.PaperFormat);
    devMode.setFormName(CodePages::toWide(TLabelSettings::GetFormName(d.Printer.GetSetup().GetDeviceName(), devMode)));
  }
  devMode.setPaperLength((turned ? s.PaperSizeX : s.PaperSizeY) / 10);
  devMode.setPaperWidth((turned ? s.PaperSizeY : s.PaperSizeX) / 10);
}

// The settings' print quality, and with a positive one the label's Y resolution. A print quality of
// 0 names none: the printer's own stays.
void TakeSettingsQuality(DevMode& devMode, const TLabelPrivate& d) {
  if (d.Settings.PrintQuality != 0)
    devMode.setPrintQuality(d.Settings.PrintQuality);
  if (d.Settings.PrintQuality > 0)
    devMode.setYResolution(d.ResY);
}

// The settings' paper as the DEVMODE names it, turned as TakeSettingsPaper turns it.
void TakePaperIntoSettings(TLabelSettings& s, const DevMode& devMode) {
  const bool turned = devMode.orientation() == DevMode::DMORIENT_LANDSCAPE;
  s.PaperFormat = devMode.paperSize();
  s.PaperSizeX = (turned ? devMode.paperLength() : devMode.paperWidth()) * 10;
  s.PaperSizeY = (turned ? devMode.paperWidth() : devMode.paperLength()) * 10;
}

// The text form and files before version 3 store no DEVMODE: the printer's takes the settings'
// print quality on any printer, as a label file's does, and their paper unless the printer is
// another than the file's. There the settings take the printer's paper, as its binding will: saved
// with that DEVMODE, the label opens on it again.
void TakeSettingsIntoDevMode(TLabelPrivate& d, const PrinterOnLoad& load) {
  DevMode* current = d.Printer.GetSetup().GetDevMode();
  if (!current)
    return;
  TakeSettingsQuality(*current, d);
  if (load.replaced) {
    TakePaperIntoSettings(d.Settings, *current);
    return;
  }
  TakeSettingsPaper(*current, d, false);
}

// Merging (way C), a linked stock's DEVMODE stands in for the stored one.
StoredDevMode ReadStoredDevMode(TLabelPrivate& d, TIO& io, bool mergeSetting) {
  int storedSize = 0;
  io.Read(storedSize);
  // The size comes from the file: it must fit a DEVMODE before anything is read.
  if (storedSize < 0 || storedSize > kMaxStoredDevMode)
    throw TIOError("the stored DEVMODE size is out of range");
  QByteArray bytes(storedSize, '\0');
  io.Read(static_cast<void*>(bytes.data()), storedSize);
  if (d.Printer.GetSetup().GetDevMode() && d.Settings.bMergeDevMode && mergeSetting) {
    if (std::optional<QByteArray> stockDevMode = d.StockLink.TakeStockDevMode())
      bytes = *stockDevMode;
  }
  return {bytes, DevMode::fromBytes(bytes), PaperOf(bytes)};
}

// Way A: the file gives only orientation and paper; the print quality is the settings', as in the
// text form, so that the label saved with it reads the same again.
void TakeStoredPaper(TLabelPrivate& d, PrinterOnLoad& load, const StoredPaper& paper, bool refused) {
  DevMode* current = d.Printer.GetSetup().GetDevMode();
  if (paper.present) {
    load.landscape = paper.orientation == DevMode::DMORIENT_LANDSCAPE;
    current->setOrientation(paper.orientation);
  }
  if (refused) {
    load.replaced = true;
    d.q().RequestCustomSize(TLabel::kCustomToStandard);
  } else {
    DevMode copy = *current;
    TakeSettingsQuality(copy, d);
    TakeSettingsPaper(copy, d, load.landscape);
    d.Printer.MergeDevMode(copy, DeskTop.bDevModeVersionMerge);
    current = d.Printer.GetSetup().GetDevMode();
    if (current->paperSize() == 256 && current->paperLength() == 0 && current->paperWidth() == 0) {
      load.replaced = true;
      d.q().RequestCustomSize(TLabel::kCustomToStandard);
    } else {
      load.replaced = false;
      if (d.Settings.bSheetLayout && d.isCustomPaper(current->paperSize()) && !d.isCustomPaper(paper.code))
        d.q().RequestCustomSize(TLabel::kStandardToCustom);
    }
  }
  load.keepStored = false;
}

// Way B: the stored DEVMODE taken whole while it has the printer's size and the printer was not
// chosen anew; else its orientation and the settings' paper.
void TakeStoredWhole(TLabelPrivate& d, PrinterOnLoad& load, const StoredDevMode& stored, bool sameSize) {
  if (stored.devMode && sameSize && load.keepStored)
    return;
  DevMode* current = d.Printer.GetSetup().GetDevMode();
  if (stored.paper.present) {
    load.landscape = stored.paper.orientation == DevMode::DMORIENT_LANDSCAPE;
    current->setOrientation(stored.paper.orientation);
  }
  TakeSettingsPaper(*current, d, load.landscape);
  load.keepStored = false;
}

// Way C: the stored DEVMODE merged into the printer's.
void MergeStored(TLabelPrivate& d, PrinterOnLoad& load, DevMode& merged, bool sameSize, bool refused) {
  const TLabelSettings& s = d.Settings;
  DevMode* current = d.Printer.GetSetup().GetDevMode();
  if (refused) {
    load.replaced = true;
    d.q().RequestCustomSize(TLabel::kCustomToStandard);
    current->setOrientation(merged.orientation());
    // The default printer's DEVMODE lent below keeps the stored orientation too.
    load.landscape = merged.orientation() == DevMode::DMORIENT_LANDSCAPE;
  } else {
    const bool turned = merged.orientation() == DevMode::DMORIENT_LANDSCAPE;
    if (merged.paperWidth() == 0)
      merged.setPaperWidth((turned ? s.PaperSizeY : s.PaperSizeX) / 10);
    if (merged.paperLength() == 0)
      merged.setPaperLength((turned ? s.PaperSizeX : s.PaperSizeY) / 10);
    if (!s.bUseDefaultPrinter || load.replaced) {
      d.Printer.MergeDevMode(merged, DeskTop.bDevModeVersionMerge);
      current = d.Printer.GetSetup().GetDevMode();
    }
    const bool asSettings = turned ? merged.paperWidth() == s.PaperSizeY / 10 && merged.paperLength() == s.PaperSizeX / 10
                                   : merged.paperWidth() == s.PaperSizeX / 10 && merged.paperLength() == s.PaperSizeY / 10;
    if (sameSize && asSettings && current->paperSize() == merged.paperSize() &&
        (current->paperWidth() != merged.paperWidth() || current->paperLength() != merged.paperLength())) {
      current->setPaperWidth(merged.paperWidth());
      current->setPaperLength(merged.paperLength());
    }
    load.replaced = false;
  }
  if (s.bSheetLayout) {
    const bool formless = !(current->fields() & DevMode::DM_FORMNAME) || DeskTop.bCheckPrinterForms;
    if (formless && merged.paperSize() < 256) {
      if (const int form = TLabelSettings::FindCorrectForm(d.Printer.GetSetup().GetDeviceName(), *current))
        current->setPaperSize(form);
    }
    if (d.isCustomPaper(current->paperSize()) && !d.isCustomPaper(merged.paperSize()))
      d.q().RequestCustomSize(TLabel::kStandardToCustom);
  }
  load.keepStored = false;
}

// The printer's DEVMODE rebuilt from the stored one, in the way the label's settings and the
// desktop's merge setting choose.
void RebuildDevMode(TLabelPrivate& d, PrinterOnLoad& load, StoredDevMode& stored, int currentSize, bool mergeSetting) {
  const bool sameSize = stored.bytes.size() == currentSize;
  const bool refused = d.isCustomPaper(stored.paper.code) && !d.Printer.AllowCustomSize();
  if (!d.Printer.GetSetup().GetDevMode())
    load.keepStored = false;
  else if (!d.Settings.bMergeDevMode)
    TakeStoredPaper(d, load, stored.paper, refused);
  else if (!mergeSetting)
    TakeStoredWhole(d, load, stored, sameSize);
  else if (stored.devMode)
    MergeStored(d, load, *stored.devMode, sameSize, refused);
  else  // way C with stored bytes that are no DEVMODE: the printer's own stays
    load.keepStored = false;
}

// The stored DEVMODE kept whole, or for a printer chosen in place of the file's the default
// printer's lent, turned as the paper; with no default printer the printer object keeps what it has.
void KeepDevMode(TLabelPrivate& d, const PrinterOnLoad& load, std::optional<DevMode>& stored) {
  if (load.keepStored && stored) {
    d.Printer.GetSetup().SetDevMode(&*stored);
    return;
  }
  if (!load.replaced || !load.useDefault)
    return;
  TVoraPrinter fresh;
  try {
    fresh.GetDefaultPrinter();
  } catch (const TXOwl&) {
    return;
  }
  if (DevMode* lent = fresh.GetSetup().GetDevMode()) {
    lent->setOrientation(load.landscape ? DevMode::DMORIENT_LANDSCAPE : DevMode::DMORIENT_PORTRAIT);
    const TPrintSetup& names = fresh.GetSetup();
    d.Printer.GetSetup().SetDevNames(names.GetDriverName(), names.GetDeviceName(), names.GetOutputName());
    d.Printer.GetSetup().SetDevMode(lent);
  }
}

}  // namespace

void TLabel::SavePrinterBinding(TIO& io) {
  const TPrintSetup& setup = d->Printer.GetSetup();
  io.Write(d->bNotDefined, "NotDefined");
  io.Write(d->CurrUnit, "CurrUnit");
  WriteName(io, setup.GetDriverName(), kDriverNameSize, "Driver");
  WriteName(io, setup.GetDeviceName(), kDeviceNameSize, "Device");
  WriteName(io, setup.GetOutputName(), kPortNameSize, "Port");
  if (!d->bTextForm) {
    const TCXPrinterInfo* entry = GetCXPrinterInfo(setup.GetDeviceName());
    io.SetCurrentStream(kPrinterDriverStream);
    WriteName(io, entry ? entry->DriverName : QString(), kDeviceNameSize, "PrinterDriver");
    io.ResetCurrentStream();
  }
  io.Write(d->ResX, "ResX");
  io.Write(d->ResY, "ResY");
  if (d->bTextForm)
    return;
  const DevMode* devMode = setup.GetDevMode();
  const int size = devMode ? devMode->end() : 0;
  io.Write(size, "DevModeSize");
  // No block at all for no DEVMODE: the load reads none, and an empty one would stand in the way
  // of the next value.
  if (size > 0)
    io.Write(static_cast<const void*>(devMode->data()), size, "DevMode");
}

bool TLabel::LoadPrinterBinding(TIO& io, const QString& printerOverride) {
  d->bNoDocOpenError = false;
  d->MissingPrinter.clear();
  // Every failure, thrown or answered, removes the temporary stock files; a load that goes on
  // leaves them to the later stock steps.
  auto removeStockFiles = qScopeGuard([this] { d->StockLink.RemoveTempStockFiles(); });
  PrinterOnLoad load = ReadStoredPrinter(*d, io);
  if (!ChoosePrinter(*d, load, printerOverride))
    return false;
  int resX = 0, resY = 0;
  io.Read(resX);
  io.Read(resY);
  if (resX > TXY::kFinestResolution || resY > TXY::kFinestResolution)
    throw TIOError("the label's printer resolution is out of range");
  if (resX > 0 && resY > 0)
    SetRes(resX, resY);
  if (!BindPrinter(*d, load, printerOverride))
    return false;
  if (d->bTextForm || d->Version < 3) {
    TakeSettingsIntoDevMode(*d, load);
  } else {
    const DevMode* current = d->Printer.GetSetup().GetDevMode();
    const int currentSize = current ? current->end() : 0;
    const bool mergeSetting = DeskTop.bMergeDevMode && !d->bNotDefined;
    StoredDevMode stored = ReadStoredDevMode(*d, io, mergeSetting);
    RebuildDevMode(*d, load, stored, currentSize, mergeSetting);
    KeepDevMode(*d, load, stored.devMode);
  }
  PageFollowsLabelOnRoll(*this);
  removeStockFiles.dismiss();
  return true;
}

bool TLabel::IsLoadErrorReported() const { return d->bNoDocOpenError; }

const QString& TLabel::GetSavedPrinterName() const { return d->SavedPrinterName; }

int TLabel::GetCurrUnit() const { return d->CurrUnit; }

bool TLabel::IsLoadingLabel() const { return d->bLoadingLabel; }

