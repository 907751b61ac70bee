// The printer binding of a label record: written with the label, and on load the label's printer
// object bound to a printer of this computer with its DEVMODE rebuilt from the stored one.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "label/LabelDialogs.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"

#include <QScopeGuard>

#include <cstring>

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
  const bool binary = !d->bTextForm;
  if (d->Version >= 2)
    io.Read(d->bNotDefined);
  if (d->Version >= 8)
    io.Read(d->CurrUnit);
  QByteArray driver = CodePages::toNarrow(ReadName(io, kDriverNameSize));
  QString device = ReadName(io, kDeviceNameSize);
  QByteArray port = CodePages::toNarrow(ReadName(io, kPortNameSize));
  QString printerDriver;
  if (binary && io.HasInStream(kPrinterDriverStream)) {
    try {
      io.SetCurrentStream(kPrinterDriverStream);
      printerDriver = ReadName(io, kDeviceNameSize);
    } catch (const TIOError&) {
      // a file without the printer driver name
    }
    io.ResetCurrentStream();
  }
  d->SavedPrinterName = device;
  QByteArray stockDevice = CodePages::toNarrow(device);
  d->StockLink.TakeStockPrinterNames(driver, stockDevice, port);
  device = CodePages::toWide(stockDevice);

  // Choosing the printer.
  bool replaced = false, keepStored = true, landscape = false, useDefault = true, ok = true;
  if (!printerOverride.isEmpty() && printerOverride != device) {
    device = printerOverride;
    replaced = true;
    useDefault = false;
  }
  QString listed;
  const bool usable = CheckCXPrinter(device, 0, listed);
  if (usable)
    device = listed;
  // A label made to be opened is bound to no printer yet: unless the file's own printer is bound
  // now, the binding starts from the default printer, as any other label's does.
  if ((!usable || d->bNotDefined) && d->Printer.GetSetup().GetDeviceName().isEmpty())
    d->bindDefaultPrinter();
  if (!d->Settings.bUseDefaultPrinter && !d->bNotDefined && !usable) {
    try {
      d->Printer.SetVoraPrinter(device);
      // Installed, but its list entry is unusable.
      d->bNoDocOpenError = true;
      ErrorHandler(kPrinterEntryUnusable, d->ParentWindow);
      return false;
    } catch (const TXOwl&) {
      ok = false;
    }
  }
  if (ok && !GetCXDevMode(device)) {
    const QString fallback = GetDefaultCXPrinter();
    replaced = replaced || fallback != device;
    device = fallback;
  }
  int resX = 0, resY = 0;
  io.Read(resX);
  io.Read(resY);
  if (resX > 0 && resY > 0)
    SetRes(resX, resY);

  if (d->bNotDefined) {
    d->Printer.SetVoraMode(false);
  } else {
    try {
      if (d->Settings.bUseDefaultPrinter && printerOverride.isEmpty()) {
        const QString fallback = GetDefaultCXPrinter();
        d->Printer.SetVoraPrinter(fallback);
        replaced = replaced || fallback != device;
      } else {
        d->Printer.SetVoraPrinter(device);
      }
    } catch (const TXOwl&) {
      if (!bSilentError) {
        useDefault = false;
        LabelDialogs* dialogs = InstalledLabelDialogs();
        if (!dialogs || !dialogs->SelectPrinter(device, printerDriver)) {
          d->bNoDocOpenError = true;
          return false;
        }
      }
      // With no one to ask, the default printer stands in for the layout only: the label keeps
      // asking for its own printer, and its print is refused until one is chosen.
      QString missing;
      if (useDefault) {
        missing = device;
        device = GetDefaultCXPrinter();
      }
      try {
        d->Printer.SetVoraPrinter(device);
      } catch (const TXOwl&) {
        return false;
      }
      if (!missing.isEmpty()) {
        WriteLog("...printer %s is not installed: %s stands in\r\n", missing.toUtf8().constData(),
                 device.toUtf8().constData());
        d->MissingPrinter = missing;
        d->MissingPrinterStandIn = d->Printer.GetSetup().GetDeviceName();
      }
      replaced = true;
      keepStored = false;
      SetDirty();
    }
    const TPrintSetup& setup = d->Printer.GetSetup();
    if (setup.Error != 0 || !setup.GetDevMode()) {
      d->bNoDocOpenError = true;
      ErrorHandler(TLabelPrivate::kPrinterSetupFailed, d->ParentWindow);
      return false;
    }
  }

  // Rebuilding the DEVMODE.
  DevMode* current = d->Printer.GetSetup().GetDevMode();
  const TLabelSettings& s = d->Settings;
  const auto takeSettingsPaper = [&](DevMode& devMode, bool turned) {
    devMode.setPaperSize(s.PaperFormat);
    devMode.setPaperLength((turned ? s.PaperSizeX : s.PaperSizeY) / 10);
    devMode.setPaperWidth((turned ? s.PaperSizeY : s.PaperSizeX) / 10);
  };
  if (!binary || d->Version < 3) {
    if (!replaced && current) {
      current->setPrintQuality(s.PrintQuality);
      if (s.PrintQuality > 0)
        current->setYResolution(d->ResY);
      takeSettingsPaper(*current, false);
    }
    removeStockFiles.dismiss();
    return true;
  }
  const int currentSize = current ? current->end() : 0;
  int storedSize = 0;
  io.Read(storedSize);
  // The size comes from the file: it must fit a DEVMODE before anything is read.
  if (storedSize < 0 || storedSize > kMaxStoredDevMode)
    throw TIOError("the stored DEVMODE size is out of range");
  QByteArray storedBytes(storedSize, '\0');
  io.Read(static_cast<void*>(storedBytes.data()), storedSize);
  const bool mergeSetting = DeskTop.bMergeDevMode && !d->bNotDefined;
  // Merging (way C), a linked stock's DEVMODE stands in for the stored one.
  if (current && s.bMergeDevMode && mergeSetting) {
    if (std::optional<QByteArray> stockDevMode = d->StockLink.TakeStockDevMode()) {
      storedBytes = *stockDevMode;
      storedSize = static_cast<int>(storedBytes.size());
    }
  }
  // Stored bytes whose own sizes do not fit the block are not taken as a DEVMODE.
  std::optional<DevMode> stored = DevMode::fromBytes(storedBytes);
  const StoredPaper paper = PaperOf(storedBytes);
  const bool refused = d->isCustomPaper(paper.code) && !d->Printer.AllowCustomSize();
  const bool wholeStored = stored && storedSize == currentSize && keepStored;

  if (!current) {
    keepStored = false;
  } else if (!s.bMergeDevMode) {
    // Way A: the file gives only orientation and paper.
    if (paper.present) {
      landscape = paper.orientation == DevMode::DMORIENT_LANDSCAPE;
      current->setOrientation(paper.orientation);
    }
    if (refused) {
      replaced = true;
      RequestCustomSize(kCustomToStandard);
    } else {
      DevMode copy = *current;
      takeSettingsPaper(copy, landscape);
      d->Printer.MergeDevMode(copy, DeskTop.bDevModeVersionMerge);
      current = d->Printer.GetSetup().GetDevMode();
      if (current->paperSize() == 256 && current->paperLength() == 0 && current->paperWidth() == 0) {
        replaced = true;
        RequestCustomSize(kCustomToStandard);
      } else {
        replaced = false;
        if (s.bSheetLayout && d->isCustomPaper(current->paperSize()) && !d->isCustomPaper(paper.code))
          RequestCustomSize(kStandardToCustom);
      }
    }
    keepStored = false;
  } else if (!mergeSetting) {
    // Way B: the stored DEVMODE taken whole while it has the printer's size and the printer was
    // not chosen anew; else its orientation and the settings' paper.
    if (!wholeStored) {
      if (paper.present) {
        landscape = paper.orientation == DevMode::DMORIENT_LANDSCAPE;
        current->setOrientation(paper.orientation);
      }
      takeSettingsPaper(*current, landscape);
      keepStored = false;
    }
  } else if (stored) {
    // Way C: the stored DEVMODE merged into the printer's.
    DevMode& merged = *stored;
    if (refused) {
      replaced = true;
      RequestCustomSize(kCustomToStandard);
      current->setOrientation(merged.orientation());
      // The default printer's DEVMODE lent below keeps the stored orientation too.
      landscape = merged.orientation() == DevMode::DMORIENT_LANDSCAPE;
    } else {
      const bool turned = merged.orientation() == DevMode::DMORIENT_LANDSCAPE;
      if (merged.paperWidth() == 0)
        merged.setPaperWidth((turned ? s.PaperSizeY : s.PaperSizeX) / 10);
      if (merged.paperLength() == 0)
        merged.setPaperLength((turned ? s.PaperSizeX : s.PaperSizeY) / 10);
      if (!s.bUseDefaultPrinter || replaced) {
        d->Printer.MergeDevMode(merged, DeskTop.bDevModeVersionMerge);
        current = d->Printer.GetSetup().GetDevMode();
      }
      const bool asSettings = turned ? merged.paperWidth() == s.PaperSizeY / 10 && merged.paperLength() == s.PaperSizeX / 10
                                     : merged.paperWidth() == s.PaperSizeX / 10 && merged.paperLength() == s.PaperSizeY / 10;
      if (storedSize == currentSize && asSettings && current->paperSize() == merged.paperSize() &&
          (current->paperWidth() != merged.paperWidth() || current->paperLength() != merged.paperLength())) {
        current->setPaperWidth(merged.paperWidth());
        current->setPaperLength(merged.paperLength());
      }
      replaced = false;
    }
    if (s.bSheetLayout) {
      const bool formless = !(current->fields() & DevMode::DM_FORMNAME) || DeskTop.bCheckPrinterForms;
      if (formless && merged.paperSize() < 256) {
        if (const int form = TLabelSettings::FindCorrectForm(d->Printer.GetSetup().GetDeviceName(), *current))
          current->setPaperSize(form);
      }
      if (d->isCustomPaper(current->paperSize()) && !d->isCustomPaper(merged.paperSize()))
        RequestCustomSize(kStandardToCustom);
    }
    keepStored = false;
  } else {
    // Way C with stored bytes that are no DEVMODE: the printer's own stays.
    keepStored = false;
  }

  if (keepStored && stored) {
    d->Printer.GetSetup().SetDevMode(&*stored);
  } else if (replaced && useDefault) {
    TVoraPrinter fresh;
    try {
      fresh.GetDefaultPrinter();
    } catch (const TXOwl&) {
      removeStockFiles.dismiss();
      return true;  // no default printer: the printer object keeps what it has
    }
    if (DevMode* lent = fresh.GetSetup().GetDevMode()) {
      lent->setOrientation(landscape ? DevMode::DMORIENT_LANDSCAPE : DevMode::DMORIENT_PORTRAIT);
      const TPrintSetup& names = fresh.GetSetup();
      d->Printer.GetSetup().SetDevNames(names.GetDriverName(), names.GetDeviceName(), names.GetOutputName());
      d->Printer.GetSetup().SetDevMode(lent);
    }
  }
  removeStockFiles.dismiss();
  return true;
}

bool TLabel::IsLoadErrorReported() const { return d->bNoDocOpenError; }

const QString& TLabel::GetSavedPrinterName() const { return d->SavedPrinterName; }

int TLabel::GetCurrUnit() const { return d->CurrUnit; }

bool TLabel::IsLoadingLabel() const { return d->bLoadingLabel; }

