#pragma once
// The label's private part: the steps of its members and the label's state, which callers reach
// through the label's members. TLabel holds it by pointer (TLabel::d), so that a change here
// recompiles src/label alone; q() is the label it belongs to. Nothing outside src/label includes this header.

#include "label/TLabel.h"
#include "label/GridTile.h"
#include "label/LabelStockLayout.h"
#include "label/LabelStockLink.h"
#include "label/ObjectNameIndex.h"
#include "label/SavedPreviews.h"
#include "label/TRFIDTag.h"
#include "label/TZoomState.h"
#include "platform/AutoVariant.h"
#include "platform/LockFile.h"
#include "platform/TColor.h"
#include "platform/TMetaFilePict.h"
#include "printer/TKestraWrapper.h"
#include "printer/TVoraPrinter.h"
#include "variables/TOperators.h"
#include "variables/TVars.h"

#include <QScopeGuard>

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

struct TLabelPrivate {
  explicit TLabelPrivate(TLabel& label);
  TLabelPrivate(const TLabelPrivate&) = delete;
  TLabelPrivate& operator=(const TLabelPrivate&) = delete;
  ~TLabelPrivate();

  // The label this part belongs to: a const member sees it const, as it sees the part.
  TLabel& q() { return label_; }
  const TLabel& q() const { return label_; }

 private:
  TLabel& label_;

 public:
  // The private part of the label that part, one of the label's stateless bases (LabelZoom and the
  // like), belongs to: the bases' steps reach the label's state through it, and the label as q(). A
  // const member gets a const view.
  template <class Part>
  static TLabelPrivate& of(Part& part) {
    return *static_cast<TLabel&>(part).d;
  }
  template <class Part>
  static const TLabelPrivate& of(const Part& part) {
    return *static_cast<const TLabel&>(part).d;
  }

  // The program generation a label file stores as its writer's.
  static constexpr int kWriterGeneration = 19;
  // Messages the label reports itself: the detail of each variable LoadVars renamed; a chosen
  // picture file that the new picture object does not hold; the objects anchored to a selection
  // that Delete refuses; the printer's DEVMODE cannot be copied (SetPrinterA); the printer set-up
  // failed after selection on load; copying failed; a paste refused after its detail, a function
  // of another database, a variable of the same name that does not match, or one whose format is
  // missing; a linked background picture file gives no picture.
  static constexpr int kVariableRenamed = 9035;
  static constexpr int kPictureNotTaken = 1013;
  static constexpr int kAnchoredObjectsDetail = 1597;
  static constexpr int kNoDevModeCopy = 1588;
  static constexpr int kPrinterSetupFailed = 1003;
  static constexpr int kCopyFailed = 1113;
  static constexpr int kDatabaseConflict = 1121;
  static constexpr int kVariableConflict = 1122;
  static constexpr int kVariableWithoutFormat = 1123;
  static constexpr int kBgPictureNotLoaded = 15030;
  // Texts of the language module: the caption of a wizard that could not be built; the re-check's
  // error text of a missing picture; the refusal of a GS1-128 variable for its data.
  static constexpr int kWizardFailureCaption = 97001;
  static constexpr int kPictureMissingText = 9205;
  static constexpr int kGS1RefusalText = 15024;
  // The margin around a selection: its handles and their frame.
  static constexpr int kSelectionMargin = 6;
  // How close to a guide line a point is on it, in pixels: wide, else exactly.
  static constexpr int kGuideLineWideTolerance = 15;
  static constexpr int kGuideLineTolerance = 3;
  // The pages of room on every side of the page on the design view's work area.
  static constexpr int kWorkAreaPages = 15;
  // The side of the big preview record of label files.
  static constexpr int kPreviewBigSize = 300;
  // Inverse areas are drawn a little beyond their rectangle.
  static constexpr int32_t kInverseMargin = 5;

  // Steps of TurnOnScreen that undo and redo repeat: the page's half of the turn, the supervisor's
  // rotated value flipped with it or not. Applied twice, the page is as before.
  void TurnPage(bool flipRotated);
  // The data fields that the label's RFID tag type offers, as its tag information gives them (0
  // without a tag).
  int GetRFIDDataFields() const;

