/*
 * Turns the entries into two texts in one walk: the barcode data with FNC1 placeholders and the
 * readable line with optional characters around each code. Builder serves both F, which checks and
 * reports, and GetUnknownValue, which does neither; both add their elements through
 * AddAppIDToValue. Entries name variables and identifiers by ID and look them up at each use, so
 * the identifier table must be filled beforehand. OutGen and OutHuman point at variables in
 * OutputVars and are set again after loading, cloning and pasting.
 */
#include "functions/TEan128Operator.h"

#include "core/AsciiChars.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "functions/AppIDCheck.h"
#include "functions/ExportText.h"
#include "functions/RecordValues.h"
#include "functions/TAppID.h"
#include "label/TLabel.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <optional>

namespace {

constexpr int kMultiplierStream = 10;
constexpr int kAutoCalcsStream = 46;

// The GS1 mod-10 digit of the text (weights 3, 1, 3, ... from the right); none when a character
// is no decimal digit.
std::optional<char> CheckDigitOf(const QByteArray& text) {
  // For 1234 the sum from the right is 4 x 3 + 3 x 1 + 2 x 3 + 1 x 1 = 22, which gives the digit
  // 8.
  int sum = 0;
  int weight = 3;
  for (qsizetype i = text.size() - 1; i >= 0; --i) {
    if (!IsAsciiDigit(text[i]))
      return std::nullopt;
    sum += (text[i] - '0') * weight;
    // Switches between 3 and 1.
    weight = 4 - weight;
  }
  // The outer remainder turns 10 into 0 when the sum is a multiple of ten; an empty text gives 0
  // as well.
  return char('0' + (10 - sum % 10) % 10);
}

bool IsFixedLength(const TAppID& app) { return app.Attributes & TAppID::kFixedLength; }

}  // namespace

// One walk over the entries that builds the data and the human-readable text. Checked, it tests
// every value and reports as the print run needs; unchecked, it takes the design-time values and
// stops quietly at the first entry it cannot build.
class TEan128Operator::Builder {
public:
  // GS1-128 data begins with FNC1, so the data text starts with a placeholder while the readable
  // text starts empty.
  Builder(TEan128Operator& op, bool checked) : op(op), checked(checked) { data = TVoraContents(QByteArray(1, kFnc1)); }

  int Run() {
    TVar* lastVar = nullptr;
    for (const TEan128Entry& entry : op.Entries) {
      TVar* var = findIn(op.InputVars, entry.VariableID);
      const TAppID* app = FindAppID(entry.AppID);
      if (!app && checked) {
        ExtVoraError.AddError(kAppIDMissing, TVoraContents());
        ExtVoraError.AddError(kAppIDMissingHint, TVoraContents());
      }
      // Unchecked, the walk ends with 0 and keeps the elements built so far.
      if (!var || !app)
        return checked ? kMissingVariable : 0;
      const TVoraContents value = valueOf(*var);
      // An open group ends at the first entry that is no member or has another code. It is written
      // before that entry, so the elements keep their order.
      if (groupOwner && (!app->IsGroupMember || app->AppID != groupOwner->AppID)) {
        if (const int failed = closeGroup(*var, entry.Multiplier))
          return failed;
      }
      if (const int failed = app->IsGroupMember ? addMember(*app, value, *var, entry.Multiplier)
                                                : addElement(*app, value, *var, entry.Multiplier))
        return failed;
      lastVar = var;
    }
    // A group at the end of the list has no later entry to close it. lastVar is set by then,
    // because only an entry already handled can have opened the group.
    if (groupOwner)
      return closeGroup(*lastVar, 0);
    return 0;
  }

  // The texts as the variables take them: without a placeholder at the end of the data.
  TVoraContents Data() const {
    // FNC1 separates elements, so the one after a last element of variable length goes. Without
    // any entries the leading placeholder goes too, and the data is empty.
    QByteArray text = data.GetNarrow();
    if (text.endsWith(kFnc1))
      text.chop(1);
    return TVoraContents(text);
  }
  const TVoraContents& Human() const { return human; }

private:
  TVoraContents valueOf(TVar& var) const {
    TVoraContents value;
    if (!checked) {
      var.GetUnknownValue(value, false, false);
      return value;
    }
    if (var.InputType == InputPrinterClock) {
      op.OutGen->bSkipFormatCheck = op.OutHuman->bSkipFormatCheck = true;
      const TLabelPrintState* run = op.Label && op.Label->GetProduction() ? &op.Label->GetPrintState() : nullptr;
      // In a real print run the printer fills the time in, so the value is a field command instead
      // of text: variable 7 gives ESC, ## and 007 between prefix and suffix. Simulated steps and
      // automatic runs without output read the value as usual.
      if (run && run->printType != PrintSimulationStep && run->printType != PrintAutomaticNoOutput) {
        const QByteArray field = QString::asprintf("%c##%.3d", 27, var.ID).toLatin1();
        return var.Prefix + TVoraContents(field) + var.Suffix;
      }
    }
    var.GetCurrentValue(value, nullptr, true);
    return value;
  }

