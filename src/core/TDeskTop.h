#pragma once
// The preferences of the user and the installation: folders, colours, zoom, measuring unit, preview
// and font options, grid and guide lines, production and view options, machine-wide special switches,
// import filters, branding texts, the user-interface languages and the wizard usage. One instance,
// DeskTop, serves the whole program; other code reads the members directly.
//
// Load reads the registry sections below "SOFTWARE\Quendal\Corvane\5.0" and the shipped data files of
// the system folder, then writes the user's sections back at once; Save writes them again at the end.
// Which value fills which member, with its default and bounds, is the one table of
// DeskTopSettings.cpp; a save rewrites the settings file once, and only when a value changed. The
// members' initial values below are those before Load.

#include "platform/TColor.h"
#include "outside/common/TUnit.h"
#include "platform/MemoryBlock.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class TRegProfile;

class TDeskTop {
public:
  static constexpr int kCustomColors = 16;
  static constexpr int kMaxLanguages = 35;
  static constexpr int kMaxProviders = 15;
  static constexpr int kGridResolution = 300;

  // The object kinds with a default-object file, in the order they are loaded. Texts and paragraphs
  // on an office printer keep defaults of their own: their fonts are not a label printer's.
  enum DefaultObjectKind { Rectangle, Line, Ellipse, InverseArea, Text, Picture, Barcode, Paragraph, RichText,
                           CurvedText, OfficeText, OfficeParagraph, kDefaultObjectKinds };
  static const char* DefaultObjectFile(DefaultObjectKind kind);
  // The size of the zero-filled block an object makes for its kind when none was read from a file.
  static constexpr int kNewDefaultObjectBlockSize = 512;
  // The size a block read from a file has at least: a shorter file is zero-filled to it.
  static int DefaultObjectBlockSize(DefaultObjectKind kind);
  // The largest default-object file read.
  static constexpr int kMaxDefaultObjectFile = 1 << 20;
  // The version of the default-object files this program writes and reads (DEFVER.DV).
  static constexpr std::int32_t kDefaultObjectVersion = 260;

  TDeskTop();
  TDeskTop(const TDeskTop&) = delete;
  TDeskTop& operator=(const TDeskTop&) = delete;

  // Reads every preference and the shipped data files. Throws std::runtime_error when the
  // configuration cannot be read or FORMATS.DEF holds no format.
  void Load();
  void LoadPreferences();
  void ReloadGUISettings();
  // Writes the user's sections (nothing before Load has finished); with language also "LANGUAGE",
  // whose current language becomes the first whose module is the current module.
  void Save(bool language);
  // Opens the section "APPLICATION" of setup.ini beside the program; no value is taken from it.
  void LoadSetupIni(const QString& path);

  // Snapping to the grid is inverted while Alt is held, to guide lines while Shift is held.
  bool IsSnapToGrid() const;
  bool IsSnapToGuidelines() const;

  // The language id of the user-interface language chosen (the index held within the table).
  int GetLanguageId() const;
  QString GetDefaultFontName() const { return QStringLiteral("Arial"); }
  int GetDefaultFontSize() const { return 100; }

  // A path in the system folder.
  QString SystemFile(const QString& name) const;
  // The default-object settings block of a kind; null when its file could not be read and no
  // object has made one since.
  MemoryHandle DefaultObjectBlock(DefaultObjectKind kind) const { return defaultObjectBlocks_[kind]; }
  // The same, made new and kept when there is none and create is set.
  MemoryHandle DefaultObjectBlock(DefaultObjectKind kind, bool create);
  void SetDefaultObjectBlock(DefaultObjectKind kind, MemoryHandle block) { defaultObjectBlocks_[kind] = std::move(block); }

