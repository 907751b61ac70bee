#pragma once
// The label set-up: the logic behind the set-up wizard's pages (printer, stock, paper, layout,
// label). It works on copies: its own printer object with a copy of the label's printer and
// DEVMODE, and the values of the controls in the host's transfer record TBaseLabelDlgXfer. The
// label changes only in CanClose, when every check passed; a host closed any other way leaves the
// label and its DEVMODE exactly as they were.
//
// The set-up is a model: it holds no widget. What a window shows beyond the transfer record
// (enabled, shown, caption, range of each control, the paper list, the page outline and the
// layout picture) is in its view record, which the host's windows draw. The host (the wizard)
// gives the current page, moves the transfer record in and out of its controls, shows a page by
// a control on it and owns the setting-up and closing-down flags; tests play the host.
//
// Lengths are label units (0.01 mm) unless said otherwise; paper sizes and page extents from the
// driver are 0.1 mm. Messages go through ErrorHandler with the host window as parent.

#include "core/StockTempFiles.h"
#include "dialogs/LabelSetupIds.h"
#include "outside/common/TUnit.h"
#include "platform/TransferData.h"
#include "platform/WindowHandle.h"
#include "printer/TKestraWrapper.h"
#include "printer/TVoraPrinter.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

#include <map>
#include <memory>
#include <utility>
#include <vector>

class TGraphics;
class TLabel;
class TPrintDC;
class TSVisor;
class TVoraProfile;

#pragma pack(push, 4)
// The controls' values in creation order: a 16-bit state per check box and option button, a
// TUnit per unit edit, 32 bits per number edit, the list data per combo box.
struct TBaseLabelDlgXfer {
  static constexpr int kDescriptionSize = 8192;

  TCheckState DefaultPrinter = 0;  // 204
  TCheckState Automatic = 0;       // 989
  TCheckState Sheets = 0;          // 1486
  TUnit PageHeight;                // 121
  TUnit PageWidth;                 // 120
  TCheckState BothSides = 0;       // 205
  TUnit GapX;                      // 213
  TUnit GapY;                      // 214
  int32_t Across = 1;              // 215
  int32_t Down = 1;                // 216
  TUnit LabelWidth;                // 218
  TUnit LabelHeight;               // 219
  TUnit LeftMargin;                // 872
  TUnit RightMargin;               // 873
  TUnit TopMargin;                 // 874
  TUnit BottomMargin;              // 875
  TUnit RadiusX;                   // 231
  TUnit RadiusY;                   // 232
  TCheckState Portrait = 0;        // 150
  TCheckState Landscape = 0;       // 151
  TComboBoxData StockTypes;        // 883
  TComboBoxData StockNames;        // 884
  TCheckState Linked = 0;          // 885
  char Description[kDescriptionSize] = {};  // 886
  TCheckState Merge = 0;           // 893
  TCheckState Keep = 0;            // 894
  TComboBoxData Printers;          // 117
  TCheckState Rotated = 0;         // 1378
};
#pragma pack(pop)

// What a window shows of one control besides its transferred value.
struct TLabelSetupControlView {
  bool enabled = true;
  bool shown = true;
  QString caption;
  bool hasRange = false;
  double rangeMin = 0, rangeMax = 0;  // in the control's unit (cm for the unit edits)
};

// The set-up's window: the wizard, or a test's script.
class TBaseLabelDlgHost {
public:
  virtual ~TBaseLabelDlgHost() = default;
  virtual HWND Window() const { return 0; }
  // The current and previous page (0 printer, 1 stock, 2 paper, 3 layout, 4 label).
  virtual int GetCatCur() const = 0;
  virtual int GetCatPrev() const { return GetCatCur(); }
  virtual bool IsSettingUp() const = 0;
  virtual void SetSettingUp(bool on) = 0;
  virtual bool IsClosingDown() const { return false; }
  // Moves the transfer record into the controls (set) or the controls into the record (get); the
  // dimension-only form moves the dimension controls alone.
  virtual void TransferData(bool get) { (void)get; }
  virtual void TransferDimensions(bool get) { (void)get; }
  // The focus goes to the control and the page holding it is shown.
  virtual void SelectCatWithFocus(int controlId) = 0;
  // The view record or the preview changed: the windows draw again.
  virtual void ViewChanged() {}
  // Back on the stock page, the focus on the control, after a chosen stock failed to apply; the
  // wizard also takes back the page step that left it.
  virtual void RevertToCatWithFocus(int controlId) { SelectCatWithFocus(controlId); }
  // Runs the stock manager's management window; false without the designer's application.
  virtual bool ManageStocks() { return false; }
};

