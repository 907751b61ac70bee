/*
 * Walks the printer job byte by byte, twice. BuildDatAndCnt hands each byte to ProcessJobByte,
 * which passes it on as a fixed byte or, at a complete marker, lets ReadHeader consume the field
 * by moving at_ forward. The first scan stores barcode facts in the shared tables and sets marks;
 * the second fills out_ with fixed bytes and records, and sets the remaining marks. Position, held
 * ESC bytes and count are shared by both scans and so start at zero for each. A refused field ends
 * the whole split.
 */
#include "servers/downloader/JobSplit.h"

namespace {

constexpr char kEscape = 0x1B;
constexpr int kFunctionField = 996;
constexpr int kQuantityField = 997;
constexpr int kNoFieldLow = 998;
constexpr int kNoFieldHigh = 999;
// A function field's description: 7 bytes, the generated variable's ID, 3 bytes, then the rest.
constexpr int kFunctionIdAt = 7;
constexpr int kFunctionRestAt = 13;
// After "BAR": three digits of kind, 7 bytes, the check flag and the check-digit flag.
constexpr int kBarcodeFactsSize = 12;
// Both offsets count from the first digit of the kind: 3 digits and 7 bytes put the check flag at
// 10 and the check-digit flag at 11.
constexpr int kCheckFlagAt = 10;
constexpr int kCalcFlagAt = 11;
// "SUB" stands 9 bytes before the end of a description, followed by start and length.
constexpr int kSubsetTagFromEnd = 9;
constexpr int kSubsetParamsSize = 6;
constexpr int kLengthParamsSize = 3;
const QByteArray kRecordEnd = QByteArrayLiteral("\r\n");
const QByteArray kZeroDigit = QByteArrayLiteral("0");

// An empty view passes as digits, so callers that need a number check the length as well.
bool IsDigits(QByteArrayView bytes) {
  for (char byte : bytes)
    if (byte < '0' || byte > '9')
      return false;
  return true;
}

// The subset parameters (start and length) when the description ends in "SUB" and six digits.
std::optional<QByteArrayView> SubsetParams(QByteArrayView description) {
  if (description.size() < kSubsetTagFromEnd || !description.sliced(description.size() - kSubsetTagFromEnd).startsWith("SUB"))
    return std::nullopt;
  return description.last(kSubsetParamsSize);
}

// The three bytes after the first "FLN" that has three bytes after it.
std::optional<QByteArrayView> LengthParams(QByteArrayView description) {
  const qsizetype at = description.indexOf("FLN");
  if (at < 0 || at + 3 + kLengthParamsSize > description.size())
    return std::nullopt;
  return description.sliced(at + 3, kLengthParamsSize);
}

}  // namespace

QByteArray DownloadHeader(const QByteArray& name, qsizetype size) {
  return "DOWNLOAD \"" + name + "\"," + QByteArray::number(size) + ',';
}

std::optional<SplitJob> TJobSplit::BuildDatAndCnt(const QByteArray& job) {
  if (job.size() > kMaxJobSize)
    return std::nullopt;
  // An empty kind marks a variable the first scan has not met yet; ScanFieldMarker relies on it to
  // set "000" without overwriting facts.
  for (TVarProperty& variable : tables_.PromptVars)
    variable.BarcodeKind.clear();
  out_ = SplitJob();
  // job_ is only a view, so the caller's array must stay alive and unchanged through both scans.
  job_ = job;
  for (Scan scan : {Scan::First, Scan::Second}) {
    scan_ = scan;
    at_ = 0;
    heldEscapes_ = 0;
    count_ = 0;
    while (at_ < job_.size()) {
      const char byte = job_[at_++];
      if (!ProcessJobByte(byte, scan))
        return std::nullopt;
    }
    FlushPendingMarkerBytes();
  }
  // The closing count has no blank after it and is written even when it is 0. A job of 1000 fixed
  // bytes without fields gives "990 " and then "10".
  WriteRecord(QByteArray::number(count_));
  return std::move(out_);
}

bool TJobSplit::ProcessJobByte(char byte, Scan scan) {
  if (byte == kEscape) {
    // The held bytes are all ESC, so a number is enough to remember them. In ESC ESC ESC "#" the
    // first goes out and the other two still open a field.
    if (heldEscapes_ < 2)
      ++heldEscapes_;
    else
      AddFixedByte(kEscape);
    return true;
  }
  if (byte == '#' && heldEscapes_ == 2) {
    heldEscapes_ = 0;
    return scan == Scan::First ? ScanFieldMarker() : WriteFieldMarker();
  }
  // Held ESC bytes stand before this byte in the job, so they must go out first to keep the order.
  FlushPendingMarkerBytes();
  AddFixedByte(byte);
  return true;
}

