#pragma once
// The engine's symbology dialog without its window: it edits a copy of one barcode's record (the
// symbology, the module width and bar height, where the human-readable text goes and its font, the
// check digit, the quiet zones and printing as graphics) and the engine hands the copy back only
// when the user accepts. A new symbology brings its own character set, lengths and check-digit rule,
// and the sizes it is drawn in by default.
//
// Sizes are shown in the label's measuring unit (0 cm, 1 in, 2 dots, 3 mm), or in printer dots
// while the dialog's preference byte has kSizesInDots; the byte is the caller's to keep between
// runs. The font is chosen through the font function the caller gave the engine: it is called with
// kFontRecordKind and a BarcodeFontRecord that it may change, and answers non-zero when a font was
// chosen. Without a function, or when it answers 0, the font stays as it was.

#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TBarcodeData.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct BarcodeFontRecord {
  uint32_t flags = 0;
  int32_t sizeTenths = 0;  // tenths of a point
  TColor color = TColor::Black;
  LOGFONT font;
};

using BarcodeFontFunction = std::function<int(int kind, const void* record)>;

class BarcodeDefinition {
public:
  static constexpr uint8_t kSizesInDots = 1;
  static constexpr int kFontRecordKind = 1;
  // The font dialog offers screen and printer fonts, and no effects.
  static constexpr uint32_t kFontDialogFlags = 65602;
  enum Unit { Cm, Inch, Dot, Mm };

  BarcodeDefinition(const TBarcodeData& record, double dotsPerMmAlongLength, double dotsPerMmAlongBars, int unit,
                    uint8_t preference, BarcodeFontFunction font);

  // The record as edited so far.
  const TBarcodeData& Record() const { return Data; }
  TBarcodeData& Record() { return Data; }
  uint8_t Preference() const { return PreferenceByte; }

  // Every symbology the engine knows, in the order of its codes.
  static std::vector<const SymbologyInfo*> Offered();
  const SymbologyInfo& Symbology() const;
  // Takes the symbology's own settings and its default sizes; unknown codes are ignored.
  void SetSymbology(int code);

  bool SizesInDots() const { return PreferenceByte & kSizesInDots; }
  void SetSizesInDots(bool dots);
  // The unit sizes are shown in: "mm", "cm", "in" or "dots".
  QString UnitName() const;
  // Two-dimensional symbols have no bar height of their own.
  bool HasBarHeight() const { return !Symbology().twoDimensional; }
  double ModuleWidth() const { return fromDots(Data.ModuleDots, AlongLength); }
  double BarHeight() const { return fromDots(Data.BarHeightDots, AlongBars); }
  // Sizes below one dot take one dot.
  void SetModuleWidth(double size) { Data.ModuleDots = toDots(size, AlongLength); }
  void SetBarHeight(double size) { Data.BarHeightDots = toDots(size, AlongBars); }

  // Where the text goes: TBarcodeData::kNoText, kTextBelow or kTextAbove; symbologies without a
  // human-readable line keep none.
  bool HasText() const { return Symbology().humanReadable; }
  void SetTextPosition(int position);
  // The check digit is the user's choice only where the symbology makes it optional.
  bool CheckDigitOptional() const { return Symbology().check == CheckRule::Optional; }
  // Whether the check digit is in the code (where the symbology leaves it open) and whether the
  // engine computes it; a symbology of fixed length then takes one character more or less.
  void SetCheckDigit(bool include, bool computed);

  // Runs the font function on the text font; true when a font was chosen.
  bool ChooseFont();
  // The text font's size in tenths of a point (its height is kept in printer dots).
  int32_t FontSizeTenths() const;

private:
  double fromDots(int32_t dots, double dotsPerMm) const;
  int32_t toDots(double size, double dotsPerMm) const;
  double mmPerUnit() const;

  TBarcodeData Data;
  double AlongLength;
  double AlongBars;
  int LabelUnit;
  uint8_t PreferenceByte;
  BarcodeFontFunction FontFunction;
};
