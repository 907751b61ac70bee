/*
 * Fills the text wizard's pages from a text object and its variable, and routes the text's own
 * controls to their handlers. SetupWindow first loads contents, font and list entries, then
 * setupChoices picks the kind of text, going into setupFromVariable when a variable exists. After
 * that it runs the click handlers itself, so that enabled states and previews agree with the
 * loaded choices. The flag bFunctionResult, set early, marks a text that shows a function's
 * output, and later steps use it to keep the contents and the fixed or variable choice locked.
 */
#include "wizards/TTextWizardModel.h"

#include "core/ControlCharNotation.h"
#include "core/ResourceModule.h"
#include "functions/TConcOperator.h"
#include "functions/TEuroCurrency.h"
#include "functions/TEuroOperator.h"
#include "functions/TSeekOperator.h"
#include "label/TLabel.h"
#include "platform/CodePages.h"
#include "printer/TSVisor.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TPicture.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/CurrentVariableType.h"

namespace {

// Input pictures of a currency conversion's result.
bool isCurrencyPicture(int type) { return type == PictureFloat || type == PictureMoney; }

// The rounding steps of the currency conversion, in the order of their codes.
const char* const kRoundingSteps[] = {"0.01", "0.05", "0.10", "0.25", "0.50", "1", "5", "10"};

// The font type of a text that takes the inverse from its printer's font capabilities word.
constexpr int kInverseFontCaps = 8;

}  // namespace

TTextWizardModel::TTextWizardModel(TText& text, bool editing, bool preset)
    : TVariableObjectWizard(text, {TObject::KindText, PageTable(), kHelpTopic, kUsageBit, kShowModeText}, editing,
                            preset),
      TextFormat(text.GetFormat()) {
  // The font choice starts from the text's own font. The size is in tenths of a point, as FontText
  // divides it by 10.
  Font.font = text.LogFont;
  Font.size = text.PtSizeY;
}

TTextWizardModel::~TTextWizardModel() = default;

TText& TTextWizardModel::GetText() const { return static_cast<TText&>(GetObject()); }

std::vector<TObjectWizardPage> TTextWizardModel::PageTable() {
  return VariablePages({"IDSEC_TEXTOBJ_GENERAL", 1521, 1480, 1481, 7541, 7541, 0}, 7544, 8021);
}

// Chooses the page for a variable that holds a function's result. A currency picture is tested
// first, so it leads to the prompt page even when the parent operator is a concatenation; other
// results go to the linked page or, with no such parent, to the general page.
int TTextWizardModel::FunctionOutputPage(const TVar& var) const {
  if (isCurrencyPicture(var.Get_PictureType()))
    return PromptPage;
  const TOperator* parent = var.FindParentOperator();
  return parent && parent->IsConcatenate() ? LinkedPage : GeneralPage;
}

QString TTextWizardModel::FontText(const QString& face, int size) {
  // Sizes are tenths of a point, so 125 with the face Arial gives "Arial 12.5 Pt".
  return QString::asprintf("%s %.1f Pt", face.toUtf8().constData(), size / 10.0);
}

// --- Set-up --------------------------------------------------------------------------------------

void TTextWizardModel::setupInverse(const TText& text) {
  const TLabel* label = text.GetLabel();
  const int fontCaps = label ? label->GetSupervisor().GetFontCaps() : 0;
  // A TrueType text can be inverted on any printer; other fonts need the bit in the printer's font
  // capabilities. Without a label the capabilities count as 0, leaving only TrueType. An inverse
  // that is not available is cleared below, not merely disabled.
  Xfer.InverseEnabled = text.FontKind == TText::kTrueTypeFont || (fontCaps & kInverseFontCaps);
  if (!Xfer.InverseEnabled)
    Xfer.Inverse = 0;
}

void TTextWizardModel::setupChoices() {
  TVariablePageControls& c = Controls;
  if (IsPreset())
    Choices.Variable = 1;
  else
    Choices.Fixed = 1;
  const TVar* var = GetObject().GetVariable();
  // No variable to read, or only a function's result: the variable pages get defaults instead, and
  // the method returns before setupFromVariable.
  if (!var || bFunctionResult) {
    Choices.Prompted = 1;
    c.FormatAny = 1;
    c.Up = 1;
    Xfer.ContentsEnabled = true;
    // A run that starts beyond the variables page takes its kind from CurrentVariableType.
    // Prompted is dropped first so that a single kind ends up set: value 5, for example, leaves
    // only Database, and an unknown value falls back to Prompted.
    if (GetStartPage() > VarsPage) {
      Choices.Prompted = 0;
      switch (CurrentVariableType) {
      case 1: Choices.Prompted = 1; break;
      case 2:
        Choices.Counter = 1;
        // A counter counts in digits, so the "any" format set above is swapped for the numeric
        // one.
        c.FormatAny = 0;
        c.FormatNumeric = 1;
        break;
      case 3: Choices.Date = 1; break;
      case 4: Choices.Time = 1; break;
      case 5: Choices.Database = 1; break;
      case 6: Choices.Linked = 1; break;
      default: Choices.Prompted = 1; break;
      }
    }
    return;
  }
  setupFromVariable(*GetObject().GetVariable());
}

