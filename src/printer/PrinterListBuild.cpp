// The build of the installed-printer list with its checks: the black list and the marker file,
// the device-context and DEVMODE tests, the media-layout printers, and the choice of the default.
#include "printer/InstalledPrinters.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "core/TVoraProfile.h"
#include "outside/vprint/VPrinterDefaults.h"
#include "platform/Folders.h"
#include "platform/PrinterDriver.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "printer/PrinterBlackList.h"
#include "printer/TKestraWrapper.h"
#include "printer/TVoraPrinter.h"

#include <QSet>

#include <cstdlib>

namespace {
constexpr int kNoUsablePrinter = 1282;
constexpr int kDefaultPrinterChanged = 1283;
constexpr int kDefaultPrinterBlackListed = 1303;
const char* const kDriverProblemCaption = "Printer Driver Problem";
// The media-layout printers' drivers name themselves in wide text at this DEVMODE offset.
constexpr int kMediaLayoutNameOffset = 160;
constexpr int kMaxMediaLayoutName = 64;
// The process ends with this code when a printer's test fails and the caller asked for it.
constexpr int kFailedPrinterExitCode = 3;

QByteArray Narrow(const QString& text) { return text.toUtf8(); }

int DevModeSize(const PrinterInfo& info) { return info.devMode.size() > 0 ? info.devMode.end() : 0; }

// Printers told about once: the black list's messages come once per printer and process, not on
// every build.
QSet<QString>& ToldPrinters() {
  static QSet<QString> told;
  return told;
}

bool FirstTelling(const QString& printer) {
  if (ToldPrinters().contains(printer))
    return false;
  ToldPrinters().insert(printer);
  return true;
}

void TellDriverProblem(const QString& printer, bool checksOn) {
  if (!FirstTelling(printer))
    return;
  QString text = QStringLiteral("In process of verifying the installed printer drivers, it is determined that the printer "
                                "driver %1 is not Windows compliant driver or is unaccessible. It can cause the system to "
                                "become unstable and will not be used in the application.")
                     .arg(printer);
  if (checksOn)
    text += QStringLiteral("\r\n\r\nNote for administrators: If you will update the printer driver and it will still not be "
                           "accessible, you can safely delete the file %1. This will cause all printer drivers on the "
                           "system will be verified again at next program startup.")
                .arg(PrinterBlackList::ListPath());
  // The error server shows no caption of a message: the title goes first as a line of its own.
  ExtVoraError.AddMessage(TVoraContents(kDriverProblemCaption), TVoraContents(kDriverProblemCaption));
  ExtVoraError.AddMessage(TVoraContents(text), TVoraContents(kDriverProblemCaption));
  ErrorHandler(kErrorWithoutId);
}

// The wide text a media-layout driver keeps in its DEVMODE, read only inside the block.
QString MediaLayoutName(const DevMode& devMode) {
  QString name;
  for (int offset = kMediaLayoutNameOffset; devMode.contains(offset, 2) && name.size() < kMaxMediaLayoutName; offset += 2) {
    const char16_t c = devMode.u16(offset);
    if (c == 0)
      break;
    name += QChar(c);
  }
  return name;
}

// The printers "kestra.ini" of the system folder lets the media-layout library handle.
class SupportedPrinters {
public:
  SupportedPrinters()
      : path_(Narrow(Folders::systemFolder() + QStringLiteral("/kestra.ini"))), profile_("SupportedPrinters", path_.constData()) {}
  bool IsSectionAvailable() { return profile_.GetInt("NumPrinters", 0) >= 1; }
  bool IsPrinterSupported(const QString& driver) {
    const int count = profile_.GetInt("NumPrinters", 0);
    for (int i = 1; i <= count; ++i)
      if (QString::fromUtf8(profile_.GetString(QByteArray("Printer" + QByteArray::number(i)).constData(), "").left(254)) == driver)
        return true;
    return false;
  }

private:
  QByteArray path_;
  TVoraProfile profile_;
};

bool IsMediaLayoutPrinter(const PrinterInfo& info, SupportedPrinters& supported) {
  static const QString kMaker = QStringLiteral("KESTRA");
  if (info.devMode.size() == 0 || !info.driver.startsWith(kMaker))
    return false;
  const QString name = MediaLayoutName(info.devMode);
  if (!name.startsWith(kMaker) || !supported.IsSectionAvailable() || !supported.IsPrinterSupported(info.driver) ||
      name != info.driver)
    return false;
  try {
    TKestraLibrary::Instance().InitializeModule(info.name);
    TKestraWrapper wrapper;
    wrapper.DeleteDC(wrapper.CreateDCA(info.name, &info.devMode));
    wrapper.InitializeCorvaneMediaLayout(info.name);
    return true;
  } catch (const std::exception& error) {
    WriteLog(".......Printer %s has no media layouts: %s\r\n", Narrow(info.name).constData(), error.what());
    return false;
  }
}

// The device-context test: a context for the printer that reports a page. Throws when no context
// can be made; false for a page of no size.
bool DeviceContextWorks(const PrinterInfo& info, int number) {
  WriteLog("........ Going to create DC\r\n");
  WriteLog("........   [%s] [%s] [%s] - DevMode: %s\r\n", "winspool", Narrow(info.name).constData(), Narrow(info.port).constData(),
           info.devMode.size() > 0 ? Narrow(info.devMode.deviceName()).constData() : "NULL");
  TPrintSetup setup;
  setup.SetDevNames(QStringLiteral("winspool"), info.name, info.port);
  setup.SetDevMode(info.devMode.size() > 0 ? &info.devMode : nullptr);
  const std::unique_ptr<TPrintDC> dc = TVoraBasePrinter::CreatePrintDC(setup);
  if (!dc)
    throw std::runtime_error("no device context");
  WriteLog("........ DC Created\r\n");
  int32_t size[2] = {};
  dc->Escape(Escapes::GETPHYSPAGESIZE, 0, nullptr, size);
  if (size[0] == 0 || size[1] == 0) {
    WriteLog(".......Printer %d PhysPageSize is 0! (%s)\r\n", number, Narrow(info.name).constData());
    return false;
  }
  return true;
}
}  // namespace

