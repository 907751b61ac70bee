/*
 * Builds character formats from file sections or from the barcode engine's records, and answers
 * which characters a value may hold and which one follows another. Both sources end in AddFormat,
 * which keeps GlobFormats sorted by ID; LoadGlobFormats empties that list first, so it has to run
 * before AddPrinterFormats. StringOK tests values against CharSet, while NextChar moves through
 * the list from SteppingCodes, which is Sequence for a custom ID. Previews and design-time samples
 * build on that same stepping.
 */
#include "variables/TFormat.h"

#include "core/DataFileLimits.h"
#include "core/LoadLimits.h"
#include "core/PrintFlags.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TVoraProfile.h"
#include "outside/barcode/TBarServerBase.h"
#include "platform/CodePages.h"
#include "variables/ValueEdit.h"

#include <QByteArrayList>
#include <QFile>
#include <QtEndian>

#include <algorithm>

TFormats GlobFormats;

namespace {

constexpr int kNameOffset = 2;
constexpr int kNameBytes = 16;
constexpr int kIdOffset = 18;
constexpr int kSetOffset = 20;

// Goes through unsigned char because char may be signed: the byte 0xE4 has to give 228, not -28,
// to match the codes of a set.
int Code(char c) { return static_cast<unsigned char>(c); }

// The index reached from position start after steps moves through n entries (n > 0), wrapping at
// both ends; wraps counts the wraps.
qsizetype WrappedStepIndex(qsizetype start, std::int64_t steps, qsizetype n, int& wraps) {
  const std::int64_t total = start + steps;
  std::int64_t quotient = total / n;
  // Division truncates toward zero, so a negative total with a remainder needs one less. From
  // start 0, -1 step through 10 entries gives quotient -1, index -1 + 10 = 9 and one wrap.
  if (total % n != 0 && total < 0)
    --quotient;
  wraps = static_cast<int>(quotient < 0 ? -quotient : quotient);
  return static_cast<qsizetype>(total - quotient * n);
}

}  // namespace

TFormat::TFormat(QByteArrayView enumRecord) : bCanIncrement(true) {
  // Cuts a long record and fills a short one with zeros, so the reads at fixed offsets below stay
  // inside the 52 bytes.
  QByteArray record = enumRecord.first(std::min<qsizetype>(enumRecord.size(), kEnumRecordSize)).toByteArray();
  record.resize(kEnumRecordSize, '\0');
  const QByteArray name = record.mid(kNameOffset, kNameBytes);
  const qsizetype end = name.indexOf('\0');
  Name = TVoraContents(end < 0 ? name : name.left(end));
  ID = qFromLittleEndian<std::int16_t>(record.constData() + kIdOffset);
  CharSet = CharacterSet::FromBytes(QByteArrayView(record).sliced(kSetOffset, CharacterSet::kBytes));
  // FirstChar reads ID and CharSet, so both must be set by now. A set of the ten digits pads with
  // its second code, '1'.
  PadChar = CharSet.Contains(' ') ? ' ' : FirstChar(true);
}

bool TFormat::Load(const QString& file, int index) {
  const QByteArray section = "FORMAT" + QByteArray::number(index);
  const QByteArray path = QFile::encodeName(file);
  TVoraProfile values(section.constData(), path.constData());
  // The default -1 makes a section without an ID fail before a field is changed. LoadGlobFormats
  // takes that failure as the end of the list.
  const int id = values.GetInt("ID", -1);
  if (id < 0)
    return false;
  ID = id;
  Name = TVoraContents(LimitedText(values.GetString("Name", ""), kMaxFileText, "Formats.def: a name"));
  bCanIncrement = values.GetString("Can increment", "false").compare("true", Qt::CaseInsensitive) == 0;
  const QByteArray pad = values.GetString("Default pad character", "");
  PadChar = pad.isEmpty() ? ' ' : pad[0];
  SetCodes(LimitedText(values.GetString("Codes", ""), kMaxFileText, "Formats.def: a code list"), section);
  return true;
}