void TTextWizardModel::setupFromVariable(TVar& var) {
  TVariablePageControls& c = Controls;
  Xfer.ContentsEnabled = false;
  Choices.Fixed = 0;
  Choices.Variable = 1;
  c.PromptLength = c.CounterLength = var.Length;
  TVar* prompted = &var;
  // For a currency conversion the text's variable is only the output. What the user is prompted
  // for sits in the operator's first input variable, so the prompt settings below are read from
  // that one. If there is no such input, the set-up stops with just the variable choice and the
  // lengths filled.
  if (var.InputType == InputFunctionOutput && isCurrencyPicture(var.Get_PictureType())) {
    CurrencyFunction = dynamic_cast<TEuroOperator*>(var.FindParentOperator());
    CurrencyInput = CurrencyFunction && !CurrencyFunction->InputVars.IsEmpty() ? *CurrencyFunction->InputVars.begin()
                                                                                : nullptr;
    if (!CurrencyInput)
      return;
    prompted = CurrencyInput;
  }
  switch (prompted->InputType) {
  case InputPrompted: {
    // An increment makes a prompted variable a counter, except as the input of a currency
    // conversion, which is shown as a plain prompt.
    const bool counter = prompted->IncrementType != 0 && !CurrencyFunction;
    (counter ? Choices.Counter : Choices.Prompted) = 1;
    c.PromptText = CodePages::toWide(prompted->Get_Prompt());
    if (counter) {
      c.StartValue = prompted->Get_DefaultValue().GetWide();
      c.AskAtPrint = prompted->Get_DefType() != TPromptVar::kFixedDefault;
      c.CounterPrompt = c.PromptText;
      // Increment type 2 counts down; any other nonzero type counts up. The direction also decides
      // which limit is shown as the roll-over value: the minimum going down, the maximum going up.
      c.Down = prompted->IncrementType == 2;
      c.Up = !c.Down;
      c.Step = prompted->IncStep.StepInt;
      c.LabelsPerValue = prompted->GetCount(1);
      c.RollOver = prompted->bRollOver;
      c.RollOverValue = (c.Down ? prompted->MinValue : prompted->MaxValue).GetWide();
    } else {
      c.AskAtPrint = 1;
      c.CounterPrompt = c.PromptText;
      c.Up = 1;
    }
    if (CurrencyFunction) {
      c.Currency = 1;
      // The selections rely on the currency and rounding lists that SetupWindow fills before it
      // calls setupChoices.
      c.SourceCurrency.SelectString(CodePages::toWide(CurrencyFunction->InCurrency));
      if (!CurrencyFunction->Targets.empty())
        c.TargetCurrency.SelectString(CodePages::toWide(CurrencyFunction->Targets.front().CurrencyName));
      c.Rounding.SelectItemData(CurrencyFunction->Rounding);
    } else {
      const int format = prompted->Get_FormatID();
      (format == 1 ? c.FormatNumeric : format == 2 ? c.FormatAlpha : c.FormatAny) = 1;
    }
    break;
  }
  case InputComputerClock:
  case InputPrinterClock: {
    const bool date = var.Get_FormatID() == TFormat::kDateFormat;
    (date ? Choices.Date : Choices.Time) = 1;
    // Only increment type 3 carries date or time steps; for other types the step fields keep their
    // present values.
    if (var.IncrementType == 3) {
      if (date)
        c.DateSteps = {var.IncStep.StepDay, var.IncStep.StepMon, var.IncStep.StepYear};
      else
        c.TimeSteps = {var.IncStep.StepSec, var.IncStep.StepMin, var.IncStep.StepHour};
    }
    FillClockFormats(date);
    c.Up = 1;
    break;
  }
  case InputDatabaseField:
    Choices.Database = 1;
    c.FieldLength = var.Length;
    if (DatabaseFunction)
      for (const TVoraField& field : DatabaseFunction->Get_Fields())
        if (field.Variable && field.Variable->ID == var.ID)
          FieldName = field.name;
    break;
  default: break;
  }
  // Checked after the switch because a joined variable can have any input type. Linked then
  // replaces the prompted or counter choice made above.
  if (auto* concat = dynamic_cast<TConcOperator*>(var.FindParentOperator())) {
    bLinked = true;
    Choices.Linked = 1;
    Choices.Prompted = Choices.Counter = 0;
    ShowJoined(*concat);
  }
}