  // The label's state. Members that refer to the label are made with it; the order is the order of
  // construction and, reversed, of destruction.
  std::vector<TObject*> Objects;
  std::vector<TObject*> ZOrderList;
  std::vector<TObject*> Selection;
  // How many of the objects are of each kind, so that the command enablers, which ask after each
  // input event whether a kind is present, do not walk every object.
  std::unordered_map<int, int> KindCounts;
  int ObjectCount = 1;
  // The objects by name while a load or a paste names them (ObjectNameIndex.h), else null.
  std::unique_ptr<ObjectNameIndex> NameIndex;
  // Keeps NameIndex over the objects while the guard lives: a load or a paste names many objects one
  // after another, each against all the label holds.
  [[nodiscard]] auto indexNames() {
    NameIndex = std::make_unique<ObjectNameIndex>(Objects);
    return qScopeGuard([this] { NameIndex.reset(); });
  }
  // While the guard lives, the objects attached go to the end of Objects and ZOrderList, put in
  // their orders once as it ends (or at orderAppendedObjects): a load inserting each in its place
  // moved the lists' tails every time, which made a large label's load cost the square of its
  // objects. The sizes the lists had when it began.
  std::optional<std::pair<size_t, size_t>> ObjectsOrderedUpTo;
  [[nodiscard]] auto orderObjectsAtEnd() {
    ObjectsOrderedUpTo = std::pair(Objects.size(), ZOrderList.size());
    return qScopeGuard([this] { orderAppendedObjects(); });
  }
  void orderAppendedObjects();
  void settleAppendedObjects();
  // The design view's grid at the zoom it was last drawn for.
  GridTile Grid;
  // The preview records of the last save of the label's document.
  SavedPreviews Previews;
  LabelUndoRing UndoRing{q()};
  std::vector<QByteArray> RelativeObjectsInError;
  bool bLandscape = false;
  bool bMultiband = false;
  int nBands = 1;
  int32_t BandGap = 0;
  int ResX = 300;
  int ResY = 300;
  bool bSuppressDefaults = false;
  bool bUnresolvedVariables = false;
  TVars Variables;
  // The dynamic-value file as this label last read or wrote it, a print run's hold on it, and the
  // file as the hold found it once the run wrote values ahead (none: there was no file)
  // (LabelDvvFile.cpp, LabelDvvHold.cpp).
  QByteArray DynamicValuesSeen;
  std::unique_ptr<LockFile> DynamicValuesLock;
  bool bDynamicValuesReserved = false;
  std::optional<QByteArray> DynamicValuesBeforeRun;
  // A job file's hold on them (KeepHoldForJob): where its last print stopped, and the labels beyond
  // that the positions written ahead cover (-1: none).
  bool bDynamicValuesHeldForJob = false;
  QByteArray JobStopStates;
  int nJobLabelsLeft = -1;
  // The names each kept variable's lines have stood under in the file, by variable ID, the latest
  // last: the name its record kept at the load, and each name this label read or wrote them under
  // since. The file finds a variable by its name, and a variable's name follows the object that
  // shows it (the last one loaded), so its name after a load may not be the one its lines have.
  std::map<std::int32_t, std::vector<QByteArray>> DynamicNames;

  void saveGroup(TIO& io, bool clipboard, const std::vector<TVar*>& group, const char* section, const char* topic);
  int loadGroup(TVars& list, TIO& io, bool clipboard, int group, UniqueNames& names);
  void loadXmlVars(TVars& list, TXmlIO& io, UniqueNames& names);
  int reportCircles(const std::vector<TOperator*>& loaded);
  // Reads the function records of the section and hands each to take.
  void loadBlocks(TIO& io, bool clipboard, TVars& variables,
                  const std::function<void(std::unique_ptr<TOperator>)>& take);
  // Appends a variable read from the section, renaming it when its name is taken.
  void takeLoadedVariable(TVars& list, TVar* var, int startKind, UniqueNames& names);

  // Sends the header and, band by band as the driver answers, draws the element; 0 or -1.
  int printBands(TVoraPrintDC& dc, ElementHeader& header, const std::function<int(const TRect&)>& draw);

