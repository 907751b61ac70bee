// Creating objects with the drawing tools: each kind starts from its defaults, then goes through its
// wizard, typing on the label, the picture dialog or the user's drag that sizes it.

#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TRectangle.h"
#include "outside/image/PictureDialogs.h"
#include "platform/ByteRecord.h"
#include "platform/CodePages.h"
#include "platform/KeyState.h"
#include "platform/MessageBox.h"
#include "platform/TClipboard.h"
#include "platform/TXOwl.h"
#include "printer/TSVisor.h"
#include "text/TCurvedText.h"
#include "text/TOnScreenEdit.h"
#include "text/TVoraRichEdit.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kHebrewCharSet = 177;
constexpr int kArabicCharSet = 178;
constexpr int kTopRightAnchor = 2;
constexpr int kRightJustified = 3;
// Handles count row by row through the 3 x 3 grid from 0: the middle row ends at 5, the last one
// at 8.
constexpr int kBottomRightHandle = 8;
constexpr int kRightEdgeHandle = 5;
constexpr int32_t kNewLineHeight = 100;
// Line thicknesses taken from the driver never exceed 1 mm.
constexpr int32_t kMaxDriverThickness = 100;
// The preference bit that sends new texts through the text wizard.
constexpr std::uint32_t kTextWizardBit = 2;
constexpr int kOemRow = 10;
// The length a picture's variable takes at least: the longest file name the print dialog takes.
constexpr int kPictureNameLength = 255;
// The failure of allocating a new object.
constexpr int kNoMemory = 1001;
// The driver's capability records hold the line thicknesses in dots at these offsets.
constexpr int kFirstThickness = 12;
constexpr int kSecondThickness = 14;
// A creation step's answer that ends AddNew at once with -1, without the element check.
constexpr int kRefusedAtOnce = -2;
// The question about a new barcode larger than the label, and its answers.
constexpr int kBarcodeLargerThanLabel = 7590;
constexpr long kPlaceBarcode = 1, kRemoveBarcode = 8;

bool IsRightToLeftCharSet(int charSet) { return charSet == kHebrewCharSet || charSet == kArabicCharSet; }

// The thickness at the offset of a capability record, in label units, at most 1 mm.
int32_t DriverThickness(QByteArray record, int offset, const TXY& printer, bool horizontal) {
  // The 16-bit value needs both its bytes: offset 12 takes a record of at least 14 bytes, offset
  // 14 one of 16. A shorter record, an empty one included, gives the limit itself.
  if (record.size() < offset + 2)
    return kMaxDriverThickness;
  // The dots become label units before the comparison, as the limit is in label units.
  return std::min(printer.DPtoLP(ByteRecord(record).i16(offset), horizontal), kMaxDriverThickness);
}

// The clipboard's text in the form the clipboard format asks for: its rich-text document as it
// stands, or its plain text.
TVoraContents ClipboardText(int clipboardFormat) {
  const TClipboard clipboard;
  if (clipboardFormat == TLabel::kRichTextClipboardFormat)
    return TVoraContents(clipboard.GetNamedData(clipboard.GetRichTextFormat()));
  // A clipboard without text gives empty contents, not a failure.
  const QString text = clipboard.GetText().value_or(QString());
  if (clipboardFormat == TLabel::kUnicodeClipboardFormat)
    return TVoraContents(text);
  return TVoraContents(CodePages::toNarrow(text));
}

// A picture with a variable of its own (the variable picture tool): its file is asked for when
// printing, the file chosen when it was placed being the default. Named as the wizards name a
// prompted variable; a label read back names it after the picture.
void LinkOwnPictureVariable(TLabel& label, TGraphics& picture, const QString& file) {
  TVars& variables = label.GetVariables();
  // From Add on the variable belongs to the label's list, which FreeContents deletes; the picture
  // only refers to it.
  auto* var = new TPromptVar(&label, NewVarID(variables, 0));
  // The ID makes the name: ID 12 gives "PromptV12".
  var->SetNames("PromptV" + QByteArray::number(var->ID));
  var->InputType = InputPrompted;
  var->DefaultType = TPromptVar::kDefaultValue;
  var->DefaultValue = TVoraContents(file);
  // A chosen name of 40 characters still gets a length of 255, one of 300 gets 300, so the default
  // value fits in either case.
  var->Length = std::max<int>(kPictureNameLength, int(file.size()));
  var->Set_FormatID(0);
  variables.Add(var);
  picture.LinkVariable(var);
}

