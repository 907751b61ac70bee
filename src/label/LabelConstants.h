#pragma once
// The label's named values: the codes of the messages it reports, the flags and modes its members
// take, the clipboard formats of a paste, the kinds of printer elements and the driver parameters of
// the cutter. The label is built on them, so callers name each as TLabel::kX; the members that take
// or report one are described in TLabel.h.

#include "platform/Geometry.h"

struct LabelConstants {
  // The label file version this program writes.
  static constexpr int kCurrentVersion = 29;
  // LoadVars: variables were renamed.
  static constexpr int kVariablesRenamed = 9034;

  // --- Creating objects (AddNew) -------------------------------------------------------------------
  // AddNew flags: kAddVariable opens the text or barcode wizard on the variable contents, gives a
  // picture a variable of its own (the file chosen its default), and makes a box around the
  // selection with one printer dot lines and no wizard; kAddFromClipboard takes a
  // text, rich text or picture from the clipboard; kAddClipArt picks the picture in the clip-art
  // gallery; kAddRFID binds a text or barcode to the label's RFID tag.
  static constexpr unsigned short kAddVariable = 1;
  static constexpr unsigned short kAddFromClipboard = 2;
  static constexpr unsigned short kAddClipArt = 4;
  static constexpr unsigned short kAddRFID = 8;
  // The longest rich text a paste turns into a new object.
  static constexpr int kMaxPastedRichText = 4096;

  // --- Editing commands (Delete, the wizards of DblClick) --------------------------------------------
  // Delete refuses a selection whose variables feed a function (kFeedsFunction), and one with
  // objects anchored to it, which it selects (kAnchoredObjects with a detail of "Objects=" and
  // their names, and the text "Name=" and the object's).
  static constexpr int kFeedsFunction = 1294;
  static constexpr int kAnchoredObjects = 1596;
  // A wizard that cannot be built: the message, and the text of the language module it shows.
  static constexpr int kWizardNotBuilt = 32761;
  static constexpr int kWizardNotBuiltText = 97000;

  // --- Arranging the selection (Align) ---------------------------------------------------------------
  // Align flags: the vertical modes in the low nibble, the horizontal ones in the next; each
  // nibble is one mode. Without kAlignToLabel the selection is aligned within itself (or with the
  // rectangle of the selection before it was added to), and spread over its own rectangle.
  static constexpr unsigned kAlignTop = 0x1;
  static constexpr unsigned kAlignVCentre = 0x2;
  static constexpr unsigned kAlignBottom = 0x4;
  static constexpr unsigned kSpreadVertically = 0x8;
  static constexpr unsigned kAlignLeft = 0x10;
  static constexpr unsigned kAlignHCentre = 0x20;
  static constexpr unsigned kAlignRight = 0x40;
  static constexpr unsigned kSpreadHorizontally = 0x80;
  static constexpr unsigned kAlignToLabel = 0x1000;

  // --- OLE objects (RescanOleObjects) ------------------------------------------------------------------
  // What the parts are rescanned after: loading, an insert or paste, a cut.
  static constexpr int kRescanLoaded = 0;
  static constexpr int kRescanInserted = 1;
  static constexpr int kRescanCut = 2;

  // --- Objects fed through a concatenation (GetInternalExportElementType) ----------------------------
  // How such an object goes to the printer: kPrinterClockElement when the input is the printer's
  // clock, kPrinterIncrementedElement at the first one the printer counts itself, else
  // kNotExportedElement.
  static constexpr int kNotExportedElement = 0;
  static constexpr int kPrinterClockElement = 1;
  static constexpr int kPrinterIncrementedElement = 2;

  // --- Printer binding (ChangePrinter) -------------------------------------------------------------
  // Messages: no default printer while the label's printer is in error; objects that cannot be laid
  // out for the printer; the errors that parts of the label collected while adapting to it; the
  // printer device context cannot be made.
  static constexpr int kNoDefaultPrinter = 1011;
  static constexpr int kObjectsUnfit = 1179;
  static constexpr int kPrinterChangeErrors = 5510;
  static constexpr int kPrinterDCFailed = 15023;
  // Room of the printer-change error list, ids and texts each.
  static constexpr int kMaxPrinterChangeErrors = 10;
  // One-shot custom-size requests that the next ChangePrinter consumes: the old paper was a custom
  // size and the new one a standard form; the reverse, with sheet layout; both custom sizes.
  static constexpr int kCustomToStandard = 0;
  static constexpr int kStandardToCustom = 1;
  static constexpr int kCustomToCustom = 2;
  // The name of the marker line a new label gets with the preference "CreateLineMarker".
  static constexpr const char* kMarkerLineName = "Marker Line";

