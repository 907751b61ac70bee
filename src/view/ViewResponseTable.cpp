/*
 * Routes a message to the view's handler for it, by a constant table keyed on response kind and
 * number. An entry also holds the handler's name and a dispatcher, a function of one common
 * signature that takes the view and a ViewMessage. A caller looks the entry up with Find and runs
 * its dispatcher, which unpacks the message's fields into the arguments that handler expects.
 * Answers travel back through the same message: in its result, in the record it points to, or in
 * its enabler. The templates make one dispatcher per handler, so a handler with an ordinary
 * signature needs just a table line.
 */
#include "view/ViewResponseTable.h"

#include "platform/TCommandEnabler.h"
#include "view/voraView.h"

#include <QString>

#include <algorithm>

namespace ViewResponses {

namespace {

using enum ResponseKind;

// --- Dispatchers: a message unpacked for a handler's arguments ------------------------------------

template <void (voraView::*Handler)()>
void Plain(voraView& view, ViewMessage&) {
  (view.*Handler)();
}

// One handler for several commands, told which one.
template <void (voraView::*Handler)(int)>
void WithId(voraView& view, ViewMessage& message) {
  (view.*Handler)(message.id);
}

// The handler gets the enabler and not the message's number. Where one handler serves several
// numbers, as CeEditPaste does for 24324 and 137, anything that depends on the number has to come
// from the enabler itself. The matching commands differ here: CmPassToClient is entered through
// WithId and is told its number.
template <void (voraView::*Handler)(TCommandEnabler&)>
void Enable(voraView& view, ViewMessage& message) {
  // The handler takes a reference, so a message without an enabler ends here with no call made and
  // nothing changed.
  if (message.enabler)
    (view.*Handler)(*message.enabler);
}

// Mouse-key flags in the word parameter, the client point.
template <void (voraView::*Handler)(unsigned, const TPoint&)>
void Mouse(voraView& view, ViewMessage& message) {
  (view.*Handler)(message.wParam, message.point);
}

// The key code (or character) in the word parameter, the repeat count in the long one.
template <void (voraView::*Handler)(unsigned, unsigned, unsigned)>
void Key(voraView& view, ViewMessage& message) {
  (view.*Handler)(message.wParam, static_cast<unsigned>(std::max(1L, message.lParam)), 0);
}

// The whole word parameter reaches the handler as one int. Nothing else from the message is passed
// on, and the result stays as the sender left it, since these handlers' answers are not collected.
template <void (voraView::*Handler)(int)>
void Scroll(voraView& view, ViewMessage& message) {
  (view.*Handler)(static_cast<int>(message.wParam));
}

// Both parameters go through unconverted, and the handler's answer becomes the message's result.
// It has its own dispatcher because no template here passes the word and long parameters as they
// are and also stores a result.
void RescanParts(voraView& view, ViewMessage& message) { message.result = view.WMRescanOLE(message.wParam, message.lParam); }

// The colour bar's index in the word parameter.
void SidebarColor(voraView& view, ViewMessage& message) {
  // The cast brings back a negative index that was stored in the unsigned word parameter: -1
  // stored as 0xFFFFFFFF comes out as -1 again. The index is not checked here, so any range check
  // is up to the handler.
  message.result = view.EvSidebarSetColor(static_cast<int>(message.wParam));
}

// The barcode type in the word parameter, its second value in the long one.
void SidebarBarcode(voraView& view, ViewMessage& message) {
  // Only the type is narrowed to int; the second value stays a long, as the message holds it. The
  // handler's answer is handed back in the result, so the sender can read it once the dispatcher
  // returns.
  message.result = view.EvSidebarNewBarcode(static_cast<int>(message.wParam), message.lParam);
}

// Serves both directions of the site rectangle, OC_VIEWGETSITERECT and OC_VIEWSETSITERECT. The
// handler works on the sender's own TRect by reference, so whatever it writes there is what the
// sender sees afterwards, and the bool it returns goes into the result. The sender must keep the
// rectangle alive until the dispatcher returns.
template <bool (voraView::*Handler)(TRect&)>
void SiteRect(voraView& view, ViewMessage& message) {
  // The cast cannot check what the record really is: for these two events it must point to a
  // TRect. With no record the handler is not called and the result keeps the value the sender put
  // there, so a sender that reads it should set it beforehand.
  if (message.record)
    message.result = (view.*Handler)(*static_cast<TRect*>(message.record));
}

// The handler changes the limits in place, in the structure the sender owns. The message's result
// is not touched, so the sender finds the answer only in the record.
void SizeLimits(voraView& view, ViewMessage& message) {
  // The record must be a voraView::TMinMaxInfo, the view's own structure, for the cast to hold.
  // Without a record there is nowhere to put the limits and the handler is skipped.
  if (message.record)
    view.EvGetMinMaxInfo(*static_cast<voraView::TMinMaxInfo*>(message.record));
}

// None of the message's fields reach the handler, so it has to decide from the view's own state
// which cursor to show. Its answer goes into the result, where the sender can see whether the view
// dealt with the cursor or the default handling is still needed.
void SetCursor(voraView& view, ViewMessage& message) { message.result = view.EvSetCursor(); }

// The wheel: mouse-key flags in the word parameter, the signed delta in the long one.
void Wheel(voraView& view, ViewMessage& message) {
  // Windows itself packs the wheel delta into the high word of the word parameter, beside the key
  // flags. A ViewMessage must arrive with the two already split, because nothing is shifted or
  // masked here. The delta keeps its sign through the cast: one notch is 120 by the Windows
  // convention, so a notch back towards the user arrives as -120.
  view.EvMouseWheel(message.wParam, static_cast<int>(message.lParam), message.point);
}

// Passes on a character composed by an input method as text, where EvChar gets its character as a
// number through the Key dispatcher. The second argument is fixed at 1, and the long parameter is
// not read.
void ImeChar(voraView& view, ViewMessage& message) {
  // The word parameter is taken as one UTF-16 unit, so 0x3042 becomes a string of length one
  // holding U+3042. Higher bits are cut off by the cast. A character above U+FFFF needs two units
  // and so two messages, and each call then sees half of the pair.
  message.result = view.EvWmImeChar(QString(QChar(static_cast<char16_t>(message.wParam))), 1);
}

// The class library's activation of a window's OLE view: no OLE view is active here.
void MdiActivation(voraView&, ViewMessage&) {}

// Any value but zero counts as true, so 2 asks for the tools just as 1 does. The handler's answer
// is returned in the result.
void ShowTools(voraView& view, ViewMessage& message) { message.result = view.EvOcViewShowTools(message.wParam != 0); }

// The scale comes back by two ways: the number through the int that the record points to, and the
// handler's own answer through the result. A sender should look at the result before it uses the
// number.
void Scale(voraView& view, ViewMessage& message) {
  // For this event the record must point to an int, not to a rectangle as for the site events; the
  // table entry is what ties the event to the right type. With no record, neither the result nor
  // anything else is written.
  if (message.record)
    message.result = view.EvOcViewGetScale(*static_cast<int*>(message.record));
}

// How the part is pasted in the word parameter.
void PasteObject(voraView& view, ViewMessage& message) {
  // The mode is handed over as a plain int with no check, so a value the handler does not know is
  // for the handler to deal with. Its answer becomes the result.
  message.result = view.EvOcViewPasteObject(static_cast<int>(message.wParam));
}

// The event carries nothing the handler is given: no point and no record. Only its answer travels,
// back to the sender in the result.
void Drop(voraView& view, ViewMessage& message) { message.result = view.EvOcViewDrop(); }

// The word parameter is reduced to a yes or no, zero being no. The handler's answer has to reach
// the result, because a sender of VN_COMMIT has no other way to learn it from this call. This is
// the one entry of the Notification kind.
void Commit(voraView& view, ViewMessage& message) { message.result = view.VnCommit(message.wParam != 0); }

// --- The table -------------------------------------------------------------------------------------

constexpr ViewResponse kTable[] = {
    {WindowMessage, WM_GETMINMAXINFO, "EvGetMinMaxInfo", SizeLimits},
    {OcEvent, OC_VIEWSHOWTOOLS, "EvOcViewShowTools", ShowTools},
    {WindowMessage, WM_LBUTTONDBLCLK, "EvLButtonDblClk", Mouse<&voraView::EvLButtonDblClk>},
    {WindowMessage, WM_LBUTTONDOWN, "EvLButtonDown", Mouse<&voraView::EvLButtonDown>},
    {WindowMessage, WM_MOUSEMOVE, "EvMouseMove", Mouse<&voraView::EvMouseMove>},
    {WindowMessage, WM_RBUTTONUP, "EvRButtonUp", Mouse<&voraView::EvRButtonUp>},
    {WindowMessage, WM_LBUTTONUP, "EvLButtonUp", Mouse<&voraView::EvLButtonUp>},
    {Command, 24313, "CmEditInsertObject", Plain<&voraView::CmEditInsertObject>},
    {Command, 24323, "CmEditCopy", Plain<&voraView::CmEditCopy>},
    {Command, 24322, "CmEditCut", Plain<&voraView::CmEditCut>},
    {Command, 24324, "CmEditPaste", Plain<&voraView::CmEditPaste>},
    {Command, 137, "CmEditPastePoint", Plain<&voraView::CmEditPastePoint>},
    {Command, 24312, "CmEditPasteLink", Plain<&voraView::CmEditPasteLink>},
    {Command, 24311, "CmEditPasteSpecial", Plain<&voraView::CmEditPasteSpecial>},
    {Command, 24325, "CmEditDelete", Plain<&voraView::CmEditDelete>},
    {WindowMessage, WM_SETCURSOR, "EvSetCursor", SetCursor},
    {Enabler, 24325, "CeEditDelete", Enable<&voraView::CeEditDelete>},
    {Command, 103, "CmZoomIn", Plain<&voraView::CmZoomIn>},
    {Command, 104, "CmZoomOut", Plain<&voraView::CmZoomOut>},
    {Command, 24337, "CmFilePrint", Plain<&voraView::CmFilePrint>},
    {WindowMessage, WM_HSCROLL, "EvHScroll", Scroll<&voraView::EvHScroll>},
    {WindowMessage, WM_VSCROLL, "EvVScroll", Scroll<&voraView::EvVScroll>},
    {Command, 207, "CmObjectBox", Plain<&voraView::CmObjectBox>},
    {Command, 205, "CmObjectInverse", Plain<&voraView::CmObjectInverse>},
    {Command, 206, "CmObjectLine", Plain<&voraView::CmObjectLine>},
    {Command, 220, "CmObjectDiagonalLine", Plain<&voraView::CmObjectDiagonalLine>},
    {Command, 214, "CmObjectEllipse", Plain<&voraView::CmObjectEllipse>},
    {Command, 24329, "CmEditRedo", Plain<&voraView::CmEditRedo>},
    {Enabler, 24329, "CeEditRedo", Enable<&voraView::CeEditRedo>},
    {Command, 24321, "CmEditUndo", Plain<&voraView::CmEditUndo>},
    {Enabler, 24321, "CeEditUndo", Enable<&voraView::CeEditUndo>},
    {Command, 107, "CmRotate", Plain<&voraView::CmRotate>},
    {Command, 138, "CmTransEmbedGraphics", Plain<&voraView::CmTransEmbedGraphics>},
    {Enabler, 138, "CeTransEmbedGraphics", Enable<&voraView::CeTransEmbedGraphics>},
    {Enabler, 107, "CeRotate", Enable<&voraView::CeRotate>},
    {Command, 737, "CmGroup", Plain<&voraView::CmGroup>},
    {Enabler, 737, "CeGroup", Enable<&voraView::CeGroup>},
    {Command, 738, "CmUngroup", Plain<&voraView::CmUngroup>},
    {Enabler, 738, "CeUngroup", Enable<&voraView::CeUngroup>},
    {Enabler, 207, "CeObjectBox", Enable<&voraView::CeObjectBox>},
    {Enabler, 205, "CeObjectInverse", Enable<&voraView::CeObjectInverse>},
    {Enabler, 206, "CeObjectLine", Enable<&voraView::CeObjectLine>},
    {Enabler, 220, "CeObjectDiagonalLine", Enable<&voraView::CeObjectDiagonalLine>},
    {Enabler, 214, "CeObjectEllipse", Enable<&voraView::CeObjectEllipse>},
    {Command, 201, "CmObjectSelect", Plain<&voraView::CmObjectSelect>},
    {Enabler, 201, "CeObjectSelect", Enable<&voraView::CeObjectSelect>},
    {Command, 115, "CmZoomToLabel", Plain<&voraView::CmZoomToLabel>},
    {Command, 116, "CmZoomToPage", Plain<&voraView::CmZoomToPage>},
    {Command, 117, "CmZoomToElements", Plain<&voraView::CmZoomToElements>},
    {Enabler, 117, "CeZoomToElements", Enable<&voraView::CeZoomToElements>},
    {Command, 204, "CmObjectText", Plain<&voraView::CmObjectText>},
    {Command, 208, "CmObjectVarText", Plain<&voraView::CmObjectVarText>},
    {Enabler, 204, "CeObjectText", Enable<&voraView::CeObjectText>},
    {Enabler, 208, "CeObjectText", Enable<&voraView::CeObjectText>},
    {Command, 211, "CmObjectParagraph", Plain<&voraView::CmObjectParagraph>},
    {Command, 212, "CmObjectVarParagraph", Plain<&voraView::CmObjectVarParagraph>},
    {Enabler, 211, "CeObjectParagraph", Enable<&voraView::CeObjectParagraph>},
    {Enabler, 212, "CeObjectParagraph", Enable<&voraView::CeObjectParagraph>},
    {Command, 213, "CmObjectRTFText", Plain<&voraView::CmObjectRTFText>},
    {Enabler, 213, "CeObjectRTFText", Enable<&voraView::CeObjectRTFText>},
    {ChildNotification, kRichEditChild, "EvRTFSelChange", Plain<&voraView::EvRTFSelChange>},
    {Notification, VN_COMMIT, "VnCommit", Commit},
    {OcEvent, OC_VIEWGETSCALE, "EvOcViewGetScale", Scale},
    {OcEvent, OC_VIEWGETSITERECT, "EvOcViewGetSiteRect", SiteRect<&voraView::EvOcViewGetSiteRect>},
    {OcEvent, OC_VIEWSETSITERECT, "EvOcViewSetSiteRect", SiteRect<&voraView::EvOcViewSetSiteRect>},
    {OcEvent, OC_VIEWPASTEOBJECT, "EvOcViewPasteObject", PasteObject},
    {OcEvent, OC_VIEWDROP, "EvOcViewDrop", Drop},
    {WindowMessage, WM_RESCANOLE, "WMRescanOLE", RescanParts},
    {Enabler, 203, "CeObjectGraphics", Enable<&voraView::CeObjectGraphics>},
    {Enabler, 218, "CeObjectGraphics", Enable<&voraView::CeObjectGraphics>},
    {Enabler, 210, "CeObjectGraphics", Enable<&voraView::CeObjectGraphics>},
    {Command, 203, "CmObjectGraphics", Plain<&voraView::CmObjectGraphics>},
    {Command, 218, "CmObjectGraphicsClipart", Plain<&voraView::CmObjectGraphicsClipart>},
    {Command, 210, "CmObjectVarGraphics", Plain<&voraView::CmObjectVarGraphics>},
    {Enabler, 108, "CeAlign", Enable<&voraView::CeAlign>},
    {Command, 108, "CmAlign", Plain<&voraView::CmAlign>},
    {Enabler, 141, "CeLock", Enable<&voraView::CeLock>},
    {Command, 141, "CmLock", Plain<&voraView::CmLock>},
    {Enabler, 24323, "CeEditCopy", Enable<&voraView::CeEditCopy>},
    {Enabler, 24322, "CeEditCut", Enable<&voraView::CeEditCut>},
    {Enabler, 24313, "CeEditInsertObject", Enable<&voraView::CeEditInsertObject>},
    {Enabler, 24314, "CeEditLinks", Enable<&voraView::CeEditLinks>},
    {Enabler, 24324, "CeEditPaste", Enable<&voraView::CeEditPaste>},
    {Enabler, 137, "CeEditPaste", Enable<&voraView::CeEditPaste>},
    {Enabler, 24312, "CeEditPasteLink", Enable<&voraView::CeEditPasteLink>},
    {Enabler, 24311, "CeEditPasteSpecial", Enable<&voraView::CeEditPasteSpecial>},
    {Command, 105, "CmViewMargins", Plain<&voraView::CmViewMargins>},
    {Enabler, 105, "CeViewMargins", Enable<&voraView::CeViewMargins>},
    {Command, 720, "CmViewFrontPage", Plain<&voraView::CmViewFrontPage>},
    {Enabler, 720, "CeViewFrontPage", Enable<&voraView::CeViewFrontPage>},
    {Command, 721, "CmViewBackPage", Plain<&voraView::CmViewBackPage>},
    {Enabler, 721, "CeViewBackPage", Enable<&voraView::CeViewBackPage>},
    {Command, 506, "CmDatabaseEdit", Plain<&voraView::CmDatabaseEdit>},
    {Command, 503, "CmDatabaseDelete", Plain<&voraView::CmDatabaseDelete>},
    {Enabler, 506, "CeDatabase", Enable<&voraView::CeDatabase>},
    {Enabler, 503, "CeDatabase", Enable<&voraView::CeDatabase>},
    {Command, 202, "CmObjectBarcode", Plain<&voraView::CmObjectBarcode>},
    {Command, 209, "CmObjectVarBarcode", Plain<&voraView::CmObjectVarBarcode>},
    {Enabler, 202, "CeObjectBarcode", Enable<&voraView::CeObjectBarcode>},
    {Enabler, 209, "CeObjectBarcode", Enable<&voraView::CeObjectBarcode>},
    {WindowMessage, WM_KEYDOWN, "EvKeyDown", Key<&voraView::EvKeyDown>},
    {WindowMessage, WM_SYSKEYDOWN, "EvSysKeyDown", Key<&voraView::EvSysKeyDown>},
    {WindowMessage, WM_SYSKEYUP, "EvSysKeyUp", Key<&voraView::EvSysKeyUp>},
    {WindowMessage, WM_KEYUP, "EvKeyUp", Key<&voraView::EvKeyUp>},
    {WindowMessage, WM_SETFOCUS, "EvSetFocus", Plain<&voraView::EvSetFocus>},
    {WindowMessage, WM_KILLFOCUS, "EvKillFocus", Plain<&voraView::EvKillFocus>},
    {WindowMessage, WM_MDIACTIVATE, "TOleWindow::EvMDIActivate", MdiActivation},
    {WindowMessage, WM_CHAR, "EvChar", Key<&voraView::EvChar>},
    {Enabler, 601, "CeEditSelectAll", Enable<&voraView::CeEditSelectAll>},
    {Command, 601, "CmEditSelectAll", Plain<&voraView::CmEditSelectAll>},
    {Enabler, 707, "CeSelectAllText", Enable<&voraView::CeSelectAllText>},
    {Command, 707, "CmSelectAllText", Plain<&voraView::CmSelectAllText>},
    {Enabler, 708, "CeSelectAllParagraph", Enable<&voraView::CeSelectAllParagraph>},
    {Command, 708, "CmSelectAllParagraph", Plain<&voraView::CmSelectAllParagraph>},
    {Enabler, 709, "CeSelectAllRTF", Enable<&voraView::CeSelectAllRTF>},
    {Command, 709, "CmSelectAllRTF", Plain<&voraView::CmSelectAllRTF>},
    {Enabler, 710, "CeSelectAllBarcode", Enable<&voraView::CeSelectAllBarcode>},
    {Command, 710, "CmSelectAllBarcode", Plain<&voraView::CmSelectAllBarcode>},
    {Enabler, 711, "CeSelectAllGraphics", Enable<&voraView::CeSelectAllGraphics>},
    {Command, 711, "CmSelectAllGraphics", Plain<&voraView::CmSelectAllGraphics>},
    {Enabler, 712, "CeSelectAllRectangle", Enable<&voraView::CeSelectAllRectangle>},
    {Command, 712, "CmSelectAllRectangle", Plain<&voraView::CmSelectAllRectangle>},
    {Enabler, 713, "CeSelectAllLine", Enable<&voraView::CeSelectAllLine>},
    {Command, 713, "CmSelectAllLine", Plain<&voraView::CmSelectAllLine>},
    {Enabler, 714, "CeSelectAllElipse", Enable<&voraView::CeSelectAllElipse>},
    {Command, 714, "CmSelectAllElipse", Plain<&voraView::CmSelectAllElipse>},
    {Enabler, 715, "CeSelectAllInverse", Enable<&voraView::CeSelectAllInverse>},
    {Command, 715, "CmSelectAllInverse", Plain<&voraView::CmSelectAllInverse>},
    {Command, 113, "CmFileLabelSetup", Plain<&voraView::CmFileLabelSetup>},
    {Command, 743, "CmPopupLabelSetup", Plain<&voraView::CmPopupLabelSetup>},
    {Command, 178, "CmFileFormPrinting", Plain<&voraView::CmFileFormPrinting>},
    {Enabler, 178, "CeFileFormPrinting", Enable<&voraView::CeFileFormPrinting>},
    {Command, 136, "CmObjectEdit", Plain<&voraView::CmObjectEdit>},
    {Enabler, 136, "CeObjectEdit", Enable<&voraView::CeObjectEdit>},
    {Command, 716, "CmDefaultZoom", Plain<&voraView::CmDefaultZoom>},
    {Command, 408, "CmObjectVariableEdit", Plain<&voraView::CmObjectVariableEdit>},
    {Enabler, 408, "CeObjectVariableEdit", Enable<&voraView::CeObjectVariableEdit>},
    {Command, 158, "CmObjectBarcodeProps", Plain<&voraView::CmObjectBarcodeProps>},
    {Enabler, 158, "CeObjectBarcodeProps", Enable<&voraView::CeObjectBarcodeProps>},
    {Command, 432, "CmObjectDatabaseEdit", Plain<&voraView::CmObjectDatabaseEdit>},
    {Enabler, 432, "CeObjectDatabaseEdit", Enable<&voraView::CeObjectDatabaseEdit>},
    {Command, 433, "CmObjectFunctionEdit", Plain<&voraView::CmObjectFunctionEdit>},
    {Enabler, 433, "CeObjectFunctionEdit", Enable<&voraView::CeObjectFunctionEdit>},
    {Command, 745, "CmObjectAdvAnchoringSetup", Plain<&voraView::CmObjectAdvAnchoringSetup>},
    {Enabler, 745, "CeObjectAdvAnchoringSetup", Enable<&voraView::CeObjectAdvAnchoringSetup>},
    {Command, 114, "CmViewZoom", Plain<&voraView::CmViewZoom>},
    {Command, 120, "CmDirectZoom", Plain<&voraView::CmDirectZoom>},
    {Enabler, 120, "CeDirectZoom", Enable<&voraView::CeDirectZoom>},
    {Enabler, 121, "CeUndoDirectZoom", Enable<&voraView::CeUndoDirectZoom>},
    {Command, 121, "CmUndoDirectZoom", Plain<&voraView::CmUndoDirectZoom>},
    {Enabler, 602, "CeEditUnSelectAll", Enable<&voraView::CeEditUnSelectAll>},
    {Command, 602, "CmEditUnSelectAll", Plain<&voraView::CmEditUnSelectAll>},
    {Command, 603, "CmSelectOne", Plain<&voraView::CmSelectOne>},
    {Command, 604, "CmUnSelectOne", Plain<&voraView::CmUnSelectOne>},
    {Enabler, 122, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Enabler, 123, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Command, 122, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Command, 123, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Enabler, 812, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Enabler, 813, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Command, 812, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Command, 813, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Enabler, 164, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Enabler, 747, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Command, 165, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Command, 166, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Enabler, 165, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Enabler, 166, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Command, 702, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Command, 703, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Command, 719, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Enabler, 702, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Enabler, 703, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Enabler, 719, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Command, 704, "CmPassToClient", WithId<&voraView::CmPassToClient>},
    {Enabler, 704, "CePassToClient", Enable<&voraView::CePassToClient>},
    {Command, 142, "CmTransAddRects", Plain<&voraView::CmTransAddRects>},
    {Command, 650, "CmSetNormalPrintLayout", Plain<&voraView::CmSetNormalPrintLayout>},
    {Command, 651, "CmSetRotatedPrintLayout", Plain<&voraView::CmSetRotatedPrintLayout>},
    {Command, 186, "CmTransAddRects2", Plain<&voraView::CmTransAddRects2>},
    {WindowMessage, WM_MOUSEWHEEL, "EvMouseWheel", Wheel},
    {Command, 430, "CmObjectVarTextEx", WithId<&voraView::CmObjectVarTextEx>},
    {Command, 431, "CmObjectVarBarcodeEx", WithId<&voraView::CmObjectVarBarcodeEx>},
    {Command, 413, "CmObjectVarTextEx", WithId<&voraView::CmObjectVarTextEx>},
    {Command, 414, "CmObjectVarTextEx", WithId<&voraView::CmObjectVarTextEx>},
    {Command, 415, "CmObjectVarTextEx", WithId<&voraView::CmObjectVarTextEx>},
    {Command, 416, "CmObjectVarTextEx", WithId<&voraView::CmObjectVarTextEx>},
    {Command, 421, "CmObjectVarTextEx", WithId<&voraView::CmObjectVarTextEx>},
    {Command, 423, "CmObjectVarParagraphEx", WithId<&voraView::CmObjectVarParagraphEx>},
    {Command, 424, "CmObjectVarParagraphEx", WithId<&voraView::CmObjectVarParagraphEx>},
    {Command, 425, "CmObjectVarParagraphEx", WithId<&voraView::CmObjectVarParagraphEx>},
    {Command, 426, "CmObjectVarParagraphEx", WithId<&voraView::CmObjectVarParagraphEx>},
    {Command, 427, "CmObjectVarParagraphEx", WithId<&voraView::CmObjectVarParagraphEx>},
    {Command, 417, "CmObjectVarBarcodeEx", WithId<&voraView::CmObjectVarBarcodeEx>},
    {Command, 418, "CmObjectVarBarcodeEx", WithId<&voraView::CmObjectVarBarcodeEx>},
    {Command, 419, "CmObjectVarBarcodeEx", WithId<&voraView::CmObjectVarBarcodeEx>},
    {Command, 420, "CmObjectVarBarcodeEx", WithId<&voraView::CmObjectVarBarcodeEx>},
    {Command, 422, "CmObjectVarBarcodeEx", WithId<&voraView::CmObjectVarBarcodeEx>},
    {WindowMessage, WM_IME_CHAR, "EvWmImeChar", ImeChar},
    {WindowMessage, WM_SIDEBARSETCOLOR, "EvSidebarSetColor", SidebarColor},
    {WindowMessage, WM_SIDEBARNEWBARCODE, "EvSidebarNewBarcode", SidebarBarcode},
    {Command, 809, "CmAddGuideline", Plain<&voraView::CmAddGuideline>},
    {Enabler, 809, "CeAddGuideline", Enable<&voraView::CeAddGuideline>},
    {Command, 807, "CmEditGuideline", Plain<&voraView::CmEditGuideline>},
    {Enabler, 807, "CeEditGuideline", Enable<&voraView::CeEditGuideline>},
    {Command, 806, "CmDeleteGuideline", Plain<&voraView::CmDeleteGuideline>},
    {Enabler, 806, "CeDeleteGuideline", Enable<&voraView::CeDeleteGuideline>},
    {Command, 808, "CmDeleteAllGuidelines", Plain<&voraView::CmDeleteAllGuidelines>},
    {Enabler, 808, "CeDeleteAllGuidelines", Enable<&voraView::CeDeleteAllGuidelines>},
    {Command, 221, "CmObjectCurvedText", Plain<&voraView::CmObjectCurvedText>},
    {Enabler, 221, "CeObjectText", Enable<&voraView::CeObjectText>},
};

}  // namespace

// The span looks straight into the constant array, which lives as long as the program, so it may
// be kept and copied freely. Entries come in table order, which is not sorted by kind or number,
// so a caller cannot use a binary search on it.
std::span<const ViewResponse> Table() { return kTable; }

// Both keys are needed, since a command and its enabler share one number: 107 is CmRotate as a
// Command and CeRotate as an Enabler. A number may also exist under one kind only: 164 has an
// enabler entry but no command entry, so asking for Command 164 gives null, and 103 is the other
// way round.
const ViewResponse* Find(ResponseKind kind, int id) {
  // The scan runs from the top and stops at the first match. A second entry with the same kind and
  // number would therefore never be reached, so a new line for an existing pair has to replace the
  // old one. The cost grows with the table, as every miss reads it to the end.
  const auto found = std::find_if(std::begin(kTable), std::end(kTable),
                                  [&](const ViewResponse& entry) { return entry.kind == kind && entry.id == id; });
  // Null means the view has no response of that kind for the number, and the caller must test for
  // it before using the dispatcher. Otherwise the pointer leads into the constant table: it stays
  // valid for the whole run and must not be deleted.
  return found == std::end(kTable) ? nullptr : &*found;
}

}  // namespace ViewResponses
