#pragma once
// The money picture (type 4): a number picture whose values carry a currency symbol before or
// after the number, with or without a space between.

#include "variables/TFPPicture.h"

class TIO;

class TMoneyPicture : public TFPPicture {
public:
  static constexpr int kMaxSymbolLength = 4;

  // The user's currency symbol, placed before the number.
  TMoneyPicture();

  // Where the symbol goes: 0 before, 1 after, 2 before with a space, 3 after with a space.
  enum Placements { SymbolBefore = 0, SymbolAfter = 1, SymbolBeforeSpaced = 2, SymbolAfterSpaced = 3 };

  // The symbol as it stands in a value: with its space for placements 2 and 3.
  QString SymbolText() const;
  // The number with the symbol attached by Placement; any other placement leaves it alone.
  TVoraContents AttachSymbol(const TVoraContents& number) const;

  // The symbol and the placement, written after the picture's own values under the same keys
  // for input and output pictures.
  void SaveMoneyFields(TIO& io) const;
  void LoadMoneyFields(TIO& io);

  // Adds the space of a spaced placement and the symbol's characters.
  QString ValueCharacters() const override;

  QString CurrencySymbol;  // at most kMaxSymbolLength characters
  std::int32_t Placement = SymbolBefore;

protected:
  // The value with the first occurrence of the symbol (with its space) taken out.
  TVoraContents NumberText(const TVoraContents& value) const override;
  TVoraContents RenderNumber(double value) const override;
  bool Placeholder(TVoraContents& out) const override;
  double SampleNumber() const override { return 12345.5; }
};
