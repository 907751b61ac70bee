// Creating objects with the drawing tools: each kind starts from its defaults, then goes through its
// wizard, typing on the label, the picture dialog or the user's drag that sizes it.

#include "label/TLabel.h"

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
#include "variables/TVar.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr int kHebrewCharSet = 177;
constexpr int kArabicCharSet = 178;
constexpr int kTopRightAnchor = 2;
constexpr int kRightJustified = 3;
constexpr int kBottomRightHandle = 8;
constexpr int kRightEdgeHandle = 5;
constexpr int32_t kNewLineHeight = 100;
// Line thicknesses taken from the driver never exceed 1 mm.
constexpr int32_t kMaxDriverThickness = 100;
// The preference bit that sends new texts through the text wizard.
constexpr std::uint32_t kTextWizardBit = 2;
constexpr int kOemRow = 10;
// The failure of allocating a new object.
constexpr int kNoMemory = 1001;
// The driver's capability records hold the line thicknesses in dots at these offsets.
constexpr int kFirstThickness = 12;
constexpr int kSecondThickness = 14;
// A creation step's answer that ends AddNew at once with -1, without the element check.
constexpr int kRefusedAtOnce = -2;

bool IsRightToLeftCharSet(int charSet) { return charSet == kHebrewCharSet || charSet == kArabicCharSet; }

// The thickness at the offset of a capability record, in label units, at most 1 mm.
int32_t DriverThickness(QByteArray record, int offset, const TXY& printer, bool horizontal) {
  if (record.size() < offset + 2)
    return kMaxDriverThickness;
  return std::min(printer.DPtoLP(ByteRecord(record).i16(offset), horizontal), kMaxDriverThickness);
}

// The clipboard's text in the form the clipboard format asks for: its rich-text document as it
// stands, or its plain text.
TVoraContents ClipboardText(int clipboardFormat) {
  const TClipboard clipboard;
  if (clipboardFormat == TLabel::kRichTextClipboardFormat)
    return TVoraContents(clipboard.GetNamedData(clipboard.GetRichTextFormat()));
  const QString text = clipboard.GetText().value_or(QString());
  if (clipboardFormat == TLabel::kUnicodeClipboardFormat)
    return TVoraContents(text);
  return TVoraContents(CodePages::toNarrow(text));
}

}  // namespace

void TLabel::SetOnScreenEdit(std::unique_ptr<TOnScreenEdit> editor) {
  EndOnScreenEdit();
  OnScreenEdit = std::move(editor);
}

void TLabel::EndOnScreenEdit() { OnScreenEdit.reset(); }

void TLabel::SetRichEdit(std::unique_ptr<TVoraRichEdit> editor) { RichEdit = std::move(editor); }

int TLabel::AddNew(int kind, TPoint& point, unsigned short flags, int clipboardFormat) {
  TLPoint at = ScreenXY.DPtoLP(point);
  snapToGridAfterGuides(at, SnapToGuideLine(at), false, false);
  const TLSize defaultSize(Settings.LabelSizeX / 5, Settings.LabelSizeY / 5);
  const int id = IncObjectCount();
  int result = 0;
  try {
    switch (kind) {
    case TObject::KindText:
    case TObject::KindCurvedText: result = addText(kind, id, at, flags, clipboardFormat); break;
    case TObject::KindRectangle:
      result = addBox(id, at, (flags & kAddVariable) ? GetLSelRect(false).Size() : defaultSize, flags);
      break;
    case TObject::KindLine:
    case TObject::KindInverse: result = addLineOrInverse(kind, id, at, defaultSize); break;
    case TObject::KindEllipse: result = addEllipse(id, at, defaultSize); break;
    case TObject::KindParagraph: result = addParagraph(id, at); break;
    case TObject::KindRichText: result = addRichText(id, at, flags, clipboardFormat); break;
    case TObject::KindPicture: result = addPicture(id, at, flags, clipboardFormat); break;
    case TObject::KindBarcode: result = addBarcode(id, at, flags); break;
    default: break;  // other kinds are made elsewhere; the ID stays taken
    }
  } catch (const std::bad_alloc&) {
    --ObjectCount;
    ErrorHandler(kNoMemory, ParentWindow);
    result = -1;
  } catch (const TXOwl& failure) {
    --ObjectCount;
    ErrorHandler(failure.Code() ? failure.Code() : kErrorWithoutId, ParentWindow);
    result = -1;
  }
  if (result == kRefusedAtOnce)
    return -1;
  if (!DeskTop.bQuietAdd) {
    RecheckElements();
    ShowInfo(updatesBarsFor(kind));
  }
  return result;
}

void TLabel::commitNewObject(TObject* object) {
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  object->SelState = TObject::Selected;
  attachNewObject(object);
}

