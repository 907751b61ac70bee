/*
 * Drives the pages on which the elements of a GS1-128 barcode are listed, added and edited: from
 * the list through identifier, multiplier or length, check digit and source to a fixed value or
 * prompt, then back to the list. The row in work sits in OwnedRow and is reached through
 * CurrentRow; it enters the record when Next arrives at the list again, while Prev drops it there.
 * SetupControls copies the row to the controls and UpdateFromControls copies them back. A group
 * identifier is walked member by member with GroupHead and GroupIndex. CanClose finishes an open
 * row, then checks the whole record.
 */
#include "functions/TEanWizardModel.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/TAppID.h"
#include "label/TLabel.h"
#include "outside/common/Placeholders.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"

#include <algorithm>

namespace {

constexpr std::uint32_t kShowAllPagesBit = 0x40;
constexpr int kGroupText = 8015;
constexpr int kFormatText = 32599;
constexpr int kLengthText = 7585;
constexpr int kMultiplierText = 7874;
constexpr int kVariableLengthText = 1209;
constexpr int kDigitsText = 7834, kAnyCharsText = 7835, kAllowedCharsText = 7836;
constexpr int kFormatNames = 7598;  // the names of the formats 0 to 7 follow one another
constexpr int kLengthSection[2] = {1464, 1465};

QString ToWide(const QByteArray& narrow) { return TVoraContents(narrow).GetWide(); }
QByteArray ToNarrow(const QString& wide) { return TVoraContents(wide).GetNarrow(); }

bool IsNumericApp(const TAppID& app) { return app.Attributes & TAppID::kNumeric; }
// Fixed length, or a length chosen on the multiplier page.
bool HasFixedLength(const TAppID& app) { return (app.Attributes & TAppID::kFixedLength) || app.UseLength; }
// The length a group's parts must fill.
int OwnerLength(const TAppID& owner) { return owner.MaxLen - (owner.CheckDigit ? 1 : 0); }

void CheckEither(TCheckState& on, TCheckState& off) {
  on = 1;
  off = 0;
}

// The index is the negative power of ten: entry 0 is x 1 and entry 3 is x 0.001. fillMultipliers
// reads ten entries, so the table must not get shorter.
const char* const kMultipliers[] = {"x 1",          "x 0.1",          "x 0.01",           "x 0.001",
                                    "x 0.000 1",    "x 0.000 01",     "x 0.000 001",      "x 0.000 000 1",
                                    "x 0.000 000 01", "x 0.000 000 001"};

}  // namespace

// An empty record has nothing to list, so it opens on the identifier page with a new row already
// begun; otherwise the list comes first.
TEanWizardModel::TEanWizardModel(TLabel* label, TEanWizData& data)
    : TWizzardFlow(CategoryTable(), SectionTable(), kPageCount, FrameIdTable(),
                   data.GetRowCount() == 0 ? AppIDPage : ElementsPage),
      Data(&data),
      Label(label) {
  SetHelpTopic(kHelpTopic);
  if (data.GetRowCount() == 0)
    startAdding();
}

TEanWizardModel::~TEanWizardModel() = default;

// Each page has a name of its own in the page list: the prompt and multiplier pages are named by
// their headings.
std::vector<tagCATEGORYDEF> TEanWizardModel::CategoryTable() {
  return {{0, "IDSEC_EANW_GENERAL", 7541}, {1, "IDSEC_EANW_APPIDS", 7544},   {2, "IDSEC_EANW_CALCCD", 7542},
          {3, "IDSEC_EANW_VARIABLE", 7543}, {4, "IDSEC_EANW_VALUE", 7850},   {5, "IDSEC_EANW_PROMPT", 1460},
          {6, "IDSEC_EANW_MULTIPLIER", 1462}};
}

std::vector<tagV3WIZSECTION> TEanWizardModel::SectionTable() {
  return {{1450, 1451}, {1452, 1453}, {1454, 1455}, {1456, 1457}, {1458, 1459}, {1460, 1461}, {1462, 1463}};
}

std::vector<std::int32_t> TEanWizardModel::FrameIdTable() { return {1532, 1535, 1567, 1565, 1533, 1534, 1566, 1568}; }

