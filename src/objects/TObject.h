#pragma once
// TObject: the base of everything that stands on a label (texts, shapes, pictures, barcodes, OLE
// objects, groups). It holds what all kinds share: identity and name, kind, status, rectangle in label
// units (0.01 mm), colour, rotation, lock, anchoring, the linked variable and format, page and side,
// and the print-run bookkeeping. Its virtual operations are how the label, the view, the print run,
// storage and automation handle every kind alike; each kind overrides what it does differently.
//
// The label owns its objects; an object only refers to its label, variable, format and group. Linking
// a variable raises that variable's use count; relinking, unlinking, destroying the object lower it,
// and a copy counts as one more user. The second variable (one that a wizard made for this object
// alone) is carried, copied and compared, but is no use of the variable.
//
// Geometry (ObjectGeometry.cpp): the anchor point is one of the nine points of the 3 x 3 grid of
// corners, edge centres and centre (0 top-left ... 8 bottom-right), stored as seen before rotation.
// Placing, turning and resizing keep it fixed. An anchor index outside 0-8 is never used: loading
// takes it as 0 and the automation put refuses it.

#include "platform/LiveAnchor.h"
#include "core/LabelGeometry.h"
#include "objects/TObjectAnchor.h"
#include "objects/TResizeData.h"
#include "platform/TColor.h"
#include "outside/common/TUnit.h"
#include "outside/common/TVoraContents.h"
#include "platform/AutoVariant.h"
#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"
#include "platform/Geometry.h"
#include "platform/MemoryBlock.h"
#include "platform/TBitmap.h"
#include "variables/TVarElement.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFormat;
class TGroup;
class TIO;
class TDC;
class TLabel;
class TOperator;
class TVar;
class TVoraPrintDC;
struct vdmProdQuery;

class TObject : public TVarElement, public LiveAnchor {
public:
  // Kind codes, stored in files and sent as print kinds.
  enum ObjectKind : int {
    KindBase = 300,
    KindText = 301,
    KindRectangle = 302,
    KindPicture = 303,
    KindBarcode = 304,
    KindLine = 305,
    KindInverse = 306,
    KindOle = 307,
    KindCardPicture = 308,
    KindParagraph = 309,
    KindRichText = 312,
    KindEllipse = 313,
    KindLinePrint = 314,
    KindInversePrint = 315,
    KindExportable = 316,
    KindGroup = 319,
    KindCurvedText = 320,
  };
  // Status codes.
  static constexpr int kStatusValid = 0;
  static constexpr int kStatusInvalid = 1;
  static constexpr int kStatusNotShowing = 2;
  // The object could not be laid out for the label's printer; it is kept as it was.
  static constexpr int kStatusUnfit = 3;
  // Selection states.
  enum SelectionState { NotSelected = 0, Selected = 1, Moving = 2, Resizing = 3, EditedInPlace = 4 };
  // Contents sources.
  static constexpr int kOrdinaryContents = 100;
  static constexpr int kRFIDContents = 450;
  // RotateFlag: the quarter turns 1-3 allowed (bits 0-2), or a free angle in degrees.
  static constexpr unsigned char kAllQuarters = 7;
  static constexpr unsigned char kFreeAngle = 255;
  // A free angle lies below a whole turn; a record's damaged rotation is taken modulo one.
  static constexpr int kWholeTurn = 360;
  // SetName: the name is taken by another object.
  static constexpr int kNameTaken = 155101;

  TObject(TLabel* label, int id);
  TObject(TLabel* label, int id, int32_t left, int32_t top, int32_t width, int32_t height);
  TObject(const TObject& other);
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject();

