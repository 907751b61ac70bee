// The property texts of a variable, the detail text of its error reports and the list-of-values
// hooks.
#include "core/DetailText.h"
#include "core/TextEncoding.h"
#include "core/TextQuoting.h"
#include "platform/CodePages.h"
#include "variables/TPromptVar.h"

#include <functional>
#include <map>
#include <vector>

namespace {

// The key brings its own equals sign; the value goes in as it is, without quoting.
void AddLine(QByteArray& text, const char* key, const QByteArray& value) { text += key + value + "\r\n"; }

// The lines of the plain variable's detail text.
QByteArray DetailLines(const TVar& var) {
  QByteArray text;
  AddLine(text, "VarCurrentValue=", var.CurrentValue.GetNarrow());
  AddLine(text, "VarDefValue=", var.DefaultValue.GetNarrow());
  AddLine(text, "VarID=", QByteArray::number(var.ID));
  AddLine(text, "VarName=", var.LongName);
  AddLine(text, "VarPrefix=", var.Prefix.GetNarrow());
  AddLine(text, "VarSuffix=", var.Suffix.GetNarrow());
  AddLine(text, "VarLength=", QByteArray::number(var.Length));
  // The limits appear just when their flags are set, so a stored limit that is switched off does
  // not show up in a report.
  if (var.HasMinValue)
    AddLine(text, "VarMinValue=", var.MinValue.GetNarrow());
  if (var.HasMaxValue)
    AddLine(text, "VarMaxValue=", var.MaxValue.GetNarrow());
  // A plain picture gets no line: a missing picture line means the type is PicturePlain, not that
  // the picture text is empty.
  if (var.InputPicture->Type != PicturePlain)
    AddLine(text, "VarInputPicture=", CodePages::toNarrow(var.InputPicture->Picture));
  if (var.OutputPicture->Type != PicturePlain)
    AddLine(text, "VarOutputPicture=", CodePages::toNarrow(var.OutputPicture->Picture));
  return text;
}

std::string NarrowString(const QByteArray& text) { return text.toStdString(); }

// The program's names compare without regard to case.
struct CaseBlind {
  // The map takes names that differ just in case as one key, so "name" and "NAME" find the same
  // answer. A new entry whose name differs from another just in case would be dropped when the map
  // is built.
  bool operator()(const std::string& a, const std::string& b) const { return qstricmp(a.c_str(), b.c_str()) < 0; }
};

bool IsName(const std::string& name, const char* wanted) { return qstricmp(name.c_str(), wanted) == 0; }

}  // namespace

// The answers are small functions, so building the table computes no value; the one that is found
// runs alone. They capture this, which is why the table is built anew in each call and must not be
// made static.
std::string TVar::GetProperty(const std::string& name) const {
  using Answer = std::function<std::string()>;
  // An overloaded variable answers InputType with the type saved from before, so callers do not
  // see the temporary one.
  const std::map<std::string, Answer, CaseBlind> answers = {
      {"Name", [this] { return MakePropValue(NarrowString(LongName)); }},
      {"ID", [this] { return MakePropValue(static_cast<int>(ID)); }},
      {"InputType", [this] { return MakePropValue(static_cast<int>(InputType == InputOverloaded ? SavedInputType : InputType)); }},
      {"Used", [this] { return MakePropValue(IsUsed(false)); }},
      {"VarQuantity", [this] { return MakePropValue(bVarQuantity); }},
      {"Description", [this] { return MakePropValue(NarrowString(Description)); }},
      {"Prefix", [this] { return MakePropValue(NarrowString(Prefix)); }},
      {"Suffix", [this] { return MakePropValue(NarrowString(Suffix)); }},
      {"Length", [this] { return MakePropValue(static_cast<int>(Length)); }},
      {"FixedLength", [this] { return MakePropValue(FixedLength); }},
      {"MultiLine", [this] { return MakePropValue(bMultiLine); }},
      {"LineCount", [this] { return MakePropValue(static_cast<int>(nLines)); }},
      {"LineLength", [this] { return MakePropValue(static_cast<int>(nLineLength)); }},
      {"FormatID", [this] { return MakePropValue(static_cast<int>(FormatID)); }},
      {"Justification", [this] { return MakePropValue(static_cast<int>(Justification)); }},
      {"PadChar", [this] { return MakePropValue(PadCharacter); }},
      {"WordWrap", [this] { return MakePropValue(bWordWrap); }},
      {"BreakLines", [this] { return MakePropValue(bBreakLines); }},
      {"MinValue", [this] { return MakePropValue(NarrowString(MinValue)); }},
      {"MaxValue", [this] { return MakePropValue(NarrowString(MaxValue)); }},
      {"HasMinValue", [this] { return MakePropValue(HasMinValue); }},
      {"HasMaxValue", [this] { return MakePropValue(HasMaxValue); }},
      {"InputPicture", [this] { return MakePropValue(NarrowString(InputPicture->Picture)); }},
      {"OutputPicture", [this] { return MakePropValue(NarrowString(OutputPicture->Picture)); }},
      {"PictureType", [this] { return InputPicture ? MakePropValue(static_cast<int>(InputPicture->Type)) : std::string(); }},
  };
  // An unknown name gives an empty string, not an error.
  auto found = answers.find(name);
  return found == answers.end() ? std::string() : found->second();
}