// A rich text's document has a variable of its own, named as given, as the label gives one to each
// rich text it reads without one.
void LinkOwnVariable(TLabel& label, TRTFText& rich, const QByteArray& name) {
  TVars& variables = label.GetVariables();
  auto* var = new TVar(&label, NewVarID(variables, 0));
  var->Name = var->LongName = name;
  var->InputType = InputRichText;
  var->FormatID = 0;
  variables.Add(var);
  rich.LinkVariable(var);
}

}  // namespace

void TLabel::SetOnScreenEdit(std::unique_ptr<TOnScreenEdit> editor) {
  // The old editor is destroyed while no editor is stored, so its destructor cannot meet the new
  // one through GetOnScreenEdit.
  EndOnScreenEdit();
  d->OnScreenEdit = std::move(editor);
}

// Destroying the editor is what ends the edit. With no editor open this does nothing, so callers
// need not check first.
void TLabel::EndOnScreenEdit() { d->OnScreenEdit.reset(); }

// The label takes ownership, and an editor set before is destroyed.
void TLabel::SetRichEdit(std::unique_ptr<TVoraRichEdit> editor) { d->RichEdit = std::move(editor); }

// Finds the place in label units, takes an ID and hands over to the step of the kind. The answer
// is 0 when the object was made or is being sized or typed, but also when the user cancelled; -1
// means a failure or a refused paste.
int TLabel::AddNew(int kind, TPoint& point, unsigned short flags, int clipboardFormat) {
  TLPoint at = ScreenXY.DPtoLP(point);
  // The guide lines come first, and the grid step is told which positions they took: 1 the
  // vertical, 2 the horizontal, 3 both.
  d->snapToGridAfterGuides(at, SnapToGuideLine(at), false, false);
  // A fifth of the label each way: a label of 10000 x 5000 starts a shape at 2000 x 1000.
  const TLSize defaultSize(d->Settings.LabelSizeX / 5, d->Settings.LabelSizeY / 5);
  // The ID is counted before the object exists, so each way out that makes no object has to take
  // the count back: giveUpNewObject, a cancelled picture dialog and the handlers below.
  const int id = IncObjectCount();
  int result = 0;
  try {
    switch (kind) {
    case TObject::KindText:
    case TObject::KindCurvedText: result = d->addText(kind, id, at, flags, clipboardFormat); break;
    case TObject::KindRectangle:
      // The selection is measured here because addBox clears it before the box is attached.
      result = d->addBox(id, at, (flags & kAddVariable) ? GetLSelRect(false).Size() : defaultSize, flags);
      break;
    case TObject::KindLine:
    case TObject::KindInverse: result = d->addLineOrInverse(kind, id, at, defaultSize); break;
    case TObject::KindEllipse: result = d->addEllipse(id, at, defaultSize); break;
    case TObject::KindParagraph: result = d->addParagraph(id, at); break;
    case TObject::KindRichText: result = d->addRichText(id, at, flags, clipboardFormat); break;
    case TObject::KindPicture: result = d->addPicture(id, at, flags, clipboardFormat); break;
    case TObject::KindBarcode: result = d->addBarcode(id, at, flags); break;
    default: break;  // other kinds are made elsewhere; the ID stays taken
    }
  } catch (const std::bad_alloc&) {
    // Unwinding has already deleted an object still held by its unique_ptr, so the count is what
    // remains to be taken back.
    --d->ObjectCount;
    ErrorHandler(kNoMemory, d->ParentWindow);
    result = -1;
  } catch (const TXOwl& failure) {
    --d->ObjectCount;
    // A failure that carries no code of its own is still reported, under kErrorWithoutId.
    ErrorHandler(failure.Code() ? failure.Code() : kErrorWithoutId, d->ParentWindow);
    result = -1;
  }
  // The inner code stays inside: the caller sees -1, as for a failure. Failures caught above
  // differ in that they still go through the element check below.
  if (result == kRefusedAtOnce)
    return -1;
  if (!DeskTop.bQuietAdd) {
    RecheckElements();
    ShowInfo(TLabelPrivate::updatesBarsFor(kind));
  }
  return result;
}

