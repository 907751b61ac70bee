// The supervisor's print parameters, batch record, driver information, synchronous printing and
// colour palettes, read at printer binding; and the plain printer's stand-ins for them.

#include "printer/TSVisor.h"

#include "core/ResourceModule.h"
#include "core/TextQuoting.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/ByteRecord.h"
#include "platform/Spooler.h"
#include "platform/TPrintDC.h"
#include "printer/TCutterSettings.h"

#include <algorithm>

namespace {
constexpr int kPPBatchSupported = 2;
constexpr int kPPBatchLabels = 4;
constexpr int kPPBatchSeparateLast = 6;
constexpr int kPPParamName = 2;
constexpr int kPPParamNameLength = 15;
constexpr int kPPParamRepeat = 18;
constexpr int kPPParamID = 20;
constexpr int kPPParamValue = 22;
constexpr int kPPParamSeparateLast = 24;
constexpr int kPPSynchPrintFlag = 24;
constexpr int kPPGeneralMaxCopies = 2;
constexpr int kPPGeneralPalettes = 10;
constexpr int kPPCutAtEndParameter = 307;
constexpr int kPPDefaultMaxCopies = 9999;
// Bounds on what a driver's counts can make the program allocate.
constexpr int kPPMaxPrintParams = 256;
constexpr int kPPPaletteHead = 10;

// Asks for a whole record; a result word other than 1 leaves the record zero but for its size.
void askWholeRecord(TSVisor& visor, TPrintDC& dc, int command, QByteArray& record) {
  // The array passed in sets the size asked for, so family_ and synchPrint_ must already have
  // their full length when they come here. The record is rebuilt before the call, so no bytes of
  // an earlier answer are sent to the driver.
  record = TSVisor::SizedRecord(static_cast<int>(record.size()));
  int result = 0;
  if (visor.SendEscape(dc, command, static_cast<int>(record.size()), record.data(), &result, false) < 0 || result != 1)
    record = TSVisor::SizedRecord(static_cast<int>(record.size()));
}
}  // namespace

// An index outside the list gives an empty array, not an error, so callers have to check for it
// before reading words from it.
QByteArray TSVisor::GetPrintParams(int index) const {
  return index >= 0 && index < GetPrintParamsCount() ? printParams_[static_cast<std::size_t>(index)] : QByteArray();
}

// The first record with the ID wins if a driver lists it twice. The pointer leads into
// printParams_ and is good only until ReadPrintParams or TakePlainDriverRecords rebuilds that
// list.
const QByteArray* TSVisor::FindPrintParam(int id) const {
  for (const QByteArray& param : printParams_)
    if (RecordWord(param, kPPParamID) == id)
      return &param;
  return nullptr;
}

bool TSVisor::IsSynchPrintSupported() const { return RecordWord(synchPrint_, kPPSynchPrintFlag) > 0; }

// Appends to the caller's text without clearing it. The number returned is the record's own count
// word, which also counts variants that StoreVariantNames leaves out, so it need not match the
// number of names added.
int TSVisor::GetExportVariantsList(QString& list) const {
  list += StoreVariantNames(exportQuery_);
  return RecordWord(exportQuery_, kExportVariantCount);
}

QString TSVisor::StoreVariantNames(QByteArray exportQuery) {
  const ByteRecord record(exportQuery);
  // The driver's count is bounded before it drives the loop, because it decides how far into the
  // flag bytes and name slots the reads go.
  const int count = std::clamp(static_cast<int>(record.i16(kExportVariantCount)), 0, kMaxExportVariants);
  QStringList names;
  for (int i = 0; i < count; ++i) {
    // Variant i has one flag byte at kExportVariantFlags + i and a fixed-width name slot at i
    // times kExportVariantNameSize; variants without the store/recall flag give no name.
    if (!(record.u8(kExportVariantFlags + i) & kStoreRecallVariant))
      continue;
    TVoraContents name(record.text(kExportVariantNames + i * kExportVariantNameSize, kExportVariantNameSize));
    // Applied to each name before the join, so the commas that separate the names are not passed
    // through it.
    CommaText(name);
    names << name.GetWide();
  }
  return names.join(QLatin1Char(','));
}

