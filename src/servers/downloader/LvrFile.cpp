/*
 * Turns the INI text into the four tables in one LvrReader run: prompted variables, generated
 * variables, then functions, ending at the first refusal. Functions are read in two steps.
 * FunctionSections collects just their IDs with input and output lists in order_; Sweep then goes
 * over that list repeatedly and releases each function whose inputs no waiting function still
 * produces. AppendFunction finds the released function's section again through sections_ and reads
 * it in full. The helpers at the end format IDs, here for comparing and in the job split for
 * records.
 */
#include "servers/downloader/LvrFile.h"

#include "platform/IniFile.h"
#include "platform/MessageBox.h"

#include <limits>
#include <optional>

namespace {

constexpr int kIdWidth = 3;
const QByteArray kZero = QByteArrayLiteral("0");
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// A function's place in the ordering: the IDs it still waits for and those it still holds back.
struct TOrderFuncProperty {
  int ID = 0;
  // Kept as three-digit texts, so that "7" in one section matches "007" in another.
  QList<QByteArray> PendingInputs;
  QList<QByteArray> PendingOutputs;
  bool Appended = false;
};

// GetPrivateProfileInt: an optional sign and the leading digits; anything else reads as the default.
int ProfileInt(const IniFile& file, const QByteArray& section, const char* key, int fallback = 0) {
  const std::optional<QByteArray> text = file.find(section, key);
  // The fallback stands only for a missing key; a text that is found but has no leading digits
  // gives 0, and "12abc" gives 12.
  if (!text)
    return fallback;
  qsizetype at = 0;
  const bool negative = at < text->size() && text->at(at) == '-';
  if (negative || (at < text->size() && text->at(at) == '+'))
    ++at;
  long long value = 0;
  // Limiting the value after each digit keeps the next multiplication by 10 far inside a long
  // long, however many digits follow.
  for (; at < text->size() && text->at(at) >= '0' && text->at(at) <= '9'; ++at)
    value = std::min<long long>(value * 10 + (text->at(at) - '0'), std::numeric_limits<int>::max());
  return int(negative ? -value : value);
}

// Case matters here: "true" reads as false, unlike Used and Delimited, which are brought to upper
// case first.
bool ExactTrue(const IniFile& file, const QByteArray& section, const char* key) {
  return file.value(section, key, "FALSE") == "TRUE";
}

class LvrReader {
public:
  LvrReader(const IniFile& file, const QString& path, DownloaderTables& tables, const Translator& translate)
      : file_(file), path_(path), tables_(tables), translate_(translate) {}

  bool Read() {
    return ReadPromptVars() && ReadGenVars() && OrderFunctions();
  }

private:
  QString Tr(const char* text) const { return translate_ ? translate_(QString::fromUtf8(text)) : QString::fromUtf8(text); }

  // Like LimitReached, returns false in every case, so a caller can report and refuse in one
  // statement. The path goes in after translation, so a translated text must keep its "%s".
  bool Invalid() const {
    QString text = Tr(LvrTexts::kInvalidFile);
    text.replace(QStringLiteral("%s"), path_);
    MessageBox(0, text, QString(), MB_OK);
    return false;
  }

  bool LimitReached() const {
    const QString limit = Tr(LvrTexts::kLimit).replace(QStringLiteral("%d"), QString::number(DownloaderTables::kMaxPromptVars));
    MessageBox(0, Tr(LvrTexts::kErrorReading) + QLatin1Char(' ') + limit, QString(), MB_OK);
    return false;
  }

  static bool ValidId(int id) { return id > 0 && id <= DownloaderTables::kMaxId; }

  // A count of sections or keys; more than any three-digit ID allows cannot be a valid file.
  std::optional<int> Count(const QByteArray& section, const char* key) const {
    const int count = ProfileInt(file_, section, key);
    if (count > DownloaderTables::kMaxId)
      return std::nullopt;
    // A missing or negative count is no error; it reads as an empty list.
    return std::max(count, 0);
  }

  TVarProperty Variable(const QByteArray& section, int id) const {
    TVarProperty variable;
    variable.ID = id;
    variable.Prompt = file_.value(section, "Prompt");
    variable.Length = ProfileInt(file_, section, "Length");
    variable.DefaultValue = file_.value(section, "DefaultValue");
    variable.Name = file_.value(section, "Name", "def");
    // Only the low byte is kept: 257 becomes 1.
    variable.FormatID = quint8(ProfileInt(file_, section, "FormatID") & 0xFF);
    variable.FixedLength = ExactTrue(file_, section, "FixedLength");
    variable.ValueRequired = ExactTrue(file_, section, "ValueRequired");
    variable.PromptOrder = ProfileInt(file_, section, "PromptOrder");
    return variable;
  }

