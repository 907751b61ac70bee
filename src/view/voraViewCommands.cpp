#include "view/voraView.h"

#include "core/LabelGeometry.h"
#include "label/TLabel.h"
#include "platform/TCommandEnabler.h"

// --- Deleting ------------------------------------------------------------------------------------

bool voraView::DeleteSelection() {
  TLabel& label = GetLabel();
  if (label.GetLSelRect().IsNull())
    return false;
  const TRect r0 = SelectionFrame();
  label.Delete();
  // The label refused (objects anchored to the selection, variables feeding a function).
  if (SelectionFrame() == r0)
    return false;
  MarkModified();
  InvalidateRect(r0);
  SelectedPart = nullptr;
  State = StateSelect;
  Action = 0;
  EvSetCursor();
  return true;
}

// --- Stubs ---------------------------------------------------------------------------------------

void voraView::CmObjectLine() { }
void voraView::CmObjectDiagonalLine() { }
void voraView::CmObjectEllipse() { }
void voraView::CmObjectText() { }
void voraView::CmObjectVarText() { }
void voraView::CmObjectParagraph() { }
void voraView::CmObjectVarParagraph() { }
void voraView::CmObjectRTFText() { }
void voraView::CmObjectGraphics() { }
void voraView::CmObjectGraphicsClipart() { }
void voraView::CmObjectVarGraphics() { }
void voraView::CmObjectBarcode() { }
void voraView::CmObjectVarBarcode() { }
void voraView::CmObjectVarTextEx(int id) { (void)id; }
void voraView::CmObjectVarParagraphEx(int id) { (void)id; }
void voraView::CmObjectVarBarcodeEx(int id) { (void)id; }
void voraView::CmDirectZoom() { }
void voraView::CeObjectBox(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectInverse(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectLine(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectDiagonalLine(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectEllipse(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectText(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectParagraph(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectRTFText(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectGraphics(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectBarcode(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectSelect(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeDirectZoom(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmEditUndo() { }
void voraView::CmEditRedo() { }
void voraView::CmRotate() { }
void voraView::CmGroup() { }
void voraView::CmUngroup() { }
void voraView::CmAlign() { }
void voraView::CmLock() { }
void voraView::CeEditUndo(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeEditRedo(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeRotate(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeGroup(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeUngroup(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeAlign(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeLock(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeViewMargins(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmViewFrontPage() { }
void voraView::CmViewBackPage() { }
void voraView::CeViewFrontPage(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeViewBackPage(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmDatabaseEdit() { }
void voraView::CmDatabaseDelete() { }
void voraView::CeDatabase(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmFileLabelSetup() { }
void voraView::CmPopupLabelSetup() { }
void voraView::CmFileFormPrinting() { }
void voraView::CeFileFormPrinting(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmEditSelectAll() { }
void voraView::CmSelectAllText() { }
void voraView::CmSelectAllParagraph() { }
void voraView::CmSelectAllRTF() { }
void voraView::CmSelectAllBarcode() { }
void voraView::CmSelectAllGraphics() { }
void voraView::CmSelectAllRectangle() { }
void voraView::CmSelectAllLine() { }
void voraView::CmSelectAllElipse() { }
void voraView::CmSelectAllInverse() { }
void voraView::CeEditSelectAll(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllText(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllParagraph(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllRTF(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllBarcode(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllGraphics(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllRectangle(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllLine(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllElipse(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeSelectAllInverse(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmEditUnSelectAll() { }
void voraView::CeEditUnSelectAll(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmSelectOne() { }
void voraView::CmUnSelectOne() { }
void voraView::CmObjectEdit() { }
void voraView::CmObjectVariableEdit() { }
void voraView::CmObjectBarcodeProps() { }
void voraView::CeObjectEdit(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectVariableEdit(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectBarcodeProps(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectDatabaseEdit(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectFunctionEdit(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeObjectAdvAnchoringSetup(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmViewZoom() { }
void voraView::CmUndoDirectZoom() { }
void voraView::CeUndoDirectZoom(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmTransEmbedGraphics() { }
void voraView::CeTransEmbedGraphics(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CmTransAddRects() { }
void voraView::CmTransAddRects2() { }
void voraView::CmSetNormalPrintLayout() { }
void voraView::CmSetRotatedPrintLayout() { }
void voraView::CmAddGuideline() { }
void voraView::CmEditGuideline() { }
void voraView::CmDeleteGuideline() { }
void voraView::CmDeleteAllGuidelines() { }
void voraView::CeAddGuideline(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeEditGuideline(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeDeleteGuideline(TCommandEnabler& enabler) { (void)enabler; }
void voraView::CeDeleteAllGuidelines(TCommandEnabler& enabler) { (void)enabler; }
long voraView::EvSidebarSetColor(int colorIndex) { (void)colorIndex;  return 0; }
long voraView::EvSidebarNewBarcode(int barcodeType, long value) { (void)barcodeType; (void)value;  return 0; }
void voraView::EvRTFSelChange() { }
void voraView::WinIniChange(const QString& section) { (void)section; }
bool voraView::ChooseToolWithButton(int state, int button, int helpContext) { (void)state; (void)button; (void)helpContext;  return false; }
void voraView::SelectAllOfKind(int kind, int helpContext) { (void)kind; (void)helpContext; }
void voraView::EnableSelectAllOfKind(TCommandEnabler& enabler, int kind) { (void)enabler; (void)kind; }
bool voraView::CanUseTool() const { return false; }
bool voraView::ContextObjectEditable() const { return false; }
bool voraView::CanEditGuideLines() const { return false; }
void voraView::SelectContextObject(bool on, int helpContext) { (void)on; (void)helpContext; }
void voraView::EditContextObject(bool barcodeProperties, int helpContext) { (void)barcodeProperties; (void)helpContext; }
void voraView::ZoomToPercent(int percent) { (void)percent; }
bool voraView::AddRectangleAt(const TLPoint& point) { (void)point;  return false; }
void voraView::SetPrintLayout(int rotated) { (void)rotated; }
void voraView::ShowPage(bool back) { (void)back; }
