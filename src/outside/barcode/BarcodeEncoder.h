#pragma once
// Turns a value into the modules of a symbol: through Zint for most symbologies, through our own
// Code 128 encoder where function characters must go exactly where the value puts them. Values are
// UTF-16; U+00BC to U+00BF (the bytes 188 to 191 of code page 1252) are FNC1 to FNC4.

#include "outside/barcode/Symbologies.h"

#include <QPainterPath>
#include <QString>

#include <vector>

struct EncodeOptions {
  bool includeCD = true;        // optional check characters are added
  bool autoCDCalculation = true;  // mandatory check digits are computed (else the value carries them)
  int errorCorrection = 0;      // 2D symbols: the symbology's level; 0 = its default
  int symbolSize = 0;           // 2D symbols: the symbology's size or version; 0 = smallest that fits
  int codePage = 1252;          // Code 128: the code page of the value's bytes

  bool operator==(const EncodeOptions&) const = default;
};

// The engine's results, as the barcode objects know them.
enum EngineResult {
  kEngineOk = 0,
  kEngineBadLength = 20,        // empty, too long, or not the symbology's length
  kEngineBadCharacter = 21,     // a character the symbology cannot carry
  kEngineBadCheckDigit = 22,    // the check digit in the value is wrong
  kEngineOddLength = 23,        // the symbology takes pairs of digits
  kEngineDoesNotFit = 24,       // no module width or size of the symbology fits
  kEngineCannotEncode = 25,     // the encoder refused the value for another reason
  kEngineUnknownSymbology = 220,
};

struct BarcodeSymbol {
  int columns = 0;
  std::vector<std::vector<bool>> rows;  // modules, true = dark
  // 2D symbols: in modules. Linear and stacked linear symbols: shares of the bar height, adding up to 1.
  std::vector<double> rowHeights;
  QString text;                         // human-readable text
  QPainterPath shape;                   // MaxiCode: hexagons and bullseye in modules, instead of rows
  double shapeWidth = 0, shapeHeight = 0;
  bool linear = false;  // the height is the bar height, not a number of modules
  QString warning;      // the encoder's remark on a symbol it made all the same (a GS1 date, ...)

  bool IsLinear() const { return linear; }
  double HeightInModules() const;
};

namespace BarcodeEncoder {

// kEngineOk and the symbol, or one of the errors with why set to an explanation.
int Encode(const SymbologyInfo& symbology, const EncodeOptions& options, const QString& value,
           BarcodeSymbol& symbol, QString* why = nullptr);

// "[01]09501101530003[10]AB": the GS1 element strings of a value whose elements are separated by
// FNC1 (a leading FNC1 is optional). Empty when an application identifier is not recognised.
QString Gs1Brackets(const QString& value);

// A value of n characters that the symbology accepts, for laying out changing contents.
QString SampleValue(const SymbologyInfo& symbology, const EncodeOptions& options, int n);

}  // namespace BarcodeEncoder