// One entry of the stock-name list: the stock's type and name.
struct TStockListData {
  QString Type;
  QString Name;
};

// The background picture a stock brings, kept by the set-up until its host hands it to the label.
struct TStockBackground {
  bool bTaken = false;  // a stock with a background picture was loaded
  bool bShown = false;
  bool bEmbedded = false;
  bool bPrint = false;
  bool bClipping = false;
  int Mode = 0;
  QByteArray Path;  // a linked picture's file
  std::unique_ptr<TGraphics> Picture;
};

class TBaseLabelDlg {
public:
  // Messages of the close checks.
  static constexpr int kGapTooLarge = 1006;
  static constexpr int kLabelTooLarge = 1007;
  static constexpr int kNoLabelSize = 1360;
  static constexpr int kRadiusTooLarge = 1009;
  static constexpr int kLabelsDoNotFit = 1008;
  static constexpr int kMarginTooLarge = 1005;
  // Another printer lacks the label's paper: the one chosen instead is named.
  static constexpr int kPaperNotOffered = 1127;
  // The unit names are texts kUnitNames + unit.
  static constexpr int kUnitNames = 7579;
  // A paper size within this many 0.1 mm (either way, inclusive) of a standard size is that size.
  static constexpr int kPaperSnap = 10;
  // The paper name when the driver lists none.
  static constexpr const char* kCustomPaper = "Custom";
  // Pages of the wizard.
  enum Page { kPrinterPage = 0, kStockPage = 1, kPaperPage = 2, kLayoutPage = 3, kLabelPage = 4 };

  TBaseLabelDlg(TBaseLabelDlgHost& host, TBaseLabelDlgXfer& xfer, int hostKind = 2);
  virtual ~TBaseLabelDlg();
  TBaseLabelDlg(const TBaseLabelDlg&) = delete;
  TBaseLabelDlg& operator=(const TBaseLabelDlg&) = delete;

  // The label to set up: its printer goes into the set-up's printer, its unit and orientation
  // into the set-up.
  void SetLabel(TLabel* label);
  void SetFirstSetup(bool on) { bFirstSetup = on; }

  // --- Lifecycle (TBaseLabelDlg.cpp) ------------------------------------------------------------
  virtual void SetupWindow();
  virtual bool CanClose();
  virtual void ChangeProperty();
  virtual void EnableControls(bool enable);

  // --- Printer and paper (LabelSetupPrinter.cpp) -----------------------------------------------
  void CBDefaultClicked();
  void PrinterSelChanged();
  void PrintSetupClicked();
  void PrinterChanged();
  void UpdateSvisorForCurPrinter(TPrintDC& dc);
  void SetupMedia();
  void RBAutomaticSizingClicked();
  void UpdatePaperFormats();
  void RBLandscapeClicked();
  void RBPortraitClicked();
  void OrientationChanged(int orientation);
  void CBRotatedClicked();
  void SetLocalRotated(int value);
  void UpdateDuplexCB();

  // --- Dimension arithmetic (LabelSetupDimensions.cpp) -----------------------------------------
  void TransferDimensionsData(bool get) { host.TransferDimensions(get); }
  void SetDimensionsPages(TLabel& source, bool keepPrinterValues);
  void GetDimensionsFromTransfer(TLabel& target);
  void UnitButtonClicked();
  void LabelDimChanged();
  void UpdateLabelDimensions();
  void PageDimChanged();
  void PaperFormatsSelChange();
  void ChangeOrientation();
  void UpdatePageOffset(TPrintDC& dc);

