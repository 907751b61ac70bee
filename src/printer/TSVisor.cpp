#include "printer/TSVisor.h"

#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/ByteRecord.h"
#include "platform/TPrintDC.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

namespace {
constexpr int kTailSize = 15;
constexpr int kModeWord = 15;       // positions counted back from the end of the private part
constexpr int kVersionWord = 13;
constexpr int kAreaCounts = 61;     // c1..c4 of the variable area
constexpr int kPacketHeader = 6;    // length, command and result words
constexpr int kMaxPacketLength = 0xFFFF;
// The largest payload one call carries (a whole page of 32-bit pixels and more).
constexpr int kMaxPayload = 256 * 1024 * 1024;

bool CommunicationLogging() { return !DriverLogFileName.isEmpty(); }

const vdmMagicData* tailOf(const DevMode& devMode) {
  return reinterpret_cast<const vdmMagicData*>(devMode.data() + devMode.end() - kTailSize);
}

// Whether a parameter of `width` bytes at offset d back from the end of the private part lies
// wholly inside the private part. Offsets come from the driver and are not trusted.
bool FitsPrivatePart(const DevMode& devMode, int d, int width) {
  const int at = devMode.end() - d;
  return d > 0 && at >= devMode.dmSize() && at + width <= devMode.end() && devMode.end() <= devMode.size();
}

// One packet through the driver: Escape with the answer in place, or ExtEscape into a second
// buffer followed by Escape with the command negated (the 64-bit family). The payload and the
// result word come back when the first call did not fail.
int Transmit(TPrintDC& dc, bool extEscape, int command, int length, void* payload, int* result) {
  if (length < 0 || length > kMaxPayload || (length > 0 && !payload)) return -1;
  QByteArray packet(length + kPacketHeader, '\0');
  const ByteRecord header(packet);
  // The length word holds payload + 4 in 16 bits; a longer packet says 0xFFFF and runs to the end
  // of the call, which carries its full size.
  header.setI16(0, std::min(length + 4, kMaxPacketLength));
  header.setI16(2, command);
  if (length > 0) std::memcpy(packet.data() + kPacketHeader, payload, static_cast<size_t>(length));
  const int size = static_cast<int>(packet.size());
  int answer;
  if (extEscape) {
    QByteArray output = packet;
    answer = dc.ExtEscape(TSVisor::kEscapePassthrough, size, packet.data(), size, output.data());
    packet = output;
    if (answer >= 0) {
      ByteRecord(packet).setI16(2, -command);
      dc.Escape(TSVisor::kEscapePassthrough, size, packet.data());
    }
  } else {
    answer = dc.Escape(TSVisor::kEscapePassthrough, size, packet.data());
  }
  if (answer >= 0) {
    if (length > 0) std::memcpy(payload, packet.constData() + kPacketHeader, static_cast<size_t>(length));
    if (result) *result = ByteRecord(packet).i16(4);
  }
  return answer;
}

// The value of a parameter answer: the type word must be 4 for 304 and not 0 for any other id.
long ParameterValue(int id, const ByteRecord& record, int result) {
  if (result != 1) return -1;
  const int type = record.i16(4);
  const bool known = id == 304 ? type == 4 : type != 0;
  return known ? record.i32(12) : -1;
}

QByteArray ParameterRecord(long id) {
  QByteArray record(TSVisor::kParameterRecordSize, '\0');
  ByteRecord(record).setI16(0, TSVisor::kParameterRecordSize);
  ByteRecord(record).setI16(2, static_cast<int>(id));
  return record;
}
}  // namespace

bool IsValidMagicData(const vdmMagicData* tail) {
  if (!tail) return false;
  return std::memcmp(tail->Signature, "VORALabel", 9) == 0 || std::memcmp(tail->Signature, "VORALbl64", 9) == 0;
}

bool IsVoraDevMode(const DevMode* devMode) {
  return devMode && devMode->dmDriverExtra() >= kTailSize && devMode->end() <= devMode->size() &&
         IsValidMagicData(tailOf(*devMode));
}

TSVisor::TSVisor() { ResetShapeRecords(0); }

int TSVisor::SendEscape(TPrintDC& dc, int command, int length, void* payload, int* result, bool retry) {
  return SendEscapeWith(dc, IsNTDriver(), command, length, payload, result, retry);
}

