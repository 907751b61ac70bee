#include "outside/barcode/PrinterBarcodeRecord.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr char kMagic[] = "TBC1";
constexpr int kFields = 10;
constexpr int kHeaderSize = 4 + 4 * kFields + 4;

}  // namespace

QByteArray PrinterBarcodeRecord::Encode() const {
  const QByteArray text = contents.toUtf8();
  QByteArray block(kHeaderSize, '\0');
  std::memcpy(block.data(), kMagic, 4);
  const int32_t fields[kFields] = {symbology,      moduleDots,   barHeightDots, rotation,        textPosition,
                                   textHeightDots, quietModules, int32_t(flags), errorCorrection, symbolSize};
  for (int i = 0; i < kFields; ++i)
    qToLittleEndian(fields[i], block.data() + 4 + 4 * i);
  qToLittleEndian(uint32_t(text.size()), block.data() + 4 + 4 * kFields);
  return block + text;
}

std::optional<PrinterBarcodeRecord> PrinterBarcodeRecord::Decode(const QByteArray& block) {
  if (block.size() < kHeaderSize || !block.startsWith(kMagic))
    return std::nullopt;
  int32_t f[kFields];
  for (int i = 0; i < kFields; ++i)
    f[i] = qFromLittleEndian<int32_t>(block.constData() + 4 + 4 * i);
  const uint32_t length = qFromLittleEndian<uint32_t>(block.constData() + 4 + 4 * kFields);
  if (length != uint64_t(block.size() - kHeaderSize))
    return std::nullopt;
  PrinterBarcodeRecord r;
  r.symbology = f[0];
  r.moduleDots = f[1];
  r.barHeightDots = f[2];
  r.rotation = f[3];
  r.textPosition = f[4];
  r.textHeightDots = f[5];
  r.quietModules = f[6];
  r.flags = uint32_t(f[7]);
  r.errorCorrection = f[8];
  r.symbolSize = f[9];
  r.contents = QString::fromUtf8(block.constData() + kHeaderSize, qsizetype(length));
  return r;
}