  int check(const TAppID& app, const TVoraContents& value, TVar& var, int multiplier) const {
    // Without a label, as in an unchecked walk, no value is tested.
    return checked && op.Label ? CheckAppID(*op.Label, app, value, var, multiplier) : 0;
  }

  int addMember(const TAppID& member, const TVoraContents& value, TVar& var, int multiplier) {
    // The first member opens the group and finds the entry that stands for all of them by its
    // code.
    if (!groupOwner) {
      groupText.Clear();
      groupOwner = FindAppIDbyAppID(member.AppID);
    }
    // A member's value is tested against the member here; the joined text is tested against the
    // owner once the group closes.
    if (const int refused = check(member, value, var, multiplier))
      return refused;
    groupText += value;
    return 0;
  }

  int closeGroup(TVar& var, int multiplier) {
    const TAppID& owner = *groupOwner;
    // The group counts as closed before its element is added, so a refusal cannot leave it open.
    // The reference still points at the table's entry.
    groupOwner = nullptr;
    return addElement(owner, groupText, var, multiplier, true);
  }

  // Both texts take the element; a wrong check digit is reported (the data variable's detail
  // first) and ends the walk, unless a group's data text already took the element.
  int addElement(const TAppID& app, const TVoraContents& value, TVar& var, int multiplier, bool group = false) {
    if (const int refused = check(app, value, var, multiplier))
      return refused;
    const bool dataTaken = op.AddAppIDToValue(data, app, value, multiplier, false);
    if (!dataTaken && checked) {
      const int refused = op.takeResult(*op.OutGen, kWrongCheckDigit);
      // A single element goes on to the readable text, which refuses the same digit and reports on
      // its own output as well. A group ends after this first report.
      if (group)
        return refused;
    }
    if (!op.AddAppIDToValue(human, app, value, multiplier, true) && checked)
      return op.takeResult(*op.OutHuman, kWrongCheckDigit);
    return 0;
  }

  TEan128Operator& op;
  const bool checked;
  TVoraContents data;
  TVoraContents human;
  const TAppID* groupOwner = nullptr;
  TVoraContents groupText;
};

TEan128Operator::TEan128Operator(TLabel* label, int id, TVars& variables) : TOperator(label, id) {
  Kind = OperatorGS1;
  OutGen = makeOutputVar(variables, "EAN");
  OutGen->FormatID = kDataFormatID;
  OutGen->Format = label ? label->FindFormat(kDataFormatID) : nullptr;
  OutHuman = makeOutputVar(variables, "TextEAN");
}

TEan128Operator::TEan128Operator(const TOperator& blank) : TOperator(blank) {
  // A record of the stored kind keeps it, so that loading alone does not change the kind.
  if (Kind != OperatorGS1Stored)
    Kind = OperatorGS1;
}

TOperator* TEan128Operator::CloneForUndo(TVars& undoVariables) {
  auto* copy = new TEan128Operator(*static_cast<TOperator*>(this));
  // The lists are emptied before the clones go in, so the copy refers to clones alone. Unlike in
  // the Concatenate function, the inputs are cloned as well.
  copy->InputVars.FlushList();
  copy->OutputVars.FlushList();
  copy->LeftSeparator = LeftSeparator;
  copy->RightSeparator = RightSeparator;
  copy->Entries = Entries;
  const auto cloneInto = [&](TVars& list, TVar* var) {
    TVar* clone = var->Clone();
    list.Add(clone);
    undoVariables.Add(clone);
    return clone;
  };
  for (TVar* input : InputVars)
    cloneInto(copy->InputVars, input);
  // The outputs are cloned through their two pointers, which sets the copy's OutGen and OutHuman
  // in the same step.
  if (OutGen)
    copy->OutGen = cloneInto(copy->OutputVars, OutGen);
  if (OutHuman)
    copy->OutHuman = cloneInto(copy->OutputVars, OutHuman);
  return copy;
}

