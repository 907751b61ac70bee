#pragma once
// The record the engine builds for a label printer that draws a barcode itself (sent unchanged as the
// barcode escape). The virtual label-printer driver reads it back and draws the barcode with the same
// encoder. Little-endian: "TBC1", ten 32-bit fields, the byte length of the value, the value in UTF-8.

#include "outside/barcode/BarcodeRenderer.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

struct PrinterBarcodeRecord {
  static constexpr uint32_t kIncludeCD = 1;
  static constexpr uint32_t kAutoCD = 2;
  static constexpr uint32_t kPrinterSuppliesValue = 4;

  int32_t symbology = 0;
  int32_t moduleDots = 0;
  int32_t barHeightDots = 0;
  int32_t rotation = 0;  // quarter turns counter-clockwise
  int32_t textPosition = 0;
  int32_t textHeightDots = 0;
  int32_t quietModules = 0;
  uint32_t flags = 0;
  int32_t errorCorrection = 0;
  int32_t symbolSize = 0;
  QString contents;

  // The symbol encoded and sized in dots as the printer prints it.
  struct Layout {
    BarcodeSymbol symbol;
    BarcodeGeometry geometry;
  };

  QByteArray Encode() const;
  // The barcode as the printer prints it: black on white, one pixel per dot, turned. A null image
  // and the engine's error in result (when given) when the record cannot be drawn.
  QImage Render(int* result = nullptr) const;
  // The layout Render draws; nothing, with the engine's error in result (when given), when the
  // record cannot be drawn.
  std::optional<Layout> Lay(int* result = nullptr) const;
  // The font of the human-readable line.
  static QFont TextFont();
  // Nothing when the block is not such a record or is cut short.
  static std::optional<PrinterBarcodeRecord> Decode(const QByteArray& block);
  bool operator==(const PrinterBarcodeRecord&) const = default;
};
