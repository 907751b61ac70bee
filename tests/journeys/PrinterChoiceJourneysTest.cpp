// The printer a new label starts on in the assembled program: without a print server's default,
// File > New offers the plain 203-dpi label printer first.
#include "journeys/AssembledProgram.h"

#include "platform/Spooler.h"

namespace journeys {
namespace {

class PrinterChoice : public AssembledProgram {};

TEST_F(PrinterChoice, ANewLabelStartsOnThePlainLabelPrinter) {
  if (!Spooler::DefaultPrinter().isEmpty() && !Spooler::DefaultPrinter().startsWith(QLatin1String("Tandrel ")))
    GTEST_SKIP() << "the print server names its own default: " << Spooler::DefaultPrinter().toStdString();
  auto offered = std::make_shared<QString>();
  UserSteps user;
  user.At(*frame(), QStringLiteral("File > New"), [](QWidget&) { chooseMenuItem(voraDocManager::CM_FILENEW); });
  user.In("TLabelWizardWindow", [offered](QWidget& window) {
    auto& wizard = static_cast<TLabelWizardWindow&>(window);
    auto* printers = qobject_cast<QComboBox*>(wizard.Control(labelsetup::kPrinterList));
    ASSERT_NE(printers, nullptr);
    *offered = printers->currentText();
    click(wizard.CancelButton());
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(offered->toStdString(), kPrinter);
}

}  // namespace
}  // namespace journeys
