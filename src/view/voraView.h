#pragma once
// voraView: the window in which one label is designed. It is the label's window (TWindow): the
// label draws into it, measures against it and scrolls it; it paints the label (and, while a print
// simulation shows a page, the page of the running simulation), scrolls and zooms it, and turns
// mouse, keyboard and commands into editing calls on the label. It reaches its label only through
// its document's data and never owns it.
//
// State is the view state that every input handler reads and changes:
//   1 select tool, nothing selected          2 rubber band for a new selection
//   3 select tool, objects selected          4 moving the selection
//   5 resizing (a handle, or a new object)   6 direct-zoom tool
//   7 zoom rectangle being drawn             8 rubber band adding to the selection
//   9, 10, 11, 12, 16, 17, 22, 23, 24, 25, 26, 29, 30, 31, 36, 37: object tools (rectangle, text,
//     picture, barcode, line, inverse area, text / picture / barcode with new variable, paragraph,
//     paragraph with new variable, rich text, ellipse, clip-art picture, curved text, diagonal line)
//   18 text edited in place                  20 simulation preview: a page of the running simulation
//   27 anchor pick (within one press)        34, 35 a horizontal or vertical guide line dragged
// "1/3" below stands for 1 when the label's selection rectangle is null, else 3.
//
// Coordinates: a client point plus GetScrollerSize is a label-device point; the label's screen
// transform turns label-device points into label units and back.
//
// The mouse and keyboard handlers are defined in voraViewMouse.cpp, voraViewPointer.cpp and
// voraViewKeys.cpp; the rest of the class here and in voraView.cpp.

#include "platform/Geometry.h"
#include "label/LabelWindowRequests.h"
#include "platform/ui/WidgetWindow.h"
#include "printing/voraPrintView.h"
#include "storage/TCommonViewData.h"
#include "view/KeptDrawing.h"

#include <QCursor>
#include <QPixmap>
#include <QString>

#include <array>
#include <set>
#include <memory>

class QMenu;
class QScrollBar;
class TClipboard;
class TCommandEnabler;
class TDC;
class TLabel;
class TLPoint;
class TObject;
class TOcPart;
class TProduction;
class TScroller;
class voraDocument;
namespace ViewResponses {
struct ViewMessage;
struct ViewResponse;
}  // namespace ViewResponses

class voraView : public ScrollingWindow, public voraPrintView, public LabelWindowRequests {
  Q_OBJECT

public:
  // View states.
  enum ViewState : int {
    StateSelect = 1, StateBand = 2, StateSelected = 3, StateMoving = 4, StateResizing = 5, StateZoomTool = 6,
    StateZoomBand = 7, StateAddBand = 8, StateRectangleTool = 9, StateTextTool = 10, StatePictureTool = 11,
    StateBarcodeTool = 12, StateLineTool = 16, StateInverseTool = 17, StateTextEdit = 18, StatePreview = 20,
    StateVarTextTool = 22, StateVarPictureTool = 23, StateVarBarcodeTool = 24, StateParagraphTool = 25,
    StateVarParagraphTool = 26, StateAnchorPick = 27, StateRTFTool = 29, StateEllipseTool = 30,
    StateClipArtTool = 31, StateHorzGuide = 34, StateVertGuide = 35, StateCurvedTextTool = 36,
    StateDiagonalLineTool = 37,
  };
  // StickyTool while the view is being destroyed.
  static constexpr int kDestroyedTool = -999;

