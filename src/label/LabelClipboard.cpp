// Copying, cutting, pasting and dragging objects together with the variables and functions they
// depend on, in the label's clipboard record "VORA Label" (docs/label-body.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TExtVoraError.h"
#include "database/TVoraDatabase.h"
#include "functions/TEan128Operator.h"
#include "functions/TEuroOperator.h"
#include "functions/TOperator.h"
#include "functions/TSeekOperator.h"
#include "label/ClipboardResolution.h"
#include "label/LabelContents.h"
#include "label/PackedStreams.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "outside/barcode/TBarcodeData.h"
#include "platform/TBitmap.h"
#include "platform/TClipboard.h"
#include "platform/TDib.h"
#include "platform/TMemoryDC.h"
#include "platform/TMetaFilePict.h"
#include "platform/TSvgDC.h"
#include "printer/TSVisor.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kRecordFormat = QString::fromLatin1(TLabel::kClipboardFormat);
// A paste without a point lands 2 mm right and down of the copied place.
constexpr int32_t kPasteStep = 200;
constexpr double kInchesPerCentimetre = 0.3937007874;
// The increment type of a counter the printer may count itself.
constexpr int kPrinterCountedIncrement = 1;

bool IsComputed(const TVar& var) {
  const int type = var.GetStoredInputType();
  return type == InputFunctionOutput || type == InputDatabaseField || type == InputRichText;
}

TLRect UnionOf(const std::vector<TObject*>& objects) {
  TLRect area = objects.front()->GetRect();
  for (const TObject* object : objects)
    area |= object->GetRect();
  return area;
}

// The function of the list that computes the variable.
TOperator* ProducerIn(const TOperators& list, const TVar* var) {
  for (TOperator* op : list)
    for (const TVar* output : op->OutputVars)
      if (output == var)
        return op;
  return nullptr;
}

bool HasVarNamed(const TVars& list, const QByteArray& name) {
  return std::any_of(list.begin(), list.end(), [&](const TVar* var) { return var->LongName == name; });
}

void AddVarToList(TVar* var, TVars& list) {
  if (!FindVar(list, var->ID))
    list.Add(var);
}

void AddOpToList(TOperator* op, TOperators& list) {
  if (!FindOp(list, op->ID))
    list.Add(op);
}

// The prefix of the name a new output variable takes, by its input type and its function's kind.
QByteArray OutputPrefix(const TVar& var, const TOperator& op) {
  switch (var.GetStoredInputType()) {
  case InputRichText: return "CP__";
  case InputFunctionOutput:
    if (op.Kind == OperatorCurrency)
      return "EuroV";
    return op.IsConcatenate() ? "ConcV" : "EanV ";
  default: return "V ";
  }
}

QByteArray NewFunctionName(const TOperator& op) {
  const char* stem = op.Kind == OperatorCurrency ? "Euro " : op.IsConcatenate() ? "Conc " : "Ean ";
  return stem + QByteArray::number(op.ID);
}

// Where a function names one of its output variables by name, the name follows the variable.
void RenameReferences(TOperator& op, const QByteArray& from, const QByteArray& to) {
  if (auto* euro = dynamic_cast<TEuroOperator*>(&op)) {
    for (TEuroVar& target : euro->Targets)
      if (target.VarName == from)
        target.VarName = to;
  } else if (auto* gs1 = dynamic_cast<TEan128Operator*>(&op)) {
    for (QByteArray* name : {&gs1->OutGenName, &gs1->OutHumanName})
      if (*name == from)
        *name = to;
  }
}

bool NamesAmong(const TVars& names, const TVars& list) {
  return std::all_of(names.begin(), names.end(), [&](const TVar* var) { return HasVarNamed(list, var->LongName); });
}

QByteArray DatabaseName(const TOperator& op) {
  const auto* lookup = dynamic_cast<const TSeekOperator*>(&op);
  return lookup && lookup->Database ? lookup->Database->Name : QByteArray();
}

