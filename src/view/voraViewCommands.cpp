// The view's commands and their enablers: pages, selecting, the object under the context menu,
// zoom, the label's transformations, guide lines, the side bars' messages and the system's
// settings changes.
#include "view/voraView.h"

#include "core/ErrorHandler.h"
#include "core/HelpUtilities.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "dialogs/TDatabaseFieldDialog.h"
#include "dialogs/TZoomDialog.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "label/ViewChildFrame.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/KeyState.h"
#include "platform/Spooler.h"
#include "platform/TColor.h"
#include "platform/TCommandEnabler.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "variables/TVar.h"
#include "view/ViewMainFrame.h"
#include "view/ViewToolbars.h"
#include "view/voraChild.h"

#include <QApplication>
#include <QScopeGuard>

#include <algorithm>
#include <vector>

namespace {

// The barcode type after which a new barcode never takes the saved defaults.
constexpr int kAlwaysEngineDefaults = 49;
// The form of AddNew that draws a box of the selection's size, in one-dot lines, without a wizard.
constexpr int kBoxAroundSelection = 1;

// The whole name is compared and its case ignored: "Devices" matches "devices", while "devices2"
// doesn't.
bool SameSection(const QString& section, const char* name) {
  return section.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

}  // namespace

// --- Pages, the database bar and the label's set-up ----------------------------------------------

namespace {

// Two sorts of label have a second page: a double-sided one, and one of several parts that is
// neither a header nor a tail label. With nLabelParts at 2 and bHeaderLabel set, only bDoubleSided
// can still make this true.
bool CanSwitchPages(const TLabelSettings& s) {
  return (s.nLabelParts > 1 && !s.bHeaderLabel && !s.bTailLabel) || s.bDoubleSided;
}

}  // namespace

void voraView::ShowPage(bool back) {
  TLabel& label = GetLabel();
  TLabelSettings& s = label.GetSettings();
  // A double-sided label that already shows the side asked for is left alone, so asking again
  // neither repaints nor marks the document modified.
  if (!CanSwitchPages(s) || (s.bDoubleSided && s.CurrentSide == (back ? 1 : 0)))
    return;
  // The editor and the selection belong to the page being left, so both end before CurrentSide or
  // CurrentPart changes.
  if (label.GetOnScreenEdit())
    EndInPlaceEditing();
  label.Unselect();
  // A side counts from 0 and a part from 1: the back is side 1 of a double-sided label, but part 2
  // of a label in parts. When a label is both, the side is what switches.
  if (s.bDoubleSided)
    s.CurrentSide = back ? 1 : 0;
  else
    s.CurrentPart = back ? 2 : 1;
  // The two branches are a pair: what is stored on the way to the back is restored on the way to
  // the front. Storing comes before CalculateLabelOffset(), so the copy is taken before the offset
  // is worked out anew.
  if (back) {
    s.StoreSettings();
    s.CalculateLabelOffset();
  } else {
    s.RestoreSettings();
  }
  Invalidate(true);
  label.ShowForm();
  MarkModified();
}

void voraView::CmViewFrontPage() { ShowPage(false); }

void voraView::CmViewBackPage() { ShowPage(true); }

void voraView::CeViewFrontPage(TCommandEnabler& enabler) {
  const TLabelSettings& s = GetLabel().GetSettings();
  enabler.Enable(CanSwitchPages(s));
  // This check mark and the one in CeViewBackPage() come from the same test with opposite answers,
  // so one of the two items is checked even while both are disabled.
  enabler.SetCheck(s.IsLabelBackSide() ? TCommandEnabler::Unchecked : TCommandEnabler::Checked);
}

void voraView::CeViewBackPage(TCommandEnabler& enabler) {
  const TLabelSettings& s = GetLabel().GetSettings();
  enabler.Enable(CanSwitchPages(s));
  enabler.SetCheck(s.IsLabelBackSide() ? TCommandEnabler::Checked : TCommandEnabler::Unchecked);
}

void voraView::CmDatabaseEdit() {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->OfferCommand(CmDatabaseEditId);
}

void voraView::CmDatabaseDelete() {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->OfferCommand(CmDatabaseDeleteId);
}

// The main frame decides about the database commands, as it also carries them out. Without a main
// frame the enabler is left as it came.
void voraView::CeDatabase(TCommandEnabler& enabler) {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->OfferCommandEnable(enabler);
}

// The first set-up of a new label cancelled leaves no label: its window closes.
void voraView::CmFileLabelSetup() {
  if (HelpInsteadOfCommand(GetHandle(), CmFileLabelSetupId))
    return;
  // Worked out before Setup() runs, because it asks what the label was when the command came:
  // never set up, without a file and without changes. After the dialog these answers may differ.
  const bool newLabel = GetLabel().IsFirstSetup() && Document.GetDocPath().isEmpty() && !Document.IsDirty();
  if (GetLabel().Setup() || !newLabel)
    return;
  // The close is queued, so the window goes only after this method has returned; the view isn't
  // taken away under its own running command.
  if (auto* child = dynamic_cast<voraChild*>(ViewData.GetChild()))
    QMetaObject::invokeMethod(child, &QWidget::close, Qt::QueuedConnection);
}

void voraView::CmPopupLabelSetup() {
  // The same dialog and help topic as the menu's command, but cancelling it here never closes the
  // window.
  if (!HelpInsteadOfCommand(GetHandle(), CmFileLabelSetupId))
    GetLabel().Setup();
}

void voraView::CmFileFormPrinting() { HelpInsteadOfCommand(GetHandle(), CmFileFormPrintingId); }

void voraView::CeFileFormPrinting(TCommandEnabler& enabler) {
  enabler.Enable(!GetLabel().GetSettings().FormFileName.isEmpty());
}

// --- Selecting -----------------------------------------------------------------------------------

void voraView::SelectAllOfKind(int kind, int helpContext) {
  if (HelpInsteadOfCommand(GetHandle(), helpContext))
    return;
  GetLabel().SelectAll(kind);
  // No test for an empty result: EnableSelectAllOfKind() offers the command only when the label
  // has an object of the kind.
  State = StateSelected;
  InvalidateRect(SelectionFrame());
  GetLabel().ShowInfo(true);
}

// kAllKinds stands for no single object type, so it is answered before IsObjectTypePresent() is
// asked; for it, one object of whatever kind is enough.
void voraView::EnableSelectAllOfKind(TCommandEnabler& enabler, int kind) {
  const TLabel& label = GetLabel();
  enabler.Enable(CanUseTool() && !label.GetObjects().empty() &&
                 (kind == TLabel::kAllKinds || label.IsObjectTypePresent(kind)));
}

void voraView::CmEditSelectAll() { SelectAllOfKind(TLabel::kAllKinds, CmEditSelectAllId); }
void voraView::CmSelectAllText() { SelectAllOfKind(TObject::KindText, CmSelectAllTextId); }
void voraView::CmSelectAllParagraph() { SelectAllOfKind(TObject::KindParagraph, CmSelectAllParagraphId); }
void voraView::CmSelectAllRTF() { SelectAllOfKind(TObject::KindRichText, CmSelectAllRTFId); }
void voraView::CmSelectAllBarcode() { SelectAllOfKind(TObject::KindBarcode, CmSelectAllBarcodeId); }
void voraView::CmSelectAllGraphics() { SelectAllOfKind(TObject::KindPicture, CmSelectAllGraphicsId); }
void voraView::CmSelectAllRectangle() { SelectAllOfKind(TObject::KindRectangle, CmSelectAllRectangleId); }
void voraView::CmSelectAllLine() { SelectAllOfKind(TObject::KindLine, CmSelectAllLineId); }
void voraView::CmSelectAllElipse() { SelectAllOfKind(TObject::KindEllipse, CmSelectAllElipseId); }
void voraView::CmSelectAllInverse() { SelectAllOfKind(TObject::KindInverse, CmSelectAllInverseId); }
void voraView::CeEditSelectAll(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TLabel::kAllKinds); }
void voraView::CeSelectAllText(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindText); }
void voraView::CeSelectAllParagraph(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindParagraph); }
void voraView::CeSelectAllRTF(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindRichText); }
void voraView::CeSelectAllBarcode(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindBarcode); }
void voraView::CeSelectAllGraphics(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindPicture); }
void voraView::CeSelectAllRectangle(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindRectangle); }
void voraView::CeSelectAllLine(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindLine); }
void voraView::CeSelectAllElipse(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindEllipse); }
void voraView::CeSelectAllInverse(TCommandEnabler& enabler) { EnableSelectAllOfKind(enabler, TObject::KindInverse); }