  // Inserts into a list kept in object order (TObject::operator<).
  static void insertByArea(std::vector<TObject*>& list, TObject* object);
  // Binds the printer object to the default printer, and the barcode server to it.
  void bindDefaultPrinter();
  // Deletes the objects, functions, variables and databases (FreeContents) and starts the object
  // numbers again: the destructor, a stock's reset and every load of a body go through here.
  void clearContents();

  std::vector<std::shared_ptr<TVar>> LooseVariables;
  std::unique_ptr<TExportDef> ExportDef;
  // Zoom, scrolling and work area; painting; status texts (LabelZoom.cpp, LabelPainting.cpp,
  // LabelStatusTexts.cpp).
  // The zoom applied to the screen transform, within the bounds unless asked for as a percent.
  void setZoom(int percent);
  TSize clientSize() const;
  TScroller* viewScroller() const;
  bool clientTooSmallToCentre() const;
  // The size fitted by CalcZoomFactor, label units.
  TLSize fitSize(int mode) const;
  // The work area's label-unit origin of the page: 15 pages in.
  TLSize workAreaPageOrigin() const;
  // The object is drawn on the current part and side; any side of a label with one side unless exactSide.
  bool onCurrentPage(const TObject& object, bool exactSide) const;
  // The object's status lets it be drawn (valid, or shown though invalid or a phantom).
  bool paintsStatus(const TObject& object, bool printing) const;
  // The object belongs to the layer PaintAllObjects draws: page, side, state, status, print run.
  bool paintsObject(const TObject& object, bool printing) const;
  // The object's rectangle where it is drawn: shifted by the printer offset when printing.
  TLRect placedRect(const TLRect& rect, bool printing) const;
  // Update first for an element the printer draws itself, then its drawing; nothing for an object
  // a partial repaint leaves as it is.
  void showObject(TDC& dc, TObject& object, const TLRect& clip, bool cutOnly);
  // While set, a paint draws these objects only (the rest of its layers as always): a preview
  // painted again where some objects changed draws those that meet the changed area.
  const std::unordered_set<const TObject*>* RepaintedObjects = nullptr;
  bool repaints(const TObject& object) const { return !RepaintedObjects || RepaintedObjects->contains(&object); }
  void paintBgPicture(TDC& dc, const TLRect& clip, bool printing);
  // Removes the OLE objects whose parts went away.
  void deleteMarkedOleObjects();
  void paintMultibandLines(TDC& dc);
  void paintGuideLines(TDC& dc);
  // A device line from a to b on the screen, in label units, with the pen.
  void drawScreenLine(TDC& dc, const TLPoint& a, const TLPoint& b, const TPen& pen);

  // Printer binding (LabelPrinterBinding.cpp), the steps of ChangePrinter in their order: the
  // default printer for a label whose own cannot be set up; the page from the printer (the DC it
  // made, if any) widened for bands; the supervisor's and barcode engine's printer; the parts the
  // printer keeps (back side, cutter, sheet layout); a custom-size switch (true when it asks for the
  // barcodes to be reset); the label on the page; the DEVMODE's form name; the window's printer and
  // form.
  void bindDefaultPrinterIfUnset(TPrintSetup& setup);
  std::unique_ptr<TVoraPrintDC> derivePrinterPage(TPrintSetup& setup);
  void passPrinterToServers(TVoraPrintDC* dc);
  void fitPartsToPrinter(TVoraPrintDC* dc);
  bool takeCustomSizeRequests();
  void placeLabelOnPage(bool bSetRes);
  void nameDevModeForm(TPrintSetup& setup);
  void showPrinterAndForm();
  void derivePageFromDevMode(const DevMode& devMode);
  std::unique_ptr<TVoraPrintDC> derivePageFromPrinter();
  void fitLabelToPage(bool bSetRes);
  void writePageIntoDevMode();
  void adaptObjectsToPrinter(bool bSetRes, bool bResetBarcodes, bool bQuiet);
  void takeStoreVariant();
  void reportPrinterChangeErrors();
  void addMarkerLine();
  void arrangeAtDefaultZoom();
  // Print preparation (LabelPrintPreparation.cpp): the job text the quick-print dialog is given
  // when its caller gives none.
  QString defaultJobText(int storeRecall, bool exporting);
  std::vector<TVoraContents> PrinterChangeMessages;
  // Printer selection and binding on load (LabelPrinterChoice.cpp, LabelBindingOnLoad.cpp).
  bool isCustomPaper(int paperCode) const;