// One build. Its state lives as long as the build.
class TVoraPrinters::Builder {
public:
  Builder(TVoraPrinters& list, PrinterCheckStatus* status, bool endProcessOnFailure, bool quiet)
      : list_(list), status_(status), endProcess_(endProcessOnFailure), quiet_(quiet), checksOn_(DeskTop.bPrinterCheck) {}

  int Run() {
    list_.entries_.clear();
    list_.builtOn_ = Spooler::generation();
    ReadBlackList();
    WriteLog(".....GetCXPrinterInfo BEGIN\r\n");
    const QList<PrinterInfo> printers = Spooler::EnumPrinters();
    WriteLog("......Need %ld space for printers\r\n", static_cast<long>(printers.size() * sizeof(PrinterInfo)));
    WriteLog("......Got info for %d printers\r\n", static_cast<int>(printers.size()));
    for (int i = 0; i < printers.size(); ++i) {
      // A printer already looked up alone in this generation was checked then: its entry joins.
      std::unique_ptr<TCXPrinterInfo> entry = list_.TakeFound(printers[i].name);
      if (!entry)
        entry = Check(printers[i], i + 1);
      if (entry) {
        entry->ID = static_cast<int>(list_.entries_.size());
        list_.entries_.push_back(std::move(entry));
      }
    }
    list_.found_.clear();
    if (checksOn_ && !blackList_.IsEmpty() && blackList_.DropUnseen())
      blackList_.WriteBlackPrinters();
    const int listed = static_cast<int>(list_.entries_.size());
    if (!ChooseDefault())
      return 0;
    WriteLog(".....GetCXPrinterInfo END\r\n");
    return listed;
  }

