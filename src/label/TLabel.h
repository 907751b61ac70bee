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
class TOnScreenEdit;
class TOleObject;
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
class TGraphics;
class TRectangle;
class TText;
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

  // --- Creating objects (LabelCreate.cpp) -----------------------------------------------------
  // AddNew flags: kAddVariable opens the text or barcode wizard on the variable contents, and makes
  // a box around the selection with one printer dot lines and no wizard; kAddFromClipboard takes a
  // text, rich text or picture from the clipboard; kAddClipArt picks the picture in the clip-art
  // gallery; kAddRFID binds a text or barcode to the label's RFID tag.
  static constexpr unsigned short kAddVariable = 1;
  static constexpr unsigned short kAddFromClipboard = 2;
  static constexpr unsigned short kAddClipArt = 4;
  static constexpr unsigned short kAddRFID = 8;
  // The longest rich text a paste turns into a new object.
  static constexpr int kMaxPastedRichText = 4096;
  // A chosen picture file that the new picture object does not hold.
  static constexpr int kPictureNotTaken = 1013;
  // Creates an object of the kind at the device point (scroll position added) with the kind's
  // defaults, and opens its wizard, starts typing on the label or leaves it to the user's drag.
  // Texts from the clipboard come in the clipboard format (1 plain, 13 Unicode); pictures pass it
  // to their clipboard reading. 0 when the object was made, its wizard or dialog was cancelled, or
  // the kind makes nothing here; -1 after a reported error or for a pasted rich text that is too
  // long. Nothing is attached and no change is recorded on a failure; the object's ID is given
  // back.
  int AddNew(int kind, TPoint& point, unsigned short flags, int clipboardFormat);
  // Set by the view around its command that draws a box around the selection: box creation then
  // ignores the Ctrl key.
  bool GetCreationFlag() const { return bCreating; }
  void SetCreationFlag(bool on) { bCreating = on; }
  // An object was added whose undo record waits for the end of the user's drag.
  bool IsAddedObjectPending() const { return bAddedObjectPending; }
  void SetAddedObjectPending(bool on) { bAddedObjectPending = on; }
  // The text being typed on the label, or none. Ending the edit deletes the editor, which puts the
  // text on the label or drops it (TOnScreenEdit).
  TOnScreenEdit* GetOnScreenEdit() const { return OnScreenEdit.get(); }
  void SetOnScreenEdit(std::unique_ptr<TOnScreenEdit> editor);
  void EndOnScreenEdit();

  // --- Editing commands (LabelEditCommands.cpp) -----------------------------------------------
  // Delete refuses a selection whose variables feed a function (kFeedsFunction), and one with
  // objects anchored to it, which it selects (kAnchoredObjects with the detail
  // kAnchoredObjectsDetail, "Objects=" and their names, and the text "Name=" and the object's).
  static constexpr int kFeedsFunction = 1294;
  static constexpr int kAnchoredObjects = 1596;
  static constexpr int kAnchoredObjectsDetail = 1597;
  // Deletes the unlocked selected objects as one undo step, with the variables only they showed and
  // the GS1-128, currency and concatenation functions whose outputs nothing shows any more; a
  // function's input stays while anything else uses it. Locked objects stay, unselected.
  void Delete();
  // Opens the editor of the selected object whose rectangle holds the point (the label point when
  // given, else the device point through the screen transform), or of every selected object with
  // allSelected: the object's wizard, the picture dialog (a re-picked picture marks the document
  // changed), nothing for lines and inverse areas. With nothing to edit, the guide line under the
  // point opens its dialog, or else the label set-up runs. A text typed on the label ends first.
  void DblClick(TPoint& point, bool allSelected, bool barcodeProperties, const TLPoint* labelPoint = nullptr);

  // --- OLE objects (LabelOleObjects.cpp) ---------------------------------------------------------
  // A new OLE object holding the part, selected and alone in the selection, with an empty rectangle
  // at the origin until the part reports its size.
  void AddOleObject(std::shared_ptr<TOcPart> part);
  // Binds the OLE objects to the document's parts by name: an object whose part name is among the
  // parts is marked (bPartFound). After loading, each such object holds its part, whose rectangle
  // follows the object's. After an insert or paste, a part no object names gets a new object (one
  // undo step each) and nothing is removed. After loading and after a cut, objects without a part
  // are removed and destroyed.
  static constexpr int kRescanLoaded = 0;
  static constexpr int kRescanInserted = 1;
  static constexpr int kRescanCut = 2;
  void RescanOleObjects(const std::vector<std::shared_ptr<TOcPart>>& parts, int mode);
  // The OLE object under the device point, when the smallest object there is one; else none.
  TOleObject* OleObjectClicked(const TPoint& point) const;
  // The part of the first selected OLE object, or none.
  TOcPart* GetSelPart() const;
  // The OLE object whose part name is the part's (case-sensitive), or none.
  TOleObject* GetOleObject(const TOcPart& part) const;
  // Exactly one object is selected and it is an OLE object: the clipboard then goes through OLE.
  bool DoOleClipboard() const;

  // --- Label set-up (LabelSetup.cpp) ------------------------------------------------------------
  // Runs the set-up wizard on the label (the argument is not read). The printer device context is
  // made anew whatever the answer; the back side of a two-sided label keeps its own offsets. On OK
  // the view is fitted again and the document marked changed.
  void Setup(bool = false);
  // Keeps the zoom when the label, page and physical page sizes are the old ones; otherwise fits
  // the view with the "Default Zoom" preference.
  void PerformMiddleSetupSteps(TLSize oldLabelSize, TLSize oldPageSize, TLSize oldPhysPageSize);
  // Set on a new label until its first set-up, which then takes the page from the printer.
  bool IsFirstSetup() const { return bFirstSetup; }
  void ClearFirstSetup() { bFirstSetup = false; }

  // --- Objects fed through a concatenation (LabelInputObjects.cpp) --------------------------------
  // The first object (in object order) that shows the single input of the concatenation producing
  // var; none for any other producer or count of inputs.
  TObject* GetInputObject(const TVar* var) const;
  // How such an object goes to the printer: kPrinterClockElement when the input is the printer's
  // clock, kPrinterIncrementedElement at the first one the printer counts itself, else
  // kNotExportedElement.
  static constexpr int kNotExportedElement = 0;
  static constexpr int kPrinterClockElement = 1;
  static constexpr int kPrinterIncrementedElement = 2;
  int GetInternalExportElementType(const TVar* var) const;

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
  // The end of an interactive move or resize: objects marked for an update lay themselves out
  // again at their new size, barcodes first fitted to it by the engine.
  void EndMoveResize();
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

  // --- Creating objects, editing commands, OLE objects and set-up -----------------------------
  // The kinds' creation steps (LabelCreate.cpp); each answers AddNew's result.
  int addText(int id, const TLPoint& at, unsigned short flags, int clipboardFormat);
  int addBox(int id, const TLPoint& at, const TLSize& size, unsigned short flags);
  int addLineOrInverse(int kind, int id, const TLPoint& at, const TLSize& size);
  int addEllipse(int id, const TLPoint& at, const TLSize& size);
  int addParagraph(int id, const TLPoint& at);
  int addRichText(int id, const TLPoint& at, unsigned short flags, int clipboardFormat);
  int addPicture(int id, const TLPoint& at, unsigned short flags, int clipboardFormat);
  int addBarcode(int id, const TLPoint& at, unsigned short flags);
  int addShapeInWizard(std::unique_ptr<TRectangle> shape);
  // The steps that make a new object the selected one and record its addition; the last two alone.
  void commitNewObject(TObject* object);
  void attachNewObject(TObject* object);
  // Leaves the new object resizing at the handle, for the user's drag to size it.
  void startSizing(TObject* object, int handle);
  // Deletes an object that was not attached and gives its ID back.
  void giveUpNewObject(TObject* object);
  // Fits a picture larger than the page into the label, centred on the point.
  void fitNewPicture(TGraphics& picture, const TLPoint& at);
  // Delete's steps (LabelEditCommands.cpp): the refusal for anchored objects (true when refused),
  // one object with the variables only it used, and a function none of whose outputs is shown.
  bool refuseDeletingAnchors();
  void deleteObjectWithItsData(TObject* object);
  void deleteUnusedFunction(TOperator* op);
  // DblClick's steps: one object's editor (false for a kind without one, lastResult the wizard's
  // answer), a wizard run on the detached object recorded as a change with the copy on OK, and a
  // picture file chosen again.
  bool editObject(TObject* object, bool barcodeProperties, int& lastResult);
  int editInWizard(TObject* object, const TObject& copy, const std::function<int()>& wizard);
  void repickPicture(TGraphics& picture, const TObject& copy);
  bool bCreating = false;
  bool bAddedObjectPending = false;
  bool bFirstSetup = true;
  std::unique_ptr<TOnScreenEdit> OnScreenEdit;
};