  // --- Preview (LabelSetupPreview.cpp) ----------------------------------------------------------
  void UpdatePreview(bool fromStock, const QString& stockData = {});
  void SetLabelPreviewDimensions(TLabel& preview, const QString& stockData);

  // --- Stock page (LabelSetupStock.cpp) --------------------------------------------------------
  // The no-stock and all-types entries of the lists.
  static constexpr int kNoStockText = 9093;
  static constexpr int kAllStocksText = 9094;
  // A stock's paper or page the printer cannot take.
  static constexpr int kStockPaperRefused = 1019;
  void FillComboBoxWithStock(TComboBoxData& list, const QString& type, bool typeList);
  void CBStockTypeSelChange();
  void CBStockNameSelChange();
  void BStockManagementClicked();
  void CBLinkedToStockClicked();
  virtual void CheckLinkedToStockControls(const QString& data);
  bool UpdateLabelFromStockData(const QString& data);
  void SetStockDescription(const QString& data);
  // Applies a chosen stock when the stock page is left; false keeps the user there.
  bool UpdateChangedStock();
  // Comparison with the chosen stock, for a multi-page host (kind 1) whose stock page is page 2:
  // true when they match or nothing could be compared, else the status names the first difference.
  static constexpr int kStockSizesDiffer = 9101;
  static constexpr int kStockLayoutDiffers = 9102;
  static constexpr int kStockPrinterDiffers = 9104;
  bool bIsLabelSameAsStock(QString& status);
  void SetStockStatus(const QString& status);
  void BReloadStockClicked();
  const std::vector<TStockListData>& StockList() const { return StockListData; }
  bool IsStockPending() const { return bStockPending; }
  const QString& LinkedStockData() const { return LinkedStock; }
  TStockBackground& StockBackground() { return Background; }

  // --- State the windows and tests read ------------------------------------------------------------
  TLabelSetupControlView& View(int id) { return views[id]; }
  const TLabelSetupControlView& View(int id) const;
  TComboBoxData& Papers() { return PaperList; }
  const std::vector<int>& PaperIds() const { return PaperIdList; }
  const std::vector<QSize>& PaperSizeList() const { return PaperSizesList; }
  QSize MinExtent() const { return MinExt; }
  QSize MaxExtent() const { return MaxExt; }
  TVoraPrinter& Printer() { return SetupPrinter; }
  int Unit() const { return nUnit; }
  bool IsLandscape() const { return bLandscape; }
  bool DoesNotFit() const { return bDoesNotFit; }
  int RotatedValue() const { return nRotated; }
  int NullLayoutValue() const { return nNullLayout; }
  // The rotation the layout picture shows.
  int LayoutRotated() const { return nLayoutRotated; }
  bool HasNullLayout() const { return bNullLayout; }
  bool IsFirstSetup() const { return bFirstSetup; }
  // The page outline: page size shown and its orientation.
  QSize OutlineSize() const { return Outline; }
  bool OutlineLandscape() const { return bOutlineLandscape; }
  // The preview picture of the label (button 227) and the size it is drawn in.
  const QImage& PreviewImage() const { return Preview; }
  void SetPreviewSize(QSize size) { PreviewSize = size; }
  QPoint NonPrintableLeftTop() const { return NPLeftTop; }
  QPoint NonPrintableRightBottom() const { return NPRightBottom; }
  QPoint Resolution() const { return Res; }
  int HostKind() const { return nHostKind; }

