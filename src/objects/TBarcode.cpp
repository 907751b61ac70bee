// The barcode object's construction, its record and default-object file, and the automation
// accessors of "IBarcode". docs/objects.md lists the record.

#include "objects/TBarcode.h"

#include "core/TDeskTop.h"
#include "core/TXY.h"
#include "label/TLabel.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/common/TIO.h"
#include "outside/common/TIOValues.h"

#include <QtGlobal>

#include <optional>

namespace {

constexpr int kWideContentsStream = 19;
// A defaults record: the resolution of the printer its dots count in (long x 2, dots per inch).
constexpr int kDefaultsResolutionStream = 50;
// The engine's record is stored from this file version on, in its new format from the second.
constexpr int kFirstVersionWithEngineRecord = 7;
constexpr int kFirstVersionWithNewFormat = 10;
// The old record's engine bytes are read in pieces, so that a damaged count cannot make the reader
// reserve more memory than the stream holds.
constexpr qint64 kOldDataPiece = 64 * 1024;
// hOldData keeps the engine bytes from this offset on; the bytes before it are zero.
constexpr int kOldDataOffset = 2;

int LabelVersion(const TLabel* label) { return label ? label->GetVersion() : TLabel::kCurrentVersion; }

}  // namespace

TBarcode::TBarcode(TLabel* label, int id) : TObject(label, id) {
  Kind = KindBarcode;
  if (TLabelBarServer* s = server())
    s->SetDefaults(label->GetPrinterXY(), BarcodeData);
  AssignNewName();
}

TBarcode::TBarcode(TLabel* label, int id, int32_t x, int32_t y) : TObject(label, id, x, y, 0, 0) {
  Kind = KindBarcode;
  BarcodeData.hOldData.reset();
  BarcodeData.hPrinterData.reset();
  if (TLabelBarServer* s = server())
    s->SetDefaults(label->GetPrinterXY(), BarcodeData);
  AssignNewName();
}

// A copy lays itself out like a loaded object: its first layout runs no standard check.
TBarcode::TBarcode(const TBarcode& other)
    : TObject(other), Contents(other.Contents), BarcodeData(other.BarcodeData), LastRect(NoLayoutYet()),
      bPadded(other.bPadded) {}

TBarcode::~TBarcode() = default;

TLabelBarServer* TBarcode::server() const { return Label ? Label->GetBarServer() : nullptr; }

void TBarcode::Save(TIO& io, bool defaults) {
  TObject::Save(io, defaults);
  const int version = LabelVersion(Label);
  if (!defaults) {
    io.Write(Contents.GetNarrow().toStdString(), nullptr, 1);
    WriteSubStream(io, kWideContentsStream, [&] { io.Write(Contents, nullptr); });
  }
  if (version < kFirstVersionWithEngineRecord)
    return;  // the old record is read, never written
  BarcodeData.Save(io, version >= kFirstVersionWithNewFormat);
  if (TLabelBarServer* s = server())
    s->SaveBarcode(io, BarcodeData);
  else
    BarcodeData.SaveEngineSettings(io);
  // Kept for new barcodes of any label: they count the dots in their own printer's.
  if (defaults && Label)
    WriteSubStream(io, kDefaultsResolutionStream, [&] {
      io.Write(static_cast<long>(Label->GetResX()), nullptr);
      io.Write(static_cast<long>(Label->GetResY()), nullptr);
    });
}

std::optional<TSize> TBarcode::readDefaultsResolution(TIO& io) {
  long x = 0, y = 0;
  if (!ReadSubStream(io, kDefaultsResolutionStream, [&] {
        io.Read(x);
        io.Read(y);
      }))
    return std::nullopt;
  if (!TXY::IsSoundResolution(x) || !TXY::IsSoundResolution(y))
    return std::nullopt;
  return TSize(static_cast<int>(x), static_cast<int>(y));
}

