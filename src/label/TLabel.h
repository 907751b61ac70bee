#pragma once
// The label document: its objects, variables, functions and formats and the state that its records
// and values read while it is loaded, saved, shown or printed. It owns the objects, the variables of
// its own list and its functions.

#include "core/LabelGeometry.h"
#include "core/TXY.h"
#include "outside/common/TColor.h"
#include "functions/TOperators.h"
#include "platform/AutoVariant.h"
#include "label/TLabelSettings.h"
#include "printer/TKestraWrapper.h"
#include "printer/TRFIDTag.h"
#include "printer/TVoraPrinter.h"
#include "platform/WindowHandle.h"
#include "outside/common/TUnit.h"
#include "variables/TVars.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TExportDef;
class TExternalOpProviderStorage;
class TFormat;
class TLabelBarServer;
class TIO;
class TObject;
class TOcPart;
class TOperator;
class TProduction;
class TSVisor;
class ElementHeader;
class TDC;
class TDocument;
class TPrintDC;
class TVoraBasePrinter;
class TVoraDatabase;
class TVoraPrintDC;
struct vdmProdQuery;
class TXmlIO;
class TUndoData;
class UniqueNames;

class TLabel {
public:
  // The label file version this program writes, and the program generation it stores.
  static constexpr int kCurrentVersion = 29;
  static constexpr int kWriterGeneration = 19;
  // LoadVars: variables were renamed.
  static constexpr int kVariablesRenamed = 9034;
  // The detail of each renamed variable.
  static constexpr int kVariableRenamed = 9035;

  // The label's own print type that stores it in the printer, and the print mode of a recall.
  static constexpr int kStorePrintType = 1;
  static constexpr int kRecallPrintMode = 2;

  // An empty label (or stock) on the default printer, with the label defaults of VORA.INI.
  explicit TLabel(bool stock = false);
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;
  ~TLabel();

  TVars& GetVariables() { return Variables; }
  TOperators& GetOperators() { return Operators; }
  const TOperators& GetOperators() const { return Operators; }

  // --- Object list and z-order (LabelObjectList.cpp) ------------------------------------------
  // The label's objects, smallest area first, equal areas by ID (TObject::operator<).
  const std::vector<TObject*>& GetObjects() const { return Objects; }
  // The objects in drawing order (the z-order array), bottom first.
  const std::vector<TObject*>& GetZOrder() const { return ZOrderList; }
  // Adds an object; the label owns it from then on. A selected object joins the selection. byOrder
  // (loading) puts it before the first object of an equal or higher ZOrder, without renumbering;
  // otherwise it takes its remembered ZOrder place, or the top when that is negative or beyond.
  void AttachObject(TObject* object, bool byOrder = false, bool = false);
  // Removes the object from the selection, the list and the z-order, remembering its place there;
  // deleteIt destroys it (and renumbers), otherwise the caller owns it.
  void DetachObject(TObject* object, bool deleteIt, bool = false);
  // Every object's ZOrder becomes its index in the drawing order.
  void ReZOrder();
  // The selected objects to the top or the bottom of the drawing order, or one place up or down
  // past an unselected neighbour; their order among themselves stays.
  void ToFront();
  void ToBack();
  void ForwardOne();
  void BackOne();
  // The selection holds an object other than an inverse area.
  bool CanZOrder() const;
  // The object with exactly that name, or null.
  TObject* FindObject(const QByteArray& name) const;
  TObject* FindObject(int id) const;
  // Binds the OLE objects to the document's parts by name (LabelOleObjects.cpp): an object whose
  // part name is among the parts is marked (bPartFound) and, with attach, holds the part, whose
  // rectangle follows the object's; objects without a part are removed and destroyed.
  void RescanOleObjects(const std::vector<std::shared_ptr<TOcPart>>& parts, bool attach);
  // The next ID for a new object.
  int IncObjectCount() { return ++ObjectCount; }
  int GetObjectCount() const { return ObjectCount; }

  // Selection. Select keeps the selection list and the object's state together.
  const std::vector<TObject*>& GetSelectedObjects() const { return Selection; }
  void Select(TObject* object, bool on);
  void Unselect();
  int NumOfSelectedObjects(int kind) const;

