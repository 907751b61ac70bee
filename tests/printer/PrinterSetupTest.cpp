// The print set-up dialog over a printer's set-up and the driver's properties dialog on a DEVMODE,
// answered by scripted dialogs over the shipped virtual printers.
#include "outside/vprint/VPrinterDialogs.h"
#include "platform/MessageBox.h"
#include "printer/InstalledPrinters.h"
#include "printer/PrinterChoice.h"
#include "printer/TVoraPrinter.h"
#include "support/ScriptedSetupDialog.h"
#include "support/ShippedLabelPrinters.h"

#include <gtest/gtest.h>

namespace {

const QString kSetUpPrinter = QStringLiteral("Tandrel Thermal 203");
const QString kOtherPrinter = QStringLiteral("Tandrel Thermal 300");

class PrinterSetup : public ::testing::Test {
protected:
  void SetUp() override {
    // Clears what an earlier test left before the shipped printers come in; the printer list is
    // read and a printer chosen only after that.
    Spooler::clearSources();
    shipped = std::make_unique<ShippedLabelPrinters>();
    GetCXPrinterInfo();
    printer.SetVoraPrinter(kSetUpPrinter);
    // Two flags that the dialog must not be shown: the cancel test expects PD_PRINTSETUP alone in
    // shownFlags.
    printer.GetSetup().Flags = TPrintSetup::PD_RETURNDC | TPrintSetup::PD_RETURNDEFAULT;
  }
  std::unique_ptr<ShippedLabelPrinters> shipped;
  TVoraPrinter printer;
};

TEST_F(PrinterSetup, CancelOrNoDialogLeavesTheSetUp) {
  // A copy, not the pointer, so that a change made in place would show in the comparison at the
  // end.
  const DevMode before = *printer.GetSetup().GetDevMode();
  EXPECT_EQ(printer.SetupPrinter(0), IDCANCEL) << "without a dialog";
  // An empty answer stands for Cancel. The dialog is handed the printer so that it can note
  // whether IsInSetup held while it was shown; afterwards that must be false again, after a cancel
  // too.
  ScriptedSetupDialog cancel(std::nullopt, &printer);
  EXPECT_EQ(printer.SetupPrinter(0), IDCANCEL);
  EXPECT_EQ(cancel.shownDevice, kSetUpPrinter);
  EXPECT_TRUE(cancel.inSetupWhileShown);
  EXPECT_EQ(cancel.shownFlags, TPrintSetup::PD_PRINTSETUP) << "no device context or default asked for";
  EXPECT_FALSE(printer.IsInSetup());
  EXPECT_EQ(printer.GetSetup().GetDeviceName(), kSetUpPrinter);
  EXPECT_EQ(*printer.GetSetup().GetDevMode(), before);
}

TEST_F(PrinterSetup, OkTakesPrinterPaperAndOrientation) {
  // The name is given in capitals to show that the set-up takes over the listed spelling. The
  // choice carries only paper number 259, so the 500 x 250 checked below has to be filled in for
  // that paper.
  ScriptedSetupDialog dialog(TPrintSetupChoice{kOtherPrinter.toUpper(), 259, DevMode::DMORIENT_LANDSCAPE});
  EXPECT_EQ(printer.SetupPrinter(0), IDOK);
  const TPrintSetup& setup = printer.GetSetup();
  EXPECT_EQ(setup.GetDeviceName(), kOtherPrinter) << "the spooler's spelling";
  EXPECT_EQ(setup.GetOutputName(), GetPrinterPort(kOtherPrinter));
  EXPECT_EQ(setup.Error, 0);
  ASSERT_TRUE(setup.GetDevMode());
  EXPECT_EQ(setup.GetDevMode()->paperSize(), 259);
  EXPECT_EQ(QSize(setup.GetDevMode()->paperWidth(), setup.GetDevMode()->paperLength()), QSize(500, 250));
  EXPECT_EQ(setup.GetDevMode()->orientation(), DevMode::DMORIENT_LANDSCAPE);
}

// A printer gone from the spooler leaves a set-up without DEVMODE, which the installed-printer
// check refuses.
TEST_F(PrinterSetup, ChoiceOfAnUnknownPrinterIsNotUsable) {
  ScriptedSetupDialog dialog(TPrintSetupChoice{QStringLiteral("Gone"), 0, 0});
  // IDOK says only that the dialog was confirmed; whether the printer can be used shows in the
  // missing DEVMODE and in Error.
  EXPECT_EQ(printer.SetupPrinter(0), IDOK);
  EXPECT_FALSE(printer.GetSetup().GetDevMode());
  EXPECT_EQ(printer.GetSetup().Error, TVoraBasePrinter::kPrinterNotFound);
  QString found;
  EXPECT_FALSE(CheckCXPrinter(printer.GetSetup().GetDeviceName(), 0, found));
}

TEST_F(PrinterSetup, PrinterIsGoodWhenItGivesADevMode) {
  TVoraPrinter probe;
  EXPECT_TRUE(probe.IsPrinterGood(QStringLiteral("winspool"), kOtherPrinter, GetPrinterPort(kOtherPrinter)));
  // The check also leaves the probe set to the printer it asked about.
  EXPECT_EQ(probe.GetSetup().GetDeviceName(), kOtherPrinter);
  EXPECT_FALSE(probe.IsPrinterGood(QStringLiteral("winspool"), QStringLiteral("Gone"), QString()));
}

// The driver's dialog of a test: answers with a block of its own, of another size than the one given.
class ResizingPropertiesDialog : public PrinterPropertiesDialog {
public:
  // The dialog is installed for as long as this object lives; without one SetupCXPrinter returns
  // false.
  ResizingPropertiesDialog() { InstallPrinterPropertiesDialog(this); }
  ~ResizingPropertiesDialog() override { InstallPrinterPropertiesDialog(nullptr); }
  bool Edit(HWND, DevMode& devMode, const QString& device) override {
    // The private part grows by 16 bytes and the whole block with it, so the caller has to take
    // over a block of a new size and cannot copy into the old one.
    DevMode answer(device, devMode.dmDriverExtra() + 16);
    answer.setPaperWidth(777);
    answer.setOrientation(DevMode::DMORIENT_LANDSCAPE);
    devMode = answer;
    return true;
  }
};

TEST_F(PrinterSetup, PropertiesOfAnotherSizeKeepTheUsersValues) {
  DevMode devMode = *printer.GetSetup().GetDevMode();
  const int sizeBefore = devMode.size();
  EXPECT_FALSE(SetupCXPrinter(0, devMode, kSetUpPrinter)) << "no dialog installed";
  ResizingPropertiesDialog dialog;
  // Even with a dialog installed, an unknown printer is refused and the block keeps its size.
  EXPECT_FALSE(SetupCXPrinter(0, devMode, QStringLiteral("Gone")));
  EXPECT_EQ(devMode.size(), sizeBefore);
  ASSERT_TRUE(SetupCXPrinter(0, devMode, kSetUpPrinter));
  EXPECT_EQ(devMode.size(), sizeBefore + 16);
  EXPECT_EQ(devMode.paperWidth(), 777);
  EXPECT_EQ(devMode.orientation(), DevMode::DMORIENT_LANDSCAPE);
}

}  // namespace