void voraView::CmEditUnSelectAll() {
  if (!HelpInsteadOfCommand(GetHandle(), CmEditUnSelectAllId))
    UnselectAll();
}

void voraView::UnselectAll() {
  // Read while the objects are still selected, since the frame follows the selection. The same
  // rectangle is then used for both repaints.
  const TRect shown = SelectionFrame();
  InvalidateRect(shown);
  GetLabel().Unselect();
  SelectedPart = nullptr;
  State = StateSelect;
  InvalidateRect(shown);
  GetLabel().ShowInfo(true);
}

void voraView::CeEditUnSelectAll(TCommandEnabler& enabler) {
  // An empty selection shows as a null selection rectangle, so no list has to be searched.
  enabler.Enable(CanUseTool() && !GetLabel().GetLSelRect().IsNull());
}

// Uses up ContextObject: it is null afterwards, and a second call does nothing until the field is
// set again. CmTransAddRects2() therefore sets it before each call.
void voraView::SelectContextObject(bool on) {
  if (!ContextObject)
    return;
  GetLabel().Select(ContextObject, on);
  InvalidateObject(*ContextObject);
  ContextObject = nullptr;
  // Asked after the selection has changed, because taking out the last selected object and taking
  // out one of several lead to different states.
  State = SelectOrSelected();
  GetLabel().ShowInfo(true);
}

