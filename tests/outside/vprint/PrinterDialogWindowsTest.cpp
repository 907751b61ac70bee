// The print set-up window and the DEVMODE editor, opened over the shipped virtual printers under
// the offscreen platform and driven with the mouse and keyboard.
#include "outside/labelprinter/VirtualPrinterProfile.h"
#include "outside/labelprinter/VirtualPrinters.h"
#include "outside/vprint/TVoraBasePrinter.h"
#include "outside/vprint/ui/DevModeEditor.h"
#include "outside/vprint/ui/PrintSetupWindow.h"
#include "platform/MessageBox.h"
#include "platform/Spooler.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <QFormLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Both names must match printers shipped in data/system/printers. The tests hand them to the
// set-up window in this order, so one step down in its list goes from kFirst to kSecond.
const QString kFirst = QStringLiteral("Tandrel Thermal 203");
const QString kSecond = QStringLiteral("Tandrel Thermal 300");

class PrinterDialogWindows : public ::testing::Test {
protected:
  void SetUp() override {
    // The source reads the shipped profiles from the source tree, while its output goes below
    // TANDREL_TEST_HOME.
    printers = std::make_shared<VirtualPrinters>(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/printers"),
                                                 qEnvironmentVariable("TANDREL_TEST_HOME") + QStringLiteral("/out"));
    Spooler::addSource(printers);
  }
  // The installed dialogs are locals of the test body and are already gone here, so the
  // process-wide pointers to them are reset along with the spooler's sources.
  void TearDown() override {
    InstallPrintSetupDialog(nullptr);
    InstallPrinterPropertiesDialog(nullptr);
    Spooler::clearSources();
  }
  // Runs the steps on the modal dialog once it is shown.
  template <class Dialog>
  static void WhenShown(std::function<void(Dialog&)> steps) {
    // The zero timer fires only once an event loop runs, which is the loop of the modal dialog.
    // WhenShown must therefore come before the call that opens the dialog, and the steps must end
    // by closing it, or that call doesn't return.
    QTimer::singleShot(0, [steps] {
      // The cast gives null both when no modal window is open and when the open one is of another
      // type.
      auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
      steps(*dialog);
    });
  }
  static void Click(QDialogButtonBox* buttons, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(buttons->button(which), Qt::LeftButton);
  }
  std::shared_ptr<VirtualPrinters> printers;
};

TEST_F(PrinterDialogWindows, SetUpWindowChoosesPrinterPaperAndOrientation) {
  PrintSetupWindow window([] { return QStringList{kFirst, kSecond}; });
  InstallPrintSetupDialog(&window);
  TVoraBasePrinter printer;
  printer.SetPrinter(QStringLiteral("winspool"), kFirst, QString());

  WhenShown<PrintSetupWindow>([](PrintSetupWindow& shown) {
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Print Setup"));
    EXPECT_EQ(shown.Printers()->currentText(), kFirst);
    EXPECT_TRUE(shown.Portrait()->isChecked());
    // The picture taken with Portrait checked is the reference: after the click on Landscape the
    // window must paint differently, not merely change its state.
    const QImage portrait = shown.grab().toImage();
    shown.Landscape()->click();
    EXPECT_NE(shown.grab().toImage(), portrait) << "the checked orientation is drawn";
    // The second printer, by the keyboard; its papers follow.
    shown.Printers()->setFocus();
    QTest::keyClick(shown.Printers(), Qt::Key_Down);
    EXPECT_EQ(shown.Printers()->currentText(), kSecond);
    // Emitting activated by hand runs what is connected to it, as a user's choice does, before the
    // papers are counted.
    shown.Printers()->activated(shown.Printers()->currentIndex());
    ASSERT_EQ(shown.Papers()->count(), 4);
    EXPECT_EQ(shown.Papers()->itemText(2), QStringLiteral("Label 50 x 25 mm"));
    shown.Papers()->setCurrentIndex(2);
    Click(shown.Buttons(), QDialogButtonBox::Ok);
  });
  EXPECT_EQ(printer.ExecPrintDialog(0), IDOK);
  EXPECT_EQ(printer.GetSetup().GetDeviceName(), kSecond);
  const DevMode& chosen = *printer.GetSetup().GetDevMode();
  // The paper size is in tenths of a millimetre, so the 50 x 25 mm label reads 500 x 250.
  // Landscape is kept in its own field and doesn't swap the two.
  EXPECT_EQ(chosen.orientation(), DevMode::DMORIENT_LANDSCAPE);
  EXPECT_EQ(QSize(chosen.paperWidth(), chosen.paperLength()), QSize(500, 250));

  // Cancel keeps the set-up as it was.
  WhenShown<PrintSetupWindow>([](PrintSetupWindow& shown) {
    // The click alters only the window's state; after Cancel the DEVMODE must still say landscape
    // from the first run.
    shown.Portrait()->click();
    Click(shown.Buttons(), QDialogButtonBox::Cancel);
  });
  EXPECT_EQ(printer.ExecPrintDialog(0), IDCANCEL);
  EXPECT_EQ(printer.GetSetup().GetDevMode()->orientation(), DevMode::DMORIENT_LANDSCAPE);
}

