// The rectangle and ellipse wizards' windows (TRectWizard and TEllipseWizard on TShapeWizard)
// under the offscreen platform, on a label bound to a virtual label printer made from the shipped
// profile: the controls each shows and enables, the edit checks while typing, the show-mode box,
// and the ellipse wizard run through WidgetLabelDialogs with the question Finish asks.
#include "core/OutsideServerSettings.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "outside/common/ui/TUnitEdit.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "support/LabelPrinter.h"
#include "support/ModalAnswer.h"
#include "support/ObjectFixture.h"
#include "wizards/ui/TEllipseWizard.h"
#include "wizards/ui/TRectWizard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

namespace {

// Drives the rectangle and ellipse wizards with simulated mouse and key input and checks their
// controls, the model and the shape. The fixture points the global DeskTop at a temporary
// directory before a test makes its shape, and puts back the folder and the usage word afterwards,
// because that object outlives the test. The rectangle tests open the window directly, while the
// ellipse test goes through the label dialogs and has to prepare its clicks before the blocking
// call. Where a printer matters, it is bound to the label before the wizard is built, since its
// capabilities decide whether the graphic is forced.
class ShapeWizardWindows : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    ASSERT_TRUE(system.isValid());
    ASSERT_TRUE(registry.isValid());
    savedFolder = DeskTop.sSystemDir;
    savedUsage = DeskTop.nWizardUsage;
    DeskTop.sSystemDir = system.path();
    setenv("TANDREL_USER_CONFIG_DIR", QFile::encodeName(registry.path()).constData(), 1);
    DeskTop.bLoaded = true;
  }
  void TearDown() override {
    DeskTop.bLoaded = false;
    unsetenv("TANDREL_USER_CONFIG_DIR");
    DeskTop.nWizardUsage = savedUsage;
    DeskTop.sSystemDir = savedFolder;
    ObjectFixture::TearDown();
  }
  // Rect values are hundredths of a millimetre, so TLRect(0, 0, 4000, 1000) gives a shape of 40 mm
  // x 10 mm, whose units are then converted to millimetres.
  TRectangle* shape(const TLRect& rect, bool ellipse = false) {
    TRectangle* made = addShape(rect, false, false, ellipse);
    made->SetUnits();
    made->ConvertTo(TUnit::Mm);
    return made;
  }
  // Clicks a check box on its box, at its left end.
  static void click(QCheckBox* box) { QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2)); }
  // An unreadable text is reported together with the text and the function goes on: ASSERT_TRUE
  // cannot be used here because it returns without a value.
  static long lengthIn(const TUnitEdit& edit) {
    TUnit value;
    EXPECT_TRUE(edit.GetUnit(value)) << edit.text().toStdString();
    return value.GetIntValue();
  }

  QTemporaryDir system;
  QTemporaryDir registry;
  QString savedFolder;
  std::uint32_t savedUsage = 0;
};

TEST_F(ShapeWizardWindows, TheRoundedBoxSwitchesTheEditsAndTheirCaptions) {
  LabelPrinter printer;
  printer.bind(label);
  TRectangle* box = shape(TLRect(0, 0, 4000, 1000));
  TRectWizard window(nullptr, *box, true);
  window.show();
  using M = TRectWizardModel;
  const auto shown = [&](int id) { return window.Edit(id)->isVisibleTo(&window); };
  EXPECT_EQ(window.windowTitle(), ResourceText(M::kCaption));
  EXPECT_TRUE(shown(M::kThickXEdit) && shown(M::kThickYEdit));
  EXPECT_FALSE(shown(M::kThicknessEdit) || shown(M::kRadiusEdit));
  EXPECT_EQ(window.ThicknessGroup()->title(), ResourceText(M::kSquareGroup));
  EXPECT_EQ(window.Caption(0)->text(), ResourceText(9188));
  EXPECT_EQ(window.Caption(1)->text(), ResourceText(9189));
  EXPECT_TRUE(window.GraphicBox()->isEnabled()) << "the printer draws the square box";
  EXPECT_FALSE(window.NextButton()->isEnabled());

  click(window.RoundedBox());
  EXPECT_TRUE(shown(M::kThicknessEdit) && shown(M::kRadiusEdit));
  EXPECT_FALSE(shown(M::kThickXEdit) || shown(M::kThickYEdit));
  EXPECT_EQ(window.ThicknessGroup()->title(), ResourceText(M::kRoundedGroup));
  EXPECT_EQ(window.Caption(0)->text(), ResourceText(9190));
  EXPECT_EQ(window.Caption(1)->text(), ResourceText(9191));
  EXPECT_TRUE(window.GraphicBox()->isChecked()) << "the shipped printer draws no rounded boxes";
  EXPECT_FALSE(window.GraphicBox()->isEnabled());

  click(window.RoundedBox());
  EXPECT_TRUE(window.GraphicBox()->isEnabled());
  // The check seen while the box was rounded was forced, so it must vanish on the return to square
  // instead of turning into the user's choice.
  EXPECT_FALSE(window.GraphicBox()->isChecked()) << "the graphic was not taken";
}