void voraView::CmSelectOne() {
  if (!HelpInsteadOfCommand(GetHandle(), CmSelectOneId))
    SelectContextObject(true);
}

void voraView::CmUnSelectOne() {
  if (!HelpInsteadOfCommand(GetHandle(), CmUnSelectOneId))
    SelectContextObject(false);
}

// --- The object under the context menu -----------------------------------------------------------

void voraView::EditContextObject(bool barcodeProperties, int helpContext) {
  TObject* object = CommandObject();
  if (HelpInsteadOfCommand(GetHandle(), helpContext) || !object)
    return;
  // Barcode properties asked for on another kind of object end here without a dialog.
  if (barcodeProperties && object->Kind != TObject::KindBarcode)
    return;
  // An object under the context menu is reached through the point that was clicked. One that comes
  // from the menu bar has no such point and is reached through the selection.
  if (ContextObject) {
    // ContextPoint is in client points, while DblClick() takes points of the scrolled label. A
    // click at x = 40 in a view scrolled by 100 becomes 140.
    const TSize origin = GetScrollerSize();
    TPoint at(ContextPoint.x + origin.cx, ContextPoint.y + origin.cy);
    GetLabel().DblClick(at, false, barcodeProperties);
  } else {
    EditSelectedObjects(barcodeProperties);
  }
  // Run after the dialog whatever its outcome; the mark follows the document's own dirty flag and
  // not the fact that a dialog was open.
  if (ViewChildFrame* child = ViewData.GetChild())
    child->ShowModified(Document.IsDirty());
  ContextObject = nullptr;
}

void voraView::EditSelectedObjects(bool barcodeProperties) {
  // Far off the label: no guide line answers the point.
  TPoint nowhere(-32000, -32000);
  GetLabel().DblClick(nowhere, true, barcodeProperties);
}

void voraView::CmObjectEdit() { EditContextObject(false, CmObjectEditId); }