  // The driver's general data says that it prints both sides of the media itself.
  static bool DriverPrintsBothSides(const TSVisor& visor);
  // The needed page for the layout of the transfer record, label units.
  QSize NeededSize(bool automatic) const;
  // Converts paper sizes (0.1 mm) to label units and back, through a unit value in centimetres.
  static int32_t PaperToLabelUnits(int tenths);
  static int LabelUnitsToPaper(int32_t labelUnits);
  // The paper size snapped to the standard size of its code when within kPaperSnap either way.
  static QSize SnapPaperSize(int code, QSize reported);

private:
  void setupStock();
  // Shows the reload button and the status while the set-up differs from its stock.
  void showStockComparison();
  // The close on the stock page applies a pending choice; false refuses the close.
  bool applyStockOnClose();
  // Stores the chosen link in the label's settings with the stock's quantity-tracking flag.
  void storeStockLink();
  // Fetches and loads the chosen stock; on failure the host is back on the stock page.
  bool applyChosenStock(bool closing);
  // Fetches the chosen stock's data into the two temporary files (removed again by the caller);
  // "*ERROR*" is reported and gives false.
  bool fetchChosenStock(TStockTempFiles& files, QString& data);
  // The chosen entry's type and name; the all-types entry gives the item data's.
  void chosenStock(QString& type, QString& name) const;
  QString shownStockName(const TStockListData& entry, bool allTypes) const;
  bool isNoStock(const QString& text) const;
  void fillStockTypes(TComboBoxData& list);
  void fillStockNames(TComboBoxData& list, const QString& type);
  bool loadPaperOrPrinter(TVoraProfile& stock, int flags);
  void takeStockBackground(TVoraProfile& stock);
  void setStockLabelRanges();
  bool automatic() const { return xfer.Automatic != 0; }
  static int32_t lu(const TUnit& value) { return value.GetIntValue(); }
  void setLu(TUnit& value, int32_t labelUnits, bool vertical) const;
  int selectedPaper() const { return PaperList.HasSelection() ? PaperList.Selection : -1; }
  bool isCustomPaperId(int id) const;
  bool selectedPaperIsCustom() const;
  void readExtents(bool zeroBecomesTen);
  void readPapers();
  // The paper list's entry for the DEVMODE's paper, and whether the printer offers that paper.
  std::pair<int, bool> paperOf(const DevMode* devMode) const;
  // Selects a roll printer's automatic size; false on a printer without one.
  bool takeAutomaticPaper();
  // On the automatic size: the page is the label's, with its near margins only.
  void pageFollowsLabel();
  void fitRow(int32_t page, bool vertical, bool& changed);
  void setUnitCaption();
  void setRange(int id, double min, double max);
  void showPageEdits(bool shown);
  bool report(int id, int focusId);
  void setupPreviewLabel();
  void applyRotation(TPrintDC& dc, bool validSignature);
  void setPage(QSize tenths);
  void setPageEditRanges();

  TBaseLabelDlgHost& host;
  TBaseLabelDlgXfer& xfer;
  int nHostKind;
  TLabel* Label = nullptr;
  TVoraPrinter SetupPrinter;
  TKestraWrapper MediaLayout;
  std::unique_ptr<TSVisor> Supervisor;
  std::unique_ptr<TLabel> PreviewLabel;
  std::vector<int> PaperIdList;
  std::vector<QSize> PaperSizesList;
  TComboBoxData PaperList;  // 126, kept out of the transfer
  QSize MinExt, MaxExt;
  int nUnit = 0;
  bool bLandscape = false;
  QPoint NPLeftTop, NPRightBottom;
  QPoint Res{300, 300};
  bool bDoesNotFit = false;
  bool bFirstSetup = false;
  // The last printer change found the label's paper among the printer's papers.
  bool bPaperOffered = true;
  bool bSettingUp = false;
  int nRotated = 0;
  int nNullLayout = 0;
  int nLayoutRotated = 0;
  bool bNullLayout = false;
  bool bDriverDuplex = false;
  QSize Outline;
  bool bOutlineLandscape = false;
  QSize PreviewSize{200, 200};
  QImage Preview;
  std::map<int, TLabelSetupControlView> views;
  // The stock page: the name list's entries, what the handlers saw last, the pending choice.
  std::vector<TStockListData> StockListData;
  QString LastStockType;
  QString LastName, LastNameType;
  bool bStockPending = false;
  QString LinkedStock;
  // The temporary files of the stock being applied; the loader reads only these.
  const TStockTempFiles* LoadingFiles = nullptr;
  TStockBackground Background;
};
