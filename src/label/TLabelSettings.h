#pragma once
// The page and paper of a label: page and label geometry, labels across and down, gaps, corner
// radius, bands, paper, print order, the label's measuring unit, summary texts, the password,
// the revision and saved-by histories, the guide lines and the options printing reads.
//
// Every length is held in label units (0.01 mm); most also as a TUnit value in the measuring unit
// LabelDimensions, which is what dialogs and automation show. SetUnits and UpdateFromUnits convert
// between the two. The record (Save/Load, LabelSettingsRecord.cpp) is described in
// docs/label-settings.md.

#include "core/LabelGeometry.h"
#include "label/LabelPassword.h"
#include "outside/common/TUnit.h"
#include "outside/common/TVoraContents.h"
#include "printer/TCutterSettings.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

class DevMode;
class TIO;
class TLabel;
class TVoraBasePrinter;

// One guide line of the design. Only the coordinate across the line counts: Point.y of a
// horizontal line, Point.x of a vertical one.
struct TGuideLine {
  TLPoint Point;
  TUnit UPos;
  bool bHorizontal = true;

  int32_t Position() const { return bHorizontal ? Point.y : Point.x; }
  // Its position in the unit, at the resolution (dots per inch) a dot unit needs.
  void Setup(int unit, int resolution) { UPos.Setup(unit, Position(), resolution); }
};

// One entry of the saved-by history: which product and version saved the label, and when.
struct OEMInfo {
  static constexpr int kNameSize = 50;
  static constexpr int kVersionSize = 20;

  OEMInfo() = default;
  OEMInfo(int row, const char* name, const char* version, int32_t saveTime);
  OEMInfo(const OEMInfo& other) { *this = other; }
  OEMInfo& operator=(const OEMInfo& other);
  bool SameProduct(const OEMInfo& other) const;

  int ProductRow = -1;
  char ProductName[kNameSize] = {};
  char ProductVersion[kVersionSize] = {};
  int32_t SaveTime = 0;  // seconds since 1970-01-01 UTC
};

class TLabelSettings : public TCutterSettings {
public:
  // What this program writes into ProgramVersion and the saved-by history.
  static constexpr const char* kProgramVersion = "5.4.1";
  static constexpr const char* kProductName = "Corvane";
  static constexpr int kProductRow = 10;
  static constexpr int kLabelLevelVersion = 19;
  // The extents a printer that cannot tell is taken to accept, 0.1 mm.
  static constexpr int kDefaultMinExtent = 100;
  static constexpr int kDefaultMaxExtent = 14140;

  TLabelSettings();

  // --- Units ---------------------------------------------------------------------------------
  // The unit values from the internal values, at the label's printer resolution.
  void SetUnits(const TLabel* label);
  // The internal values from the unit values; the right and bottom margins are outputs only.
  void UpdateFromUnits();
  // A unit value as dialogs and automation show it ("%.2f" cm, "%.3f" in, "%.0f" dots, "%.1f" mm).
  static QByteArray GetStringValue(const TUnit& unit);

  // --- Back side: the back of a two-sided label mirrors the front's offsets --------------------
  bool IsLabelBackSide() const;
  void CalculateLabelOffset();
  void StoreSettings();
  void RestoreSettings();

  // --- Page geometry -------------------------------------------------------------------------
  // Applies a label size with its margins, all in label units, when the label's printer accepts
  // the page it gives. Without sheet layout a named paper becomes the user-defined paper of the
  // page (refused on a printer that takes no size of its own). 1 applied, 0 refused (nothing
  // changed); refusal, when given, then receives what was refused and why.
  int SetLabelSize(int32_t width, int32_t height, int32_t left, int32_t top, int32_t right, int32_t bottom,
                   QByteArray* refusal = nullptr);
  // MinPageSize and MaxPageSize from what the label's printer accepts.
  void UpdateMinMaxPageSize(const TLabel* label);
  // Page extents the label's printer accepts, 0.1 mm, in the page's orientation; false without label.
  bool printerExtents(TPoint& min, TPoint& max) const;
  // The most labels across or down a page, as the label set-up offers them.
  static constexpr int kMostLabelsAcross = 1000;
  // Labels that fit across one length: (page - label - offset) / (gap + label) + 1, truncating; 1
  // when a label takes no room (a page without size).
  static int LabelsThatFit(int32_t page, int32_t label, int32_t offset, int32_t gap);
  // WebX and WebY as many as fit on the physical page, within BoundLayout's limits.
  void FitLabelsOnPage();
  // What a page can hold: page, label, offset, gap, radius and paper lengths within the largest label
  // coordinate either way, and labels across and down within 1 and as many as the largest page holds
  // at their pitch, at most kMostLabelsAcross; -1 (as many as fit) stays. So sums over a page fit in
  // 32 bits.
  void BoundLayout();
  // Start, end (exclusive) and step of the two counters walking the labels of a page in
  // PrintOrder; an order outside 0 to 7 leaves them as they are.
  void GetWEBSettings(TSize& start, TSize& end, TSize& step) const;
  // The driver's name of the DEVMODE's paper, empty when the driver lists none.
  static QByteArray GetFormName(const QString& printer, const DevMode& devMode);
  // The driver's paper id of the DEVMODE's paper size (and form name), 0 when none fits.
  static int FindCorrectForm(const QString& printer, const DevMode& devMode);
  // RevisionHistory holds nRevisions entries: the first nRevisions - 1 kept, the last one empty.
  void ResizeRevisionHistory();

