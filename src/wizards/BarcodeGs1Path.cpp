// The GS1 family's part of the barcode wizard while it is open: the GS1 data loaded from the
// barcode's GS1-128 function, and the GS1-128 wizard run from Next on page 0.
#include "wizards/TBarcodeWizardModel.h"

#include "core/TDeskTop.h"
#include "core/TXY.h"
#include "functions/TAppID.h"
#include "functions/TAppIDData.h"
#include "functions/TEan128Operator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "outside/barcode/Symbologies.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <cmath>

void TBarcodeWizardModel::disableChoicesForGs1() {
  Choices.Fixed = Choices.Variable = 0;
  Xfer.ChoicesEnabled = false;
  Xfer.ContentsEnabled = false;
  bGs1 = true;
}

void TBarcodeWizardModel::loadGs1Function() {
  disableChoicesForGs1();
  if (GetStartPage() == GeneralPage)
    Xfer.FocusControl = 7360;
  TBarcode& barcode = GetBarcode();
  TLabel* label = barcode.GetLabel();
  const TVar* var = barcode.GetVariable();
  if (!label || !var)
    return;
  for (TOperator* op : label->GetOperators()) {
    if (FindVar(op->OutputVars, var->ID)) {
      Gs1Function = dynamic_cast<TEan128Operator*>(op);
      break;
    }
  }
  if (!Gs1Function)
    return;
  TEanWizData& data = *Gs1Data;
  data.LeftSeparator = Gs1Function->LeftSeparator;
  data.RightSeparator = Gs1Function->RightSeparator;
  for (const TEan128Entry& entry : Gs1Function->Entries) {
    auto row = std::make_unique<TAppIDData>(label, data.Variables, false);
    row->AppID = entry.AppID;
    row->Multiplier = entry.Multiplier;
    if (auto* input = dynamic_cast<TPromptVar*>(FindVar(Gs1Function->InputVars, entry.VariableID))) {
      row->Var = new TPromptVar(*input);
      data.Variables.Add(row->Var);
    }
    if (!data.AppendRow(std::move(row)))
      break;
  }
  // The function's present values stand for the GS1-128 wizard's samples until it runs again.
  if (TVar* output = Gs1Function->OutGen) {
    TVoraContents value;
    output->GetUnknownValue(value, true, false);
    data.SampleData = value.GetWide().toLatin1();
  }
  if (TVar* human = Gs1Function->OutHuman) {
    TVoraContents shown;
    human->GetUnknownValue(shown, true, false);
    data.SampleText = shown.GetWide().toLatin1();
    Xfer.Contents = shown.GetWide();
    for (TObject* object : label->GetObjects()) {
      if (object->Kind == TObject::KindText && object->GetVariable() && object->GetVariable()->ID == human->ID) {
        HumanReadable = static_cast<TText*>(object);
        HumanReadableRect = object->Rect;
        break;
      }
    }
  }
}

void TBarcodeWizardModel::Ean128DefineClicked() {
  TEanWizData& data = *Gs1Data;
  if (Working.Symbology == Symbologies::kSscc18)
    data.bSSCC = true;
  const int result = RunGs1Wizard ? RunGs1Wizard(data) : kResultCancel;
  const bool finished = result == kResultOk || result == kGs1FinishBoth;
  if (finished)
    Xfer.Contents = QString::fromLatin1(data.SampleText);
  ChangeProperty();
  if (result == kGs1FinishBoth && IsFinishEnabled())
    CloseWindow(kResultOk);
  else if (!finished)
    CmCancel();
}

// --- Finish --------------------------------------------------------------------------------------

namespace {

// The unknown identifier's share of the data length.
constexpr int kUnknownAppIDLength = 10;
constexpr int kMaxNameStem = 255;

void showOutput(TObject& object, TVar& output) {
  object.LinkVariable(&output);
  TVoraContents value;
  output.GetUnknownValue(value, true, false);
  object.Invalidate();
  object.SetCurrentValue(value, -1, -1);
  object.Invalidate();
}

// The description of the identifier, followed by 1, 2, ... while the label has a variable of
// that name (whatever its case).
QByteArray uniqueName(const TVars& vars, const QByteArray& description) {
  QByteArray name = description;
  for (int n = 1; FindVar(vars, name, -1); ++n)
    name = description.left(kMaxNameStem) + QByteArray::number(n);
  return name;
}

}  // namespace