  // --- Undo and redo (LabelUndo.cpp) -----------------------------------------------------------
  // RecordChange(1) notes the selected objects before a change; each other type opens a record
  // carrying the note and copies of the objects: 2 after adding them, 3 before deleting them
  // (with the variables and functions only they used), 4 before changing them, 5 before changing
  // one grabbed object (or a group with its members). The newest 20 records are kept; a new record
  // drops what was undone. A change involving a picture over 10 MiB is not recorded.
  static constexpr int kUndoDepth = 20;
  static constexpr int kNoteSelection = 1;
  static constexpr int kChangeAdded = 2;
  static constexpr int kChangeDeleted = 3;
  static constexpr int kChangeChanged = 4;
  static constexpr int kChangeGrabbed = 5;
  static constexpr int kChangeGrabbedUndone = 6;
  static constexpr qsizetype kMaxUndoPicture = 10 * 1024 * 1024;
  bool RecordChange(int type);
  bool RecordChange(int type, const TObject& object);
  bool RecordChange(int type, const std::vector<TObject*>& objects);
  // Takes back the newest change not yet undone (real: it counts as undone); false when none.
  bool Undo(const TRect& area = TRect(), bool real = true);
  // Applies again the change undone last; false when none.
  bool Redo(const TRect& area = TRect());
  bool CanUndo() const { return RedoCount < UndoCount; }
  bool CanRedo() const { return RedoCount > 0; }
  // Records in the ring, undone ones included.
  int GetUndoCount() const { return UndoCount; }

  // Updates every object that needs it and recomputes the anchored positions, parents first.
  void RecheckElements();
  // Once a label's objects are read: each group takes its members from the names it stored and
  // lays itself out; a group left with fewer than two members is deleted.
  void RebuildGroups();
  // Names of objects whose anchors refer to an object about to go.
  void AddRelativeObjectInError(const QByteArray& name) { RelativeObjectsInError.push_back(name); }
  const std::vector<QByteArray>& GetRelativeObjectsInError() const { return RelativeObjectsInError; }
  // Repaints the object in the view that shows the label; nothing while no view shows it.
  void InvalidateObject(TObject* /*object*/) {}

  // Page and side that new objects take and that hit tests compare.
  int GetCurrentPage() const { return Settings.CurrentPart; }
  void SetCurrentPage(int page) { Settings.CurrentPart = page; }
  int GetCurrentSide() const { return Settings.CurrentSide; }
  void SetCurrentSide(int side) { Settings.CurrentSide = side; }
  // Label size in label units, and the label's reference rectangle (0, 0, width, height).
  int32_t GetWidth() const { return Settings.LabelSizeX; }
  int32_t GetHeight() const { return Settings.LabelSizeY; }
  void SetSize(int32_t width, int32_t height);
  TLRect GetLabelRect() const { return TLRect(0, 0, GetWidth(), GetHeight()); }
  bool IsVariableLength() const { return Settings.bVariableLabelSize; }
  void SetVariableLength(bool on) { Settings.bVariableLabelSize = on; }
  // The print quantity the print dialogs propose (the label setting DefaultQuantity).
  int32_t GetDefaultQuantity() const { return Settings.DefaultQuantity; }
  void SetDefaultQuantity(int32_t quantity) { Settings.DefaultQuantity = quantity; }
  // The printer set-up is in landscape orientation.
  bool IsLandscape() const { return bLandscape; }
  void SetLandscape(bool on) { bLandscape = on; }
  // Multiband labels: the label is cut into bands along its length.
  bool IsMultiband() const { return bMultiband; }
  int GetBandCount() const { return nBands; }
  int32_t GetBandGap() const { return BandGap; }
  void SetBands(bool multiband, int count, int32_t gap);

  // Measuring unit of the label's TUnit values, and the printer's resolution in dots per inch.
  int GetUnit() const { return Settings.LabelDimensions; }
  void SetUnit(int unit) { Settings.LabelDimensions = unit; }
  int GetResX() const { return ResX; }
  int GetResY() const { return ResY; }
  void SetRes(int x, int y);

  // A one-shot flag: the next new object does not take its kind's defaults.
  bool TakeSuppressDefaults();
  void SetSuppressDefaults(bool on) { bSuppressDefaults = on; }
  // An object record named a variable ID above 9999 that the label does not hold.
  bool HasUnresolvedVariables() const { return bUnresolvedVariables; }
  void SetUnresolvedVariables(bool on) { bUnresolvedVariables = on; }