bool TEan128Operator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  io.Read(LeftSeparator);
  io.Read(RightSeparator);
  const int count = ReadInt(io);
  Entries.clear();
  {
    records::ListForm form(io, "VariableData", 3);
    // Entries over the limit are still read, though not kept, because the two output IDs follow
    // the list in the record.
    for (int i = 0; i < count; ++i) {
      TEan128Entry entry;
      entry.VariableID = ReadInt(io);
      entry.AppID = ReadInt(io);
      ReadSubStream(io, kMultiplierStream, [&] { entry.Multiplier = ReadInt(io); });
      ReadSubStream(io, kAutoCalcsStream, [&] { entry.AutoCalcs = ReadBool(io); });
      if (i < kMaxEntries)
        Entries.push_back(entry);
    }
  }
  if (count > kMaxEntries)
    WriteLog("GS1-128 function %d: %d entries cut to %d\r\n", ID, count, kMaxEntries);
  OutGen = findIn(OutputVars, ReadInt(io));
  OutHuman = findIn(OutputVars, ReadInt(io));
  return true;
}

bool TEan128Operator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  io.Write(LeftSeparator, "LeftSeparator");
  io.Write(RightSeparator, "RightSeparator");
  io.Write(static_cast<int>(Entries.size()), "nVariables");
  {
    records::ListForm form(io, "VariableData", 3);
    for (const TEan128Entry& entry : Entries) {
      io.Write(entry.VariableID, "VariableID");
      io.Write(entry.AppID, "AppID");
      WriteSubStream(io, kMultiplierStream, [&] { io.Write(entry.Multiplier, "Multiplier"); });
      WriteSubStream(io, kAutoCalcsStream, [&] { io.Write(entry.AutoCalcs, "AutoCalcs"); });
    }
  }
  // A missing output is written as -1, so both IDs have their place in the record and
  // LoadOwnValues stays aligned.
  io.Write(OutGen ? OutGen->ID : -1, "OutGenID");
  io.Write(OutHuman ? OutHuman->ID : -1, "OutHumanID");
  return true;
}

// Appends one element to out. With parentheses as separators, code 10 and the value AB, the
// readable text gains (10)AB and the data gains 10AB, followed by a placeholder if the length is
// not fixed. When the check digit is wrong, the result is false and out has gained the code but
// not the value.
bool TEan128Operator::AddAppIDToValue(TVoraContents& out, const TAppID& app, TVoraContents value, int multiplier,
                                      bool human) const {
  QByteArray text = out.GetNarrow();
  QByteArray data = value.GetNarrow();
  if (human && LeftSeparator)
    text += LeftSeparator;
  text += app.AppID;
  // The multiplier becomes the last digit of the code: 310 with 2 gives 3102.
  if (app.UseMultiplier)
    text += QByteArray::number(multiplier);
  bool sound = true;
  if (app.CheckDigit && IsFixedLength(app)) {
    // A value one character short gets its check digit: with MaxLen 5, 1234 becomes 12348. If a
    // character is no digit, an asterisk is added instead.
    if (data.size() == app.MaxLen - 1)
      data += CheckDigitOf(data).value_or('*');
    if (data.size() == app.MaxLen) {
      const std::optional<char> digit = CheckDigitOf(data.left(app.MaxLen - 1));
      // With MaxLen 5, 12345 is refused because 1234 asks for 8. Where no digit can be worked out,
      // the value passes.
      sound = !digit || *digit == data.back();
    }
  }
  if (sound) {
    if (human && RightSeparator)
      text += RightSeparator;
    text += data.left(app.MaxLen);
    // The reader cannot tell where an element of variable length ends, so a placeholder follows
    // it. The attribute asks for one after a fixed length too, and the readable text gets none.
    if (!human && (!IsFixedLength(app) || (app.Attributes & TAppID::kSeparator)))
      text += kFnc1;
  }
  out = TVoraContents(text);
  return sound;
}

