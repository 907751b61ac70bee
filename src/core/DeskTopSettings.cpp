/*
 * Loads and saves preferences through two tables that give each value its section, name, form,
 * default and limits. Read fills the TDeskTop members of one group from kSettings, and Write
 * stores the rows of the same table that are marked as saved. ReadAgain and WriteMachineWide find
 * a single row by its member pointer. Values held outside TDeskTop go through kKeptSettings and
 * are looked up by their Kept id. Grid lengths are built in nCurrentUnit, so the Desktop group has
 * to be read before the Grid group.
 */
#include "core/DeskTopSettings.h"

#include "core/ProgramMode.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TRegProfile.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/database/DatabaseBackend.h"
#include "platform/CodePages.h"
#include "platform/CupsPrinters.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

#include <QLocale>

#include <algorithm>
#include <climits>
#include <limits>
#include <map>
#include <type_traits>
#include <variant>
#include <vector>

namespace DeskTopSettings {

namespace {

// Text lengths count bytes of the narrow text without its terminator; ReadText adds the byte for
// that.
constexpr int kPathLength = 260;
constexpr int kLanguageTextLength = 255;
constexpr int kFixedDocPathLength = 255;
// As a limit, infinity lets every int pass InBounds, so rows without limits need no separate case.
constexpr double kNoBound = std::numeric_limits<double>::infinity();
// A print waits at most an hour for the spooler, and as long for another program's hold on the
// label's counters.
constexpr int kLongestPrintWaitMs = 3600000;
// A fresh profile keeps its labels in a folder of the user's documents, which loading resolves and
// makes (CheckFolder).
constexpr const char* kDefaultLabelsFolder = "%MyDocumentsDir%/My Labels/Labels";

// How the registry holds a value.
enum class Form {
  Number,     // a DWORD; a text holding a number reads too
  Flag,       // a DWORD 1 or 0; any number but 0 is true
  OneZero,    // the text "1" or "0", read as a number
  TrueFalse,  // the text "TRUE" or "FALSE", any case on reading; anything else is false
  Text,       // a text
  Color,      // the decimal text of a Windows colour value (red in the low byte)
  Decimal,    // a decimal text, written with three places; the member is a length in the current unit
  ColorList,  // the values name1 to name16, each a Color
};

// When a value is written.
enum class Saved { Never, Always, WithLanguage, NotForAutomation };

using Member = std::variant<bool TDeskTop::*, int TDeskTop::*, std::uint8_t TDeskTop::*, std::uint32_t TDeskTop::*,
                            QString TDeskTop::*, TColor TDeskTop::*, TUnit TDeskTop::*,
                            std::array<TColor, TDeskTop::kCustomColors> TDeskTop::*>;

// One row ties a registry value to a member. Rows are filled by position, so a row that sets a
// later field must spell out the ones before it. The form has to suit the member's type: std::get
// throws when a Flag row points at a text, and a Number row on an unsuited member reads nothing.
struct Setting {
  Section section;
  const char* name;
  Form form;
  Member member;
  // The default as the registry would hold it ("TRUE", "0.1", "8454143", "1").
  const char* fallback;
  // Selects the Read call that loads the row. Rows of G::Written are stored by Write but stand
  // apart from the groups that hold loaded values.
  Group group;
  // Governs Write alone; WriteMachineWide stores a row whatever stands here.
  Saved saved;
  // Both limits are checked for the Number and Decimal forms. A value outside them is replaced by
  // the default, not moved to the nearest limit: a CounterLockWait of 4000000 exceeds 3600000 and
  // becomes 30000.
  double minimum = -kNoBound;
  double maximum = kNoBound;
  // Used by the forms that are read as text. Number rows pass 0 here just to reach fallbackOf.
  int length = kTextLength;
  // A default known only at run time; for a text it also stands for an empty one.
  QString (*fallbackOf)(const TDeskTop&) = nullptr;
};

// Run-time defaults are returned as text, even for numbers, so ReadSetting converts them in the
// same way as the fixed ones.
QString SpoolerJobWait(const TDeskTop&) { return QString::number(CupsPrinters::kJobWaitMs); }
QString SystemFolder(const TDeskTop&) { return Folders::systemFolder(); }
// Reads a member that an earlier row fills, so "System directory" has to stay above "Local System
// directory" in the table.
QString SystemDir(const TDeskTop& desk) { return desk.sSystemDir; }
QString LookupTimeLimit(const TDeskTop&) { return QString::number(DatabaseBackend::kDefaultTimeLimit); }
// Only the US imperial system selects inches; a locale with the UK imperial system starts in
// centimetres like a metric one.
QString LocaleUnit(const TDeskTop&) {
  return QString::number(QLocale::system().measurementSystem() == QLocale::ImperialUSSystem ? TUnit::Inch : TUnit::Cm);
}

using enum Section;
using enum Form;
using G = Group;
using S = Saved;
using D = TDeskTop;

// Every preference of the registry, the user's sections in the order they are saved.
const Setting kSettings[] = {
    // DESKTOP
    {Desktop, "System directory", Text, &D::sSystemDir, "", G::SystemFolders, S::Never, -kNoBound, kNoBound, kPathLength, SystemFolder},
    {Desktop, "Local System directory", Text, &D::sLocalSystemDir, "", G::SystemFolders, S::Never, -kNoBound, kNoBound, kPathLength, SystemDir},
    {Desktop, "TemplatesDirectory", Text, &D::sTemplatesDir, "", G::SystemFolders, S::Never, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Default Zoom", Number, &D::nDefaultZoom, "1", G::Desktop, S::Never},
    {Desktop, "Background", Text, &D::sBackground, "", G::Desktop, S::Never},
    {Desktop, "Media", Color, &D::clrMedia, "8454143", G::Desktop, S::Never},
    {Desktop, "Label", Color, &D::clrLabel, "16777215", G::Desktop, S::Never},
    {Desktop, "Inactive", Color, &D::clrInactive, "12632256", G::Desktop, S::Never},
    {Desktop, "Labels directory", Text, &D::sLabelsDir, kDefaultLabelsFolder, G::Desktop, S::Always, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Forms directory", Text, &D::sFormsDir, "", G::Desktop, S::Never, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Graphics directory", Text, &D::sGraphicsDir, "", G::Desktop, S::Always, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Globals directory", Text, &D::sGlobalsDir, "", G::Desktop, S::Always, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Database directory", Text, &D::sDatabaseDir, "", G::Desktop, S::Always, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Import directory", Text, &D::sImportDir, "", G::Desktop, S::Always, -kNoBound, kNoBound, kPathLength},
    {Desktop, "Export directory", Text, &D::sExportDir, "", G::Desktop, S::Always, -kNoBound, kNoBound, kPathLength},
    // Read again where the documents placeholder is resolved (ReadAgain).
    {Desktop, "DefaultDocLocation", Text, &D::sDefaultDocLocation, "PERSONAL", G::Desktop, S::Never},
    {Desktop, "DefaultDocPath", Text, &D::sDefaultDocPath, "", G::Desktop, S::Never, -kNoBound, kNoBound, kFixedDocPathLength},
    {Desktop, "Save preview", TrueFalse, &D::bSavePreview, "TRUE", G::Desktop, S::Always},
    {Desktop, "Preview barcode", TrueFalse, &D::bPreviewBarcode, "TRUE", G::Desktop, S::Always},
    {Desktop, "Preview load", TrueFalse, &D::bPreviewLoad, "TRUE", G::Desktop, S::Always},
    {Desktop, "Preview load graphics", TrueFalse, &D::bPreviewLoadGraphics, "TRUE", G::Desktop, S::Always},
    {Desktop, "Current unit", Number, &D::nCurrentUnit, "", G::Desktop, S::Always, 0, TUnit::kUnitCount - 1, 0, LocaleUnit},
    {Desktop, "Barcode define", Number, &D::nBarcodeDefine, "0", G::Desktop, S::Always},
    {Desktop, "Show phantom elements", Flag, &D::bShowPhantomElements, "0", G::Desktop, S::Always},
    {Desktop, "ShowTTFonts", Flag, &D::bShowTTFonts, "1", G::Desktop, S::Always},
    {Desktop, "ShowPrinterFonts", Flag, &D::bShowPrinterFonts, "1", G::Desktop, S::Always},
    {Desktop, "AlignDirection", Number, &D::nAlignDirection, "0", G::Texts, S::Always},
    {Desktop, "Additional Text delimiters", Text, &D::sTextDelimiters, "", G::Texts, S::Never},
    {Desktop, "FontConversion", Flag, &D::bFontConversion, "0", G::Desktop, S::Always},
    {Desktop, "RunLoggingEnabled", Flag, &D::bRunLogging, "0", G::Desktop, S::Never},
    {Desktop, "RunLoggingDirectory", Text, &D::sRunLoggingDir, "", G::Desktop, S::Never, -kNoBound, kNoBound, kPathLength},
    {Desktop, "DriverCommunicationLogging", Flag, &D::bDriverLogging, "0", G::Desktop, S::Never},
    {Desktop, "DriverCommunicationLog", Text, &D::sDriverLogFile, "", G::Desktop, S::Never, -kNoBound, kNoBound, kPathLength},
    // Read from the shared configuration file; kept here for the maker's other programs.
    {Desktop, "DetailedPrintingControl", Flag, &D::bDetailedPrinting, "0", G::Written, S::Always},
    {Desktop, "Embed Graphics", OneZero, &D::bEmbedGraphics, "0", G::Desktop, S::Always},
    {Desktop, "Compress Graphics", Flag, &D::bCompressGraphics, "0", G::Desktop, S::Always},
    // Read again where they are used (ReadAgain).
    {Desktop, "LookupTimeLimit", Number, &D::nLookupTimeLimit, "", G::Desktop, S::Never, -kNoBound, kNoBound, 0, LookupTimeLimit},
    {Desktop, "AllowPlainHttpDocuments", Flag, &D::bAllowPlainHttpDocuments, "0", G::Desktop, S::Never},
    // GRID; the grid's visibility starts off at every start and is only kept for others.
    {Grid, "Visible", TrueFalse, &D::bGridVisible, "FALSE", G::Written, S::Always},
    {Grid, "Snap to grid", TrueFalse, &D::bSnapToGrid, "FALSE", G::Grid, S::Always},
    {Grid, "Guidelines Visible", TrueFalse, &D::bGuidelinesVisible, "TRUE", G::Grid, S::Always},
    {Grid, "Snap to guidelines", TrueFalse, &D::bSnapToGuidelines, "TRUE", G::Grid, S::Always},
    {Grid, "X offset", Decimal, &D::gridOffsetX, "0", G::Grid, S::Always},
    {Grid, "Y offset", Decimal, &D::gridOffsetY, "0", G::Grid, S::Always},
    {Grid, "X size", Decimal, &D::gridSizeX, "0.1", G::Grid, S::Always, 0.00001},
    {Grid, "Y size", Decimal, &D::gridSizeY, "0.1", G::Grid, S::Always, 0.00001},
    // LANGUAGE; the list of languages is read by TDeskTop::LoadLanguages.
    {Language, "Current Module", Text, &D::sLanguageModule, kDefaultLanguageModule, G::Language, S::WithLanguage, -kNoBound, kNoBound, kLanguageTextLength},
    // CustomColors
    {CustomColors, "Color", ColorList, &D::aCustomColors, "0", G::CustomColors, S::Always},
    // Production
    {Production, "LabelSetupWizard", OneZero, &D::bLabelSetupWizard, "1", G::Production, S::Always},
    {Production, "Default OSE", OneZero, &D::bDefaultOSE, "1", G::Production, S::Always},
    {Production, "Print invalid elements", OneZero, &D::bPrintInvalidElements, "1", G::Production, S::Always},
    {Production, "Standard checking", OneZero, &D::bStandardChecking, "0", G::Production, S::Always},
    {Production, "Show Codepages", OneZero, &D::bShowCodepages, "0", G::Production, S::Always},
    {Production, "Revision History", OneZero, &D::bRevisionHistory, "0", G::Production, S::Always},
    {Production, "Revision History Comments", OneZero, &D::bRevisionComments, "0", G::Production, S::Always},
    {Production, "PrinterCheckEnabled", OneZero, &D::bPrinterCheck, "0", G::Production, S::Always},
    {Production, "View Variable Names", OneZero, &D::bViewVariableNames, "0", G::ProductionViews, S::Always},
    {Production, "View Object Names", OneZero, &D::bViewObjectNames, "0", G::ProductionViews, S::Always},
    {Production, "Variable View Mode", Number, &D::nVariableViewMode, "0", G::ProductionViews, S::NotForAutomation},
    {Production, "Label View Mode", Number, &D::nLabelViewMode, "0", G::ProductionViews, S::NotForAutomation},
    {Production, "Expanded Progress", OneZero, &D::bExpandedProgress, "0", G::ProductionViews, S::Always},
    {Production, "Advanced Production Dialog", OneZero, &D::bAdvancedProductionDialog, "0", G::ProductionViews, S::Always},
    // The views shown start on at every start and are only kept for others.
    {Production, "View Paragraphs", OneZero, &D::bViewParagraphs, "1", G::Written, S::Always},
    {Production, "View Locked", OneZero, &D::bViewLocked, "1", G::Written, S::Always},
    {Production, "View Printer Elements", OneZero, &D::bViewPrinterElements, "1", G::Written, S::Always},
    {Production, "View Printer Counters", OneZero, &D::bViewPrinterCounters, "1", G::Written, S::Always},
    // GUIProfile
    {GUIProfile, "WizardUsage", Number, &D::nWizardUsage, "935", G::GUI, S::Always},
    {GUIProfile, "DialogModes", Number, &D::nDialogModes, "0", G::GUI, S::Always},
    // Special (machine-wide); the plug-in providers and the label password key are read by TDeskTop.
    // Read again by the start-up before the preferences load, and written back by a registration run
    // (ReadAgain, WriteMachineWide).
    {Special, "SingleUse", Flag, &D::bSingleUse, "0", G::Special, S::Never},
    {Special, "CheckPrinterForms", Flag, &D::bCheckPrinterForms, "0", G::Special, S::Never},
    {Special, "SplitJob", Flag, &D::bSplitJob, "0", G::Special, S::Never},
    {Special, "SplitCount", Number, &D::nSplitCount, "1", G::Special, S::Never},
    {Special, "SpoolerJobWait", Number, &D::nSpoolerJobWait, "", G::Special, S::Never, 0, kLongestPrintWaitMs, 0, SpoolerJobWait},
    // Read again at each print (ReadAgain).
    {Special, "CounterLockWait", Number, &D::nCounterLockWait, "30000", G::Special, S::Never, 0, kLongestPrintWaitMs},
    {Special, "MergeDevMode", Flag, &D::bMergeDevMode, "1", G::Special, S::Never},
    {Special, "EnableCopies", Flag, &D::bEnableCopies, "0", G::Special, S::Never},
    {Special, "NoDDEWarning", Flag, &D::bNoDDEWarning, "0", G::Special, S::Never},
    {Special, "PrinterSecurityCheckDisabled", Flag, &D::bNoPrinterSecurityCheck, "0", G::Special, S::Never},
    {Special, "RWOpen", Flag, &D::bRWOpen, "0", G::Special, S::Never},
    {Special, "EnableLBTFiles", Flag, &D::bEnableLBTFiles, "0", G::Special, S::Never},
    {Special, "DisablePrinterDevModeCheck", Flag, &D::bNoDevModeCheck, "0", G::Special, S::Never},
    {Special, "IndianArabicDigits", Flag, &D::bIndianArabicDigits, "0", G::Special, S::Never},
    {Special, "DoNotUpdateConcatenateVariableLength", Flag, &D::bKeepConcatLength, "0", G::Special, S::Never},
    {Special, "CreateLineMarker", Flag, &D::bCreateLineMarker, "0", G::Special, S::Never},
    {Special, "LineThickness", Number, &D::nLineThickness, "300", G::Special, S::Never},
    {Special, "LineXOffset", Number, &D::nLineXOffset, "1200", G::Special, S::Never},
    {Special, "ReloadPrintInvalidElementsOption", Flag, &D::bReloadPrintInvalid, "0", G::Special, S::Never},
    {Special, "EnableQuietZonesByDefault", Flag, &D::bQuietZones, "1", G::Special, S::Never},
    {Special, "PrintTimesFileLog", Text, &D::sPrintTimesLog, "", G::Special, S::Never, -kNoBound, kNoBound, kPathLength},
    {Special, "UseFormOnLabelCreate", Text, &D::sFormOnLabelCreate, "", G::Special, S::Never, -kNoBound, kNoBound, kPathLength},
    {Special, "RunFormInsteadOfDesign", Flag, &D::bRunFormInsteadOfDesign, "0", G::Special, S::Never},
    {Special, "StoreLabelNameForForm", Flag, &D::bStoreLabelNameForForm, "0", G::Special, S::Never},
    {Special, "GraphicsCutFolder", Text, &D::sGraphicsCutFolder, "", G::Special, S::Never, -kNoBound, kNoBound, kPathLength},
    {Special, "DisableHandlingOfRotated", Flag, &D::bNoRotatedHandling, "0", G::Special, S::Never},
    {Special, "DevModeDriverVersionCompatibiltyMerge", Flag, &D::bDevModeVersionMerge, "0", G::Special, S::Never},
    {Special, "TableCheck", Flag, &D::bTableCheck, "0", G::Special, S::Never},
    {Special, "SystemTables", Flag, &D::bSystemTables, "1", G::Special, S::Never},
    {Special, "135Version", Flag, &D::b135Version, "0", G::Special, S::Never},
    {Special, "UpdateDateVariable", Flag, &D::bUpdateDateVariable, "1", G::Special, S::Never},
    {Special, "AlwaysEnableExportToPocket", Flag, &D::bAlwaysExportToPocket, "0", G::Special, S::Never},
    {Special, "DisableLogging", Flag, &D::bDisableLogging, "0", G::Special, S::Never},
    // OTHER (machine-wide branding)
    {Other, "OEM", Flag, &D::bOEM, "0", G::Other, S::Never},
    {Other, "OEMShowCustomExport", Flag, &D::bShowCustomExport, "0", G::Other, S::Never},
    {Other, "OEMCustomExportExtension", Text, &D::sCustomExportExt, "exp", G::Other, S::Never},
    {Other, "OEMLOGO", Text, &D::sOEMLogo, "", G::Branding, S::Never, -kNoBound, kNoBound, kPathLength},
    {Other, "OEMHTTP", Text, &D::sOEMHttp, "", G::Branding, S::Never},
    {Other, "OEMHTTPAction", Text, &D::sOEMHttpAction, "", G::Branding, S::Never},
    {Other, "OEMMoreInfoHTTP", Text, &D::sOEMMoreInfo, "", G::Branding, S::Never},
    {Other, "OEMTITLE", Text, &D::sOEMTitle, "", G::Branding, S::Never},
    {Other, "OEMMAIL", Text, &D::sOEMMail, "", G::Branding, S::Never},
    {Other, "OEMADDRESS", Text, &D::sOEMAddress, "", G::Branding, S::Never},
    {Other, "OEMTimeOut", Number, &D::nOEMTimeOut, "0", G::Branding, S::Never},
    {Other, "OEMVendorSELink", Text, &D::sOEMVendorLink, "", G::Branding, S::Never},
    {Other, "OEMUpgradeText", Text, &D::sOEMUpgradeText, "", G::Branding, S::Never},
    {Other, "OEMUpgradeURLLink", Text, &D::sOEMUpgradeURLLink, "", G::Branding, S::Never},
};

// How a value other parts keep is held: a DWORD, a text as the registry holds it (no code page), or
// the texts name0, name1, ... (paths in the local 8-bit encoding).
enum class KeptForm { Number, Text, Paths };

// A preference another part of the program keeps for itself.
struct KeptSetting {
  // The section also decides whether Write can store the value, since Open picks the access from
  // it.
  Section section;
  const char* name;
  KeptForm form;
  // Converted to a number in ReadNumber and used as text in ReadText, so a Number row needs a
  // decimal text here.
  const char* fallback;
  Kept kept;
  // Unlike the limits of Setting, these clamp: a stored Count of -3 is read as 0, not as the
  // default 4.
  int minimum = INT_MIN;
  int maximum = INT_MAX;
};

// Each Kept id needs one row, because KeptSettingOf takes the first match and relies on finding
// one.
const KeptSetting kKeptSettings[] = {
    // MainWindow; what cannot be a window is corrected by the window's placement.
    {MainWindow, "Left", KeptForm::Number, "0", Kept::WindowLeft},
    {MainWindow, "Top", KeptForm::Number, "0", Kept::WindowTop},
    {MainWindow, "Right", KeptForm::Number, "800", Kept::WindowRight},
    {MainWindow, "Bottom", KeptForm::Number, "600", Kept::WindowBottom},
    {MainWindow, "CmdShow", KeptForm::Number, "5", Kept::WindowShow},
    // MRU: "Count", then "MRU0" (the newest) to "MRU<Count-1>", as many as the side bars list.
    {Recent, "Count", KeptForm::Number, "4", Kept::RecentCount, 0, VBarsLibrary::kMaxRecentFiles},
    {Recent, "MRU", KeptForm::Paths, "", Kept::RecentFiles},
    // Settings (per user, only read)
    {Settings, "KeyboardLocale", KeptForm::Text, "", Kept::KeyboardLocale},
    // The product key itself: the user's, and the machine's, which the installation writes.
    {UserRoot, "CrashReportSize", KeptForm::Text, "", Kept::CrashReportSize},
    {MachineRoot, "DESTINATION", KeptForm::Text, "", Kept::InstallFolder},
};

// How Open is to reach a section. The last two flags count for user sections only; Open passes
// fixed values for machine-wide ones.
struct SectionOpening {
  const char* name;
  bool user;
  bool machineFallback;
  // A user section other programs write: read, and never created.
  bool readOnly;
};

// Maps a section to its registry name and access. The switch has no default, so a compiler that
// checks enum switches can point out a newly added section.
SectionOpening OpeningOf(Section section) {
  switch (section) {
    case Desktop: return {"DESKTOP", true, true, false};
    case Grid: return {"GRID", true, false, false};
    // With the machine fallback set, a user section can take values from the machine's side; GRID
    // and CustomColors do without it.
    case Language: return {"LANGUAGE", true, true, false};
    case CustomColors: return {"CustomColors", true, false, false};
    case Production: return {"Production", true, true, false};
    case GUIProfile: return {"GUIProfile", true, true, false};
    case Special: return {"Special", false, false, false};
    case Import: return {"Import", false, false, false};
    case Recent: return {"MRU", true, false, false};
    case MainWindow: return {"MainWindow", true, false, false};
    case Settings: return {"Settings", true, false, true};
    case UserRoot: return {"", true, false, false};
    case MachineRoot: return {"", false, false, false};
    // Leaves the switch for the return below, which thereby also serves as the result for a value
    // outside the enumeration.
    case Other: break;
  }
  return {"OTHER", false, false, false};
}

// The sections one read or write works on, each opened once.
class OpenSections {
public:
  // Opens the section on first use and returns the same profile afterwards. The reference stays
  // valid while further sections are added, because std::map does not move its elements.
  TRegProfile& operator[](Section section) {
    auto found = sections_.find(section);
    if (found == sections_.end())
      found = sections_.emplace(section, Open(section)).first;
    return found->second;
  }

private:
  std::map<Section, TRegProfile> sections_;
};

// Registry names count from 1 and array indexes from 0: index 0 gives "Color1" and index 15 gives
// "Color16".
QByteArray ColorName(const Setting& setting, int index) { return setting.name + QByteArray::number(index + 1); }

// Both limits are themselves allowed. The log entry names the preference, while the caller puts
// the default in place.
bool InBounds(const Setting& setting, double value) {
  if (value >= setting.minimum && value <= setting.maximum)
    return true;
  WriteLog(".Preference %s out of range: %s\r\n", setting.name, QByteArray::number(value).constData());
  return false;
}

// A decimal text written with three places; text that is no number gives the default.
double ReadDecimal(TRegProfile& section, const Setting& setting, double fallback) {
  // Passing an empty default makes a missing value recognisable below, where it takes the numeric
  // default without a log entry.
  const QString text = ReadText(section, setting.name, {}, setting.length).trimmed();
  bool ok = false;
  // The C locale keeps the point as decimal separator whatever the user's locale is, matching what
  // WriteSetting stores: "0.100" reads as 0.1.
  const double value = QLocale::c().toDouble(text, &ok);
  if (!text.isEmpty() && !ok)
    WriteLog(".Preference %s is no number: %s\r\n", setting.name, text.toUtf8().constData());
  // A grid size of "0" is a number but lies under the minimum 0.00001, so the default 0.1 is used.
  return ok && InBounds(setting, value) ? value : fallback;
}

// Reads one row in its form and stores the result in the row's member. The default takes the same
// conversion as a stored value, and other members of desk are consulted only for a run-time
// default and for the current unit.
void ReadSetting(TDeskTop& desk, TRegProfile& section, const Setting& setting) {
  const QString fallback = setting.fallbackOf ? setting.fallbackOf(desk) : QString::fromLatin1(setting.fallback);
  // Matters to the numeric forms; a default such as "TRUE" converts to 0 here and is not used as a
  // number.
  const int number = fallback.toInt();
  // A lambda, so the registry is read only for the forms and member types that call it.
  const auto readNumber = [&] {
    const int value = section.GetInt(setting.name, number);
    return InBounds(setting, value) ? value : number;
  };
  switch (setting.form) {
    case Number:
      // Number rows point at int, std::uint8_t or std::uint32_t members. The branches are
      // constexpr because the lambda is compiled for each alternative of Member, texts and colours
      // included; those fall through without a read.
      std::visit(
          [&](auto member) {
            if constexpr (std::is_same_v<decltype(member), int D::*>)
              desk.*member = readNumber();
            else if constexpr (std::is_same_v<decltype(member), std::uint8_t D::*>)
              desk.*member = static_cast<std::uint8_t>(readNumber() & 0xFF);
            else if constexpr (std::is_same_v<decltype(member), std::uint32_t D::*>)
              desk.*member = static_cast<std::uint32_t>(readNumber());
          },
          setting.member);
      return;
    case Flag:
    case OneZero:
      // Both forms are read alike, since GetInt takes a DWORD as well as a text with a number;
      // they differ in how WriteSetting stores them.
      desk.*std::get<bool D::*>(setting.member) = section.GetInt(setting.name, number) != 0;
      return;
    case TrueFalse:
      // The default steps in for a missing value, not for an unknown word: with the default
      // "TRUE", a stored "yes" still reads as false.
      desk.*std::get<bool D::*>(setting.member) =
          ReadText(section, setting.name, fallback, setting.length).compare("TRUE", Qt::CaseInsensitive) == 0;
      return;
    case Text: {
      // With a run-time default the registry is asked with an empty one, so a missing value and a
      // stored empty text look the same and the next line replaces both.
      const QString text = ReadText(section, setting.name, setting.fallbackOf ? QString() : fallback, setting.length);
      desk.*std::get<QString D::*>(setting.member) = text.isEmpty() && setting.fallbackOf ? fallback : text;
      return;
    }
    case Color:
      desk.*std::get<TColor D::*>(setting.member) = ParseColor(ReadText(section, setting.name, fallback, setting.length));
      return;
    case Decimal:
      // The stored number carries no unit of its own and is taken in nCurrentUnit, which must
      // already hold the loaded unit.
      desk.*std::get<TUnit D::*>(setting.member) =
          TUnit(desk.nCurrentUnit, ReadDecimal(section, setting, fallback.toDouble()), TDeskTop::kGridResolution);
      return;
    case ColorList: {
      // The sixteen colours are separate values, so a missing one takes the default alone and
      // leaves its neighbours as stored.
      auto& colors = desk.*std::get<std::array<TColor, TDeskTop::kCustomColors> D::*>(setting.member);
      for (int i = 0; i < TDeskTop::kCustomColors; ++i)
        colors[i] = ParseColor(ReadText(section, ColorName(setting, i).constData(), fallback, setting.length));
      return;
    }
  }
}

// Counterpart of ReadSetting: each form must be written so that the same form reads it back.
// Limits are not checked here; they apply on reading.
void WriteSetting(const TDeskTop& desk, TRegProfile& section, const Setting& setting) {
  // The text is stored in the narrow code page, which ReadText turns back with CodePages::toWide.
  const auto writeText = [&](const char* name, const QString& text) {
    section.WriteString(name, CodePages::toNarrow(text).constData());
  };
  switch (setting.form) {
    case Number:
      std::visit(
          [&](auto member) {
            // Lets the visitor compile for texts, units and colours, which have no cast to int. A
            // std::uint32_t keeps its 32 bits in the cast to int, and the cast in ReadSetting
            // turns them back.
            if constexpr (std::is_integral_v<std::remove_cvref_t<decltype(desk.*member)>>)
              section.WriteInt(setting.name, static_cast<int>(desk.*member));
          },
          setting.member);
      return;
    case Flag:
      // Stored as a number, whereas OneZero below stores the text "1" or "0"; changing a row's
      // form changes what other readers of the registry find.
      section.WriteInt(setting.name, desk.*std::get<bool D::*>(setting.member) ? 1 : 0);
      return;
    case OneZero:
      section.WriteString(setting.name, desk.*std::get<bool D::*>(setting.member) ? "1" : "0");
      return;
    case TrueFalse:
      section.WriteString(setting.name, desk.*std::get<bool D::*>(setting.member) ? "TRUE" : "FALSE");
      return;
    case Text:
      writeText(setting.name, desk.*std::get<QString D::*>(setting.member));
      return;
    case Color:
      section.WriteString(setting.name, QByteArray::number((desk.*std::get<TColor D::*>(setting.member)).GetValue()).constData());
      return;
    case Decimal:
      // QByteArray::number writes a point in any locale, as ReadDecimal expects: 0.1 becomes
      // "0.100". The unit is not stored with it.
      section.WriteString(setting.name,
                          QByteArray::number((desk.*std::get<TUnit D::*>(setting.member)).GetValue(), 'f', 3).constData());
      return;
    case ColorList: {
      const auto& colors = desk.*std::get<std::array<TColor, TDeskTop::kCustomColors> D::*>(setting.member);
      // The names come from ColorName, as on reading, so both sides agree on "Color1" for index 0.
      for (int i = 0; i < TDeskTop::kCustomColors; ++i)
        section.WriteString(ColorName(setting, i).constData(), QByteArray::number(colors[i].GetValue()).constData());
      return;
    }
  }
}

// Finds the row by a linear search, which is enough for so short a table. The id must have a row,
// as the result is returned by reference.
const KeptSetting& KeptSettingOf(Kept kept) {
  const auto found = std::find_if(std::begin(kKeptSettings), std::end(kKeptSettings),
                                  [&](const KeptSetting& setting) { return setting.kept == kept; });
  Q_ASSERT(found != std::end(kKeptSettings));
  return *found;
}

// The row of a kept value, read or written in the form it is held in.
const KeptSetting& KeptSettingOf(Kept kept, KeptForm form) {
  const KeptSetting& setting = KeptSettingOf(kept);
  // A caller that asks in another form than the row's would interpret the stored value wrongly, so
  // a debug build stops here.
  Q_ASSERT(setting.form == form);
  return setting;
}

// Counts from 0, unlike ColorName: the row name "MRU" gives "MRU0" for the first path.
QByteArray PathName(const KeptSetting& setting, int index) { return setting.name + QByteArray::number(index); }

// The row of a member the table declares.
const Setting* SettingOf(const Member& member) {
  // Two Member variants are equal when they hold the same pointer type and the same member, so a
  // bool member cannot match a row of an int one.
  const auto found =
      std::find_if(std::begin(kSettings), std::end(kSettings), [&](const Setting& setting) { return setting.member == member; });
  Q_ASSERT(found != std::end(kSettings));
  // Without assertions an undeclared member ends as a null pointer, which ReadAgain and
  // WriteMachineWide answer by doing nothing.
  return found == std::end(kSettings) ? nullptr : found;
}

// The language row is stored only when the caller of Write asks for it; the view modes are left
// alone while bRealAutomation is set.
bool IsWritten(const Setting& setting, bool language) {
  switch (setting.saved) {
    case S::Never: return false;
    case S::Always: return true;
    case S::WithLanguage: return language;
    case S::NotForAutomation: return !bRealAutomation;
  }
  return false;
}

}  // namespace

QString ReadText(TRegProfile& section, const char* name, const QString& fallback, int length) {
  // The buffer starts zeroed and has one byte more than the text may take, so it reads as an empty
  // text until GetString fills it.
  std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
  section.GetString(name, buffer.data(), static_cast<unsigned>(buffer.size()), CodePages::toNarrow(fallback).constData());
  // The view is built from a plain pointer and so ends at the first null byte, not at the buffer's
  // end.
  return CodePages::toWide(QByteArrayView(buffer.data()));
}

// Takes the leading decimal digits and stops at the first other character: "255abc" gives 255, and
// an empty text or "-1" gives 0. Red sits in the low byte, so 255 is pure red and 8454143
// (0x80FFFF) is a light yellow.
TColor ParseColor(const QString& text) {
  quint32 value = 0;
  for (QChar c : text.trimmed()) {
    if (!c.isDigit())
      break;
    // Unsigned arithmetic wraps past 32 bits: 4294967296 comes out as 0.
    value = value * 10 + static_cast<quint32>(c.digitValue());
  }
  return TColor(value);
}

// Machine-wide sections are opened read-only here, whatever the caller intends; storing in them
// takes OpenMachineWide.
TRegProfile Open(Section section) {
  const SectionOpening opening = OpeningOf(section);
  return opening.user ? TRegProfile(opening.name, true, opening.machineFallback, false, opening.readOnly)
                      : TRegProfile(opening.name, false, false, false, true);
}

// Loads the rows of one group and leaves all other members as they are, including the view modes
// under automation.
void Read(TDeskTop& desk, Group group) {
  OpenSections sections;
  // Rows are read in table order, which run-time defaults depend on: the local system directory
  // falls back to the system directory read just before it.
  for (const Setting& setting : kSettings) {
    if (setting.group != group)
      continue;
    // A pure automation server neither reads nor writes the view modes.
    if (setting.saved == S::NotForAutomation && bRealAutomation)
      continue;
    ReadSetting(desk, sections[setting.section], setting);
  }
}

// Refreshes one member from the registry with the row's usual default and limits. Neither the
// group nor the automation check of Read applies, and the section is opened anew for each call.
template <class Value>
void ReadAgain(TDeskTop& desk, Value TDeskTop::*member) {
  const Setting* setting = SettingOf(Member(member));
  if (!setting)
    return;
  TRegProfile section = Open(setting->section);
  ReadSetting(desk, section, *setting);
}

// The template's body is in this source file, so other files can link only against the types
// instantiated here; a member of another type needs a line of its own.
template void ReadAgain(TDeskTop&, bool TDeskTop::*);
template void ReadAgain(TDeskTop&, int TDeskTop::*);
template void ReadAgain(TDeskTop&, QString TDeskTop::*);

// Opens the machine's side for writing, even for a section that OpeningOf marks as the user's.
TRegProfile OpenMachineWide(Section section) { return TRegProfile(OpeningOf(section).name, false, false, true, false); }

// Stores one member on the machine's side. The row's saved field is not consulted, which is what
// makes it usable for the rows of Special, all marked S::Never.
template <class Value>
void WriteMachineWide(const TDeskTop& desk, Value TDeskTop::*member) {
  const Setting* setting = SettingOf(Member(member));
  if (!setting)
    return;
  TRegProfile section = OpenMachineWide(setting->section);
  WriteSetting(desk, section, *setting);
}

template void WriteMachineWide(const TDeskTop&, bool TDeskTop::*);

void Write(const TDeskTop& desk, bool language) {
  // Declared before the sections and therefore destroyed after them, so the batch spans every
  // write and the closing of the profiles.
  const Registry::Batch batch;
  OpenSections sections;
  for (const Setting& setting : kSettings) {
    if (IsWritten(setting, language))
      WriteSetting(desk, sections[setting.section], setting);
  }
}

// Tells a stored value from a default, which the read functions cannot. It suits Number and Text
// rows; the paths lie under numbered names, not under the bare row name.
bool IsStored(Kept kept) {
  const KeptSetting& setting = KeptSettingOf(kept);
  return Open(setting.section).HasValue(setting.name);
}

// A missing value gives the row's default, and the result is then clamped, so callers can rely on
// the row's limits.
int ReadNumber(Kept kept) {
  const KeptSetting& setting = KeptSettingOf(kept, KeptForm::Number);
  return std::clamp(Open(setting.section).GetInt(setting.name, QByteArray(setting.fallback).toInt()), setting.minimum,
                    setting.maximum);
}

// Reads with GetText and no code page conversion, unlike the overload for TDeskTop texts.
QString ReadText(Kept kept) {
  const KeptSetting& setting = KeptSettingOf(kept, KeptForm::Text);
  return Open(setting.section).GetText(setting.name, QString::fromLatin1(setting.fallback));
}

// Stores the number unclamped; ReadNumber applies the limits. The result says whether the section
// accepts writes, which is not the case for one that Open treats as read-only.
bool Write(Kept kept, int value) {
  const KeptSetting& setting = KeptSettingOf(kept, KeptForm::Number);
  TRegProfile section = Open(setting.section);
  section.WriteInt(setting.name, value);
  return section.IsWritable();
}

// Pairs with ReadText(Kept) and uses WriteText, so the text passes through no code page on either
// way.
bool Write(Kept kept, const QString& text) {
  const KeptSetting& setting = KeptSettingOf(kept, KeptForm::Text);
  TRegProfile section = Open(setting.section);
  section.WriteText(setting.name, text);
  return section.IsWritable();
}

// Returns the paths in index order, newest first. Empty or missing entries are skipped, so the
// list can be shorter than the stored count.
QStringList ReadRecentFiles() {
  const KeptSetting& paths = KeptSettingOf(Kept::RecentFiles, KeptForm::Paths);
  TRegProfile recent = Open(paths.section);
  QStringList files;
  // The count is read once and comes clamped to kMaxRecentFiles, which bounds the loop even when
  // the registry holds a huge number.
  for (int index = 0, count = ReadNumber(Kept::RecentCount); index < count; ++index) {
    // Paths are local 8-bit texts, so they are fetched as bytes and decoded below, matching
    // toLocal8Bit in WriteRecentFiles.
    const QByteArray path = recent.GetString(PathName(paths, index).constData(), "");
    if (!path.isEmpty())
      files << QString::fromLocal8Bit(path);
  }
  return files;
}

// Replaces the stored list with files, which must have the newest first; entries beyond the
// maximum are dropped from the end.
void WriteRecentFiles(const std::vector<QString>& files) {
  const Registry::Batch batch;
  const KeptSetting& count = KeptSettingOf(Kept::RecentCount, KeptForm::Number);
  const KeptSetting& paths = KeptSettingOf(Kept::RecentFiles, KeptForm::Paths);
  // The count and the paths share one section, so a single open profile takes both.
  TRegProfile recent = Open(paths.section);
  const int kept = std::min(static_cast<int>(files.size()), count.maximum);
  recent.WriteInt(count.name, kept);
  // Runs over every possible slot, not just those in use: with two files, MRU0 and MRU1 are
  // written and the rest deleted, so no old path stays behind a shorter list.
  for (int index = 0; index < count.maximum; ++index) {
    if (index < kept)
      recent.WriteString(PathName(paths, index).constData(), files[static_cast<size_t>(index)].toLocal8Bit().constData());
    else
      recent.DeleteValue(PathName(paths, index).constData());
  }
}

}  // namespace DeskTopSettings