// Exactly the listed codes; the list ends at the first 0, and codes outside 1 to 255 are dropped.
void TFormat::SetCodes(const QByteArray& codes, const QByteArray& section) {
  int listed[256];
  const int count = load_limits(codes, listed, 256);
  if (count < 0)
    WriteLog(".Formats.def: Codes of %s hold a character that is no digit, comma or point\r\n",
             section.constData());
  CharSet = CharacterSet::None();
  // The bound is tested first because a full list of 256 codes has no closing 0 to stop at.
  for (int i = 0; i < 256 && listed[i] != 0; ++i) {
    if (listed[i] > 255 || listed[i] < 0)
      WriteLog(".Formats.def: code %d of %s dropped\r\n", listed[i], section.constData());
    else
      CharSet.Add(listed[i]);
  }
}

// StartPosition searches a set's codes by halving and needs them in ascending order; a custom
// sequence keeps its own order, repeats and line breaks.
std::vector<int> TFormat::SteppingCodes() const {
  if (!IsCustom()) {
    std::vector<int> codes = CharSet.Codes();
    std::erase_if(codes, [](int code) { return code == '\r' || code == '\n'; });
    return codes;
  }
  std::vector<int> codes;
  for (char c : Sequence)
    codes.push_back(Code(c));
  return codes;
}

// Stepping forward starts at the code's own position, or just before the first entry above it;
// stepping back starts at its own position, or just after the last entry below it. A character a
// custom sequence lacks stands before the sequence.
qsizetype TFormat::StartPosition(const std::vector<int>& codes, int code, bool forward) const {
  if (IsCustom()) {
    const auto found = std::find(codes.begin(), codes.end(), code);
    if (found != codes.end())
      return found - codes.begin();
    // From -1 one step forward lands on entry 0 without a wrap, while one step back from 0 wraps
    // to the last entry.
    return forward ? -1 : 0;
  }
  // With the codes A and C and the missing B, forward starts at 0, so one step gives C; back
  // starts at 1, so one step gives A.
  const auto above = forward ? std::upper_bound(codes.begin(), codes.end(), code)
                             : std::lower_bound(codes.begin(), codes.end(), code);
  return (above - codes.begin()) - (forward ? 1 : 0);
}

// Turns the character into a position, moves it with WrappedStepIndex and gives the wraps the sign
// of the direction. In the ten digits, '8' and 3 steps make position 11, which is '1' with carry
// 1; '0' and -1 step give '9' with carry -1.
char TFormat::NextChar(char c, int steps, int& carry) const {
  const std::vector<int> codes = SteppingCodes();
  if (codes.empty()) {
    if (!IsCustom())
      carry = 0;
    return 0;
  }
  carry = 0;
  if (steps == 0)
    return c;
  const bool forward = steps > 0;
  const qsizetype start = StartPosition(codes, Code(c), forward);
  int wraps = 0;
  const qsizetype index = WrappedStepIndex(start, steps, static_cast<qsizetype>(codes.size()), wraps);
  carry = forward ? wraps : -wraps;
  return static_cast<char>(codes[index]);
}

// A custom sequence gives its first character whatever second says. The result 0 means that the
// wanted character does not exist.
char TFormat::FirstChar(bool second) const {
  if (IsCustom())
    return Sequence.isEmpty() ? 0 : Sequence[0];
  const std::vector<int> codes = SteppingCodes();
  const std::size_t wanted = second ? 1 : 0;
  return codes.size() > wanted ? static_cast<char>(codes[wanted]) : 0;
}

// Appends behind what out already holds, hence startLength. A 0 from FirstChar, for an empty
// format or a set that holds code 0, serves as the starting point and is taken out at the end.
void TFormat::GetFormatPreview(QByteArray& out) const {
  const qsizetype startLength = out.size();
  char last = FirstChar(false);
  out.append(last);
  // A custom sequence may repeat a character and so never wrap: no preview is longer than the
  // characters it steps through.
  const std::size_t limit = SteppingCodes().size();
  for (std::size_t appended = 1; appended < limit; ++appended) {
    int carry = 0;
    const char next = NextChar(last, 1, carry);
    if (next == 0 || carry != 0)
      break;
    out.append(next);
    last = next;
  }
  if (out[startLength] == 0)
    out.remove(startLength, 1);
}

// The picture decides first, then the bytes are tested against CharSet. For a binary picture the
// tested bytes are what SetOutputValue makes of the value, not the value itself. ID 0 skips the
// character test.
bool TFormat::StringOK(const TVoraContents& value, TPicture& picture) const {
  if (!picture.StringOK(value))
    return false;
  TVoraContents checked = value;
  if (picture.Type == PictureBinary)
    picture.SetOutputValue(value, checked, &picture);
  if (ID == 0)
    return true;
  const QByteArray narrow = checked.GetNarrow();
  return std::all_of(narrow.begin(), narrow.end(), [this](char c) { return CharSet.Contains(Code(c)); });
}