void TLabel::attachNewObject(TObject* object) {
  AttachObject(object, false, false);
  RecordChange(LabelUndoRing::kChangeAdded, *object);
}

void TLabel::startSizing(TObject* object, int handle) {
  object->SelState = TObject::Resizing;
  object->ResizeHandle = handle;
  object->SavePosition();
  object->SetUnits();
  bAddedObjectPending = true;
  AttachObject(object, false, false);
}

void TLabel::editNewText() {
  for (TObject* object : Selection) {
    if (staysInPlace(*object) || object->GetVariable())
      continue;
    if (auto* paragraph = dynamic_cast<TParagraph*>(object);
        paragraph && object->Kind == TObject::KindParagraph && paragraph->bNewParagraph) {
      paragraph->bNewParagraph = false;
      TPoint inside = ScreenXY.LPtoDP(paragraph->GetRect().TopLeft());
      inside.x += 1, inside.y += 1;
      DblClick(inside, false, false);
      keepOrDropNewText(*paragraph);
      return;
    }
    if (auto* rich = dynamic_cast<TRTFText*>(object); rich && object->Kind == TObject::KindRichText && rich->bNewRTF) {
      rich->bNewRTF = false;
      // Its own editor, also with Ctrl held: the double click has none for rich text.
      if (rich->EditText())
        rich->Update();
      keepOrDropNewText(*rich);
      return;
    }
  }
}

void TLabel::keepOrDropNewText(TText& text) {
  if (text.Contents.IsEmpty()) {
    text.Invalidate();
    DetachObject(&text, true);
    ShowInfo(true);
    return;
  }
  if (bAddedObjectPending)
    RecordChange(LabelUndoRing::kChangeAdded, Selection);
}

void TLabel::giveUpNewObject(TObject* object) {
  delete object;
  --ObjectCount;
}

int TLabel::addText(int kind, int id, const TLPoint& at, unsigned short flags, int clipboardFormat) {
  const bool curved = kind == TObject::KindCurvedText;
  std::unique_ptr<TText> text = curved ? std::make_unique<TCurvedText>(this, id, at.x, at.y)
                                       : std::make_unique<TText>(this, id, at.x, at.y);
  text->RotateFlag = TObject::kFreeAngle;
  text->SetUnits();
  text->LoadDefaults();
  text->GetLimits();
  if (IsRightToLeftCharSet(text->LogFont.lfCharSet)) {
    text->AnchorPoint = kTopRightAnchor;
    text->Justification = kRightJustified;
    text->bRTL = true;
  }
  if (flags & kAddRFID)
    text->ContentsSource = TObject::kRFIDContents;
  EndOnScreenEdit();
  if (flags & kAddFromClipboard) {
    text->Contents = ClipboardText(clipboardFormat);
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    TText* added = text.release();
    commitNewObject(added);
    added->Invalidate();
    return 0;
  }
  bool inPlace = DeskTop.bDefaultOSE;
  bool wizard = (DeskTop.nWizardUsage & kTextWizardBit) != 0;
  if (KeyState::IsCtrlHeld()) {
    if (wizard)
      wizard = false;
    else
      inPlace = !inPlace;
  }
  // A curved text is typed in its wizard: the on-screen editor writes along a straight line.
  if (!text->ContentsMask.isEmpty() || (flags & kAddRFID) || curved)
    inPlace = false;
  if (inPlace && !(flags & kAddVariable) && !wizard) {
    text->GetLimits();
    text->SetupSizes(false);
    text->Update();
    TText* typed = text.release();
    SetOnScreenEdit(std::make_unique<TOnScreenEdit>(this, typed, oseDesign, true));
    return 0;
  }
  bool fontChanged = false;
  if (CurrentLabelDialogs().TextWizard(*text, flags & kAddVariable, fontChanged) != LabelDialogs::kOk) {
    giveUpNewObject(text.release());
    return 0;
  }
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  text->GetLimits();
  text->SetupSizes(false);
  text->Update();
  text->SelState = TObject::Selected;
  attachNewObject(text.release());
  UpdateUnknownValues(nullptr, true, true);
  return 0;
}