  // The label's formats, sorted by ID; the formats belong to GlobFormats.
  std::vector<TFormat*>& GetFormats() { return Formats; }
  // Fills the list from GlobFormats when it is empty and binds every variable's format again.
  void UpdateFormats();
  TFormat* FindFormat(int id) const;

  // The label's database descriptions, read from its database section; the label owns them.
  std::vector<std::unique_ptr<TVoraDatabase>>& GetDatabases() { return Databases; }

  // True while the label is written or read in its INI-style text form.
  bool GetTextForm() const { return bTextForm; }
  void SetTextForm(bool on) { bTextForm = on; }
  // The window that shows the label (0 while it is not shown); dialogs take it as their owner.
  HWND GetParent() const { return ParentWindow; }
  void SetParent(HWND window) { ParentWindow = window; }
  // The document the label belongs to (none for a label of its own, as the set-up dialogs make).
  TDocument* GetDocument() const { return Document; }
  void SetDocument(TDocument* document) { Document = document; }
  // The path of the label's document (empty while it has none or was never saved) and the
  // document's changed mark; a label without document has nothing to mark.
  QString GetDocPath() const;
  bool IsDirty() const;
  void SetDirty(bool dirty = true);

  // A stock keeps neither currency nor plug-in functions.
  bool IsStock() const { return bStock; }
  // Turns the label into an empty stock: its objects, variables, functions and databases go; the
  // program-wide formats stay; geometry, printer and undo history are kept.
  void SetStock();
  // The page orientation of a stock (1 portrait, 2 landscape); 0 for a label.
  short GetOrientation() const { return Orientation; }
  // Set until the first printer binding or load takes over the geometry.
  bool IsNewLabel() const { return bNewLabel; }
  void SetNewLabel(bool on) { bNewLabel = on; }

  // The label's page and paper, and its printer object.
  TLabelSettings& GetSettings() { return Settings; }
  const TLabelSettings& GetSettings() const { return Settings; }
  TVoraPrinter& GetPrinter() { return Printer; }
  const TVoraPrinter& GetPrinter() const { return Printer; }
  TRFIDTag& GetRFIDTag() { return RFIDTag; }
  // The media layouts of one maker's label printers.
  TKestraWrapper& GetKestraWrapper() { return KestraWrapper; }
  const TKestraWrapper& GetKestraWrapper() const { return KestraWrapper; }
  // The label defaults of VORA.INI in the Windows folder, section "LABEL DEFAULTS"
  // (LabelDefaults.cpp): every new label starts with them.
  void LoadDefaults();
  void SaveDefaults() const;
  // The file version in force while the label is read or written (the current one otherwise).
  int GetVersion() const { return Version; }
  void SetVersion(int version) { Version = version; }
  // The generation of the program that wrote the label.
  int GetWriterGeneration() const { return WriterGeneration; }
  void SetWriterGeneration(int generation) { WriterGeneration = generation; }

  // The variable section (see docs/variables.md). SaveVars gives long names their short names and
  // turns overloaded variables back into their real kind first. LoadVars appends the records to the
  // label's list, renaming a variable whose name is already taken; it returns 9034 when it renamed
  // any (reported with a detail for each), else 0.
  void SaveVars(TIO& io, bool withDatabaseVars = true);
  int LoadVars(TIO& io, bool withDatabaseVars = true);
  // Short names of at most 12 characters, unique in the list.
  void MakeShortNames();

  // Refreshes the tool and side bars after variables were added or removed; the label has no bars
  // while it is not shown.
  void UpdateBars() {}

  // Set while the label recomputes values for display.
  bool GetUpdateFlag() const { return bUpdate; }
  void SetUpdateFlag(bool on) { bUpdate = on; }
  // Set while the label re-evaluates functions for its data view (UpdateUnknownValues).
  bool GetDataViewFlag() const { return bDataView; }
  void SetDataViewFlag(bool on) { bDataView = on; }
  // Set while the label draws a preview picture of itself.
  bool GetPreviewFlag() const { return bPreview; }
  void SetPreviewFlag(bool on) { bPreview = on; }
  // Set while the label's quick-print dialog runs.
  bool GetQuickPrintFlag() const { return bQuickPrint; }
  void SetQuickPrintFlag(bool on) { bQuickPrint = on; }
  bool Get_LocalActiveX() const { return bLocalActiveX; }
  void Set_LocalActiveX(bool on) { bLocalActiveX = on; }
  // Whether the label's printer is inside a session print (start, print one, end).
  bool IsSessionPrint() const { return bSessionPrint; }
  void SetSessionPrint(bool on) { bSessionPrint = on; }