// The new row stays outside the record until it is complete, so backing out only has to delete it.
// CurrentRow merely borrows it.
void TEanWizardModel::startAdding() {
  bAdding = true;
  OwnedRow = std::make_unique<TAppIDData>(Label, Data->Variables, true);
  CurrentRow = OwnedRow.get();
}

// Clears the borrowed pointer before the row is deleted, so that CurrentRow never dangles. If it
// points to a row of the record it is left alone.
void TEanWizardModel::dropOwnedRow() {
  if (CurrentRow == OwnedRow.get())
    CurrentRow = nullptr;
  OwnedRow.reset();
}

TAppID* TEanWizardModel::currentAppID() const { return CurrentRow ? CurrentRow->GetAppID() : nullptr; }

// --- Set-up and pages -------------------------------------------------------------------------

void TEanWizardModel::SetupWindow() {
  HideCheckBoxes(true, true);
  DisableCheckBoxes(true, true);
  bReady = true;
  View.Caption = ResourceText(kCaption);
  fillAppIDList();
  fillMultipliers(false);
  Controls.Multipliers.Selection = 0;
  showRows();
  Controls.Step = 1;
  Controls.Count = 1;
  Controls.LeftSeparator = Data->LeftSeparator ? ToWide(QByteArray(1, Data->LeftSeparator)) : QString();
  Controls.RightSeparator = Data->RightSeparator ? ToWide(QByteArray(1, Data->RightSeparator)) : QString();
  ChangeProperty();
  if (GetCurrentPage() == ElementsPage)
    LBAppIDsSelChange();
  UpdateSample();
  RBIncClicked();
  // When an SSCC is wanted, a fresh row starts with that group chosen and the identifier page is
  // passed at once. The explicit LBAppIDListSelChange gives the row its identifier, which Next
  // needs to pick the following page.
  if (bAdding && Data->bSSCC && Controls.AppIDs.SelectItemData(kSSCCGroupHead)) {
    LBAppIDListSelChange();
    NextClicked();
  }
}

void TEanWizardModel::fillAppIDList() {
  Controls.AppIDs.Clear();
  for (const auto& app : AppIDList) {
    // Members are entered through their group head and get no line here, so looking up a member's
    // ID in this list finds nothing.
    if (app->IsGroupMember)
      continue;
    QString text = ToWide(app->AppID) + '\t';
    if (!app->Members.empty())
      text += ResourceText(kGroupText) + " - ";
    Controls.AppIDs.AddString(text + ToWide(app->Description), app->ID);
  }
}

// With lengths set the ten lines read 1, 3, 5 up to 19 instead of the factors. The selected index
// is kept across the refill because it is the row's Multiplier in both readings.
void TEanWizardModel::fillMultipliers(bool lengths) {
  const int selection = Controls.Multipliers.Selection;
  Controls.Multipliers.Clear();
  for (int i = 0; i < 10; ++i)
    Controls.Multipliers.AddString(lengths ? QString::number(2 * i + 1) : QString::fromLatin1(kMultipliers[i]));
  Controls.Multipliers.Selection = selection;
}

QString TEanWizardModel::elementText(const TAppIDData& row) const {
  const TAppID* app = row.GetAppID();
  return app ? ToWide(app->Description) : QStringLiteral("Internal error!");
}

void TEanWizardModel::showRows() {
  Controls.Elements.Clear();
  for (const auto& row : Data->Rows)
    Controls.Elements.AddString(elementText(*row));
}

