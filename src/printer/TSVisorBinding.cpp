// The supervisor's printer change: every capability record refilled for the label's new printer.

#include "printer/TSVisor.h"

#include "outside/vprint/TVoraBasePrinter.h"
#include "platform/ByteRecord.h"
#include "platform/TPrintDC.h"

#include <algorithm>
#include <memory>

// Rebinds the supervisor to a printer, or to none, and refills the records that describe its
// driver. The export query, RFID lists and driver formats of the previous printer are dropped
// first, so the early returns do not keep them. After SetVoraMode, accepted_ picks the path: a
// plain printer gets version 0 and default records, an accepted one is asked for each record in
// turn. The export getters below then read exportQuery_, with the variant count clamped.
void TSVisor::ChangePrinter(TVoraBasePrinter* printer, TPrintDC* dc, TCutterSettings* labelSettings) {
  printer_ = printer;
  exportQuery_.fill('\0');
  ByteRecord(exportQuery_).setI16(0, kExportQuerySize);
  ClearRFIDLists();
  driverFormats_.clear();
  if (!printer) {
    accepted_ = false;
    return;
  }
  printer->SetVoraMode(accepted_);
  // Keeps a context created here alive until return; a context passed in stays the caller's.
  std::unique_ptr<TPrintDC> own;
  if (!dc) {
    own = TVoraBasePrinter::CreatePrintDC(printer->GetSetup());
    dc = own.get();
  }
  if (!accepted_) {
    version_ = 0;
    ClearParamOffsets();
    if (dc)
      ReadCapabilities(*dc);  // a plain printer's defaults
    TakePlainDriverRecords(*printer);
    return;
  }
  if (!dc)
    return;
  ReadPrintParams(*dc);
  ReadParamOffsets(*dc);
  if (labelSettings)
    TakeCutterFromPrinter(*dc, *labelSettings);
  ReadCapabilities(*dc);
  ReadPrnClock(*dc);
  ReadBarcodes(*dc);
  ReadDriverFormats(*dc);
  ReadMemoryCards(*dc);
  ReadRFIDLists(*dc);
  exportQuery_ = AskExportQuery(*dc).value_or(SizedRecord(kExportQuerySize));
  ReadDriverInfo(*dc);
  ReadPalettes(*dc);
}

void TSVisor::ReadDriverFormats(TPrintDC& dc) {
  driverFormats_.clear();
  int count = 0;
  // The first call passes no buffer and asks for the count alone; the second fetches the records.
  if (SendEscape(dc, kFormatsCommand, 0, nullptr, &count, false) < 0 || count < 1)
    return;
  count = std::min(count, kMaxDriverFormats);
  QByteArray records(count * kFormatRecordSize, '\0');
  int answered = 0;
  if (SendEscape(dc, kFormatsCommand, static_cast<int>(records.size()), records.data(), &answered, false) < 0)
    return;
  // Records lie back to back, so record 2 starts at twice kFormatRecordSize.
  for (int i = 0; i < count; ++i)
    driverFormats_.push_back(records.mid(i * kFormatRecordSize, kFormatRecordSize));
}

int TSVisor::GetExportVariantCount() const {
  return std::clamp(RecordWord(exportQuery_, kExportVariantCount), 0, kMaxExportVariants);
}

bool TSVisor::IsStoreRecallSupported() const {
  for (int i = 0; i < GetExportVariantCount(); ++i)
    if (IsStoreRecallVariant(i))
      return true;
  return false;
}

bool TSVisor::IsStoreRecallVariant(int i) const {
  return i >= 0 && i < GetExportVariantCount() &&
         (static_cast<uint8_t>(exportQuery_[kExportVariantFlags + i]) & kStoreRecallVariant);
}

QByteArray TSVisor::GetExportVariantName(int i) const {
  if (i < 0 || i >= GetExportVariantCount())
    return {};
  const QByteArray name = exportQuery_.mid(kExportVariantNames + i * kExportVariantNameSize, kExportVariantNameSize);
  // A name that fills its whole field has no terminator and is returned at full length.
  const qsizetype end = name.indexOf('\0');
  return end < 0 ? name : name.left(end);
}