// The detail that keeps a pasted function from standing for the label's function of its name: 0
// when it does.
int Mismatch(const TOperator& pasted, const TOperator& own) {
  if (pasted.Kind != own.Kind || pasted.InputVars.GetItemsInContainer() != own.InputVars.GetItemsInContainer() ||
      pasted.OutputVars.GetItemsInContainer() != own.OutputVars.GetItemsInContainer() ||
      !NamesAmong(own.InputVars, pasted.InputVars) || !NamesAmong(own.OutputVars, pasted.OutputVars))
    return TLabel::kFunctionConflict;
  if (own.IsLookup() && DatabaseName(own) != DatabaseName(pasted))
    return TLabelPrivate::kDatabaseConflict;
  return 0;
}

// Whether an object of the list shows an output of the function.
bool IsPastable(const TOperator* op, const std::vector<TObject*>& objects) {
  return std::any_of(objects.begin(), objects.end(), [&](const TObject* object) {
    const TVar* var = object->GetVariable();
    return var && std::find(op->OutputVars.begin(), op->OutputVars.end(), var) != op->OutputVars.end();
  });
}

// The detail of a pasted variable that cannot stand for the label's one of its name.
TVoraContents VariableDetail(const TVar& pasted, const TVar& own) {
  const auto described = [](const TVar& var) {
    return "source " + QByteArray::number(var.InputType) + ", length " + QByteArray::number(var.Length);
  };
  return TVoraContents("Variable=" + pasted.LongName + "\r\nPasted=" + described(pasted) +
                       "\r\nLabel=" + described(own));
}

// What a text or barcode shows; nothing for other objects.
std::optional<TVoraContents> ShownContents(const TObject& object) {
  if (const auto* text = dynamic_cast<const TText*>(&object); text && object.Kind == TObject::KindText)
    return text->Contents;
  if (const auto* barcode = dynamic_cast<const TBarcode*>(&object))
    return barcode->Contents;
  return std::nullopt;
}

// Text or a picture that another program put on the clipboard becomes a new object, made as the
// drawing tools make one from the clipboard, at the point or at the label's corner.
bool AddFromClipboard(TLabel& label, int kind, const TLPoint* point, int format) {
  TPoint at = point ? label.GetScreenXY().LPtoDP(*point) : TPoint(0, 0);
  const size_t before = label.GetObjects().size();
  label.AddNew(kind, at, TLabel::kAddFromClipboard, format);
  return label.GetObjects().size() > before;
}

bool PasteAsNewObject(TLabel& label, const TClipboard& clipboard, const TLPoint* point) {
  const bool text = !clipboard.GetText().value_or(QString()).isEmpty();
  if (!text && !clipboard.HasDib() && !clipboard.HasMetaFile() && !clipboard.HasEnhMetaFile())
    return false;
  return AddFromClipboard(label, text ? TObject::KindText : TObject::KindPicture, point,
                          text ? TLabel::kUnicodeClipboardFormat : TGraphics::kAnyFormat);
}

// A pasted text or barcode keeps its printer-side counter while the printer has one left for it;
// counters numbers the objects of the paste that the printer counts so far, plus one.
void TakePrinterCounter(TLabel& label, TObject& object, int& counters) {
  const TVar* var = object.GetVariable();
  const bool element = object.Kind == TObject::KindText || object.Kind == TObject::KindBarcode;
  if (element && var && var->IncrementType == kPrinterCountedIncrement) {
    object.GetLimits();
    const bool counts = label.GetSupervisor().CanHWIncrement(label, object, *var, false, true, counters);
    // The reason of a refusal is not the paste's to report.
    ExtVoraError.Done();
    if (counts) {
      ++counters;
      return;
    }
  }
  object.bPrinterVariable = false;
  if (auto* barcode = dynamic_cast<TBarcode*>(&object))
    barcode->BarcodeData.PrintFlags &= ~TBarcodeData::kPrinterSuppliesValue;
}

}  // namespace

