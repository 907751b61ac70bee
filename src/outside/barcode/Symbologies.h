#pragma once
// The barcode engine's table of symbologies, numbered by our own codes. Each row gives what the
// engine needs to encode, size and check a barcode of that kind.

#include <array>
#include <cstdint>

enum class SymbolCharacters {
  Digits,    // 0-9
  Code11,    // 0-9 and '-'
  Code39,    // 0-9 A-Z - . space $ / + %
  Codabar,   // 0-9 - $ : / . + and the start/stop letters A-D
  Ascii,     // 1-127
  Gs1,       // the printable ASCII of GS1 element strings and FNC1
  Code128,   // 1-255 with 188-191 as FNC1 to FNC4
  Bytes,     // 1-255
  Gs1Data,   // what the GS1-128 function writes: GS1's own characters, '*' and the FNC1 placeholder 188
};

enum class CheckRule {
  None,       // no check character
  Mandatory,  // always in the code: computed, or given in the value and verified
  Optional,   // added on request (bIncludeCD)
};

struct SymbologyInfo {
  int code;              // our number, stored in label files
  const char* name;
  int zintType;          // 0 where the engine encodes the symbology itself
  SymbolCharacters characters;
  int fixedLength;       // characters of the value without a check digit; 0 = not fixed
  int maxLength;         // largest value; 0 = no limit of its own
  CheckRule check;
  bool twoDimensional;   // square modules in rows and columns
  bool multiLine;        // the value may hold line breaks
  bool evenLength;       // pairs of digits only
  double minModuleMm, defaultModuleMm, maxModuleMm;
  double minHeightMm, defaultHeightMm, maxHeightMm;  // linear symbols: the bars' height
  int quietModules;      // quiet zone on each side, in modules
  bool humanReadable;    // the symbology has a line of human-readable text
};

namespace Symbologies {

// Codes with rules of their own in the label objects. 26, 29 and 72 are the GS1 family, whose data
// comes from the GS1-128 function: GS1-128, SSCC-18 (a GS1-128 symbol that carries the identifier
// (00)) and GS1 DataMatrix (without a human-readable line).
constexpr int kInterleaved2of5 = 9;
constexpr int kCode128 = 24;
constexpr int kGs1_128 = 26;
constexpr int kSscc18 = 29;
constexpr int kDataMatrix = 71;
constexpr int kGs1DataMatrix = 72;
constexpr int kQrCode = 75;

const SymbologyInfo* Find(int code);
const SymbologyInfo* FindByName(const char* name);
// Every row, in the order of the codes.
const SymbologyInfo* begin();
const SymbologyInfo* end();

// One bit per character code in byte (c / 8), the lowest code of a byte in its high bit, as the
// program reads a format record's character set.
using CharacterBits = std::array<uint8_t, 32>;
CharacterBits Bits(SymbolCharacters set);
bool Allows(SymbolCharacters set, unsigned code);
// GS1's character set 82, the characters of alphanumeric element data: letters, digits and
// ! " % & ' ( ) * + , - . / : ; < = > ? _
bool IsGs1Character(unsigned code);

// The printer formats: one per character set, with IDs clear of the shipped formats; the GS1-128
// data format keeps the ID its function's output variables name.
constexpr int kCharacterSetCount = 9;
constexpr int kGs1DataFormatID = 2006;
int FormatID(SymbolCharacters set);
const char* FormatName(SymbolCharacters set);

}  // namespace Symbologies