  // The entry of the one printer of that name, checked as a whole build checks it; null when no
  // source lists it or it fails. Only the sources that may hold the name are asked, and the
  // system's default printer only when a check needs it.
  std::unique_ptr<TCXPrinterInfo> RunFor(const QString& name) {
    const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(name);
    const std::optional<PrinterInfo> info = handle ? Spooler::GetPrinter(*handle) : std::nullopt;
    if (!info)
      return nullptr;
    ReadBlackList();
    return Check(*info, 1);
  }

private:
  // A printer marked by a check that never ended has broken its driver: it joins the black list.
  void ReadBlackList() {
    const QString marked = blackList_.ReadBlackPrinters(checksOn_);
    if (!marked.isEmpty())
      TellDriverProblem(marked, checksOn_);
  }

  // The system's default printer text, asked for once a build needs it.
  const QString& DefaultText() {
    if (!defaultText_)
      defaultText_ = SystemDefaultPrinterText();
    return *defaultText_;
  }
  QString DefaultName() { return DefaultText().section(QLatin1Char(','), 0, 0); }
  bool IsDefault(const PrinterInfo& info) { return info.name.compare(DefaultName(), Qt::CaseInsensitive) == 0; }

  std::unique_ptr<TCXPrinterInfo> Check(const PrinterInfo& info, int number) {
    auto entry = std::make_unique<TCXPrinterInfo>();
    entry->bMediaLayout = IsMediaLayoutPrinter(info, supported_);
    // The black list first: it is read from a file, the default printer from the spooler.
    if (blackList_.Contains(info.name, info.driver, DevModeSize(info)) && (checksOn_ || IsDefault(info))) {
      if (IsDefault(info) && FirstTelling(info.name))
        ErrorHandler(kDefaultPrinterBlackListed, 0, nullptr, Narrow(info.name).constData());
      return nullptr;
    }
    if (checksOn_) {
      if (status_)
        status_->ShowStatus(QStringLiteral("Checking printer: ") + info.name);
      PrinterBlackList::WriteMarker(info.name, info.driver, DevModeSize(info));
    }
    WriteLog(".......Testing for printer %d (%s):\r\n", number, Narrow(info.name).constData());
    const bool passed = PassesTests(info, number);
    if (passed) {
      entry->Status = checksOn_ ? TCXPrinterInfo::kFullAccess : TCXPrinterInfo::kNotChecked;
      WriteLog(".......Printer %d good: %s\r\n", number, Narrow(info.name).constData());
      Fill(*entry, info);
    }
    if (checksOn_)
      PrinterBlackList::RemoveMarker();
    return passed ? std::move(entry) : nullptr;
  }

  bool PassesTests(const PrinterInfo& info, int number) {
    bool passed = !checksOn_ || TestDeviceContext(info, number);
    WriteLog(".......DC test result: %s\r\n", passed ? "PASS" : "FAILED");
    if (passed && !DeskTop.bNoDevModeCheck)
      passed = TestDevMode(info, number);
    return passed;
  }

  bool TestDeviceContext(const PrinterInfo& info, int number) {
    try {
      return DeviceContextWorks(info, number);
    } catch (const std::exception& error) {
      WriteLog(".......Printer %d DC test failed (%s); %s\r\n", number, Narrow(info.name).constData(), error.what());
      blackList_.Add(info.name, info.driver, DevModeSize(info));
      blackList_.WriteBlackPrinters();
      if (endProcess_) {
        // The marker has done its work: the printer is in the black list.
        PrinterBlackList::RemoveMarker();
        // Nothing else may run: the broken driver may have left the process unsound.
        std::_Exit(kFailedPrinterExitCode);
      }
      WriteLog(".......WARNING: printer has failed, it is possible that subsequent printers of the same driver might fail "
               "because of this!\n");
      return false;
    }
  }

