/*
 * Decides which page of a text or barcode wizard opens, which page follows, and which help topic,
 * headings and handlers go with it. At set-up the object's variable, or else the preset kind,
 * gives the start page, and the pages before it go into the history for Prev to walk back through.
 * After that the radio states in Choices steer the page order and the choice between date and time
 * wording. The concrete wizard settles through virtual methods where a function's output opens and
 * whether page 1 belongs in the history. The response table at the end ties control notifications
 * to the page handlers.
 */
#include "wizards/TVariableObjectWizard.h"

#include "objects/TObject.h"
#include "variables/TVar.h"
#include "wizards/CurrentVariableType.h"
#include "wizards/DatabaseDefiner.h"

#include <utility>

namespace {

// The rows of pages 1 to 8; page 8's help ids are filled in per wizard.
std::vector<TObjectWizardPage> variablePageRows() {
  // A row's place here is its page number less one, so the rows must keep the order of the Page
  // enum from VarsPage on; moving one would put its template and headings on another page. The two
  // counter rows differ only in their template.
  return {{"IDSEC_TW_VARSEL", 1522, 1484, 1485, 7544, 7544, 0},
          {"IDSEC_TW_PROMPT", 1524, 1486, 1487, 7542, 7542, 0},
          {"IDSEC_TW_WIZ_COUNTER", 1523, 1488, 1489, 7523, 7523, 1},
          {"IDSEC_TW_WIZ_COUNTER_ADVANCED", 1523, 1488, 1489, 7523, 7523, 1},
          {"IDSEC_TW_DATETIME", 1525, 1490, 1491, 7850, 7850, 1},
          {"IDSEC_TW_DATABASE", 1526, 1492, 1493, 8021, 8021, 1},
          {"IDSEC_TW_LINKED", 1564, 1497, 1496, 8021, 8021, 1},
          {"IDSEC_TW_ADVANCED", 1527, 1500, 1501, 0, 0, 0}};
}

}  // namespace

// The definer is fetched once, here, so one installed later does not reach a wizard that already
// exists. The database lookup is likewise taken from the label as it is now.
TVariableObjectWizard::TVariableObjectWizard(TObject& object, TObjectWizardKind kind, bool editing, bool preset)
    : TObjectWizard(object, std::move(kind), editing),
      DefineDatabase(InstalledDatabaseDefiner()), DatabaseFunction(FirstDatabaseFunction(object.GetLabel())),
      bPreset(preset) {}

std::vector<TObjectWizardPage> TVariableObjectWizard::VariablePages(const TObjectWizardPage& general,
                                                                    std::int32_t advancedHelp,
                                                                    std::int32_t advancedHelpEditing) {
  std::vector<TObjectWizardPage> pages{general};
  for (TObjectWizardPage& row : variablePageRows())
    pages.push_back(std::move(row));
  // The advanced page is the last row, so back() reaches it without an index. A row added after it
  // would get the help ids instead.
  pages.back().helpId = advancedHelp;
  pages.back().helpIdEditing = advancedHelpEditing;
  return pages;
}

std::vector<std::int32_t> TVariableObjectWizard::GetTemplateList() const {
  std::vector<std::int32_t> templates;
  for (const TObjectWizardPage& page : GetPages())
    templates.push_back(page.templateId);
  // The end mark makes the list one longer than the page table: nine pages give ten entries.
  templates.push_back(kTemplateListEnd);
  return templates;
}

// --- Start page and history ----------------------------------------------------------------------

int TVariableObjectWizard::PresetPage(int kind) {
  // Kinds 3 and 4 share one page, which tells date from time by Choices. A number outside 1 to 6
  // opens the page where the kind is chosen, not page 0.
  switch (kind) {
  case 1: return PromptPage;
  case 2: return CounterPage;
  case 3:
  case 4: return DateTimePage;
  case 5: return DatabasePage;
  case 6: return LinkedPage;
  default: return VarsPage;
  }
}