  // --- Password: only a salted hash is kept --------------------------------------------------
  bool HasPassword() const { return bPassword; }
  // Protects the label with the password; an empty one removes the protection.
  void SetPassword(const QByteArray& clear);
  bool CheckPassword(const QByteArray& clear) const;
  const LabelPassword& GetPassword() const { return Password; }

  // --- Record (LabelSettingsRecord.cpp) ------------------------------------------------------
  void Save(TIO& io, TLabel* label);
  void Load(TIO& io, TLabel* label);
  // The format revisions this program knows, as the record lists them.
  struct Revision {
    const char* Version;
    const char* Description;
  };
  static const std::vector<Revision>& KnownRevisions();

  TLabel* OwnerLabel = nullptr;
  QByteArray Title, Description, Author;
  TVoraContents SummaryTitle, SummarySubject, SummaryAuthor, SummaryKeywords, SummaryComments,
      SummaryRevision, SummaryCategory;
  QByteArray ProgramVersion = kProgramVersion;
  QByteArray LabelLevelVersion;
  QByteArray NewerFeaturesText;
  int DefaultQuantity = 1;
  bool bPrnPages = false;
  int LabelDimensions;
  bool bEnableCopies;
  bool bMergeGraphics = false;
  bool bUseLabelDriver = true;
  bool bDesignLocked = false;
  bool bUseDefaultPrinter = false;
  bool bSheetLayout = false;
  bool bMergeDevMode = true;
  int32_t PhysPageSizeX = 0, PhysPageSizeY = 0;
  int32_t PageSizeX = 0, PageSizeY = 0;
  int32_t PageOffsetX = 0, PageOffsetY = 0;
  int32_t LabelSizeX = 0, LabelSizeY = 0;
  TUnit ULabelSizeX, ULabelSizeY;
  int32_t LabelOffsetX = 0, LabelOffsetY = 0;
  TUnit ULabelOffsetX, ULabelOffsetY, ULabelOffsetR, ULabelOffsetB;
  int32_t GapX = 0, GapY = 0;
  TUnit UGapX, UGapY;
  int WebX = 1, WebY = 1;
  int nBands = 1;
  int32_t Overlap = 0;
  bool bMultiband = false;
  TUnit UOverlap;
  int32_t RadiusX = 200, RadiusY = 200;  // twice the corner radius
  TUnit URadiusX, URadiusY;
  int PrintQuality = 0;
  int32_t PaperSizeX = 0, PaperSizeY = 0;
  TUnit UPaperSizeX, UPaperSizeY;
  int PaperFormat = 0;
  std::vector<TGuideLine> GuideLines;
  bool bFormPrinting = false;
  QByteArray FormFileName;
  int BatchMode = 0, BatchCount = 1;
  QByteArray BatchTextA;
  bool bBatchFlag = false;
  TVoraContents BatchValue;
  QByteArray BatchTextB;
  int16_t BatchSize = 0;
  bool bPartFlagA = false, bPartFlagB = false, bPartFlagC = false;
  bool bHeaderLabel = false;
  int16_t HeaderQuantity = 0;
  bool bTailLabel = false;
  int16_t TailQuantity = 0;
  bool bCutMultiple = false;
  QByteArray CutTextA;
  bool bCutFlag = false;
  TVoraContents CutValue;
  QByteArray CutTextB;
  int nLabelParts = 1;
  int CurrentPart = 1;
  int PrintOrder = 0;
  bool bReserved = false;
  int nRevisions = 0;
  std::vector<QByteArray> RevisionHistory;
  std::vector<OEMInfo> SavedBy;
  QByteArray StockType, StockName;
  int nStockLabelsPrinted = 0;
  bool bLinkedToStock = false;
  bool bStockUpdated = false;
  bool bDoubleSided = false;
  int CurrentSide = 0;
  bool bLabelSizeChanged = false;
  bool bVariableLabelSize = false;
  TUnit UVariableMargin;
  int32_t VariableMargin = 0;
  TLSize MinPageSize, MaxPageSize;
  bool bFrontOffsetSaved = false;
  TLSize FrontLabelOffset;

private:
  bool bPassword = false;
  LabelPassword Password;

  // Record parts (LabelSettingsRecord.cpp).
  void saveMain(TIO& io, TLabel* label);
  void loadMain(TIO& io, TLabel* label);
  void saveSubStreams(TIO& io);
  void loadSubStreams(TIO& io, TLabel* label);
  void saveBatchRecord(TIO& io);
  void loadBatchRecord(TIO& io);
  void saveRevisions(TIO& io);
  void loadRevisions(TIO& io);
  void savePasswordRecord(TIO& io);
  void loadPasswordRecord(TIO& io);
  void saveCutterRecord(TIO& io);
  void loadCutterRecord(TIO& io);
  void saveSavedBy(TIO& io);
  void loadSavedBy(TIO& io);
  void saveGuideLines(TIO& io);
  void loadGuideLines(TIO& io);
  // The right margin (x) or bottom margin (y) of the labels on the physical page, at least 0.
  int32_t rightMargin() const;
  int32_t bottomMargin() const;
};