int TEan128Operator::F() {
  SetupOutputVars();
  if (!OutGen || !OutHuman)
    return kMissingVariable;
  Builder builder(*this, true);
  if (const int failed = builder.Run())
    return failed;
  TVoraContents data = builder.Data();
  // SetupOutputVars gave a length based on MaxLen; the built text's own length replaces it before
  // the value is set, so that the value fits.
  OutGen->Length = data.Length();
  // If the data is refused, the readable text keeps its old value.
  if (const int refused = takeResult(*OutGen, OutGen->SetCurrentValue(data)))
    return refused;
  TVoraContents human = builder.Human();
  OutHuman->Length = human.Length();
  return takeResult(*OutHuman, OutHuman->SetCurrentValue(human));
}

int TEan128Operator::GetUnknownValue(int variableID, TVoraContents& out) {
  // An ID that belongs to neither output leaves out untouched, though the result is 1 all the
  // same.
  const bool data = OutGen && OutGen->ID == variableID;
  if (!data && !(OutHuman && OutHuman->ID == variableID))
    return 1;
  Builder builder(*this, false);
  builder.Run();
  out = data ? builder.Data() : builder.Human();
  return 1;
}

TEan128Operator& TEan128Operator::operator=(const TOperator& source) {
  TOperator::operator=(source);
  // Even a source of the stored kind makes this the ordinary kind. OutGen and OutHuman are not
  // taken over, as the source's point at its own variables.
  Kind = OperatorGS1;
  const auto* ean = dynamic_cast<const TEan128Operator*>(&source);
  if (!ean || ean == this)
    return *this;
  LeftSeparator = ean->LeftSeparator;
  RightSeparator = ean->RightSeparator;
  Entries = ean->Entries;
  return *this;
}

// Adds up the greatest lengths. Identifiers with MaxLen 14 and 6 and both separators set give 20
// for the data and 16 + 8 = 24 for the readable text. An entry without its variable or identifier
// ends the method before either output changes.
void TEan128Operator::SetupOutputVars() {
  int dataLength = 0;
  int humanLength = 0;
  const TAppID* lastMemberOwner = nullptr;
  QByteArray lastMemberCode;
  for (const TEan128Entry& entry : Entries) {
    const TAppID* app = FindAppID(entry.AppID);
    if (!findIn(InputVars, entry.VariableID) || !app)
      return;
    if (app->IsGroupMember) {
      // A group's members make one element of its owner.
      if (lastMemberOwner && app->AppID == lastMemberCode)
        continue;
      lastMemberCode = app->AppID;
      lastMemberOwner = app = FindAppIDbyAppID(app->AppID);
      if (!app)
        continue;
    } else {
      // A plain entry ends the run of members, so the same group code further on counts as a new
      // element.
      lastMemberOwner = nullptr;
    }
    dataLength += app->MaxLen;
    humanLength += app->MaxLen + (LeftSeparator ? 1 : 0) + (RightSeparator ? 1 : 0);
  }
  for (auto [var, length] : {std::pair{OutGen, dataLength}, std::pair{OutHuman, humanLength}}) {
    if (!var)
      continue;
    var->Length = length;
    UpdateObjectsOfOutputVar(var);
  }
}

void TEan128Operator::PrepareForPaste() {
  for (TEan128Entry& entry : Entries) {
    entry.InputPos = 0;
    for (int i = 0; i < InputVars.GetItemsInContainer(); ++i) {
      if (InputVars[i]->ID == entry.VariableID)
        entry.InputPos = i;
    }
  }
  // The outputs are remembered by name, since both pointers have to be found again among the
  // pasted OutputVars.
  OutGenName = OutGen ? OutGen->LongName : QByteArray();
  OutHumanName = OutHuman ? OutHuman->LongName : QByteArray();
  bPasting = true;
}

// An entry whose variable did not come along is marked lost, so that F reports it instead of
// encoding whichever variable holds ID 1.
void TEan128Operator::AfterPaste() {
  if (!bPasting)
    return;
  for (TEan128Entry& entry : Entries)
    entry.VariableID = entry.InputPos < InputVars.GetItemsInContainer() ? InputVars[entry.InputPos]->ID : -1;
  // An empty name means there was no output to remember, so no search is made and the pointer
  // stays null.
  OutGen = OutGenName.isEmpty() ? nullptr : FindVar(OutputVars, OutGenName, -1);
  OutHuman = OutHumanName.isEmpty() ? nullptr : FindVar(OutputVars, OutHumanName, -1);
  bPasting = false;
}