void TLabelPrivate::commitNewObject(TObject* object) {
  // Noted while the old selection still stands; after Unselect there would be nothing left to note
  // for undo.
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  object->SelState = TObject::Selected;
  attachNewObject(object);
}

// Takes over a released pointer. The caller must have noted and cleared the old selection already,
// since only the addition is recorded here.
void TLabelPrivate::attachNewObject(TObject* object) {
  q().AttachObject(object, false, false);
  q().RecordChange(LabelUndoRing::kChangeAdded, *object);
}

// Attaches the object in the middle of a resize, so that the user's drag gives it its size. No
// addition is recorded yet: bAddedObjectPending marks the record as still due, and
// keepOrDropNewText writes it for a new paragraph or rich text.
void TLabelPrivate::startSizing(TObject* object, int handle) {
  object->SelState = TObject::Resizing;
  object->ResizeHandle = handle;
  // The position is saved before the drag can change it.
  object->SavePosition();
  object->SetUnits();
  bAddedObjectPending = true;
  q().AttachObject(object, false, false);
}

// Opens the editor on the first selected paragraph or rich text that still carries the mark
// addParagraph or addRichText gave it. It returns after that one, also because keepOrDropNewText
// may detach the object and so change the selection this loop is walking.
void TLabelPrivate::editNewText() {
  for (TObject* object : Selection) {
    if (staysInPlace(*object) || object->GetVariable())
      continue;
    // The cast alone would also accept a class derived from TParagraph, so the kind is compared as
    // well.
    if (auto* paragraph = dynamic_cast<TParagraph*>(object);
        paragraph && object->Kind == TObject::KindParagraph && paragraph->bNewParagraph) {
      // Cleared before the editor opens, so the paragraph is treated as new only once.
      paragraph->bNewParagraph = false;
      // One pixel in from the corner, so that the double click lands inside the paragraph and not
      // on its outline.
      TPoint inside = q().ScreenXY.LPtoDP(paragraph->GetRect().TopLeft());
      inside.x += 1, inside.y += 1;
      q().DblClick(inside, false, false);
      keepOrDropNewText(*paragraph);
      return;
    }
    if (auto* rich = dynamic_cast<TRTFText*>(object); rich && object->Kind == TObject::KindRichText && rich->bNewRTF) {
      rich->bNewRTF = false;
      // Its own editor, also with Ctrl held: the double click has none for rich text.
      if (rich->EditText())
        rich->Update();
      // Named after the object, as a loaded object names its variable: the rich text made, saved
      // and opened again comes back with the same variables.
      if (!rich->Contents.IsEmpty())
        LinkOwnVariable(q(), *rich, rich->Name);
      // A text left empty was given no variable above, so dropping it leaves no unused variable
      // behind.
      keepOrDropNewText(*rich);
      return;
    }
  }
}

// A new text in which nothing was typed is taken off the label again. Any other stays, and its
// addition is recorded if startSizing left that open.
void TLabelPrivate::keepOrDropNewText(TText& text) {
  if (text.Contents.IsEmpty()) {
    // Comes before the detaching, while the object can still tell which area to repaint.
    text.Invalidate();
    q().DetachObject(&text, true);
    q().ShowInfo(true);
    return;
  }
  if (bAddedObjectPending)
    q().RecordChange(LabelUndoRing::kChangeAdded, Selection);
}

// Takes back what a creation step used up: the noted variables, the object and its ID. Only for an
// object not yet attached, as the label would otherwise keep a pointer to a deleted one.
void TLabelPrivate::giveUpNewObject(TObject* object) {
  UndoRing.DropNotedVariables();
  delete object;
  --ObjectCount;
}