  // Commands of the view (ids of its response table).
  enum ViewCommand : int {
    CmZoomInId = 103, CmZoomOutId = 104, CmZoomToLabelId = 115, CmZoomToPageId = 116, CmZoomToElementsId = 117,
    CmViewMarginsId = 105, CmObjectSelectId = 201, CmObjectInverseId = 205, CmObjectBoxId = 207,
    CmDefaultZoomId = 716, CmFilePrintId = 24337, CmEditDeleteId = 24325,
    // Tools.
    CmObjectBarcodeId = 202, CmObjectGraphicsId = 203, CmObjectTextId = 204, CmObjectLineId = 206,
    CmObjectVarTextId = 208, CmObjectVarBarcodeId = 209, CmObjectVarGraphicsId = 210, CmObjectParagraphId = 211,
    CmObjectVarParagraphId = 212, CmObjectRTFTextId = 213, CmObjectEllipseId = 214, CmObjectGraphicsClipartId = 218,
    CmObjectDiagonalLineId = 220, CmObjectCurvedTextId = 221, CmDirectZoomId = 120, CmUndoDirectZoomId = 121, CmViewZoomId = 114,
    // Editing.
    CmEditUndoId = 24321, CmEditRedoId = 24329, CmRotateId = 107, CmAlignId = 108, CmLockId = 141, CmGroupId = 737,
    CmUngroupId = 738, CmViewFrontPageId = 720, CmViewBackPageId = 721, CmDatabaseDeleteId = 503,
    CmDatabaseEditId = 506,
    // Selection.
    CmEditSelectAllId = 601, CmEditUnSelectAllId = 602, CmSelectOneId = 603, CmUnSelectOneId = 604,
    CmSelectAllTextId = 707, CmSelectAllParagraphId = 708, CmSelectAllRTFId = 709, CmSelectAllBarcodeId = 710,
    CmSelectAllGraphicsId = 711, CmSelectAllRectangleId = 712, CmSelectAllLineId = 713, CmSelectAllElipseId = 714,
    CmSelectAllInverseId = 715,
    // The label, its context object and its transformations.
    CmFileLabelSetupId = 113, CmPopupLabelSetupId = 743, CmFileFormPrintingId = 178, CmObjectEditId = 136,
    CmObjectVariableEditId = 408, CmObjectBarcodePropsId = 158, CmObjectDatabaseEditId = 432,
    CmObjectFunctionEditId = 433, CmObjectAdvAnchoringSetupId = 745, CmTransEmbedGraphicsId = 138,
    CmTransAddRectsId = 142, CmTransAddRects2Id = 186, CmSetNormalPrintLayoutId = 650,
    CmSetRotatedPrintLayoutId = 651,
    // Guide lines.
    CmDeleteGuidelineId = 806, CmEditGuidelineId = 807, CmDeleteAllGuidelinesId = 808, CmAddGuidelineId = 809,
  };
  // The variable-kind tools and the preset each sets for the object wizards.
  struct VariableKindTool {
    int id;
    int preset;
  };
  static constexpr std::array<VariableKindTool, 6> kVarTextTools{
      {{413, 2}, {414, 1}, {415, 3}, {416, 4}, {421, 5}, {430, 6}}};
  static constexpr std::array<VariableKindTool, 5> kVarParagraphTools{{{423, 2}, {424, 1}, {425, 3}, {426, 4}, {427, 5}}};
  static constexpr std::array<VariableKindTool, 6> kVarBarcodeTools{
      {{417, 2}, {418, 1}, {419, 3}, {420, 4}, {422, 5}, {431, 6}}};
  // Messages of the view's commands.
  static constexpr int kEmbedPicturesQuestion = 6506;
  static constexpr int kDeleteAllGuideLinesQuestion = 6531;
  static constexpr int kLockedNotGrouped = 9183;
  static constexpr int kGroupNotCreated = 1001;
  // The answer of the two questions that goes on.
  static constexpr long kGoOnAnswer = 4;
  // The side bars' messages: a colour of the colour bar, a barcode type of the barcode bar.
  static constexpr int kSidebarSetColorMessage = 0x0400 + 0x1F6;
  static constexpr int kSidebarNewBarcodeMessage = 0x0400 + 0x1F7;
  // Commands and enablers sent on to the MDI client.
  static constexpr std::array<int, 10> kClientCommands{122, 123, 165, 166, 702, 703, 704, 719, 812, 813};
  static constexpr std::array<int, 12> kClientEnablers{122, 123, 164, 165, 166, 702, 703, 704, 719, 747, 812, 813};

  // Display units of positions; SetUnit also takes kLabelUnit and kNextUnit.
  enum DisplayUnit : int { UnitCm = 0, UnitInch = 1, UnitDot = 2, UnitMm = 3 };
  static constexpr int kLabelUnit = -2;
  static constexpr int kNextUnit = -1;

  // The scroller: pixels a step, steps of range and steps a page on both axes.
  static constexpr int kScrollUnit = 10;
  static constexpr int kScrollRange = 100;
  static constexpr int kScrollPage = 5;
  // The largest window while a print job holds the application.
  static constexpr int kBusyMaxSize = 32000;
  // At most this many driver colours go to the colour bar.
  static constexpr int kMostCustomColors = 16;
  // The number of cursors the view loads.
  static constexpr int kCursorCount = 21;