// A counter is stored as a prompted variable with an increment type, so InputPrompted alone does
// not tell the page: type 0 opens page 2, any other type page 3. Input types not named here, such
// as a fixed value, open page 0.
int TVariableObjectWizard::VariablePage(const TVar& var) const {
  switch (var.InputType) {
  case InputPrompted: return var.IncrementType != 0 ? CounterPage : PromptPage;
  case InputComputerClock:
  case InputPrinterClock: return DateTimePage;
  case InputDatabaseField: return DatabasePage;
  case InputFunctionOutput: return FunctionOutputPage(var);
  default: return GeneralPage;
  }
}

int TVariableObjectWizard::FindStartPage() const {
  // An existing variable outranks the preset, even when its page turns out to be page 0.
  if (const TVar* var = GetObject().GetVariable())
    return VariablePage(*var);
  if (bPreset)
    return PresetPage(CurrentVariableType);
  return GeneralPage;
}

void TVariableObjectWizard::SetupWindow() {
  // StartPage is set and selected before the base class sets up its window, and the history is
  // rebuilt last. A start on page 0 needs no history, so it returns early.
  StartPage = FindStartPage();
  SelectPage(StartPage);
  TObjectWizard::SetupWindow();
  FillObjectsList();
  if (StartPage == GeneralPage)
    return;
  std::vector<int> history{GeneralPage};
  // The comparison is strict so that a start on page 1 does not list that page as its own
  // predecessor. Starting on page 6 gives 0, 1 or just 0, as the wizard answers; starting on page
  // 1 gives 0.
  if (StartPage > VarsPage && HistoryHoldsVarsPage())
    history.push_back(VarsPage);
  SetHistory(history);
}

// --- Page graph ----------------------------------------------------------------------------------

int TVariableObjectWizard::GetNextPage(int page) const {
  // A page that returns itself has no successor: page 0 while the contents are fixed, and page 8
  // through the default. A counter takes the longest way, 0, 1, 3, 4, 8, while the other kinds go
  // straight from their page to 8.
  switch (page) {
  case GeneralPage: return Choices.Variable ? VarsPage : GeneralPage;
  case VarsPage:
    if (Choices.Counter)
      return CounterPage;
    if (Choices.Prompted)
      return PromptPage;
    if (Choices.Linked)
      return LinkedPage;
    if (Choices.Database)
      return DatabasePage;
    // Date and time are not tested: whatever is left after the four kinds above goes to their
    // common page.
    return DateTimePage;
  case CounterPage: return CounterAdvancedPage;
  default: return AdvancedPage;
  }
}

bool TVariableObjectWizard::IsNextEnabled() const {
  switch (GetCurrentPage()) {
  case GeneralPage: return Choices.Variable != 0;
  case AdvancedPage: return false;
  default: return TObjectWizard::IsNextEnabled();
  }
}

// --- Help and headings ---------------------------------------------------------------------------

int TVariableObjectWizard::GetHelpTopic() const {
  const int topic = TObjectWizard::GetHelpTopic();
  // The offsets are added to the topic the base class gives. Date is tested before time, so with
  // both set the date's topic wins.
  switch (GetCurrentPage()) {
  case CounterAdvancedPage: return Choices.Time ? topic + 1 : topic;
  case DateTimePage:
  case DatabasePage:
    if (Choices.Date)
      return topic + 4;
    return Choices.Time ? topic + 3 : topic;
  case AdvancedPage: return topic + 2;
  default: return topic;
  }
}

int TVariableObjectWizard::PageValueIndex(int page) const {
  switch (page) {
  case DateTimePage: return Choices.Date ? kDateValueIndex : kTimeValueIndex;
  case DatabasePage: return kDatabaseValueIndex;
  default: return -1;
  }
}

tagV3WIZSECTION TVariableObjectWizard::GetV3Controls(int page) const {
  tagV3WIZSECTION section = TObjectWizard::GetV3Controls(page);
  // One table row serves both dates and times, so its heading is replaced here by the one for the
  // current choice.
  if (page == DateTimePage) {
    section.title = Choices.Date ? kDateHeading : kTimeHeading;
    section.description = Choices.Date ? kDateSubHeading : kTimeSubHeading;
  }
  // An index of -1 leaves the value the base class filled in; 0 is a valid index, hence the
  // comparison with >=.
  if (const int index = PageValueIndex(page); index >= 0)
    section.value = GetPageValue(index);
  return section;
}