// The lists of one copy or paste and the steps over them. A paste owns what it read until the
// merge hands it to the label; what is left is deleted with the transfer.
class ClipboardTransfer {
public:
  explicit ClipboardTransfer(TLabel& label) : Label(label), Vars(&label), Ops(&label), GivenVars(&label), GivenOps(&label) {}
  ~ClipboardTransfer() {
    Label.d->PasteVariables = nullptr;
    FreeContents(Objects, Ops, Vars);
  }
  ClipboardTransfer(const ClipboardTransfer&) = delete;
  ClipboardTransfer& operator=(const ClipboardTransfer&) = delete;

  // --- Copy ---
  QByteArray WriteRecord(const TLRect& area);
  void PutPictures(TClipboard& clipboard, const TLRect& area);
  // --- Paste ---
  bool Paste(const QByteArray& bytes, const TLPoint* point, bool keepPosition);

private:
  void collectVariable(TVar* var, TVars& vars, TOperators& ops) const;
  void paintSelection(TClipboard& clipboard, const TLRect& area, bool asVector);
  void readRecord(const QByteArray& bytes, const TLPoint* point, bool keepPosition);
  void givePrompts();
  void place(TObject& object, const TLSize& offset);
  // The paste's steps: deciding what joins the label (false after queuing an error), then joining it.
  bool CheckClipboardElements();
  void fixConcatenationsWithoutInputs();
  void tellFixedObjects();
  bool checkFunctions();
  void makeNew(TOperator& op);
  bool checkVariables();
  bool usedByObjects(const TVar* var) const;
  TVar* variableInUse(const QByteArray& name) const;
  void MergeClipboardElements();
  void takeBackPrompts();
  void showValues(const std::vector<TObject*>& objects);
  void newVarID(TVar& var);

  TLabel& Label;
  // Paste: owned until merged.
  std::vector<TObject*> Objects;
  TVars Vars;
  TOperators Ops;
  // The IDs given in this paste.
  TVars GivenVars;
  TOperators GivenOps;
  // The prompted variables made for fixed texts and barcodes, taken back when the paste is refused.
  std::vector<TVar*> Prompts;
  // The objects of a concatenation that could not be joined, which now show fixed text.
  std::vector<TObject*> FixedObjects;
};

// --- Copy ------------------------------------------------------------------------------------------

void ClipboardTransfer::collectVariable(TVar* var, TVars& vars, TOperators& ops) const {
  if (!IsComputed(*var)) {
    AddVarToList(var, vars);
    return;
  }
  TOperator* op = ProducerIn(Label.d->Operators, var);
  if (!op)
    return;
  for (TVar* output : op->OutputVars)
    AddVarToList(output, vars);
  AddOpToList(op, ops);
  for (TVar* input : op->InputVars)
    if (!FindVar(vars, input->ID))
      collectVariable(input, vars, ops);
}

// The record holds the objects relative to the corner of the selection; an object placed relative
// to the label's border or to another object goes with a plain anchor.
QByteArray ClipboardTransfer::WriteRecord(const TLRect& area) {
  const std::vector<TObject*> selection = Label.d->Selection;
  TVars vars(&Label);
  TOperators ops(&Label);
  std::vector<std::unique_ptr<TObjectAnchor>> anchors;
  for (TObject* object : selection) {
    if (TVar* var = object->GetVariable())
      collectVariable(var, vars, ops);
    object->Rect = object->Rect - TLSize(area.left, area.top);
    object->SetUnits();
    auto kept = std::make_unique<TObjectAnchor>(&Label, object);
    *kept = object->Anchor;
    if (object->Anchor.IsPositionRelative())
      object->Anchor = TObjectAnchor(&Label, object);
    anchors.push_back(std::move(kept));
  }
  PackedStreams record;
  TIO& io = record.Writer();
  io.Write(static_cast<long>(area.left), nullptr);
  io.Write(static_cast<long>(area.top), nullptr);
  Label.SaveVars(vars, io, true);
  Label.SaveOperators(ops, io, true);
  Label.SaveObjects(selection, io, true);
  ClipboardResolution::Write(io, Label);
  for (size_t i = 0; i < selection.size(); ++i) {
    selection[i]->Rect = selection[i]->Rect + TLSize(area.left, area.top);
    selection[i]->Anchor = *anchors[i];
    selection[i]->SetUnits();
  }
  return record.Bytes();
}