void voraView::CmObjectBarcodeProps() { EditContextObject(true, CmObjectBarcodePropsId); }

void voraView::CmObjectVariableEdit() {
  if (HelpInsteadOfCommand(GetHandle(), CmObjectVariableEditId))
    return;
  if (TObject* object = CommandObject(); object && object->GetVariable()) {
    // EditSelectedVariable() is given no object, so the object has to be in the selection before
    // the call.
    GetLabel().Select(object, true);
    if (ViewMainFrame* frame = InstalledMainFrame())
      frame->EditSelectedVariable();
    if (ViewChildFrame* child = ViewData.GetChild())
      child->ShowModified(Document.IsDirty());
  }
  // Also reached when the object has no variable, so a later command from the menu bar falls back
  // to the selection and not to this object.
  ContextObject = nullptr;
}

void voraView::CmObjectDatabaseEdit() {
  if (HelpInsteadOfCommand(GetHandle(), CmObjectDatabaseEditId))
    return;
  if (TObject* object = CommandObject(); object && object->GetVariable()) {
    // The dialog is handed the object itself, so nothing needs to be selected first, unlike in
    // CmObjectVariableEdit().
    TDatabaseFieldDialog dialog(GetHandle(), GetLabel(), *object);
    dialog.Execute();
    if (ViewChildFrame* child = ViewData.GetChild())
      child->ShowModified(Document.IsDirty());
  }
  ContextObject = nullptr;
}

// The menu bar's items come without a context menu: a shape just placed by its tool, or an object
// selected by a click, is what they edit.
TObject* voraView::CommandObject() const {
  // The object under the context menu goes before the selection, even when other objects are
  // selected.
  if (ContextObject)
    return ContextObject;
  // Only a selection of exactly one object names its target. With none or with two the result is
  // null, and callers have to test for it.
  const std::vector<TObject*>& selected = GetLabel().GetSelectedObjects();
  return selected.size() == 1 ? selected.front() : nullptr;
}

// Stricter than CommandObjectEditable(): a single selected object doesn't do, it must have come
// from the context menu. The object must be selected as well, so one that was only pointed at
// isn't editable.
bool voraView::ContextObjectEditable() const {
  return ContextObject && ContextObject->IsSelected() && CanDesign(false, false);
}

bool voraView::CommandObjectEditable() const {
  const TObject* object = CommandObject();
  return object && object->IsSelected() && CanDesign(false, false);
}

namespace {

// The variable of the object, when it is an input of the kind.
bool FedBy(const TObject& object, int inputType) {
  // An object without a variable answers false, so callers needn't test for one.
  const TVar* var = object.GetVariable();
  return var && var->InputType == inputType;
}

}  // namespace

void voraView::CeObjectEdit(TCommandEnabler& enabler) {
  // The order matters: CommandObjectEditable() is false when there is no object, and only that
  // lets CommandObject() be followed without a test of its own.
  enabler.Enable(CommandObjectEditable() && !CommandObject()->bMarkerLine);
}

void voraView::CeObjectBarcodeProps(TCommandEnabler& enabler) {
  enabler.Enable(CommandObjectEditable() && CommandObject()->Kind == TObject::KindBarcode);
}

void voraView::CeObjectVariableEdit(TCommandEnabler& enabler) {
  const TVar* var = CommandObject() ? CommandObject()->GetVariable() : nullptr;
  // Variables of rich-text input and internal ones have no editing from here, whatever object
  // shows them.
  enabler.Enable(CommandObjectEditable() && var && var->InputType != InputRichText && !var->bInternal);
}

// An object that shows a variable may show a field of the label's database instead.
void voraView::CeObjectDatabaseEdit(TCommandEnabler& enabler) {
  const TVar* var = CommandObject() ? CommandObject()->GetVariable() : nullptr;
  enabler.Enable(CommandObjectEditable() && var && var->InputType != InputRichText && !var->bInternal &&
                 TDatabaseFieldDialog::HasFields(GetLabel()));
}

