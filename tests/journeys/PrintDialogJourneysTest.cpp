// The print dialog (Ctrl+P) on a counter that the variable dialog made a prompted one: its row shows
// the prompt, a value the variable refuses prints nothing, says why and is not kept, and after every
// print the dialog offers the value the next job starts from. Accept and close takes the values and
// prints nothing.
#include "journeys/CounterJourney.h"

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

}  // namespace
}  // namespace journeys
