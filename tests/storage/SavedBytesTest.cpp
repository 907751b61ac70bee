// The bytes of a saved label file: a label of every kind of object, with variables, functions and
// an embedded picture, is written exactly as the reference file in tests/data/labels holds it, on
// its first save (which paints the previews) and on a save of the unchanged label (which writes
// the previews it kept).
#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "label/TLabel.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "objects/TRectangle.h"
#include "platform/TDib.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "text/TText.h"
#include "variables/TOperators.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int kCode128 = 24;
const QString kReference = QStringLiteral(TANDREL_SOURCE_DIR "/tests/data/labels/saved-bytes.lbl");

class SavedBytes : private BarcodeEngine, public ::testing::Test {
protected:
  template <typename T>
  static T* place(TLabel& on, T* object, const QByteArray& name) {
    object->Name = name;
    on.AttachObject(object);
    return object;
  }

  // Rows of objects of every kind, each row's texts and barcode with values of their own.
  static void fill(TLabel& on) {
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
    auto* picture = place(on, new TGraphics(&on, on.IncObjectCount()), "Logo");
    picture->ImageType = TGraphics::RasterImage;
    picture->pDib = std::make_unique<TDib>(TDib::FromImage(image));
    picture->PixelSize = TSize(40, 20);
    picture->Rect = TLRect(100, 100, 900, 500);
    for (int row = 0; row < 6; ++row) {
      const QByteArray n = QByteArray::number(row);
      const int32_t top = 1000 + row * 1200;
      place(on, new TRectangle(&on, on.IncObjectCount(), 100, top, 500, 300, false, false, row % 2 == 1), "Box" + n);
      auto* text = place(on, new TText(&on, on.IncObjectCount(), 800, top), "Text" + n);
      text->Contents = TVoraContents("Text " + n);
      place(on, new TCurvedText(&on, on.IncObjectCount(), 2000, top), "Arc" + n);
      place(on, new TParagraph(&on, on.IncObjectCount(), 3000, top), "Words" + n);
      place(on, new TRTFText(&on, on.IncObjectCount(), 4000, top), "Rich" + n);
      auto* barcode = place(on, new TBarcode(&on, on.IncObjectCount(), 5000, top), "Code" + n);
      barcode->BarcodeData.Symbology = kCode128;
      barcode->SetCurrentValue(TVoraContents("CODE" + n), -1, -1);
      barcode->Update();
    }
    auto* pair = place(on, new TGroup(&on, on.IncObjectCount()), "Pair");
    for (const char* member : {"Box0", "Text0"})
      pair->AddMember(*on.FindObject(QByteArray(member)));
    on.DetachObject(pair, false);
    pair->Update();
    on.AttachObject(pair);
    // A variable rolls over at the time of day it was made, unless told otherwise.
    for (TVar* var : vars)
      var->RolloverTimeOfDay = QTime(6, 0);
  }

  static QByteArray contents(const QString& file) {
    QFile read(file);
    return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
  }

  void TearDown() override { DeskTop.bEmbedGraphics = embedGraphics; }

  QTemporaryDir dir;
  const bool embedGraphics = DeskTop.bEmbedGraphics;
};

TEST_F(SavedBytes, ALabelIsWrittenAsTheReferenceFileOnEverySave) {
  const QByteArray reference = contents(kReference);
  ASSERT_FALSE(reference.isEmpty()) << "the reference file is missing";
  const QString path = dir.filePath(QStringLiteral("every-kind.lbl"));
  DeskTop.bEmbedGraphics = true;
  voraDocument document;
  document.SetDocPath(path);
  ASSERT_TRUE(document.InitDoc());
  fill(*document.GetLabel());
  for (const char* save : {"first save", "save of the unchanged label"}) {
    document.SetDirty();
    ASSERT_TRUE(document.Commit(true)) << save;
    EXPECT_TRUE(contents(path) == reference) << save;
  }
}

}  // namespace