  bool ReadPromptVars() {
    const std::optional<int> count = Count("GENERAL", "nPromptVariables");
    if (!count)
      return Invalid();
    for (int n = 1; n <= *count; ++n) {
      const QByteArray section = "PROMPTVAR" + QByteArray::number(n);
      const int id = ProfileInt(file_, section, "ID");
      // The ID is checked before Used, so a bad ID refuses the file even in a section that would
      // be skipped.
      if (!ValidId(id))
        return Invalid();
      if (file_.value(section, "Used").toUpper() != "TRUE")
        continue;
      TVarProperty variable = Variable(section, id);
      // Sorted out before the limit is tested, so these variables do not count towards
      // kMaxPromptVars.
      if (ProfileInt(file_, section, "DefaultType") == 2 && ProfileInt(file_, section, "PromptType") == 0) {
        tables_.NoPromptVars.append(variable);
        continue;
      }
      if (tables_.PromptVars.size() >= DownloaderTables::kMaxPromptVars)
        return LimitReached();
      qsizetype at = 0;
      // Stops at the first entry whose order is not smaller. With orders 1, 2, 3 in the list, a
      // new 2 lands at index 1.
      while (at < tables_.PromptVars.size() && tables_.PromptVars[at].PromptOrder < variable.PromptOrder)
        ++at;
      tables_.PromptVars.insert(at, variable);
    }
    return true;
  }

  bool ReadGenVars() {
    const std::optional<int> count = Count("GENERAL", "nGenVariables");
    if (!count)
      return Invalid();
    for (int n = 1; n <= *count; ++n) {
      const QByteArray section = "VARIABLE" + QByteArray::number(n);
      const int id = ProfileInt(file_, section, "ID");
      if (!ValidId(id))
        return Invalid();
      TVarProperty variable = Variable(section, id);
      // Replaces whatever Prompt the section holds; Variable is shared with the prompted variables
      // and reads it for both.
      variable.Prompt = kZero;
      tables_.GenVars.append(variable);
    }
    return true;
  }

  // The values of the keys prefix + 1 to the count, each brought to three digits.
  std::optional<QList<QByteArray>> IdList(const QByteArray& section, const char* countKey, const char* prefix) const {
    const std::optional<int> count = Count(section, countKey);
    if (!count)
      return std::nullopt;
    QList<QByteArray> ids;
    // An empty text becomes "000" and stays in the list, so it counts as an input or output like
    // the others.
    for (int n = 1; n <= *count; ++n)
      ids.append(PadLeftTo(file_.value(section, prefix + QByteArray::number(n)), kIdWidth, kZero));
    return ids;
  }

  // The values of the keys prefix + 1 to the count, each followed by CR LF.
  QByteArray LineList(const QByteArray& section, const char* countKey, const char* prefix) const {
    // A count that is too high is cut to kMaxId here and not refused, and the texts stay as
    // written, without zero filling. A negative count gives an empty text.
    const int count = std::min(ProfileInt(file_, section, countKey), DownloaderTables::kMaxId);
    QByteArray lines;
    for (int n = 1; n <= count; ++n)
      lines += file_.value(section, prefix + QByteArray::number(n)) + kLineEnd;
    return lines;
  }

  bool FunctionSections(const char* prefix, const char* countKey) {
    const std::optional<int> count = Count("GENERAL", countKey);
    if (!count)
      return false;
    // The order of the two calls in OrderFunctions, CONC before SUBSET, is also the order in which
    // AppendFunction searches.
    sections_.append({prefix, *count});
    for (int p = 1; p <= *count; ++p) {
      const QByteArray section = prefix + QByteArray::number(p);
      const std::optional<QList<QByteArray>> inputs = IdList(section, "nInputVars", "InVar");
      const std::optional<QList<QByteArray>> outputs = IdList(section, "nOutputVars", "OutVar");
      if (!inputs || !outputs)
        return false;
      order_.append({ProfileInt(file_, section, "ID"), *inputs, *outputs});
    }
    return true;
  }

  // The function's own outputs count too, so one that reads its own output is never released.
  bool HeldBack(const QByteArray& id) const {
    for (const TOrderFuncProperty& entry : order_)
      if (entry.PendingOutputs.contains(id))
        return true;
    return false;
  }

  // One sweep: appends every function whose inputs are no longer held back; whether any was.
  std::optional<bool> Sweep() {
    bool appended = false;
    for (TOrderFuncProperty& entry : order_) {
      // Empty means already appended, or without inputs from the start; the second kind is caught
      // at the end of OrderFunctions.
      if (entry.PendingInputs.isEmpty())
        continue;
      // Only the front input is tested, and the ones behind it wait for their turn. A removed
      // input needs no second look, because outputs are only ever cleared, never added.
      while (!entry.PendingInputs.isEmpty() && !HeldBack(entry.PendingInputs.front()))
        entry.PendingInputs.removeFirst();
      if (!entry.PendingInputs.isEmpty())
        continue;
      // Clearing the outputs frees later entries within the same sweep. If CONC1 writes 020 and
      // SUBSET1 reads it, one sweep appends both; if CONC1 reads what SUBSET1 writes, it takes
      // two.
      entry.PendingOutputs.clear();
      entry.Appended = true;
      appended = true;
      if (!AppendFunction(entry.ID))
        return std::nullopt;
    }
    return appended;
  }