  explicit voraView(voraDocument& document, QWidget* parent = nullptr);
  ~voraView() override;

  voraDocument& GetDocument() const { return Document; }
  // The document's label; the view never owns it.
  TLabel& GetLabel() const;
  TCommonViewData& GetViewData() { return ViewData; }
  void ChangePrinter() override { ViewData.ChangePrinter(); }

  // --- View state ---
  int GetState() const { return State; }
  int GetPrevState() const { return PrevState; }
  int GetStickyTool() const { return StickyTool; }
  // PrevState takes State, State the new one (the rulers, the database dialog, the label's double
  // click, the print routine and the simulation set it).
  void SetState(int state) override;
  // State goes back to PrevState (the end of a simulation preview).
  void ResetState() override { State = PrevState; }
  // The print-run engine of a running simulation and its labels per page, for the preview.
  void SetProduction(TProduction* production) override { Production = production; }
  void SetNPerPage(int n) override { nPerPage = n; }
  void RepaintNow() override;
  // Makes the view's child frame the MDI client's active child.
  void ActivateChild() override;
  // The quick print's steps on the view.
  TLabel* PrintedLabel() const override { return &GetLabel(); }
  void Repaint() override { Invalidate(true); }
  // The frame is made active again too: a dialog that closed may have left no window active.
  void FocusView() override {
    activateWindow();
    setFocus();
  }
  TRect ScreenRect() const override;
  void ShowModified() override;
  // Closing is refused while set (the application creates a new view meanwhile).
  void PreventClose(bool prevent) { bPreventClose = prevent; }
  // True while margin editing is on.
  bool GetMode() const override { return MarginMode != 0; }
  // The label's unit (kLabelUnit), the next one (kNextUnit, in the order cm, in, dot, mm), or the
  // unit given; the position display follows at once.
  void SetUnit(int unit);
  int GetUnit() const { return Unit; }
  // Whether the label may be edited now: nothing is edited in place (unless allowWhileEditing),
  // neither margin mode nor the label's design lock holds (unless ignoreModes), and no print job
  // holds the application.
  bool CanDesign(bool allowWhileEditing, bool ignoreModes) const;
  // Repaints an object's rectangle widened by 6 pixels on every side.
  void InvalidateObject(TObject& object);
  // A repaint asked of the view forgets all it kept of its drawing (KeptDrawing).
  void Invalidate(bool erase = true) override;
  void InvalidateRect(const TRect& rect, bool erase = true) override;
  // Whether a client point lies inside the client area.
  bool InClient(const TPoint& point) const;
  // What a client point needs added to be a label-device point: the scrolled distance less the
  // label's offset on its work area.
  TSize GetScrollerSize() const;
  // Gives the colour bar the printer's colours (at most 16) when its driver has colour palettes,
  // else the standard colours; without force nothing changes for a printer without palettes
  // while the standard colours show.
  void UpdateColorPalette(bool force);
  bool IsCustomColors() const { return bCustomColors; }
  void InspectorSetColors() {}
  // The OLE window's show-objects flag: OLE label objects draw their frames while it is set.
  bool bShowObjects = false;

  // --- Commands ---
  // Runs a command given to the view: the frame's control bars are offered it first (the first
  // that handles it takes it); then the view's own commands. False when no one took the id, or
  // when the application has command processing off (the command is dropped).
  bool EvCommand(int id);
  // The enabler of one of the view's commands; false when the view has none for its id.
  bool CommandEnable(TCommandEnabler& enabler);
  // Hands a message to its handler through the response table (ViewResponseTable); the entry that
  // took it, or none when the view does not answer the message.
  const ViewResponses::ViewResponse* Respond(ViewResponses::ViewMessage& message);
  void CmZoomIn();
  void CmZoomOut();
  void CmZoomToLabel() override;
  void CmZoomToPage() override;
  // While a print holds the label the view shows the picture it showed when the print began.
  void HoldPicture(bool hold) override;
  void CmZoomToElements();
  void CeZoomToElements(TCommandEnabler& enabler);
  void CmDefaultZoom();
  void CmFilePrint();
  void CmPassToClient(int id);
  void CePassToClient(TCommandEnabler& enabler);