// A text ends in one of three ways: pasted and attached at once, handed to the on-screen editor,
// or filled in by the text wizard and attached when that is accepted.
int TLabelPrivate::addText(int kind, int id, const TLPoint& at, unsigned short flags, int clipboardFormat) {
  const bool curved = kind == TObject::KindCurvedText;
  std::unique_ptr<TText> text = curved ? std::make_unique<TCurvedText>(&q(), id, at.x, at.y)
                                       : std::make_unique<TText>(&q(), id, at.x, at.y);
  text->RotateFlag = TObject::kFreeAngle;
  text->SetUnits();
  text->LoadDefaults();
  text->GetLimits();
  // The character set comes from the defaults, so this must follow LoadDefaults. Anchored at its
  // top right and set flush right, the text grows leftwards from the point clicked.
  if (IsRightToLeftCharSet(text->LogFont.lfCharSet)) {
    text->AnchorPoint = kTopRightAnchor;
    text->Justification = kRightJustified;
    text->bRTL = true;
  }
  if (flags & TLabel::kAddRFID)
    text->ContentsSource = TObject::kRFIDContents;
  q().EndOnScreenEdit();
  if (flags & TLabel::kAddFromClipboard) {
    text->Contents = ClipboardText(clipboardFormat);
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    // The unique_ptr is empty after release, so the plain pointer is kept for the repaint.
    TText* added = text.release();
    commitNewObject(added);
    added->Invalidate();
    return 0;
  }
  bool inPlace = DeskTop.bDefaultOSE;
  bool wizard = (DeskTop.nWizardUsage & kTextWizardBit) != 0;
  // Ctrl reverses the preference for this one text. With the wizard preferred it switches the
  // wizard off and bDefaultOSE decides; otherwise it swaps typing on the label for the wizard, or
  // the wizard for typing.
  if (KeyState::IsCtrlHeld()) {
    if (wizard)
      wizard = false;
    else
      inPlace = !inPlace;
  }
  // A curved text is typed in its wizard: the on-screen editor writes along a straight line.
  if (!text->ContentsMask.isEmpty() || (flags & TLabel::kAddRFID) || curved)
    inPlace = false;
  // Whatever does not qualify here goes to the wizard below, even where the wizard preference is
  // off.
  if (inPlace && !(flags & TLabel::kAddVariable) && !wizard) {
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    // The text is not attached here: the editor receives it, and the ID stays taken.
    TText* typed = text.release();
    q().SetOnScreenEdit(std::make_unique<TOnScreenEdit>(&q(), typed, oseDesign, true));
    return 0;
  }
  bool fontChanged = false;
  if (CurrentLabelDialogs().TextWizard(*text, flags & TLabel::kAddVariable, fontChanged) != LabelDialogs::kOk) {
    giveUpNewObject(text.release());
    return 0;
  }
  // Noted and unselected only once the wizard is accepted, so cancelling leaves the user's
  // selection as it was.
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  text->GetLimits();
  text->SetupSizes(false);
  text->Update();
  text->SelState = TObject::Selected;
  attachNewObject(text.release());
  q().UpdateUnknownValues(nullptr, true, true);
  return 0;
}

// A box is finished in its wizard when Ctrl is held, attached at once when it frames the
// selection, or else sized by a drag from its bottom right handle.
int TLabelPrivate::addBox(int id, const TLPoint& at, const TLSize& size, unsigned short flags) {
  auto box = std::make_unique<TRectangle>(&q(), id, at.x, at.y, size.cx, size.cy, false, false, false);
  box->GetLimits();
  box->RotateFlag = TObject::kAllQuarters;
  const QByteArray record = Supervisor->GetBox();
  box->ThicknessX = DriverThickness(record, kFirstThickness, q().PrinterXY, true);
  box->ThicknessY = DriverThickness(record, kSecondThickness, q().PrinterXY, false);
  box->RoundThickness = box->ThicknessX;
  // Follows the driver's thicknesses, so that a stored default can replace them.
  box->LoadDefaults();
  // Opposite sides must not overlap, so the width has to hold ThicknessY twice and the height
  // ThicknessX twice. With ThicknessX 30 and ThicknessY 50, a box 80 wide is under 100 and is set
  // to 100 x 60, both sides at their minimum.
  if (box->W() < 2 * box->ThicknessY || box->H() < 2 * box->ThicknessX) {
    box->SetNewRect(TLSize(2 * box->ThicknessY, 2 * box->ThicknessX));
    box->GetLimits();
    box->Update();
  }
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  if (KeyState::IsCtrlHeld() && !bCreating)
    return addShapeInWizard(std::move(box));
  if (flags & TLabel::kAddVariable) {
    // Set after LoadDefaults, which could otherwise replace them. The size came from the
    // selection, so the box needs no drag and is attached directly.
    box->ThicknessX = q().PrinterXY.DPtoLP(1, true);
    box->ThicknessY = q().PrinterXY.DPtoLP(1, false);
    attachNewObject(box.release());
    return 0;
  }
  startSizing(box.release(), kBottomRightHandle);
  return 0;
}

