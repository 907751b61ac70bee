#pragma once
// A price as a label saved on a German desktop keeps it: a money value whose input and output
// pictures write German euros (999.999.999,99 EUR).

#include "variables/TMoneyPicture.h"
#include "variables/TVar.h"

inline void WriteAsGermanPrice(TVar& price) {
  price.Set_PictureType(PictureMoney);
  for (TPicture* picture : {price.InputPicture.get(), price.OutputPicture.get()}) {
    auto& money = static_cast<TMoneyPicture&>(*picture);
    money.Picture = QStringLiteral("999.999.999,99");
    money.CurrencySymbol = QStringLiteral("EUR");
    money.Placement = TMoneyPicture::SymbolAfterSpaced;
  }
}
