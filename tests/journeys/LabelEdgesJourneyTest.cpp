// Labels that fit and prints that stay where the label shows them: a new barcode takes a module
// narrow enough for the room from the point clicked to the label's edges, or the user decides; a
// barcode moved across the label's edge prints only inside the rectangle the view shows, and one
// moved wholly beside the label prints nothing. Pages are read back from the virtual printer.
#include "journeys/AssembledProgram.h"
#include "journeys/ClosingSteps.h"

#include "objects/TBarcode.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "support/PrintedPages.h"
#include "text/TText.h"
#include "wizards/ui/TVariableWizardWindow.h"

#include <QDir>
#include <QImage>
#include <QSpinBox>

namespace journeys {
namespace {

class LabelEdges : public AssembledProgram {
protected:
  // Controls of the barcode wizard, by their template ids: Define and the contents.
  static constexpr int kDefineButton = 110, kContentsEdit = 115;
  // 40 mm from the right edge of the 100 mm wide label: a short Code 128 fits there with a
  // narrower module than its own, a long one does not fit even with the narrowest.
  static constexpr TLPoint kNearTheEdge{6000, 2000};
  static inline const QString kTooLong = QStringLiteral("TANDREL-0123456789-ABCDEFGHIJ");

  // A click with the barcode tool at the point, then the symbology chosen and the contents typed
  // in the barcode wizard, Finish.
  static void newBarcode(UserSteps& user, const TLPoint& at, const char* symbology, const QString& contents) {
    chooseTool(user, voraView::CmObjectBarcodeId);
    dragOnLabel(user, at, at);
    user.In("TBarcodeWizard", [](QWidget& window) {
      click(qobject_cast<QAbstractButton*>(static_cast<TVariableWizardWindow&>(window).Control(kDefineButton)));
    });
    user.In("BarcodeDefineDialog", [symbology](QWidget& window) {
      chooseText(&static_cast<BarcodeDefineDialog&>(window).Symbologies(), QLatin1String(symbology));
      clickButtonText(window, "OK");
    });
    user.In("TBarcodeWizard", [contents](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      QWidget* typed = wizard.Control(kContentsEdit);
      ASSERT_NE(typed, nullptr);
      typed->setFocus();
      QTest::keyClicks(typed, contents);
      click(wizard.FinishButton());
    });
  }

  // File > Print of one label, Print, and Close once the dialog opens again. The page it printed.
  static QImage printOneLabel(UserSteps& user) {
    const qsizetype before = printedpages::PageFiles(printerOutput()).size();
    user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
    printInTheDialog(user, 1);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    const QStringList pages = printedpages::PageFiles(printerOutput());
    EXPECT_EQ(pages.size(), before + 1);
    return pages.size() > before ? QImage(pages.last()) : QImage();
  }