int TEanWizardModel::GetNextPage(int page) const {
  const TAppID* app = currentAppID();
  switch (page) {
  case ElementsPage:
    if (bAdding)
      return AppIDPage;
    // Returning the page itself means that Next leads nowhere while no row is in work.
    if (!bEditing)
      return ElementsPage;
    // A group member cannot be chosen in the identifier list, so editing one skips that page and
    // its identifier stays as it is.
    if (!app || !app->IsGroupMember)
      return AppIDPage;
    return app->CheckDigit ? CheckDigitPage : SourcePage;
  case AppIDPage:
    if (!app)
      return AppIDPage;
    // The multiplier page comes before the check digit page and is shown just for identifiers that
    // need a factor or a chosen length.
    if (app->UseMultiplier || app->UseLength)
      return MultiplierPage;
    return app->CheckDigit ? CheckDigitPage : SourcePage;
  case CheckDigitPage: return SourcePage;
  case SourcePage: return Controls.FixedValue ? ValuePage : PromptPage;
  case ValuePage:
  case PromptPage: return ElementsPage;
  case MultiplierPage:
    if (!app)
      return AppIDPage;
    return app->CheckDigit ? CheckDigitPage : SourcePage;
  default: return ElementsPage;
  }
}

bool TEanWizardModel::IsFinishEnabled() const { return Data->GetRowCount() > 0; }

// Without rows the identifier page is the first one, and there is no list to go back to.
bool TEanWizardModel::IsPrevEnabled() const { return !(GetCurrentPage() == AppIDPage && Data->GetRowCount() == 0); }

bool TEanWizardModel::IsNextEnabled() const {
  if (GetCurrentPage() == ElementsPage)
    return bAdding || bEditing;
  if (GetCurrentPage() == AppIDPage)
    return Controls.AppIDs.HasSelection();
  return true;
}

// The multiplier page also serves to choose a length; in that case it gets the other pair of
// headings.
tagV3WIZSECTION TEanWizardModel::GetV3Controls(int page) const {
  const TAppID* app = currentAppID();
  if (page == MultiplierPage && app && app->UseLength)
    return {kLengthSection[0], kLengthSection[1]};
  return TWizzardFlow::GetV3Controls(page);
}

void TEanWizardModel::ChangeProperty() {
  TWizzardFlow::ChangeProperty();
  const TAppID* app = currentAppID();
  const int page = GetCurrentPage();
  // The lines are filled again on each visit because the identifier may have changed between one
  // with a factor and one with a length.
  if (page == MultiplierPage && app) {
    fillMultipliers(app->UseLength);
    View.MultiplierLabel = ResourceText(app->UseLength ? kLengthText : kMultiplierText) + ':';
  }
  if (page == SourcePage || page == ValuePage) {
    View.AppIDName = app ? "AI " + ToWide(app->AppID) + ": " + ToWide(app->Description) : QString();
    View.AppIDFormat = app ? ResourceText(kFormatText) + ' ' + ToWide(app->Format) : QString();
  }
  View.Caption = ResourceText(kCaption);
  if (page != ElementsPage && app)
    View.Caption += "    [AI " + ToWide(app->AppID) + ']';
  View.AddEnabled = !Data->IsFull();
}

void TEanWizardModel::CBShowModeClicked(bool checked) {
  // The bit is stored inverted: a checked box clears it.
  if (checked)
    DeskTop.nWizardUsage &= ~kShowAllPagesBit;
  else
    DeskTop.nWizardUsage |= kShowAllPagesBit;
  DeskTop.Save(false);
}

// --- The row on the pages ---------------------------------------------------------------------

void TEanWizardModel::LBAppIDListSelChange() {
  if (!CurrentRow)
    return;
  TAppID* app = FindAppID(Controls.AppIDs.GetSelItemData(-1));
  if (!app)
    return;
  // A head is never stored in a row; its first member takes its place. GroupIndex counts the
  // members brought onto the pages so far, so 1 is also the index of the next one in Members. An
  // ordinary identifier ends any earlier walk.
  if (!app->Members.empty()) {
    TAppID* first = FindAppID(app->Members.front());
    if (!first)
      return;
    GroupHead = app;
    GroupIndex = 1;
    app = first;
  } else {
    GroupHead = nullptr;
    GroupIndex = 0;
  }
  CurrentRow->AppID = app->ID;
  CurrentRow->UpdateVar(app);
  UpdateSValue();
}

