// The rich text's model: construction and copies, values and validity, the record (after the
// text's: sub-stream 19 best fit and its sizes, 47 variable height), the default-object file
// DRTF.DOB and editing in the outside rich-text editor.

#include "text/TRTFText.h"

#include "core/ErrorHandler.h"
#include "core/OutsideServerSettings.h"
#include "core/PerUseProxies.h"
#include "core/ResourceModule.h"
#include "core/ServerBinding.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/TLabel.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"
#include "variables/TVar.h"
#include "variables/TVars.h"


namespace {
constexpr int kRtfFitStream = 19;
constexpr int kVariableHeightStream = 47;
// Variables below this ID were given by older files to each rich text of their own.
constexpr int kFirstSharedVarID = 10000;
constexpr const char* kEditorProgId = "vRichEdit5.RichTextEditor";
}  // namespace

TRTFText::TRTFText(TLabel* label, int id) : TText(label, id), FitAxisX(true, label), FitAxisY(false, label) {
  initRichDefaults();
}

TRTFText::TRTFText(TLabel* label, int id, int32_t x, int32_t y)
    : TText(label, id, x, y), FitAxisX(true, label), FitAxisY(false, label) {
  initRichDefaults();
  Rect = TLRect(x, y, x + kNewBoxSide, y + kNewBoxSide);
}

TRTFText::TRTFText(const TRTFText& o)
    : TText(o), bBestFit(o.bBestFit), nMinFitSize(o.nMinFitSize), nMaxFitSize(o.nMaxFitSize), bFits(o.bFits),
      bVariableHeight(o.bVariableHeight), FitAxisX(o.FitAxisX), FitAxisY(o.FitAxisY), bUniformFace(o.bUniformFace),
      bUniformSize(o.bUniformSize), bStyleBold(o.bStyleBold), bStyleItalic(o.bStyleItalic),
      bStyleUnderline(o.bStyleUnderline), bStyleStrikeOut(o.bStyleStrikeOut), ParagraphMask(o.ParagraphMask),
      ParagraphAlignment(o.ParagraphAlignment), bMarkPending(o.bMarkPending), bNewRTF(o.bNewRTF) {}

TRTFText::~TRTFText() = default;

void TRTFText::initRichDefaults() {
  Kind = KindRichText;
  Justification = 1;
  // The default character format of plain documents: 10 points (200 twips).
  PtSizeY = 100;
  AssignNewName();
}

// --- Values and status ---------------------------------------------------------------------------

bool TRTFText::SetCurrentValue(const TVoraContents& value, int stamp, int page) {
  return setValueUnlessRefused(value, stamp, page, [this] { return !bFits; }, kDoesNotFit,
                               TVoraContents("name_of_the_RTF_object=" + Name));
}

void TRTFText::RestoreVarData() {
  Contents = SavedContents;
  Update();
  if (Status != kStatusNotShowing)
    Status = kStatusValid;
  bVarDataSaved = false;
}

bool TRTFText::IsInvalid() {
  if (TObject::IsInvalid())
    return true;
  if (bFits)
    return false;
  Status = kStatusInvalid;
  ErrorText = ResourceText(kDoesNotFit).toLocal8Bit();
  return true;
}

QString TRTFText::GetInfoString() { return ResourceText(kTypeName) + QStringLiteral(" - ") + TObject::GetInfoString(); }

void TRTFText::ResizeBy(const TLSize& offset) {
  TObject::ResizeBy(offset);
  bNeedsUpdate = true;
}

// An automation put: undo first, then the change, a new layout and a repaint.
void TRTFText::changeFit(const std::function<void()>& change) {
  recordUndo();
  change();
  Update();
  Invalidate();
}

void TRTFText::SetBestFit(bool on) {
  changeFit([&] { bBestFit = on; });
}

bool TRTFText::SetMinFitSize(int points) { return setFitSize(nMinFitSize, points); }
bool TRTFText::SetMaxFitSize(int points) { return setFitSize(nMaxFitSize, points); }

bool TRTFText::setFitSize(int& bound, int points) {
  if (!IsPointSize(int64_t{points} * 10))
    return false;
  changeFit([&] { bound = points; });
  return true;
}

// --- Record and defaults -------------------------------------------------------------------------

void TRTFText::Save(TIO& io, bool defaults) {
  TText::Save(io, defaults);
  WriteSubStream(io, kRtfFitStream, [&] {
    io.Write(bBestFit, nullptr);
    io.Write(nMinFitSize, nullptr);
    io.Write(nMaxFitSize, nullptr);
  });
  WriteSubStream(io, kVariableHeightStream, [&] { io.Write(bVariableHeight, nullptr); });
}

void TRTFText::Load(TIO& io, bool defaults, bool keepNames) {
  TText::Load(io, defaults, keepNames);
  // Each value that cannot be read keeps its default; those read before it stay.
  bBestFit = false;
  nMinFitSize = kDefaultMinFitSize;
  nMaxFitSize = kDefaultMaxFitSize;
  bVariableHeight = false;
  ReadSubStream(io, kRtfFitStream, [&] {
    io.Read(bBestFit);
    io.Read(nMinFitSize);
    io.Read(nMaxFitSize);
  });
  ReadSubStream(io, kVariableHeightStream, [&] { io.Read(bVariableHeight); });
  // Older files gave each rich text a variable of its own, which the label makes again.
  if (Label && !defaults && !GetVariable() && StoredVarID < kFirstSharedVarID) {
    TVars& variables = Label->GetVariables();
    auto* var = new TVar(Label, NewVarID(variables, 0));
    var->Name = NewVarName(variables, 0);
    var->InputType = InputRichText;
    var->Set_FormatID(0);
    variables.Add(var);
    LinkVariable(var);
  }
}

QString TRTFText::GetSettingsFile() const {
  return QString::fromLatin1(TDeskTop::DefaultObjectFile(TDeskTop::RichText));
}

MemoryHandle TRTFText::GetSettingsHandle(bool create) {
  return DeskTop.DefaultObjectBlock(TDeskTop::RichText, create);
}

// --- Editing -------------------------------------------------------------------------------------

bool TRTFText::EditText() {
  TIRichEditorProxy editor;
  QString document = Contents.GetWide();
  try {
    BindOrLog(editor, QString::fromLatin1(kEditorProgId));
    const OutsideServerSettings& settings = ServerSettings();
    editor.Init(OutsideServerSettings::kProduct, settings.languageId, settings.helpFile);
    const qint32 accepted = editor.Edit(Label ? Label->GetParent() : 0, QString(), document);
    if (!accepted && Contents.IsEmpty())
      return false;
  } catch (const AutoError&) {
    return false;
  }
  // What the editor gave back is taken, also after a cancel of an existing rich text, and also when
  // it does not fit the box: the object then shows in red, where refusing it lost what the user wrote.
  TText::SetCurrentValue(TVoraContents(CodePages::toNarrow(document)), -1, -1);
  if (Label)
    Label->SetDirty();
  return true;
}