TBarcodeWizardModel::Gs1Showing TBarcodeWizardModel::removeGs1Function() {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  TEan128Operator* op = Gs1Function;
  Gs1Showing showing;
  // No object keeps an output that is about to go: each is noted, to show the new one.
  for (TObject* object : label.GetObjects()) {
    const TVar* var = object->GetVariable();
    if (!var)
      continue;
    const bool data = op->OutGen && var->ID == op->OutGen->ID;
    const bool human = op->OutHuman && var->ID == op->OutHuman->ID;
    if (!data && !human)
      continue;
    if (object != &barcode)
      (data ? showing.data : showing.human).push_back(object);
    object->LinkVariable(nullptr);
  }
  std::vector<TVar*> inputs(op->InputVars.begin(), op->InputVars.end());
  op->ClearInputVars();
  for (bool removed = true; removed;) {
    removed = false;
    const auto unused = std::find_if(inputs.begin(), inputs.end(), [](const TVar* var) { return !var->IsUsed(true); });
    if (unused != inputs.end()) {
      TVar* var = *unused;
      inputs.erase(unused);
      label.GetVariables().Detach(*var);
      delete var;
      removed = true;
    }
  }
  const std::vector<TVar*> outputs(op->OutputVars.begin(), op->OutputVars.end());
  op->OutputVars.FlushList();
  for (TVar* output : outputs) {
    label.GetVariables().Detach(*output);
    delete output;
  }
  label.GetOperators().Detach(op);
  delete op;
  Gs1Function = nullptr;
  return showing;
}

void TBarcodeWizardModel::buildGs1Function(const Gs1Showing& showing) {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  TVars& vars = label.GetVariables();
  TEanWizData& data = *Gs1Data;
  auto* op = new TEan128Operator(&label, NewOpID(label.GetOperators()), vars);
  op->Set_Name(QByteArray(data.bSSCC ? "SSCC " : "Ean ") + QByteArray::number(op->ID));
  op->LeftSeparator = data.LeftSeparator;
  op->RightSeparator = data.RightSeparator;
  const int separators = (data.LeftSeparator ? 1 : 0) + (data.RightSeparator ? 1 : 0);
  int dataLength = 0, humanLength = 0;
  for (const auto& row : data.Rows) {
    const TAppID* app = FindAppID(row->AppID);
    TVar* input = row->Var;
    if (input && input->InputType != InputPrompted && input->InputType != InputNotSet) {
      // The row's own variable (a clock or the like) becomes the label's; the row lets it go.
      data.Variables.Detach(*input);
      row->Var = nullptr;
      if (!FindVar(vars, input->ID))
        vars.Add(input);
    } else {
      auto* copy = row->Var ? new TPromptVar(*row->Var) : new TPromptVar(&label);
      copy->ID = NewVarID(vars, 0);
      if (app)
        copy->SetNames(uniqueName(vars, app->GetAppIDDescription()));
      vars.Add(copy);
      input = copy;
    }
    op->AppendEntry(input, row->AppID, row->Multiplier);
    const int length = app ? app->MaxLen : kUnknownAppIDLength;
    dataLength += length;
    humanLength += length + separators;
  }
  op->OutGen->Length = dataLength;
  op->OutGen->DefaultValue = op->OutGen->CurrentValue = TVoraContents(QString::fromLatin1(data.SampleData));
  op->OutHuman->Length = humanLength;
  op->OutHuman->DefaultValue = op->OutHuman->CurrentValue = TVoraContents(QString::fromLatin1(data.SampleText));
  // The label file keeps the prompted inputs ahead of the outputs: the label lists them so now.
  for (TVar* output : {op->OutGen, op->OutHuman}) {
    vars.Detach(*output);
    vars.Add(output);
  }
  barcode.LinkVariable(op->OutGen);
  label.GetOperators().Add(op);
  Gs1Function = op;

  const bool withText = Working.Symbology != Symbologies::kGs1DataMatrix;
  for (TObject* object : showing.data)
    showOutput(*object, *op->OutGen);
  if (withText)
    for (TObject* object : showing.human)
      showOutput(*object, *op->OutHuman);
  TVoraContents value;
  op->OutGen->GetUnknownValue(value, true, false);
  barcode.Contents = value;
  TLSize symbol;
  // The unknown value need not pass the identifiers' checks; the sample does, and has the size.
  if (processWorking(value.GetWide(), Working, &symbol) != 0)
    processWorking(op->OutGen->CurrentValue.GetWide(), Working, &symbol);
  if (withText)
    placeHumanReadable(symbol);
  else
    HumanReadable = nullptr;
  bGs1 = true;
}