void TEanWizardModel::SetupControls() {
  if (!CurrentRow)
    return;
  // A group member is not in the list, so the first line is selected instead. Some selection must
  // exist, because UpdateFromControls stores nothing without one.
  if (!Controls.AppIDs.SelectItemData(CurrentRow->AppID))
    Controls.AppIDs.Selection = Controls.AppIDs.GetCount() > 0 ? 0 : -1;
  if (CurrentRow->bCalcCheckDigit)
    CheckEither(Controls.CalcCheckDigit, Controls.EnterCheckDigit);
  else
    CheckEither(Controls.EnterCheckDigit, Controls.CalcCheckDigit);
  Controls.Multipliers.Selection = CurrentRow->Multiplier;
  const TPromptVar* var = CurrentRow->Var;
  // A fixed value and a prompt exclude each other, so the fields of the kind not in use are reset:
  // here the prompt is emptied, step and count go to 1 and the increment is off.
  if (var && var->DefaultType == TPromptVar::kFixedDefault) {
    CheckEither(Controls.FixedValue, Controls.PromptedValue);
    Controls.Value = var->DefaultValue.GetWide();
    Controls.Prompt.clear();
    Controls.Step = 1;
    Controls.Count = 1;
    Controls.NoIncrement = 1;
    Controls.IncrementUp = Controls.IncrementDown = 0;
    Controls.DynamicValue = 0;
  } else if (var) {
    CheckEither(Controls.PromptedValue, Controls.FixedValue);
    Controls.Value.clear();
    Controls.Prompt = ToWide(var->Prompt);
    Controls.NoIncrement = var->IncrementType == 0;
    Controls.IncrementUp = var->IncrementType == 1;
    Controls.IncrementDown = var->IncrementType == 2;
    Controls.Step = var->IncStep.StepInt;
    Controls.Count = var->GetCount(1);
    Controls.DynamicValue = var->bDynamicValue;
  }
  // With an identifier present, UpdateSValue below sets both buttons again from its numeric
  // attribute.
  const bool numericFormat = var && var->Format && var->Format->ID == 1;
  Controls.NumericChars = numericFormat;
  Controls.AllChars = !numericFormat;
  UpdateSValue();
  RBIncClicked();
}

// The number of characters the user has to enter. With a chosen length, index 3 means 2 * 3 + 1 =
// 7; a check digit that is calculated is not typed, which leaves 6. CurrentRow must be set.
int TEanWizardModel::expectedLength(const TAppID& app) const {
  int length = app.UseLength ? 2 * CurrentRow->Multiplier + 1 : app.MaxLen;
  if (app.CheckDigit && Controls.CalcCheckDigit)
    --length;
  return length;
}

void TEanWizardModel::UpdateSValue() {
  const TAppID* app = currentAppID();
  if (!app)
    return;
  const int length = expectedLength(*app);
  const bool numeric = IsNumericApp(*app);
  const int formatID = numeric ? 1 : 0;
  // A numeric identifier forces digits and locks the other choice; for the rest all characters are
  // preselected.
  if (numeric) {
    CheckEither(Controls.NumericChars, Controls.AllChars);
  } else {
    CheckEither(Controls.AllChars, Controls.NumericChars);
  }
  View.AllCharsEnabled = !numeric;
  const TFormat* format = Label ? Label->FindFormat(formatID) : nullptr;
  View.ValueFormat = format;
  QString formatName = QStringLiteral("unknown");
  if (format)
    formatName = format->ID >= 0 && format->ID <= 7 ? ResourceText(kFormatNames + format->ID) : format->Name.GetWide();
  const QString kind = ResourceText(numeric ? kDigitsText : kAnyCharsText);
  // A fixed length leaves this placeholder empty, and trimmed() removes the blank that may remain
  // at the edge.
  const QString upTo = HasFixedLength(*app) ? QString() : ResourceText(kVariableLengthText);
  View.ValueShape = FillPlaceholders(ResourceText(kWrongValue), {upTo, QString::number(length), kind}).trimmed();
  View.ValueChars = FillPlaceholders(ResourceText(kAllowedCharsText), {formatName.toLower()});
  View.ValueMaxLength = std::max(length, 0);
}

