/*
 * Saves and loads a barcode's settings as a plain sequence of values. The reads pass no names, so
 * Load must take the values in exactly the order and types Save wrote them, and both must be given
 * the same newFormat. The engine settings form a second sequence with its own pair of methods.
 * Numbers that serve as sizes are clamped while loading.
 */
#include "outside/barcode/TBarcodeData.h"

#include "outside/common/TIO.h"

#include <QtGlobal>

namespace {

// Reads an int and forces it into low to high; a stored -5 with a lower bound of 0 becomes 0.
// Passing the full 32-bit range keeps the number as it is.
int32_t ReadInt(TIO& io, int32_t low, int32_t high) {
  int value = 0;
  io.Read(value);
  return qBound(low, int32_t(value), high);
}

bool ReadBool(TIO& io) {
  bool value = false;
  io.Read(value);
  return value;
}

uint8_t ReadByte(TIO& io) {
  unsigned char value = 0;
  io.Read(value);
  return value;
}

}  // namespace

static_assert(sizeof(LOGFONT) == 60, "the text font is stored as the 60 bytes of an ANSI LOGFONT");

LOGFONT TBarcodeData::DefaultTextFont() {
  LOGFONT font;
  font.lfWeight = 400;
  font.SetFaceName("Liberation Sans");
  return font;
}

// Drops both held records. Load calls it last, so that none made for the earlier settings
// survives.
void TBarcodeData::FreeInternalStructure() {
  hOldData.reset();
  hPrinterData.reset();
}

void TBarcodeData::Save(TIO& io, bool newFormat) const {
  io.Write(static_cast<unsigned long>(OldCode), "OldCode");
  io.Write(int(Symbology), "Symbology");
  io.Write(BarcodeType, "BarcodeType", 0);
  io.Write(static_cast<unsigned char>(DataRotation), "DataRotation");
  io.Write(static_cast<unsigned char>(DataResizeFlag), "DataResizeFlag");
  io.Write(static_cast<unsigned char>(DataRotateFlag), "DataRotateFlag");
  io.Write(bMultiLine, "MultiLine");
  io.Write(bFixedLength, "FixedLength");
  io.Write(bVariableContents, "VariableContents");
  io.Write(int(MaxLength), "MaxLength");
  io.Write(int(TextPosition), "TextPosition");
  // The font goes out as its raw 60 bytes, so the layout of LOGFONT is part of the stored format.
  io.Write(static_cast<const void*>(&TextFont), int(sizeof TextFont), "TextFont");
  io.Write(DataColor, "DataColor");
  io.Write(int(DataFormatID), "DataFormatID");
  io.Write(bPrinterBarcode, "PrinterBarcode");
  io.Write(bPrintAsGraphics, "PrintAsGraphics");
  io.Write(bQuietZone, "QuietZone");
  io.Write(int(QuietZone.cx), "QuietZoneX");
  io.Write(int(QuietZone.cy), "QuietZoneY");
  io.Write(bPrinterIncrement, "PrinterIncrement");
  io.Write(bIncludeCD, "IncludeCD");
  io.Write(bAutoCDCalculation, "AutoCDCalculation");
  // The newer fields come last, so the older format is the same sequence cut off here.
  if (newFormat) {
    io.Write(ContentsMask, "ContentsMask", 0);
    io.Write(bMaskAllowed, "MaskAllowed");
    io.Write(bSeparateText, "SeparateText");
    io.Write(static_cast<unsigned long>(PrintFlags), "PrintFlags");
  }
}

void TBarcodeData::Load(TIO& io, bool newFormat) {
  // unsigned long is 64 bits wide on some platforms, so the value is read into a local and then
  // narrowed to the 32-bit field.
  unsigned long oldCode = 0;
  io.Read(oldCode);
  OldCode = uint32_t(oldCode);
  Symbology = ReadInt(io, INT32_MIN, INT32_MAX);
  io.Read(BarcodeType);
  // The remainder keeps the rotation at 0 to 3 quarter turns: a stored 5 becomes 1.
  DataRotation = ReadByte(io) % 4;
  DataResizeFlag = ReadByte(io);
  DataRotateFlag = ReadByte(io);
  bMultiLine = ReadBool(io);
  bFixedLength = ReadBool(io);
  bVariableContents = ReadBool(io);
  MaxLength = ReadInt(io, 0, INT32_MAX);
  TextPosition = ReadInt(io, INT32_MIN, INT32_MAX);
  io.Read(static_cast<void*>(&TextFont), int(sizeof TextFont));
  // The raw font bytes may hold anything. Negative heights are legal in a LOGFONT, so the range
  // runs both ways.
  TextFont.lfHeight = qBound(-kMaxDots, TextFont.lfHeight, kMaxDots);
  TextFont.lfWeight = qBound(0, TextFont.lfWeight, 1000);
  // Ends the face name even if all its stored bytes were filled.
  TextFont.lfFaceName[sizeof TextFont.lfFaceName - 1] = 0;
  io.Read(DataColor);
  DataFormatID = ReadInt(io, INT32_MIN, INT32_MAX);
  bPrinterBarcode = ReadBool(io);
  bPrintAsGraphics = ReadBool(io);
  bQuietZone = ReadBool(io);
  QuietZone.cx = ReadInt(io, 0, kMaxDots);
  QuietZone.cy = ReadInt(io, 0, kMaxDots);
  bPrinterIncrement = ReadBool(io);
  bIncludeCD = ReadBool(io);
  bAutoCDCalculation = ReadBool(io);
  if (newFormat) {
    io.Read(ContentsMask);
    bMaskAllowed = ReadBool(io);
    bSeparateText = ReadBool(io);
    unsigned long flags = 0;
    io.Read(flags);
    PrintFlags = uint32_t(flags);
  }
  FreeInternalStructure();  // a printer record belongs to a layout, which comes after loading
}

void TBarcodeData::SaveEngineSettings(TIO& io) const {
  io.Write(int(ModuleDots), "ModuleDots");
  io.Write(int(BarHeightDots), "BarHeightDots");
  io.Write(int(ErrorCorrection), "ErrorCorrection");
  io.Write(int(SymbolSize), "SymbolSize");
  io.Write(int(LayoutModules), "LayoutModules");
  io.Write(int(LayoutRowModules), "LayoutRowModules");
}

// Reads what SaveEngineSettings wrote, in the same order. Negative numbers become 0, and the upper
// bounds limit what later size calculations can be given.
void TBarcodeData::LoadEngineSettings(TIO& io) {
  ModuleDots = ReadInt(io, 0, kMaxDots);
  BarHeightDots = ReadInt(io, 0, kMaxDots);
  ErrorCorrection = ReadInt(io, 0, 100);
  SymbolSize = ReadInt(io, 0, 100);
  LayoutModules = ReadInt(io, 0, kMaxDots);
  LayoutRowModules = ReadInt(io, 0, kMaxDots);
}