  // --- Print parameters and print checks (LabelPrintParameters.cpp) ---
  // The driver formats in the label's list, owned here.
  std::vector<std::unique_ptr<TFormat>> DriverFormats;
  void rebindFormats();

  // --- Printing (LabelPrinting.cpp, LabelPictures.cpp) ---
  bool printsLabelPictures(const vdmProdQuery* items, int count) const;
  // A rectangle in label units on the page, in dots, with the side's printer offset.
  TRect placedRect(const TLRect& rect, int side) const;
  // The page in dots (cut to the paper of a multiband label).
  TRect pageRect(TDC& dc) const;
  // The placed rectangle clipped to the page.
  TRect elementRect(const TLRect& rect, int side, TDC& dc) const;
  // Whether a rectangle in label units reaches into the label.
  bool printsOnLabel(const TLRect& rect) const;
  int printLabelPicture(TVoraPrintDC& dc, int side, int labelIndex);
  // The label's objects in the band of the page, painted white-backed into a bitmap compatible with
  // the printer or a colour one; null when it cannot be made.
  TBitmap renderBand(TVoraPrintDC& dc, const TRect& band, int side, bool color);
  int sendBitmapRecord(TVoraPrintDC& dc, QByteArray packet);
  int choosePaperBin(const QByteArray& binName);
  int setDriverParameter(int id, const QByteArray& valueName);

  // --- Body sections and clipboard (LabelDvvFile.cpp, LabelClipboard.cpp) ---
  // Applies one line of the dynamic-value file to the label's variables.
  void takeDynamicLine(const QByteArray& line);
  // Takes the lines of a dynamic-value file's text; a last line without its line end is left alone.
  void takeDynamicText(const QByteArray& text);
  // A variable of the label is kept in the file.
  bool keepsDynamicValues() const;
  // The file's text with each variable's lines under the variable's own name: a variable without
  // lines under its own name takes those under the latest name it had (DynamicNames) that no other
  // variable of the label is called. noteDynamicNames adds the names the variables have now, once
  // the label read or wrote its lines under them.
  QByteArray underOwnNames(const QByteArray& text) const;
  void noteDynamicNames();
  // Why the file cannot keep the label's counters: it keeps values under names the label's
  // variables never had, and none for a counter, so which is which cannot be told and the counter
  // would start again; empty when every counter has its line or no line is a stranger's.
  QString undecidedCounters(const QByteArray& text) const;
  // The file's names of variables that have no lines under their own, with the variable's name.
  std::map<QByteArray, QByteArray> formerNamesInFile(const std::set<QByteArray>& filed) const;
  // Where the label's kept counters stand, in words ("Serial goes on at 0501"), for the operator.
  QString keptCounterPositions() const;
  // The file's lines of the label's variables, each with its variable, and their text, a
  // stand-in's value line in place of the variable of its name; empty when no variable is kept.
  std::vector<std::pair<const TVar*, QByteArray>> dynamicLines(const std::vector<const TPromptVar*>& standIns = {}) const;
  QByteArray dynamicText(const std::vector<const TPromptVar*>& standIns = {}) const;
  // Another program wrote the file (disk) since this label last read or wrote it: its lines stand
  // for the variables this label did not change since, and a counter keeps the further of the two
  // positions; the label takes the result.
  void takeNewerDynamicText(const QByteArray& disk);
  // Writes the text as the file (removes the file for an empty text); false with the reason, also
  // when the name holds a link, no regular file or another account's file (SideFile).
  bool writeDynamicText(const QByteArray& text, QString* error);
  // The file's text (none when there is no file); false with the reason when it cannot be read, is
  // too large to be one of ours, or is refused as a side file (a link, a pipe, another account's).
  static bool readDynamicFile(const QString& path, std::optional<QByteArray>& text, QString* error);
  // The record of a drag in progress, for whichever label it is dropped on.
  static inline QByteArray DragBuffer;

