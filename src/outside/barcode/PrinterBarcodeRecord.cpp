/*
 * Turns a barcode request into a flat little-endian block and back, and draws it. Encode and
 * Decode mirror each other, so field order and offsets must change in both together. Render goes
 * through Lay, which finds the symbology, encodes the contents, clamps the stored sizes and
 * refuses pictures that are too large. Only a layout that passes all of this reaches the renderer.
 */
#include "outside/barcode/PrinterBarcodeRecord.h"

#include "outside/barcode/BarcodeRenderer.h"
#include "outside/image/RasterFiles.h"
#include "platform/PrinterDriver.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr char kMagic[] = "TBC1";
constexpr int kFields = 10;
// 4 bytes of mark, 40 of fields and 4 of length make 48, the offset at which the value begins.
constexpr int kHeaderSize = 4 + 4 * kFields + 4;

}  // namespace

QByteArray PrinterBarcodeRecord::Encode() const {
  const QByteArray text = contents.toUtf8();
  QByteArray block(kHeaderSize, '\0');
  std::memcpy(block.data(), kMagic, 4);
  const int32_t fields[kFields] = {symbology,      moduleDots,   barHeightDots, rotation,        textPosition,
                                   textHeightDots, quietModules, int32_t(flags), errorCorrection, symbolSize};
  // Field i lies at byte 4 + 4 * i, so flags, the eighth, starts at byte 32.
  for (int i = 0; i < kFields; ++i)
    qToLittleEndian(fields[i], block.data() + 4 + 4 * i);
  qToLittleEndian(uint32_t(text.size()), block.data() + 4 + 4 * kFields);
  return block + text;
}

std::optional<PrinterBarcodeRecord> PrinterBarcodeRecord::Decode(const QByteArray& block) {
  // The size test comes first: it keeps the fixed-offset reads below inside the block and the
  // subtraction in the length test from going negative.
  if (block.size() < kHeaderSize || !block.startsWith(kMagic))
    return std::nullopt;
  int32_t f[kFields];
  for (int i = 0; i < kFields; ++i)
    f[i] = qFromLittleEndian<int32_t>(block.constData() + 4 + 4 * i);
  const uint32_t length = qFromLittleEndian<uint32_t>(block.constData() + 4 + 4 * kFields);
  // The length must match exactly, so a block with extra bytes at its end is refused as well as a
  // short one.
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

std::optional<PrinterBarcodeRecord::Layout> PrinterBarcodeRecord::Lay(int* result) const {
  int r = kEngineUnknownSymbology;
  std::optional<Layout> layout;
  if (const SymbologyInfo* info = Symbologies::Find(symbology)) {
    EncodeOptions options;
    options.includeCD = flags & kIncludeCD;
    options.autoCDCalculation = flags & kAutoCD;
    options.errorCorrection = errorCorrection;
    options.symbolSize = symbolSize;
    Layout made;
    r = BarcodeEncoder::Encode(*info, options, contents, made.symbol);
    BarcodeGeometry& geometry = made.geometry;
    // The fields may hold any 32-bit number, so they are clamped before sizes are computed: a
    // moduleDots of 0 becomes 1.
    geometry.moduleDots = qBound(1, moduleDots, 1000);
    geometry.barHeightDots = qBound(1, barHeightDots, 100000);
    geometry.quietModules = qBound(0, quietModules, 100);
    // Text position 0 overrides whatever text height the record carries.
    geometry.textHeightDots = textPosition == 0 ? 0 : qBound(0, textHeightDots, 100000);
    geometry.textAbove = textPosition == 4;
    // A barcode no page can hold is not drawn, however few bytes ask for it; nor one whose picture
    // would be larger than any picture the program draws (a square of large 2D modules).
    const qint64 length = geometry.LengthDots(made.symbol);
    const qint64 height = geometry.HeightDots(made.symbol);
    // Both sides meet the same limit, so the test also holds after a quarter turn, which Lay
    // leaves to Render.
    if (r == kEngineOk && (length > PrinterDriver::kMaxPageDots || height > PrinterDriver::kMaxPageDots ||
                           length * height > RasterFiles::kMaxPixels))
      r = kEngineDoesNotFit;
    if (r == kEngineOk)
      layout = std::move(made);
  }
  if (result)
    *result = r;
  return layout;
}

QFont PrinterBarcodeRecord::TextFont() { return QFont(QStringLiteral("Liberation Sans")); }

QImage PrinterBarcodeRecord::Render(int* result) const {
  const std::optional<Layout> layout = Lay(result);
  return layout ? BarcodeRenderer::Render(layout->symbol, layout->geometry, rotation, TextFont()) : QImage();
}