// One character more than the ten digits, such as a blank, is enough to make this false.
bool TFormat::IsNumeric() const {
  for (int code = 0; code <= 255; ++code) {
    if (CharSet.Contains(code) != (code >= '0' && code <= '9'))
      return false;
  }
  return true;
}

bool TFormat::CarriesDigitsInDecimal() const {
  if (IsCustom())
    return false;
  for (int code = '0'; code <= '9'; ++code)
    if (!CharSet.Contains(code))
      return false;
  return true;
}

// The texts decide only when the picture gives kNotHandled. Leading fill characters are skipped,
// the longer rest is the greater, and rests of equal length compare byte by byte. In a numeric
// format "0010" and "9" leave "10" and "9", so the first is greater.
int TFormat::CompareValues(const TVoraContents& a, const TVoraContents& b, TPicture& picture) const {
  const int byPicture = picture.CompareValues(a, b);
  if (byPicture != TPicture::kNotHandled)
    return byPicture;
  const char lead = IsNumeric() ? '0' : FirstChar(false);
  auto remainder = [lead](const TVoraContents& value) {
    QByteArray text = value.GetNarrow();
    qsizetype skip = 0;
    while (skip < text.size() && text[skip] == lead)
      ++skip;
    return text.mid(skip);
  };
  const QByteArray ra = remainder(a);
  const QByteArray rb = remainder(b);
  if (ra.size() != rb.size())
    return static_cast<int>(ra.size() - rb.size());
  for (qsizetype i = 0; i < ra.size(); ++i) {
    const int diff = static_cast<signed char>(ra[i]) - static_cast<signed char>(rb[i]);
    if (diff != 0)
      return diff;
  }
  return 0;
}

bool TFormat::SupportPictureType(int pictureType) const {
  if (ID == kDateFormat)
    return pictureType == PictureDate;
  if (ID == kTimeFormat)
    return pictureType == PictureTime;
  if (pictureType == PictureFloat || pictureType == PictureMoney) {
    TPicture plain;
    return StringOK(TVoraContents("01234567890-,."), plain);
  }
  return true;
}

// Tries each code as a value of its own, so the filter follows StringOK with a plain picture; a
// custom sequence is searched directly.
CharacterSet TFormat::EditCharacters(bool lineBreaks) const {
  CharacterSet set = CharacterSet::None();
  TPicture plain;
  for (int code = 1; code <= 255; ++code) {
    const TVoraContents one(QByteArray(1, static_cast<char>(code)));
    if (IsCustom() ? Sequence.contains(static_cast<char>(code)) : StringOK(one, plain))
      set.Add(code);
  }
  if (!lineBreaks) {
    set.Remove('\r');
    set.Remove('\n');
  }
  return set;
}

// Any flag keeps the line breaks the format holds; second adds both even when the format lacks
// them.
void TFormat::SetupEditControl(TValueEdit& edit, bool first, bool second, bool third) const {
  CharacterSet set = EditCharacters(first || second || third);
  if (second) {
    set.Add('\r');
    set.Add('\n');
  }
  edit.SetCharacterFilter(set);
}

void TFormat::SetupEditControl(TValueEdit& edit, int lines, bool allowBreaks) const {
  edit.SetCharacterFilter(EditCharacters(lines >= 2 || allowBreaks));
}

// Input types 2 and 3 take just the date and time formats; other types take every format.
bool TFormat::IsSupportedBy(int inputType) const {
  const bool clock = inputType == 2 || inputType == 3;
  return !clock || ID == kDateFormat || ID == kTimeFormat;
}