  bool OrderFunctions() {
    if (!FunctionSections("CONC", "nConcFunctions") || !FunctionSections("SUBSET", "nSubsetFunctions"))
      return Invalid();
    auto waiting = [this] {
      for (const TOrderFuncProperty& entry : order_)
        if (!entry.PendingInputs.isEmpty())
          return true;
      return false;
    };
    // Each successful sweep empties at least one entry, so the loop ends. A sweep that appends
    // nothing while functions wait means a circle and refuses the file.
    while (waiting()) {
      const std::optional<bool> appended = Sweep();
      if (!appended || !*appended)
        return Invalid();
    }
    // Functions without inputs never make the loop wait and are passed over by Sweep, so this flag
    // is the only thing that reveals them.
    for (const TOrderFuncProperty& entry : order_)
      if (!entry.Appended)
        return Invalid();
    return true;
  }

  // The function's section: the first concatenation, then the first subset, with the ID.
  bool AppendFunction(int id) {
    for (const auto& [prefix, count] : sections_) {
      for (int p = 1; p <= count; ++p) {
        const QByteArray section = prefix + QByteArray::number(p);
        const int sectionId = ProfileInt(file_, section, "ID");
        // Sections passed on the way to the match are checked as well, so a bad ID in one of them
        // refuses the file. OrderFunctions reports it.
        if (!ValidId(sectionId))
          return false;
        if (sectionId == id) {
          tables_.Funcs.append(Function(section, id));
          return true;
        }
      }
    }
    return false;
  }

  TFuncProperty Function(const QByteArray& section, int id) const {
    TFuncProperty function;
    function.ID = id;
    function.OperatorKind = ProfileInt(file_, section, "OperatorKind");
    function.InVars = LineList(section, "nInputVars", "InVar");
    function.OutVars = LineList(section, "nOutputVars", "OutVar");
    // The section name decides, not OperatorKind. "Separator" is a text in a concatenation but a
    // number in a subset, hence the two fields.
    if (section.startsWith("CONC")) {
      function.Separator = file_.value(section, "Separator");
      function.VarIDs = LineList(section, "nVariables", "VarID");
    } else {
      function.Offset = ProfileInt(file_, section, "Offset");
      function.Length = ProfileInt(file_, section, "Length", 1);
      function.Delimited = file_.value(section, "Delimited", "FALSE").toUpper() == "TRUE";
      function.SeparatorCode = ProfileInt(file_, section, "Separator", 44);
      function.FieldNumber = ProfileInt(file_, section, "FieldNumber", 1);
    }
    return function;
  }

  const IniFile& file_;
  QString path_;  // the file's name in messages
  DownloaderTables& tables_;
  const Translator& translate_;
  QList<TOrderFuncProperty> order_;
  QList<std::pair<QByteArray, int>> sections_;
};

}  // namespace

// The pointer leads into the list itself and is good only until entries are added or removed.
TVarProperty* DownloaderTables::FindPromptVar(int id) {
  for (TVarProperty& variable : PromptVars)
    if (variable.ID == id)
      return &variable;
  return nullptr;
}

TVarProperty* DownloaderTables::FindGenVar(int id) {
  for (TVarProperty& variable : GenVars)
    if (variable.ID == id)
      return &variable;
  return nullptr;
}

bool ReadLvrText(QByteArrayView text, const QString& path, DownloaderTables& tables, const Translator& translate) {
  // The reader only appends, so entries of an earlier file must be gone before it starts.
  tables = DownloaderTables();
  // The reader holds a reference to the temporary IniFile, which lives just until the end of this
  // statement. Keeping the reader in a variable would require a named IniFile that outlives it.
  return LvrReader(IniFile::fromText(text), path, tables, translate).Read();
}

QByteArray ThreeDigitId(int id) {
  return PadLeftTo(QByteArray::number(id), kIdWidth, kZero);
}

QByteArray RepeatText(const QByteArray& text, int count) {
  return text.repeated(std::max(count, 0));
}

QByteArray PadLeftTo(const QByteArray& text, int width, const QByteArray& fill) {
  if (text.size() >= width)
    return text.right(width);
  // Nothing to fill with; going on would divide by zero below.
  if (fill.isEmpty())
    return text;
  // The number of copies is rounded up and the surplus cut off: "7" in width 4 with fill "ab"
  // lacks 3, takes two copies, keeps "aba" and gives "aba7".
  const qsizetype missing = width - text.size();
  return RepeatText(fill, int((missing + fill.size() - 1) / fill.size())).left(missing) + text;
}