// An empty optional means the driver failed or answered something other than 1, which keeps that
// case apart from a valid record that lists no variants.
std::optional<QByteArray> TSVisor::AskExportQuery(TPrintDC& dc) {
  QByteArray query = SizedRecord(kExportQuerySize);
  int result = 0;
  if (SendEscape(dc, kExportQueryCommand, kExportQuerySize, query.data(), &result, false) < 0 || result != 1)
    return std::nullopt;
  return query;
}

// Works once per settings object: bNoBatchCutRecord is cleared at the end, so later calls leave
// the cutter settings alone. A batch of 5 labels gives CutMode 1 with CutCount 5; without a batch,
// a positive cut-at-end parameter gives CutMode 0 with CutCount 1; with neither, only the flag
// changes.
void TSVisor::TakeCutterFromPrinter(TPrintDC& dc, TCutterSettings& settings) {
  if (!settings.bNoBatchCutRecord)
    return;
  QByteArray batch = TSVisor::SizedRecord(kBatchSize);
  int result = 0;
  // The return value is not needed: if the driver writes nothing, the label word is still 0 and
  // the cut-at-end parameter decides.
  SendEscape(dc, kBatchCommand, kBatchSize, batch.data(), &result, false);
  const int labels = RecordWord(batch, kPPBatchLabels);
  if (labels > 0) {
    settings.bCutter = true;
    settings.CutMode = 1;
    settings.CutCount = labels;
  } else if (GetVDMParamValue(dc, kPPCutAtEndParameter) > 0) {
    settings.bCutter = true;
    settings.CutMode = 0;
    settings.CutCount = 1;
  }
  settings.bNoBatchCutRecord = false;
}

// The list is asked for twice, first with no buffer to learn the count, then with room for that
// many records. A count of zero or less, or a failed first call, leads to the batch record below.
void TSVisor::ReadPrintParams(TPrintDC& dc) {
  printParams_.clear();
  int count = 0;
  if (SendEscape(dc, kPrintParamsCommand, 0, nullptr, &count, false) < 0)
    count = 0;
  count = std::min(count, kPPMaxPrintParams);
  if (count >= 1) {
    QByteArray records(count * kPrintParamSize, '\0');
    int answered = 0;
    // A driver that gave a count but fails to deliver the records leaves the list empty; the batch
    // record is not tried in that case.
    if (SendEscape(dc, kPrintParamsCommand, static_cast<int>(records.size()), records.data(), &answered, false) < 0)
      return;
    for (int i = 0; i < count; ++i)
      printParams_.push_back(records.mid(i * kPrintParamSize, kPrintParamSize));
    return;
  }
  // Without a list, a driver that batches cuts after its batch of labels.
  batch_ = TSVisor::SizedRecord(kBatchSize);
  int result = 0;
  SendEscape(dc, kBatchCommand, kBatchSize, batch_.data(), &result, false);
  const ByteRecord batch(batch_);
  // This view writes through to batch_, so the stored record changes too. Without a positive label
  // count, batching is marked unsupported and no parameter is made.
  if (batch.i16(kPPBatchLabels) <= 0) {
    batch.setI16(kPPBatchLabels, 0);
    batch.setI16(kPPBatchSupported, 0);
  }
  if (batch.i16(kPPBatchSupported) == 0)
    return;
  // Builds a record in the driver's own layout, so GetPrintParams and FindPrintParam treat it like
  // a reported one. A batch of 10 labels becomes one parameter with ID kCutParameter, repeat 1 and
  // value 10.
  QByteArray param = TSVisor::SizedRecord(kPrintParamSize);
  const ByteRecord made(param);
  made.setText(kPPParamName, kPPParamNameLength, ResourceText(kBatchParameterName).toLocal8Bit());
  made.setI16(kPPParamRepeat, 1);
  made.setI16(kPPParamID, kCutParameter);
  made.setI16(kPPParamValue, batch.i16(kPPBatchLabels));
  made.setI16(kPPParamSeparateLast, batch.i16(kPPBatchSeparateLast));
  printParams_.push_back(param);
}