void TTextWizardModel::SetupWindow() {
  TVariableObjectWizard::SetupWindow();
  TText& text = GetText();
  const TVar* var = text.GetVariable();
  // A function's output counts as a locked result only when the wizard opens on the general page.
  // Opened on another page, the same variable is set up through setupFromVariable.
  bFunctionResult = var && var->InputType == InputFunctionOutput && GetStartPage() == GeneralPage;
  Xfer.Contents = bFunctionResult ? TVoraContents(ResourceText(kFunctionResultText))
                                  : DecodeContents(text.Contents, true, !text.Contents.IsWide());
  Xfer.ObjectName = CodePages::toWide(text.Name);
  Xfer.FontText = FontText(text.LogFont.FaceName(), text.PtSizeY);
  Xfer.Inverse = text.bInverse;
  setupInverse(text);

  TVariablePageControls& c = Controls;
  // A first value for the steps that follow; it is worked out again once the printer font has been
  // read.
  c.HWIncrement = text.bHWCounter || (var && var->InputType == InputPrinterClock);
  // Each entry carries its index as item data and the first one is preselected. For the rounding
  // list the index is the operator's rounding code, so code 2 selects "0.10".
  for (size_t i = 0; i < EuroCurrencies.size(); ++i)
    for (TComboBoxData* list : {&c.SourceCurrency, &c.TargetCurrency})
      list->AddString(CodePages::toWide(EuroCurrencies[i].Name), std::int32_t(i), i == 0);
  for (int i = 0; i < int(std::size(kRoundingSteps)); ++i)
    c.Rounding.AddString(QString::fromLatin1(kRoundingSteps[i]), i, i == 0);
  if (var) {
    if (!var->Prefix.IsEmpty())
      c.Prefix = var->Prefix.GetWide();
    if (!var->Suffix.IsEmpty())
      c.Suffix = var->Suffix.GetWide();
  }
  setupChoices();
  // Must come after setupChoices, which has just set Fixed or Variable, and before
  // RBVarFixedClicked, which works out the enabled state of the contents again.
  if (bFunctionResult) {
    Xfer.ContentsEnabled = false;
    Choices.Fixed = Choices.Variable = 0;
    Xfer.FixedEnabled = Xfer.VariableEnabled = false;
  }
  Font.flags = TFontChoice::kFlags;

  RBVarFixedClicked();
  RBVarsClicked();
  RBStartPromptClicked();
  FormatContentsEdit();
  ReadPrinterFont();
  // The text's own flag holds only if CanHWIncrement agrees, while a printer clock switches the
  // box on regardless.
  c.HWIncrement = (text.bHWCounter && CanHWIncrement()) || (var && var->InputType == InputPrinterClock);
  if (var && var->InputType == InputPrinterClock && (PrinterClockFlags() & kClockTextAround))
    LimitClockAffixes(true);
  ChangeProperty();
  ClockPreviewSetup();
  CBRollOverClicked();
  RBFormatClicked();
  UpdateDatabase();
  LFCustomClicked();
  if (!c.SeparatorCustom)
    c.CustomSeparator.clear();
  Xfer.NotPrinted = text.Status == TObject::kStatusNotShowing;
  Xfer.BestFitShown = text.Kind == TObject::KindParagraph;
  Xfer.BestFit = text.Get_BestFit();
  LFVarListSelChange();
  // What the user types at once is the text's contents, not a space that ticks the show-mode box.
  if (GetStartPage() == GeneralPage && Xfer.ContentsEnabled)
    Xfer.FocusControl = 115;
}

// --- Handlers ------------------------------------------------------------------------------------

void TTextWizardModel::RBVarFixedClicked() {
  // Contents can be typed only for a fixed text. The function-result test is needed because such a
  // text has Variable cleared as well and would otherwise become editable.
  Xfer.ContentsEnabled = !Choices.Variable && !bFunctionResult;
  FormatContentsEdit();
}

void TTextWizardModel::NEditButtonClicked() {
  if (ContentsButton)
    ContentsButton();
}

// The format applies to fixed contents alone; a null format is used for a variable text or a text
// without a format.
void TTextWizardModel::FormatContentsEdit() { ContentsFormat = Choices.Fixed && TextFormat ? TextFormat : nullptr; }

bool TTextWizardModel::ReadPrinterFont() {
  // A temporary text laid out with the chosen font supplies the flags, so the object itself is not
  // changed while the user is still choosing. It is freed on return, after its values are copied.
  const std::unique_ptr<TText> laidOut = textWithChosenFont();
  PrinterFontFlags = laidOut->FontCaps;
  bPrintsWithPrinterFont = laidOut->bPrinterFont;
  return laidOut->CanHWIncrement(false) != 0;
}

TWizardResponseTable TTextWizardModel::ResponseTable() {
  TWizardResponseTable table;
  Route(table, {112}, {kNotifyClicked}, "FontSelectClicked", [this] { FontSelectClicked(); });
  Route(table, {317, 325}, {kNotifyClicked}, "RBVarFixedClicked", [this] { RBVarFixedClicked(); });
  Route(table, {28115}, {kNotifyClicked}, "NEditButtonClicked", [this] { NEditButtonClicked(); });
  Route(table, {316}, {kNotifyComboKillFocus}, "ClockPreviewSetup", [this] { ClockPreviewSetup(); });
  Route(table, {1476}, {kNotifySetFocus}, "CounterPreviewSetup", [this] { CounterPreviewSetup(); });
  // The shared entries go in after the text's own. Find returns the first match, so an entry above
  // would take precedence over a shared one for the same control and notification.
  for (TWizardResponse& entry : VariablePageResponses())
    table.push_back(std::move(entry));
  return table;
}
