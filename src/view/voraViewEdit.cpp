// The design view's edit commands over the system clipboard: cut, copy, paste, paste at the point
// where the context menu opened, and their enablers; a picture on the clipboard pasted as a picture
// object where new parts are inserted.
//
// Formats of the clipboard the paste tells apart, by name (TClipboard::GetFormatNames): the label's
// record "VORA Label", text, a rich-text format (TClipboard::GetRichTextFormat), the markers of this
// program's data (kMarkerFormats) and the pictures PNG, BMP, WMF and EMF. There is no OLE container:
// where an OLE object would be embedded only a picture is taken (EvOcViewPasteObject,
// voraViewParts.cpp), and linking, pasting special and inserting objects stay disabled.
#include "view/voraView.h"

#include "core/HelpUtilities.h"
#include "label/TLabel.h"
#include "platform/TClipboard.h"
#include "platform/TCommandEnabler.h"
#include "storage/voraDocument.h"

#include <algorithm>

namespace {

const QString kLabelRecordFormat = QStringLiteral("VORA Label");

bool IsMarked(const TClipboard& clipboard) {
  const QStringList names = clipboard.GetFormatNames();
  return std::any_of(std::begin(voraView::kMarkerFormats), std::end(voraView::kMarkerFormats),
                     [&names](const QString& marker) { return names.contains(marker); });
}

}  // namespace

bool voraView::CanEditNow() const { return MarginMode == 0 && CanDesign(false, false); }

// --- Cut and copy --------------------------------------------------------------------------------

void voraView::CmEditCut() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditCutId) || !CanEditNow() || !GetLabel().CanCopy())
    return;
  const TRect r0 = SelectionFrame();
  TClipboard clipboard;
  if (!GetLabel().Cut(clipboard))
    return;
  SelectionRemoved(r0);
}

void voraView::CmEditCopy() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditCopyId) || !GetLabel().CanCopy())
    return;
  TClipboard clipboard;
  GetLabel().Copy(clipboard);
}

void voraView::CeEditCut(TCommandEnabler& enabler) { enabler.Enable(CanEditNow() && GetLabel().CanCopy()); }

void voraView::CeEditCopy(TCommandEnabler& enabler) { CeEditCut(enabler); }

// --- Paste ---------------------------------------------------------------------------------------

TRect voraView::BeginPaste() {
  const TRect r0 = SelectionFrame();
  GetLabel().Unselect();
  SelectedPart = nullptr;
  return r0;
}

void voraView::EndPaste(const TRect& r0) {
  MarkModified();
  InvalidateRect(r0);
  InvalidateRect(SelectionFrame());
  State = GetLabel().GetLSelRect().IsNull() && !GetLabel().GetSelPart() ? StateSelect : StateSelected;
  EvSetCursor();
}

// Text is taken before the label's record; data marked as this program's embed nothing.
void voraView::CmEditPaste() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditPasteId) || !CanEditNow())
    return;
  TLabel& label = GetLabel();
  if (label.GetRichEdit())
    return;
  const TRect r0 = BeginPaste();
  TClipboard clipboard;
  const bool text = clipboard.HasText();
  if (text || clipboard.HasData(kLabelRecordFormat)) {
    label.Paste(clipboard, text ? TLabel::kUnicodeClipboardFormat : TLabel::kRecordClipboardFormat, nullptr, false);
  } else if (IsMarked(clipboard) || EvOcViewPasteObject(PictureOnClipboard(clipboard))) {
    Invalidate(true);
  }
  EndPaste(r0);
}

// What is pasted lands at the context point; rich text is taken first, as a rich-text object.
void voraView::CmEditPastePoint() {
  if (HelpInsteadOfCommand(GetHandle(), CmEditPasteId) || !CanEditNow())
    return;
  TLabel& label = GetLabel();
  const TRect r0 = BeginPaste();
  TClipboard clipboard;
  int format = TLabel::kRecordClipboardFormat;
  if (!clipboard.GetRichTextFormat().isEmpty())
    format = TLabel::kRichTextClipboardFormat;
  else if (clipboard.HasText())
    format = TLabel::kUnicodeClipboardFormat;
  if (format != TLabel::kRecordClipboardFormat || clipboard.HasData(kLabelRecordFormat)) {
    const TSize o = GetScrollerSize();
    const TLPoint at = label.GetScreenXY().DPtoLP(TPoint(ContextPoint.x + o.cx, ContextPoint.y + o.cy));
    label.Paste(clipboard, format, &at, false);
  } else if (EvOcViewPasteObject(PictureOnClipboard(clipboard))) {
    Invalidate(true);
  }
  EndPaste(r0);
}

void voraView::CeEditPaste(TCommandEnabler& enabler) {
  if (!CanEditNow()) {
    enabler.Enable(false);
    return;
  }
  const TClipboard clipboard;
  enabler.Enable(clipboard.HasText() || clipboard.HasData(kLabelRecordFormat) ||
                 PictureOnClipboard(clipboard) != PasteNothing);
}

void voraView::CeEditPasteLink(TCommandEnabler& enabler) { enabler.Enable(false); }

void voraView::CeEditPasteSpecial(TCommandEnabler& enabler) { enabler.Enable(false); }

void voraView::CeEditInsertObject(TCommandEnabler& enabler) { enabler.Enable(false); }

void voraView::CeEditLinks(TCommandEnabler& enabler) { enabler.Enable(false); }

void voraView::CeEditDelete(TCommandEnabler& enabler) {
  const TLabel& label = GetLabel();
  enabler.Enable((!label.GetLSelRect().IsNull() && CanEditNow()) || label.GetOnScreenEdit());
}