int TLabel::addBox(int id, const TLPoint& at, const TLSize& size, unsigned short flags) {
  auto box = std::make_unique<TRectangle>(this, id, at.x, at.y, size.cx, size.cy, false, false, false);
  box->GetLimits();
  box->RotateFlag = TObject::kAllQuarters;
  const QByteArray record = Supervisor->GetBox();
  box->ThicknessX = DriverThickness(record, kFirstThickness, PrinterXY, true);
  box->ThicknessY = DriverThickness(record, kSecondThickness, PrinterXY, false);
  box->RoundThickness = box->ThicknessX;
  box->LoadDefaults();
  if (box->W() < 2 * box->ThicknessY || box->H() < 2 * box->ThicknessX) {
    box->SetNewRect(TLSize(2 * box->ThicknessY, 2 * box->ThicknessX));
    box->GetLimits();
    box->Update();
  }
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  if (KeyState::IsCtrlHeld() && !bCreating)
    return addShapeInWizard(std::move(box));
  if (flags & kAddVariable) {
    box->ThicknessX = PrinterXY.DPtoLP(1, true);
    box->ThicknessY = PrinterXY.DPtoLP(1, false);
    attachNewObject(box.release());
    return 0;
  }
  startSizing(box.release(), kBottomRightHandle);
  return 0;
}

int TLabel::addLineOrInverse(int kind, int id, const TLPoint& at, const TLSize& size) {
  const bool line = kind == TObject::KindLine;
  auto shape = std::make_unique<TRectangle>(this, id, at.x, at.y, size.cx, line ? kNewLineHeight : size.cy, line,
                                            !line, false);
  shape->GetLimits();
  shape->RotateFlag = TObject::kAllQuarters;
  shape->RoundThickness = DriverThickness(Supervisor->GetLine(), kFirstThickness, PrinterXY, true);
  shape->LoadDefaults();
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  startSizing(shape.release(), line ? kRightEdgeHandle : kBottomRightHandle);
  return 0;
}

int TLabel::addEllipse(int id, const TLPoint& at, const TLSize& size) {
  const int32_t side = std::min(size.cx, size.cy);
  auto ellipse = std::make_unique<TRectangle>(this, id, at.x, at.y, side, side, false, false, true);
  ellipse->GetLimits();
  ellipse->RotateFlag = TObject::kAllQuarters;
  ellipse->RoundThickness = DriverThickness(Supervisor->GetEllipse(), kFirstThickness, PrinterXY, true);
  ellipse->LoadDefaults();
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  if (KeyState::IsCtrlHeld())
    return addShapeInWizard(std::move(ellipse));
  startSizing(ellipse.release(), kBottomRightHandle);
  return 0;
}