  // --- Closing and the frame ---
  // Refused while a print job holds the application or PreventClose holds; otherwise the
  // document decides (it may ask to save). bSilentError is left as it was on every path.
  bool CanClose();
  // The child frame and its entry in the window menu take the document's title.
  void SetDocTitle(const QString& title);
  // The sizes the window may take: while a print job holds the application, up to 32000 pixels
  // both ways; otherwise as given.
  struct TMinMaxInfo {
    TPoint ptMaxSize;
    TPoint ptMaxTrackSize;
  };
  void EvGetMinMaxInfo(TMinMaxInfo& info) const;

  // --- Scrolling ---
  // Scroll-bar codes of EvHScroll and EvVScroll.
  enum ScrollCode : int {
    SB_LINEUP = 0, SB_LINEDOWN = 1, SB_PAGEUP = 2, SB_PAGEDOWN = 3, SB_THUMBPOSITION = 4, SB_THUMBTRACK = 5,
    SB_TOP = 6, SB_BOTTOM = 7,
  };
  void EvHScroll(int code);
  void EvVScroll(int code);

  // --- The label's window (its handle, client area, repainting and scroller: WidgetWindow) ---
  // The window's handle is also the print client's.
  HWND GetHandle() const override { return ScrollingWindow::GetHandle(); }
  // Paints the client rectangle rect: nothing while a print job holds the application; the page
  // of the running simulation in state 20; else the label.
  void Paint(TDC& dc, bool erase, const TRect& rect);

  // ---------------------------------------------------------------------------------------------
  // Mouse editing: defined in voraViewMouse.cpp and voraViewPointer.cpp.
  // Key flags of the mouse handlers.
  enum MouseKeyFlag : unsigned { MK_LBUTTON = 0x0001, MK_RBUTTON = 0x0002, MK_SHIFT = 0x0004, MK_CONTROL = 0x0008,
                                 MK_KEYBOARD = 0x1000 };
  void EvLButtonDown(unsigned flags, const TPoint& point);
  void EvMouseMove(unsigned flags, const TPoint& point);
  void EvLButtonUp(unsigned flags, const TPoint& point);
  void EvLButtonDblClk(unsigned flags, const TPoint& point);
  void EvRButtonUp(unsigned flags, const TPoint& point);
  // delta: the signed wheel delta (120 a notch).
  void EvMouseWheel(unsigned flags, int delta, const TPoint& point);
  // Sets the cursor for the state, the action and the drag-and-drop state; always handled.
  bool EvSetCursor();
  // Shows the mouse position (or the selection's position and size) in the child frame.
  void ShowMousePos();
  void CmObjectBox();
  void CmObjectInverse();

  // ---------------------------------------------------------------------------------------------
  // Drag and drop between views, and what stays of OLE parts: defined in voraViewDrag.cpp.
  // Drag-and-drop states: none, move to another view, copy there (Ctrl), outside every view (the
  // selection goes on release), no drop possible.
  enum DragDropKind : int { DropNone = 0, DropMove = 1, DropCopy = 2, DropDelete = 3, DropRefused = 4 };
  int GetDragDropState() const { return DragDropState; }
  voraView* GetDropTarget() const { return DropTarget; }
  // Decides the drop for the pointer at a client point outside the view with Alt held: the target
  // is the design view of the label window under the point, found through the MDI client.
  void MakeDragDropCursor(unsigned flags, const TPoint& point);
  // The drop at the release point: the selection lands in the target at the same distance from the
  // pointer, at the target's zoom (moved or copied), or goes (outside every view).
  void DoDragDrop(const TPoint& point);
  // What a paste or drop of other programs hands the view: how it comes (2 metafile, 3 bitmap),
  // where (4 a handle) and the handle's clipboard format. The label's own format becomes the paste
  // command, posted to the view (false: the label's clipboard code pastes it); a picture is pasted
  // as EvOcViewPasteObject(how) does; nothing else is taken: no OLE part is made here.
  struct TOcInitInfo {
    int How = 0;
    int Where = 0;
    QString Format;
  };
  static constexpr int kInitHandle = 4;
  bool EvOcViewPasteObject(const TOcInitInfo& info);

  // ---------------------------------------------------------------------------------------------
  // Keyboard editing: defined in voraViewKeys.cpp.
  void EvKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
  void EvKeyUp(unsigned key, unsigned repeatCount, unsigned flags);
  void EvChar(unsigned character, unsigned repeatCount, unsigned flags);
  // The text an input method commits, for the in-place editor.
  long EvWmImeChar(const QString& text, unsigned repeatCount);
  void EvSysKeyDown(unsigned key, unsigned repeatCount, unsigned flags);
  void EvSysKeyUp(unsigned key, unsigned repeatCount, unsigned flags);
  void EvSetFocus();
  void EvKillFocus();
  void CmEditDelete();
  void CmObjectSelect();
  void CmViewMargins();

