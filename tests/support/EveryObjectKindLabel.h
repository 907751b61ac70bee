#pragma once
// A label of every kind of object a label file keeps: an embedded picture, six rows of boxes, texts,
// curved texts, paragraphs, rich texts and Code 128 barcodes ("Box0".."Code5"), a group "Pair" of
// Box0 and Text0, the held variables "A", "B" and "C" joined by two concatenations ("Conc0",
// "Conc1"), and the prompted variable "Asked". The barcodes need the program's barcode engine.

#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "objects/TRectangle.h"
#include "platform/TDib.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QImage>

namespace everykind {

inline constexpr int kCode128 = 24;

template <typename T>
T* Place(TLabel& on, T* object, const QByteArray& name) {
  object->Name = name;
  on.AttachObject(object);
  return object;
}

// Rows of objects of every kind, each row's texts and barcode with values of their own.
inline void Fill(TLabel& on) {
  // Saved before by this program at a fixed time, which later saves keep.
  on.GetSettings().SavedBy.emplace_back(TLabelSettings::kProductRow, TLabelSettings::kProductName,
                                        TLabelSettings::kProgramVersion, 1700000000);
  TVars& vars = on.GetVariables();
  for (const char* name : {"A", "B", "C"})
    vars.Create(name)->InputType = InputHeldValue;
  for (int i = 0; i < 2; ++i) {
    auto* conc = new TConcOperator(&on, i + 1, vars, true);
    conc->Name = "Conc" + QByteArray::number(i);
    on.GetOperators().Add(conc);
    conc->AppendVar(vars[i]);
    conc->AppendVar(vars[i + 1]);
  }
  auto* prompt = new TPromptVar(&on, 20);
  prompt->LongName = "Asked";
  prompt->InputType = InputPrompted;
  vars.Add(prompt);
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  auto* picture = Place(on, new TGraphics(&on, on.IncObjectCount()), "Logo");
  picture->ImageType = TGraphics::RasterImage;
  picture->pDib = std::make_unique<TDib>(TDib::FromImage(image));
  picture->PixelSize = TSize(40, 20);
  picture->Rect = TLRect(100, 100, 900, 500);
  for (int row = 0; row < 6; ++row) {
    const QByteArray n = QByteArray::number(row);
    const int32_t top = 1000 + row * 1200;
    Place(on, new TRectangle(&on, on.IncObjectCount(), 100, top, 500, 300, false, false, row % 2 == 1), "Box" + n);
    auto* text = Place(on, new TText(&on, on.IncObjectCount(), 800, top), "Text" + n);
    text->Contents = TVoraContents("Text " + n);
    Place(on, new TCurvedText(&on, on.IncObjectCount(), 2000, top), "Arc" + n);
    Place(on, new TParagraph(&on, on.IncObjectCount(), 3000, top), "Words" + n);
    Place(on, new TRTFText(&on, on.IncObjectCount(), 4000, top), "Rich" + n);
    auto* barcode = Place(on, new TBarcode(&on, on.IncObjectCount(), 5000, top), "Code" + n);
    barcode->BarcodeData.Symbology = kCode128;
    barcode->SetCurrentValue(TVoraContents("CODE" + n), -1, -1);
    barcode->Update();
  }
  auto* pair = Place(on, new TGroup(&on, on.IncObjectCount()), "Pair");
  for (const char* member : {"Box0", "Text0"})
    pair->AddMember(*on.FindObject(QByteArray(member)));
  on.DetachObject(pair, false);
  pair->Update();
  on.AttachObject(pair);
  // A variable rolls over at the time of day it was made, unless told otherwise.
  for (TVar* var : vars)
    var->RolloverTimeOfDay = QTime(6, 0);
}

}  // namespace everykind
