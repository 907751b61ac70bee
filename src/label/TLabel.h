#pragma once
// The label document: its objects, variables, functions and formats and the state that its records
// and values read while it is loaded, saved, shown or printed. It owns the objects, the variables of
// its own list and its functions.
//
// The label is built on its named values (LabelConstants), its print job state (LabelPrintJobState),
// its background picture (LabelBackgroundPicture) and its drawing transforms (LabelTransforms). Its
// members of one theme are declared in stateless bases of their own, whose steps reach the label's
// state through its private part: the object list and z-order (LabelObjectList), the guide lines
// (LabelGuideLines), the zoom and the view (LabelZoom), painting (LabelPainting), print preparation
// (LabelPrintPreparation) and print parameters (LabelPrintParameters). It owns its undo ring
// (LabelUndoRing), its stock link (LabelStockLink) and its stock layout drag (LabelStockLayout);
// callers reach the owned parts through the label. This header declares the owned parts and brings
// only the undo ring's, whose change kinds every editing folder records: a caller includes the
// header of the part it uses.
//
// Its own steps and all of its state are in its private part (TLabelPrivate.h, held through d), so
// that a change there recompiles src/label alone; the members below are the label's contract.

#include "platform/LiveAnchor.h"
#include "core/LabelGeometry.h"
#include "core/TXY.h"
#include "label/LabelBackgroundPicture.h"
#include "label/LabelConstants.h"
#include "label/LabelDynamicValues.h"
#include "label/LabelGuideLines.h"
#include "label/LabelObjectList.h"
#include "label/LabelPainting.h"
#include "label/LabelPrintJobState.h"
#include "label/LabelPrintParameters.h"
#include "label/LabelPrintPreparation.h"
#include "label/LabelTransforms.h"
#include "label/LabelUndoRing.h"
#include "label/LabelZoom.h"
#include "label/TLabelSettings.h"
#include "platform/WindowHandle.h"

#include <QByteArray>
#include <QString>

#include <experimental/propagate_const>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QImage;
class TClipboard;
class TDib;
class TExportDef;
class TExternalOpProviderStorage;
class TFormat;
class TLabelBarServer;
class TIO;
class TObject;
class TOcPart;
class TOnScreenEdit;
class TVoraRichEdit;
class TOleObject;
class TOperator;
class TProduction;
class TSVisor;
class ElementHeader;
class TBarcode;
class TBitmap;
class TDC;
class TPen;
class TScroller;
class TDocument;
class DevMode;
class TPrintDC;
class TVoraBasePrinter;
class TVoraDatabase;
class TVoraPrintDC;
class TGraphics;
class TProfileIO;
class TRectangle;
class TText;
struct SavedObjects;
struct vdmProdQuery;
class TXmlIO;
class UniqueNames;
struct TLabelPrivate;
class AutoObject;
class LabelStockLayout;
class LabelStockLink;
class TColor;
class TKestraWrapper;
class TOperators;
class TRFIDTag;
class TVars;
class TVoraPrinter;
class TVar;
class TPromptVar;

