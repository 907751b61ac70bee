/*
 * Holds the constant table of barcode kinds and answers questions about it and about the character
 * sets its rows name. Rows are found by code or by name and handed out as pointers into the table.
 * Allows is the single rule for which codes belong to a set; Bits packs its answers into a bitmap,
 * and FormatID and FormatName label that bitmap for the printer format list. The numeric order of
 * SymbolCharacters ties these together, so reordering it changes IDs and names.
 */
#include "outside/barcode/Symbologies.h"

#include <zint.h>

#include <cstring>
#include <iterator>
#include <string_view>

namespace Symbologies {
namespace {

using C = SymbolCharacters;
using R = CheckRule;

// Module widths and heights in millimetres follow the symbologies' standards (GS1 General
// Specifications for the GS1 family; ISO/IEC or AIM specifications for the others).
constexpr SymbologyInfo kTable[] = {
    // code name                zint                 characters  fix max  check        2D     multi  even  module min/def/max   height min/def/max  quiet text
    {1, "Code 39", BARCODE_CODE39, C::Code39, 0, 85, R::Optional, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    {2, "Code 39 Full ASCII", BARCODE_EXCODE39, C::Ascii, 0, 85, R::Optional, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    {3, "Code 93", BARCODE_CODE93, C::Ascii, 0, 107, R::Mandatory, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    {4, "Codabar", BARCODE_CODABAR, C::Codabar, 0, 60, R::Optional, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    {5, "Code 11", BARCODE_CODE11, C::Code11, 0, 121, R::Optional, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    {6, "MSI", BARCODE_MSI_PLESSEY, C::Digits, 0, 65, R::Optional, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 12, true},
    {7, "EAN-13", BARCODE_EANX, C::Digits, 12, 12, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 18.28, 22.85, 45.7, 11, true},
    {8, "EAN-8", BARCODE_EANX, C::Digits, 7, 7, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 14.58, 18.23, 36.46, 7, true},
    {kInterleaved2of5, "Interleaved 2 of 5", BARCODE_C25INTER, C::Digits, 0, 90, R::Optional, false, false, true, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    {10, "UPC-A", BARCODE_UPCA, C::Digits, 11, 11, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 18.28, 22.85, 45.7, 9, true},
    {11, "UPC-E", BARCODE_UPCE, C::Digits, 7, 7, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 18.28, 22.85, 45.7, 9, true},
    {12, "Postnet", BARCODE_POSTNET, C::Digits, 0, 38, R::Mandatory, false, false, false, 0.38, 0.5, 0.63, 2.9, 3.2, 3.4, 4, false},
    {kCode128, "Code 128", 0, C::Code128, 0, 80, R::Mandatory, false, false, false, 0.19, 0.33, 1.0, 5.0, 15.0, 100.0, 10, true},
    // The human-readable line of a GS1-128 symbol is a text object of its own under it, which shows
    // the GS1-128 function's human-readable output: the symbol prints none.
    {kGs1_128, "GS1-128", BARCODE_GS1_128, C::Gs1, 0, 48, R::Mandatory, false, false, false, 0.25, 0.495, 1.016, 5.0, 31.75, 100.0, 10, false},
    {kSscc18, "SSCC-18", BARCODE_GS1_128, C::Gs1, 0, 48, R::Mandatory, false, false, false, 0.25, 0.495, 1.016, 5.0, 31.75, 100.0, 10, false},
    {30, "GS1 DataBar", BARCODE_DBAR_OMN, C::Digits, 13, 13, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 8.91, 10.9, 21.8, 0, true},
    {31, "GS1 DataBar Limited", BARCODE_DBAR_LTD, C::Digits, 13, 13, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 2.64, 3.3, 6.6, 0, true},
    {32, "GS1 DataBar Expanded", BARCODE_DBAR_EXP, C::Gs1, 0, 74, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 11.22, 11.22, 22.44, 0, true},
    {33, "GS1 DataBar Stacked", BARCODE_DBAR_STK, C::Digits, 13, 13, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 4.29, 4.29, 8.58, 0, false},
    {34, "GS1 DataBar Stacked Omnidirectional", BARCODE_DBAR_OMNSTK, C::Digits, 13, 13, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 22.77, 22.77, 45.54, 0, false},
    {35, "GS1 DataBar Expanded Stacked", BARCODE_DBAR_EXPSTK, C::Gs1, 0, 74, R::Mandatory, false, false, false, 0.264, 0.33, 0.66, 11.22, 22.44, 44.88, 0, false},
    {60, "PDF417", BARCODE_PDF417, C::Bytes, 0, 1850, R::Mandatory, true, true, false, 0.19, 0.33, 1.0, 0, 0, 0, 2, false},
    {61, "MicroPDF417", BARCODE_MICROPDF417, C::Bytes, 0, 250, R::Mandatory, true, true, false, 0.19, 0.33, 1.0, 0, 0, 0, 1, false},
    {kDataMatrix, "Data Matrix", BARCODE_DATAMATRIX, C::Bytes, 0, 1550, R::Mandatory, true, true, false, 0.255, 0.5, 1.0, 0, 0, 0, 1, false},
    {kGs1DataMatrix, "GS1 DataMatrix", BARCODE_DATAMATRIX, C::Gs1, 0, 1550, R::Mandatory, true, false, false, 0.255, 0.5, 1.0, 0, 0, 0, 1, false},
    {73, "Aztec", BARCODE_AZTEC, C::Bytes, 0, 3000, R::Mandatory, true, true, false, 0.255, 0.5, 1.0, 0, 0, 0, 0, false},
    {74, "MaxiCode", BARCODE_MAXICODE, C::Ascii, 0, 93, R::Mandatory, true, false, false, 0.94, 0.94, 0.94, 0, 0, 0, 1, false},
    {kQrCode, "QR Code", BARCODE_QRCODE, C::Bytes, 0, 2900, R::Mandatory, true, true, false, 0.255, 0.5, 1.0, 0, 0, 0, 4, false},
};

}  // namespace

// The pair bounds the table as a half-open range: end points past the last row and must not be
// read.
const SymbologyInfo* begin() { return std::begin(kTable); }
const SymbologyInfo* end() { return std::end(kTable); }

// Returns a pointer into the constant table, valid for the whole run and not to be freed. An
// unknown code gives null, which callers must test; PrinterBarcodeRecord::Lay turns it into
// kEngineUnknownSymbology.
const SymbologyInfo* Find(int code) {
  for (const SymbologyInfo& s : kTable)
    if (s.code == code)
      return &s;
  return nullptr;
}

// The match is exact, including case and spaces, so "Code 39" does not find "Code 39 Full ASCII"
// and "code 39" finds nothing. The name must not be null, since strcmp reads it at once.
const SymbologyInfo* FindByName(const char* name) {
  for (const SymbologyInfo& s : kTable)
    if (std::strcmp(s.name, name) == 0)
      return &s;
  return nullptr;
}

// Space, #, $ and @ are among the printable characters left out. FNC1 is not accepted here either;
// Allows adds 188 itself for the Gs1Data set.
bool IsGs1Character(unsigned c) {
  // The test for c below 128 must precede the cast to char, which would drop the high bits: code
  // 298 would otherwise become 42 and pass as '*'.
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c < 128 && std::string_view("!\"%&'()*+,-./:;<=>?_").find(char(c)) != std::string_view::npos);
}

// Tells whether one character code may appear in a value of the given set. Code 0 is refused by
// every set: the ranges start above it, and a string_view made from a literal does not include the
// closing zero.
bool Allows(SymbolCharacters set, unsigned c) {
  auto in = [c](std::string_view chars) { return c < 128 && chars.find(char(c)) != std::string_view::npos; };
  const bool digit = c >= '0' && c <= '9';
  switch (set) {
  case C::Digits:
    return digit;
  case C::Code11:
    return digit || c == '-';
  case C::Code39:
    // Lower-case letters are refused here; the full ASCII variant of the symbology uses the Ascii
    // set instead.
    return digit || (c >= 'A' && c <= 'Z') || in("-. $/+%");
  case C::Codabar:
    return digit || in("-$:/.+ABCD");
  case C::Ascii:
    return c >= 1 && c <= 127;
  case C::Gs1:
    // Wider than Gs1Data below: all printable ASCII passes, so a space or '#' is allowed here but
    // not there. 188 is the FNC1 placeholder.
    return (c >= 32 && c <= 126) || c == 188;
  case C::Gs1Data:
    return IsGs1Character(c) || c == 188;
  case C::Code128:
  case C::Bytes:
    // Both sets accept the same codes. They stay separate because Code 128 reads 188 to 191 as
    // function characters, and because each has its own format ID and name.
    return c >= 1 && c <= 255;
  }
  // Reached only by a number that is no member of the enumeration, which then allows nothing.
  return false;
}

// Asks Allows about each of the 256 codes, so the bitmap cannot drift from the rule. For Digits,
// '0' is code 48 and sets 0x80 in byte 6, '9' is code 57 and sets 0x40 in byte 7; the set comes
// out as 0xFF in byte 6 and 0xC0 in byte 7.
CharacterBits Bits(SymbolCharacters set) {
  CharacterBits bits{};
  for (unsigned c = 0; c < 256; ++c)
    if (Allows(set, c))
      bits[c / 8] |= uint8_t(0x80u >> (c % 8));
  return bits;
}

// IDs follow the enumeration: Digits gets 201 and Bytes, the eighth, 208. Gs1Data would get 209
// but has the fixed ID 2006.
int FormatID(SymbolCharacters set) { return set == C::Gs1Data ? kGs1DataFormatID : 201 + int(set); }

// The names stand in the order of SymbolCharacters, so a new set needs its name at the same place.
// EnumFormats copies at most 15 characters of one.
const char* FormatName(SymbolCharacters set) {
  static const char* const kNames[kCharacterSetCount] = {"Numeric",  "Code 11", "Code 39",  "Codabar",
                                                         "ASCII",    "GS1",     "Code 128", "Binary", "GS1-128 data"};
  return kNames[int(set)];
}

}  // namespace Symbologies
