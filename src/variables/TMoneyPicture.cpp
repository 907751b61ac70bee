/*
 * Turns the text of a number into an amount by joining a currency symbol to it, and takes the
 * symbol off again. RenderNumber and Placeholder both go through AttachSymbol, and NumberText
 * searches for the same SymbolText that AttachSymbol adds, so the two directions have to change
 * together. The symbol and the placement are saved and loaded in the same order.
 */
#include "variables/TMoneyPicture.h"

#include "core/TKonv.h"
#include "outside/common/TIO.h"
#include "platform/CodePages.h"

namespace {

// Narrow when the ANSI code page holds every character, else wide.
TVoraContents ValueText(const QString& text) {
  bool lossless = true;
  const QByteArray narrow = CodePages::toNarrow(text, CodePages::kAnsi, &lossless);
  return lossless ? TVoraContents(narrow) : TVoraContents(text);
}

}  // namespace

TMoneyPicture::TMoneyPicture() {
  Type = PictureMoney;
  CurrencySymbol = CodePages::toWide(TKonv(1).sCurrency).left(kMaxSymbolLength);
}

QString TMoneyPicture::SymbolText() const {
  switch (Placement) {
    case SymbolBeforeSpaced: return CurrencySymbol + u' ';
    case SymbolAfterSpaced: return u' ' + CurrencySymbol;
    default: return CurrencySymbol;
  }
}

TVoraContents TMoneyPicture::AttachSymbol(const TVoraContents& number) const {
  switch (Placement) {
    case SymbolBefore:
    case SymbolBeforeSpaced: return ValueText(SymbolText() + number.GetWide());
    case SymbolAfter:
    case SymbolAfterSpaced: return ValueText(number.GetWide() + SymbolText());
    default: return number;
  }
}

QString TMoneyPicture::ValueCharacters() const {
  const bool spaced = Placement == SymbolBeforeSpaced || Placement == SymbolAfterSpaced;
  return TFPPicture::ValueCharacters() + (spaced ? " " : "") + CurrencySymbol;
}

TVoraContents TMoneyPicture::NumberText(const TVoraContents& value) const {
  QString text = value.GetWide();
  const QString symbol = SymbolText();
  // An empty search text would be found at position 0, so it is kept out of the search. The space
  // is part of what is searched for: with placement 3 and the symbol "kr", "12.5 kr" becomes
  // "12.5", while "12.5kr" stays as it is.
  const qsizetype at = symbol.isEmpty() ? -1 : text.indexOf(symbol);
  if (at >= 0)
    text.remove(at, symbol.size());
  return ValueText(text);
}

TVoraContents TMoneyPicture::RenderNumber(double value) const {
  return AttachSymbol(TFPPicture::RenderNumber(value));
}

bool TMoneyPicture::Placeholder(TVoraContents& out) const {
  // An unknown placement is refused before out is touched.
  if (Placement < SymbolBefore || Placement > SymbolAfterSpaced)
    return false;
  out = AttachSymbol(TVoraContents(Picture));
  return true;
}

void TMoneyPicture::SaveMoneyFields(TIO& io) const {
  io.Write(CodePages::toNarrow(CurrencySymbol).constData(), "InSymbol", 1);
  io.Write(static_cast<int>(Placement), "InPlacement");
}

void TMoneyPicture::LoadMoneyFields(TIO& io) {
  char symbol[kMaxSymbolLength + 1] = {};
  io.Read(symbol, static_cast<int>(sizeof symbol));
  // Ends the text even when the read has filled all five bytes.
  symbol[kMaxSymbolLength] = '\0';
  CurrencySymbol = CodePages::toWide(symbol);
  int placement = SymbolBefore;
  io.Read(placement);
  Placement = placement;
}
