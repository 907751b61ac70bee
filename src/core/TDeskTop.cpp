#include "core/TDeskTop.h"

#include "core/FolderUtilities.h"
#include "core/PasswordScrambler.h"
#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/StartUpSteps.h"
#include "core/SystemFolderSeed.h"
#include "core/TRegProfile.h"
#include "core/TVoraProfile.h"
#include "platform/CodePages.h"
#include "platform/FileReplace.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>
#include <vector>

TDeskTop DeskTop;

namespace {

constexpr int kPathLength = 260;
constexpr int kTextLength = 512;
// More import filters than this are taken for a damaged count.
constexpr int kMaxImportFilters = 256;

const char* const kDefaultObjectFiles[] = {"DR.DOB", "DL.DOB", "DE.DOB", "DI.DOB", "DT.DOB",
                                           "DG.DOB", "DB.DOB", "DP.DOB", "DRTF.DOB",
                                           "CURT.DOB"};

const char* const kConfigurationError =
    "Required system component is not accessible. Check the permissions for \"Quendal Shared\" folder "
    "with shared components or reinstall the application.";
const char* const kFormatsError =
    "Can not read the FORMATS.DEF file from the %1 folder. Check the permissions for the folder or "
    "reinstall the application.";

// The registry sections of the preferences and how each is opened.
TRegProfile UserSection(const char* name, bool machineFallback) {
  return TRegProfile(name, true, machineFallback, false, false);
}
TRegProfile MachineSection(const char* name) { return TRegProfile(name, false, false, false, true); }

// Registry texts are narrow, in the ANSI code page.
QString ReadDeskText(TRegProfile& section, const char* name, const QString& defaultValue = {},
                 int length = kTextLength) {
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  section.GetString(name, buffer.data(), static_cast<unsigned>(buffer.size()),
                    CodePages::toNarrow(defaultValue).constData());
  return CodePages::toWide(QByteArrayView(buffer.data()));
}
void WriteDeskText(TRegProfile& section, const char* name, const QString& text) {
  section.WriteString(name, CodePages::toNarrow(text).constData());
}

// "TRUE" or "FALSE" in any case; anything else is false.
bool ReadTrueFalse(TRegProfile& section, const char* name, bool defaultValue) {
  return ReadDeskText(section, name, defaultValue ? "TRUE" : "FALSE").compare("TRUE", Qt::CaseInsensitive) == 0;
}
void WriteTrueFalse(TRegProfile& section, const char* name, bool value) {
  section.WriteString(name, value ? "TRUE" : "FALSE");
}
// Production values are written as the texts "1" and "0" and read as numbers.
void WriteOneZero(TRegProfile& section, const char* name, bool value) {
  section.WriteString(name, value ? "1" : "0");
}
bool ReadFlag(TRegProfile& section, const char* name, bool defaultValue) {
  return section.GetInt(name, defaultValue ? 1 : 0) != 0;
}

// A colour as the decimal text of its Windows value; digits up to the first other character.
TColor ParseColor(const QString& text) {
  quint32 value = 0;
  for (QChar c : text.trimmed()) {
    if (!c.isDigit())
      break;
    value = value * 10 + static_cast<quint32>(c.digitValue());
  }
  return TColor(value);
}
TColor ReadColor(TRegProfile& section, const char* name, const char* defaultValue) {
  return ParseColor(ReadDeskText(section, name, defaultValue));
}

// A decimal text written with "%.3f"; text that is no number gives the default.
double ReadDecimal(TRegProfile& section, const char* name, double defaultValue) {
  const QString text = ReadDeskText(section, name, {}).trimmed();
  bool ok = false;
  const double value = QLocale::c().toDouble(text, &ok);
  if (!text.isEmpty() && !ok)
    WriteLog(".Preference %s is no number: %s\r\n", name, text.toUtf8().constData());
  return ok ? value : defaultValue;
}

QString ReadFolder(TRegProfile& desktop, const char* name, const QString& whenEmpty = {}) {
  const QString folder = ReadDeskText(desktop, name, {}, kPathLength);
  return folder.isEmpty() ? whenEmpty : folder;
}

// A working folder: a value that starts with the documents placeholder becomes the real folder, which
// is made when missing.
QString CheckedFolder(TRegProfile& desktop, const char* name, const QString& whenEmpty = {}) {
  QString folder = ReadFolder(desktop, name, whenEmpty);
  CheckFolder(folder);
  return folder;
}

int LocaleMeasuringUnit() {
  return QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? TUnit::Inch : TUnit::Cm;
}

TColor SystemWindowColor() {
  return TColor::FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

}  // namespace

const char* TDeskTop::DefaultObjectFile(DefaultObjectKind kind) { return kDefaultObjectFiles[kind]; }

int TDeskTop::DefaultObjectBlockSize(DefaultObjectKind kind) {
  return kind == Barcode ? 1024 : kNewDefaultObjectBlockSize;
}

MemoryHandle TDeskTop::DefaultObjectBlock(DefaultObjectKind kind, bool create) {
  if (!defaultObjectBlocks_[kind] && create)
    defaultObjectBlocks_[kind] = MemoryBlock::allocate(kNewDefaultObjectBlockSize);
  return defaultObjectBlocks_[kind];
}

TDeskTop::TDeskTop()
    : gridOffsetX(TUnit::Cm, 0.0, kGridResolution), gridOffsetY(TUnit::Cm, 0.0, kGridResolution),
      gridSizeX(TUnit::Cm, 0.1, kGridResolution), gridSizeY(TUnit::Cm, 0.1, kGridResolution) {}

QString TDeskTop::SystemFile(const QString& name) const { return QDir(sSystemDir).filePath(name); }

bool TDeskTop::IsSnapToGrid() const {
  return bSnapToGrid != QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool TDeskTop::IsSnapToGuidelines() const {
  return bSnapToGuidelines != QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TDeskTop::LoadSetupIni(const QString& path) {
  const TVoraProfile application("APPLICATION", QFile::encodeName(path).constData());
  (void)application;
}

void TDeskTop::Load() {
  TRegProfile desktop = UserSection("DESKTOP", true);
  TRegProfile colors = UserSection("CustomColors", false);
  TRegProfile special = MachineSection("Special");
  TRegProfile production = UserSection("Production", true);

  sSystemDir = ReadFolder(desktop, "System directory", Folders::systemFolder());
  SeedSystemFolder(sSystemDir);
  sLocalSystemDir = ReadFolder(desktop, "Local System directory", sSystemDir);
  sTemplatesDir = ReadFolder(desktop, "TemplatesDirectory");

  WriteLog(".LoadPreferences\r\n");
  LoadPreferences();
  WriteLog(".LoadPreferences OK\r\n");

  nAlignDirection = desktop.GetInt("AlignDirection", 0);
  sTextDelimiters = ReadDeskText(desktop, "Additional Text delimiters");

  const StartUpSteps& steps = ProgramStartUpSteps();
  WriteLog(".Pictures\r\n");
  if (steps.loadDefaultPictures)
    steps.loadDefaultPictures(SystemFile("PICTURES.DEF"));
  LoadCustomColors(colors);
  WriteLog(".Pictures OK\r\n");

  LoadSpecial(special);
  LoadProviders(special);
  LoadProductionViews(production);
  LoadImportFilters();

  WriteLog(".Formats.def\r\n");
  LoadFormats();
  WriteLog(".Formats.def OK\r\n");

  WriteLog(".euro.def\r\n");
  if (steps.loadEuroCurrencies)
    steps.loadEuroCurrencies(SystemFile("EURO.DEF"));
  WriteLog(".euro.def OK\r\n");

  LoadDefaultObjects();
  LoadOther();

  bLoaded = true;
  WriteLog(".GUI\r\n");
  ReloadGUISettings();
  Save(false);
  WriteLog(".Save OK\r\n");
}

void TDeskTop::LoadPreferences() {
  try {
    TRegProfile desktop = UserSection("DESKTOP", true);
    TRegProfile grid = UserSection("GRID", false);
    TRegProfile production = UserSection("Production", true);

    nDefaultZoom = desktop.GetInt("Default Zoom", 1);
    const QString background = ReadDeskText(desktop, "Background");
    bSystemBackground = background.isEmpty();
    clrBackground = bSystemBackground ? SystemWindowColor() : ParseColor(background);
    clrMedia = ReadColor(desktop, "Media", "8454143");
    clrLabel = ReadColor(desktop, "Label", "16777215");
    clrInactive = ReadColor(desktop, "Inactive", "12632256");

    LoadFolders(desktop);

    nCurrentUnit = desktop.GetInt("Current unit", LocaleMeasuringUnit());
    if (nCurrentUnit < 0 || nCurrentUnit >= TUnit::kUnitCount) {
      WriteLog(".Current unit %d out of range\r\n", nCurrentUnit);
      nCurrentUnit = LocaleMeasuringUnit();
    }
    bSavePreview = ReadTrueFalse(desktop, "Save preview", true);
    bPreviewBarcode = ReadTrueFalse(desktop, "Preview barcode", true);
    nBarcodeDefine = std::uint8_t(desktop.GetInt("Barcode define", 0) & 0xFF);
    bPreviewLoad = ReadTrueFalse(desktop, "Preview load", true);
    bPreviewLoadGraphics = ReadTrueFalse(desktop, "Preview load graphics", true);
    bShowPhantomElements = ReadFlag(desktop, "Show phantom elements", false);
    bShowTTFonts = ReadFlag(desktop, "ShowTTFonts", true);
    bShowPrinterFonts = ReadFlag(desktop, "ShowPrinterFonts", true);
    bFontConversion = ReadFlag(desktop, "FontConversion", false);

    bRunLogging = ReadFlag(desktop, "RunLoggingEnabled", false);
    sRunLoggingDir = ReadDeskText(desktop, "RunLoggingDirectory", {}, kPathLength);
    OpenRunLogFromPreferences(bRunLogging, sRunLoggingDir, Folders::stateFolder());
    bDriverLogging = ReadFlag(desktop, "DriverCommunicationLogging", false);
    const QString driverLog = ReadDeskText(desktop, "DriverCommunicationLog", {}, kPathLength);
    if (bDriverLogging && !driverLog.isEmpty()) {
      sDriverLogFile = driverLog;
      DriverLogFileName = driverLog;
    }

    bGridVisible = false;
    LoadGrid(grid);
    LoadProduction(production);
    bEmbedGraphics = ReadFlag(desktop, "Embed Graphics", false);
    bCompressGraphics = ReadFlag(desktop, "Compress Graphics", false);

    WriteLog(".QDMConfig\r\n");
    LoadSharedConfiguration();
    WriteLog(".QDMConfig DONE\r\n");
  } catch (const std::exception& e) {
    WriteLog(".LoadPreferences failed: %s\r\n", e.what());
    throw std::runtime_error(kConfigurationError);
  }
}

void TDeskTop::LoadFolders(TRegProfile& desktop) {
  WriteLog(".CheckFolder...\r\n");
  sLabelsDir = CheckedFolder(desktop, "Labels directory");
  sLastOpenDir = sLastSaveDir = sLabelsDir;
  sFormsDir = CheckedFolder(desktop, "Forms directory");
  sGraphicsDir = CheckedFolder(desktop, "Graphics directory");
  sLastGraphicsDir = sGraphicsDir;
  sGlobalsDir = ReadFolder(desktop, "Globals directory");
  WriteLog(".DONE\r\n");
  WriteLog(".Db\r\n");
  sDatabaseDir = CheckedFolder(desktop, "Database directory", sLabelsDir);
  sLastDatabaseDir = sDatabaseDir;
  WriteLog(".Import\r\n");
  sImportDir = CheckedFolder(desktop, "Import directory", sLabelsDir);
  WriteLog(".Export\r\n");
  sExportDir = CheckedFolder(desktop, "Export directory", sLabelsDir);
  WriteLog(".CheckFolders DONE\r\n");
}

void TDeskTop::LoadGrid(TRegProfile& grid) {
  bSnapToGrid = ReadTrueFalse(grid, "Snap to grid", false);
  bSnapToGuidelines = ReadTrueFalse(grid, "Snap to guidelines", true);
  bGuidelinesVisible = ReadTrueFalse(grid, "Guidelines Visible", true);
  auto gridValue = [this](double value) { return TUnit(nCurrentUnit, value, kGridResolution); };
  auto gridSize = [&](const char* name) {
    const double size = ReadDecimal(grid, name, 0.1);
    return gridValue(size < 0.00001 ? 0.1 : size);
  };
  gridOffsetX = gridValue(ReadDecimal(grid, "X offset", 0.0));
  gridOffsetY = gridValue(ReadDecimal(grid, "Y offset", 0.0));
  gridSizeX = gridSize("X size");
  gridSizeY = gridSize("Y size");
}

void TDeskTop::LoadProduction(TRegProfile& production) {
  bLabelSetupWizard = ReadFlag(production, "LabelSetupWizard", true);
  bDefaultOSE = ReadFlag(production, "Default OSE", true);
  bPrintInvalidElements = ReadFlag(production, "Print invalid elements", true);
  bStandardChecking = ReadFlag(production, "Standard Checking", false);
  bShowCodepages = ReadFlag(production, "Show Codepages", false);
  bRevisionHistory = ReadFlag(production, "Revision History", false);
  bRevisionComments = ReadFlag(production, "Revision History Comments", false);
  bPrinterCheck = !bRealAutomation && ReadFlag(production, "PrinterCheckEnabled", false);
}

void TDeskTop::LoadProductionViews(TRegProfile& production) {
  bViewVariableNames = ReadFlag(production, "View Variable Names", false);
  bViewObjectNames = ReadFlag(production, "View Object Names", false);
  if (!bRealAutomation) {
    nVariableViewMode = production.GetInt("Variable View Mode", 0);
    nLabelViewMode = production.GetInt("Label View Mode", 0);
  }
  bExpandedProgress = ReadFlag(production, "Expanded Progress", false);
  bAdvancedProductionDialog = ReadFlag(production, "Advanced Production Dialog", false);
}

void TDeskTop::LoadCustomColors(TRegProfile& colors) {
  for (int i = 0; i < kCustomColors; ++i)
    aCustomColors[i] = ReadColor(colors, QByteArray("Color" + QByteArray::number(i + 1)).constData(), "0");
}

void TDeskTop::LoadSpecial(TRegProfile& special) {
  bCheckPrinterForms = ReadFlag(special, "CheckPrinterForms", false);
  bSplitJob = ReadFlag(special, "SplitJob", false);
  nSplitCount = special.GetInt("SplitCount", 1);
  bMergeDevMode = ReadFlag(special, "MergeDevMode", true);
  bEnableCopies = ReadFlag(special, "EnableCopies", false);
  bNoDDEWarning = ReadFlag(special, "NoDDEWarning", false);
  bNoPrinterSecurityCheck = ReadFlag(special, "PrinterSecurityCheckDisabled", false);
  bRWOpen = ReadFlag(special, "RWOpen", false);
  bEnableLBTFiles = ReadFlag(special, "EnableLBTFiles", false);
  bNoDevModeCheck = ReadFlag(special, "DisablePrinterDevModeCheck", false);
  bIndianArabicDigits = ReadFlag(special, "IndianArabicDigits", false);
  bKeepConcatLength = ReadFlag(special, "DoNotUpdateConcatenateVariableLength", false);
  bCreateLineMarker = ReadFlag(special, "CreateLineMarker", false);
  nLineThickness = special.GetInt("LineThickness", 300);
  nLineXOffset = special.GetInt("LineXOffset", 1200);
  bReloadPrintInvalid = ReadFlag(special, "ReloadPrintInvalidElementsOption", false);
  bQuietZones = ReadFlag(special, "EnableQuietZonesByDefault", true);
  sPrintTimesLog = ReadDeskText(special, "PrintTimesFileLog", {}, kPathLength);
  sFormOnLabelCreate = ReadDeskText(special, "UseFormOnLabelCreate", {}, kPathLength);
  bRunFormInsteadOfDesign = ReadFlag(special, "RunFormInsteadOfDesign", false);
  bStoreLabelNameForForm = ReadFlag(special, "StoreLabelNameForForm", false);
  sGraphicsCutFolder = ReadDeskText(special, "GraphicsCutFolder", {}, kPathLength);
  bNoRotatedHandling = ReadFlag(special, "DisableHandlingOfRotated", false);
  bDevModeVersionMerge = ReadFlag(special, "DevModeDriverVersionCompatibiltyMerge", false);
  bTableCheck = ReadFlag(special, "TableCheck", false);
  bSystemTables = ReadFlag(special, "SystemTables", true);
  b135Version = ReadFlag(special, "135Version", false);
  bUpdateDateVariable = ReadFlag(special, "UpdateDateVariable", true);
  bAlwaysExportToPocket = ReadFlag(special, "AlwaysEnableExportToPocket", false);
  bDisableLogging = ReadFlag(special, "DisableLogging", false);
  LoadLabelPasswordKey(special);
}

// The key that scrambles label passwords is a machine-wide setting; every installation that shares
// labels must use the same one, so anything unusable keeps the default.
void TDeskTop::LoadLabelPasswordKey(TRegProfile& special) {
  const QByteArray key = special.GetString("LabelPasswordKey", kDefaultLabelPasswordKey);
  if (key.size() < 2) {
    WriteLog(".LabelPasswordKey is too short, the default is used\r\n");
    SetLabelPasswordKey(kDefaultLabelPasswordKey);
    return;
  }
  SetLabelPasswordKey(key.toStdString());
}

void TDeskTop::LoadProviders(TRegProfile& special) {
  WriteLog(".CP\r\n");
  const int count = std::min(special.GetInt("nExtProviders", 0), kMaxProviders);
  for (int n = 1; n <= count; ++n) {
    const QByteArray key = "ExtProviderClass" + QByteArray::number(n);
    const QString className = ReadDeskText(special, key.constData(), "xxxx", 255);
    WriteLog(".CP: %s\r\n", className.toUtf8().constData());
    if (className == "xxxx")
      continue;
    if (const StartUpSteps& steps = ProgramStartUpSteps(); steps.startProvider)
      steps.startProvider(n, className);
  }
  WriteLog(".CP OK\r\n");
}

void TDeskTop::LoadImportFilters() {
  WriteLog(".Filters\r\n");
  TRegProfile import = MachineSection("Import");
  nFilters = import.GetInt("nFilters", 0);
  if (nFilters < 0 || nFilters > kMaxImportFilters) {
    WriteLog(".Filters: count %d out of range\r\n", nFilters);
    nFilters = std::clamp(nFilters, 0, kMaxImportFilters);
  }
  filters.clear();
  filters.reserve(20);
  for (int n = 1; n <= nFilters; ++n)
    filters.append(ReadDeskText(import, QByteArray("Filter" + QByteArray::number(n)).constData()));
}

void TDeskTop::LoadOther() {
  TRegProfile other = MachineSection("OTHER");
  bOEM = ReadFlag(other, "OEM", false);
  bShowCustomExport = ReadFlag(other, "OEMShowCustomExport", false);
  sCustomExportExt = ReadDeskText(other, "OEMCustomExportExtension", "exp");
  if (!bOEM)
    return;
  sOEMLogo = QDir(sSystemDir).filePath(ReadDeskText(other, "OEMLOGO", {}, kPathLength));
  sOEMHttp = ReadDeskText(other, "OEMHTTP");
  sOEMHttpAction = ReadDeskText(other, "OEMHTTPAction");
  sOEMMoreInfo = ReadDeskText(other, "OEMMoreInfoHTTP");
  sOEMTitle = ReadDeskText(other, "OEMTITLE");
  sOEMMail = ReadDeskText(other, "OEMMAIL");
  sOEMAddress = ReadDeskText(other, "OEMADDRESS");
  nOEMTimeOut = other.GetInt("OEMTimeOut", 0);
  sOEMVendorLink = ReadDeskText(other, "OEMVendorSELink");
  sOEMUpgradeText = ReadDeskText(other, "OEMUpgradeText");
  sOEMUpgradeURLLink = ReadDeskText(other, "OEMUpgradeURLLink");
}

void TDeskTop::LoadSharedConfiguration() {
  const QByteArray file = QFile::encodeName(SystemFile("QDMConfig.cfg"));
  auto flag = [&file](const char* section, const char* key) {
    return TVoraProfile(section, file.constData()).GetInt(key, 0) != 0;
  };
  bLogPrintEvents = flag("Events", "LogPrintEvents");
  bLogErrorEvents = flag("Events", "LogErrorEvents");
  bLogWarningEvents = flag("Events", "LogWarningEvents");
  bLogInfoEvents = flag("Events", "LogInfoEvents");
  TVoraProfile log("Log", file.constData());
  int mode = log.GetInt("MSAccessMode", 0);
  if (mode == 0)
    mode = log.GetInt("TextMode", 0);
  bEventLogging = mode == 1;
  bDetailedPrinting = flag("Other", "DetailedPrintingControl");
}

void TDeskTop::LoadFormats() {
  const StartUpSteps& steps = ProgramStartUpSteps();
  if (steps.loadFormats && !steps.loadFormats(SystemFile("FORMATS.DEF")))
    throw std::runtime_error(QString::fromLatin1(kFormatsError).arg(sSystemDir).toStdString());
}

void TDeskTop::LoadDefaultObjects() {
  QFile version(SystemFile("DEFVER.DV"));
  std::int32_t fileVersion = 0;
  if (version.open(QIODevice::ReadOnly) && version.size() >= 4)
    fileVersion = qFromLittleEndian<std::int32_t>(version.read(4).constData());
  version.close();
  if (fileVersion != kDefaultObjectVersion)
    RenewDefaultObjectFiles();
  for (int kind = 0; kind < kDefaultObjectKinds; ++kind) {
    const auto objectKind = static_cast<DefaultObjectKind>(kind);
    defaultObjectBlocks_[kind] = readDefaultObjectFile(objectKind);
  }
}

// The whole record: a record cut at the block size would lose the values written after it. A file
// larger than any default record is refused rather than read in part.
MemoryHandle TDeskTop::readDefaultObjectFile(DefaultObjectKind kind) const {
  QFile file(SystemFile(DefaultObjectFile(kind)));
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    return nullptr;
  if (file.size() > kMaxDefaultObjectFile) {
    WriteLog(".%s is larger than %d bytes and was not read\r\n", DefaultObjectFile(kind), kMaxDefaultObjectFile);
    return nullptr;
  }
  QByteArray block = file.read(kMaxDefaultObjectFile);
  if (block.size() < DefaultObjectBlockSize(kind))
    block.resize(DefaultObjectBlockSize(kind), '\0');
  return MemoryBlock::fromBytes(block);
}

// Default-object files of another version are dropped (the ellipse and rich-text records kept their
// layout) and the version marker is written anew.
void TDeskTop::RenewDefaultObjectFiles() {
  for (DefaultObjectKind kind : {Rectangle, Line, InverseArea, Text, Picture, Barcode, Paragraph})
    QFile::remove(SystemFile(DefaultObjectFile(kind)));
  QByteArray bytes(4, '\0');
  qToLittleEndian<std::int32_t>(kDefaultObjectVersion, bytes.data());
  if (!FileReplace::write(SystemFile("DEFVER.DV"), bytes, nullptr))
    WriteLog(".DEFVER.DV cannot be written in %s\r\n", sSystemDir.toUtf8().constData());
}

void TDeskTop::ReloadGUISettings() {
  TRegProfile gui = UserSection("GUIProfile", true);
  nWizardUsage = static_cast<std::uint32_t>(gui.GetInt("WizardUsage", 935));
  nDialogModes = gui.GetInt("DialogModes", 0);
  bLabelSetupWizard = (nWizardUsage & 0x200) != 0;
}

void TDeskTop::Save(bool language) {
  if (!bLoaded)
    return;
  SaveDesktop();
  SaveGrid();
  if (language)
    SaveLanguage();
  SaveCustomColors();
  SaveProduction();
  SaveGUIProfile();
}

void TDeskTop::SaveDesktop() {
  TRegProfile desktop = UserSection("DESKTOP", true);
  WriteDeskText(desktop, "Labels directory", sLabelsDir);
  WriteDeskText(desktop, "Graphics directory", sGraphicsDir);
  WriteDeskText(desktop, "Globals directory", sGlobalsDir);
  WriteDeskText(desktop, "Database directory", sDatabaseDir);
  WriteDeskText(desktop, "Import directory", sImportDir);
  WriteDeskText(desktop, "Export directory", sExportDir);
  WriteTrueFalse(desktop, "Save preview", bSavePreview);
  WriteTrueFalse(desktop, "Preview barcode", bPreviewBarcode);
  WriteTrueFalse(desktop, "Preview load", bPreviewLoad);
  WriteTrueFalse(desktop, "Preview load graphics", bPreviewLoadGraphics);
  desktop.WriteInt("Current unit", nCurrentUnit);
  desktop.WriteInt("Barcode define", nBarcodeDefine);
  desktop.WriteInt("Show phantom elements", bShowPhantomElements ? 1 : 0);
  desktop.WriteInt("ShowTTFonts", bShowTTFonts ? 1 : 0);
  desktop.WriteInt("ShowPrinterFonts", bShowPrinterFonts ? 1 : 0);
  desktop.WriteInt("AlignDirection", nAlignDirection);
  desktop.WriteInt("FontConversion", bFontConversion ? 1 : 0);
  desktop.WriteInt("DetailedPrintingControl", bDetailedPrinting ? 1 : 0);
  WriteOneZero(desktop, "Embed Graphics", bEmbedGraphics);
  desktop.WriteInt("Compress Graphics", bCompressGraphics ? 1 : 0);
}

void TDeskTop::SaveGrid() {
  TRegProfile grid = UserSection("GRID", false);
  WriteTrueFalse(grid, "Visible", bGridVisible);
  WriteTrueFalse(grid, "Snap to grid", bSnapToGrid);
  WriteTrueFalse(grid, "Guidelines Visible", bGuidelinesVisible);
  WriteTrueFalse(grid, "Snap to guidelines", bSnapToGuidelines);
  auto writeUnit = [&grid](const char* name, const TUnit& unit) {
    grid.WriteString(name, QByteArray::number(unit.GetValue(), 'f', 3).constData());
  };
  writeUnit("X offset", gridOffsetX);
  writeUnit("Y offset", gridOffsetY);
  writeUnit("X size", gridSizeX);
  writeUnit("Y size", gridSizeY);
}

void TDeskTop::SaveLanguage() {
  TRegProfile language = UserSection("LANGUAGE", true);
  WriteDeskText(language, "Current Module", sLanguageModule);
  int index = 1;
  for (int i = 1; i <= std::min(nLanguages, kMaxLanguages); ++i) {
    if (asLanguageModules[i] == sLanguageModule) {
      index = i;
      break;
    }
  }
  nLanguageIndex = index;
  language.WriteString("Current ID", QByteArray::number(aLanguageIds[index]).constData());
}

void TDeskTop::LoadLanguages() {
  constexpr int kLanguageTextLength = 255;
  TRegProfile language = UserSection("LANGUAGE", true);
  const QString defaultModule = QString::fromLatin1(kDefaultLanguageModule);
  nLanguages = std::clamp(language.GetInt("Number of languages", 1), 0, kMaxLanguages);
  for (int n = 1; n <= nLanguages; ++n) {
    const QByteArray number = QByteArray::number(n);
    asLanguageNames[n] = ReadDeskText(language, ("Language" + number).constData(), QStringLiteral("ENGLISH"), kLanguageTextLength);
    asLanguageModules[n] = ReadDeskText(language, ("Module" + number).constData(), defaultModule, kLanguageTextLength);
    aLanguageIds[n] = language.GetInt(("ID" + number).constData(), n);
  }
  sLanguageModule = ReadDeskText(language, "Current Module", defaultModule, kLanguageTextLength);
  nLanguageIndex = 1;
}

void TDeskTop::ChooseLanguage() {
  const auto find = [this](auto matches) {
    for (int n = 1; n <= nLanguages; ++n)
      if (matches(asLanguageModules[n]))
        return n;
    return 0;
  };
  int chosen = 0;
  if (!LanguageOverride.isEmpty())
    chosen = find([this](const QString& module) { return module.left(259).toUpper().contains(LanguageOverride); });
  if (chosen == 0)
    chosen = find([this](const QString& module) { return module.compare(sLanguageModule, Qt::CaseInsensitive) == 0; });
  nLanguageIndex = chosen == 0 ? 1 : chosen;
  // An empty list keeps the module the section named.
  if (nLanguageIndex <= nLanguages)
    sLanguageModule = asLanguageModules[nLanguageIndex];
}

void TDeskTop::SaveCustomColors() {
  TRegProfile colors = UserSection("CustomColors", false);
  for (int i = 0; i < kCustomColors; ++i) {
    const QByteArray name = "Color" + QByteArray::number(i + 1);
    colors.WriteString(name.constData(), QByteArray::number(aCustomColors[i].GetValue()).constData());
  }
}

void TDeskTop::SaveProduction() {
  TRegProfile production = UserSection("Production", true);
  WriteOneZero(production, "LabelSetupWizard", bLabelSetupWizard);
  WriteOneZero(production, "Default OSE", bDefaultOSE);
  WriteOneZero(production, "Print invalid elements", bPrintInvalidElements);
  WriteOneZero(production, "Standard checking", bStandardChecking);
  WriteOneZero(production, "Show Codepages", bShowCodepages);
  WriteOneZero(production, "Revision History", bRevisionHistory);
  WriteOneZero(production, "Revision History Comments", bRevisionComments);
  WriteOneZero(production, "PrinterCheckEnabled", bPrinterCheck);
  WriteOneZero(production, "View Variable Names", bViewVariableNames);
  WriteOneZero(production, "View Object Names", bViewObjectNames);
  if (!bRealAutomation) {
    production.WriteInt("Variable View Mode", nVariableViewMode);
    production.WriteInt("Label View Mode", nLabelViewMode);
  }
  WriteOneZero(production, "Expanded Progress", bExpandedProgress);
  WriteOneZero(production, "Advanced Production Dialog", bAdvancedProductionDialog);
  WriteOneZero(production, "View Paragraphs", bViewParagraphs);
  WriteOneZero(production, "View Locked", bViewLocked);
  WriteOneZero(production, "View Printer Elements", bViewPrinterElements);
  WriteOneZero(production, "View Printer Counters", bViewPrinterCounters);
}

void TDeskTop::SaveGUIProfile() {
  TRegProfile gui = UserSection("GUIProfile", true);
  gui.WriteInt("WizardUsage", static_cast<int>(nWizardUsage));
  gui.WriteInt("DialogModes", nDialogModes);
}

int TDeskTop::GetLanguageId() const {
  return aLanguageIds[static_cast<size_t>(std::clamp(nLanguageIndex, 1, kMaxLanguages))];
}
