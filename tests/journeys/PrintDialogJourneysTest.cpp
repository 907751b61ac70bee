// The print dialog (Ctrl+P) on a counter that the variable dialog made a prompted one: its row shows
// the prompt, a value the variable refuses prints nothing, says why and is not kept, and after every
// print the dialog offers the value the next job starts from. Accept and close takes the values and
// prints nothing. An amount that a label's picture would read otherwise than typed is refused.
#include "journeys/CounterJourney.h"

#include "objects/TBarcode.h"
#include "outside/barcode/Symbologies.h"
#include "support/GermanPrice.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

namespace journeys {
namespace {

class PrintDialogJourneys : public CounterRuns {
protected:
  // A new label with a barcode counter of four digits, asked once at print with its prompt and
  // its fixed length, starting at 0099.
  static void promptedCounter(UserSteps& user) {
    newLabel(user);
    barcodeCounter(user, TLPoint(1000, 1000), QStringLiteral("0099"));
    editVariableAt(user, kOnBarcode, [](TVarDialogWindow& dialog) {
      typeField(dialog, "PromptText", QStringLiteral("First serial"));
      tick(dialog, "AskOnceChoice");
      typeField(dialog, "Width", QStringLiteral("4"));
      tick(dialog, "FixedLengthBox");
      tick(dialog, "ValueRequiredBox");
      typeField(dialog, "DefaultValue", QStringLiteral("0099"));
      confirm(dialog);
    });
  }
  static void ctrlP(UserSteps& user) {
    user.At(*frame(), QStringLiteral("Ctrl+P"), [](QWidget&) {
      QApplication::setActiveWindow(frame());
      activeView()->setFocus();
      QTest::keyClick(activeView(), Qt::Key_P, Qt::ControlModifier);
    });
  }
  // A price label saved on a German desktop: a prompted amount whose pictures write German euros
  // (999.999.999,99 EUR), shown by a Code 128 on the 203-dpi printer.
  static void savePriceLabel(const QString& path) {
    voraDocument document;
    TLabel& label = *document.GetLabel();
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.ChangePrinter(false, false, true);
    auto* price = new TPromptVar(&label, 10001);
    price->Name = "Price";
    price->Prompt = "Price";
    price->InputType = InputPrompted;
    price->Length = 20;
    WriteAsGermanPrice(*price);
    price->Format = label.GetFormats().front();
    price->FormatID = price->Format->ID;
    label.GetVariables().Add(price);
    auto* barcode = new TBarcode(&label, label.IncObjectCount(), 500, 500);
    barcode->BarcodeData.Symbology = Symbologies::kCode128;
    label.AttachObject(barcode);
    barcode->LinkVariable(price);
    barcode->Update();
    ASSERT_TRUE(document.SetDocPath(path));
    ASSERT_TRUE(document.Commit(true));
  }
  // The message box the print dialog shows: its text noted, OK.
  static void noteMessage(UserSteps& user, QStringList& messages) {
    user.In("QMessageBox", [&messages](QWidget& window) {
      auto& box = static_cast<QMessageBox&>(window);
      messages << box.text();
      QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
  }
};

TEST_F(PrintDialogJourneys, ARefusedValuePrintsNothingSaysWhyAndIsNotKept) {
  UserSteps user;
  promptedCounter(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const qsizetype pagesBefore = printedpages::PageFiles(printerOutput()).size();
  QStringList shown, messages;
  ctrlP(user);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [&shown](QuickPrintDialogForm& dialog) {
    shown << row(dialog, 0);
    typeValue(dialog, 0, QStringLiteral("12345678"));
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  });
  noteMessage(user, messages);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog, still open"), [](QuickPrintDialogForm& dialog) {
    typeValue(dialog, 0, QString());
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  });
  noteMessage(user, messages);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog, open again"),
                                 [](QuickPrintDialogForm& dialog) { clickButtonText(dialog, "Close"); });
  // The next dialog offers the value from before the refused ones.
  ctrlP(user);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the next print dialog"), [&shown](QuickPrintDialogForm& dialog) {
    shown << row(dialog, 0);
    clickButtonText(dialog, "Close");
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(shown, QStringList({"First serial", "0099", "First serial", "0099"}));
  ASSERT_EQ(messages.size(), 2);
  EXPECT_TRUE(messages[0].contains(QStringLiteral("First serial: The value does not have the length the variable needs.")))
      << messages[0].toStdString();
  EXPECT_TRUE(messages[1].contains(QStringLiteral("First serial: The variable needs a value"))) << messages[1].toStdString();
  EXPECT_EQ(printedpages::PageFiles(printerOutput()).size(), pagesBefore) << "a refused value printed";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

TEST_F(PrintDialogJourneys, AfterEachPrintTheDialogOffersWhereTheNextJobStarts) {
  REQUIRE_TOOL("zbarimg");
  UserSteps user;
  promptedCounter(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();
  QStringList offered;
  const auto printFive = [&offered](QuickPrintDialogForm& dialog) {
    offered << row(dialog, 0).value(1);
    dialog.QuantityBox()->setFocus();
    dialog.QuantityBox()->selectAll();
    QTest::keyClicks(dialog.QuantityBox(), QStringLiteral("5"));
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  };
  ctrlP(user);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), printFive);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog after the print"), printFive);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog after two prints"), [&offered](QuickPrintDialogForm& dialog) {
    offered << row(dialog, 0).value(1);
    // Accept takes the value and prints nothing.
    typeValue(dialog, 0, QStringLiteral("0500"));
    QTest::mouseClick(dialog.AcceptButton(), Qt::LeftButton);
  });
  ctrlP(user);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the next print dialog"), [&offered](QuickPrintDialogForm& dialog) {
    offered << row(dialog, 0).value(1);
    clickButtonText(dialog, "Close");
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(offered, QStringList({"0099", "0104", "0109", "0500"}));
  EXPECT_EQ(newlyPrinted(), FiveFrom("0099") + FiveFrom("0104"));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The price label opened where the user types a point for the decimals: the print dialog refuses
// "1234.5", which the picture would read as 12.345,00, says why and prints nothing; the amount typed
// as the picture writes it prints.
TEST_F(PrintDialogJourneys, AnAmountThePictureWouldMisreadIsRefused) {
  REQUIRE_TOOL("zbarimg");
  const QString path = documents(QStringLiteral("german-price.lbl"));
  savePriceLabel(path);
  UserSteps user;
  open(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();
  QStringList messages;
  ctrlP(user);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [](QuickPrintDialogForm& dialog) {
    typeValue(dialog, 0, QStringLiteral("1234.5"));
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  });
  noteMessage(user, messages);
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog, still open"), [](QuickPrintDialogForm& dialog) {
    typeValue(dialog, 0, QStringLiteral("1.234,5"));
    printQuantity(dialog, 1);
  });
  closeThePrintDialogAgain(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(messages.size(), 1);
  EXPECT_TRUE(messages[0].startsWith(QStringLiteral("Price: "))) << messages[0].toStdString();
  EXPECT_EQ(newlyPrinted(), QStringList{QStringLiteral("1.234,50 EUR")}) << "the refused amount printed";
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace
}  // namespace journeys