int TSVisor::SendEscapeEx(TPrintDC& dc, TVoraBasePrinter& printer, int command, int length, void* payload,
                          int* result, bool retry) {
  const DevMode* devMode = printer.GetSetup().GetDevMode();
  const bool extEscape = IsVoraDevMode(devMode) && tailOf(*devMode)->Version > 500;
  return SendEscapeWith(dc, extEscape, command, length, payload, result, retry);
}

int TSVisor::SendEscapeWith(TPrintDC& dc, bool extEscape, int command, int length, void* payload, int* result,
                            bool retry) {
  const bool logging = CommunicationLogging();
  if (logging) errno = 0;  // the log entry shows the error of this exchange
  const int answer = Transmit(dc, extEscape, command, length, payload, result);
  if (!logging) return answer;
  if (answer < 0) {
    WriteSendEscapeLog("Send escape failed with return code: %i", answer);
    // The retry goes by the supervisor's own version word.
    if (!retry) SendEscape(dc, command, length, payload, result, true);
  } else if (retry) {
    WriteSendEscapeLog("Resend data (SenEscape) succeeded with return code: %i", answer);
  }
  return answer;
}

void TSVisor::PreparePrinter(TVoraBasePrinter* printer, bool useDriverFeatures, int languageId) {
  printer_ = printer;
  accepted_ = false;
  if (!printer) return;
  DevMode* devMode = printer->GetSetup().GetDevMode();
  if (!IsVoraDevMode(devMode)) return;  // not one of the maker's drivers: left untouched
  const int end = devMode->end();
  if (!useDriverFeatures) {
    devMode->setI16(end - kModeWord, 0);
    return;
  }
  accepted_ = true;
  version_ = devMode->i16(end - kVersionWord);
  devMode->setI16(end - kModeWord, ModeWord());
  if (GetVersion() >= 7) WriteDevModeLanguage(*devMode, languageId);
}

void WriteDevModeLanguage(DevMode& devMode, int languageId) {
  // The variable area ends where its four counts begin; counts from the driver that would put it
  // outside the private part are refused.
  const int end = devMode.end();
  if (!FitsPrivatePart(devMode, kAreaCounts, 8)) return;
  const long c1 = devMode.i16(end - kAreaCounts), c2 = devMode.i16(end - kAreaCounts + 2);
  const long c3 = devMode.i16(end - kAreaCounts + 4), c4 = devMode.i16(end - kAreaCounts + 6);
  if (c1 < 0 || c2 < 0 || c3 < 0 || c4 < 0) return;
  const long length = c2 * c3 + 4 * c1 + c4;
  const long start = end - kAreaCounts - length;
  if (length < 6 || start < devMode.dmSize()) return;
  const int area = static_cast<int>(start);
  if (devMode.i16(area + 2) >= 4) devMode.setI16(area + 4, languageId);
}

bool SetPrivateWord(DevMode& devMode, int d, int value) {
  if (!FitsPrivatePart(devMode, d, 2)) return false;
  return devMode.setI16(devMode.end() - d, value);
}

bool MarkVoraDevMode(DevMode& devMode) {
  if (!IsVoraDevMode(&devMode)) return false;
  devMode.setI16(devMode.end() - kModeWord, 3);
  return true;
}

void TSVisor::ReadParamOffsets(TPrintDC& dc) {
  for (size_t i = 0; i < kKeptParameters.size(); ++i) {
    QByteArray record = ParameterRecord(kKeptParameters[i]);
    int result = 0;
    SendEscape(dc, kParameterCommand, kParameterRecordSize, record.data(), &result, false);
    paramOffsets_[i] = result == 1 ? ByteRecord(record).i16(16) : 0;
  }
}

void TSVisor::ReadLayoutParams(TPrintDC& dc) {
  QByteArray record = ParameterRecord(251);
  int result = 0;
  SendEscape(dc, kParameterCommand, kParameterRecordSize, record.data(), &result, false);
  rotateOrient_ = result == 1 ? ByteRecord(record).i32(12) : 0;
  rotated_ = GetVDMParamValue(dc, 304);
  nullLayout_ = rotated_ >= 0 ? GetVDMParamValue(dc, 291) : -1;
}