// Beside the record: a single picture's own metafile or raster picture; else the selection as the
// printer would draw it, in SVG for one object (where a vector picture serves) and in PNG and BMP.
void ClipboardTransfer::PutPictures(TClipboard& clipboard, const TLRect& area) {
  const std::vector<TObject*>& selection = Label.d->Selection;
  const auto* picture = selection.size() == 1 && selection.front()->Kind == TObject::KindPicture
                            ? dynamic_cast<const TGraphics*>(selection.front())
                            : nullptr;
  if (picture && picture->ImageType == TGraphics::MetaFileImage && picture->pMetaFile) {
    clipboard.SetMetaFile(TMetaFilePict::FromBits(picture->pMetaFile->Bits()));
    return;
  }
  if (picture && picture->pDib) {
    clipboard.SetDib(*picture->pDib);
    return;
  }
  paintSelection(clipboard, area, selection.size() == 1 && !picture);
}

// The selection drawn with its corner at the picture's origin.
void ClipboardTransfer::paintSelection(TClipboard& clipboard, const TLRect& area, bool asVector) {
  TXY& printer = Label.GetPrinterXY();
  TXY& current = Label.GetCurrentXY();
  const bool preview = Label.GetPreviewFlag();
  const TPoint offset = Label.GetPrnOffset();
  Label.SetCurrentXY(printer);
  Label.SetPreviewFlag(true);
  const TPoint corner = printer.LPtoDP(TLPoint(-area.left, -area.top));
  Label.SetPrnOffset(TPoint(corner.x + offset.x, corner.y + offset.y));
  const TSize size = printer.LPtoDP(area.Size());
  const QSize pixels(std::max(size.cx, 1), std::max(size.cy, 1));
  const TLRect clip(0, 0, area.Width(), area.Height());
  if (asVector) {
    TSvgDC svg(pixels, Label.GetResX(), Label.GetResY(), kRecordFormat);
    Label.PaintAllObjects(svg, clip);
    if (const QByteArray picture = svg.Close(); !picture.isEmpty())
      clipboard.SetSvg(picture);
  }
  TBitmap bitmap(pixels.width(), pixels.height(), 32);
  TMemoryDC dc(bitmap, Label.GetResX(), Label.GetResY());
  dc.FillRect(TRect(0, 0, pixels.width(), pixels.height()), TBrush(TColor::White));
  Label.PaintAllObjects(dc, clip);
  QImage image = dc.RasterImage()->copy();
  image.setDotsPerMeterX(static_cast<int>(Label.GetResX() * 100 * kInchesPerCentimetre));
  image.setDotsPerMeterY(static_cast<int>(Label.GetResY() * 100 * kInchesPerCentimetre));
  clipboard.SetDib(TDib::FromImage(image));
  Label.SetPrnOffset(offset);
  Label.SetPreviewFlag(preview);
  Label.SetCurrentXY(current);
}

bool TLabel::CanCopy() const {
  if (d->Selection.size() == 1)
    return true;
  return !d->Selection.empty() &&
         std::none_of(d->Selection.begin(), d->Selection.end(), [](const TObject* o) { return o->Kind == TObject::KindOle; });
}

bool TLabel::Copy(TClipboard& clipboard) {
  if (d->Selection.empty())
    return false;
  d->bCopying = true;
  bool copied = true;
  try {
    ClipboardTransfer transfer(*this);
    const TLRect area = UnionOf(d->Selection);
    const QByteArray record = transfer.WriteRecord(area);
    if (d->bDragging) {
      TLabelPrivate::DragBuffer = record;
      d->bDragging = false;
    } else {
      clipboard.Empty();
      clipboard.SetData(kRecordFormat, record);
      transfer.PutPictures(clipboard, area);
      clipboard.Close();
    }
  } catch (const std::exception& error) {
    WriteLog("Copying failed: %s\r\n", error.what());
    ErrorHandler(TLabelPrivate::kCopyFailed, d->ParentWindow);
    copied = false;
  }
  d->bCopying = false;
  return copied;
}