  // ---------------------------------------------------------------------------------------------
  // Edit commands over the system clipboard: defined in voraViewEdit.cpp.
  enum EditCommand : int {
    CmEditPastePointId = 137, CmEditPasteSpecialId = 24311, CmEditPasteLinkId = 24312,
    CmEditInsertObjectId = 24313, CmEditLinksId = 24314, CmEditCutId = 24322, CmEditCopyId = 24323,
    CmEditPasteId = 24324,
  };
  // Formats of the clipboard that mark data of this program: the plain paste then embeds nothing.
  static inline const QString kMarkerFormats[] = {QStringLiteral("Corvane"), QStringLiteral("VORALabel")};
  // How a picture on the clipboard is pasted: as a metafile (WMF, else EMF) or as a bitmap.
  enum PasteHow : int { PasteNothing = 0, PasteMetaFile = 2, PasteBitmap = 3 };
  void CmEditCut();
  void CmEditCopy();
  void CmEditPaste();
  void CmEditPastePoint();
  // No OLE container here: linking, pasting special and inserting objects do nothing and stay
  // disabled.
  void CmEditPasteLink() {}
  void CmEditPasteSpecial() {}
  void CmEditInsertObject() {}
  void CeEditCut(TCommandEnabler& enabler);
  void CeEditCopy(TCommandEnabler& enabler);
  void CeEditPaste(TCommandEnabler& enabler);
  void CeEditPasteLink(TCommandEnabler& enabler);
  void CeEditPasteSpecial(TCommandEnabler& enabler);
  void CeEditInsertObject(TCommandEnabler& enabler);
  void CeEditLinks(TCommandEnabler& enabler);
  void CeEditDelete(TCommandEnabler& enabler);

  // ---------------------------------------------------------------------------------------------
  // Events of embedded parts: defined in voraViewParts.cpp. Site rectangles are in 0.1 mm.
  // Where a pasted picture goes: the visible top-left corner of the label, never less than 5 mm
  // from its origin, as a label-device point (the rectangle is empty there).
  void GetInsertPosition(TRect& rect) const;
  // How the clipboard's picture would be pasted.
  static int PictureOnClipboard(const TClipboard& clipboard);
  // A picture on the clipboard becomes a selected picture object at the insert position; false
  // when nothing was added.
  bool EvOcViewPasteObject(int how);
  // No part runs here, so none asks for tools; always handled.
  bool EvOcViewShowTools(bool show);
  // The label's zoom in percent.
  bool EvOcViewGetScale(int& percent);
  // A site rectangle in 0.1 mm to client pixels, and back (an all-zero one stays so).
  bool EvOcViewGetSiteRect(TRect& rect);
  bool EvOcViewSetSiteRect(TRect& rect);
  // A dropped part: WMRescanOLE runs when the drop is over.
  bool EvOcViewDrop();
  // New parts of the document become selected label objects.
  long WMRescanOLE(unsigned wParam, long lParam);
  // The document was saved: the child frame's changed mark goes.
  bool VnCommit(bool force);

  // ---------------------------------------------------------------------------------------------
  // View commands and their enablers: defined in voraViewTools.cpp and voraViewCommands.cpp. The
  // enablers are run by the frame's idle processing; each handler does nothing while its
  // preconditions do not hold.
  // Deletes the selection whatever window has the focus: what Delete does for the view when it has
  // the focus, for callers that are not the keyboard. True when something was deleted.
  bool DeleteSelection();
  // An automation client's requests: an object's properties open its editor (nothing for lines
  // and inverse areas, which have none); an object is deleted as the Delete key deletes it, with
  // its undo step. The view has no function dialogs: the function requests are not taken.
  bool TakeRequest(Request request, int id) override;
  // After the selection left the label: the document is changed, the frame it had is redrawn and
  // the view goes back to selecting.
  void SelectionRemoved(const TRect& frame);