  // Element checks and data view.
  // The object's unit values are rebuilt when they drifted from its position.
  static void refreshDriftedUnits(TObject& object);
  // Status 0, or 1 with its reason, by where the object lies and whether its picture is there.
  void checkPlacement(TObject& object) const;
  bool printingRun() const;
  // The far edge of the object along the growth axis (right in landscape, else bottom), the near one.
  int32_t farEdge(const TLRect& rect) const;
  int32_t nearEdge(const TLRect& rect) const;
  // Sets the far edge of rect along the growth axis.
  void setFarEdge(TLRect& rect, int32_t value) const;
  // Writes the paper size (label units, as seen on the label) into a copy of the printer's DEVMODE
  // in tenths of a millimetre, turned for landscape, and hands it to the printer set-up.
  void writePaperIntoDevMode(int32_t sizeX, int32_t sizeY);
  // Takes the grown size into the page, the paper and the DEVMODE.
  void applyLabelSize(const TLRect& size, int32_t delta);
  void updateUnknownValues(TOperator* op, bool evaluate, bool recheck, std::vector<TOperator*>& visited);
  void showOnObjects(TVar& var);
  // Whether the object shows its variable's design-time value: a rich text shows its own document,
  // except in the data view.
  bool showsVariableSample(const TObject& object) const;

  // Selection, moving and resizing (LabelSelection.cpp, LabelMoveResize.cpp).
  // Selects or deselects through the object's own Select (a group takes its members along).
  void setSelected(TObject& object, bool on);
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

  // --- Creating objects, editing commands, OLE objects and set-up -----------------------------
  // The kinds' creation steps (LabelCreate.cpp); each answers AddNew's result.
  // kind: a plain or a curved text.
  int addText(int kind, int id, const TLPoint& at, unsigned short flags, int clipboardFormat);
  int addBox(int id, const TLPoint& at, const TLSize& size, unsigned short flags);
  int addLineOrInverse(int kind, int id, const TLPoint& at, const TLSize& size);
  int addEllipse(int id, const TLPoint& at, const TLSize& size);
  int addParagraph(int id, const TLPoint& at);
  int addRichText(int id, const TLPoint& at, unsigned short flags, int clipboardFormat);
  int addPicture(int id, const TLPoint& at, unsigned short flags, int clipboardFormat);
  int addBarcode(int id, const TLPoint& at, unsigned short flags);
  bool fitNewBarcode(TBarcode& barcode, const TLPoint& at);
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
  // answer; the old and new rectangles are repainted), and a picture file chosen again.
  bool editObject(TObject* object, bool barcodeProperties, int& lastResult);
  void repickPicture(TGraphics& picture, const TObject& copy);
  // The wizard run on the object taken off the label, after a note of the selection. A wizard that
  // could not be built leaves the label as it was and raises kWizardNotBuilt; one that fails puts
  // the object back on the label before its failure goes on.
  int runWizardOffLabel(TObject& object, const std::function<int()>& wizard);
  // The object taken off for a wizard run back at its place, the selection note as before the run.
  void putBackAfterWizard(TObject& object, const std::vector<int>& pendingSelection);
  // Whether the variable is still one of the label's.
  bool holdsVariable(const TVar* var) const;
  // Drops the links of the object to variables the label no longer has, without touching them.
  void forgetVanishedVariables(TObject& object) const;
  // A variable a wizard may delete, watched from before the run: a new variable the wizard makes
  // can take the deleted one's address, so the address alone cannot tell that it went.
  struct WatchedVariable {
    explicit WatchedVariable(const TVar* watched);
    const TVar* var;
    std::weak_ptr<const void> alive;
  };
  // After a wizard run: the copy drops its links to variables that went; Finish is recorded with
  // the copy (unless the object's addition is still to be recorded), as the object's deletion when
  // the watched variable went, and such an object is deleted (true).
  bool settleWizardRun(TObject& object, TObject& copy, int result, const WatchedVariable& watched);
  // An object without a variable of its own to watch (a shape, a rich text) edited off the label in
  // its wizard or editor; on OK it is laid out again and rectToFill takes its new rectangle.
  int editInWizard(TObject& object, TObject& copy, TLRect& rectToFill, const std::function<int()>& wizard);
  // The barcode's wizard; a barcode whose variable the wizard removed is deleted. On OK rectToFill
  // takes the barcode's new rectangle.
  int editBarcodeInWizard(TBarcode& barcode, TObject& copy, TLRect& rectToFill, bool properties);

