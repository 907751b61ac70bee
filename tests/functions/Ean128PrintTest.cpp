// A GS1-128 barcode made with the wizard and printed: the rows become a GS1-128 function, whose data
// variable the barcode engine draws onto a page of the virtual 300 dpi label printer; an independent
// decoder reads the printed page back to the same identifiers and data, with the group separator
// where the function put FNC1.
#include "EanWizardFixture.h"

#include "functions/TEan128Operator.h"
#include "functions/TEanWizardModel.h"
#include "support/PrintedBarcode.h"
#include "support/SymbolDecoder.h"
#include "variables/TPromptVar.h"

namespace {

using namespace ean_wizard;

// The barcode type GS1-128.
constexpr int kGs1_128 = 26;

class Ean128Print : public EanWizardFixture {
protected:
  // The barcode wizard's part: the rows become the entries of a new GS1-128 function, each with a
  // label variable holding the row's value.
  TEan128Operator& makeFunction() {
    auto* op = new TEan128Operator(&label, NewOpID(label.GetOperators()), label.GetVariables());
    label.GetOperators().Add(op);
    op->LeftSeparator = data->LeftSeparator;
    op->RightSeparator = data->RightSeparator;
    for (const auto& row : data->Rows) {
      TVar* var = label.GetVariables().Create(row->Var->LongName);
      var->InputType = InputHeldValue;
      var->CurrentValue = row->Var->DefaultValue;
      var->Length = row->Var->Length;
      EXPECT_EQ(op->AppendEntry(var, row->AppID, row->Multiplier), 0);
    }
    return *op;
  }
};

TEST_F(Ean128Print, ThePrintedBarcodeReadsBackToTheWizardsElements) {
  REQUIRE_TOOL("zbarimg");
  TEanWizardModel wizard(&label, *data);
  wizard.SetupWindow();
  auto addRow = [&wizard](int appID, const char* value, int multiplier) {
    if (wizard.GetCurrentPage() == TEanWizardModel::ElementsPage)
      wizard.AddClicked();
    wizard.Controls.AppIDs.SelectItemData(appID);
    wizard.LBAppIDListSelChange();
    wizard.Controls.Multipliers.Selection = multiplier;
    while (wizard.GetCurrentPage() != TEanWizardModel::ValuePage)
      wizard.NextClicked();
    wizard.Controls.Value = value;
    wizard.NextClicked();
  };
  addRow(GTIN, "0950110153000", 0);
  addRow(Batch, "AB12", 0);
  addRow(Weight, "001250", 3);
  answers[TEanWizardModel::kExchangeQuestion] = ErrorLogServer::kIdNo;  // the batch stays in the middle
  wizard.FinishClicked();
  ASSERT_TRUE(wizard.IsClosed());

  TEan128Operator& op = makeFunction();
  ASSERT_EQ(op.F(), 0);
  const QByteArray fnc1(1, TEan128Operator::kFnc1);
  EXPECT_EQ(op.OutHuman->CurrentValue.GetNarrow(), "(01)09501101530003(10)AB12(3103)001250");
  const QByteArray barcodeData = op.OutGen->CurrentValue.GetNarrow();
  ASSERT_EQ(barcodeData, fnc1 + "0109501101530003" + "10AB12" + fnc1 + "3103001250");
  // Printed at 300 dpi, the decoder leaves out the leading FNC1 and gives the one after the batch
  // as GS.
  QTemporaryDir output;
  const PrintedBarcode printed = PrintBarcodePage("Tandrel Thermal 300", kGs1_128, op.OutGen->CurrentValue.GetWide(),
                                                  output.path());
  EXPECT_EQ(printed.engineResult, 0);
  EXPECT_EQ(printed.pages, 1);
  EXPECT_EQ(printed.decoded, "0109501101530003" "10AB12" "\x1d" "3103001250");
}

}  // namespace