  // Tools: the next click on the label creates an object of the kind (Shift keeps the tool).
  void CmObjectLine();
  void CmObjectDiagonalLine();
  void CmObjectEllipse();
  void CmObjectText();
  void CmObjectVarText();
  void CmObjectParagraph();
  void CmObjectVarParagraph();
  void CmObjectRTFText();
  // The curved-text tool: a drag draws the text's box.
  void CmObjectCurvedText();
  void CmObjectGraphics();
  void CmObjectGraphicsClipart();
  void CmObjectVarGraphics();
  void CmObjectBarcode();
  void CmObjectVarBarcode();
  // The variable-kind tools: the tool of their row with the preset of their id.
  void CmObjectVarTextEx(int id);
  void CmObjectVarParagraphEx(int id);
  void CmObjectVarBarcodeEx(int id);
  void CmDirectZoom();
  void CeObjectBox(TCommandEnabler& enabler);
  void CeObjectInverse(TCommandEnabler& enabler);
  void CeObjectLine(TCommandEnabler& enabler);
  void CeObjectDiagonalLine(TCommandEnabler& enabler);
  void CeObjectEllipse(TCommandEnabler& enabler);
  void CeObjectText(TCommandEnabler& enabler);
  void CeObjectParagraph(TCommandEnabler& enabler);
  void CeObjectRTFText(TCommandEnabler& enabler);
  void CeObjectGraphics(TCommandEnabler& enabler);
  void CeObjectBarcode(TCommandEnabler& enabler);
  void CeObjectSelect(TCommandEnabler& enabler);
  void CeDirectZoom(TCommandEnabler& enabler);

  // Editing the selection.
  void CmEditUndo();
  void CmEditRedo();
  void CmRotate();
  void CmGroup();
  void CmUngroup();
  void CmAlign();
  void CmLock();
  void CeEditUndo(TCommandEnabler& enabler);
  void CeEditRedo(TCommandEnabler& enabler);
  void CeRotate(TCommandEnabler& enabler);
  void CeGroup(TCommandEnabler& enabler);
  void CeUngroup(TCommandEnabler& enabler);
  void CeAlign(TCommandEnabler& enabler);
  void CeLock(TCommandEnabler& enabler);
  void CeViewMargins(TCommandEnabler& enabler);

  // Pages, the database bar and the label's set-up.
  void CmViewFrontPage();
  void CmViewBackPage();
  void CeViewFrontPage(TCommandEnabler& enabler);
  void CeViewBackPage(TCommandEnabler& enabler);
  void CmDatabaseEdit();
  void CmDatabaseDelete();
  void CeDatabase(TCommandEnabler& enabler);
  void CmFileLabelSetup();
  void CmPopupLabelSetup();
  void CmFileFormPrinting();
  void CeFileFormPrinting(TCommandEnabler& enabler);

  // Selecting.
  void CmEditSelectAll();
  void CmSelectAllText();
  void CmSelectAllParagraph();
  void CmSelectAllRTF();
  void CmSelectAllBarcode();
  void CmSelectAllGraphics();
  void CmSelectAllRectangle();
  void CmSelectAllLine();
  void CmSelectAllElipse();
  void CmSelectAllInverse();
  void CeEditSelectAll(TCommandEnabler& enabler);
  void CeSelectAllText(TCommandEnabler& enabler);
  void CeSelectAllParagraph(TCommandEnabler& enabler);
  void CeSelectAllRTF(TCommandEnabler& enabler);
  void CeSelectAllBarcode(TCommandEnabler& enabler);
  void CeSelectAllGraphics(TCommandEnabler& enabler);
  void CeSelectAllRectangle(TCommandEnabler& enabler);
  void CeSelectAllLine(TCommandEnabler& enabler);
  void CeSelectAllElipse(TCommandEnabler& enabler);
  void CeSelectAllInverse(TCommandEnabler& enabler);
  void CmEditUnSelectAll();
  void CeEditUnSelectAll(TCommandEnabler& enabler);
  // Select or unselect the object under the last context menu.
  void CmSelectOne();
  void CmUnSelectOne();

  // The object under the last context menu.
  void CmObjectEdit();
  void CmObjectVariableEdit();
  void CmObjectBarcodeProps();
  // The database field dialog on the object: it shows a field of the label's lookups instead.
  void CmObjectDatabaseEdit();
  void CmObjectFunctionEdit() {}
  void CmObjectAdvAnchoringSetup() {}
  void CeObjectEdit(TCommandEnabler& enabler);
  void CeObjectVariableEdit(TCommandEnabler& enabler);
  void CeObjectBarcodeProps(TCommandEnabler& enabler);
  void CeObjectDatabaseEdit(TCommandEnabler& enabler);
  void CeObjectFunctionEdit(TCommandEnabler& enabler);
  void CeObjectAdvAnchoringSetup(TCommandEnabler& enabler);