void TJobSplit::FlushPendingMarkerBytes() {
  for (; heldEscapes_ > 0; --heldEscapes_)
    AddFixedByte(kEscape);
}

void TJobSplit::AddFixedByte(char byte) {
  ++count_;
  if (scan_ == Scan::First)
    return;
  out_.FixedBytes += byte;
  // No field record follows this count. A field directly after the 990th byte therefore gets a
  // count of its own, "000 ".
  if (count_ == kMaxCount) {
    WriteRecord(QByteArray::number(count_) + ' ');
    count_ = 0;
  }
}

void TJobSplit::WritePendingCount() {
  // count_ is below 990 here because AddFixedByte restarts it there, so three digits always hold
  // it: 7 becomes "007 ".
  WriteRecord(ThreeDigitId(count_) + ' ');
  count_ = 0;
}

void TJobSplit::WriteRecord(const QByteArray& record) {
  out_.Records += record + kRecordEnd;
}

std::optional<int> TJobSplit::ReadDigits(int count) {
  // at_ moves only when all the digits are there, so a refused number consumes nothing.
  if (job_.size() - at_ < count || !IsDigits(job_.sliced(at_, count)))
    return std::nullopt;
  const int value = job_.sliced(at_, count).toInt();
  at_ += count;
  return value;
}

std::optional<TJobSplit::Header> TJobSplit::ReadHeader() {
  const std::optional<int> length = ReadDigits(3);
  const std::optional<int> code = length ? ReadDigits(3) : std::nullopt;
  if (!code)
    return std::nullopt;
  Header header{*code, {}};
  // Returning before the length is used leaves at_ right behind the code, and a length that does
  // not fit the job is not refused here.
  if (*code == kNoFieldLow || *code == kNoFieldHigh)
    return header;
  // The length includes the three code digits: "010005" announces field 5 with 7 bytes of
  // description. A length below 3 would make the size negative and is refused.
  const qsizetype size = *length - 3;
  if (size < 0 || job_.size() - at_ < size)
    return std::nullopt;
  header.Description = job_.sliced(at_, size).toByteArray();
  at_ += size;
  return header;
}

// Reads fixed positions unchecked, so the caller must have made sure of kBarcodeFactsSize bytes
// starting with three digits. Marks are only ever switched on, so one matching field marks the
// whole job.
void TJobSplit::SetBarcodeFacts(TVarProperty& variable, const QByteArray& facts) {
  variable.BarcodeKind = facts.first(3);
  variable.CheckBarcode = facts[kCheckFlagAt] == '1';
  variable.CalcCheckDigit = facts[kCalcFlagAt] == '1';
  DownloadMarks& marks = out_.Marks;
  const int kind = variable.BarcodeKind.toInt();
  marks.Ean13 |= kind == 1;
  marks.Ean8 |= kind == 2;
  marks.UpcA |= kind == 3;
  marks.UpcE |= kind == 4;
  marks.Code39 |= kind == 6;
}

bool TJobSplit::ScanFieldMarker() {
  const std::optional<Header> header = ReadHeader();
  if (!header)
    return false;
  const QByteArray& description = header->Description;
  if (header->FieldCode == kQuantityField || header->FieldCode == kNoFieldLow || header->FieldCode == kNoFieldHigh)
    return true;
  QByteArray facts;
  TVarProperty* variable = nullptr;
  if (header->FieldCode == kFunctionField) {
    if (description.size() < kFunctionRestAt || !IsDigits(description.sliced(kFunctionIdAt, 3)))
      return false;
    variable = tables_.FindGenVar(description.sliced(kFunctionIdAt, 3).toInt());
    const QByteArray rest = description.sliced(kFunctionRestAt);
    const qsizetype bar = rest.indexOf("BAR");
    // Without "BAR" the variable is dropped, which makes the test below end the scan of this field
    // before the empty facts could be refused as too short.
    if (bar >= 0)
      facts = rest.sliced(bar + 3);
    else
      variable = nullptr;
  } else {
    variable = tables_.FindPromptVar(header->FieldCode);
    // Only an empty kind becomes "000": a plain field that follows a barcode of the same variable
    // leaves its "001" in place.
    if (variable && variable->BarcodeKind.isEmpty())
      variable->BarcodeKind = "000";
    if (!description.startsWith("BAR"))
      return true;
    facts = description.sliced(3);
  }
  // An ID missing from the tables is no damage; the scan simply goes on.
  if (!variable)
    return true;
  if (facts.size() < kBarcodeFactsSize || !IsDigits(facts.first(3)))
    return false;
  SetBarcodeFacts(*variable, facts);
  return true;
}