  // --- Slots with their base behaviour ---------------------------------------------------------
  virtual bool NeedsAdditionalPrintObjects() { return false; }
  // Appends the objects the printer needs besides this one (owned by the caller from then on).
  virtual void GetAdditionalPrintObjects(std::vector<TObject*>& /*objects*/) {}
  virtual bool HasListOfValues() { return false; }
  virtual bool GetListOfValues(QByteArray& out);
  // A copy of the object's own class; the caller owns it.
  virtual TObject* Clone() const;
  // Gives the object the first free name made from base (the kind's name when empty), the suffix
  // and 1, 2, 3 ...; the base itself when it is free. Nothing without a label.
  virtual void AssignNewName(const QByteArray& base = {}, bool keepReferences = false,
                             const QByteArray& suffix = {});
  virtual void SetUnits();
  virtual void ConvertTo(int unit);
  virtual void SetRes();
  virtual void ChangeRes();
  virtual void ChangePrinter() {}
  virtual int GetDataLen() { return -1; }
  virtual void Scale(bool) {}
  // Drawn by the printer itself (a printer font, a printer barcode, a printer box) rather than as
  // graphics. Shapes answer it themselves; until texts and barcodes do, the flag bPrinterElement
  // stands for it.
  bool IsInternal() const override { return bPrinterElement; }
  virtual bool IsGrouped() const { return Group != nullptr; }
  virtual bool CanMove(const TLSize&) { return true; }
  virtual void SavePosition();
  virtual void MoveBy(const TLSize& offset);
  virtual void ResizeBy(const TLSize& offset);
  virtual void FitIntoSize();
  virtual void Rotate(const TLRect& area);
  virtual bool HorizRotation() const;
  virtual void GetLimits() {}
  virtual void Update();
  virtual void SaveVarData() {}
  virtual void RestoreVarData() {}
  bool SetCurrentValue(const TVoraContents&, int /*pageIndex*/, int /*labelIndex*/) override { return true; }
  virtual void SetDefaultValue(int) {}
  virtual int CanHWIncrement(bool) { return 0; }
  virtual int PrepareParams(char*, int, bool) { return 0; }
  // Asks the view that shows the label to repaint the object.
  virtual void Invalidate();
  // A new automation object of the object's interface (IObject for the base).
  AutoObjectPtr GetUnknown() override;

  // --- Printing (ObjectPrinting.cpp) -----------------------------------------------------------
  // The label's print loop asks ToBePrinted with the print-kind table of the printing cycle, then
  // for each of GetPrintParts parts sends the element header with GetPrintRect and calls Print.
  // Print answers 0 for success; anything else stops the label. The base prints nothing; kinds
  // that the printer draws send their escapes there, others call PrintAsGraphics.
  virtual bool ToBePrinted(const vdmProdQuery* table, int count);
  virtual int GetPrintKind() { return Kind; }
  virtual int GetPrintParts(TDC* /*dc*/) { return 1; }
  virtual TLRect GetPrintRect(int /*part*/) { return Rect; }
  virtual int Print(TVoraPrintDC& dc, const TRect& area, int part);
  // Sends the object as a bitmap of the device area (escape 6116, objects/BitmapRecord.h): raw
  // rows, LZ-coded rows above 2 MB when the driver takes them, a 24-bit PCX for full-colour
  // drivers, or the repeat packet when an unchanged picture was sent before. 0, or -1 when the
  // picture could not be made or the escape failed.
  int PrintAsGraphics(TVoraPrintDC& dc, const TRect& area);
  // Renders the object into ObjectBitmap over the device area: for print at printer resolution
  // compatible with dc; for the screen through the bitmap transform, scaled to at most 1000 units
  // on its larger side, brightened when asked. The label's transform and offsets are kept.
  virtual void CreateObjectBitmap(TDC* dc, const TRect& area, bool forPrint, bool brighten);
  // What CreateObjectBitmap draws into the bitmap: the object's own Show over its rectangle.
  virtual void ShowInBitmap(TDC& dc, bool /*forPrint*/) { Show(dc, Rect); }
  void DestroyObjectBitmap() { ObjectBitmap = TBitmap(); }
  // Before each page of a print run: room for the values of labels labels on the page.
  void SetupPageValues(int labels);