  // Zoom.
  void CmViewZoom();
  void CmUndoDirectZoom();
  void CeUndoDirectZoom(TCommandEnabler& enabler);

  // Transformations of the label.
  void CmTransEmbedGraphics();
  void CeTransEmbedGraphics(TCommandEnabler& enabler);
  void CmTransAddRects();
  void CmTransAddRects2();
  void CmSetNormalPrintLayout();
  void CmSetRotatedPrintLayout();

  // Guide lines.
  void CmAddGuideline();
  void CmEditGuideline();
  void CmDeleteGuideline();
  void CmDeleteAllGuidelines();
  void CeAddGuideline(TCommandEnabler& enabler);
  void CeEditGuideline(TCommandEnabler& enabler);
  void CeDeleteGuideline(TCommandEnabler& enabler);
  void CeDeleteAllGuidelines(TCommandEnabler& enabler);

  // Messages of the side bars and the in-place rich-text editor; 0 as the messages' result.
  long EvSidebarSetColor(int colorIndex);
  long EvSidebarNewBarcode(int barcodeType, long value);
  void EvRTFSelChange();
  // A settings section of the system changed ("devices", "windows" or "clear cache", in any case).
  void WinIniChange(const QString& section) override;

  // The context menu shown last (a popup of the view), or none.
  QMenu* GetContextMenu() const;
  // The index of the view's cursor the window shows; -1 for a system cursor of its own.
  int GetCursorIndex() const;
  int GetAction() const { return Action; }
  bool IsPanning() const { return bPanning; }
  TSize GetResizeRemainder() const { return ResizeRemainder; }

private:
  // Mouse editing (voraViewMouse.cpp).
  // The Alt key is down: read from the keyboard, as the mouse messages do not carry it.
  static bool AltHeld();
  // The selection frame: the selection with its handles, in client coordinates.
  TRect SelectionFrame();
  // StickyTool when set, else 1/3.
  int ToolOrSelected() const;
  void CreateDragDC();
  void DeleteDragDC();
  void DrawRulerMarkers(const TRect& span);
  void MarkSelectionOnRulers();
  void UpdateRulers();
  // Deletes the in-place editor, which keeps or drops the text; the state follows the tool.
  void EndInPlaceEditing();
  // The rubber band and the dragged guide or margin line, over the painted label.
  void PaintDragFeedback(TDC& dc);
  void PressOnAction(TPoint& p, bool shift);
  void PressMarginLine(const TPoint& p);
  void ReleaseMarginLine(const TPoint& p);
  void CreateByShapeTool(TPoint& p, const TRect& r0);
  void CreateByTextTool(const TPoint& p, const TRect& r0);
  void CreateByPictureTool(const TPoint& p, const TRect& r0);
  void FinishDrag(unsigned flags);
  void Pan(const TPoint& p);
  void AutoScrollTowards(const TPoint& p);
  TPoint Snapped(const TPoint& p) const;
  void ShowContextMenu(int id, const QPoint& screen, int objectKind);
  bool ChooseTool(int state, int helpContext);
  std::unique_ptr<QMenu> ContextMenu;