void TBarcode::Load(TIO& io, bool defaults, bool keepNames) {
  TObject::Load(io, defaults, keepNames);
  const int version = LabelVersion(Label);
  if (!defaults) {
    std::string narrow;
    io.Read(narrow);
    TVoraContents wide;
    if (ReadSubStream(io, kWideContentsStream, [&] { io.Read(wide); }))
      Contents = wide;
    else
      Contents = TVoraContents(QByteArray::fromStdString(narrow));
  }
  if (version >= kFirstVersionWithEngineRecord) {
    BarcodeData.Load(io, version >= kFirstVersionWithNewFormat);
    if (TLabelBarServer* s = server())
      s->LoadBarcode(io, BarcodeData);
    else
      BarcodeData.LoadEngineSettings(io);
    BarcodeData.DataRotation = static_cast<uint8_t>(Rotation & 0xFF);
    ResizeFlag = BarcodeData.DataResizeFlag;
    RotateFlag = BarcodeData.DataRotateFlag;
    BarcodeData.DataColor = Color;
  } else {
    loadOldRecord(io);
  }
  // The record's dots are those of the printer the label was saved with, whose resolution the
  // label read before its objects; a defaults record names the printer it was kept on (one kept
  // before it did counts in this label's dots).
  const std::optional<TSize> kept = defaults ? readDefaultsResolution(io) : std::nullopt;
  TLabelBarServer* s = server();
  if (kept && s) {
    TXY keptOn;
    keptOn.SetupRes(kept->cx, kept->cy);
    s->TakeDotsOf(keptOn, Label->GetPrinterXY(), BarcodeData);
  } else {
    TakeResolution(Label->GetPrinterXY());
  }
  LastRect = NoLayoutYet();
}

void TBarcode::TakeResolution(const TXY& printer) {
  if (TLabelBarServer* s = server())
    s->TakeResolution(printer, BarcodeData);
}

void TBarcode::loadOldRecord(TIO& io) {
  TBarcodeData& d = BarcodeData;
  unsigned long oldCode = 0;
  io.Read(oldCode);
  d.OldCode = static_cast<uint32_t>(oldCode);
  int symbology = 0;
  io.Read(symbology);
  d.Symbology = symbology;
  io.Read(d.BarcodeType);
  d.DataRotation = static_cast<uint8_t>(Rotation & 0xFF);
  d.DataResizeFlag = ResizeFlag;
  d.DataRotateFlag = RotateFlag;
  d.DataColor = Color;
  io.Read(d.bMultiLine);
  io.Read(d.bFixedLength);
  io.Read(d.bVariableContents);
  int maxLength = 0;
  int textPosition = 0;
  io.Read(maxLength);
  io.Read(textPosition);
  d.MaxLength = qMax(0, maxLength);
  d.TextPosition = textPosition;
  d.FreeInternalStructure();
  unsigned long count = 0;
  io.Read(count);
  QByteArray bytes(kOldDataOffset, '\0');
  for (qint64 left = static_cast<qint64>(count); left > 0;) {
    const qint64 piece = qMin(left, kOldDataPiece);
    const qsizetype at = bytes.size();
    bytes.resize(at + piece);
    io.Read(static_cast<void*>(bytes.data() + at), static_cast<long>(piece));
    left -= piece;
  }
  d.hOldData = MemoryBlock::fromBytes(bytes);
}

QString TBarcode::GetSettingsFile() const { return QString::fromLatin1(TDeskTop::DefaultObjectFile(TDeskTop::Barcode)); }

MemoryHandle TBarcode::GetSettingsHandle(bool create) {
  return DeskTop.DefaultObjectBlock(TDeskTop::Barcode, create);
}

void TBarcode::Set_bPrintAsGraphics(long value) {
  changeWithUndo([&] { BarcodeData.bPrintAsGraphics = value != 0; });
}

void TBarcode::Set_bQuietZone(long value) {
  changeWithUndo([&] { BarcodeData.bQuietZone = value != 0; });
}

void TBarcode::Set_bIncludeCD(long value) {
  changeWithUndo([&] { BarcodeData.bIncludeCD = value != 0; });
}

void TBarcode::Set_bAutoCDCalculation(long value) {
  changeWithUndo([&] { BarcodeData.bAutoCDCalculation = value != 0; });
}

void TBarcode::Set_ContentsMask(const QByteArray& mask) {
  if (!BarcodeData.bMaskAllowed || BarcodeData.TextPosition != TBarcodeData::kNoText)
    return;
  changeWithUndo([&] { BarcodeData.ContentsMask = mask.toStdString(); });
}

long TBarcode::SetContents(const TVoraContents& value) {
  recordUndo();
  Invalidate();
  if (!SetCurrentValue(value, -1, -1))
    return -1;
  Update();
  Invalidate();
  return 0;
}

QByteArray TBarcode::GetProperty(const QByteArray& name) const {
  const TLabelBarServer* s = server();
  return s ? QByteArray::fromStdString(s->GetBarcodeProperty(BarcodeData, name.constData())) : QByteArray();
}

bool TBarcode::IsEnabledInternaly() {
  TLabelBarServer* s = server();
  if (!s)
    return false;
  unsigned long value = 0;
  if (s->GetSpecificData(nullptr, BarcodeData.Symbology, TLabelBarServer::kItemPrinterDraws, nullptr, value, nullptr,
                         0) != TLabelBarServer::kAnswered)
    return false;
  return (value & TLabelBarServer::kPrinterDrawsBit) != 0;
}
