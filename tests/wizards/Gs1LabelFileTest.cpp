// A GS1-128 barcode finished in the barcode wizard on a label of the virtual 203 dpi printer, whose
// new texts take the printer's font; the label saved to a file and opened again as a document: the
// function's outputs, the label's variables and the human-readable text come back as the wizard
// made them.
#include "core/TDeskTop.h"
#include "functions/TAppIDData.h"
#include "functions/TEan128Operator.h"
#include "storage/voraDocument.h"
#include "support/BarcodeLabel.h"
#include "text/TText.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "wizards/TBarcodeWizardModel.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

// What the test compares of a label: its variables in order, and the human-readable text.
struct Gs1Label {
  std::vector<std::string> variables;  // long names, in the label's order
  std::string humanOutput;             // the long name of the function's text output
  std::string textVariable;            // the long name of the variable the text shows
  std::string face;
  bool printerFont = false;

  static Gs1Label Of(TLabel& label) {
    Gs1Label seen;
    for (TVar* var : label.GetVariables())
      seen.variables.push_back(var->LongName.toStdString());
    for (TOperator* op : label.GetOperators())
      if (auto* gs1 = dynamic_cast<TEan128Operator*>(op); gs1 && gs1->OutHuman)
        seen.humanOutput = gs1->OutHuman->LongName.toStdString();
    for (TObject* object : label.GetObjects())
      if (object->Kind == TObject::KindText) {
        auto* text = static_cast<TText*>(object);
        seen.textVariable = text->GetVariable() ? text->GetVariable()->LongName.toStdString() : "(none)";
        seen.face = text->LogFont.FaceName().toStdString();
        seen.printerFont = text->bPrinterFont;
      }
    return seen;
  }
};

class Gs1LabelFile : public BarcodeLabel {
protected:
  void SetUp() override {
    BarcodeLabel::SetUp();
    loadShippedFormats();
    ASSERT_TRUE(dir.isValid());
    savedSystem = DeskTop.sSystemDir;
    DeskTop.sSystemDir = dir.path();
  }
  void TearDown() override {
    DeskTop.SetDefaultObjectBlock(TDeskTop::Text, nullptr);
    DeskTop.sSystemDir = savedSystem;
    BarcodeLabel::TearDown();
  }

  QString path() const { return dir.filePath(QStringLiteral("gs1.lbl")); }

  // A new document on the printer whose barcode the wizard makes a GS1-128 of the GTIN and a
  // batch, each a fixed value, with the human-readable text under it; saved.
  std::unique_ptr<voraDocument> made() {
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(path());
    EXPECT_TRUE(document->InitDoc());
    TLabel& made = *document->GetLabel();
    made.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    made.ChangePrinter(false, false, true);
    // New texts take the printer's own font, as the text bar leaves the defaults on a printer
    // without the default face; the barcode's human-readable font is another.
    TText defaults(&made, 0);
    defaults.LogFont.SetFaceName(QStringLiteral("TT Sans"));
    defaults.SaveDefaults();
    TBarcode* barcode = AddBarcode(made, Symbologies::kCode128, QStringLiteral("A"), "Barcode1");
    TBarcodeWizardModel wizard(*barcode, false, false, false);
    wizard.SetupWindow();
    wizard.Working.Symbology = Symbologies::kGs1_128;
    wizard.RunGs1Wizard = [](TEanWizData& data) {
      for (const auto& [appID, value] : {std::pair{2, "0950110153000"}, {4, "ABC123"}}) {
        auto row = std::make_unique<TAppIDData>(data.Label, data.Variables, true);
        row->AppID = appID;
        row->Var->DefaultValue = TVoraContents(QString::fromLatin1(value));
        EXPECT_TRUE(data.AppendRow(std::move(row)));
      }
      data.SampleData = "\xBC" "0109501101530003" "10ABC123";
      data.SampleText = "(01)09501101530003(10)ABC123";
      return TBarcodeWizardModel::kGs1FinishBoth;
    };
    wizard.Ean128DefineClicked();
    EXPECT_TRUE(wizard.CanClose());
    EXPECT_NE(wizard.GetHumanReadableText(), nullptr);
    document->SetDirty();
    EXPECT_TRUE(document->Commit(true));
    return document;
  }

  // The label file opened, and bound to its printer as its new design window binds it.
  std::unique_ptr<voraDocument> reopened() {
    auto document = std::make_unique<voraDocument>();
    document->SetDocPath(path());
    if (!document->InitDoc() || !document->Open(document->GetOpenMode()))
      return nullptr;
    document->GetLabel()->ChangePrinter(true, false, false);
    return document;
  }

  QTemporaryDir dir;
  QString savedSystem;
};

TEST_F(Gs1LabelFile, ComesBackAsTheWizardMadeIt) {
  const std::unique_ptr<voraDocument> saved = made();
  ASSERT_NE(saved, nullptr);
  const Gs1Label before = Gs1Label::Of(*saved->GetLabel());
  ASSERT_EQ(before.variables.size(), 4u);
  // The text's variable is the function's text output, named as the text is.
  EXPECT_EQ(before.textVariable, before.humanOutput);
  const std::unique_ptr<voraDocument> document = reopened();
  ASSERT_NE(document, nullptr);
  const Gs1Label after = Gs1Label::Of(*document->GetLabel());
  EXPECT_EQ(after.variables, before.variables);
  EXPECT_EQ(after.humanOutput, before.humanOutput);
  EXPECT_EQ(after.textVariable, before.textVariable);
  EXPECT_EQ(after.face, before.face);
  EXPECT_EQ(after.printerFont, before.printerFont);
}

}  // namespace