  // --- Variable links (ObjectVariables.cpp) ----------------------------------------------------
  // Links the variable with that ID after recording undo; -1 only records. 0 done, -1 refused
  // (no such variable, or not compatible: the reason is in the error queue).
  int SetVariable(int id);
  // The object shows the variable with that ID (as its variable); it carries it as either variable.
  bool ShowsVariable(std::int32_t id) const override;
  bool CarriesVariable(std::int32_t id) const override;
  // Whether the variable's values suit the object; reasons go to the error queue (15038 printer
  // clock on a kind without printer output, 15010 format not a subset, 15011 value fails format).
  virtual bool IsCompatibleWith(TVar* var, bool checkValue);
  // Unlinks the variable and shows a sample of the format's characters as fixed value.
  virtual void SetFixed();
  // That sample: the variable's full length (at most 30) of the format's characters in order,
  // from the first 'a' or 'A' it allows, else from its second character.
  TVoraContents GetFixedSample();
  // The questions about value lists and fixed values, answered by the variable.
  virtual bool HasListOfValues(TLabel* label);
  virtual bool GetListOfValues(TLabel* label, std::string& out);
  virtual bool IsElementCurrentlyFixed(TLabel* label, bool flag);
  virtual int GetFixedData(TLabel* label, TVoraContents& out, bool flag);
  virtual int SetFixedData(TLabel* label, TVoraContents& data);
  // The plug-in function (kind 9) that produces the variable; the provider form also accepts an
  // ordinary function output.
  virtual TOperator* GetContentsSource() const;
  virtual TOperator* GetContentsSourceProvider() const;
  // Whether the object may go into a label stored in the printer: 0, the variable's reason, or 1604
  // for a kind the printer cannot hold. An object without variable, or whose variable the printer
  // handles itself, always may.
  static constexpr int kKindNotExportable = 1604;
  virtual int CanBeExported(int exportKind);

  // --- Automation properties (ObjectAutomation.cpp) --------------------------------------------
  // Every put but Selected records undo first (the selection, then a copy of the object, or of
  // the selection when grouped).
  int Get_ID() const { return ID; }
  int32_t Get_Left() const { return Rect.left; }
  int32_t Get_Top() const { return Rect.top; }
  int32_t Get_Width() const { return W(); }
  int32_t Get_Height() const { return H(); }
  QByteArray Get_Name() const { return Name; }
  void Set_Name(const QByteArray& name);
  int Get_Kind() const { return Kind; }
  bool Get_Selected() const { return IsSelected(); }
  void Set_Selected(int on);
  int Get_Status() const { return Status; }
  bool IsShowing() const override { return Status != kStatusNotShowing; }
  int Get_RotateFlag() const { return RotateFlag; }
  int Get_ResizeFlag() const { return ResizeFlag; }
  int Get_Rotation() const { return Rotation; }
  // Refuses (false, nothing recorded) a turn the object's rotate flag does not allow: quarter
  // turns 0-3 of its mask, or 0-359 degrees for a free angle.
  bool Set_Rotation(int rotation);
  bool IsRotationAllowed(int rotation) const;
  bool Get_bLocked() const { return bLocked; }
  void Set_bLocked(int locked);
  int Get_AnchorPoint() const { return AnchorPoint; }
  // Refuses (false, nothing recorded) an index outside 0-8.
  bool Set_AnchorPoint(int index);
  int Get_AnchorElementID() const { return AnchorElementID; }
  void Set_AnchorElementID(int id);
  int Get_AnchorLevel() const { return AnchorLevel; }
  void Set_AnchorLevel(int level);
  int Get_FormatID() const { return FormatID; }
  void Set_FormatID(int id);
  int Get_ZOrder() const { return ZOrder; }
  // Refuses a position outside the label's z-order list.
  bool Set_ZOrder(int order);
  int Get_PageNumber() const { return PageNumber; }
  // Refuses a page outside 1 to the label's number of pages.
  bool Set_PageNumber(int page);
  TColor Get_Color() const { return Color; }
  void Set_Color(TColor color);
  // Puts the object at (x, y) / gives it the size; grouped objects stay as they are. False, with
  // nothing changed, when an edge would lie beyond any label.
  bool Move(int32_t x, int32_t y);
  bool Resize(int32_t width, int32_t height);

