// The engine's symbology dialog (BarcodeDefineDialog) offscreen: its texts come from the language
// module; choosing a symbology with the keyboard, typing a module width and OK hand the edited
// record back through DefineBarcode, while Cancel leaves it as it was.
#include "outside/barcode/ui/BarcodeDefineDialog.h"

#include "outside/barcode/BarcodeDefinition.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/servers/ServerTexts.h"
#include "platform/TModule.h"
#include "support/Mnemonics.h"
#include "support/ModalAnswer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A click on a check box's indicator, at its left end.
void tick(QCheckBox& box) { QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(6, box.height() / 2)); }

struct Thermal300 {
  double dDotsPerMmX = 300 / 25.4;
  double dDotsPerMmY = 300 / 25.4;
};

class BarcodeDefineDialogTest : public ::testing::Test {
protected:
  void SetUp() override {
    auto module = std::make_shared<TModule>();
    ASSERT_TRUE(module->LoadFile(QStringLiteral(TANDREL_SOURCE_DIR "/data/lang/langmod32.txt")));
    ServerTexts::SetModule(module);
    InstallBarcodeDefineDialog();
    server.SetDefaults(Thermal300{}, data);
  }
  void TearDown() override {
    TLabelBarServer::SetDefineDialog({});
    ServerTexts::SetModule(nullptr);
  }

  static void press(QWidget& window, QDialogButtonBox::StandardButton which) {
    QTest::mouseClick(window.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
  }

  TLabelBarServer server{nullptr};
  TBarcodeData data;
};

TEST_F(BarcodeDefineDialogTest, OkKeepsTheChosenSymbologyAndSizes) {
  ModalAnswer answer("BarcodeDefineDialog", [](QWidget& window) {
    auto& dialog = static_cast<BarcodeDefineDialog&>(window);
    EXPECT_EQ(dialog.windowTitle(), "Barcode");
    EXPECT_EQ(dialog.CheckDigit().text(), "&Check digit");
    // Code 128 always carries its check character.
    EXPECT_FALSE(dialog.CheckDigit().isEnabled());
    dialog.Symbologies().setFocus();
    const int code39 = dialog.Symbologies().findData(1);
    while (dialog.Symbologies().currentIndex() > code39)
      QTest::keyClick(&dialog.Symbologies(), Qt::Key_Up);
    EXPECT_EQ(dialog.Symbologies().currentText(), "Code 39");
    EXPECT_TRUE(dialog.CheckDigit().isEnabled());
    tick(dialog.CheckDigit());
    QLineEdit* width = dialog.ModuleWidth().findChild<QLineEdit*>();
    width->selectAll();
    QTest::keyClicks(width, "0.500");
    QTest::keyClick(width, Qt::Key_Tab);
    press(dialog, QDialogButtonBox::Ok);
  });
  uint8_t preference = 0;
  ASSERT_EQ(server.DefineBarcode(Thermal300{}, data, 0, BarcodeDefinition::Mm, preference), 0);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(data.Symbology, 1);
  EXPECT_EQ(data.BarcodeType, "Code 39");
  EXPECT_EQ(data.ModuleDots, 6);  // 0.5 mm at 300 dpi
  EXPECT_NE(data.bIncludeCD, TBarcodeData().bIncludeCD);
}

TEST_F(BarcodeDefineDialogTest, CancelLeavesTheRecord) {
  ModalAnswer answer("BarcodeDefineDialog", [](QWidget& window) {
    auto& dialog = static_cast<BarcodeDefineDialog&>(window);
    dialog.Symbologies().setCurrentIndex(dialog.Symbologies().findData(7));
    tick(dialog.SizesInDots());
    press(dialog, QDialogButtonBox::Cancel);
  });
  uint8_t preference = 0;
  const int moduleDots = data.ModuleDots;
  EXPECT_EQ(server.DefineBarcode(Thermal300{}, data, 0, BarcodeDefinition::Mm, preference),
            TLabelBarServer::kDefineCancelled);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(data.Symbology, Symbologies::kCode128);
  EXPECT_EQ(data.ModuleDots, moduleDots);
  EXPECT_EQ(preference, 0);
}

// A two-dimensional symbol has no bar height and no text line; the dots box shows sizes in dots.
TEST_F(BarcodeDefineDialogTest, ShowsWhatTheSymbologyHas) {
  BarcodeDefinition definition(data, 300 / 25.4, 300 / 25.4, BarcodeDefinition::Mm, 0, {});
  BarcodeDefineDialog dialog(definition);
  dialog.show();
  EXPECT_TRUE(dialog.BarHeight().isEnabled());
  EXPECT_TRUE(dialog.TextPosition().isEnabled());
  dialog.Symbologies().setCurrentIndex(dialog.Symbologies().findData(Symbologies::kQrCode));
  EXPECT_FALSE(dialog.BarHeight().isEnabled());
  EXPECT_FALSE(dialog.TextPosition().isEnabled());
  EXPECT_EQ(definition.Record().TextPosition, TBarcodeData::kNoText);
  tick(dialog.SizesInDots());
  EXPECT_EQ(dialog.ModuleWidth().value(), definition.Record().ModuleDots);
  EXPECT_EQ(definition.Preference(), BarcodeDefinition::kSizesInDots);
}

// The size captions' mnemonics lead to their edits: Alt+M reaches the module width.
TEST_F(BarcodeDefineDialogTest, EveryMnemonicLeadsToItsControl) {
  BarcodeDefinition definition(data, 300 / 25.4, 300 / 25.4, BarcodeDefinition::Mm, 0, {});
  BarcodeDefineDialog dialog(definition);
  dialog.show();
  EXPECT_EQ(LabelsWithoutBuddies(dialog), QStringList());
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
  EXPECT_TRUE(dialog.ModuleWidth().hasFocus());
}

}  // namespace
