#pragma once
// A label with the program's barcode engine, the English language module and a recording error
// server, which can be bound to the shipped virtual label printers; and barcodes placed on it.

#include "core/Globals.h"
#include "functions/TAppID.h"
#include "objects/TBarcode.h"
#include "outside/barcode/TBarServerBase.h"
#include "printer/TVoraPrinter.h"
#include "support/ObjectFixture.h"
#include "support/ShippedLabelPrinters.h"
#include "variables/TFormat.h"

#include <memory>

// The engine exists before the label, which makes its barcode server with it, and goes after it.
class BarcodeEngine {
protected:
  BarcodeEngine() { BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12); }
  ~BarcodeEngine() { BarServerBase.reset(); }
};

// A barcode of the symbology with the value at (left, top), attached to the label and laid out.
inline TBarcode* AddBarcode(TLabel& label, int symbology, const QString& value, const QByteArray& name = "Barcode",
                            int32_t left = 1000, int32_t top = 1000) {
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), left, top);
  barcode->Name = name;
  barcode->BarcodeData.Symbology = symbology;
  label.AttachObject(barcode);
  EXPECT_TRUE(barcode->SetCurrentValue(TVoraContents(value), -1, -1)) << value.toStdString();
  barcode->Update();
  return barcode;
}

class BarcodeLabel : private BarcodeEngine, public ObjectFixture {
protected:
  void TearDown() override {
    if (shippedFormats)
      savedFormats.swap(GlobFormats);
    ObjectFixture::TearDown();
  }

  // The shipped formats with the engine's character sets, as at start-up, and the English GS1
  // identifiers; the formats before come back after the test.
  void loadShippedFormats() {
    savedFormats.swap(GlobFormats);
    shippedFormats = true;
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    AddPrinterFormats(*BarServerBase);
    label.UpdateFormats();
    InitAppIDList(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/APPI.DEF"), "ENG");
  }

  // Binds the label to the shipped virtual printer of that name.
  void bindPrinter(const QString& name) {
    label.GetPrinter().SetVoraPrinter(name);
    ASSERT_TRUE(label.GetPrinter().GetSetup().GetDevMode()) << name.toStdString();
    label.ChangePrinter(false, false, true);
  }

  // A barcode of the symbology with the value at (1000, 1000), attached to the label and laid out.
  TBarcode* addBarcode(int symbology, const QString& value, const QByteArray& name = "Barcode") {
    return AddBarcode(label, symbology, value, name);
  }

  ShippedLabelPrinters printers;

private:
  TFormats savedFormats;
  bool shippedFormats = false;
};