  // --- Screen drawing and hit tests (ObjectDrawing.cpp) ---------------------------------------
  // At printer resolution (the label's printer transform is current) the base draws nothing but in
  // place editing. On screen it adds the frame of a moved or resized object, the markers at the
  // bottom-right corner (printer counter, lock, RFID) and the name captions; kinds draw themselves
  // first and then call it.
  virtual void Show(TDC& dc, const TLRect& area);
  virtual void ShowSel(TDC& dc, const TLRect& area);
  virtual bool IsClicked(const TLPoint& point);
  virtual bool WantSelect(const TLRect&) { return !IsGrouped(); }
  virtual void Select(int on);
  // The colour to draw with: the status colour on screen (red invalid, orange not printed), a
  // lighter colour while moved or resized, the own colour at printer resolution.
  virtual TColor GetColor() const;
  TColor GetFillColor(TColor color) const;
  virtual TColor FillColorPercent(TColor color, int step) const;
  virtual TBrush FillBrush(TColor color, int style) const;
  virtual TPen LineStylePen(TColor color, int width, int style) const;
  // One line for the status bar: fixed contents or the variable, and the status.
  virtual QString GetInfoString();
  // A printer element that reaches over more than one band of a multiband label.
  virtual bool IsInvalid();
  bool IsInternalStrechedOverMultiband();
  bool CanPerformMaxCutOnlyShow() const;
  virtual void MaxCutOnlyShow(TDC& dc, const TLRect& area);
  // Draws a recorded path (points and GetPath types) as lines and Béziers.
  void DrawMaxObject(TDC& dc, const TPoint* points, const uint8_t* types, int count);

  // --- Record (ObjectRecord.cpp) --------------------------------------------------------------
  // The common record; kinds write theirs after it. With defaults the values of one placed object
  // (status, rectangle, units, format, variable, name, side) are left out. Reading without keep
  // names makes the name unique within the label. Values of the main stream throw on a bad read;
  // a missing or short sub-stream gives its defaults.
  virtual void Save(TIO& io, bool defaults);
  virtual void Load(TIO& io, bool defaults, bool keepNames);
  // The whole record of the object's kind as one delimited record of the stream (BeginRecord ...
  // EndRecord), so that it reads only its own share of each numbered sub-stream. The record ends
  // also when a main-stream value or the kind's own load throws.
  void WriteRecord(TIO& io, bool defaults);
  void ReadRecord(TIO& io, bool defaults, bool keepNames);
  // The kind's default-object file name, and its default-settings block (create makes an empty
  // one when there is none); the base has no defaults.
  virtual QString GetSettingsFile() const { return {}; }
  virtual MemoryHandle GetSettingsHandle(bool /*create*/) { return {}; }
  // Reads the kind's defaults from its block into a new object, unless the label's one-shot flag
  // says otherwise. A bad read keeps what was read so far.
  virtual void LoadDefaults();
  // Makes the object's values its kind's defaults, as the object wizards do on closing: into the
  // kind's block and into its default-object file in the system folder. False, with a run-log
  // line, when the file cannot be written (the old file stays); false for a kind without defaults.
  bool SaveDefaults();

  // --- Identity --------------------------------------------------------------------------------
  QByteArray GetName() const override { return Name; }
  // Renames the object. A name another object bears is refused with error 155101. Unless
  // keepReferences is set, anchors and groups that name the old name are rewritten.
  void SetName(const QByteArray& name, bool keepReferences = false);
  // Same ID.
  bool operator==(const TObject& other) const { return ID == other.ID; }
  // Smaller area first, then smaller ID.
  bool operator<(const TObject& other) const;
  bool IsSelected() const { return SelState == Selected; }
  TLabel* GetLabel() const { return Label; }
  TGroup* GetGroup() const { return Group; }
  void SetGroup(TGroup* group) { Group = group; }

  const TLRect& GetRect() const { return Rect; }
  int32_t X() const { return Rect.left; }
  int32_t Y() const { return Rect.top; }
  int32_t W() const { return Rect.Width(); }
  int32_t H() const { return Rect.Height(); }