namespace {

// Program text of the word that design-time samples spread over their width.
constexpr int kSampleWordText = 7852;

// The word fitted to width characters: marks of the width when the word is longer, the word's
// first and last characters at the ends and its middle after (width - length) / 2 blanks when it
// is shorter.
QByteArray FitSampleWord(const QByteArray& word, int width) {
  const auto length = static_cast<int>(word.size());
  if (width < length) {
    if (width == 1)
      return "*";
    if (width == 2)
      return "<>";
    return "<" + QByteArray(width - 2, ' ') + ">";
  }
  if (width == length)
    return word;
  // A five-letter word at width 9 gives its first letter, (9 - 5) / 2 = 2 blanks, three middle
  // letters, 9 - 1 - 6 = 2 more blanks and the last letter.
  QByteArray text = word.left(1) + QByteArray((width - length) / 2, ' ');
  if (length > 2)
    text += word.mid(1, length - 2);
  text += QByteArray(qMax(0, width - 1 - static_cast<int>(text.size())), ' ');
  if (length > 1)
    text += word.back();
  return text;
}

// Letters, digits, punctuation and the blank of the "C" character classes.
bool IsPrintable(char c) { return Code(c) >= 0x20 && Code(c) < 0x7f; }

}  // namespace

bool TFormat::GetUnknownValue(TVoraContents& out, int width, int lines, bool noSample) const {
  out = TVoraContents();
  if (width < 1)
    return false;
  QString word;
  StringFromResource(nullptr, kSampleWordText, word);
  const QByteArray sample = FitSampleWord(CodePages::toNarrow(word), width);
  TPicture plain;
  if (!noSample && !bTestPrint && StringOK(TVoraContents(sample), plain)) {
    out = TVoraContents(QByteArrayList(qMax(lines, 0), sample).join("\r\n"));
    return true;
  }
  // Every step looks at most at all 256 codes, so a format without a printable character ends.
  int carry = 0;
  const auto nextPrintable = [this, &carry](char c) {
    for (int tries = 0; tries < 256; ++tries) {
      c = NextChar(c, 1, carry);
      if (IsPrintable(c))
        return c;
    }
    return char(0);
  };
  char current = ID == 0 ? 'A' : FirstChar(true);
  if (!IsPrintable(current))
    current = nextPrintable(current);
  if (current == 0)
    return false;
  // The stepping runs on from row to row: a format of the ten digits starts at '1', so width 4 and
  // 2 lines give "1234" and "5678".
  QByteArrayList rows;
  for (int line = 0; line < lines; ++line) {
    QByteArray row;
    for (int i = 0; i < width; ++i) {
      row += current;
      current = nextPrintable(current);
    }
    rows += row;
  }
  out = TVoraContents(rows.join("\r\n"));
  return true;
}

bool LoadGlobFormats(const QString& file) {
  // Destroys the formats held so far, so pointers that FindFormat gave out for this list end here.
  GlobFormats.clear();
  // Sections must be numbered from 0 without a gap, as those behind the first failing one are not
  // read.
  for (int index = 0;; ++index) {
    auto format = std::make_unique<TFormat>();
    if (!format->Load(file, index))
      break;
    AddFormat(GlobFormats, std::move(format));
  }
  return !GlobFormats.empty();
}

void AddPrinterFormats(TBarServerBase& engine) {
  // The call with null asks for the count, which sizes the buffer that the second call fills.
  const int count = engine.EnumFormats(nullptr);
  WriteLog(".....BarSserverBase Formats: %d\r\n", count);
  if (count < 1)
    return;
  std::vector<uint8_t> records(size_t(count) * TBarServerBase::kFormatRecordSize);
  engine.EnumFormats(records.data());
  for (int i = 1; i <= count; ++i) {
    const QByteArrayView record(records.data() + size_t(i - 1) * TBarServerBase::kFormatRecordSize,
                                TBarServerBase::kFormatRecordSize);
    const QByteArray name = record.sliced(2, 16).toByteArray();
    const QByteArray shown = name.left(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
    WriteLog("......BarServerBase Format: %d, %s\r\n", i, shown.constData());
    AddFormat(GlobFormats, std::make_unique<TFormat>(record));
    WriteLog("......BarServerBase Format: %d, %s - CREATED\r\n", i, shown.constData());
  }
}

// Inserting behind equal IDs makes FindFormat return the format that was added first. The position
// is found before the move, while format still owns the object whose ID is read.
void AddFormat(TFormats& list, std::unique_ptr<TFormat> format) {
  const auto at = std::upper_bound(list.begin(), list.end(), format->ID,
                                   [](int id, const std::unique_ptr<TFormat>& f) { return id < f->ID; });
  list.insert(at, std::move(format));
}

TFormat* FindFormat(const TFormats& list, int id) {
  const auto found = std::find_if(list.begin(), list.end(), [id](const auto& f) { return f->ID == id; });
  return found == list.end() ? nullptr : found->get();
}