void voraView::CeObjectFunctionEdit(TCommandEnabler& enabler) {
  // Works on ContextObject alone, with no way round through the selection. ContextObjectEditable()
  // comes first because FedBy() needs an object to refer to.
  enabler.Enable(ContextObjectEditable() && FedBy(*ContextObject, InputFunctionOutput));
}

void voraView::CeObjectAdvAnchoringSetup(TCommandEnabler& enabler) {
  enabler.Enable(ContextObjectEditable() && ContextObject->Kind != TObject::KindGroup && !ContextObject->bMarkerLine);
}

// --- Zoom ----------------------------------------------------------------------------------------

void voraView::ZoomToPercent(int percent) {
  // The place for zooming to a given percentage: the ruler markers are dropped along with the
  // change of scale, so a caller should come through here and not call Zoom() itself.
  GetLabel().Zoom(percent);
  ForgetRulerMarkers();
}

void voraView::CmViewZoom() {
  if (HelpInsteadOfCommand(GetHandle(), CmViewZoomId))
    return;
  // The dialog is told whether the label has elements at all: a null rectangle around them means
  // there is nothing to zoom to.
  TZoomDialog dialog(GetHandle(), !GetLabel().GetElementsRect(false).IsNull());
  dialog.Transfer.Percent = GetLabel().GetZoomFactor();
  // Execute() returns which choice closed the dialog. Only kOk uses the percentage in Transfer;
  // the other choices have their own target, and an answer not listed leaves the zoom as it is.
  switch (dialog.Execute()) {
  case TZoomDialog::kOk: ZoomToPercent(dialog.Transfer.Percent); break;
  case TZoomDialog::kActualSize: ZoomToPercent(100); break;
  case TZoomDialog::kWholeLabel: CmZoomToLabel(); break;
  case TZoomDialog::kWholePage: CmZoomToPage(); break;
  case TZoomDialog::kAllElements: CmZoomToElements(); break;
  default: break;
  }
}

void voraView::CmUndoDirectZoom() {
  TLabel& label = GetLabel();
  // With no earlier zoom to go back to, the command still does something: it zooms out one step.
  if (label.CanUndoZoom())
    label.UndoZoom();
  else
    CmZoomOut();
  ForgetRulerMarkers();
  // The zoom tool is given up here: the select tool is checked again and no tool stays on. The
  // state is chosen last, and an editor open on the label keeps StateTextEdit so that typing can
  // go on.
  AppServices().CheckSelect();
  StickyTool = 0;
  State = label.GetOnScreenEdit() ? StateTextEdit : SelectOrSelected();
}

void voraView::CeUndoDirectZoom(TCommandEnabler& enabler) { enabler.Enable(MarginMode == 0); }

// --- Transformations of the label ----------------------------------------------------------------

void voraView::CmTransEmbedGraphics() {
  if (HelpInsteadOfCommand(GetHandle(), CmTransEmbedGraphicsId))
    return;
  ExtVoraError.Done();
  // Starts at 0, and only kGoOnAnswer carries on; each other outcome of the question leaves the
  // pictures as they are.
  long answer = 0;
  ErrorHandler(kEmbedPicturesQuestion, GetHandle(), &answer);
  if (answer != kGoOnAnswer)
    return;
  GetLabel().EmbedGraphics();
  MarkModified();
}

void voraView::CeTransEmbedGraphics(TCommandEnabler& enabler) {
  const auto& objects = GetLabel().GetObjects();
  // Looks for one picture that is read from a file by a fixed name. The kind is tested besides the
  // class, and a picture fed by a variable doesn't count, since its content comes from the
  // variable.
  const bool fromFile = std::any_of(objects.begin(), objects.end(), [](const TObject* o) {
    const auto* picture = dynamic_cast<const TGraphics*>(o);
    return picture && o->Kind == TObject::KindPicture && !picture->FileName.IsEmpty() && !o->GetVariable();
  });
  enabler.Enable(CanDesign(false, false) && fromFile);
}