bool TLabel::Cut(TClipboard& clipboard) {
  if (!Copy(clipboard))
    return false;
  std::vector<TObject*> selection = d->Selection;
  std::erase_if(selection, [](const TObject* object) { return object->bLocked; });
  RecordChange(LabelUndoRing::kNoteSelection);
  RecordChange(LabelUndoRing::kChangeDeleted, selection);
  for (TObject* object : selection)
    DetachObject(object, true);
  RecheckElements();
  return true;
}

void TLabel::PrepareForDrop() {
  d->bDragging = true;
  TClipboard unused;
  Copy(unused);
}

bool TLabel::Drop(const TLPoint& point) {
  const QByteArray record = std::exchange(TLabelPrivate::DragBuffer, QByteArray());
  d->bDragging = false;
  Unselect();
  return ClipboardTransfer(*this).Paste(record, &point, false);
}

bool TLabel::Paste(TClipboard& clipboard, const TLPoint* point, bool keepPosition) {
  // New objects take what they show from the system's clipboard.
  if (!clipboard.HasData(kRecordFormat) && clipboard.IsSystem())
    return PasteAsNewObject(*this, clipboard, point);
  return ClipboardTransfer(*this).Paste(clipboard.GetData(kRecordFormat), point, keepPosition);
}

bool TLabel::Paste(TClipboard& clipboard, int format, const TLPoint* point, bool keepPosition) {
  const bool text = format == kTextClipboardFormat || format == kUnicodeClipboardFormat;
  if (!text && format != kRichTextClipboardFormat)
    return ClipboardTransfer(*this).Paste(clipboard.GetData(kRecordFormat), point, keepPosition);
  return AddFromClipboard(*this, text ? TObject::KindText : TObject::KindRichText, point, format);
}

// --- Paste -----------------------------------------------------------------------------------------

bool ClipboardTransfer::Paste(const QByteArray& bytes, const TLPoint* point, bool keepPosition) {
  if (bytes.isEmpty())
    return false;
  Label.RecordChange(LabelUndoRing::kNoteSelection);
  bool pasted = false;
  try {
    readRecord(bytes, point, keepPosition);
    for (TOperator* op : Ops)
      op->PrepareForPaste();
    if (CheckClipboardElements()) {
      std::vector<TObject*> objects = Objects;
      MergeClipboardElements();
      showValues(objects);
      Label.RecordChange(LabelUndoRing::kChangeAdded, objects);
      pasted = true;
      tellFixedObjects();
    } else {
      takeBackPrompts();
      ErrorHandler(TLabel::kPasteRefused, Label.d->ParentWindow);
    }
    for (TOperator* op : Label.d->Operators)
      op->AfterPaste();
  } catch (const std::exception& error) {
    WriteLog("Pasting failed: %s\r\n", error.what());
    takeBackPrompts();
    ErrorHandler(TLabel::kPasteFailed, Label.d->ParentWindow);
  }
  Label.RecheckElements();
  return pasted;
}