  // --- Dependencies between anchored objects ---------------------------------------------------
  // This object is other, or its anchors lead (through any parents) to other.
  bool IsPositionDependantOn(const TObject& other) const;
  // other is anchored to this object; with report its name goes to the label's objects in error.
  bool IsUsedInAnotherObject(const TObject& other, bool report) const;
  bool IsUsedInAnotherObject() const;
  // A parent (or a parent's parent) shows a variable, or the object follows a variable label border.
  bool IsDependantOnVarObject() const;
  // Recomputes the offsets of every relative object anchored to this one.
  void AdjustRelativeObjects();

  // --- Variable links --------------------------------------------------------------------------
  TVar* GetVariable() const override { return Variable; }
  // Links the variable (null unlinks), moving the use count from the old one to the new one.
  void LinkVariable(TVar* var);
  // Drops the link to a variable that no longer exists, without touching it.
  void ForgetVariable() { Variable = nullptr; }
  TVar* GetSecondVariable() const override { return SecondVariable; }
  bool IsPrinterVariable() const override { return bPrinterVariable; }
  void SetSecondVariable(TVar* var) { SecondVariable = var; }
  TFormat* GetFormat() const { return Format; }
  // Takes the label's format with that ID (null without one).
  void SetFormatID(int id);

  // --- Geometry (ObjectGeometry.cpp) -----------------------------------------------------------
  // The label point of the anchor point as the object stands now (rotated).
  TLPoint GetAnchorPoint() const;
  // AnchorPoint turned with the object's quarter turns (when its contents turn).
  int GetRotAnchor() const;
  // An index on the label turned back to the object's unrotated grid.
  int GetUnrotAnchor(int index) const;
  // Places the object so that its anchor point is at point (or stays where it is) with size.
  void SetNewRect(const TLPoint& point, const TLSize& size);
  void SetNewRect(const TLSize& size);
  // The rotation in quarter turns, also for a free angle.
  int GetRotation90() const;
  int GetRotateAllTo90() const;
  static bool IsAnchorIndex(int index) { return index >= 0 && index <= 8; }