namespace {
constexpr int kPrinterClockCommand = 14;
constexpr int kTimeFormatsCommand = 15;
constexpr int kDateFormatsCommand = 16;
// Drivers below version 2 know a shorter clock record and no format lists.
constexpr int kShortClockRecord = 4;
constexpr int kFirstVersionWithClockLists = 2;
// The most entries one packet can carry.
constexpr int kMaxClockEntries = (kMaxPacketLength - 4) / vdmPrnClock::kEntrySize;

// Asks one clock list of count entries; none when the driver does not answer.
std::vector<QByteArray> clockList(TSVisor& visor, TPrintDC& dc, int command, int count) {
  std::vector<QByteArray> entries;
  if (count <= 0) return entries;
  QByteArray list(count * vdmPrnClock::kEntrySize, '\0');
  int result = 0;
  if (visor.SendEscape(dc, command, static_cast<int>(list.size()), list.data(), &result, false) < 0) return entries;
  for (int i = 0; i < count; ++i) entries.push_back(list.mid(i * vdmPrnClock::kEntrySize, vdmPrnClock::kEntrySize));
  return entries;
}
}  // namespace

void TSVisor::ReadPrnClock(TPrintDC& dc) {
  prnClock_ = vdmPrnClock();
  if (!accepted_) return;
  QByteArray record(vdmPrnClock::kRecordSize, '\0');
  const ByteRecord fields(record);
  fields.setI16(0, version_ < kFirstVersionWithClockLists ? kShortClockRecord : vdmPrnClock::kRecordSize);
  int result = 0;
  if (SendEscape(dc, kPrinterClockCommand, vdmPrnClock::kRecordSize, record.data(), &result, false) < 0) return;
  prnClock_.Size = static_cast<int16_t>(fields.i16(0));
  prnClock_.Flags = static_cast<int16_t>(fields.i16(2));
  if (GetVersion() < kFirstVersionWithClockLists) return;
  // The counts come from the driver: only what one packet can carry is asked.
  const int times = std::clamp(static_cast<int>(fields.i16(4)), 0, kMaxClockEntries);
  const int dates = std::clamp(static_cast<int>(fields.i16(6)), 0, kMaxClockEntries);
  prnClock_.TimeFormats = clockList(*this, dc, kTimeFormatsCommand, times);
  prnClock_.DateFormats = clockList(*this, dc, kDateFormatsCommand, dates);
  prnClock_.nTimeFormats = static_cast<int16_t>(prnClock_.TimeFormats.size());
  prnClock_.nDateFormats = static_cast<int16_t>(prnClock_.DateFormats.size());
}

namespace {
constexpr int kFirstVersionWithGeneralData = 3;
constexpr int kGeneralMaxCopies = 2;
constexpr int kGeneralAccepted = 6;
constexpr int kGeneralFlags = 8;
// Not 0 when the printer takes Concatenate functions as printer variables.
constexpr int kGeneralConcatenateExport = 16;
constexpr int kDefaultMaxCopies = 9999;
}  // namespace

void TSVisor::ReadGeneralData(TPrintDC& dc) {
  generalData_.fill('\0');
  if (!accepted_) return;
  const ByteRecord fields(generalData_);
  fields.setI16(0, kGeneralDataSize);
  fields.setI16(kGeneralAccepted, 1);
  if (GetVersion() < kFirstVersionWithGeneralData) {
    fields.setI32(kGeneralMaxCopies, kDefaultMaxCopies);
    return;
  }
  int result = 0;
  SendEscape(dc, kGeneralDataCommand, kGeneralDataSize, generalData_.data(), &result, false);
}

void TSVisor::ReadBarcodes(TPrintDC& dc) {
  if (!accepted_) return;
  QByteArray record(kBarcodesSize, '\0');
  ByteRecord(record).setI16(0, kBarcodesSize);
  int result = 0;
  if (SendEscape(dc, kBarcodesCommand, kBarcodesSize, record.data(), &result, false) >= 0) barcodes_ = record;
}

int TSVisor::GetGeneralFlags() const { return static_cast<uint16_t>(RecordWord(generalData_, kGeneralFlags)); }

bool TSVisor::IsConcatenateExportSuportedByDriver() const {
  return (GetGeneralFlags() & kPrinterClockInConcatenate) != 0;
}