  // --- Printer selection and cutter settings (SetPrinterA, the batch cut settings) -------------------
  // Messages of SetPrinterA: the printer is listed but unusable; it is not listed ("PrinterName="
  // and the name go along).
  static constexpr int kPrinterUnusable = 1587;
  static constexpr int kPrinterNotListed = 1612;
  // Driver parameters of the cutter: its kind (1 or 2 for a cutter), the cut count, cut at the end
  // and the cut override.
  static constexpr int kCutterKind = 219;
  static constexpr int kCutCount = 306;
  static constexpr int kCutAtEnd = 307;
  static constexpr int kCutOverride = 382;
  // Message of the printer binding on load: the printer's list entry is unusable.
  static constexpr int kPrinterEntryUnusable = 1203;

  // --- Selection and hit testing (SelectAll, GetAction) ----------------------------------------------
  // Every kind of object.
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

  // --- Moving, resizing and snapping (PrepareForResize, SnapToGuideLine) -----------------------------
  // The points of a keyboard resize: every selected object by its right edge or its bottom edge.
  static constexpr TPoint kKeyboardWidth{-1, -1};
  static constexpr TPoint kKeyboardHeight{-2, -2};
  // What a snap to the guide lines took: the vertical position, the horizontal one (3 both).
  static constexpr int kSnappedVertical = 1;
  static constexpr int kSnappedHorizontal = 2;

  // --- Clipboard (Copy, Paste) ---------------------------------------------------------------------
  // Pasting failed; a paste refused after its detail, a function of the same name that does not
  // match.
  static constexpr int kPasteFailed = 1118;
  static constexpr int kFunctionConflict = 1119;
  static constexpr int kPasteRefused = 1124;
  // Pasted objects joined from variables neither the label nor the paste has keep the value they
  // showed as fixed text; the detail names them.
  static constexpr int kPastedAsFixed = 1125;
  static constexpr int kPastedFixedObjects = 1126;
  // The clipboard format of the label's own record.
  static constexpr const char* kClipboardFormat = "VORA Label";
  // Clipboard formats a paste can be asked for: the record, text (ANSI or Unicode) and the
  // clipboard's rich text (TClipboard::GetRichTextFormat, a registered format).
  static constexpr int kRecordClipboardFormat = 0;
  static constexpr int kTextClipboardFormat = 1;
  static constexpr int kUnicodeClipboardFormat = 13;
  static constexpr int kRichTextClipboardFormat = 0xC000;

  // --- Label files (Load) ----------------------------------------------------------------------------
  // Messages: the file is of a newer format than this program reads; its label level is newer
  // (a warning: the load goes on); a linked background picture file is missing.
  static constexpr int kFileTooNew = 1160;
  static constexpr int kNewerLabelLevel = 5502;
  static constexpr int kBgPictureMissing = 1064;
  // The background picture object's ID.
  static constexpr int kBgPictureID = 9876;

  // --- Element checks (RecheckElements, CalculateLabelSize, AreObjectsCompatibleWith) ----------------
  // The re-check's error text of an object outside the label (language module), the question when
  // a variable-size label grows past the printer's page (answer 8 stops the print), and the refusal
  // of an incompatible variable.
  static constexpr int kOutsideLabelText = 7575;
  static constexpr int kLabelTooLong = 1594;
  static constexpr int kStopAnswer = 8;
  static constexpr int kIncompatibleVariable = 1051;

  // --- Previews (GetPreviewDib, SavePreview) -------------------------------------------------------
  // The largest side of a preview a client asks for (its bitmap stays within 64 MiB), and the side
  // of the small preview record of label files.
  static constexpr int kMaxPreviewSide = 4096;
  static constexpr int kPreviewSize = 100;
};