// One class serves both shapes, told apart by the constructor's flags. A line is dragged by its
// right edge, which changes its length and not its height; an inverse area is dragged by its
// corner.
int TLabelPrivate::addLineOrInverse(int kind, int id, const TLPoint& at, const TLSize& size) {
  const bool line = kind == TObject::KindLine;
  auto shape = std::make_unique<TRectangle>(&q(), id, at.x, at.y, size.cx, line ? kNewLineHeight : size.cy, line,
                                            !line, false);
  shape->GetLimits();
  shape->RotateFlag = TObject::kAllQuarters;
  shape->RoundThickness = DriverThickness(Supervisor->GetLine(), kFirstThickness, q().PrinterXY, true);
  shape->LoadDefaults();
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  startSizing(shape.release(), line ? kRightEdgeHandle : kBottomRightHandle);
  return 0;
}

int TLabelPrivate::addEllipse(int id, const TLPoint& at, const TLSize& size) {
  // The shorter side is used both ways, so the shape starts as a circle: 2000 x 1000 becomes 1000
  // x 1000.
  const int32_t side = std::min(size.cx, size.cy);
  auto ellipse = std::make_unique<TRectangle>(&q(), id, at.x, at.y, side, side, false, false, true);
  ellipse->GetLimits();
  ellipse->RotateFlag = TObject::kAllQuarters;
  ellipse->RoundThickness = DriverThickness(Supervisor->GetEllipse(), kFirstThickness, q().PrinterXY, true);
  ellipse->LoadDefaults();
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  if (KeyState::IsCtrlHeld())
    return addShapeInWizard(std::move(ellipse));
  startSizing(ellipse.release(), kBottomRightHandle);
  return 0;
}

// Finishes a box or ellipse in its wizard instead of by a drag. Both callers have noted and
// cleared the selection before, so on acceptance only the addition is left to record.
int TLabelPrivate::addShapeInWizard(std::unique_ptr<TRectangle> shape) {
  shape->SetUnits();
  LabelDialogs& dialogs = CurrentLabelDialogs();
  const int answer = shape->Kind == TObject::KindEllipse ? dialogs.EllipseWizard(*shape, false)
                                                             : dialogs.RectWizard(*shape, false);
  if (answer != LabelDialogs::kOk) {
    giveUpNewObject(shape.release());
    return 0;
  }
  shape->SelState = TObject::Selected;
  shape->Update();
  attachNewObject(shape.release());
  return 0;
}

// A paragraph is first sized by the drag and typed afterwards: bNewParagraph tells editNewText to
// open the editor on it.
int TLabelPrivate::addParagraph(int id, const TLPoint& at) {
  auto paragraph = std::make_unique<TParagraph>(&q(), id, at.x, at.y);
  paragraph->RotateFlag = TObject::kFreeAngle;
  paragraph->SetUnits();
  paragraph->LoadDefaults();
  paragraph->GetLimits();
  if (IsRightToLeftCharSet(paragraph->LogFont.lfCharSet)) {
    paragraph->AnchorPoint = kTopRightAnchor;
    paragraph->Justification = kRightJustified;
    paragraph->bRTL = true;
  }
  q().EndOnScreenEdit();
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  paragraph->GetLimits();
  paragraph->bNewParagraph = true;
  paragraph->Update();
  startSizing(paragraph.release(), kBottomRightHandle);
  q().UpdateUnknownValues(nullptr, true, true);
  return 0;
}