// Writes the controls into the row and its variable. It is called once the last page has been
// left, so the value or prompt has passed its check by then.
void TEanWizardModel::UpdateFromControls() {
  const TAppID* app = currentAppID();
  if (!CurrentRow || !app || !Controls.AppIDs.HasSelection() || !CurrentRow->Var)
    return;
  // Choices the identifier does not support are stored as off and 0, whatever the controls still
  // show from an earlier identifier.
  CurrentRow->bCalcCheckDigit = app->CheckDigit && Controls.CalcCheckDigit;
  CurrentRow->Multiplier = (app->UseMultiplier || app->UseLength) ? std::max(Controls.Multipliers.Selection, 0) : 0;
  TPromptVar& var = *CurrentRow->Var;
  // A calculated check digit is not part of the input: a data length of 18 leaves 17 characters
  // for the variable.
  var.Length = CurrentRow->DataLength() - (CurrentRow->bCalcCheckDigit ? 1 : 0);
  var.LongName = app->Description + QByteArray::number(var.ID);
  const bool numeric = IsNumericApp(*app);
  if (Controls.FixedValue) {
    var.DefaultType = TPromptVar::kFixedDefault;
    var.bDynamicValue = false;
    var.DefaultValue = TVoraContents(Controls.Value);
    var.FixedLength = HasFixedLength(*app);
    // The size of the entered value replaces the length worked out above. With a variable length
    // the computed maximum stays.
    if (var.FixedLength)
      var.Length = int(var.DefaultValue.GetNarrow().size());
    var.Format = Label ? Label->FindFormat(numeric ? 1 : 0) : nullptr;
    return;
  }
  // A value kept for the next run is the default the next run starts from.
  var.bDynamicValue = Controls.DynamicValue != 0;
  var.DefaultType = var.bDynamicValue ? TPromptVar::kDefaultValue : TPromptVar::kNoDefault;
  var.Prompt = ToNarrow(Controls.Prompt);
  // 0 is no increment, 1 up and 2 down, the same coding SetupControls reads back.
  var.IncrementType = Controls.NoIncrement ? 0 : (Controls.IncrementUp ? 1 : 2);
  var.IncStep.StepInt = Controls.Step;
  var.SetCount(Controls.Count);
  var.FixedLength = HasFixedLength(*app);
  var.Format = Label ? Label->FindFormat(numeric || !Controls.AllChars ? 1 : 0) : nullptr;
}

void TEanWizardModel::RBIncClicked() { View.IncrementEnabled = !Controls.NoIncrement; }

// The index may mean a length, so the expected size and the value hints are worked out again at
// once. No selection (-1) counts as 0.
void TEanWizardModel::LBMultiplierSelChange() {
  if (!CurrentRow)
    return;
  CurrentRow->Multiplier = std::max(Controls.Multipliers.Selection, 0);
  UpdateSValue();
}

// Ignored before SetupWindow and after a successful CanClose, so a late loss of focus cannot alter
// a record that has already been checked.
void TEanWizardModel::SepKillFocus() {
  if (!bReady)
    return;
  const QByteArray left = ToNarrow(Controls.LeftSeparator);
  const QByteArray right = ToNarrow(Controls.RightSeparator);
  // An empty field is stored as 0, which SetupWindow shows as empty again; of a longer text the
  // first character counts.
  Data->LeftSeparator = left.isEmpty() ? 0 : left[0];
  Data->RightSeparator = right.isEmpty() ? 0 : right[0];
  UpdateSample();
}

// --- Next, Prev and their checks --------------------------------------------------------------

void TEanWizardModel::refuse(int message) {
  // Clearing bNextOk is what stops the loop in CanClose, so a page check that refuses has to
  // report through here.
  ErrorHandler(message, Owner);
  bNextOk = false;
}

bool TEanWizardModel::checkValue() {
  const TAppID* app = currentAppID();
  if (!app)
    return true;
  const int expected = expectedLength(*app);
  const int length = int(ToNarrow(Controls.Value).size());
  // A fixed length must be met exactly, a variable one is an upper limit, and an empty value is
  // refused in both cases. With 6 expected, 4 characters pass only for a variable length.
  if ((HasFixedLength(*app) && length != expected) || length > expected || length == 0) {
    View.FocusControl = kValueControl;
    const QString detail = "MaxLen=" + (HasFixedLength(*app) ? QString() : ResourceText(kVariableLengthText)) + "\r\n" +
                           "Length=" + QString::number(expected) + "\r\n" + "Characters=" +
                           ResourceText(IsNumericApp(*app) ? kDigitsText : kAnyCharsText) + "\r\n";
    ExtVoraError.AddError(kWrongValue, TVoraContents(detail));
    refuse(kWrongValueMessage);
    return false;
  }
  return !app->Parent || checkGroupParts(*app, length);
}