  bool TestDevMode(const PrinterInfo& info, int number) {
    WriteLog(".......DevMode checking for printer %d:\r\n", number);
    if (!checksOn_ || !IsDefault(info))
      return true;
    TVoraPrinter probe;
    if (probe.IsPrinterGood(QStringLiteral("winspool"), info.name, info.port))
      return true;
    WriteLog(".......Printer %d IsPrinterGood = FALSE (%s)\r\n", number, Narrow(info.name).constData());
    WriteLog(".......Printer %d IsPrinterGood failed (%s)\r\n", number, Narrow(info.name).constData());
    blackList_.Add(info.name, info.driver, DevModeSize(info));
    return false;
  }

  static void Fill(TCXPrinterInfo& entry, const PrinterInfo& info) {
    entry.Name = info.name;
    entry.Driver = QStringLiteral("winspool");
    entry.Port = info.port;
    entry.DriverName = info.driver;
    entry.ShareName = info.share;
    entry.ServerName = GetServerName(info.name);
  }

  // Flags the system's default printer (its name exactly, up to the first comma of the default
  // text), else the first usable printer with a DEVMODE, and tells the printer library. False when
  // no printer can be default.
  bool ChooseDefault() {
    TCXPrinterInfo* chosen = nullptr;
    for (const auto& entry : list_.entries_) {
      entry->bDefault = !chosen && !DefaultName().isEmpty() && entry->Name.compare(DefaultName(), Qt::CaseInsensitive) == 0 &&
                        entry->IsUsable() && GetCXDevMode(entry->Name);
      if (entry->bDefault) {
        chosen = entry.get();
        WriteLog(".......Printer %s is now default!\r\n", Narrow(DefaultText()).constData());
      }
    }
    if (!chosen) {
      for (const auto& entry : list_.entries_)
        if (entry->IsUsable() && GetCXDevMode(entry->Name)) {
          chosen = entry.get();
          break;
        }
      if (!chosen) {
        SetVPrinterDefault(QString(), nullptr);
        if (!quiet_)
          ErrorHandler(kNoUsablePrinter);
        return false;
      }
      chosen->bDefault = true;
      if (!quiet_ && !DefaultName().isEmpty() && FirstTelling(QStringLiteral("default:") + chosen->Name))
        ErrorHandler(kDefaultPrinterChanged, 0, nullptr, Narrow(chosen->Name).constData());
    }
    SetVPrinterDefault(chosen->Name, GetCXDevMode(chosen->Name));
    return true;
  }

  TVoraPrinters& list_;
  PrinterCheckStatus* status_;
  bool endProcess_;
  bool quiet_;
  bool checksOn_;
  std::optional<QString> defaultText_;
  PrinterBlackList blackList_;
  SupportedPrinters supported_;
};

int TVoraPrinters::Build(PrinterCheckStatus* status, bool endProcessOnFailure) {
  return Builder(*this, status, endProcessOnFailure, false).Run();
}

int TVoraPrinters::Rebuild() { return Builder(*this, nullptr, false, true).Run(); }

std::unique_ptr<TCXPrinterInfo> TVoraPrinters::FindOne(const QString& name) {
  return Builder(*this, nullptr, false, true).RunFor(name);
}

int GetCXPrinterInfo(PrinterCheckStatus* status, bool endProcessOnFailure) {
  return VoraPrinters.Build(status, endProcessOnFailure);
}

QString GetServerName(const QString& printer) {
  const std::optional<Spooler::Handle> handle = Spooler::OpenPrinter(printer);
  const std::optional<PrinterInfo> info = handle ? Spooler::GetPrinter(*handle) : std::nullopt;
  if (!info)
    return {};
  QString server = info->server;
  while (server.startsWith(QLatin1Char('\\')))
    server.remove(0, 1);
  return server;
}