int TLabelPrivate::addRichText(int id, const TLPoint& at, unsigned short flags, int clipboardFormat) {
  auto rich = std::make_unique<TRTFText>(&q(), id, at.x, at.y);
  rich->RotateFlag = TObject::kFreeAngle;
  rich->SetUnits();
  rich->LoadDefaults();
  rich->GetLimits();
  if (IsRightToLeftCharSet(rich->LogFont.lfCharSet)) {
    rich->AnchorPoint = kTopRightAnchor;
    rich->Justification = kRightJustified;
  }
  q().EndOnScreenEdit();
  // A typed rich text is sized by the drag first, and bNewRTF makes editNewText open its editor
  // later. A pasted one has its contents already and skips both.
  if (!(flags & TLabel::kAddFromClipboard)) {
    q().RecordChange(LabelUndoRing::kNoteSelection);
    q().Unselect();
    rich->GetLimits();
    rich->bNewRTF = true;
    rich->Update();
    startSizing(rich.release(), kBottomRightHandle);
    return 0;
  }
  const TVoraContents pasted = ClipboardText(clipboardFormat);
  // 4096 passes, 4097 is refused with a beep. Nothing has been noted or unselected by then, so the
  // selection is untouched.
  if (pasted.Length() > TLabel::kMaxPastedRichText) {
    MessageBeep(MB_OK);
    giveUpNewObject(rich.release());
    return kRefusedAtOnce;
  }
  // With no drag to size it, pasted text gets the label's full width and half its height: on a
  // label of 10000 x 6000 that is 10000 x 3000.
  rich->Rect = TLRect(rich->Rect.TopLeft(), TLSize(Settings.LabelSizeX, Settings.LabelSizeY / 2));
  rich->Contents = pasted;
  // Pasted text does not carry bNewRTF, so editNewText, which links the variable of a typed one,
  // passes it by; it is linked here instead.
  LinkOwnVariable(q(), *rich, NewNumberedVarName(Variables, QByteArrayLiteral("RTF")));
  rich->GetLimits();
  rich->Update();
  TRTFText* added = rich.release();
  commitNewObject(added);
  added->Invalidate();
  return 0;
}

// The picture comes from the clipboard, the clip-art gallery or a file dialog. It is built before
// the selection is touched in the last two cases, so a file that fails leaves the selection alone.
int TLabelPrivate::addPicture(int id, const TLPoint& at, unsigned short flags, int clipboardFormat) {
  if (flags & TLabel::kAddFromClipboard) {
    TClipboard clipboard;
    auto picture = std::make_unique<TGraphics>(&q(), id, at.x, at.y, clipboard, clipboardFormat);
    q().RecordChange(LabelUndoRing::kNoteSelection);
    q().Unselect();
    picture->GetLimits();
    picture->Update();
    picture->SelState = TObject::Selected;
    picture->SetUnits();
    attachNewObject(picture.release());
    return 0;
  }
  const bool clipArt = flags & TLabel::kAddClipArt;
  QString chosen;
  const int picked = clipArt ? vdibl4OpenClipart(ParentWindow, chosen, kOemRow, DeskTop.GetLanguageId())
                             : vdibl4Open(ParentWindow, chosen, DeskTop.sLastGraphicsDir, kOemRow, DeskTop.GetLanguageId(), 0);
  // No object exists yet, so only the count is taken back.
  if (!picked) {
    --ObjectCount;
    return 0;
  }
  // Only the file dialog moves the remembered folder; a choice in the gallery leaves it alone.
  if (!clipArt)
    DeskTop.sLastGraphicsDir = QFileInfo(chosen).absolutePath();
  auto picture = std::make_unique<TGraphics>(&q(), id, at.x, at.y, chosen);
  if (!clipArt && picture->ConstructError) {
    // The picture has let go of the name it could not take: the message names the chosen file.
    ErrorHandler(picture->ConstructError, ParentWindow, nullptr, CodePages::toNarrow(chosen).constData());
    giveUpNewObject(picture.release());
    return 0;
  }
  // A picture that took its file still carries the chosen name. This also catches clip art that
  // failed, whose ConstructError the test above passes over.
  if (picture->FileName.GetWide() != chosen) {
    ErrorHandler(kPictureNotTaken, ParentWindow);
    giveUpNewObject(picture.release());
    return 0;
  }
  picture->LoadDefaults();
  if (flags & TLabel::kAddVariable)
    LinkOwnPictureVariable(q(), *picture, chosen);
  q().RecordChange(LabelUndoRing::kNoteSelection);
  q().Unselect();
  picture->GetLimits();
  // Replaces the rectangle of an oversized picture, so it must come before Update.
  fitNewPicture(*picture, at);
  picture->Update();
  // Clip art is selected in any case, a picture from a file only when the add is not a quiet one.
  if (clipArt || !DeskTop.bQuietAdd)
    picture->SelState = TObject::Selected;
  picture->SetUnits();
  attachNewObject(picture.release());
  if (flags & TLabel::kAddVariable)
    q().UpdateUnknownValues(nullptr, true, true);
  return 0;
}