// The texts are fixed only if every input is; a function without inputs counts as fixed.
bool TEan128Operator::IsEanFixed() const {
  for (TVar* input : InputVars) {
    if (!input->IsElementCurrentlyFixed(Label, nullptr, false))
      return false;
  }
  return true;
}

int TEan128Operator::AppendEntry(TVar* var, int appID, int multiplier) {
  if (static_cast<int>(Entries.size()) >= kMaxEntries)
    return kMissingVariable;
  // A variable used by several entries is linked once, and a refused link leaves Entries
  // unchanged.
  if (!FindVar(InputVars, var->ID)) {
    if (const int refused = AddInputVar(var))
      return refused;
  }
  Entries.push_back({var->ID, appID, multiplier, false, 0});
  return 0;
}

// Each exported element names its identifier by code, format and length; complete is false when
// an entry's variable or identifier is missing (the text is then the bare header).
ExportText TEan128Operator::exportText(TVar& var, bool& complete) const {
  ExportText text;
  text.Command("996").Number(Level).Command("EA8O").Number(var.ID).Command(&var == OutHuman ? "OT" : "OB");
  // The header is kept apart in text as the answer for an incomplete list, while full collects the
  // elements.
  ExportText full = text;
  complete = false;
  for (const TEan128Entry& entry : Entries) {
    TVar* input = findIn(InputVars, entry.VariableID);
    const TAppID* app = FindAppID(entry.AppID);
    if (!app) {
      ExtVoraError.AddError(kAppIDMissing, TVoraContents());
      ExtVoraError.AddError(kAppIDMissingHint, TVoraContents());
    }
    if (!input || !app)
      return text;
    const auto* prompt = dynamic_cast<const TPromptVar*>(input);
    // A prompted variable with a fixed default goes in as literal data between D marks; any other
    // input goes in by its ID between V marks.
    if (input->InputType == InputPrompted && prompt && prompt->DefaultType == TPromptVar::kFixedDefault)
      full.Command("D(").Command(app->AppID).Command(")").Data(input->DefaultValue.GetNarrow()).Command("D");
    else
      full.Command("V(").Command(app->AppID).Command(")").Number(input->ID).Command("V");
    full.Command("A").Command(app->Format).Command("A").Command(app->CheckDigit ? "1" : "0");
    full.Command("L").Plain(app->MaxLen).Command("L").Command(IsFixedLength(*app) ? "1" : "0");
  }
  complete = true;
  return full;
}

// An export text that does not fit its count, a variable ID past its three digits or label data
// holding ESC (a fixed value, a prefix or suffix) would corrupt the printer's commands: such a
// function is not exported.
bool TEan128Operator::CanBeExported(int exportType) const {
  // This test comes before the shortcut for fixed texts, because their characters reach the
  // printer as well.
  for (const TVar* input : InputVars) {
    if (HoldsEscape(input->Prefix) || HoldsEscape(input->Suffix) || HoldsEscape(input->DefaultValue))
      return false;
  }
  // Fixed texts can be exported whatever the export type, as they need no definition on the
  // printer.
  if (IsEanFixed())
    return true;
  if (!exportAllowed(exportType))
    return false;
  for (TVar* var : {OutGen, OutHuman}) {
    bool complete = false;
    const ExportText text = var ? exportText(*var, complete) : ExportText();
    if (!text.IsSound() || text.Finish().size() > kLongestExport)
      return false;
  }
  return true;
}

void TEan128Operator::AdvancedGetVCForExport(TVar* var, TVoraContents& text) {
  if (!OutGen || !OutHuman || !var)
    return;
  if (IsEanFixed()) {
    const auto terminal = DeskTop.bExportingToTerminal;
    const auto form = DeskTop.bExportingToForm;
    // With the export flags off, F and the read below give the text itself rather than an export
    // form. Both flags must be set back before leaving, because the whole program shares them.
    DeskTop.bExportingToTerminal = DeskTop.bExportingToForm = 0;
    F();
    var->GetCurrentValue(text, nullptr, true);
    DeskTop.bExportingToTerminal = terminal;
    DeskTop.bExportingToForm = form;
    return;
  }
  GetVCForExport(text);
  // A terminal export refers to the output by its ID alone; the other exports carry the full
  // definition.
  if (DeskTop.bExportingToTerminal) {
    ExportText shortForm;
    text = TVoraContents(shortForm.Number(var->ID).Finish());
    return;
  }
  bool complete = false;
  text = TVoraContents(exportText(*var, complete).Finish());
}
