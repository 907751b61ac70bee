/*
 * Fills the program's one set of preferences from the settings store and the data files of the
 * system folder, and writes the user's part back. Load settles the system folder first, then reads
 * preferences, special switches, formats and default objects, and ends with a save. Most single
 * values pass through DeskTopSettings by group; the methods here handle what needs a decision,
 * such as folders, counts, fallbacks and versions. Loaders that belong to other parts of the
 * program come in through ProgramStartUpSteps and may be absent. bLoaded is set late in Load, and
 * until then Save does nothing.
 */
#include "core/TDeskTop.h"

#include "core/DeskTopSettings.h"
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
#include "platform/ReadAtMost.h"
#include "platform/Registry.h"
#include "platform/ShippedData.h"
#include "platform/StandardError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QtEndian>

#include <algorithm>
#include <stdexcept>
#include <vector>

// The constructor sets only the grid's units and sizes; the stored preferences arrive with Load.
TDeskTop DeskTop;

namespace {

// More import filters than this are taken for a damaged count.
constexpr int kMaxImportFilters = 256;

// Indexed by DefaultObjectKind, so the order must follow that enumeration: Barcode is 6 and gives
// DB.DOB.
const char* const kDefaultObjectFiles[] = {"DR.DOB", "DL.DOB", "DE.DOB", "DI.DOB", "DT.DOB",
                                           "DG.DOB", "DB.DOB", "DP.DOB", "DRTF.DOB",
                                           "CURT.DOB", "DTO.DOB", "DPO.DOB"};

const char* const kConfigurationError =
    "Required system component is not accessible. Check the permissions for \"Quendal Shared\" folder "
    "with shared components or reinstall the application.";
const char* const kFormatsError =
    "Can not read the FORMATS.DEF file from the %1 folder. Check the permissions for the folder or "
    "reinstall the application.";

using DeskTopSettings::Section;
using DeskTopSettings::Group;

TColor SystemWindowColor() {
  return TColor::FromQColor(QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

}  // namespace

const char* TDeskTop::DefaultObjectFile(DefaultObjectKind kind) { return kDefaultObjectFiles[kind]; }

int TDeskTop::DefaultObjectBlockSize(DefaultObjectKind kind) {
  return kind == Barcode ? 1024 : kNewDefaultObjectBlockSize;
}

MemoryHandle TDeskTop::DefaultObjectBlock(DefaultObjectKind kind, bool create) {
  // A block made here stays in the table, so a later call for the same kind finds it.
  if (!defaultObjectBlocks_[kind] && create)
    defaultObjectBlocks_[kind] = MemoryBlock::allocate(kNewDefaultObjectBlockSize);
  return defaultObjectBlocks_[kind];
}

TDeskTop::TDeskTop()
    : gridOffsetX(TUnit::Cm, 0.0, kGridResolution), gridOffsetY(TUnit::Cm, 0.0, kGridResolution),
      gridSizeX(TUnit::Cm, 0.1, kGridResolution), gridSizeY(TUnit::Cm, 0.1, kGridResolution) {}

QString TDeskTop::SystemFile(const QString& name) const { return QDir(sSystemDir).filePath(name); }

bool TDeskTop::IsSnapToGrid() const {
  // The comparison works as an exclusive or: with Alt held, a stored true gives false and a stored
  // false gives true.
  return bSnapToGrid != QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier);
}

bool TDeskTop::IsSnapToGuidelines() const {
  return bSnapToGuidelines != QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void TDeskTop::ReadSystemFilesFromInstallation(const QString& problem) {
  Folders::setSystemFolderStandIn(ShippedData::systemFolder());
  sSystemDir = Folders::systemFolder();
  const QString text = QStringLiteral("%1; this run reads the program's data files from the installation (%2)").arg(problem, sSystemDir);
  TellStandardError(text);
  WriteLog(".%s\r\n", text.toUtf8().constData());
}

void TDeskTop::LoadSetupIni(const QString& path) {
  const TVoraProfile application("APPLICATION", QFile::encodeName(path).constData());
  (void)application;
}

void TDeskTop::Load() {
  // The values read are written back at the end: a fresh user's sections are made with them, and
  // the file is written once, and only when something changed.
  const Registry::Batch batch;
  // This comes first because the seeding and the SystemFile paths below are built on sSystemDir.
  DeskTopSettings::Read(*this, Group::SystemFolders);
  // A failed seed alone does not give up the user's folder: if FORMATS.DEF is there from an
  // earlier start, the run goes on with that folder. Both conditions must hold before the
  // installation's files are used.
  if (QString problem; !SeedSystemFolder(sSystemDir, &problem) && !QFileInfo::exists(SystemFile("FORMATS.DEF")))
    ReadSystemFilesFromInstallation(problem);

  WriteLog(".LoadPreferences\r\n");
  LoadPreferences();
  WriteLog(".LoadPreferences OK\r\n");

  DeskTopSettings::Read(*this, Group::Texts);

  const StartUpSteps& steps = ProgramStartUpSteps();
  WriteLog(".Pictures\r\n");
  if (steps.loadDefaultPictures)
    steps.loadDefaultPictures(SystemFile("PICTURES.DEF"));
  DeskTopSettings::Read(*this, Group::CustomColors);
  WriteLog(".Pictures OK\r\n");

  TRegProfile special = DeskTopSettings::Open(Section::Special);
  DeskTopSettings::Read(*this, Group::Special);
  LoadLabelPasswordKey(special);
  LoadProviders(special);
  DeskTopSettings::Read(*this, Group::ProductionViews);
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

  // Save returns at once while this is false, so it must be set before the Save below. An
  // exception from an earlier step leaves it false, and a later Save then cannot overwrite the
  // user's settings with half-loaded values.
  bLoaded = true;
  WriteLog(".GUI\r\n");
  ReloadGUISettings();
  Save(false);
  WriteLog(".Save OK\r\n");
}

void TDeskTop::LoadPreferences() {
  try {
    bGridVisible = false;
    DeskTopSettings::Read(*this, Group::Desktop);
    bSystemBackground = sBackground.isEmpty();
    clrBackground = bSystemBackground ? SystemWindowColor() : DeskTopSettings::ParseColor(sBackground);
    CheckWorkingFolders();
    OpenRunLogFromPreferences(bRunLogging, sRunLoggingDir, Folders::stateFolder());
    // Driver logging needs both the switch and a file name. Otherwise the name is cleared, so a
    // name left in sDriverLogFile means that logging is on.
    if (bDriverLogging && !sDriverLogFile.isEmpty())
      DriverLogFileName = sDriverLogFile;
    else
      sDriverLogFile.clear();
    DeskTopSettings::Read(*this, Group::Grid);
    DeskTopSettings::Read(*this, Group::Production);
    // This must follow the reading of the Production group, where the printer check is a
    // preference; real automation overrides it.
    if (bRealAutomation)
      bPrinterCheck = false;

    WriteLog(".QDMConfig\r\n");
    LoadSharedConfiguration();
    WriteLog(".QDMConfig DONE\r\n");
  } catch (const std::exception& e) {
    // The cause goes to the run log alone; the caller gets the fixed text about the configuration.
    WriteLog(".LoadPreferences failed: %s\r\n", e.what());
    throw std::runtime_error(kConfigurationError);
  }
}

// A working folder that starts with the documents placeholder becomes the real folder, which is made
// when missing.
void TDeskTop::CheckWorkingFolders() {
  WriteLog(".CheckFolder...\r\n");
  CheckFolder(sLabelsDir);
  // Copied after CheckFolder, so the dialogs start from the resolved path and not from the
  // placeholder.
  sLastOpenDir = sLastSaveDir = sLabelsDir;
  CheckFolder(sFormsDir);
  CheckFolder(sGraphicsDir);
  sLastGraphicsDir = sGraphicsDir;
  WriteLog(".DONE\r\n");
  WriteLog(".Db\r\n");
  // An empty database, import or export folder is the labels folder.
  for (QString* folder : {&sDatabaseDir, &sImportDir, &sExportDir}) {
    // sLabelsDir has already been through CheckFolder at this point, so the fallback is a resolved
    // folder.
    if (folder->isEmpty())
      *folder = sLabelsDir;
  }
  CheckFolder(sDatabaseDir);
  sLastDatabaseDir = sDatabaseDir;
  WriteLog(".Import\r\n");
  CheckFolder(sImportDir);
  WriteLog(".Export\r\n");
  CheckFolder(sExportDir);
  WriteLog(".CheckFolders DONE\r\n");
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
  // The count is cut at kMaxProviders, so 20 becomes 15; with zero or a negative count the loop
  // does not run.
  const int count = std::min(special.GetInt("nExtProviders", 0), kMaxProviders);
  for (int n = 1; n <= count; ++n) {
    const QByteArray key = "ExtProviderClass" + QByteArray::number(n);
    // The default "xxxx" marks a missing entry, which is skipped without renumbering: if entry 2
    // is missing, entries 1 and 3 still start as 1 and 3.
    const QString className = DeskTopSettings::ReadText(special, key.constData(), "xxxx", 255);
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
  TRegProfile import = DeskTopSettings::Open(Section::Import);
  nFilters = import.GetInt("nFilters", 0);
  if (nFilters < 0 || nFilters > kMaxImportFilters) {
    WriteLog(".Filters: count %d out of range\r\n", nFilters);
    // A damaged count is bounded rather than refused: 300 becomes 256 and -1 becomes 0. The log
    // line above shows the count as it was read.
    nFilters = std::clamp(nFilters, 0, kMaxImportFilters);
  }
  filters.clear();
  filters.reserve(20);
  // The keys count from 1 and the list from 0, so Filter1 lands at index 0. A missing key still
  // adds an entry, which keeps the list as long as nFilters.
  for (int n = 1; n <= nFilters; ++n)
    filters.append(DeskTopSettings::ReadText(import, QByteArray("Filter" + QByteArray::number(n)).constData()));
}

void TDeskTop::LoadOther() {
  DeskTopSettings::Read(*this, Group::Other);
  // bOEM has to be read before this test; without it the branding members keep the values they
  // had.
  if (!bOEM)
    return;
  DeskTopSettings::Read(*this, Group::Branding);
  sOEMLogo = QDir(sSystemDir).filePath(sOEMLogo);
}

void TDeskTop::LoadSharedConfiguration() {
  const QByteArray file = QFile::encodeName(SystemFile("QDMConfig.cfg"));
  auto flag = [&file](const char* section, const char* key) {
    // A missing key reads as 0 and so means off; other numbers than 0 mean on.
    return TVoraProfile(section, file.constData()).GetInt(key, 0) != 0;
  };
  bLogPrintEvents = flag("Events", "LogPrintEvents");
  bLogErrorEvents = flag("Events", "LogErrorEvents");
  bLogWarningEvents = flag("Events", "LogWarningEvents");
  bLogInfoEvents = flag("Events", "LogInfoEvents");
  TVoraProfile log("Log", file.constData());
  int mode = log.GetInt("MSAccessMode", 0);
  // TextMode counts only when MSAccessMode is 0 or missing. With MSAccessMode 2 and TextMode 1 the
  // mode stays 2, and event logging is off because only 1 turns it on.
  if (mode == 0)
    mode = log.GetInt("TextMode", 0);
  bEventLogging = mode == 1;
  bDetailedPrinting = flag("Other", "DetailedPrintingControl");
}

void TDeskTop::LoadFormats() {
  const StartUpSteps& steps = ProgramStartUpSteps();
  // A program without a formats loader skips this step; the exception is for a loader that ran and
  // reported failure.
  if (steps.loadFormats && !steps.loadFormats(SystemFile("FORMATS.DEF")))
    throw std::runtime_error(QString::fromLatin1(kFormatsError).arg(sSystemDir).toStdString());
}

void TDeskTop::LoadDefaultObjects() {
  QFile version(SystemFile("DEFVER.DV"));
  // A marker that is missing or shorter than four bytes leaves 0, which differs from
  // kDefaultObjectVersion and leads to a renewal.
  std::int32_t fileVersion = 0;
  if (version.open(QIODevice::ReadOnly) && version.size() >= 4)
    fileVersion = qFromLittleEndian<std::int32_t>(version.read(4).constData());
  version.close();
  // The renewal comes before the loop, so that files of another version are gone before they could
  // be read as current ones.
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
  // ExistingOnly keeps the read-write open from creating an empty file. Because write access is
  // asked for, a file the user may not write gives null, like a missing one.
  if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
    return nullptr;
  if (file.size() > kMaxDefaultObjectFile) {
    WriteLog(".%s is larger than %d bytes and was not read\r\n", DefaultObjectFile(kind), kMaxDefaultObjectFile);
    return nullptr;
  }
  QByteArray block = ReadAtMost(file, kMaxDefaultObjectFile);
  // Only short files are padded: 300 bytes become 512, or 1024 for a barcode, while 2000 bytes
  // stay 2000.
  if (block.size() < DefaultObjectBlockSize(kind))
    block.resize(DefaultObjectBlockSize(kind), '\0');
  return MemoryBlock::fromBytes(block);
}

// Default-object files of another version are dropped (the ellipse and rich-text records kept their
// layout) and the version marker is written anew.
void TDeskTop::RenewDefaultObjectFiles() {
  // Ellipse, RichText and CurvedText are not in this list, so their files stay in place.
  for (DefaultObjectKind kind : {Rectangle, Line, InverseArea, Text, Picture, Barcode, Paragraph, OfficeText, OfficeParagraph})
    QFile::remove(SystemFile(DefaultObjectFile(kind)));
  QByteArray bytes(4, '\0');
  // The marker is four bytes, low byte first, as LoadDefaultObjects reads it: 260 is stored as 4,
  // 1, 0, 0.
  qToLittleEndian<std::int32_t>(kDefaultObjectVersion, bytes.data());
  // If the marker cannot be written, the next load still finds another version and drops the
  // listed files again.
  if (!FileReplace::write(SystemFile("DEFVER.DV"), bytes, nullptr))
    WriteLog(".DEFVER.DV cannot be written in %s\r\n", sSystemDir.toUtf8().constData());
}

void TDeskTop::ReloadGUISettings() {
  DeskTopSettings::Read(*this, Group::GUI);
  // The wizard switch is one bit of nWizardUsage. The initial 935 is 0x3A7, which contains 0x200,
  // so the wizard is on.
  bLabelSetupWizard = (nWizardUsage & 0x200) != 0;
}

void TDeskTop::Save(bool language) {
  if (!bLoaded)
    return;
  const Registry::Batch batch;
  // The index is worked out again from sLanguageModule, because the ID written below is looked up
  // with it.
  if (language)
    nLanguageIndex = ModuleIndex();
  DeskTopSettings::Write(*this, language);
  if (language)
    DeskTopSettings::Open(Section::Language)
        .WriteString("Current ID", QByteArray::number(aLanguageIds[nLanguageIndex]).constData());
}

int TDeskTop::ModuleIndex() const {
  // Slot 0 of the language arrays is unused. The comparison here respects case, unlike the one in
  // ChooseLanguage, and the first match wins.
  for (int i = 1; i <= std::min(nLanguages, kMaxLanguages); ++i) {
    if (asLanguageModules[i] == sLanguageModule)
      return i;
  }
  return 1;
}

void TDeskTop::LoadLanguages() {
  constexpr int kLanguageTextLength = 255;
  TRegProfile language = DeskTopSettings::Open(Section::Language);
  const QString defaultModule = QString::fromLatin1(kDefaultLanguageModule);
  // The clamp keeps the loop inside the arrays, which have kMaxLanguages + 1 slots; a count of 40
  // becomes 35.
  nLanguages = std::clamp(language.GetInt("Number of languages", 1), 0, kMaxLanguages);
  for (int n = 1; n <= nLanguages; ++n) {
    const QByteArray number = QByteArray::number(n);
    asLanguageNames[n] =
        DeskTopSettings::ReadText(language, ("Language" + number).constData(), QStringLiteral("ENGLISH"), kLanguageTextLength);
    asLanguageModules[n] =
        DeskTopSettings::ReadText(language, ("Module" + number).constData(), defaultModule, kLanguageTextLength);
    // A language without a stored ID gets its own position as the ID.
    aLanguageIds[n] = language.GetInt(("ID" + number).constData(), n);
  }
  DeskTopSettings::Read(*this, Group::Language);
  nLanguageIndex = 1;
}

void TDeskTop::ChooseLanguage() {
  // Gives the 1-based position of the first module that matches, or 0 for none, which the steps
  // below take as not yet chosen.
  const auto find = [this](auto matches) {
    for (int n = 1; n <= nLanguages; ++n)
      if (matches(asLanguageModules[n]))
        return n;
    return 0;
  };
  int chosen = 0;
  // The module name is put in upper case because LanguageOverride is kept in upper case. An
  // override that matches no module falls through to the current module.
  if (!LanguageOverride.isEmpty())
    chosen = find([this](const QString& module) { return module.left(259).toUpper().contains(LanguageOverride); });
  if (chosen == 0)
    chosen = find([this](const QString& module) { return module.compare(sLanguageModule, Qt::CaseInsensitive) == 0; });
  nLanguageIndex = chosen == 0 ? 1 : chosen;
  // An empty list keeps the module the section named.
  if (nLanguageIndex <= nLanguages)
    sLanguageModule = asLanguageModules[nLanguageIndex];
}

int TDeskTop::GetLanguageId() const {
  // The clamp is to the table's size, not to nLanguages: index 0 reads slot 1, and a slot that was
  // never filled gives 0.
  return aLanguageIds[static_cast<size_t>(std::clamp(nLanguageIndex, 1, kMaxLanguages))];
}