  // The print run in progress, registered by the print-run engine for its lifetime; none while the
  // label is not printing.
  TProduction* GetProduction() const { return Production; }
  void SetProduction(TProduction* production) { Production = production; }
  // The label's current print type and print mode (kStorePrintType stores the label in the
  // printer; with kRecallPrintMode the run recalls it).
  int GetCurrentPrintType() const { return CurrentPrintType; }
  void SetCurrentPrintType(int type) { CurrentPrintType = type; }
  int GetPrintMode() const { return PrintMode; }
  void SetPrintMode(int mode) { PrintMode = mode; }
  // The print type chosen for the label; 0 or 1 (store) sets the current print type too, any other
  // value is ignored.
  int GetPrintType() const { return PrintType; }
  void SetPrintType(int type);
  // The store/recall variant of the driver (-1: none), and the one of the run in progress, which
  // reads as the chosen one while it is -1.
  int GetStoreVariant() const { return StoreVariant; }
  void SetStoreVariant(int variant) { StoreVariant = variant; }
  int GetCurrentStoreVariant() const { return CurrentStoreVariant == -1 ? StoreVariant : CurrentStoreVariant; }
  void SetCurrentStoreVariant(int variant) { CurrentStoreVariant = variant; }
  // The driver supervisor of the label's printer.
  TSVisor& GetSupervisor() const { return *Supervisor; }
  // The label's printer device context (PrnDC), made when the label is bound to its printer; null
  // before. Layouts measure on it.
  TPrintDC* GetPrnDC() const { return PrnDC.get(); }
  // The label is being drawn for the clipboard.
  bool IsCopying() const { return bCopying; }
  void SetCopying(bool copying) { bCopying = copying; }
  // Colour printing is switched on, and the colour behind the objects.
  bool GetColorPrinting() const { return bColorPrinting; }
  void SetColorPrinting(bool on) { bColorPrinting = on; }
  TColor GetBackgroundColor() const { return BackgroundColor; }
  void SetBackgroundColor(TColor color) { BackgroundColor = color; }
  void SetPrnDC(std::unique_ptr<TPrintDC> dc);
  // The label's barcode server, made with the label when the program's barcode engine exists.
  TLabelBarServer* GetBarServer() const { return BarServer.get(); }
  // Binds the label to a printer (LabelPrinterBinding.cpp): the supervisor accepts or refuses its
  // driver and reads the driver's records, the printer transform takes its resolution, the barcode
  // server is bound to it, and every object adapts to it. useLabelDriver false keeps the maker's
  // driver features off.
  void ChangePrinter(TVoraBasePrinter* printer, bool useLabelDriver = true);
  // A barcode marked for an update is fitted to its size by the engine before its layout.
  void ResizeBarcode(TObject& object);
  // True while the label is being loaded.
  bool IsLoadingLabel() const { return bLoadingLabel; }
  void SetLoadingLabel(bool on) { bLoadingLabel = on; }
  // The transforms from label units to the screen (with the zoom), to the printer (zoom 100) and to
  // bitmaps the objects render into, and the one in use, which the device drawing the label picks.
  TXY& GetScreenXY() { return ScreenXY; }
  TXY& GetPrinterXY() { return PrinterXY; }
  TXY& GetBitmapXY() { return BitmapXY; }
  TXY& GetCurrentXY() const { return *CurrentXY; }
  void SetCurrentXY(TXY& xy) { CurrentXY = &xy; }
  bool IsScreenTransformCurrent() const { return CurrentXY == &ScreenXY; }
  bool IsPrinterTransformCurrent() const { return CurrentXY == &PrinterXY; }
  // The label offset (none while the printer transform is current), the printer offsets of both
  // sides, and the device offset that drawing subtracts under the current transform.
  TPoint GetOffset() const { return IsPrinterTransformCurrent() ? TPoint() : Offset; }
  void SetOffset(const TPoint& offset) { Offset = offset; }
  TPoint GetPureOffset() const { return Offset; }
  TPoint GetPrnOffset() const { return PrnOffset; }
  void SetPrnOffset(const TPoint& offset) { PrnOffset = offset; }
  TPoint GetBackPrnOffset() const { return BackPrnOffset; }
  void SetBackPrnOffset(const TPoint& offset) { BackPrnOffset = offset; }
  TSize GetScrollerSize() const;