// Checks that the fixed values of a group's parts add up to the owner's length. During a walk the
// lengths are collected part by part; when a single part is edited they are read from the record.
bool TEanWizardModel::checkGroupParts(const TAppID& app, int length) {
  const int owner = OwnerLength(*app.Parent);
  if (GroupHead) {
    // The third part has to fill what the first two left. With an owner length of 17 and parts of
    // 1 and 7, PartSum is 8 and the third part needs 9. If either earlier length is 0 the sum is
    // not checked here.
    if (GroupIndex == 3 && PartLengths[0] && PartLengths[1] && length + PartSum != owner) {
      View.FocusControl = kValueControl;
      ExtVoraError.AddError(kLastPartWrong, TVoraContents("Length=" + QByteArray::number(PartLengths[1]) + "\r\n" +
                                                          "CurrentLength=" + QByteArray::number(owner - PartSum) +
                                                          "\r\n"));
      refuse(kPartsMessage);
      return false;
    }
    if (GroupIndex >= 1 && GroupIndex <= int(PartLengths.size())) {
      PartLengths[size_t(GroupIndex - 1)] = length;
      // The sum is built anew from the first part on, so entering a part a second time does not
      // count it twice.
      PartSum = 0;
      for (int i = 0; i < GroupIndex; ++i)
        PartSum += PartLengths[size_t(i)];
    }
    return true;
  }
  PartSum = 0;
  size_t place = 0;
  for (const auto& row : Data->Rows) {
    const TAppID* rowApp = row->GetAppID();
    if (!rowApp || rowApp->Parent != app.Parent || place >= PartLengths.size())
      continue;
    // The record still holds the old value of the edited part, so its new length is used and added
    // separately at the end.
    if (rowApp->ID == app.ID) {
      PartLengths[place++] = length;
      continue;
    }
    const int partLength = row->Var ? int(row->Var->DefaultValue.GetNarrow().size()) : 0;
    PartLengths[place++] = partLength;
    PartSum += partLength;
    if (partLength == 0)
      return true;  // a part without a fixed value: nothing to add up yet
  }
  if (length + PartSum == owner)
    return true;
  View.FocusControl = kValueControl;
  ExtVoraError.AddError(kPartsDiffer, TVoraContents("Length1=" + QByteArray::number(PartLengths[1]) + "\r\n" +
                                                    "Length2=" + QByteArray::number(PartLengths[2]) + "\r\n"));
  refuse(kPartsMessage);
  return false;
}

// The checks come before the page changes, so a refused value or an empty prompt leaves the user
// where they are. Arriving at the list page is what stores the row, by appending a new one or
// writing back an edited one.
void TEanWizardModel::NextClicked() {
  const int page = GetCurrentPage();
  if (page == ValuePage && !checkValue())
    return;
  if (page == PromptPage && ToNarrow(Controls.Prompt).isEmpty()) {
    refuse(kNoPrompt);
    return;
  }
  TWizzardFlow::NextClicked();
  if (GetCurrentPage() != ElementsPage)
    return;
  if (bAdding)
    appendAddedRow();
  else if (bEditing)
    finishEditing();
}

void TEanWizardModel::appendAddedRow() {
  UpdateFromControls();
  const TAppID* app = currentAppID();
  if (!app)
    return;
  // The pointer is taken before the move empties OwnedRow. It is valid afterwards only if
  // AppendRow succeeds, since a full record deletes the row.
  TAppIDData* row = OwnedRow.get();
  if (!Data->AppendRow(std::move(OwnedRow))) {
    // The record is full: the row and any walk end here.
    bAdding = false;
    CurrentRow = nullptr;
    GroupHead = nullptr;
    GroupIndex = 0;
    ChangeProperty();
    return;
  }
  Controls.Elements.AddString(ToWide(app->Description), 0, true);
  CurrentRow = row;
  // Adding must be over before the list is refreshed, and before a group walk begins the next row.
  bAdding = false;
  LBAppIDsSelChange();
  UpdateSample();
  ChangeProperty();
  if (GroupHead)
    continueGroupWalk();
}