// Leaves a picture that fits the page at its natural size. A larger one is scaled to the label
// with its proportions kept, then moved according to the point clicked.
void TLabelPrivate::fitNewPicture(TGraphics& picture, const TLPoint& at) {
  const TLSize natural = q().PrinterXY.DPtoLP(picture.PixelSize);
  int32_t w = natural.cx;
  int32_t h = natural.cy;
  // Each side is held against both page sides, so the picture fits either way round. On a page of
  // 10000 x 15000 a picture of 12000 x 8000 is scaled, since 12000 exceeds 10000.
  if (w <= Settings.PageSizeX && h <= Settings.PageSizeX && w <= Settings.PageSizeY && h <= Settings.PageSizeY)
    return;
  // An odd number of quarter turns swaps the sides as they appear on the label, and the
  // proportions below need the turned ones.
  if (picture.GetRotation90() % 2 == 1)
    std::swap(w, h);
  const int32_t lw = Settings.LabelSizeX;
  const int32_t lh = Settings.LabelSizeY;
  // One and two dots in label units, the margins that hold the scaled picture off the label's
  // edges.
  const int32_t px = q().CurrentXY->DPtoLP(1, true);
  const int32_t py = q().CurrentXY->DPtoLP(1, false);
  const int32_t p2x = q().CurrentXY->DPtoLP(2, true);
  const int32_t p2y = q().CurrentXY->DPtoLP(2, false);
  // Full label width with the height in proportion, or full height with the width in proportion,
  // whichever fits; centred across the other axis.
  const auto widthFirst = [&](TLPoint& topLeft, TLPoint& far) {
    // Worked in double, as the product can pass the 32-bit range: 50000 x 50000 already does. On a
    // label of 10000 x 6000, a picture of 20000 x 10000 gets a height of 5000 and a top of 500.
    const int32_t height = static_cast<int32_t>(double(lw) * h / w);
    topLeft = TLPoint(px, (lh - height) / 2);
    far = TLPoint(lw - p2x, topLeft.y + height);
  };
  const auto heightFirst = [&](TLPoint& topLeft, TLPoint& far) {
    const int32_t width = static_cast<int32_t>(double(lh) * w / h);
    topLeft = TLPoint((lw - width) / 2, py);
    far = TLPoint(topLeft.x + width, lh - p2y);
  };
  TLPoint topLeft;
  TLPoint far;
  if (h < w) {
    // On that label a picture of 20000 x 15000 would become 7500 high at full width, more than
    // 6000. The height then leads: the width is 8000 and the left edge 1000.
    if (static_cast<int32_t>(double(lw) * h / w) > lh)
      heightFirst(topLeft, far);
    else
      widthFirst(topLeft, far);
  } else {
    // The same test for tall or square pictures: 10000 x 20000 at the full height of 6000 is 3000
    // wide, which fits, so the height leads.
    if (static_cast<int32_t>(double(lh) * w / h) > lw)
      widthFirst(topLeft, far);
    else
      heightFirst(topLeft, far);
  }
  const TLPoint centre = TLPoint(lw, lh) / 2 - TLSize(far / 2);
  const TLSize shift = at - centre;
  // Both corners move by the same shift, so the size worked out above is kept.
  picture.Rect = TLRect(topLeft + shift, far + shift);
}