void TSVisor::ReadDriverInfo(TPrintDC& dc) {
  generalInfo_ = TSVisor::SizedRecord(kGeneralInfoSize);
  int result = 0;
  SendEscape(dc, kGeneralInfoCommand, kGeneralInfoSize, generalInfo_.data(), &result, false);
  askWholeRecord(*this, dc, kFamilyCommand, family_);
  askWholeRecord(*this, dc, kSynchPrintCommand, synchPrint_);
}

// Depends on generalData_, which must therefore be filled before ReadPalettes is called.
bool TSVisor::HasColorPalettes() const { return RecordWord(generalData_, kPPGeneralPalettes) != 0; }

void TSVisor::ReadPalettes(TPrintDC& dc) {
  // Cleared before the test, so a printer without palettes does not keep the colours of the one
  // bound before it.
  frontColors_.clear();
  backColors_.clear();
  if (!HasColorPalettes())
    return;
  frontColors_ = AskPalette(dc, 0);
  backColors_ = AskPalette(dc, 1);
}

// Sends only a head with the side in word 2 (0 front, 1 back) and takes the count from word 4. A
// failed call counts as no colours, and the clamp limits what AskPalette allocates.
int TSVisor::AskPaletteCount(TPrintDC& dc, int side) {
  QByteArray head = TSVisor::SizedRecord(kPPPaletteHead);
  ByteRecord(head).setI16(2, side);
  int result = 0;
  if (SendEscape(dc, kPaletteCommand, kPPPaletteHead, head.data(), &result, false) < 0)
    return 0;
  return std::clamp(RecordWord(head, 4), 0, kMaxPaletteColors);
}

std::vector<TColor> TSVisor::AskPalette(TPrintDC& dc, int side) {
  const int count = AskPaletteCount(dc, side);
  if (count == 0)
    return {};
  // Three words come first, then four bytes per colour: 16 colours need 70 bytes, and colour 3
  // starts at byte 18. The first word holds kPPPaletteHead, not the length of the block.
  QByteArray block(4 * count + 6, '\0');
  const ByteRecord palette(block);
  palette.setI16(0, kPPPaletteHead);
  palette.setI16(2, side);
  palette.setI16(4, count);
  int result = 0;
  if (SendEscape(dc, kPaletteCommand, static_cast<int>(block.size()), block.data(), &result, false) < 0)
    return {};
  std::vector<TColor> colors;
  for (int i = 0; i < count; ++i)
    colors.emplace_back(static_cast<uint32_t>(palette.i32(6 + 4 * i)));
  return colors;
}

// Replaces every record filled here, so nothing from a previously bound printer remains. The zeros
// are answers in themselves: HasColorPalettes, IsSynchPrintSupported and ElementNumbersAreIDs all
// give false.
void TSVisor::TakePlainDriverRecords(TVoraBasePrinter& printer) {
  generalData_ = QByteArray(kGeneralDataSize, '\0');
  const int copies = Spooler::DeviceCapabilities(printer.GetSetup().GetDeviceName(), Spooler::DC_COPIES, nullptr,
                                                 printer.GetSetup().GetDevMode());
  // Written as 32 bits at offset 2, so it ends just before the word at 6 that ElementNumbersAreIDs
  // reads. A device that reports fewer than 1 copy gets 9999.
  ByteRecord(generalData_).setI32(kPPGeneralMaxCopies, copies < 1 ? kPPDefaultMaxCopies : copies);
  printParams_.clear();
  batch_ = TSVisor::SizedRecord(kBatchSize);
  generalInfo_ = TSVisor::SizedRecord(kGeneralInfoSize);
  family_ = TSVisor::SizedRecord(kFamilySize);
  synchPrint_ = TSVisor::SizedRecord(kSynchPrintSize);
  fonts_ = QByteArray(kFontsRecordSize, '\0');
  barcodes_ = QByteArray(kBarcodesSize, '\0');
  mcCapabilities_ = TMCCapabilities();
  mcGraphics_.clear();
  frontColors_.clear();
  backColors_.clear();
}