void ClipboardTransfer::readRecord(const QByteArray& bytes, const TLPoint* point, bool keepPosition) {
  std::optional<PackedStreams> record = PackedStreams::FromBytes(bytes);
  if (!record)
    throw TIOError("the clipboard holds no label record");
  TIO& io = record->Reader();
  long x = 0;
  long y = 0;
  io.Read(x);
  io.Read(y);
  if (!WithinAnyLabel(x) || !WithinAnyLabel(y))
    throw TIOError("the record's corner lies beyond any label");
  TLPoint at(static_cast<int32_t>(x), static_cast<int32_t>(y));
  if (point)
    at = *point;
  else if (!keepPosition)
    at = TLPoint(at.x + kPasteStep, at.y + kPasteStep);
  if (!Label.LoadVars(Vars, io, true))
    throw TIOError("the record's variables are damaged");
  Label.LoadOperators(Ops, io, true, &Vars);
  // The objects' records name the variables of the record: while they are read the label answers
  // with those.
  Label.d->PasteVariables = &Vars;
  std::vector<std::unique_ptr<TObject>> objects;
  const bool complete = Label.LoadObjects(io, &objects);
  Label.d->PasteVariables = nullptr;
  for (auto& object : objects)
    Objects.push_back(object.release());
  if (!complete)
    throw TIOError("the record's objects are damaged");
  const std::optional<TSize> source = ClipboardResolution::Read(io);
  const bool otherPrinter = source && (source->cx != Label.GetResX() || source->cy != Label.GetResY());
  givePrompts();
  int counters = 1;
  for (TObject* object : Objects) {
    if (otherPrinter)
      ClipboardResolution::AdaptToPrinter(*object, *source);
    TakePrinterCounter(Label, *object, counters);
    place(*object, TLSize(at.x, at.y));
  }
}

// A fixed text or barcode takes a prompted variable with its contents as fixed value, which the
// user can then find among the label's variables.
void ClipboardTransfer::givePrompts() {
  for (TObject* object : Objects) {
    if (object->GetVariable() || object->GetSecondVariable())
      continue;
    const std::optional<TVoraContents> contents = ShownContents(*object);
    if (!contents)
      continue;
    TPromptVar* var =
        TPromptVar::MakeFixedValue(&Label, NewVarID(Label.d->Variables, Vars, 0), object->Name, *contents).release();
    Label.d->Variables.Add(var);
    object->SetSecondVariable(var);
    Prompts.push_back(var);
  }
}

void ClipboardTransfer::place(TObject& object, const TLSize& offset) {
  object.PageNumber = Label.GetCurrentPage();
  object.Side = Label.GetCurrentSide();
  object.Rect = object.Rect + offset;
  object.GetLimits();
  if (auto* text = dynamic_cast<TText*>(&object);
      text && (object.Kind == TObject::KindText || object.Kind == TObject::KindParagraph))
    text->SetupSizes(false);
  object.SetRes();
  object.Update();
  auto* picture = dynamic_cast<TGraphics*>(&object);
  if (!picture || !picture->GetVariable())
    return;
  // The value names a file: it is looked for only in the picture folders.
  TVoraContents value;
  picture->GetVariable()->GetUnknownValue(value, false, false);
  picture->FileName = value;
  try {
    picture->CreateFromFile(true);
  } catch (const TXOwl&) {
    // The picture shows its placeholder.
  }
  picture->GetLimits();
  picture->Update();
  picture->SetUnits();
}

void ClipboardTransfer::takeBackPrompts() {
  for (TObject* object : Objects)
    if (std::find(Prompts.begin(), Prompts.end(), object->GetSecondVariable()) != Prompts.end())
      object->SetSecondVariable(nullptr);
  for (TVar* var : Prompts) {
    Label.d->Variables.Detach(*var);
    delete var;
  }
  Prompts.clear();
}

// The objects that now show fixed text are named to the user by the names they took.
void ClipboardTransfer::tellFixedObjects() {
  if (FixedObjects.empty())
    return;
  QByteArrayList names;
  for (const TObject* object : FixedObjects)
    names << object->Name;
  ExtVoraError.AddError(TLabel::kPastedFixedObjects, TVoraContents(names.join(", ")));
  ErrorHandler(TLabel::kPastedAsFixed, Label.d->ParentWindow);
}

// --- Deciding the merge --------------------------------------------------------------------------

bool ClipboardTransfer::CheckClipboardElements() {
  fixConcatenationsWithoutInputs();
  if (!checkFunctions() || !checkVariables())
    return false;
  for (TObject* object : Objects) {
    object->ID = Label.IncObjectCount();
    TVar* var = object->GetVariable();
    if (var && var->ID == 0)
      object->LinkVariable(FindVar(Label.d->Variables, var->LongName, -1));
  }
  return true;
}