  // Keyboard editing (voraViewKeys.cpp).
  TPoint PointerInWindow() const;
  void KeyResize(int key, int step);
  void KeyMove(int key, int step);
  void PostStyleShortcut();
  void EditSelectedObject();
  // What the last key-down repeats could not resize by.
  TSize ResizeRemainder;
  // The keys held down, and the text the last key typed, for the style shortcuts.
  std::set<int> HeldKeys;
  QString TypedText;

protected:
  void paintEvent(QPaintEvent* event) override;
  bool viewportEvent(QEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

  // Mouse editing (voraViewMouse.cpp).
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  // Keyboard editing (voraViewKeys.cpp).
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;

private:
  // What the view showed when a print began to hold the label; null otherwise.
  QPixmap HeldPicture;
  // The label's drawing kept across a resize of the window, while the view shows the label to edit.
  KeptDrawing Kept;
  // The window changed its size since its last paint: only that paint may take from Kept.
  bool ResizedSincePaint = false;
  KeptDrawing::Key DrawingKey() const;
  bool KeepsDrawing() const;
  // Paints the area from the kept drawing, drawing into it first what it does not hold.
  void PaintFromKept(const QRegion& area);

  void SetupWindow();
  // Zooms to the label (1), the page (2) or the elements (3); the zoom tool ends.
  void ZoomTo(int mode);
  // Both rulers forget their mouse markers.
  void ForgetRulerMarkers();
  // The page of the running simulation, each position prepared by the engine.
  void PaintPreview(TDC& dc, const TRect& area);
  // Moves a scroll bar as the scroll code says.
  void ScrollBy(QScrollBar& bar, int code);
  // After a scroll of one axis: the label's centre and the ruler of that axis follow.
  void Scrolled(bool horizontal);
  // The cursors of Cursors, loaded at construction (voraViewPointer.cpp).
  void LoadCursors();
  // Mark modified: the document changed, and the child frame shows it.
  void MarkModified();
  // 1 when the label's selection rectangle is null, else 3.
  int SelectOrSelected() const;
  // Edit commands (voraViewEdit.cpp).
  // Editing commands run only where their enablers would let them: an accelerator skips those.
  bool CanEditNow() const;
  // The start of a paste: the selection frame R0 is returned, the selection taken away.
  TRect BeginPaste();
  // The end of a paste: marked modified, the frames repainted, the state by the selection.
  void EndPaste(const TRect& r0);

  // View commands (voraViewTools.cpp, voraViewCommands.cpp).
  // A tool state and its toolbox button; false when help was shown instead.
  bool ChooseToolWithButton(int state, int button, int helpContext);
  // Selects every object of a kind (300: all); whether a select-all member is enabled for a kind.
  void SelectAllOfKind(int kind, int helpContext);
  void EnableSelectAllOfKind(TCommandEnabler& enabler, int kind);
  // Editing allowed and margin editing off: the test of most tools.
  bool CanUseTool() const;
  // The object the Object menu's editing commands act on: the context object, or else (the menu
  // bar's items) the only selected object; null for none.
  TObject* CommandObject() const;
  // The context object is selected and editing is allowed.
  bool ContextObjectEditable() const;
  // The same of the command object.
  bool CommandObjectEditable() const;
  // A guide-line command may act.
  bool CanEditGuideLines() const;
  // Selects or unselects the context object, which is forgotten then; nothing without one.
  void SelectContextObject(bool on);
  void UnselectAll();
  void EditContextObject(bool barcodeProperties, int helpContext);
  // Opens the editor of every selected object, whatever the pointer is over.
  void EditSelectedObjects(bool barcodeProperties);
  // After the printer re-check failed: the error, or, with no printer left, 1011 and one close
  // request for all views.
  void ReportPrinterFailure(int code);
  void ZoomToPercent(int percent);
  // Adds a rectangle at the label-device point of a label point; false when the label refused.
  bool AddRectangleAt(const TLPoint& point);
  void SetPrintLayout(int rotated);
  void ShowPage(bool back);

  voraDocument& Document;
  TCommonViewData ViewData;

  int Unit = UnitCm;
  int State = StateSelect;
  int PrevState = StateSelect;
  // 0, or the tool state that stays chosen after an object is created; kDestroyedTool at the end.
  int StickyTool = 0;
  // TLabel::GetAction of the last mouse point.
  int Action = 0;
  // 1 while margin editing is on.
  int MarginMode = 0;
  // Drawing mode of the drag device context while a guide or margin line is dragged.
  int SavedRop2 = 0;
  // The last mouse point in label-device pixels.
  TPoint MousePos;
  // A move keeps to one axis.
  bool bHorzOnly = false;
  bool bVertOnly = false;
  // The print-run engine of a running simulation (not owned) and its labels per page.
  TProduction* Production = nullptr;
  int nPerPage = 0;
  std::array<QCursor, kCursorCount> Cursors;
  // Drag and drop between views.
  int DragDropState = 0;
  voraView* DropTarget = nullptr;
  // Panning with the Space bar held.
  bool bPanning = false;
  // Client point of the last right-button release, and the object whose menu it opened.
  TPoint ContextPoint;
  TObject* ContextObject = nullptr;
  // The colour bar shows the driver's colours.
  bool bCustomColors = false;
  bool bPreventClose = false;

  // Of the OLE window: the selected part; the drag device context from a press to its release;
  // the drag point, rectangle and start point.
  TOcPart* SelectedPart = nullptr;
  std::unique_ptr<TDC> DragDC;
  TPoint DragPoint;
  TRect DragRect;
  TPoint DragStart;
};