// StartText reads the buffer before PutDetailText writes to it, so the text to append to must
// still be there when this is called.
int TVar::PrepareParams(char* buffer, int size, bool append) {
  return PutDetailText(buffer, size, StartText(buffer, append) + DetailLines(*this));
}

// The buffer starts filled with zeros and the result is read up to the first zero, so a call that
// writes nothing gives an empty text. The detail is held to 10240 bytes.
TVoraContents TVar::ParamsDetail() {
  constexpr int kDetailSize = 10240;
  std::vector<char> buffer(kDetailSize, '\0');
  PrepareParams(buffer.data(), kDetailSize, false);
  return TVoraContents(QByteArray(buffer.data()));
}

// The plain variable has no list: false is the answer and the caller's text stays untouched.
bool TVar::GetListOfValues(TLabel* /*label*/, TObject* /*object*/, std::string& /*out*/) { return false; }

// The label, the object and the flag play no part here; the answer rests on the variable alone.
bool TVar::IsElementCurrentlyFixed(TLabel* /*label*/, TObject* /*object*/, bool /*flag*/) const {
  return IsFixedElementVariable();
}

// The caller's value is emptied, so nothing from an earlier call can be taken for fixed data, and
// 0 is returned.
int TVar::GetFixedData(TLabel* /*label*/, TObject* /*object*/, TVoraContents& out) {
  out = TVoraContents();
  return 0;
}

// The prompt's own names are tested first and anything else goes to the plain variable, so a name
// added here hides the same name in TVar's table.
std::string TPromptVar::GetProperty(const std::string& name) const {
  if (IsName(name, "Prompt"))
    return MakePropValue(NarrowString(Prompt));
  if (IsName(name, "PromptType"))
    return MakePropValue(static_cast<int>(PromptType));
  if (IsName(name, "DefType"))
    return MakePropValue(static_cast<int>(DefaultType));
  if (IsName(name, "DefValue"))
    return MakePropValue(NarrowString(DefaultValue));
  if (IsName(name, "IsDynamic"))
    return MakePropValue(bDynamicValue);
  if (IsName(name, "IsRequired"))
    return MakePropValue(bValueRequired);
  return TVar::GetProperty(name);
}

// The lines are put together here from DetailLines, not by calling TVar's version, so that the
// buffer is read once and written once with the prompt line at the end.
int TPromptVar::PrepareParams(char* buffer, int size, bool append) {
  QByteArray text = StartText(buffer, append) + DetailLines(*this);
  AddLine(text, "VarPrompt=", Prompt);
  return PutDetailText(buffer, size, text);
}

// A prompt with a fixed default is not exported as a prompt, even where the plain variable's test
// would allow it.
bool TPromptVar::IsExportedAsPrompt() const { return TVar::IsExportedAsPrompt() && DefaultType != kFixedDefault; }