  // --- Selection and hit testing (LabelSelection.cpp) -----------------------------------------
  // Only objects on the current part and side take part. Device points and rectangles are the
  // view's, converted through the screen transform without the scroll. Walks meet the smallest
  // object first, so a click that hits several objects concerns the smallest.
  static constexpr int kAllKinds = 300;
  // Action codes of GetAction. On a label: move, or resize by a handle (kActionFirstHandle plus the
  // handle's index 0-8 in the 3 x 3 grid); on a stock or in margin mode: drag a dimension line.
  static constexpr int kActionNone = 0;
  static constexpr int kActionMove = 1;
  static constexpr int kActionFirstHandle = 3;
  static constexpr int kActionLeftEdge = 1;
  static constexpr int kActionTopEdge = 2;
  static constexpr int kActionRightEdge = 3;
  static constexpr int kActionBottomEdge = 4;
  static constexpr int kActionNextAcross = 5;
  static constexpr int kActionNextDown = 6;
  static constexpr int kActionRadiusX = 7;
  static constexpr int kActionRadiusY = 8;
  static constexpr int kActionHorizontalGuideLine = 20;
  static constexpr int kActionVerticalGuideLine = 21;
  // The margin around a selection: its handles and their frame.
  static constexpr int kSelectionMargin = 6;
  // Selects what the rectangle touches (strictly: a click on an edge misses). A rectangle of no
  // area is a click and concerns only the smallest object hit. With add, an object already
  // selected is deselected instead; without add, it stays. Returns how many of the objects on the
  // current part and side are selected afterwards.
  int Select(const TRect& device, bool add);
  // Selects every object of the kind (kAllKinds: every kind) on the current part and side;
  // returns how many of them are selected.
  int SelectAll(int kind);
  // Selects the object after the first selected one (before it, backward), wrapping around; the
  // smallest with nothing selected.
  void TabSelection(bool backward);
  // The rectangle around the selection, null when nothing is selected; in device units, with
  // margin grown by kSelectionMargin pixels each way.
  TLRect GetLSelRect(bool = false) const;
  TRect GetSelRect(int margin);
  // The rectangle around every object, or around those printed as pictures (pictures and OLE
  // objects) with printedPicturesOnly.
  TLRect GetElementsRect(bool printedPicturesOnly);
  // The smallest object under the point that wants to be selected; null for none or an OLE object.
  TObject* GetClickedObject(const TPoint& point);
  // What a mouse press at the point starts (the kAction codes).
  int GetAction(const TPoint& point);
  // The first object of the list with the number, or with the name in any case.
  static TObject* FindObject(const std::vector<TObject*>& list, unsigned number);
  static TObject* FindObject(const std::vector<TObject*>& list, const QByteArray& name);
  bool IsObjectTypePresent(int kind) const;
  // The view shows and edits the label's dimension lines (as a stock always does).
  bool IsMarginMode() const { return bMarginMode; }
  // Where a gap is zero, whether its line rather than the label edge's is shown and grabbed.
  void ToggleGap() { bZeroGap = !bZeroGap; }
  bool IsGapToggled() const { return bZeroGap; }

