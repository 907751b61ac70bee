#pragma once
// The barcode engine's record of one barcode's settings. The label objects read and write the named
// members directly; the members after "the engine's own" are the engine's and only travel with the
// record.

#include "platform/TColor.h"
#include "platform/GdiTypes.h"
#include "platform/Geometry.h"
#include "platform/MemoryBlock.h"

class TIO;

#include <cstdint>
#include <string>

class TBarcodeData {
public:
  // Text positions.
  static constexpr int32_t kNoText = 0;
  static constexpr int32_t kTextBelow = 1;
  static constexpr int32_t kTextAbove = 4;
  // PrintFlags: the printer supplies the value.
  static constexpr uint32_t kPrinterSuppliesValue = 2;
  // Sizes in printer dots beyond any label printer; a damaged record cannot ask for more.
  static constexpr int32_t kMaxDots = 100000;

  uint32_t OldCode = 0;
  int32_t Symbology = 0;
  std::string BarcodeType;
  uint8_t DataRotation = 0;
  uint8_t DataResizeFlag = 255;
  uint8_t DataRotateFlag = 7;
  bool bMultiLine = false;
  bool bFixedLength = false;
  bool bVariableContents = false;
  int32_t MaxLength = 0;
  int32_t TextPosition = kTextBelow;
  LOGFONT TextFont = DefaultTextFont();  // lfHeight in printer dots; 0 = the default for the module
  TColor DataColor = TColor::Black;
  int32_t DataFormatID = 0;
  // Copies of the record share these blocks; the engine replaces a block, never changes one.
  MemoryHandle hOldData;      // engine data of an old record, or null
  MemoryHandle hPrinterData;  // the printer barcode record of the last layout, or null
  bool bPrinterBarcode = false;
  bool bPrintAsGraphics = false;
  bool bQuietZone = false;
  TSize QuietZone;  // in printer dots; cx is each zone along the length
  bool bPrinterIncrement = false;
  bool bIncludeCD = true;
  bool bAutoCDCalculation = true;
  std::string ContentsMask;
  bool bMaskAllowed = false;
  bool bSeparateText = false;
  uint32_t PrintFlags = 0;

  // The engine's own: sizes in printer dots (0 = the symbology's default), 2D options, and what the
  // last layout found, which resizing needs.
  int32_t ModuleDots = 0;
  int32_t BarHeightDots = 0;
  int32_t ErrorCorrection = 0;
  int32_t SymbolSize = 0;
  int32_t LayoutModules = 0;     // along the length, quiet zones included
  int32_t LayoutRowModules = 0;  // along the bars for symbols of rows; 0 for linear symbols
  // The printer's dots a millimetre along the bars that TextFont's height is counted in; 0 until a
  // layout or the label that read the record says. Not saved: a label's file keeps its resolution.
  double TextDotsPerMm = 0;

  static LOGFONT DefaultTextFont();

  // Releases the two memory blocks.
  void FreeInternalStructure();

  // The record's members (not the blocks). The new format (files of version 10 and later) adds the
  // contents mask, the separate-text flag and the print flags. Read failures throw TIOError; values
  // read are kept within sound bounds.
  void Save(TIO& io, bool newFormat) const;
  void Load(TIO& io, bool newFormat);
  // The engine's own members, saved by the label's barcode server after the record.
  void SaveEngineSettings(TIO& io) const;
  void LoadEngineSettings(TIO& io);
};