int TLabel::addShapeInWizard(std::unique_ptr<TRectangle> shape) {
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

int TLabel::addParagraph(int id, const TLPoint& at) {
  auto paragraph = std::make_unique<TParagraph>(this, id, at.x, at.y);
  paragraph->RotateFlag = TObject::kFreeAngle;
  paragraph->SetUnits();
  paragraph->LoadDefaults();
  paragraph->GetLimits();
  if (IsRightToLeftCharSet(paragraph->LogFont.lfCharSet)) {
    paragraph->AnchorPoint = kTopRightAnchor;
    paragraph->Justification = kRightJustified;
    paragraph->bRTL = true;
  }
  EndOnScreenEdit();
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  paragraph->GetLimits();
  paragraph->bNewParagraph = true;
  paragraph->Update();
  startSizing(paragraph.release(), kBottomRightHandle);
  UpdateUnknownValues(nullptr, true, true);
  return 0;
}

int TLabel::addRichText(int id, const TLPoint& at, unsigned short flags, int clipboardFormat) {
  auto rich = std::make_unique<TRTFText>(this, id, at.x, at.y);
  rich->RotateFlag = TObject::kFreeAngle;
  rich->SetUnits();
  rich->LoadDefaults();
  rich->GetLimits();
  if (IsRightToLeftCharSet(rich->LogFont.lfCharSet)) {
    rich->AnchorPoint = kTopRightAnchor;
    rich->Justification = kRightJustified;
  }
  EndOnScreenEdit();
  if (!(flags & kAddFromClipboard)) {
    RecordChange(LabelUndoRing::kNoteSelection);
    Unselect();
    rich->GetLimits();
    rich->bNewRTF = true;
    rich->Update();
    startSizing(rich.release(), kBottomRightHandle);
    return 0;
  }
  const TVoraContents pasted = ClipboardText(clipboardFormat);
  if (pasted.Length() > kMaxPastedRichText) {
    MessageBeep(MB_OK);
    giveUpNewObject(rich.release());
    return kRefusedAtOnce;
  }
  rich->Rect = TLRect(rich->Rect.TopLeft(), TLSize(Settings.LabelSizeX, Settings.LabelSizeY / 2));
  rich->Contents = pasted;
  auto* var = new TVar(this, NewVarID(Variables, 0));
  var->Name = var->LongName = NewNumberedVarName(Variables, QByteArrayLiteral("RTF"));
  var->InputType = InputRichText;
  var->FormatID = 0;
  Variables.Add(var);
  rich->LinkVariable(var);
  rich->GetLimits();
  rich->Update();
  TRTFText* added = rich.release();
  commitNewObject(added);
  added->Invalidate();
  return 0;
}

int TLabel::addPicture(int id, const TLPoint& at, unsigned short flags, int clipboardFormat) {
  if (flags & kAddFromClipboard) {
    TClipboard clipboard;
    auto picture = std::make_unique<TGraphics>(this, id, at.x, at.y, clipboard, clipboardFormat);
    RecordChange(LabelUndoRing::kNoteSelection);
    Unselect();
    picture->GetLimits();
    picture->Update();
    picture->SelState = TObject::Selected;
    picture->SetUnits();
    attachNewObject(picture.release());
    return 0;
  }
  const bool clipArt = flags & kAddClipArt;
  QString chosen;
  const int picked = clipArt ? vdibl4OpenClipart(ParentWindow, chosen, kOemRow, DeskTop.GetLanguageId())
                             : vdibl4Open(ParentWindow, chosen, DeskTop.sLastGraphicsDir, kOemRow, DeskTop.GetLanguageId(), 0);
  if (!picked) {
    --ObjectCount;
    return 0;
  }
  if (!clipArt)
    DeskTop.sLastGraphicsDir = QFileInfo(chosen).absolutePath();
  auto picture = std::make_unique<TGraphics>(this, id, at.x, at.y, chosen);
  if (!clipArt && picture->ConstructError) {
    ErrorHandler(picture->ConstructError, ParentWindow);
    giveUpNewObject(picture.release());
    return 0;
  }
  if (picture->FileName.GetWide() != chosen) {
    ErrorHandler(kPictureNotTaken, ParentWindow);
    giveUpNewObject(picture.release());
    return 0;
  }
  picture->LoadDefaults();
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  picture->GetLimits();
  fitNewPicture(*picture, at);
  picture->Update();
  if (clipArt || !DeskTop.bQuietAdd)
    picture->SelState = TObject::Selected;
  picture->SetUnits();
  attachNewObject(picture.release());
  return 0;
}

void TLabel::fitNewPicture(TGraphics& picture, const TLPoint& at) {
  const TLSize natural = PrinterXY.DPtoLP(picture.PixelSize);
  int32_t w = natural.cx;
  int32_t h = natural.cy;
  if (w <= Settings.PageSizeX && h <= Settings.PageSizeX && w <= Settings.PageSizeY && h <= Settings.PageSizeY)
    return;
  if (picture.GetRotation90() % 2 == 1)
    std::swap(w, h);
  const int32_t lw = Settings.LabelSizeX;
  const int32_t lh = Settings.LabelSizeY;
  const int32_t px = CurrentXY->DPtoLP(1, true);
  const int32_t py = CurrentXY->DPtoLP(1, false);
  const int32_t p2x = CurrentXY->DPtoLP(2, true);
  const int32_t p2y = CurrentXY->DPtoLP(2, false);
  // Full label width with the height in proportion, or full height with the width in proportion,
  // whichever fits; centred across the other axis.
  const auto widthFirst = [&](TLPoint& topLeft, TLPoint& far) {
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
    if (static_cast<int32_t>(double(lw) * h / w) > lh)
      heightFirst(topLeft, far);
    else
      widthFirst(topLeft, far);
  } else {
    if (static_cast<int32_t>(double(lh) * w / h) > lw)
      widthFirst(topLeft, far);
    else
      heightFirst(topLeft, far);
  }
  const TLPoint centre = TLPoint(lw, lh) / 2 - TLSize(far / 2);
  const TLSize shift = at - centre;
  picture.Rect = TLRect(topLeft + shift, far + shift);
}

int TLabel::addBarcode(int id, const TLPoint& at, unsigned short flags) {
  auto barcode = std::make_unique<TBarcode>(this, id, at.x, at.y);
  barcode->RotateFlag = TObject::kAllQuarters;
  barcode->SetUnits();
  if (flags & kAddRFID)
    barcode->ContentsSource = TObject::kRFIDContents;
  barcode->LoadDefaults();
  RecordChange(LabelUndoRing::kNoteSelection);
  Unselect();
  if (CurrentLabelDialogs().BarcodeWizard(*barcode, flags & kAddVariable, false) != LabelDialogs::kOk) {
    giveUpNewObject(barcode.release());
    return 0;
  }
  barcode->RotateFlag = barcode->BarcodeData.DataRotateFlag;
  barcode->ResizeFlag = barcode->BarcodeData.DataResizeFlag;
  barcode->Update();
  barcode->SelState = TObject::Selected;
  TBarcode* added = barcode.release();
  attachNewObject(added);
  TVar* var = added->GetVariable();
  if (bDataView && var && var->InputType == InputPrompted)
    var->DefaultValue = var->Get_DefType() != 0 ? var->CurrentValue : TVoraContents();
  UpdateUnknownValues(nullptr, true, true);
  return 0;
}