// A concatenation joins the variables of the label and those of the objects pasted with it. One
// whose inputs are neither cannot be joined: its objects keep the value they showed as fixed text,
// and the user is told.
void ClipboardTransfer::fixConcatenationsWithoutInputs() {
  const auto available = [this](const TVar* input) {
    const bool pastedWith = std::any_of(Objects.begin(), Objects.end(), [input](const TObject* object) {
      return object->GetVariable() == input || object->GetSecondVariable() == input;
    });
    return pastedWith || FindVar(Label.d->Variables, input->LongName, -1);
  };
  for (TObject* object : Objects) {
    TOperator* op = object->GetVariable() ? ProducerIn(Ops, object->GetVariable()) : nullptr;
    if (!op || !op->IsConcatenate())
      continue;
    if (std::all_of(op->InputVars.begin(), op->InputVars.end(), available))
      continue;
    const std::vector<TVar*> outputs(op->OutputVars.begin(), op->OutputVars.end());
    for (TObject* user : Objects)
      if (std::find(outputs.begin(), outputs.end(), user->GetVariable()) != outputs.end()) {
        const std::optional<TVoraContents> shown = ShownContents(*user);
        user->SetFixed();
        if (shown)
          user->SetCurrentValue(*shown, -1, -1);
        FixedObjects.push_back(user);
      }
    op->ClearInputVars();
    Ops.Detach(op);
    delete op;
    for (TVar* output : outputs) {
      Vars.Detach(*output);
      delete output;
    }
  }
}

bool ClipboardTransfer::checkFunctions() {
  for (TOperator* op : Ops) {
    TOperator* own = FindOp(Label.d->Operators, op->Name, -1);
    // A function no pasted object shows stands for the label's function of its name; one without
    // such a function in the label comes as a new one.
    if (own && (own->IsLookup() || !IsPastable(op, Objects))) {
      if (const int error = Mismatch(*op, *own)) {
        ExtVoraError.AddError(error, TVoraContents("Function=" + op->Name));
        return false;
      }
      op->ID = 0;
      for (TVar* output : op->OutputVars)
        output->ID = 0;
      continue;
    }
    makeNew(*op);
  }
  return true;
}

void ClipboardTransfer::makeNew(TOperator& op) {
  op.ID = NewOpID(Label.d->Operators, GivenOps);
  GivenOps.Add(&op);
  op.Name = NewFunctionName(op);
  for (TVar* output : op.OutputVars) {
    const QByteArray old = output->LongName;
    newVarID(*output);
    if (output->GetStoredInputType() == InputDatabaseField)
      continue;
    output->LongName = OutputPrefix(*output, op) + QByteArray::number(output->ID);
    RenameReferences(op, old, output->LongName);
  }
}

void ClipboardTransfer::newVarID(TVar& var) {
  var.ID = NewVarID(Label.d->Variables, GivenVars, 0);
  GivenVars.Add(&var);
}

bool ClipboardTransfer::usedByObjects(const TVar* var) const {
  if (std::any_of(Objects.begin(), Objects.end(), [&](const TObject* o) { return o->GetVariable() == var; }))
    return true;
  return std::any_of(Ops.begin(), Ops.end(), [&](const TOperator* op) {
    return op->Kind == OperatorCurrency && std::find(op->InputVars.begin(), op->InputVars.end(), var) != op->InputVars.end();
  });
}

// The label's variable of the name: the one its objects or functions use, where a wizard left an
// older one of the same name behind for its undo.
TVar* ClipboardTransfer::variableInUse(const QByteArray& name) const {
  TVar* first = nullptr;
  for (TVar* var : Label.d->Variables) {
    if (var->LongName != name)
      continue;
    if (var->UseCount > 0 || !var->DependantOperators.IsEmpty())
      return var;
    if (!first)
      first = var;
  }
  return first;
}