  // The label's barcode of those contents.
  static TBarcode* barcode(const QString& contents) {
    for (TObject* object : activeLabel()->GetObjects())
      if (auto* made = dynamic_cast<TBarcode*>(object); made && made->Contents.GetWide() == contents)
        return made;
    ADD_FAILURE() << "no barcode " << contents.toStdString();
    return nullptr;
  }
  // The label's rectangle in the page's dots: the page holds one label at its top-left corner.
  static QRect onPage(const TLRect& rect) {
    const TRect dots = activeLabel()->GetPrinterXY().LPtoDP(rect);
    return QRect(QPoint(dots.left, dots.top), QPoint(dots.right - 1, dots.bottom - 1));
  }
  // The dark dots of the page outside the area.
  static int inkOutside(const QImage& page, const QRect& area) {
    return LabelPrinter::InkIn(page, page.rect()) - LabelPrinter::InkIn(page, area & page.rect());
  }

};

// One barcode made across the label's right edge (the user places it although it does not fit),
// a second made wholly to the right of the label: the page shows the first one's bars only where
// the view shows them, and nothing of the second.
TEST_F(LabelEdges, BarcodesAcrossAndBesideTheEdgePrintOnlyWhereTheyAreDesigned) {
  UserSteps user;
  newLabel(user);
  newBarcode(user, kNearTheEdge, "Code 128", kTooLong);
  user.In("QMessageBox", [](QWidget& box) { clickButtonText(box, "Place it"); });
  newBarcode(user, TLPoint(10500, 8000), "Code 128", QStringLiteral("AWAY-2"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 2u);
  const int32_t width = activeLabel()->GetLabelRect().right;
  const TLRect straddling = barcode(kTooLong)->GetRect();
  ASSERT_LT(straddling.left, width);
  ASSERT_GT(straddling.right, width);
  ASSERT_GT(barcode(QStringLiteral("AWAY-2"))->GetRect().left, width);

  const QImage page = printOneLabel(user);
  ASSERT_FALSE(page.isNull());
  // A dot of rounding either way.
  const QRect designed = onPage(straddling).adjusted(-1, -1, 1, 1);
  EXPECT_GT(LabelPrinter::InkIn(page, designed), 0) << "the part on the label prints";
  EXPECT_EQ(inkOutside(page, designed), 0) << "nothing prints outside the designed rectangle";
  closeEveryLabelDiscarding(user);
}

// A text in a font of the label printer holding a character the printer's code page lacks: the
// printer prints the line with its stand-in for it, and the line is laid out as printed, so that
// its last character is whole inside the text's rectangle.
TEST_F(LabelEdges, APrinterFontTextWithACharacterTheFontLacksPrintsWhole) {
  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectTextId);
  dragOnLabel(user, TLPoint(1000, 1000), TLPoint(1000, 1000));
  user.In("TTextWizard", [](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    QWidget* typed = wizard.Control(kContentsEdit);
    ASSERT_NE(typed, nullptr);
    typed->setFocus();
    // The check mark, which no key of the keyboard gives, comes as the text of a key of its own.
    QTest::keyClicks(typed, QStringLiteral("abc"));
    QTest::sendKeyEvent(QTest::Click, typed, Qt::Key_unknown, QStringLiteral("\u2713"), Qt::NoModifier);
    QTest::keyClicks(typed, QStringLiteral("123"));
    click(wizard.FinishButton());
  });
  // The program says that the printer prints what its font lacks as "?".
  user.In("QMessageBox", [](QWidget& box) { clickButtonText(box, "OK"); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
  auto* text = dynamic_cast<TText*>(activeLabel()->GetObjects().front());
  ASSERT_NE(text, nullptr);
  // New texts on this printer take its font.
  EXPECT_EQ(text->LogFont.FaceName(), QStringLiteral("TT Sans"));
  ASSERT_EQ(text->GetPrintKind(), TObject::KindText) << "the printer draws the text";

  const QImage page = printOneLabel(user);
  ASSERT_FALSE(page.isNull());
  const QRect line = onPage(text->GetPrintRect(0));
  EXPECT_GT(LabelPrinter::InkIn(page, line), 0);
  EXPECT_EQ(LabelPrinter::InkIn(page, QRect(line.right() + 1, line.top(), 4, line.height())), 0)
      << "the line reaches beyond its rectangle, where the printer cuts it";
  closeEveryLabelDiscarding(user);
}

// A barcode made near the label's right edge takes a module narrow enough to end on the label,
// narrower than the same barcode's made where it has room, and still reads.
TEST_F(LabelEdges, ANewBarcodeNearTheEdgeIsMadeToFitThere) {
  UserSteps user;
  newLabel(user);
  newBarcode(user, TLPoint(1000, 6000), "Code 128", QStringLiteral("ROOM-77"));
  newBarcode(user, kNearTheEdge, "Code 128", QStringLiteral("EDGE-77"));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 2u);
  TBarcode* fitted = barcode(QStringLiteral("EDGE-77"));
  // At the point clicked, give or take the dot the click lands on.
  EXPECT_NEAR(fitted->GetRect().left, kNearTheEdge.x, 50);
  EXPECT_LE(fitted->GetRect().right, activeLabel()->GetLabelRect().right);
  EXPECT_LT(fitted->BarcodeData.ModuleDots, barcode(QStringLiteral("ROOM-77"))->BarcodeData.ModuleDots);

  const QImage page = printOneLabel(user);
  ASSERT_FALSE(page.isNull());
  const QString file = QDir(home->path()).filePath(QStringLiteral("fitted.png"));
  ASSERT_TRUE(page.save(file));
  EXPECT_EQ(printedpages::Symbols(file), QStringLiteral("EDGE-77 ROOM-77"));
  closeEveryLabelDiscarding(user);
}

// A barcode too long for the room even at its narrowest module is placed only when the user says
// so.
struct TooLongAnswer {
  const char* name;
  const char* button;
  size_t objects;
};

class ABarcodeTooLongForTheRoom : public LabelEdges, public ::testing::WithParamInterface<TooLongAnswer> {};

TEST_P(ABarcodeTooLongForTheRoom, IsPlacedAsTheUserAnswers) {
  UserSteps user;
  newLabel(user);
  newBarcode(user, kNearTheEdge, "Code 128", kTooLong);
  user.In("QMessageBox", [button = GetParam().button](QWidget& box) { clickButtonText(box, button); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(activeLabel()->GetObjects().size(), GetParam().objects);
  closeEveryLabelDiscarding(user);
}

INSTANTIATE_TEST_SUITE_P(Answers, ABarcodeTooLongForTheRoom,
                         ::testing::Values(TooLongAnswer{"PlaceIt", "Place it", 1}, TooLongAnswer{"RemoveIt", "Remove it", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace journeys