// Returns whether the box was added; AddNew() tells a failure by a negative number. The box takes
// its size from the selection, so the caller must have the right objects selected at this moment.
bool voraView::AddRectangleAt(const TLPoint& corner) {
  TLabel& label = GetLabel();
  const bool creating = label.GetCreationFlag();
  label.SetCreationFlag(true);
  // Puts back the value found and doesn't simply clear it, so a call made while the flag was
  // already on leaves it on. The guard does so on an exception too.
  const auto restore = qScopeGuard([&label, creating] { label.SetCreationFlag(creating); });
  // AddNew() takes device points, while callers have the corner in the label's logical units.
  TPoint at = label.GetScreenXY().LPtoDP(corner);
  return label.AddNew(TObject::KindRectangle, at, kBoxAroundSelection, kBoxAroundSelection) >= 0;
}

// Draws one box around the selection as a whole; CmTransAddRects2() draws one for each object.
void voraView::CmTransAddRects() {
  TLabel& label = GetLabel();
  // Read first, because adding the box may change the selection and with it the rectangle.
  const TLRect selection = label.GetLSelRect();
  AppServices().CheckSelect();
  InvalidateRect(SelectionFrame());
  const bool added = AddRectangleAt(TLPoint(selection.left, selection.top));
  State = StateSelect;
  if (!added)
    return;
  // Invalidated a second time, as the frame may be another one now that the box is there.
  InvalidateRect(SelectionFrame());
  MarkModified();
}

// Each selected rectangle goes, and every other selected object gets a box of its own size.
void voraView::CmTransAddRects2() {
  TLabel& label = GetLabel();
  DeskTop.bGridSuspended = true;
  // Turns the grid on again on each way out, the early return in the loop below included.
  const auto resumeGrid = qScopeGuard([] { DeskTop.bGridSuspended = false; });
  // A copy and not a reference: the label's own list changes with each Unselect() and Select()
  // below, while this one has to last through both loops.
  std::vector<TObject*> objects = label.GetSelectedObjects();
  // From here on only rectangles are selected. With a rectangle R and the texts A and B selected,
  // this leaves R alone in the selection; R is then deleted, and A and B are given boxes one after
  // the other.
  UnselectAll();
  for (TObject* object : objects) {
    if (object->Kind != TObject::KindRectangle)
      continue;
    ContextObject = object;
    SelectContextObject(true);
  }
  // With no rectangle in the list the loop never used up ContextObject, and an object from the
  // context menu could still be there.
  ContextObject = nullptr;
  // Has to come before DeleteSelection(): the test reads each object's Kind, and afterwards the
  // list would still point to deleted rectangles.
  std::erase_if(objects, [](const TObject* o) { return o->Kind == TObject::KindRectangle; });
  DeleteSelection();
  for (TObject* object : objects) {
    ContextObject = object;
    // Each object is selected alone, because AddNew() sizes the box by the selection.
    SelectContextObject(true);
    AppServices().CheckSelect();
    InvalidateRect(SelectionFrame());
    if (!AddRectangleAt(TLPoint(object->GetRect().left, object->GetRect().top))) {
      State = StateSelect;
      return;
    }
    // Clears the selection before the next round; otherwise the next box would span this object
    // too.
    UnselectAll();
  }
  InvalidateRect(SelectionFrame());
  State = StateSelect;
  MarkModified();
}

void voraView::SetPrintLayout(int rotated) {
  TSVisor& supervisor = GetLabel().GetSupervisor();
  TVoraBasePrinter* printer = supervisor.GetPrinter();
  // The layout can be turned only with a printer in its Vora mode and while bNullLayout() holds;
  // in other cases the command does nothing.
  if (!printer || !printer->GetVoraMode() || !supervisor.bNullLayout())
    return;
  const long before = supervisor.GetRotated();
  // Only the values 0 and 1 are switched between. Another value is a setting these two commands
  // leave alone.
  if (before != 0 && before != 1)
    return;
  supervisor.SetRotated(*printer, rotated);
  // The value is read back and not taken for granted: asking for 1 when it is 1 already, or when
  // the supervisor keeps 0, doesn't mark the document modified.
  if (supervisor.GetRotated() != before)
    MarkModified();
}