bool TJobSplit::WriteFieldMarker() {
  const std::optional<Header> header = ReadHeader();
  if (!header)
    return false;
  std::optional<QByteArray> record;
  switch (header->FieldCode) {
    case kNoFieldLow:
    case kNoFieldHigh:
      // Neither count nor record is written, so the fixed bytes before and after this marker run
      // on in one count.
      return true;
    case kQuantityField:
      record = QuantityRecord(*header);
      break;
    case kFunctionField:
      record = FunctionRecord(*header);
      break;
    default:
      record = VariableRecord(*header);
  }
  if (!record)
    return false;
  // The count must come directly before the field's record, since it covers the fixed bytes that
  // precede the field.
  WritePendingCount();
  WriteRecord(*record);
  return true;
}

std::optional<QByteArray> TJobSplit::QuantityRecord(const Header& header) {
  const QByteArray& description = header.Description;
  qsizetype tag = description.indexOf("FLN");
  const qsizetype len = description.indexOf("LEN");
  // Whichever of the two tags stands first wins. "FLN005" gives "q005" and sets the width mark,
  // while "FLN000" gives "q000" and leaves it alone.
  if (tag < 0 || (len >= 0 && len < tag))
    tag = len;
  if (tag < 0)
    return QByteArray("q000");
  const QByteArray width = description.mid(tag + 3, 3);
  if (width.size() != 3 || !IsDigits(width))
    return std::nullopt;
  out_.Marks.QuantityWidth |= width.toInt() > 0;
  return "q" + width;
}

std::optional<QByteArray> TJobSplit::FunctionRecord(const Header& header) {
  const QByteArray& description = header.Description;
  if (description.size() < kFunctionRestAt || !IsDigits(description.sliced(kFunctionIdAt, 3)))
    return std::nullopt;
  const QByteArray id = description.sliced(kFunctionIdAt, 3);
  const QByteArray rest = description.sliced(kFunctionRestAt);
  // The subset is tested before the length. ID 012 with a rest ending in "SUB002005" gives
  // "s012002005".
  if (const std::optional<QByteArrayView> subset = SubsetParams(rest)) {
    if (!IsDigits(*subset))
      return std::nullopt;
    out_.Marks.Subsets = true;
    return "s" + id + subset->toByteArray();
  }
  // The length tag stands right before the last three bytes.
  if (rest.size() >= 6 && rest.sliced(rest.size() - 6).startsWith("FLN")) {
    const QByteArray width = rest.last(kLengthParamsSize);
    if (!IsDigits(width))
      return std::nullopt;
    out_.Marks.Lengths = true;
    // Functions carry no Unicode mode; the program reads one digit after the width all the same.
    return "l" + id + width + kZeroDigit;
  }
  return "f" + id;
}

std::optional<QByteArray> TJobSplit::VariableRecord(const Header& header) {
  const QByteArray& description = header.Description;
  char unicode = '0';
  const qsizetype uni = description.indexOf("UNI");
  // A "UNI" at the very end has no digit behind it and leaves the mode at '0'.
  if (uni >= 0 && uni + 3 < description.size()) {
    unicode = description[uni + 3];
    if (!IsDigits(QByteArrayView(&unicode, 1)))
      return std::nullopt;
  }
  out_.Marks.Unicode |= unicode > '0';
  const QByteArray id = ThreeDigitId(header.FieldCode);
  if (const std::optional<QByteArrayView> subset = SubsetParams(description)) {
    if (!IsDigits(*subset))
      return std::nullopt;
    out_.Marks.Subsets = true;
    return "s" + id + subset->toByteArray();
  }
  if (const std::optional<QByteArrayView> width = LengthParams(description)) {
    if (!IsDigits(*width))
      return std::nullopt;
    out_.Marks.Lengths = true;
    return "l" + id + width->toByteArray() + unicode;
  }
  const TVarProperty* variable = tables_.FindPromptVar(header.FieldCode);
  // ID 000 and check-digit flag 0 keep this record as long as that of a prompted variable.
  if (!variable)
    return "*0000" + QByteArray(1, unicode);
  // The facts may come from a barcode further on in the job, which is why a complete first scan
  // has to run before this. The barcode field itself gets 0; other fields of the variable get 1
  // when both flags are set.
  const bool appendsCheckDigit = variable->BarcodeKind != "000" && variable->CheckBarcode &&
                                 variable->CalcCheckDigit && !description.startsWith("BAR");
  return "*" + id + (appendsCheckDigit ? '1' : '0') + unicode;
}