  // --- Fields ----------------------------------------------------------------------------------
  QByteArray Name;
  int PrintPartCount = 0;
  bool bPrintOnce = false;
  bool bOncePending = false;
  int ID;
  bool bReserved7 = false;
  int Kind = KindBase;
  int Status = kStatusValid;
  QByteArray ErrorText;
  int ConstructError = 0;
  TLRect Rect{10, 10, 110, 110};
  TUnit UnitX;
  TUnit UnitY;
  TUnit UnitWidth;
  TUnit UnitHeight;
  TColor Color = TColor::Black;
  // The colour bar's index of the colour last given from the colour bar; -1 for none. Not stored.
  int ColorBarIndex = -1;
  int SelState = NotSelected;
  TResizeData ResizeData;
  unsigned char ResizeFlag = 255;
  int ResizeHandle = 0;
  unsigned char RotateFlag = kAllQuarters;
  int Rotation = 0;
  int TargetQuarter = 0;
  bool bNoSizeLimits = false;
  TLRect SavedRect;
  TLRect TrackRect;
  bool bLocked = false;
  int AnchorPoint = 0;
  bool bLegacyRecord = false;
  int AnchorElementID = -1;
  int AnchorLevel = 0;
  int StoredVarID = 0;
  int FormatID = 0;
  bool bValueSaved = false;
  bool bValueChanged = true;
  std::vector<TVoraContents> PageValues;
  std::vector<int> PageValueIndex;
  bool bHWCounter = false;
  int HWCount = 0;
  int HWStep = 0;
  // The printer handles the object's variable itself (a counter it counts, a clock, a value it
  // prompts for, a fixed element it keeps) instead of being sent a value per label: the user's
  // switch, which the record keeps. A record without it (an older file) leaves the choice to the
  // preparation of the print run (Missing: use the printer where it can), which turns the switch on
  // once and notes that it did (Defaulted).
  bool bPrinterVariable = false;
  bool bPrinterVariableMissing = false;
  bool bPrinterVariableDefaulted = false;
  bool bPrinterClock = false;
  int SavedSelState = NotSelected;
  bool bNeedsUpdate = true;
  bool bUnitsStale = true;
  int ZOrder = -1;
  int PageNumber = 1;
  int Side = 0;
  int SideData = 0;
  uint16_t FontCaps = 0;
  bool bAdditionalPrintObject = false;
  TObjectAnchor Anchor;
  std::unique_ptr<TObjectAnchor> SavedAnchor;
  bool bPositionDone = false;
  int ContentsSource = kOrdinaryContents;
  int RFIDField = 0;
  int RFIDFormat = 0;
  int RFIDOffset = 0;
  int RFIDLength = 0;
  int Reserved28 = 0;
  int UndoGroupID = 0;
  int MarkerOffset = 0;
  // The label's marker line, which follows the label's size and orientation; editing never moves,
  // resizes or re-anchors it.
  bool bMarkerLine = false;
  LOGFONT CaptionFont;
  // The rendering of CreateObjectBitmap, until DestroyObjectBitmap.
  TBitmap ObjectBitmap;
  // Stand-in for IsInternal until texts and barcodes answer it themselves.
  bool bPrinterElement = false;

protected:
  // The loaded name, or the kind's name when empty; made unique unless keepNames. Objects that refer
  // to the name keep referring to the object that bears it.
  void takeLoadedName(const QByteArray& name, bool keepNames);
  // The kind's default name (language module), or empty.
  QByteArray defaultName() const;
  // Whether the kind shows a printer-clock variable; the reason is queued when not.
  virtual bool acceptsPrinterClock(TVar& /*var*/) { return true; }
  // Shows the placeholder value of a newly linked variable; kinds with contents take it.
  virtual void takeContents(const TVoraContents& /*value*/) {}
  // The undo recording of the automation setters and SetVariable.
  void recordUndo();
  // A label-unit rectangle under the label's current transform, less the drawing offset.
  TRect deviceRectOf(const TLRect& rect) const;
  // The table entry that decides whether the object prints: the print kind's first entry, or for a
  // cycle that lists 314 or 315 a line's entry for 314 and an inverse area's for 315.
  static const vdmProdQuery* printEntry(const vdmProdQuery* table, int count, int printKind, bool lineKinds);
  // Whether the entry prints this object: its variable, fixed contents or variable parent.
  bool entryPrints(const vdmProdQuery& entry) const;
  // The tests of ToBePrinted up to the table (status, pictures, empty size, page and side).
  bool printableInCycle(int printKind) const;
  // The design marks and captions are drawn: on screen, no preview, no print run, not moving.
  bool designMarksWanted() const;
  // What the status adds to the status-bar description: " / " and the reason, or nothing.
  QString statusInfo() const;
  // The group's layout follows a change of a member.
  void updateGroup();
  // After the object's own layout: the group follows unless it is being moved or resized.
  void followGroupAfterLayout();
  // The mark of an element the printer draws itself, at device (the object's rectangle on the
  // screen): the printer cell of the mark strip in the bottom-right corner and, when the object is
  // not selected, a dotted green frame.
  void showPrinterElementMark(TDC& dc, const TRect& device);

  TLabel* Label;

private:
  bool atPrinterResolution() const;
  bool outsideLabel() const;
  TRect deviceRect() const { return deviceRectOf(Rect); }
  void showMarkers(TDC& dc, const TRect& device);
  void showCaptions(TDC& dc, const TRect& device);
  // Draws the caption centred in device at the largest height from 15 down that fits; false when
  // even height 3 does not.
  bool showCaption(TDC& dc, const TRect& device, const QString& caption);
  void loadUnits(TIO& io, int version);
  void loadLinks(TIO& io);
  void loadSubStreams(TIO& io, bool defaults, bool keepNames);
  void loadNameStream(TIO& io, bool defaults, bool keepNames);
  // Removes the function that produces var for this object alone, with its outputs.
  void removeFeedingFunction(TVar& var);

  TVar* Variable = nullptr;
  TVar* SecondVariable = nullptr;
  TFormat* Format = nullptr;
  TGroup* Group = nullptr;
};
