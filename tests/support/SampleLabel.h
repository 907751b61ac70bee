#pragma once
// The sample label shipped as data/labels/sample.lbl: 100 x 150 mm on the virtual label printer
// "Tandrel Thermal 203", a frame, the sender's line, the prompted variable Customer in a text of
// its name, and the counter Parcel in a text and in a Code 128 barcode, the texts in the printer's
// font. The program tandrel_sample_label (tests/support/sample) writes it; the README's example
// fills Customer. The label keeps no port: the printer's is a folder of the machine that made it.
//
// The caller provides what a label needs: the language module, the barcode engine and the shipped
// printers among the spooler's.

#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "printer/TVoraPrinter.h"
#include "storage/voraDocument.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

namespace samplelabel {

inline constexpr const char* kPrinter = "Tandrel Thermal 203";
inline constexpr int kCode128 = 24;
// The printer's numeric format, which counts.
inline constexpr int kCountingFormat = 1002;

inline TText* AddPrinterText(TLabel& label, const QByteArray& name, int32_t left, int32_t top, const QByteArray& contents) {
  auto* text = new TText(&label, label.IncObjectCount(), left, top);
  text->Name = name;
  text->Contents = TVoraContents(contents);
  label.AttachObject(text);
  text->bPrinterFont = true;
  text->Set_FontName(QStringLiteral("TT Sans"));
  return text;
}

// Builds the sample on the document's new label and saves it at path; false when something would
// not take (the printer, a variable link, the save).
inline bool MakeSampleLabel(voraDocument& document, const QString& path) {
  TLabel& label = *document.GetLabel();
  label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kPrinter));
  label.ChangePrinter(false, false, true);
  label.GetSettings().LabelSizeX = 10000;
  label.GetSettings().LabelSizeY = 15000;

  auto* customer = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"));
  customer->Length = 20;
  // Printed as "Customer" until a client or a job line gives it a value, also by an unattended print.
  customer->DefaultType = TPromptVar::kDefaultValue;
  customer->bValueRequired = false;
  customer->DefaultValue = TVoraContents("Customer");
  auto* parcel = static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Parcel"));
  parcel->FormatID = kCountingFormat;
  parcel->Format = label.FindFormat(kCountingFormat);
  parcel->DefaultType = TPromptVar::kFixedDefault;
  parcel->DefaultValue = TVoraContents("000001");
  parcel->IncrementType = 1;
  parcel->Length = 6;
  if (!parcel->Format)
    return false;

  auto* frame = new TRectangle(&label, label.IncObjectCount(), 300, 300, 9400, 14400, false, false, false);
  frame->Name = "Frame";
  label.AttachObject(frame);
  AddPrinterText(label, "Sender", 1000, 1000, "Tandrel Labels, 1 Quay Road");
  // A variable takes the name of the object that shows it when the label is read: the last one
  // read, which is the barcode for the counter.
  if (AddPrinterText(label, "Customer", 1000, 3000, "Customer")->SetVariable(customer->ID) != 0)
    return false;
  if (AddPrinterText(label, "Number", 1000, 5000, "000001")->SetVariable(parcel->ID) != 0)
    return false;
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), 1000, 7000);
  barcode->Name = "Parcel";
  barcode->BarcodeData.Symbology = kCode128;
  label.AttachObject(barcode);
  if (barcode->SetVariable(parcel->ID) != 0)
    return false;
  for (TObject* object : label.GetObjects())
    object->Update();

  TPrintSetup& setup = label.GetPrinter().GetSetup();
  setup.SetDevNames(setup.GetDriverName(), setup.GetDeviceName(), QString());
  return document.SetDocPath(path) && document.Commit(true);
}

}  // namespace samplelabel