// --- Response table ------------------------------------------------------------------------------

TWizardResponseTable TVariableObjectWizard::VariablePageResponses() {
  // The handlers capture this wizard by pointer, so the table must not be used after the wizard is
  // gone.
  TWizardResponseTable table;
  const std::initializer_list<int> clicked = {kNotifyClicked};
  const std::initializer_list<int> lostFocus = {kNotifyKillFocus};
  const std::initializer_list<int> edited = {kNotifyKillFocus, kNotifyNumberChange};
  // The six radios share one handler that is not told which was clicked; it has to read that from
  // the wizard's state. The same holds for the other groups routed together below.
  Route(table, {313, 311, 305, 301, 7350, 344}, clicked, "RBVarsClicked", [this] { RBVarsClicked(); });
  Route(table, {347}, clicked, "DefineDatabaseClicked", [this] { DefineDatabaseClicked(); });
  Route(table, {346}, {kNotifySelChange}, "CBFieldsSelChange", [this] { CBFieldsSelChange(); });
  Route(table, {348}, edited, "NEFieldLengthKillFocus", [this] { NEFieldLengthKillFocus(); });
  Route(table, {302}, clicked, "RBStartPromptClicked", [this] { RBStartPromptClicked(); });
  Route(table, {314}, lostFocus, "RBStartPromptClicked", [this] { RBStartPromptClicked(); });
  Route(table, {320}, edited, "CounterLengthChanged", [this] { CounterLengthChanged(); });
  Route(table, {308, 309}, edited, "CounterPreviewSetup", [this] { CounterPreviewSetup(); });
  Route(table, {306, 307}, clicked, "CounterPreviewSetup", [this] { CounterPreviewSetup(); });
  Route(table, {316}, {kNotifySelChange}, "ClockPreviewSetup", [this] { ClockPreviewSetup(); });
  Route(table, {322, 331, 332}, edited, "ClockPreviewSetup", [this] { ClockPreviewSetup(); });
  // Here the preview is refreshed when a control gets the focus, not when it is left, so it is
  // brought up to date on arrival.
  Route(table, {327}, {kNotifySetFocus}, "ClockPreviewSetup", [this] { ClockPreviewSetup(); });
  Route(table, {326}, {kNotifySetFocus}, "CounterPreviewSetup", [this] { CounterPreviewSetup(); });
  Route(table, {335}, clicked, "CBRollOverClicked", [this] { CBRollOverClicked(); });
  Route(table, {310, 312, 330, 337}, clicked, "RBFormatClicked", [this] { RBFormatClicked(); });
  Route(table, {7356}, clicked, "LFUpClicked", [this] { LFUpClicked(); });
  Route(table, {7357}, clicked, "LFDownClicked", [this] { LFDownClicked(); });
  Route(table, {7354}, clicked, "LFAddClicked", [this] { LFAddClicked(); });
  Route(table, {7355}, clicked, "LFRemClicked", [this] { LFRemClicked(); });
  Route(table, {101, 7362, 7363}, clicked, "LFCustomClicked", [this] { LFCustomClicked(); });
  Route(table, {7353}, {kNotifySelChange}, "LFVarListSelChange", [this] { LFVarListSelChange(); });
  Route(table, {7352}, {kNotifySelChange}, "CBLObjectsSelChange", [this] { CBLObjectsSelChange(); });
  Route(table, {336}, lostFocus, "CounterPreviewSetup", [this] { CounterPreviewSetup(); });
  Route(table, {1590}, clicked, "CBHWIncrementClicked", [this] { CBHWIncrementClicked(); });
  Route(table, {1485}, {kNotifySelChange}, "ClockPreviewSetup", [this] { ClockPreviewSetup(); });
  Route(table, {1600, 1601, 1602}, edited, "ClockPreviewSetup", [this] { ClockPreviewSetup(); });
  return table;
}