  // --- Arranging the selection (LabelArrange.cpp) ---
  // The rectangle around the selected objects, a grouped one counting as its group.
  TLRect outerSelectionExtent() const;
  // --- Editing leftovers (LabelStatusTexts.cpp, LabelMoveResize.cpp, LabelCreate.cpp) ---
  // The selection info of a new or tabbed-to object updates the bars, except for the plain shapes
  // (boxes, lines, inverse areas, ellipses).
  static bool updatesBarsFor(int kind);
  // Snaps the point to the grid when snapping to it is on and the guide lines did not take both
  // directions (snapped, SnapToGuideLine's answer); a coordinate kept or snapped stays.
  void snapToGridAfterGuides(TLPoint& point, int snapped, bool keepVertical, bool keepHorizontal);
  // The end of the first drag of a new paragraph or rich text opens its editor (the paragraph's
  // by a double click inside its corner); one left without text is removed again, one with text
  // is recorded as added when its record waited (the added-object-pending flag).
  void editNewText();
  void keepOrDropNewText(TText& text);
  // --- Label files (LabelFile.cpp, LabelFileTail.cpp, LabelFileFixUps.cpp) ---
  // The stream of a tail value: a stock keeps those of the streams 15, 17, 19 and 20 in its main
  // stream.
  int tailStream(int n) const;
  void saveHeader(TIO& io);
  // False (reported) for a format this program does not read.
  bool loadHeader(TIO& io);
  bool saveBody(TIO& io);
  bool loadBody(TIO& io);
  void saveTail(TIO& io);
  void loadTail(TIO& io);
  void saveBgPicture(TIO& io);
  void loadBgPicture(TIO& io);
  void saveBgPictureBytes(TIO& io, const TGraphics& picture);
  void loadBgPictureBytes(TIO& io, TGraphics& picture);
  void loadBgPictureFile();
  void saveMediaLayout(TIO& io);
  void loadMediaLayout(TIO& io);
  // The fix-ups after the body is read.
  void tiePromptedVariables();
  void dropUnusedRichTextVariables();
  // --- Page background and previews (LabelBackground.cpp, LabelPreviews.cpp) ---
  // A label point on the screen: through the screen transform, less the scroll offset.
  TPoint screenPoint(const TLPoint& point) const;
  TRect screenRect(const TLRect& rect) const;
  void paintLabels(TDC& dc);
  TLRect paintedArea(const TDC& dc) const;
  // Calls draw(number, cell) for the labels of across columns and down rows, the first at start,
  // whose cells meet the area dc paints, row by row; number counts the labels from 1, row by row.
  // Only the rows and columns the area meets are walked; draw answers false to stop the walk.
  void walkPaintedLabels(TDC& dc, const TLPoint& start, int across, int down,
                         const std::function<bool(int64_t, const TLRect&)>& draw) const;
  void paintRFIDPicture(TDC& dc);
  void dropRFIDPicture();
  static TMetaFilePict readRFIDPicture(const QString& path);
  void paintRFIDPlaceholder(TDC& dc);
  void paintPrintableArea(TDC& dc);
  void paintLockSign(TDC& dc);
  TLSize fittedSize(const TLSize& picture) const;
  TLSize previewSource() const;
  TRect previewRect(int width, int height) const;
  void keepLookupsOpen();
  void paintPreview(TDC& dc, const TRect& fitted, const TSize& area, bool exactSize);
  // Runs work with the label mapped to the preview's pixels as paintPreview draws it.
  void withPreviewMapping(const TRect& fitted, const TSize& area, const std::function<void()>& work);
  // The picture GetPreviewDib gives, before it becomes a DIB; null where it gives none.
  QImage paintedPreview(int width, int height, bool dataView, bool exactSize);
  // The big picture a save stores (and the small one is made from).
  QImage savedPreview();
  // That picture painted again over kept inside area only, with the objects given: those that meet
  // it, so that the pixels there come out as a whole paint gives them.
  QImage repaintedPreview(const QImage& kept, const QRect& area, const std::unordered_set<const TObject*>& objects);
  // Where each object may draw in that picture: its rectangle widened by what drawings reach beyond.
  std::vector<QRect> drawnInSavedPreview(const std::vector<const TObject*>& objects);
  // The two preview records a save stores from the big picture (none from a null one).
  SavedPreviews::Records previewRecords(const QImage& picture) const;
  // Those of a picture that differs from the one the kept records were stored from in rows top to
  // bottom - 1.
  SavedPreviews::Records previewRecords(const QImage& picture, const SavedPreviews::Records& kept, int top,
                                        int bottom) const;
  QByteArray smallPreviewRecord(const QImage& picture, const QByteArray& kept, int top, int bottom) const;
  QByteArray splicedPreviewRecord(const QImage& rows, int height, const QByteArray& kept, int top) const;
  void writePreviewRecords(TIO& small, TIO& big, const QImage& picture) const;
  // The picture as a stored preview keeps it: 16 colours, or its own for a single-label preview.
  std::unique_ptr<TDib> storedDib(const QImage& image) const;
  // The RFID tag picture and the file it was read from.
  TMetaFilePict RFIDPicture;
  QString RFIDPicturePath;