TEST_F(ShapeWizardWindows, ThicknessXIsCutBackWhileTypedAndTheGraphicBoxIsDrawnAsClicked) {
  LabelPrinter printer;
  printer.bind(label);
  // 40 mm x 10 mm: a thickness X of 8 mm becomes 5 mm.
  TRectangle* box = shape(TLRect(0, 0, 4000, 1000));
  TRectWizard window(nullptr, *box, true);
  window.show();
  window.activateWindow();
  // setFocus gives the edit keyboard focus only in an active window, so the typing waits for the
  // activation.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  TUnitEdit* thickX = window.Edit(TRectWizardModel::kThickXEdit);
  thickX->setFocus();
  // Selecting the old thickness makes the typed 8 replace it; otherwise the digit would be added
  // to the existing text.
  thickX->selectAll();
  QTest::keyClicks(thickX, QStringLiteral("8"));
  // 500 is 5.00 mm, half of the shorter side of 10 mm.
  EXPECT_EQ(lengthIn(*thickX), 500);
  // The length is taken once at the start, giving one Backspace per character; an edit refilled by
  // its check would still hold text at the end.
  for (qsizetype typed = thickX->text().size(); typed > 0; --typed)
    QTest::keyClick(thickX, Qt::Key_Backspace);
  EXPECT_TRUE(thickX->text().isEmpty()) << "an empty edit is left to the typing";

  QCheckBox* graphic = window.GraphicBox();
  // Taken before the click as the picture to compare with, so that a box which changes state
  // without repainting fails.
  const QImage clear = graphic->grab().toImage();
  click(graphic);
  EXPECT_TRUE(graphic->isChecked());
  EXPECT_NE(graphic->grab().toImage(), clear) << "the check mark is drawn";
  EXPECT_TRUE(window.Model().IsGraphicAccepted());
}

TEST_F(ShapeWizardWindows, TheShowModeBitStaysAfterCancel) {
  TRectangle* box = shape(TLRect(0, 0, 4000, 1000));
  // The bit starts cleared and the other bits of 935 stay, so the final value proves that the
  // click set this bit and touched no other.
  DeskTop.nWizardUsage = 935u & ~TRectWizardModel::kUsageBit;
  TRectWizard window(nullptr, *box, false);
  window.show();
  // Checking the box first fixes its state, so the click that follows unchecks it.
  window.ShowModeBox()->setChecked(true);
  click(window.ShowModeBox());
  QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(window.result(), TWizzardFlow::kResultCancel);
  EXPECT_EQ(DeskTop.nWizardUsage, 935u | TRectWizardModel::kUsageBit);
  auto key = RegistryKey::open(RegistryRoot::CurrentUser, QString(kPreferencesRoot) + "\\GUIProfile",
                               RegistryKey::Access::Read, false);
  ASSERT_TRUE(key);
  ASSERT_TRUE(key->value("WizardUsage").has_value());
  EXPECT_EQ(key->value("WizardUsage")->number, 935u | TRectWizardModel::kUsageBit);
}

// An ellipse of 30 mm x 20 mm on a printer of circles only: the window forces the graphic, and
// Finish asks before it keeps the ellipse as a graphic.
TEST_F(ShapeWizardWindows, TheEllipseWizardAsksOnFinishThroughTheLabelsDialogs) {
  LabelPrinter printer({{QStringLiteral("Capabilities/Ellipse"), QStringLiteral("1 1 9999 1 9999 99 0x1 0 0x0")}});
  printer.bind(label);
  TRectangle* ellipse = shape(TLRect(0, 0, 3000, 2000), true);
  QStringList asked;
  SetMessageBoxHandler([&](HWND, const QString& text, const QString&, unsigned) {
    asked.append(text);
    return IDYES;
  });
  bool forced = false;
  // Prepared before EllipseWizard is called, because that call returns only when the modal window
  // closes; the lambda acts while it is open.
  ModalAnswer finish("TEllipseWizard", [&](QWidget& window) {
    auto& wizard = static_cast<TEllipseWizard&>(window);
    forced = wizard.GraphicBox()->isChecked() && !wizard.GraphicBox()->isEnabled();
    EXPECT_TRUE(wizard.Edit(TEllipseWizardModel::kThicknessEdit)->isVisible());
    EXPECT_TRUE(wizard.Caption(1)->isHidden());
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
  });
  WidgetLabelDialogs dialogs;
  EXPECT_EQ(dialogs.EllipseWizard(*ellipse, true), LabelDialogs::kOk);
  // The handler holds a reference to the local asked, so it has to be removed before this test
  // returns.
  SetMessageBoxHandler({});
  EXPECT_TRUE(finish.Answered());
  EXPECT_TRUE(forced);
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].contains(ResourceText(TEllipseWizardModel::kNoEllipseReason)));
  EXPECT_TRUE(ellipse->PrintAsGraphics);
  EXPECT_TRUE(QFile::exists(system.filePath(QStringLiteral("DE.DOB"))));
}

}  // namespace