// Begins the row of the next group member, or ends the walk when no member is left, its identifier
// is not found or the record is full.
void TEanWizardModel::continueGroupWalk() {
  TAppID* member = GroupIndex < int(GroupHead->Members.size()) ? FindAppID(GroupHead->Members[size_t(GroupIndex)])
                                                               : nullptr;
  if (!member || Data->IsFull()) {
    GroupHead = nullptr;
    GroupIndex = 0;
    return;
  }
  startAdding();
  SetupControls();
  // Two Next calls carry the row over the list and identifier pages. The member is set between
  // them because GetNextPage reads its identifier to choose the page after the second call.
  NextClicked();
  CurrentRow->AppID = member->ID;
  CurrentRow->UpdateVar(member);
  ++GroupIndex;
  UpdateSValue();
  NextClicked();
}

// The edited row is assigned into the existing one, so the element keeps its place in the record
// and in the list.
void TEanWizardModel::finishEditing() {
  bEditing = false;
  UpdateFromControls();
  const int index = selectedRow();
  if (index >= 0 && index < Data->GetRowCount()) {
    TAppIDData& row = *Data->Row(index);
    row = *OwnedRow;
    Controls.Elements.Strings[size_t(index)] = elementText(row);
  }
  // The working row goes before the list is refreshed, so the pages no longer refer to it.
  dropOwnedRow();
  LBAppIDsSelChange();
  UpdateSample();
  ChangeProperty();
}

void TEanWizardModel::PrevClicked() {
  if (GetCurrentPage() == ElementsPage) {
    CloseWindow(kResultOk);
    return;
  }
  TWizzardFlow::PrevClicked();
  if (GetCurrentPage() == ElementsPage) {
    // Back on the list, the unfinished row is dropped and the record stays as it was. A row that
    // was being added has no line yet, so the selection is cleared as well.
    if (bAdding) {
      dropOwnedRow();
      Controls.Elements.Selection = -1;
      bAdding = false;
    } else if (bEditing) {
      dropOwnedRow();
      bEditing = false;
    }
    LBAppIDsSelChange();
  }
  ChangeProperty();
}

void TEanWizardModel::FinishClicked() { CloseWindow(kResultFinish); }

// While a row is open and elements are listed, Cancel abandons just that row by stepping back to
// the list. Otherwise it cancels the wizard.
void TEanWizardModel::CmCancel() {
  if ((bAdding || bEditing) && Controls.Elements.GetCount() > 0) {
    while ((bAdding || bEditing) && GetCurrentPage() != ElementsPage)
      PrevClicked();
    return;
  }
  TWizzardFlow::CmCancel();
}

// --- Closing ----------------------------------------------------------------------------------

bool TEanWizardModel::CanClose() {
  if (bAdding || bEditing) {
    // A group must not be left with some of its members missing, so closing is refused until the
    // walk is done.
    if (bAdding && GroupHead) {
      ErrorHandler(kWalkOpen, Owner);
      return false;
    }
    bNextOk = true;
    // Presses Next for the user until the open row is stored, which clears bAdding or bEditing. A
    // refused check clears bNextOk and keeps the window open on that page.
    while (bNextOk && (bAdding || bEditing)) {
      const int page = GetCurrentPage();
      NextClicked();
      // A page that cannot be left (no identifier chosen) ends the attempt as a refused check would.
      if (bNextOk && GetCurrentPage() == page)
        return false;
    }
    if (!bNextOk)
      return false;
  }
  // askToExchange reads the last row, so an empty record must be turned away before it.
  if (!TWizzardFlow::CanClose() || Data->GetRowCount() == 0)
    return false;
  if (Data->bSSCC) {
    bool found = false;
    for (const auto& row : Data->Rows) {
      const TAppID* app = row->GetAppID();
      if (!app)
        break;
      if (app->AppID == "00") {
        found = true;
        break;
      }
    }
    if (!found) {
      ErrorHandler(kNoSSCC, Owner);
      return false;
    }
  }
  if (!askToExchange())
    return false;
  const TAppID* zeroGroup = nullptr;
  for (const auto& row : Data->Rows) {
    const TAppID* app = row->GetAppID();
    if (app && app->IsGroupMember && app->AppID == "00") {
      zeroGroup = app->Parent;
      break;
    }
  }
  if (zeroGroup && !checkZeroGroup(*zeroGroup))
    return false;
  bReady = false;
  return true;
}