void voraView::CmSetNormalPrintLayout() { SetPrintLayout(0); }

void voraView::CmSetRotatedPrintLayout() { SetPrintLayout(1); }

// --- Guide lines ---------------------------------------------------------------------------------

bool voraView::CanEditGuideLines() const { return CanDesign(false, false); }

void voraView::CmAddGuideline() {
  // Help is asked first, so a help request is answered even where guide lines can't be edited.
  if (HelpInsteadOfCommand(GetHandle(), CmAddGuidelineId) || !CanEditGuideLines())
    return;
  TLabel& label = GetLabel();
  TGuideLine line;
  // The dialog opens with a horizontal line, set up for the label's unit and resolution. Direction
  // and position are both read back from the line after it.
  line.bHorizontal = true;
  line.Setup(label.GetUnit(), label.GetResY());
  if (CurrentLabelDialogs().GuideLineDialog(GetHandle(), line) != LabelDialogs::kGuideLineOk)
    return;
  label.AddGuideLine(line.bHorizontal, line.Point);
  MarkModified();
  Invalidate(true);
}

void voraView::CmEditGuideline() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditGuidelineId) || !CanEditGuideLines())
    return;
  // A guide line is edited the way an object is, by a double click at the place where the context
  // menu was opened, with the scrolling added.
  const TSize origin = GetScrollerSize();
  TPoint at(ContextPoint.x + origin.cx, ContextPoint.y + origin.cy);
  GetLabel().DblClick(at, false, false);
}

void voraView::CmDeleteGuideline() {
  if (HelpInsteadOfCommand(GetHandle(), CmDeleteGuidelineId) || !CanEditGuideLines())
    return;
  TLabel& label = GetLabel();
  const TSize origin = GetScrollerSize();
  // Two steps: the scrolling turns the client point into a device point, then DPtoLP() turns that
  // into the logical point by which the label finds the line.
  label.DeleteGuideLine(label.GetScreenXY().DPtoLP(TPoint(ContextPoint.x + origin.cx, ContextPoint.y + origin.cy)));
  MarkModified();
  Invalidate(true);
}

void voraView::CmDeleteAllGuidelines() {
  if (HelpInsteadOfCommand(GetHandle(), CmDeleteAllGuidelinesId) || !CanEditGuideLines())
    return;
  long answer = 0;
  ErrorHandler(kDeleteAllGuideLinesQuestion, GetHandle(), &answer);
  // As with embedding pictures, only kGoOnAnswer deletes; the starting value of 0 counts as a no.
  if (answer != kGoOnAnswer)
    return;
  GetLabel().DeleteAllGuideLines();
  MarkModified();
  Invalidate(true);
}

void voraView::CeAddGuideline(TCommandEnabler& enabler) {
  // Hidden guide lines can't be worked on. The enablers for editing and deleting one share this
  // rule, and the one for deleting all also wants at least one line.
  enabler.Enable(CanEditGuideLines() && DeskTop.bGuidelinesVisible);
}

void voraView::CeEditGuideline(TCommandEnabler& enabler) { CeAddGuideline(enabler); }

void voraView::CeDeleteGuideline(TCommandEnabler& enabler) { CeAddGuideline(enabler); }

void voraView::CeDeleteAllGuidelines(TCommandEnabler& enabler) {
  enabler.Enable(CanEditGuideLines() && DeskTop.bGuidelinesVisible && !GetLabel().GetGuideLines().empty());
}

// --- Side bars, the rich-text editor and the system's settings ------------------------------------