// A barcode is not sized by a drag: it is filled in by the wizard, fitted to the label and
// attached, or given up at either step.
int TLabelPrivate::addBarcode(int id, const TLPoint& at, unsigned short flags) {
  auto barcode = std::make_unique<TBarcode>(&q(), id, at.x, at.y);
  barcode->RotateFlag = TObject::kAllQuarters;
  barcode->SetUnits();
  if (flags & TLabel::kAddRFID)
    barcode->ContentsSource = TObject::kRFIDContents;
  barcode->LoadDefaults();
  q().RecordChange(LabelUndoRing::kNoteSelection);
  // The wizard may change variables other objects show (a prefix on a shared field): undoing the
  // barcode gives them back.
  UndoRing.NoteVariables();
  q().Unselect();
  if (CurrentLabelDialogs().BarcodeWizard(*barcode, flags & TLabel::kAddVariable, false) != LabelDialogs::kOk) {
    giveUpNewObject(barcode.release());
    return 0;
  }
  // The wizard may have changed the barcode's data, so the flags set at the start give way to
  // those the data carry.
  barcode->RotateFlag = barcode->BarcodeData.DataRotateFlag;
  barcode->ResizeFlag = barcode->BarcodeData.DataResizeFlag;
  barcode->Update();
  // Follows Update, so that the fit is judged on the barcode as the wizard left it.
  if (!fitNewBarcode(*barcode, at)) {
    giveUpNewObject(barcode.release());
    return 0;
  }
  barcode->SelState = TObject::Selected;
  TBarcode* added = barcode.release();
  attachNewObject(added);
  TVar* var = added->GetVariable();
  // In data view a prompted variable takes the value it now shows as its default; with a default
  // type of 0 its default is emptied instead.
  if (bDataView && var && var->InputType == InputPrompted)
    var->DefaultValue = var->Get_DefType() != 0 ? var->CurrentValue : TVoraContents();
  q().UpdateUnknownValues(nullptr, true, true);
  return 0;
}

// A new barcode larger than the label from the point clicked takes a narrower module; one that is
// larger even so stays only when the user says so.
bool TLabelPrivate::fitNewBarcode(TBarcode& barcode, const TLPoint& at) {
  const TLRect label = q().GetLabelRect();
  // From a point on or past the right or bottom edge no room is left to fit into, so the barcode
  // is accepted as it is. Otherwise the room runs to the far edges: from (7000, 1000) on a label
  // ending at (10000, 5000) it is 3000 x 4000.
  if (at.x >= label.right || at.y >= label.bottom || barcode.FitInto(TLSize(label.right - at.x, label.bottom - at.y)))
    return true;
  // Starts as removal, so the barcode stays only if the question comes back with kPlaceBarcode.
  long answer = kRemoveBarcode;
  ErrorHandler(kBarcodeLargerThanLabel, ParentWindow, &answer);
  return answer == kPlaceBarcode;
}

bool TLabel::GetCreationFlag() const { return d->bCreating; }

void TLabel::SetCreationFlag(bool on) { d->bCreating = on; }

// True from startSizing on, while the addition of the object being sized is not yet recorded.
bool TLabel::IsAddedObjectPending() const { return d->bAddedObjectPending; }


// Null when nothing is being edited. The label keeps ownership, so the pointer must not be held
// across SetOnScreenEdit, EndOnScreenEdit or an AddNew of a text, paragraph or rich text, which
// end the edit.
TOnScreenEdit* TLabel::GetOnScreenEdit() const { return d->OnScreenEdit.get(); }

// Null when none is set; the pointer is valid until the next SetRichEdit replaces the editor.
TVoraRichEdit* TLabel::GetRichEdit() const { return d->RichEdit.get(); }