// GS1-128 needs a separator after a variable-length element unless it is the last. If a
// fixed-length element ends the barcode and a variable one stands earlier, the user is offered to
// swap the two. False keeps the window open.
bool TEanWizardModel::askToExchange() {
  const TAppID* last = Data->Rows.back()->GetAppID();
  if (!last || !(last->Attributes & TAppID::kFixedLength) || last->IsGroupMember)
    return true;
  int candidate = -1;
  for (int i = 0; i + 1 < Data->GetRowCount(); ++i) {
    const TAppID* app = Data->Row(i)->GetAppID();
    if (!app)
      continue;
    // The search ends at the first member of the 00 group, so elements behind it are not offered.
    if (app->IsGroupMember && app->AppID == "00")
      break;
    // The last match wins: with variable elements in rows 0 and 2 and a fixed one in row 3, rows 2
    // and 3 change places.
    if (!(app->Attributes & TAppID::kFixedLength) && !app->IsGroupMember)
      candidate = i;
  }
  if (candidate < 0)
    return true;
  long answer = 0;
  ErrorHandler(kExchangeQuestion, Owner, &answer, ToNarrow(ResourceText(kExchangeCaption)).constData());
  if (answer == 6) {
    // Both the record and the list change, so that they stay in the same order.
    const int lastIndex = Data->GetRowCount() - 1;
    std::swap(Data->Rows[size_t(candidate)], Data->Rows[size_t(lastIndex)]);
    std::swap(Controls.Elements.Strings[size_t(candidate)], Controls.Elements.Strings[size_t(lastIndex)]);
    UpdateSample();
    return true;
  }
  // 7 closes with the order unchanged; any other answer goes back to the wizard.
  return answer == 7;
}

// Final check of the 00 group over all its rows. Two sums are kept: the lengths of the variables
// and the lengths of their values.
bool TEanWizardModel::checkZeroGroup(const TAppID& owner) {
  int lengths = 0;
  int values = 0;
  bool open = false;
  size_t place = 0;
  for (const auto& row : Data->Rows) {
    const TAppID* app = row->GetAppID();
    if (!app || !app->IsGroupMember || app->AppID != "00" || !row->Var)
      continue;
    const TPromptVar& var = *row->Var;
    lengths += var.Length;
    // A part whose variable is not prompted, or has no value yet, leaves the total open until
    // later.
    if (var.InputType != InputPrompted) {
      open = true;
      continue;
    }
    const int valueLength = int(var.DefaultValue.GetNarrow().size());
    if (valueLength == 0)
      open = true;
    // The part lengths are taken again from the rows, since the message below reports them.
    if (place < PartLengths.size())
      PartLengths[place++] = valueLength;
    values += valueLength;
  }
  const int length = OwnerLength(owner);
  if (open) {
    // With an open part the exact total is unknown, so it is enough that the variables are long
    // enough: for a length of 17, variables of 1, 7 and 8 give 16 and are refused.
    if (lengths < length) {
      ErrorHandler(kPartsTooShort, Owner);
      return false;
    }
    return true;
  }
  // When every part has a value the sum must match exactly, neither shorter nor longer.
  if (values == length)
    return true;
  ExtVoraError.AddError(kPartsDiffer, TVoraContents("Length1=" + QByteArray::number(PartLengths[1]) + "\r\n" +
                                                    "Length2=" + QByteArray::number(PartLengths[2]) + "\r\n"));
  ErrorHandler(kPartsMessage, Owner);
  return false;
}