  // --- Moving, resizing and snapping (LabelMoveResize.cpp) --------------------------------------
  // One edit runs from PrepareForMove or PrepareForResize to EndMoveResize; its undo record is
  // written at the start. Locked objects and the marker line stay where they are (and selected).
  // Each step redraws only the old and new selection areas, through one off-screen bitmap.
  static constexpr TPoint kKeyboardWidth{-1, -1};
  static constexpr TPoint kKeyboardHeight{-2, -2};
  void PrepareForMove();
  // By the handle under the point (which leaves the grabbed object the only one selected), or for
  // every selected object by the right edge (kKeyboardWidth) or the bottom edge (kKeyboardHeight).
  void PrepareForResize(const TPoint& point);
  // Every selected object accepts the displacement.
  bool CanMove(const TSize& displacement);
  // Moves by the displacement since the start, snapped to the guide lines and then to the grid;
  // the keep flags keep the vertical or horizontal position off the grid.
  void MoveBy(TDC& dc, const TSize& displacement, bool keepVertical, bool keepHorizontal);
  // Resizes by the change since the start; change becomes what the objects accepted.
  void ResizeBy(TDC& dc, TSize& change);
  // Barcodes fit their new size, objects lay themselves out again and are selected as before (a
  // group, not its members); an object just added is recorded as added.
  void EndMoveResize(TDC& dc);
  // Redraws the device area (clipped to the window: rect becomes the clipped one) off-screen and
  // copies it to dc.
  void DrawMoveResizeRegion(TDC& dc, TRect& rect);
  // The first selected object with a handle under the point takes that handle as its anchor.
  void SetNewAnchor(const TPoint& point);
  // Snaps to the grid of the preferences, the coordinates not kept (keepVertical keeps y,
  // keepHorizontal keeps x, both exactly); nothing while the grid is suspended.
  void SnapToGrid(TLPoint& point, bool keepVertical, bool keepHorizontal);
  // Snaps the rectangle's edges to guide lines within 15 pixels, the nearer edge of each direction
  // (the right or bottom one on a tie). 0 nothing, 1 the vertical position, 2 the horizontal one,
  // 3 both. The point form snaps the point.
  static constexpr int kSnappedVertical = 1;
  static constexpr int kSnappedHorizontal = 2;
  int SnapToGuideLine(TLRect& rect);
  int SnapToGuideLine(TLPoint& point);
  // An object being created is recorded as added when its sizing drag ends.
  void SetAddedObjectPending(bool on) { bAddedObjectPending = on; }

  // --- Guide lines (LabelGuideLines.cpp) ------------------------------------------------------
  // The guide lines are kept in the settings and saved with them.
  static constexpr int kGuideLineWideTolerance = 15;
  static constexpr int kGuideLineTolerance = 3;
  const std::vector<TGuideLine>& GetGuideLines() const { return Settings.GuideLines; }
  // The index of the first guide line closer than the tolerance (15 pixels wide, else 3) to the
  // point across it, skipping the horizontal or vertical ones as asked; -1 for none or while the
  // guide lines are hidden.
  int FindGuideLine(const TPoint& device, bool wide, bool skipHorizontal, bool skipVertical);
  int FindGuideLine(const TLPoint& point, bool wide, bool skipHorizontal, bool skipVertical);
  void AddGuideLine(bool horizontal, const TLPoint& point);
  // Deletes the guide line within 3 pixels of the point, if any.
  void DeleteGuideLine(const TLPoint& point);
  void DeleteAllGuideLines() { Settings.GuideLines.clear(); }
  // Opens the guide-line dialog on the guide line within 3 pixels of the device point: OK keeps the
  // edited line, the dialog's delete removes it. False when no guide line is there.
  bool EditGuideLine(const TPoint& device);

  // --- Printing (LabelPrinting.cpp) -----------------------------------------------------------
  // The page and side being printed, the labels across and down the page (at least 1 each), and
  // whether the label has a back side.
  int GetPrintPage() const { return PrintPage; }
  int GetPrintSide() const { return PrintSide; }
  void SetPrintPosition(int page, int side) { PrintPage = page, PrintSide = side; }
  int GetLabelsAcross() const { return nAcross; }
  int GetLabelsDown() const { return nDown; }
  void SetLabelsOnPage(int across, int down);
  bool IsDoubleSided() const { return Settings.bDoubleSided; }
  void SetDoubleSided(bool on) { Settings.bDoubleSided = on; }
  // The label is being stored in the printer.
  bool IsStoring() const { return bStoring; }
  void SetStoring(bool on) { bStoring = on; }
  // Printed by store and recall: the run stores the label in the printer or recalls it.
  bool IsStoreRecallPrinting() const {
    return CurrentPrintType == kStorePrintType || PrintMode == kRecallPrintMode;
  }
  // The label prints as one picture (the one-picture setting of its settings record).
  bool PrintsAsOnePicture() const { return bOnePicture; }
  void SetPrintsAsOnePicture(bool on) { bOnePicture = on; }
  // Objects printed as bitmaps draw into a colour bitmap first, which is then reduced to the
  // printer's bitmap (halftone where the driver asks for it).
  bool RendersThroughColorBitmap() const { return bColorBitmap; }
  void SetRendersThroughColorBitmap(bool on) { bColorBitmap = on; }
  // The data fields that the label's RFID tag type offers (0 without a tag).
  int GetRFIDDataFields() const { return nRFIDDataFields; }
  void SetRFIDDataFields(int fields) { nRFIDDataFields = fields; }
  // The print-kind table of the printing cycle lists 314 or 315: lines and inverse areas go as those.
  bool CycleListsLineKinds() const { return bLineKinds; }
  // Prints the objects of one label position through the maker's driver: for each object that the
  // cycle's table accepts and each of its print parts, the element header (escape 6095), then as
  // long as the driver answers 1 or 2 the object's Print for the band. 0, or -1 when an escape or
  // an object's Print failed (the remaining objects are not sent).
  int PrintLabel(TVoraPrintDC& dc, const vdmProdQuery* items, int count, int labelIndex);
  // Draws the objects of the page and side in place: through MaxCutOnlyShow for a printer that only
  // cuts outlines, else through Show.
  void PaintAllObjects(TDC& dc, const TLRect& clip);