long voraView::EvSidebarSetColor(int colorIndex) {
  TLabel& label = GetLabel();
  // A copy, so that the undo record and the loop work on the same objects whatever happens to the
  // label's own list.
  const std::vector<TObject*> selection = label.GetSelectedObjects();
  ViewToolbars* toolbars = InstalledToolbars();
  TColor color;
  // GetSelectedColor() returns 0 when it has filled in the colour; with another result nothing is
  // recorded or changed.
  if (selection.empty() || !toolbars || toolbars->GetSelectedColor(colorIndex, color) != 0)
    return 0;
  // Both undo records come before the loop, while the objects still have their old colours. Taken
  // later, they would hold the new ones.
  label.RecordChange(LabelUndoRing::kNoteSelection);
  label.RecordChange(LabelUndoRing::kChangeChanged, selection);
  // Ctrl fills the shapes that have a fill.
  const bool fill = KeyState::IsCtrlHeld();
  for (TObject* object : selection) {
    auto* shape = dynamic_cast<TRectangle*>(object);
    // With Ctrl held, only rectangles and ellipses take the colour as their fill; a text or a line
    // in the same selection takes it as its own colour.
    if (fill && shape && (object->Kind == TObject::KindRectangle || object->Kind == TObject::KindEllipse))
      shape->FillColor = color;
    else
      object->Color = color;
    object->ColorBarIndex = colorIndex;
    // A rich text's plain document takes its colour as the default text colour at the next layout.
    if (object->Kind == TObject::KindRichText)
      object->bNeedsUpdate = true;
  }
  MarkModified();
  Invalidate(true);
  return 0;
}

long voraView::EvSidebarNewBarcode(int barcodeType, long value) {
  TLabel& label = GetLabel();
  if (TLabelBarServer* server = label.GetBarServer()) {
    server->SetDefaultBarcode(barcodeType, value);
    // A temporary barcode, used only to see which type the saved defaults would bring.
    TBarcode probe(&label, 0);
    probe.LoadDefaults();
    // Saved defaults of another type would override the type chosen.
    if (probe.BarcodeData.Symbology != barcodeType || barcodeType == kAlwaysEngineDefaults)
      label.SetSuppressDefaults(true);
  }
  // Comes last, as the new barcode is to find the default type and the suppressed defaults already
  // set. If type 5 is chosen and the saved defaults are of type 8, they are suppressed; if they
  // are of type 5, they apply.
  CmObjectBarcode();
  return 0;
}

void voraView::EvRTFSelChange() {
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->UpdateTextBar(GetLabel());
}

void voraView::WinIniChange(const QString& section) {
  TLabel& label = GetLabel();
  // Windows keeps its printers under these two section names, so a change there means the printer
  // has to be checked again. Sections not named here are ignored.
  const bool devices = SameSection(section, "devices") || SameSection(section, "windows");
  if (!devices && !SameSection(section, "clear cache"))
    return;
  // A printer failure is turned into a message here, because an exception must not travel on
  // through Qt's event handling.
  try {
    if (devices) {
      label.CheckPrinter();
    } else {
      label.ChangePrinter(false, false, false);
      Invalidate(true);
    }
  } catch (const TXOwl& failure) {
    ReportPrinterFailure(failure.Code());
  }
}

// The MDI client tells every view of one change: with no printer left, the first view reports it
// and asks the program to close; the others keep quiet until the event loop has turned.
void voraView::ReportPrinterFailure(int code) {
  // While the system still has a printer, the failure is reported under its own code and the
  // program goes on.
  if (!Spooler::EnumPrinters().isEmpty()) {
    ErrorHandler(code, GetHandle());
    return;
  }
  // Static, so one flag serves all views. With three windows open, the first sets it and reports,
  // and the other two return at the test.
  static bool reported = false;
  if (reported)
    return;
  reported = true;
  // Sent to qApp and not to this view, so the flag is cleared even if the view is gone by then.
  QMetaObject::invokeMethod(qApp, [] { reported = false; }, Qt::QueuedConnection);
  ErrorHandler(TLabel::kNoDefaultPrinter, GetHandle());
  if (ViewMainFrame* frame = InstalledMainFrame())
    frame->PostCloseRequest();
}