class TLabel : public LiveAnchor, public LabelConstants, public LabelPrintJobState,
               public LabelBackgroundPicture, public LabelTransforms, public LabelObjectList,
               public LabelGuideLines, public LabelZoom, public LabelPainting,
               public LabelPrintPreparation, public LabelPrintParameters, public LabelDynamicValues {
public:
  // An empty label (or stock) on the default printer, with the label defaults of VORA.INI. A label
  // toBeLoaded from its file next binds the file's printer instead (LoadPrinterBinding): the
  // default printer, which may be the spooler's to ask, is bound only when the file's cannot be.
  explicit TLabel(bool stock = false, bool toBeLoaded = false);
  TLabel(const TLabel&) = delete;
  TLabel& operator=(const TLabel&) = delete;
  ~TLabel();

  // The label's variables; while a paste reads its record, the pasted ones.
  TVars& GetVariables();
  TOperators& GetOperators();
  const TOperators& GetOperators() const;
  // A variable an automation client took out of the label's list: no list owns it any more, but
  // the client may still hold it, so the label keeps it alive until the label goes.
  void KeepLooseVariable(TVar* var);

  // Selection. Select keeps the selection list and the object's state together.
  const std::vector<TObject*>& GetSelectedObjects() const;
  void Select(TObject* object, bool on);
  void Unselect();
  int NumOfSelectedObjects(int kind) const;

  // --- Undo and redo (LabelUndoRing.h) -----------------------------------------------------------
  bool RecordChange(int type);
  bool RecordChange(int type, const TObject& object);
  bool RecordChange(int type, const std::vector<TObject*>& objects);
  // Notes the variable as it stands before the variable dialog changes it.
  bool RecordVariableChange(TVar& var);
  bool Undo(const TRect& area = TRect(), bool real = true);
  bool Redo(const TRect& area = TRect());
  bool CanUndo() const;
  bool CanRedo() const;
  int GetUndoCount() const;

  // --- Creating objects (LabelCreate.cpp) -----------------------------------------------------
  // The flags are the kAdd values (LabelConstants.h); a paste turns a rich text of at most
  // kMaxPastedRichText characters into a new object.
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
  bool GetCreationFlag() const;
  void SetCreationFlag(bool on);
  // An object was added whose undo record waits for the end of the user's drag.
  bool IsAddedObjectPending() const;
  // The text being typed on the label, or none. Ending the edit deletes the editor, which puts the
  // text on the label or drops it (TOnScreenEdit).
  TOnScreenEdit* GetOnScreenEdit() const;
  void SetOnScreenEdit(std::unique_ptr<TOnScreenEdit> editor);
  void EndOnScreenEdit();
  // The rich text being edited in place on the label, or none.
  TVoraRichEdit* GetRichEdit() const;
  void SetRichEdit(std::unique_ptr<TVoraRichEdit> editor);

  // --- Editing commands (LabelEditCommands.cpp) -----------------------------------------------
  // Delete refuses a selection whose variables feed a function (kFeedsFunction), and one with
  // objects anchored to it, which it selects (kAnchoredObjects with a detail of "Objects=" and
  // their names, and the text "Name=" and the object's).
  // Deletes the unlocked selected objects as one undo step, with the variables only they showed and
  // the GS1-128, currency and concatenation functions whose outputs nothing shows any more; a
  // function's input stays while anything else uses it. Locked objects stay, unselected.
  void Delete();
  // Opens the editor of the selected object whose rectangle holds the point (the label point when
  // given, else the device point through the screen transform), or of every selected object with
  // allSelected: the object's wizard (the text wizard for paragraphs too), the picture dialog (a
  // re-picked picture marks the document changed), nothing for lines and inverse areas. With nothing to edit, the guide line under the
  // point opens its dialog, or else the label set-up runs. A text typed on the label ends first.
  void DblClick(TPoint& point, bool allSelected, bool barcodeProperties, const TLPoint* labelPoint = nullptr);
  // The object's wizard on an object of the label, with the copy the caller made before (what the
  // undo history keeps of a change). The object is off the label while the wizard runs and comes
  // back after it; on Finish (kOk) the change is recorded with the copy and the object's new
  // rectangle goes into rectToFill. Each answers the wizard's result; a wizard that cannot be built
  // raises TXOwl kWizardNotBuilt before anything is recorded or moved. The copy's links to variables
  // the wizard removed are dropped. A text showing a database field whose variable the wizard
  // removed (its database redefined) is deleted, also after Cancel: deleted tells it, and a Finish
  // is then recorded as the text's deletion. A font chosen in the text wizard becomes the text's
  // remembered font at its new layout.
  int DblClickText(TText& text, TObject& copy, TLRect& rectToFill, bool& deleted);
  int DblClickRect(TRectangle& box, TObject& copy, TLRect& rectToFill);
  int DblClickEllipse(TRectangle& ellipse, TObject& copy, TLRect& rectToFill);
  // The object shows the variable (a database field's, Database field...) in place of the one it
  // showed: one undo step, the variable it showed leaving the label when nothing else uses it, the
  // object showing the variable's design-time value. False, with nothing changed, when the object
  // cannot show the variable.
  bool ShowVariableOn(TObject& object, TVar& var);

  // --- Arranging the selection (LabelArrange.cpp) ----------------------------------------------
  // Each is one undo step on the selection; locked objects and the marker line stay in place.
  // Turns the selection a quarter turn about the centre of its rectangle, the text typed on the
  // label with it.
  void Rotate();
  // Aligns the ungrouped movable objects by the kAlign flags (LabelConstants.h), then spreads them
  // evenly (two or more, by the kSpread flags) with equal gaps from the first's near edge to the
  // last's far edge. The second argument is not read.
  void Align(unsigned flags, int = 0);
  // The text bar's size steps: PrepareForScale, Scale for each step, then EndMoveResize.
  void PrepareForScale();
  void Scale(TDC& dc, bool up);

  // --- OLE objects (LabelOleObjects.cpp) ---------------------------------------------------------
  // A new OLE object holding the part, selected and alone in the selection, with an empty rectangle
  // at the origin until the part reports its size.
  void AddOleObject(std::shared_ptr<TOcPart> part);
  // Binds the OLE objects to the document's parts by name: an object whose part name is among the
  // parts is marked (bPartFound). After loading, each such object holds its part, whose rectangle
  // follows the object's. After an insert or paste, a part no object names gets a new object (one
  // undo step each) and nothing is removed. After loading and after a cut, objects without a part
  // are removed and destroyed.
  void RescanOleObjects(const std::vector<std::shared_ptr<TOcPart>>& parts, int mode);
  // The OLE object under the device point, when the smallest object there is one; else none.
  TOleObject* OleObjectClicked(const TPoint& point) const;
  // The part of the first selected OLE object, or none.
  TOcPart* GetSelPart() const;
  // The OLE object whose part name is the part's (case-sensitive), or none.
  TOleObject* GetOleObject(const TOcPart& part) const;
  // Exactly one object is selected and it is an OLE object: the clipboard then goes through OLE.
  bool DoOleClipboard() const;

  // --- Turning the label on screen (LabelScreenRotation.cpp) ------------------------------------
  // Turns the label a quarter on screen together with its printer's page orientation: the X and Y
  // values of the page, label, offsets, gaps, web and paper exchange, the DEVMODE and the label take
  // the other orientation, every object (and the background picture) turns with the page, keeping its
  // anchor with the settings flipped, and the label binds to its printer again. With objects it is
  // one undo step that turns the page back with them (when it cannot be recorded whole, the undo
  // history is cleared instead). The document is marked changed.
  void TurnOnScreen();

  // --- Label set-up (LabelSetup.cpp) ------------------------------------------------------------
  // Runs the set-up wizard on the label (the argument is not read). The printer device context is
  // made anew whatever the answer; the back side of a two-sided label keeps its own offsets. On OK
  // the view is fitted again and the document marked changed. True when the wizard ended with OK.
  bool Setup(bool = false);
  // Keeps the zoom when the label, page and physical page sizes are the old ones; otherwise fits
  // the view with the "Default Zoom" preference.
  void PerformMiddleSetupSteps(TLSize oldLabelSize, TLSize oldPageSize, TLSize oldPhysPageSize);
  // Set on a new label until its first set-up, which then takes the page from the printer.
  bool IsFirstSetup() const;
  void ClearFirstSetup();

  // --- Documents: import and shared DEVMODE (LabelImport.cpp, DocumentDevMode.cpp) ---
  // Copies every object of a label file chosen in the label-open dialog into the given part,
  // keeping their positions. 1 when imported or cancelled; 0 without a document manager, when the
  // file is no label or when the user stops at the size question.
  int bImportLabel(int part);
  // The next printer binding asks for a new zoom, as for a new label.
  void SetFirstSetup();

  // --- Objects fed through a concatenation (LabelInputObjects.cpp) --------------------------------
  // The first object (in object order) that shows the single input of the concatenation producing
  // var; none for any other producer or count of inputs.
  TObject* GetInputObject(const TVar* var) const;
  // How such an object goes to the printer (the kPrinter...Element values of LabelConstants.h).
  int GetInternalExportElementType(const TVar* var) const;
  // Once a label's objects are read: each group takes its members from the names it stored and
  // lays itself out; a group left with fewer than two members is deleted.
  void RebuildGroups();

  // Page and side that new objects take and that hit tests compare.
  int GetCurrentPage() const;
  void SetCurrentPage(int page);
  int GetCurrentSide() const;
  void SetCurrentSide(int side);
  // Label size in label units, and the label's reference rectangle (0, 0, width, height).
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  void SetSize(int32_t width, int32_t height);
  TLRect GetLabelRect() const { return TLRect(0, 0, GetWidth(), GetHeight()); }
  bool IsVariableLength() const;
  void SetVariableLength(bool on);
  // The print quantity the print dialogs propose (the label setting DefaultQuantity).
  int32_t GetDefaultQuantity() const;
  void SetDefaultQuantity(int32_t quantity);
  // The printer set-up is in landscape orientation.
  bool IsLandscape() const;
  void SetLandscape(bool on);
  // Multiband labels: the label is cut into bands along its length.
  bool IsMultiband() const;
  int GetBandCount() const;
  int32_t GetBandGap() const;
  void SetBands(bool multiband, int count, int32_t gap);

  // Measuring unit of the label's TUnit values, and the printer's resolution in dots per inch.
  int GetUnit() const;
  void SetUnit(int unit);
  int GetResX() const;
  int GetResY() const;
  void SetRes(int x, int y);

  // A one-shot flag: the next new object does not take its kind's defaults.
  bool TakeSuppressDefaults();
  void SetSuppressDefaults(bool on);
  // An object record named a variable ID above 9999 that the label does not hold.
  void SetUnresolvedVariables(bool on);

  // The label's formats, sorted by ID; the formats belong to GlobFormats.
  std::vector<TFormat*>& GetFormats();
  // Fills the list from GlobFormats when it is empty and binds every variable's format again.
  void UpdateFormats();
  TFormat* FindFormat(int id) const;

  // The label's database descriptions, read from its database section; the label owns them.
  std::vector<std::unique_ptr<TVoraDatabase>>& GetDatabases();

  // True while the label is written or read in its INI-style text form.
  bool GetTextForm() const;
  void SetTextForm(bool on);
  // The window that shows the label (0 while it is not shown); dialogs take it as their owner.
  HWND GetParent() const;
  void SetParent(HWND window);
  // The document the label belongs to (none for a label of its own, as the set-up dialogs make).
  TDocument* GetDocument() const;
  void SetDocument(TDocument* document);
  // The path of the label's document (empty while it has none or was never saved) and the
  // document's changed mark; a label without document has nothing to mark.
  QString GetDocPath() const;
  bool IsDirty() const;
  void SetDirty(bool dirty = true);

  // A stock keeps neither currency nor plug-in functions.
  bool IsStock() const;
  // Turns the label into an empty stock: its objects, variables, functions and databases go; the
  // program-wide formats stay; geometry, printer and undo history are kept.
  void SetStock();
  // The page orientation of a stock (1 portrait, 2 landscape); 0 for a label.
  short GetOrientation() const;
  // Set until the first printer binding or load takes over the geometry.
  bool IsNewLabel() const;
  void SetNewLabel(bool on);

  // The label's page and paper, and its printer object.
  TLabelSettings& GetSettings();
  const TLabelSettings& GetSettings() const;
  TVoraPrinter& GetPrinter();
  const TVoraPrinter& GetPrinter() const;
  TRFIDTag& GetRFIDTag();
  // The media layouts of one maker's label printers.
  TKestraWrapper& GetKestraWrapper();
  const TKestraWrapper& GetKestraWrapper() const;
  // The label defaults of VORA.INI in the Windows folder, section "LABEL DEFAULTS"
  // (LabelDefaults.cpp): every new label starts with them.
  void LoadDefaults();
  void SaveDefaults() const;
  // The file version in force while the label is read or written (the current one otherwise).
  int GetVersion() const;
  void SetVersion(int version);
  // The generation of the program that wrote the label.
  int GetWriterGeneration() const;
  void SetWriterGeneration(int generation);

  // The variable section (see docs/variables.md). SaveVars gives long names their short names and
  // turns overloaded variables back into their real kind first. LoadVars appends the records to the
  // label's list, renaming a variable whose name is already taken (reported once with 9034, with a
  // detail for each). A damaged section keeps the variables read before; its TIOError goes on to
  // the file's reader (with clipboard: false).
  // The list's variables (the clipboard's collected ones, for one); with clipboard the text form's
  // sections are not used. Loading into another list than the label's leaves the label alone.
  void SaveVars(TVars& list, TIO& io, bool clipboard, bool withDatabaseVars = true);
  bool LoadVars(TVars& list, TIO& io, bool clipboard, bool withDatabaseVars = true);
  void SaveVars(TIO& io, bool withDatabaseVars = true);
  bool LoadVars(TIO& io, bool withDatabaseVars = true);
  // Short names of at most 12 characters, unique in the list.
  void MakeShortNames(TVars& list);

  // Set while the label recomputes values for display.
  bool GetUpdateFlag() const;
  void SetUpdateFlag(bool on);
  // Set while the label re-evaluates functions for its data view (UpdateUnknownValues).
  bool GetDataViewFlag() const;
  void SetDataViewFlag(bool on);
  // Set while the label draws a preview picture of itself.
  bool GetPreviewFlag() const;
  void SetPreviewFlag(bool on);
  bool Get_LocalActiveX() const;
  void Set_LocalActiveX(bool on);
  // The driver supervisor of the label's printer.
  TSVisor& GetSupervisor() const;
  // The label's printer device context (PrnDC), made when the label is bound to its printer; null
  // before. Layouts measure on it.
  TPrintDC* GetPrnDC() const;
  // The label is being drawn for the clipboard.
  bool IsCopying() const;
  void SetCopying(bool copying);
  void SetPrnDC(std::unique_ptr<TPrintDC> dc);
  // The label's barcode server, made with the label when the program's barcode engine exists.
  TLabelBarServer* GetBarServer() const;
  // --- Printer binding (LabelPrinterBinding.cpp) ----------------------------------------------

  // Rebinds the label to its printer object: page and paper from the printer (or, while the label
  // has no defined printer, from the DEVMODE it carries), the printer device context, resolution,
  // driver supervisor and barcode server, the label's geometry held to the page, and every object
  // adapted. bSetRes: unit values and objects take the new resolution as they are, else they are
  // converted. bResetBarcodes: barcodes stop printing as graphics first. bQuiet: nothing is shown
  // or reported (always so under pure automation). Objects that cannot be laid out are kept with
  // status TObject::kStatusUnfit and reported with kObjectsUnfit. Throws TXOwl with
  // kNoDefaultPrinter when the printer is in error and no default printer exists, and with
  // kPrinterDCFailed (queued) when no device context can be made for the printer.
  void ChangePrinter(bool bSetRes, bool bResetBarcodes, bool bQuiet);
  // Where the marker line lies on the label: along the near or far edge by the supervisor's
  // null-layout data, "LineXOffset" from it and "LineThickness" thick.
  void GetMarkerLineCoordinatesAndSize(bool landscape, long& x, long& y, long& width, long& height) const;
  // The marker line follows the label's size and orientation.
  void UpdateMarkerLineSize();
  bool HasMarkerLine() const;
  // The label has no defined printer and is laid out on the DEVMODE it carries.
  bool IsNotDefined() const;
  void SetNotDefined(bool on);
  // Cleared before a rebinding that should compute the zoom and the work place once again.
  bool IsWorkplaceArranged() const;
  void SetWorkplaceArranged(bool on);
  // The page orientation changed with the printer: the next ChangePrinter computes a new zoom.
  void RequestNewZoom();
  bool IsNewZoomRequested() const;
  void RequestCustomSize(int request);
  bool IsCustomSizeRequested(int request) const;
  // Parts of the label that adapt to a new printer note their problems here, to be reported
  // together at the end of ChangePrinter; beyond the list's room they are dropped.
  void AddPrinterChangeError(int id);
  void AddPrinterChangeMessage(const TVoraContents& text);
  int GetPrinterChangeErrorCount() const;

  // --- Printer selection, port and cutter settings (LabelPrinterChoice.cpp) ----------------------

  // Binds the label to the installed printer of that name and rebinds it; false (reported, the
  // binding as it was where the printer could not be taken) when the printer is not listed,
  // unusable, has no DEVMODE or cannot be selected.
  bool SetPrinterA(const QString& name);
  // The label follows the paper of its printer's new DEVMODE, old being the DEVMODE before the
  // change: a new orientation asks for a new zoom, a change between a standard paper and a custom
  // one (user-defined or a maker's media layout) asks for the custom-size change, and a standard
  // paper code takes the driver's size of that paper.
  void FollowNewPaper(const DevMode& old);
  // The output port: a label document's automatic port, else the printer list's port of the
  // device, else the set-up's output; empty for other documents. SetPortA sets a label document's
  // automatic port; an empty port changes nothing.
  QString GetPort() const;
  void SetPortA(const QString& port);
  // Write the label's cutter settings into the driver parameters of the printer's DEVMODE (through
  // dc, or a context made from the printer's set-up), and read them back into the label.
  void UpdatePrinterBatchCutSettings(TVoraPrinter& printer, TPrintDC* dc);
  void UpdateFromPrinterBatchCutSettings(TVoraPrinter& printer);
  // After the installed printers changed: the default printer for a label that follows it, the
  // printer's current port, or, when the label's printer is gone, the question which printer takes
  // its place (ReplaceMissingPrinter).
  void CheckPrinter();
  // The label's printer is not installed (a queue removed while the program runs): the user is
  // told so and chooses another printer (the select-printer question, LabelDialogs). True when the
  // label is bound to an installed printer, after the choice or because its own is there; false,
  // the binding as it was, when the user cancelled or there is no one to ask (a job file, an
  // automation client): a label never moves to another printer unasked, and its print fails.
  // A label whose printer was already missing when it was loaded (GetMissingPrinter) asks the same.
  bool ReplaceMissingPrinter();
  // The printer named by the file that a silent load (a job file, an automation client) found not
  // installed: the label is bound to the default printer only to be laid out, and every print is
  // refused until a printer is chosen (SetPrinterA, the select-printer question). Empty when the
  // label is bound to the printer it asks for, or once another printer is bound.
  QString GetMissingPrinter() const;
  // Creating a view of the label failed because binding its printer threw; such a label paints
  // nothing.
  bool IsBadPrinter() const;
  void SetBadPrinter();

  // --- Printer binding on load (LabelBindingOnLoad.cpp) ------------------------------------------
  // The printer binding of the label record: bNotDefined, the unit, driver, device and port names,
  // the printer driver name (stream 34), the resolution and, in the binary form, the DEVMODE.
  void SavePrinterBinding(TIO& io);
  // Reads it and binds the label's printer object to a printer of this computer: the override
  // (the printer automation or a macro names for the labels it opens, empty for none), the stored
  // printer, the select-printer dialog or the default printer; then rebuilds the DEVMODE from the
  // stored one and the settings and raises the custom-size requests the next ChangePrinter acts
  // on. False when the load must end (reported, with the load error marked as reported).
  bool LoadPrinterBinding(TIO& io, const QString& printerOverride = {});
  // The load ended with an error that was already reported.
  bool IsLoadErrorReported() const;
  // The device name as the file stored it, and the label's measurement unit of the record.
  const QString& GetSavedPrinterName() const;
  int GetCurrUnit() const;

  // A barcode marked for an update is fitted to its size by the engine before its layout.
  void ResizeBarcode(TObject& object);
  // True while the label is being loaded.
  bool IsLoadingLabel() const;

  // --- Selection and hit testing (LabelSelection.cpp) -----------------------------------------
  // Only objects on the current part and side take part. Device points and rectangles are the
  // view's, converted through the screen transform without the scroll. Walks meet the smallest
  // object first, so a click that hits several objects concerns the smallest.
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
  // margin grown by the selection margin (6 pixels) each way.
  TLRect GetLSelRect(bool = false) const;
  TRect GetSelRect(int margin);
  // The rectangle around every object, or around those printed as pictures (pictures and OLE
  // objects) with printedPicturesOnly.
  TLRect GetElementsRect(bool printedPicturesOnly) const;
  // Whether GetElementsRect(false) is not empty; it stops at the first object with an area.
  bool HasElementsArea() const;
  // The smallest object under the point that wants to be selected; null for none or an OLE object.
  TObject* GetClickedObject(const TPoint& point);
  // What a mouse press at the point starts (the kAction codes).
  int GetAction(const TPoint& point);
  bool IsObjectTypePresent(int kind) const;

  // --- Moving, resizing and snapping (LabelMoveResize.cpp) --------------------------------------
  // One edit runs from PrepareForMove or PrepareForResize to EndMoveResize; its undo record is
  // written at the start. Locked objects and the marker line stay where they are (and selected).
  // Each step redraws only the old and new selection areas, through one off-screen bitmap.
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
  // group, not its members); an object just added is recorded as added, a new paragraph or rich
  // text once its editor, which opens now, has given it a text (else it goes again). False when
  // the edit left every object where and as large as it was: its undo record goes again.
  bool EndMoveResize(TDC& dc);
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
  int SnapToGuideLine(TLRect& rect);
  int SnapToGuideLine(TLPoint& point);

  // --- Printing (LabelPrinting.cpp) -----------------------------------------------------------
  // The labels across and down the page (at least 1 each), and whether the label has a back side.
  int GetLabelsAcross() const;
  int GetLabelsDown() const;
  void SetLabelsOnPage(int across, int down);
  bool IsDoubleSided() const;
  void SetDoubleSided(bool on);
  // The label prints as one picture (the one-picture setting of its settings record).
  bool PrintsAsOnePicture() const;
  void SetPrintsAsOnePicture(bool on);
  // Prints one label position through the maker's driver. When the driver draws the whole label
  // as a bitmap (draw mode 3) or the settings merge graphics, and the cycle asks for pictures
  // (kind 303 with bit 0), each side first goes as a label picture (LabelPictures.cpp). Then for
  // each object that the cycle's table accepts and each of its print parts, the element header
  // (escape 6095), then as long as the driver answers 1 or 2 the object's Print for the band. 0, or
  // -1 when an escape, a picture or an object's Print failed, or a header field would not hold its
  // value (the remaining objects are not sent).
  int PrintLabel(TVoraPrintDC& dc, const vdmProdQuery* items, int count, int labelIndex);
  // The full-colour picture of one side: 24-bit PCX pictures in horizontal strips, as many as
  // whole 270336-byte units fit into one trial conversion of the whole picture (at least one). 0,
  // or -1 when a picture could not be made or an escape failed.
  int PrintVIVOBands(TVoraPrintDC& dc, int side, int labelIndex);
  static int PcxStripCount(long pcxSize);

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

  // --- Body sections: objects (LabelObjectSection.cpp) -----------------------------------------
  // The objects in groups by kind (docs/label-body.md): rectangles, texts, paragraphs, rich texts,
  // OLE objects, pictures, barcodes, groups. A stock keeps no paragraphs and rich texts, the file
  // versions before 1 and 5 no pictures and barcodes; OLE objects stay out of the text form and the
  // clipboard. With clipboard each record follows the object's ID and no text-form sections are used.
  // records, where given, takes each object's record as TIO::SetRecordTap gives it.
  void SaveObjects(const std::vector<TObject*>& list, TIO& io, bool clipboard, SavedObjects* records = nullptr);
  // Without pasted the objects join the label at their stored z-order places and the groups take
  // their members again; with pasted (the clipboard record) they go there with the IDs read. A
  // picture whose file is missing is kept, dropped or reported as the user decides, and reading goes
  // on. A damaged record's TIOError goes on to the file's reader (with pasted: false); false after a
  // reported failure. The objects read before stay.
  bool LoadObjects(TIO& io, std::vector<std::unique_ptr<TObject>>* pasted = nullptr);

  // --- Clipboard (LabelClipboard.cpp) -----------------------------------------------------------
  // The selection is not empty and holds no OLE object, unless that is all it holds.
  bool CanCopy() const;
  // The selection, with the variables and functions it depends on, goes to the clipboard as the
  // record "VORA Label" (docs/label-body.md) and as a picture: a single picture object's own
  // metafile or raster picture, else the painted selection in PNG (and SVG for a single object);
  // while a drag starts, into the drag buffer alone. False after reporting 1113.
  bool Copy(TClipboard& clipboard);
  // Copy, then the selection goes.
  bool Cut(TClipboard& clipboard);
  // Pastes the record of the clipboard: the objects land with the corner of their selection at
  // point, else 2 mm right and down of where they were copied (where they were, with keepPosition),
  // and become the selection and one undo step. Variables and functions join the label by name, new
  // or renamed where they differ; a conflict is reported (its detail, then 1124) and changes nothing.
  // Without a record, text or a picture of the system's clipboard becomes a new object at point (or
  // the label's corner) through AddNew. False when nothing was pasted.
  bool Paste(TClipboard& clipboard, const TLPoint* point, bool keepPosition);
  // Pastes the clipboard's data in the format: text becomes a new text object, rich text a new
  // rich-text object, each at point (or the label's corner); any other format is the record.
  bool Paste(TClipboard& clipboard, int format, const TLPoint* point, bool keepPosition);
  // Dragging inside the program: the selection goes into the drag buffer, and a drop pastes it with
  // the corner of the selection at the point (label units).
  void PrepareForDrop();
  bool Drop(const TLPoint& point);

  // Names of the variables renamed by the last LoadVars, as "VarName=old\r\nNewVarName=new".
  const std::vector<QByteArray>& RenamedVariables() const;

  // The formats of the newly bound driver replace those of the previous one (after the program's
  // formats, taken first while the label has none); variables and objects bind their formats
  // again, and those whose driver format is gone take format 0. Clock objects show their
  // variable's value again.
  void UpdateFormats(std::vector<std::unique_ptr<TFormat>> driverFormats);

  // The label can be printed without end (the print run then asks the driver for its count): no
  // used variable counts on the computer, asks a prompt during the run, and no used lookup steps
  // through records for a number of labels (LabelEndlessPrint.cpp).
  bool IsEndlessPrint() const;

  // Plug-in providers (LabelPlugins.cpp): the label's automation object handed to them, and the
  // per-label storage of a provider by its internal name (none when the label keeps none).
  std::shared_ptr<AutoObject> GetUnknown();
  TExternalOpProviderStorage* GetProviderStorage(const QByteArray& name) const;

  // --- Status texts (LabelStatusTexts.cpp) ----------------------------------------------------------
  // The view's printer field: the device name, " (CUPS)" after it for a printer without the
  // maker's driver (a queue of the system's spooler), "none" for a label without a defined printer.
  void ShowPrinter();
  // The view's form field: the part shown of a label with header or tail parts, the side of a
  // two-sided label, and the linked form file.
  void ShowForm();
  // The view's message field: what is selected; with updateBars the bars take the selection and
  // its colour.
  void ShowInfo(bool updateBars = true);
  // The control bars of the main frame take the label's selection.
  void UpdateBars();
  // --- Label files (LabelFile.cpp, LabelFileTail.cpp, LabelFileFixUps.cpp) ----------------------
  // Writes the whole label record through io in one fixed order: header, settings record, printer
  // binding, body sections and the tail of numbered streams (docs/label-document.md). The form
  // follows the label: the text form when GetTextForm (io is then a TProfileIO), a stock's main
  // stream alone when IsStock, else the label file's numbered streams. Also writes the label's
  // dynamic-value file. False when a body section fails (the record is then written in part); a
  // stream that cannot be written throws TIOError.
  bool Save(TIO& io);
  // Reads the record into this freshly made label through the same form, then its dynamic-value
  // file. False, after reporting, for a newer format, a printer binding or a body section that
  // fails. A damaged main stream throws TIOError, an embedded background metafile that cannot be
  // rebuilt TXGraphLoad, a failed stock link TXOwl. A printer override (the printer automation or
  // a job file's LABEL line names for the label it opens) takes the place of the stored printer.
  bool Load(TIO& io, const QString& printerOverride = {});
  // Steps over an inline preview: an unsigned long size, then that many bytes. A size larger than
  // the stream holds throws TIOError before anything is read.
  bool SkipPreview(TIO& io);
  // The text-form stream over path; TXOwl "Error creating profile IO. ..." when it cannot be made.
  static std::unique_ptr<TProfileIO> MakeProfileIO(const QString& path);
  // Values of the record besides the settings and the body sections.
  void SetOrientation(short orientation);
  // Objects take their data from the RFID tag; the label uses its RFID tag; the tag's unique ID.
  bool GetRFIDRead() const;
  void SetRFIDRead(bool on);
  bool GetUseRFTagInLabel() const;
  void SetUseRFTagInLabel(bool on);
  const TVoraContents& GetRFIDUniqueID() const;
  void SetRFIDUniqueID(const TVoraContents& id);
  bool GetAspectRatio() const;
  void SetAspectRatio(bool on);
  // Two texts of the record that the label writes back unchanged.
  const std::string& GetKeptText(int n) const;
  void SetKeptText(int n, const std::string& text);
  bool GetSynchPrint() const;
  void SetSynchPrint(bool on);
  // --- Element checks and data view (LabelElementChecks.cpp, LabelDataView.cpp) ---------------
  // After every edit and load: objects marked for an update lay themselves out, relative objects
  // are placed, unit values that drifted more than 5 % from the position are rebuilt, and each
  // object's status says whether it is invalid, outside the label (7575) or a missing picture
  // (9205); phantom elements are left alone. Printer counters are decided again.
  void RecheckElements();
  // Places the relative objects; when that changes the size of a variable-size label, again.
  // interactive: editing in the design view (false while printing).
  void RecalculateAllPositions(bool interactive);
  // Sweeps over the objects placing each relative object once its parents are placed; a sweep that
  // places nothing ends it, and objects anchored in a cycle keep the axes that follow the cycle.
  void CalculateObjectPositions(bool interactive);
  // Grows or shrinks a variable-size label around its objects along its length (x in landscape);
  // true when the label changed. Past the printer's largest page: unchanged while editing, else
  // the user is asked (1594) and answer 8 throws TXOwl(1594).
  bool CalculateLabelSize(bool interactive);
  // The objects that bound a variable-size label (none for a fixed label): the one reaching
  // farthest among those not anchored to the variable border, and the one starting nearest among
  // those anchored to it; the first in list order on a tie.
  TObject* FindBottomRightObject() const;
  TObject* FindTopLeftObject() const;
  // Whether every object using the variable ID accepts the variable; a refusal is reported (1051)
  // to parent, except that a GS1-128 variable refused for its data (15024) is accepted. The RFID
  // tag's data fields that the ID fills must take the variable too.
  bool AreObjectsCompatibleWith(TVar* var, int id, HWND parent);
  // The data view (preference "Variable View Mode" 1): functions evaluated at design time so that
  // objects show sample data. StartDataView evaluates every used function level by level and the
  // unused lookups; EndDataView closes the functions (only dBASE lookups while a preview is made).
  void StartDataView();
  void EndDataView();
  // Follows a change of the view mode, then, in the data view, evaluates the function (when
  // evaluate) and those fed by its outputs, each once, and hands the values of its outputs (all
  // variables without a function) to the objects; recheck ends with RecheckElements.
  void UpdateUnknownValues(TOperator* op, bool evaluate, bool recheck);
  // The view mode the label last showed (-1 before the first update).
  int GetLastDataViewMode() const;
  // Set by the print client while it prints a label whose updates are stopped.
  void SetDesignUpdatesSuppressed(bool on);
  // A print run then leaves the variables as it ends them.
  bool GetDesignUpdatesSuppressed() const;
  // Names of objects whose anchors refer to an object about to go, joined by ", ".
  QByteArray GetRelativeObjectsInError() const;
  void AddRelativeObjectInError(const QByteArray& name);
  void ResetRelativeObjectsInError();
  // An object, or the RFID tag picture, is placed relative to something.
  bool IsAdvancedAnchoringUsed() const;

  // --- Stock services (LabelStockLink.h, LabelStockLayout.h) and file checks (LabelFile.cpp) ---
  // Editing the stock's layout by dragging its lines.
  LabelStockLayout& GetStockLayout();
  const LabelStockLayout& GetStockLayout() const;
  // The label's link to a stock of the stock manager.
  LabelStockLink& GetStockLink();
  const LabelStockLink& GetStockLink() const;
  // The label can be kept in the text form: no OLE object, no picture without a file, no embedded
  // background picture.
  bool GoodForTextForm() const;
  // An upper bound of the files the label depends on: its form file, its pictures from files, its
  // browsable lookup databases.
  int GetFileCandidates() const;

  // --- Page background and previews (LabelBackground.cpp, LabelPreviews.cpp) ------------------
  // The screen layers under the objects: the shadowed paper, the labels across and down (the first
  // in the label colour, the others "Inactive"), the RFID tag picture, the printable-area edges and
  // the lock sign of a locked design; the dot grid over the first label. The clip is in label units.
  void PaintBackground(TDC& dc, const TLRect& clip);
  void PaintGrid(TDC& dc, const TLRect& clip);
  // Places the background picture object for the label's size by its placement.
  void UpdateBgPic();
  // The fill of the first label; a new label takes the preference colour "Label".
  TColor GetLabelColor() const;
  void SetLabelColor(TColor color);
  // The label (a stock: its whole page) drawn into a new bitmap of width x height pixels, kept whole
  // and centred; without exactSize the bitmap is the fitted area less one pixel each way. With
  // dataView the objects show sample values while it is drawn. None for a size that is not positive
  // or a side above kMaxPreviewSide (a client names the size: its bitmap stays within 64 MiB).
  std::unique_ptr<TDib> GetPreviewDib(int width, int height, bool dataView, bool exactSize);
  // The preview records of label files, small and big: the packed 16-colour DIB's size and bytes,
  // or size 0 when the preference "Save preview" is off. SavePreviews paints the label once, for the
  // big picture, and makes the small one from it; SavePreview writes the small one alone (a stock's).
  bool SavePreview(TIO& io);
  bool SavePreviews(TIO& small, TIO& big);

private:
  // The label's own steps and its state (TLabelPrivate.h): the label's own files reach them through d.
  friend struct TLabelPrivate;
  // The undo ring takes objects off the label and puts copies back through the lists of d.
  friend class LabelUndoRing;
  // The clipboard reads and writes the lists and the paste's variables of d.
  friend class ClipboardTransfer;
  // The stock layout drag draws through the label's screen points and painted cells and hands a
  // paper size to the DEVMODE.
  friend class LabelStockLayout;
  // The print element header reads the data fields of the label's RFID tag type.
  friend class ElementHeader;

  // A const member of the label sees its private part const: the compiler keeps it from writing
  // the label's state.
  std::experimental::propagate_const<std::unique_ptr<TLabelPrivate>> d;
};