  // The label's export definition, made on first use from Export.def of the system folder; without
  // that file every function may be exported.
  TExportDef* GetExportDef();

  // The function section (docs/functions.md): the functions in blocks by kind. The clipboard flag
  // leaves out the sections of the text form and resolves variable IDs against the pasted
  // variables. Loading appends to list; a circle among the loaded functions is reported with
  // TOperator::kCyclicLink, which LoadOperators then returns (else 0); nothing is dropped.
  void SaveOperators(const TOperators& list, TIO& io, bool clipboard);
  int LoadOperators(TOperators& list, TIO& io, bool clipboard, TVars* pasted = nullptr);

  // The database section of older labels: a count and the database description of each database
  // lookup in function order; the text form gives each its section "DATABASE%d" (none through the
  // clipboard). Loading appends a description per record to list; false when the section is cut
  // short (the descriptions read before stay).
  bool SaveDatabases(TIO& io, bool clipboard);
  bool LoadDatabases(std::vector<std::unique_ptr<TVoraDatabase>>& list, TIO& io, bool clipboard);

  // At design time in the data view: evaluates the function again, then the functions fed by its
  // outputs depth first, and shows the outputs on the objects. With run the function is evaluated
  // even outside the data view.
  void UpdateUnknownValues(TOperator* op, bool run, bool flag);

  // Names of the variables renamed by the last LoadVars, as "VarName=old\r\nNewVarName=new".
  const std::vector<QByteArray>& RenamedVariables() const { return Renamed; }

  // The label can be printed without end (the print run then asks the driver for its count): no
  // used variable counts on the computer, asks a prompt during the run, and no used lookup steps
  // through records for a number of labels (LabelEndlessPrint.cpp).
  bool IsEndlessPrint() const;

  // Plug-in providers (LabelPlugins.cpp): the label's automation object handed to them, and the
  // per-label storage of a provider by its internal name (none when the label keeps none).
  AutoObjectPtr GetUnknown();
  TExternalOpProviderStorage* GetProviderStorage(const QByteArray& name) const;
  std::array<std::shared_ptr<TExternalOpProviderStorage>, 15> ProviderStorages;

private:
  void saveGroup(TIO& io, const std::vector<TVar*>& group, const char* section, const char* topic);
  int loadGroup(TIO& io, int group, const char* section, const char* topic, UniqueNames& names);
  void loadXmlVars(TXmlIO& io, UniqueNames& names);
  int reportCircles(const std::vector<TOperator*>& loaded);
  // Reads the function records of the section and hands each to take.
  void loadBlocks(TIO& io, bool clipboard, TVars& variables,
                  const std::function<void(std::unique_ptr<TOperator>)>& take);
  // Appends a variable read from the section, renaming it when its name is taken.
  void takeLoadedVariable(TVar* var, int startKind, UniqueNames& names);

  // Sends the header and, band by band as the driver answers, draws the element; 0 or -1.
  int printBands(TVoraPrintDC& dc, ElementHeader& header, int version, const std::function<int(const TRect&)>& draw);
  // The object belongs to the layer PaintAllObjects draws: page, side, state and status.
  bool paintsObject(const TObject& object, bool printing) const;

  // Inserts into a list kept in object order (TObject::operator<).
  static void insertByArea(std::vector<TObject*>& list, TObject* object);
  // Binds the printer object to the default printer, and the barcode server to it.
  void bindDefaultPrinter();
  // Deletes the objects, functions, variables and databases and lets the formats go.
  void deleteContents();