// The public fields and the profile's private parameters; the edit is kept whole.
TEST_F(PrinterDialogWindows, DevModeEditorEditsPublicFieldsAndPrivateParameters) {
  // The editor looks up a profile by printer name through this callback, so a name without a
  // profile is handled by the editor itself.
  DevModeEditor editor([this](const QString& name) { return printers->profile(name); });
  InstallPrinterPropertiesDialog(&editor);
  const std::shared_ptr<const VirtualPrinterProfile> profile = printers->profile(kFirst);
  DevMode devMode = profile->defaultDevMode();
  // Parameter 306 has to be the first editor row: the steps type into the first spin box, and the
  // value is later read at this parameter's offset.
  const VirtualParameter& labels = *profile->parameter(306);

  WhenShown<DevModeEditor>([](DevModeEditor& shown) {
    EXPECT_EQ(shown.windowTitle(), QStringLiteral("Printer Properties - ") + kFirst);
    ASSERT_FALSE(shown.ParameterEditors().isEmpty());
    // Every parameter row is named as the profile names it.
    auto* form = shown.findChild<QFormLayout*>();
    ASSERT_NE(form, nullptr);
    QStringList names;
    // A row without a QLabel adds no name, so it shows up as a missing entry in the comparison
    // below.
    for (QWidget* editor : shown.ParameterEditors())
      if (auto* caption = qobject_cast<QLabel*>(form->labelForField(editor)))
        names << caption->text();
    EXPECT_EQ(names, QStringList({"Labels per cut:", "Cut after the last label:", "Cutter or batch:", "Cutter option:", "Layout:"}));
    auto* first = qobject_cast<QSpinBox*>(shown.ParameterEditors().first());
    ASSERT_NE(first, nullptr);
    // With the old value selected, the typed digits replace it; otherwise they would be inserted
    // next to the digits already there.
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("7"));
    shown.PaperWidth()->selectAll();
    QTest::keyClicks(shown.PaperWidth(), QStringLiteral("640"));
    shown.Orientation()->setCurrentIndex(1);
    Click(shown.Buttons(), QDialogButtonBox::Ok);
  });
  // Edit works on devMode in place and returns true for OK, so the checks below read the same
  // object that was passed in.
  ASSERT_TRUE(InstalledPrinterPropertiesDialog()->Edit(0, devMode, kFirst));
  EXPECT_EQ(devMode.paperWidth(), 640);
  EXPECT_EQ(devMode.orientation(), DevMode::DMORIENT_LANDSCAPE);
  // A private parameter's offset counts back from the end of the DEVMODE, hence end() minus
  // offset; the 7 typed above is read there as a 32-bit integer.
  EXPECT_EQ(devMode.i32(devMode.end() - labels.offset), 7);

  // A printer without a profile shows the public fields only; Cancel changes nothing.
  DevMode office(QStringLiteral("Office"));
  // The copy is taken before the edit, so that the comparison after Cancel covers the whole
  // DEVMODE and not just the width set to 999.
  const DevMode before = office;
  WhenShown<DevModeEditor>([](DevModeEditor& shown) {
    EXPECT_TRUE(shown.ParameterEditors().isEmpty());
    shown.PaperWidth()->setValue(999);
    Click(shown.Buttons(), QDialogButtonBox::Cancel);
  });
  EXPECT_FALSE(InstalledPrinterPropertiesDialog()->Edit(0, office, QStringLiteral("Office")));
  EXPECT_EQ(office, before);
}

}  // namespace