bool ClipboardTransfer::checkVariables() {
  for (TVar* var : Vars) {
    if (IsComputed(*var)) {
      // The variable a pasted rich text made for itself while it was read holds a number counted
      // in the record alone: it takes one the label does not use yet.
      if (var->GetStoredInputType() == InputRichText && !ProducerIn(Ops, var))
        newVarID(*var);
      continue;
    }
    TVar* own = variableInUse(var->LongName);
    if (!own || usedByObjects(var)) {
      newVarID(*var);
      continue;
    }
    int error = 0;
    if (var->InputType != own->InputType || var->Length != own->Length)
      error = TLabelPrivate::kVariableConflict;
    else if (!var->Format)
      error = TLabelPrivate::kVariableWithoutFormat;
    if (error) {
      ExtVoraError.AddError(error, VariableDetail(*var, *own));
      return false;
    }
    var->ID = 0;
  }
  return true;
}

// --- Joining the label -------------------------------------------------------------------------------

// The pasted objects become the selection, on top of the drawing order in the order they had; new
// variables and functions join the label, and the functions take the label's variables by name.
void ClipboardTransfer::MergeClipboardElements() {
  Label.Unselect();
  const auto indexed = Label.d->indexNames();
  std::stable_sort(Objects.begin(), Objects.end(), [](const TObject* a, const TObject* b) { return a->ZOrder < b->ZOrder; });
  std::vector<TGroup*> groups;
  for (TObject* object : Objects)
    if (auto* group = dynamic_cast<TGroup*>(object))
      groups.push_back(group);
  for (TObject* object : Objects) {
    const QByteArray old = object->Name;
    object->AssignNewName(old, true);
    for (TGroup* group : groups)
      group->RenameMember(old, object->Name);
    if (auto* picture = dynamic_cast<TGraphics*>(object))
      picture->CheckForObjectNameChange(true);
    object->SelState = TObject::Selected;
    object->ZOrder = -1;
    Label.AttachObject(object);
    TVar* var = object->GetVariable();
    if (var && var->GetStoredInputType() != InputDatabaseField) {
      if (TOperator* op = ProducerIn(Ops, var))
        RenameReferences(*op, var->LongName, object->Name);
      var->LongName = object->Name;
    }
    TVar* second = object->GetSecondVariable();
    if (second && second->GetStoredInputType() != InputDatabaseField)
      second->LongName = object->Name;
  }
  Objects.clear();
  Label.RebuildGroups();
  for (TVar* var : std::vector<TVar*>(Vars.begin(), Vars.end())) {
    if (var->ID == 0)
      continue;
    Vars.Detach(*var);
    Label.d->Variables.Add(var);
  }
  for (TOperator* op : std::vector<TOperator*>(Ops.begin(), Ops.end())) {
    if (op->ID == 0)
      continue;
    Ops.Detach(op);
    Label.d->Operators.Add(op);
    const std::vector<TVar*> inputs(op->InputVars.begin(), op->InputVars.end());
    op->ClearInputVars();
    for (const TVar* input : inputs)
      if (TVar* own = FindVar(Label.d->Variables, input->LongName, -1))
        op->AddInputVar(own);
  }
  Prompts.clear();
}

// The objects show the design-time values of the variables they now take; a rich text keeps the
// document it was copied with.
void ClipboardTransfer::showValues(const std::vector<TObject*>& objects) {
  for (TObject* object : objects) {
    if (!Label.d->showsVariableSample(*object))
      continue;
    TVar* var = object->GetVariable();
    if (!var && object->GetSecondVariable() && object->GetSecondVariable()->InputType != InputDatabaseField)
      var = object->GetSecondVariable();
    if (!var)
      continue;
    TVoraContents value;
    var->GetUnknownValue(value, false, false);
    Label.SetUpdateFlag(true);
    object->SetCurrentValue(value, -1, -1);
    Label.SetUpdateFlag(false);
  }
}