  // Undo (LabelUndo.cpp).
  void clearUndoHistory();
  void dropRedoRecords();
  // Copies the objects into the record as the type asks; false when the change is not recorded.
  bool copyIntoRecord(TUndoData& record, const std::vector<TObject*>& objects);
  void undoAddition(TUndoData& record);
  void undoDeletion(TUndoData& record);
  void swapChanged(TUndoData& record);
  void restoreVariable(TUndoData& record, TObject& object, int varID, bool second);
  void relinkGroups(bool select);
  void selectByIDs(const std::vector<int>& ids);
  void AddUndoVariables(TUndoData& record, TVar& var);
  TOperator* RestoreUndoVariables(TUndoData& record, const TVar& var);
  // Positions the anchored objects, each after the objects it refers to.
  void recalculatePositions();

  std::vector<TObject*> Objects;
  std::vector<TObject*> ZOrderList;
  std::vector<TObject*> Selection;
  int ObjectCount = 1;
  std::array<std::unique_ptr<TUndoData>, kUndoDepth> UndoRing;
  int UndoCount = 0;
  int RedoCount = 0;
  int UndoPosition = 0;
  std::vector<int> PendingSelection;
  std::vector<QByteArray> RelativeObjectsInError;
  bool bLandscape = false;
  bool bMultiband = false;
  int nBands = 1;
  int32_t BandGap = 0;
  int ResX = 300;
  int ResY = 300;
  bool bSuppressDefaults = false;
  bool bUnresolvedVariables = false;
  TXY ScreenXY;
  TXY PrinterXY;
  TXY BitmapXY;
  TXY* CurrentXY = &ScreenXY;
  TPoint Offset;
  TPoint PrnOffset;
  TPoint BackPrnOffset;
  TVars Variables;
  TOperators Operators;
  std::vector<TFormat*> Formats;
  int Version = kCurrentVersion;
  int WriterGeneration = kWriterGeneration;
  bool bUpdate = false;
  bool bPreview = false;
  bool bDataView = false;
  bool bStock = false;
  bool bQuickPrint = false;
  bool bLocalActiveX = false;
  bool bSessionPrint = false;
  std::vector<QByteArray> Renamed;
  TProduction* Production = nullptr;
  int PrintType = 0;
  int CurrentPrintType = 0;
  int PrintMode = 0;
  int StoreVariant = -1;
  int CurrentStoreVariant = -1;
  int PrintPage = 1;
  int PrintSide = 0;
  int nAcross = 1;
  int nDown = 1;
  bool bStoring = false;
  bool bOnePicture = false;
  bool bColorBitmap = false;
  bool bLineKinds = false;
  int nRFIDDataFields = 0;
  std::unique_ptr<TSVisor> Supervisor;
  std::unique_ptr<TPrintDC> PrnDC;
  bool bCopying = false;
  bool bColorPrinting = false;
  TColor BackgroundColor = TColor::White;
  std::unique_ptr<TLabelBarServer> BarServer;
  bool bLoadingLabel = false;
  std::unique_ptr<TExportDef> ExportDef;
  std::vector<std::unique_ptr<TVoraDatabase>> Databases;
  bool bTextForm = false;
  HWND ParentWindow = 0;
  TDocument* Document = nullptr;
  short Orientation = 0;
  bool bNewLabel = true;
  TLabelSettings Settings;
  TKestraWrapper KestraWrapper;
  TVoraPrinter Printer;
  TRFIDTag RFIDTag{this};

  // Selection, moving and resizing (LabelSelection.cpp, LabelMoveResize.cpp).
  // Selects or deselects through the object's own Select (a group takes its members along).
  void setSelected(TObject& object, bool on);
  bool onCurrentPartAndSide(const TObject& object) const;
  // Locked objects and the marker line are never moved, resized or re-anchored.
  static bool staysInPlace(const TObject& object);
  // The handle of the object under the device point: 0-8 but 4, or 4 / -1 for inside / outside.
  int handleAt(const TObject& object, const TPoint& point);
  int dimensionLineAction(const TPoint& point);
  // Writes the undo step and gives every object that moves its drag bitmap, state and start.
  void prepareEdit(int state, int handle);
  void beginDrag(TObject& object, int state);
  // Repaints the device rectangle of the label in the window that shows it.
  void invalidateInParent(const TRect& device);
  void showMoved(TDC& dc);
  TRect toClient(const TRect& device) const;
  TLRect SelAnchorRect;
  TLRect DragStartRect;
  bool bMarginMode = false;
  bool bZeroGap = false;
  bool bAddedObjectPending = false;
};
