// The right side bar in the assembled program: its colour bar colours the selected objects (with
// Ctrl held, the boxes' fill), and its barcode list chooses the type of the next barcode. The
// thermal printer prints a light colour as nothing and a dark one as black: the printed page shows
// which colour each object took.
#include "journeys/PrintedJourney.h"
#include "journeys/PrintedText.h"

#include "objects/TBarcode.h"
#include "objects/TRectangle.h"
#include "outside/barcode/Symbologies.h"
#include "outside/bars/ToolbarLibrary.h"
#include "outside/bars/ui/BarcodeList.h"
#include "outside/bars/ui/ColorBar.h"
#include "support/LabelPrinter.h"

#include <QMenu>

namespace journeys::sidebars {

class SideBars : public PrintedJourney {
protected:
  // Of the standard colours: yellow prints as nothing, navy as black.
  static constexpr int kYellow = 11, kNavy = 4;

  static ColorBar* colours() { return frame()->findChild<ColorBar*>(); }
  static BarcodeList* barcodeTypes() { return frame()->findChild<BarcodeList*>(); }

  // A click on a colour of the colour bar.
  static void colour(UserSteps& user, int index, Qt::KeyboardModifiers modifiers) {
    user.At(*frame(), QStringLiteral("colour %1").arg(index), [index, modifiers](QWidget&) {
      ASSERT_NE(colours(), nullptr) << "no colour bar";
      QTest::mouseClick(colours()->ButtonOf(index), Qt::LeftButton, modifiers);
    });
  }
  // The barcode list's button, then the type's entry of the menu it opens.
  static void barcodeType(UserSteps& user, int type) {
    user.At(*frame(), QStringLiteral("the barcode list"), [](QWidget&) {
      ASSERT_NE(barcodeTypes(), nullptr) << "no barcode list";
      QTest::mouseClick(barcodeTypes(), Qt::LeftButton);
    });
    user.When(
        QStringLiteral("the barcode list's menu"),
        []() -> QWidget* {
          QWidget* popup = QApplication::activePopupWidget();
          return popup && barcodeTypes() && popup == barcodeTypes()->menu() ? popup : nullptr;
        },
        [type](QWidget& menu) {
          QAction* entry = barcodeTypes()->EntryOf(type);
          ASSERT_NE(entry, nullptr);
          QTest::mouseClick(&menu, Qt::LeftButton, {}, static_cast<QMenu&>(menu).actionGeometry(entry).center());
        });
  }
  static TObject* objectOfKind(int kind) {
    for (TObject* object : activeLabel()->GetObjects())
      if (object->Kind == kind)
        return object;
    return nullptr;
  }
  // The page printed now, with its words where the text stands and its ink on the box's lines.
  struct Printed {
    QString words;
    int boxInk = 0;
    QString symbols;
  };
  static Printed printAndRead(UserSteps& user) {
    printOne(user);
    EXPECT_TRUE(user.Go()) << user.Failure().toStdString();
    const QString page = printedPage();
    const QImage image(page);
    const QRect box = onPage(objectOfKind(TObject::KindRectangle)->Rect);
    return {ReadPrintedText(image, onPage(objectOfKind(TObject::KindText)->Rect)),
            LabelPrinter::InkIn(image, box) - LabelPrinter::InkIn(image, box.adjusted(4, 4, -4, -4)),
            printedpages::Symbols(page)};
  }
};

// A text and a box coloured yellow print as nothing; Ctrl+navy then colours the text and fills the
// box, whose lines stay yellow. The barcode chosen in the list is a QR Code.
TEST_F(SideBars, TheColourBarColoursAndTheBarcodeListChoosesTheType) {
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(1000, 1000), QStringLiteral("FADES"));
  chooseTool(user, voraView::CmObjectBoxId);
  dragOnLabel(user, TLPoint(1000, 2500), TLPoint(4000, 4500));
  barcodeType(user, Symbologies::kQrCode);
  dragOnLabel(user, TLPoint(5000, 6000), TLPoint(5000, 6000));
  user.In("TBarcodeWizard", [](QWidget& window) {
    auto& wizard = static_cast<TVariableWizardWindow&>(window);
    typeInto(wizard.Control(kWizardContents), QStringLiteral("COLOURS"));
    click(wizard.FinishButton());
  });
  // A band around the text and the box, not the barcode.
  dragOnLabel(user, TLPoint(300, 300), TLPoint(4800, 5200));
  colour(user, kYellow, {});
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetSelectedObjects().size(), 2u);
  const Printed pale = printAndRead(user);

  colour(user, kNavy, Qt::ControlModifier);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const Printed filled = printAndRead(user);
  auto* box = static_cast<TRectangle*>(objectOfKind(TObject::KindRectangle));
  const TColor navy = ToolbarLibrary().ColorBar()[kNavy];
  const TColor yellow = ToolbarLibrary().ColorBar()[kYellow];
  EXPECT_EQ(objectOfKind(TObject::KindText)->Color, navy);
  EXPECT_EQ(box->Color, yellow);
  EXPECT_EQ(box->FillColor, navy);
  EXPECT_EQ(static_cast<TBarcode*>(objectOfKind(TObject::KindBarcode))->Get_BarcodeType(), QByteArray("QR Code"));
  EXPECT_TRUE(activeLabel()->IsDirty());
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  EXPECT_EQ(pale.words, QString());
  EXPECT_EQ(pale.boxInk, 0);
  EXPECT_EQ(pale.symbols, QStringLiteral("COLOURS"));
  EXPECT_EQ(filled.words, QStringLiteral("FADES"));
  EXPECT_EQ(filled.boxInk, 0);
  EXPECT_EQ(filled.symbols, QStringLiteral("COLOURS"));
}

}  // namespace journeys::sidebars