  // DESKTOP
  int nDefaultZoom = 1;
  // The design window's background: the colour's text, or the system's window colour when empty.
  QString sBackground;
  TColor clrBackground{128, 128, 128};
  bool bSystemBackground = true;
  TColor clrMedia{255, 255, 192};
  TColor clrLabel{255, 255, 255};
  TColor clrInactive{192, 192, 192};
  QString sLabelsDir, sFormsDir, sGraphicsDir, sGlobalsDir, sDatabaseDir, sImportDir, sExportDir;
  // Where the working folders' documents placeholder leads: the user's documents folder, or with
  // "COMMON" the fixed path (both read again where the placeholder is resolved).
  QString sDefaultDocLocation = "PERSONAL", sDefaultDocPath;
  // Working folders of the open and save dialogs, started from the folder preferences.
  QString sLastOpenDir, sLastSaveDir, sLastGraphicsDir, sLastDatabaseDir;
  int nCurrentUnit = 0;
  bool bSavePreview = true;
  bool bPreviewBarcode = true;
  // The barcode engine's symbology dialog keeps its one-byte preference here ("Barcode define").
  std::uint8_t nBarcodeDefine = 0;
  bool bPreviewLoad = true;
  bool bPreviewLoadGraphics = true;
  bool bShowPhantomElements = false;
  bool bShowTTFonts = true;
  bool bShowPrinterFonts = true;
  // The default printer font the text bar found on the label's printer (its font-list name and data
  // word), and whether the printer named it a raster font (1); the barcode wizard offers it.
  QString PrinterFontName;
  std::uint32_t PrinterFontData = 0;
  int PrinterFontRaster = 0;
  bool bFontConversion = false;
  bool bRunLogging = false;
  QString sRunLoggingDir;
  bool bDriverLogging = false;
  QString sDriverLogFile;
  bool bEmbedGraphics = false;
  bool bCompressGraphics = false;
  // The seconds a lookup's query may run (the database backend's time limit; not positive: its
  // default), and whether a document may be opened from a plain http address.
  int nLookupTimeLimit = 0;
  bool bAllowPlainHttpDocuments = false;
  QString sSystemDir, sLocalSystemDir, sTemplatesDir;
  int nAlignDirection = 0;
  QString sTextDelimiters;

  // GRID
  bool bSnapToGrid = false;
  bool bSnapToGuidelines = true;
  bool bGuidelinesVisible = true;
  bool bGridVisible = false;
  TUnit gridOffsetX, gridOffsetY, gridSizeX, gridSizeY;
  // Set by the view around a command that must not snap to the grid; not a preference.
  bool bGridSuspended = false;

  // Production
  bool bLabelSetupWizard = true;
  bool bDefaultOSE = true;
  bool bPrintInvalidElements = true;
  bool bStandardChecking = false;
  bool bShowCodepages = false;
  bool bRevisionHistory = false;
  bool bRevisionComments = false;
  bool bPrinterCheck = false;
  bool bViewVariableNames = false;
  bool bViewObjectNames = false;
  int nVariableViewMode = 0;
  int nLabelViewMode = 0;
  bool bExpandedProgress = false;
  bool bAdvancedProductionDialog = false;
  bool bViewParagraphs = true;
  bool bViewLocked = true;
  bool bViewPrinterElements = true;
  bool bViewPrinterCounters = true;

  // GUIProfile
  std::uint32_t nWizardUsage = 935;
  int nDialogModes = 0;

  // CustomColors
  std::array<TColor, kCustomColors> aCustomColors{};

  // Special (machine-wide)
  bool bCheckPrinterForms = false;
  bool bSplitJob = false;
  int nSplitCount = 1;
  // How long a print that is not the window's waits for the spooler to finish a job on a CUPS
  // queue, in milliseconds ("SpoolerJobWait"; CupsPrinters::kJobWaitMs by default).
  int nSpoolerJobWait = 5000;
  // How long a print waits for another program's run to let go of the label's dynamic values (its
  // counters) before it prints nothing, in milliseconds ("CounterLockWait"; 30 s by default).
  int nCounterLockWait = 30000;
  bool bMergeDevMode = true;
  bool bEnableCopies = false;
  bool bNoDDEWarning = false;
  bool bNoPrinterSecurityCheck = false;
  bool bRWOpen = false;
  bool bEnableLBTFiles = false;
  bool bNoDevModeCheck = false;
  bool bIndianArabicDigits = false;
  bool bKeepConcatLength = false;
  bool bCreateLineMarker = false;
  int nLineThickness = 300;
  int nLineXOffset = 1200;
  bool bReloadPrintInvalid = false;
  bool bQuietZones = true;
  QString sPrintTimesLog;
  QString sFormOnLabelCreate;
  bool bRunFormInsteadOfDesign = false;
  bool bStoreLabelNameForForm = false;
  QString sGraphicsCutFolder;
  bool bNoRotatedHandling = false;
  bool bDevModeVersionMerge = false;
  bool bTableCheck = false;
  bool bSystemTables = true;
  bool b135Version = false;
  bool bUpdateDateVariable = true;
  bool bAlwaysExportToPocket = false;
  bool bDisableLogging = false;