void TBarcodeWizardModel::placeHumanReadable(const TLSize& symbol) {
  TBarcode& barcode = GetBarcode();
  TLabel& label = *barcode.GetLabel();
  TVar& output = *Gs1Function->OutHuman;
  TText* text = HumanReadable;
  if (!text) {
    label.IncObjectCount();
    text = new TText(&label, label.GetObjectCount(), barcode.Rect.left, barcode.Rect.top + symbol.cy);
    text->SetUnits();
    text->LoadDefaults();
    text->LogFont = Working.TextFont;
    // The barcode's font is the text's own choice, which a reopened label takes back.
    text->bChosenFontTaken = false;
    const TXY& printer = label.GetPrinterXY();
    const auto tenthsOfPoint = [](int32_t dots, double dotsPerMm) {
      return dotsPerMm > 0 ? int(std::abs(dots) / (dotsPerMm * 25.4) * 720) : 0;
    };
    text->PtSizeY = tenthsOfPoint(Working.TextFont.lfHeight, printer.dDotsPerMmY);
    text->PtSizeX = tenthsOfPoint(Working.TextFont.lfWidth, printer.dDotsPerMmX);
    if (fedByPrinterClock())
      takePrinterFont(*text);
    text->GetLimits();
  }
  showOutput(*text, output);
  // A variable that an object shows carries the object's name, as a reopened label gives it.
  output.SetNames(text->Name);
  text->Update();
  if (!HumanReadable) {
    const int32_t narrower = symbol.cx - text->Rect.Width();
    if (narrower > 0)
      text->Rect.Offset(narrower / 2, 0);
    text->ZOrder = 1;
    label.AttachObject(text);
  } else if (text->ZOrder != 1) {
    label.DetachObject(text, false);
    text->ZOrder = 1;
    label.AttachObject(text);
  }
  text->Invalidate();
  HumanReadable = text;
}

bool TBarcodeWizardModel::fedByPrinterClock() const {
  const auto& inputs = Gs1Function->InputVars;
  return std::any_of(inputs.begin(), inputs.end(), [](const TVar* var) { return var->InputType == InputPrinterClock; });
}

// The text bar's printer font, so that the printer prints the clock's text itself. Its name may be
// longer than a face name holds: it is cut to what the face name takes.
void TBarcodeWizardModel::takePrinterFont(TText& text) const {
  const std::uint32_t data = DeskTop.PrinterFontData;
  if (data == 0 || DeskTop.PrinterFontName.isEmpty())
    return;
  const int length = int((data >> 8) & 0xFF);
  QString face = DeskTop.PrinterFontName.left(kLongestPrinterFontName);
  if (length > 0)
    face.truncate(length);
  const std::uint8_t charSet = (data & kPrinterFontCharSetGiven) ? std::uint8_t(data & 0xFF) : 1;
  for (LOGFONT* font : {&text.LogFont, &text.ChosenLogFont}) {
    font->SetFaceName(face);
    font->lfCharSet = charSet;
    font->lfPitchAndFamily = 0;
  }
  text.GetLimits();
  GetObject().GetLabel()->RecheckElements();
}

void TBarcodeWizardModel::removeHumanReadable() {
  if (!HumanReadable || IsGs1Type(Working.Symbology))
    return;
  TLabel& label = *GetObject().GetLabel();
  HumanReadable->LinkVariable(nullptr);
  HumanReadable->Invalidate();
  label.DetachObject(HumanReadable, true);
  HumanReadable = nullptr;
}