  // The rest of the label's state, made after the members above.
  TOperators Operators;
  std::vector<TFormat*> Formats;
  int Version = TLabel::kCurrentVersion;
  int WriterGeneration = kWriterGeneration;
  bool bUpdate = false;
  bool bPreview = false;
  bool bDataView = false;
  bool bStock = false;
  bool bLocalActiveX = false;
  std::vector<QByteArray> Renamed;
  std::unique_ptr<TSVisor> Supervisor;
  std::unique_ptr<TPrintDC> PrnDC;
  bool bCopying = false;
  std::unique_ptr<TLabelBarServer> BarServer;
  bool bLoadingLabel = false;
  std::vector<std::unique_ptr<TVoraDatabase>> Databases;
  bool bTextForm = false;
  HWND ParentWindow = 0;
  TDocument* Document = nullptr;
  short Orientation = 0;
  bool bNewLabel = true;
  TLabelSettings Settings;
  TKestraWrapper KestraWrapper;
  TVoraPrinter Printer;
  TRFIDTag RFIDTag{&q()};
  int ZoomFactor = 100;
  int WorkArea = TLabel::FitNone;
  std::deque<TZoomState> ZoomStack;
  TLPoint ZoomOrigin;
  bool bMarginMode = false;
  TWindow* ParentWin = nullptr;
  TLabelViewData* ViewData = nullptr;
  bool bBadPrinter = false;
  // The user is being asked for a printer in place of a missing one.
  bool bAskingForPrinter = false;
  // The user cancelled that question: a change of the printers does not ask it again, a print does.
  bool bPrinterQuestionCancelled = false;
  bool bSingleLabelPreview = false;
  int ViewMode = 0;
  int SimulationLimit = 0;
  bool bNotDefined = false;
  bool bWorkplaceArranged = false;
  bool bNewZoomRequested = false;
  std::array<bool, 3> CustomSizeRequests = {};
  bool bMarkerLinePresent = false;
  std::vector<int> PrinterChangeErrors;
  bool bNoDocOpenError = false;
  QString SavedPrinterName;
  // The printer the file (or the override) named that was not installed when a silent load bound
  // the label, and the printer bound in its place only for the layout: the label prints on
  // neither until a printer is chosen (TLabel::GetMissingPrinter).
  QString MissingPrinter;
  QString MissingPrinterStandIn;
  int CurrUnit = 0;
  bool bDragging = false;
  TVars* PasteVariables = nullptr;
  int LastDataViewMode = -1;
  bool bDesignUpdatesSuppressed = false;
  LabelStockLayout StockLayout{q()};
  bool bCreating = false;
  bool bAddedObjectPending = false;
  // The edit under way wrote its undo record when it began (TLabel::EndMoveResize drops it again
  // when nothing moved).
  bool bEditRecorded = false;
  bool bFirstSetup = true;
  std::unique_ptr<TOnScreenEdit> OnScreenEdit;
  std::unique_ptr<TVoraRichEdit> RichEdit;
  TColor LabelColor;
  bool bRFIDRead = false;
  bool bUseRFTagInLabel = false;
  TVoraContents RFIDUniqueID;
  bool bAspectRatio = false;
  std::array<std::string, 2> KeptTexts;
  bool bSynchPrint = false;
  LabelStockLink StockLink{q()};
  std::array<std::shared_ptr<TExternalOpProviderStorage>, 15> ProviderStorages;
};