  // Import (machine-wide)
  int nFilters = 0;
  QStringList filters;

  // OTHER (machine-wide branding)
  bool bOEM = false;
  bool bShowCustomExport = false;
  QString sCustomExportExt = QStringLiteral("exp");
  QString sOEMLogo, sOEMHttp, sOEMHttpAction, sOEMMoreInfo, sOEMTitle, sOEMMail, sOEMAddress;
  int nOEMTimeOut = 0;
  QString sOEMVendorLink;
  // The reseller's upgrade item of the help menu: its text and the web address it opens.
  QString sOEMUpgradeText, sOEMUpgradeURLLink;

  // LANGUAGE (indexes are 1-based; DeskTopLanguages.cpp reads and chooses)
  // Reads the section: the languages (at most kMaxLanguages of them), their modules and ids, and the
  // current module; the current language becomes the first.
  void LoadLanguages();
  // Chooses the current language: the first whose module name holds LanguageOverride, else the one
  // whose module is the current module (case ignored), else the first; the current module becomes
  // the chosen language's.
  void ChooseLanguage();
  int nLanguages = 0;
  std::array<QString, kMaxLanguages + 1> asLanguageNames;
  std::array<QString, kMaxLanguages + 1> asLanguageModules;
  std::array<int, kMaxLanguages + 1> aLanguageIds{};
  int nLanguageIndex = 1;
  QString sLanguageModule = QStringLiteral("LANGMOD32.DLL");

  // The shared configuration file QDMConfig.cfg
  bool bLogPrintEvents = false;
  bool bLogErrorEvents = false;
  bool bLogWarningEvents = false;
  bool bLogInfoEvents = false;
  bool bEventLogging = false;
  bool bDetailedPrinting = false;

  bool bLoaded = false;

  // How the program was started (set by the start-up from the command line; never stored).
  // Silent: no splash, the main window minimised, no idle command enabling, no placement saved.
  bool bSilent = false;
  // Started by an automation client: the main window starts hidden.
  bool bAutomation = false;
  // The installation serves one automation client per program (machine-wide, read again by the
  // start-up before the preferences load).
  bool bSingleUse = false;
  // The three-letter language code of the "/LANG=" switch, upper case; empty without it.
  QString LanguageOverride;
  // The face of the main window's status bar: the language module's text 11000 once the main
  // window is made.
  QString GuiFontName;

  // Run-time switches, set by their owners around one operation; never stored.
  std::uint8_t bExportingToPrinter = 0;
  std::uint8_t bExportingToForm = 0;
  std::uint8_t bPrintingLabel = 0;
  // Set while a band of a label is painted into a bitmap for the printer.
  std::uint8_t bBitmapPrint = 0;
  // Set by the print client while it exports a label for the keyboard terminal.
  std::uint8_t bExportingToTerminal = 0;
  // Set with bExportingToTerminal while the export goes to a pocket terminal.
  std::uint8_t bExportingToPocket = 0;
  // The export variant chosen for the current export to form; read while bExportingToForm is set.
  int nExportVariant = 0;
  // The clipboard format of label objects, registered by the main window; empty without one.
  QString ClipboardFormat;
  // The folder of the last print to file; empty at start, kept until the program ends.
  QString sLastPrintToFileDir;
  // Set by the label loader around its adding of a picture for a missing file: the new object is
  // then not selected, and the element check and status texts wait.
  bool bQuietAdd = false;

private:
  void CheckWorkingFolders();
  void LoadLabelPasswordKey(TRegProfile& special);
  void LoadProviders(TRegProfile& special);
  void LoadImportFilters();
  void LoadOther();
  void LoadSharedConfiguration();
  // The system folder cannot be made or written (the problem says which and why): the run reads
  // the installation's data files instead, and says so on standard error and in the run log.
  void ReadSystemFilesFromInstallation(const QString& problem);
  void LoadFormats();
  void LoadDefaultObjects();
  MemoryHandle readDefaultObjectFile(DefaultObjectKind kind) const;
  void RenewDefaultObjectFiles();
  // The index of the current module in the language list; 1 when it is not there.
  int ModuleIndex() const;

  std::array<MemoryHandle, kDefaultObjectKinds> defaultObjectBlocks_;
};

// The program's preferences.
extern TDeskTop DeskTop;