bool TSVisor::IsConcatenateExportEnabled() const {
  if (DeskTop.bExportingToForm)
    return IsConcatenateExportSuportedByDriver();
  return generalData_[kGeneralConcatenateExport] != 0 && !DeskTop.bExportingToTerminal;
}

int TSVisor::KeptParamOffset(int id) const {
  for (size_t i = 0; i < kKeptParameters.size(); ++i)
    if (kKeptParameters[i] == id) return paramOffsets_[i];
  return 0;
}

std::optional<QByteArray> TSVisor::DescribeParameter(TPrintDC& dc, int id) {
  QByteArray query = ParameterRecord(id);
  int answer = 1;
  if (SendEscape(dc, kParameterCommand, kParameterRecordSize, query.data(), &answer, false) < 0 || answer != 1)
    return std::nullopt;
  // The length comes from the driver: the second query must count it in its 16-bit size.
  const int length = ByteRecord(query).i16(kParamDataLength);
  if (length < 0 || length > INT16_MAX - kParameterRecordSize)
    return std::nullopt;
  QByteArray described(kParameterRecordSize + length, '\0');
  const ByteRecord record(described);
  record.setI16(0, kParameterRecordSize + length);
  record.setI16(2, id);
  record.setI16(kParamDataLength, length);
  answer = 1;
  if (SendEscape(dc, kParameterCommand, static_cast<int>(described.size()), described.data(), &answer, false) < 0 ||
      answer != 1)
    return std::nullopt;
  return described;
}

long TSVisor::GetVDMParamValue(TPrintDC& dc, int id) {
  if (!accepted_) return -1;
  QByteArray record = ParameterRecord(id);
  int result = 1;
  SendEscape(dc, kParameterCommand, kParameterRecordSize, record.data(), &result, false);
  return ParameterValue(id, ByteRecord(record), result);
}

long TSVisor::GetVDMParamValue(TPrintDC& dc, TVoraBasePrinter& printer, long id) {
  const DevMode* devMode = printer.GetSetup().GetDevMode();
  if (!IsVoraDevMode(devMode)) return -1;
  QByteArray record = ParameterRecord(id);
  int result = 1;
  // No logging and no retry on this path.
  if (Transmit(dc, tailOf(*devMode)->Version > 500, kParameterCommand, kParameterRecordSize, record.data(), &result) < 0)
    return -1;
  return ParameterValue(static_cast<int>(id), ByteRecord(record), result);
}

void TSVisor::SetVDMParamValue(TVoraBasePrinter& printer, int id, long value) {
  const DevMode* current = printer.GetSetup().GetDevMode();
  if (!current) return;
  DevMode copy = *current;
  const int d = KeptParamOffset(id);
  const int width = id == 304 ? 2 : 4;
  if (!FitsPrivatePart(copy, d, width)) return;
  if (width == 2) copy.setI16(copy.end() - d, static_cast<int>(value));
  else copy.setI32(copy.end() - d, static_cast<int32_t>(value));
  printer.GetSetup().SetDevMode(&copy);
}

int TSVisor::GetParamOffset(TVoraBasePrinter& printer, long id) {
  std::unique_ptr<TPrintDC> dc = TVoraBasePrinter::CreatePrintDC(printer.GetSetup());
  if (!dc) return 0;
  QByteArray record = ParameterRecord(id);
  int result = 0;
  SendEscapeEx(*dc, printer, kParameterCommand, kParameterRecordSize, record.data(), &result, false);
  return result == 1 ? ByteRecord(record).i16(16) : 0;
}

bool TSVisor::SetRotated(TVoraBasePrinter& printer, long value) {
  const DevMode* current = printer.GetSetup().GetDevMode();
  if (!current || current->dmDriverExtra() <= 14 || !IsVoraDevMode(current)) return false;
  DevMode copy = *current;
  copy.setI16(copy.end() - kModeWord, ModeWord());
  rotated_ = value;
  const int d = GetParamOffset(printer, 304);
  if (!FitsPrivatePart(copy, d, 2)) return false;
  copy.setI16(copy.end() - d, static_cast<int>(value));
  printer.GetSetup().SetDevMode(&copy);
  return true;
}
