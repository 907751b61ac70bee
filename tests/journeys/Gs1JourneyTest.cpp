// An SSCC barcode made through the barcode wizard and the GS1-128 wizard in the assembled program:
// its extension digit fixed, its serial reference prompted with the question the user typed. The
// design view shows no identifier the user did not choose, the print dialog asks the question
// typed, and the page shows the readable line once, under the symbol, and decodes to the SSCC with
// its check digit. A serial reference that counts up and keeps its last value goes on after the
// last SSCC printed: in the print dialog, after the program started again without saving the label,
// and in a job file that sets no value. A label with a prompted SSCC exports to a handheld, which
// asks the question.
#include "journeys/CounterJourney.h"
#include "journeys/PrintedText.h"

#include "functions/ui/TEanWizzard.h"
#include "outside/servers/ui/QuickPrintDialogForm.h"
#include "printing/voraClient.h"
#include "text/TText.h"

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableWidget>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::gs1 {

using P = PrintedJourney;

// Controls of the GS1-128 wizard: the elements, fixed or prompted value, the value, the question,
// counting up and keeping the last value for the next run.
constexpr int kElements = 401, kPrompted = 412, kValue = 413, kQuestion = 315, kCountUp = 306, kKeepLast = 417;
const char* const kQuestionTyped = "SSCC serial start";

// The GS1-128 wizard of an SSCC barcode starts on the SSCC's parts: the extension digit is typed as
// a fixed value, the serial reference is prompted with the question (counting up and keeping its
// last value when kept). Finish ends both wizards.
void ssccParts(QWidget& window, bool kept = false) {
  auto& wizard = static_cast<TEanWizzard&>(window);
  auto* elements = qobject_cast<QListWidget*>(wizard.Control(kElements));
  ASSERT_NE(elements, nullptr);
  for (int step = 0; step < 20 && wizard.CurrentPageShown() != TEanWizardModel::ElementsPage; ++step) {
    const bool serial = elements->count() > 0;
    switch (wizard.CurrentPageShown()) {
    case TEanWizardModel::SourcePage:
      if (serial)
        P::click(P::buttonOf(wizard.Control(kPrompted)));
      break;
    case TEanWizardModel::ValuePage: P::typeInto(wizard.Control(kValue), QStringLiteral("0")); break;
    case TEanWizardModel::PromptPage:
      P::typeInto(wizard.Control(kQuestion), QLatin1String(kQuestionTyped));
      if (kept) {
        P::click(P::buttonOf(wizard.Control(kCountUp)));
        P::click(P::buttonOf(wizard.Control(kKeepLast)));
      }
      break;
    default: break;
    }
    P::click(wizard.NextButton());
  }
  ASSERT_EQ(elements->count(), 2);
  P::click(wizard.FinishButton());
}

// The barcode tool on the label, Define: SSCC-18 at a module width that fits the label; Next opens
// the GS1-128 wizard.
void ssccBarcode(UserSteps& user) {
  P::place(user, voraView::CmObjectBarcodeId, TLPoint(1000, 1000));
  user.In("TBarcodeWizard", [](QWidget& window) {
    P::click(P::buttonOf(static_cast<TVariableWizardWindow&>(window).Control(P::kWizardDefine)));
  });
  user.In("BarcodeDefineDialog", [](QWidget& window) {
    auto& dialog = static_cast<BarcodeDefineDialog&>(window);
    P::chooseText(&dialog.Symbologies(), QStringLiteral("SSCC-18"));
    // At the symbology's own module width the symbol is wider than the label: 0.25 mm.
    auto* width = dialog.ModuleWidth().findChild<QLineEdit*>();
    ASSERT_NE(width, nullptr);
    width->setFocus();
    width->selectAll();
    QTest::keyClicks(width, QLocale().toString(0.025));
    P::clickButtonText(window, "OK");
  });
  user.In("TBarcodeWizard", [](QWidget& window) { P::click(static_cast<TWizzard&>(window).NextButton()); });
}

TEST_F(PrintedJourney, AnSsccShowsItsCodeAsksTheQuestionTypedAndPrintsOneReadableLine) {
  REQUIRE_TOOL("zbarimg");
  REQUIRE_TOOL("tesseract");
  UserSteps user;
  newLabel(user);
  ssccBarcode(user);
  user.In("TEanWizzard", [](QWidget& window) { ssccParts(window); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();

  // The readable line is the text under the symbol; the symbol, which the design view draws from a
  // sample of GS1 data, shows no line of its own with that sample's identifier.
  int texts = 0;
  for (const TObject* object : activeLabel()->GetObjects())
    texts += object->Kind == TObject::KindText ? 1 : 0;
  EXPECT_EQ(texts, 1);
  const QImage view = activeView()->viewport()->grab().toImage();
  const QString shown = ReadPrintedText(view, view.rect());
  EXPECT_FALSE(shown.contains(QStringLiteral("(91)"))) << shown.toStdString();

  newPages();
  user.At(*frame(), QStringLiteral("File > Print"), [](QWidget&) { chooseMenuItem(voraView::CmFilePrintId); });
  auto asked = std::make_shared<QStringList>();
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [asked](QuickPrintDialogForm& dialog) {
    QTableWidget* values = dialog.VariableTable();
    for (int row = 0; row < values->rowCount(); ++row)
      *asked << values->item(row, 0)->text();
    const auto question = values->findItems(QLatin1String(kQuestionTyped), Qt::MatchExactly);
    ASSERT_EQ(question.size(), 1);
    const QPoint cell = values->visualItemRect(values->item(question[0]->row(), 1)).center();
    QTest::mouseClick(values->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(values->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseRelease(values->viewport(), Qt::LeftButton, {}, cell);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor && editor->parent() == values->viewport()) << "no editor for the question";
    QTest::keyClicks(editor, QStringLiteral("1234567000000001"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::mouseClick(dialog.PrintButton(), Qt::LeftButton);
  });
  user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"),
                                 [](QuickPrintDialogForm& dialog) { clickButtonText(dialog, "Close"); });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString() << " asked: " << asked->join(", ").toStdString();
  EXPECT_EQ(*asked, QStringList{QLatin1String(kQuestionTyped)});

  const QString page = printedPage();
  ASSERT_FALSE(page.isEmpty());
  EXPECT_EQ(printedpages::Symbols(page), QStringLiteral("00012345670000000015"));
  const QImage image(page);
  const QString read = ReadPrintedText(image, image.rect());
  EXPECT_EQ(read.count(QStringLiteral("(00)")), 1) << read.toStdString();
  EXPECT_TRUE(read.contains(QStringLiteral("(00)012345670000000015"))) << read.toStdString();
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The SSCC of a serial reference: AI 00, the extension digit 0, the serial and its check digit.
QString Sscc(qint64 serial) {
  const QString data = QStringLiteral("0") + QString::number(serial);
  int sum = 0;
  for (qsizetype i = 0; i < data.size(); ++i)
    sum += data.at(data.size() - 1 - i).digitValue() * (i % 2 == 0 ? 3 : 1);
  return QStringLiteral("00") + data + QString::number((10 - sum % 10) % 10);
}

class KeptSscc : public CounterRuns {
protected:
  // The print dialog opened with Ctrl+P: the serial it offers noted, the serial typed when given,
  // the labels printed; Close once they are out.
  void printFromDialog(UserSteps& user, QStringList& offered, const QString& typed, int labels) {
    pressCtrlP(user);
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog"), [&offered, typed, labels](QuickPrintDialogForm& dialog) {
      offered << row(dialog, 0).value(1);
      if (!typed.isEmpty())
        typeValue(dialog, 0, typed);
      printQuantity(dialog, labels);
    });
    user.InA<QuickPrintDialogForm>(QStringLiteral("the print dialog again"), [&offered](QuickPrintDialogForm& dialog) {
      offered << row(dialog, 0).value(1);
      clickButtonText(dialog, "Close");
    });
  }
  // "tandrel -x" of a job that prints labels of the label and sets no value: the pages, decoded.
  static QStringList jobPrints(const QString& label, int labels) {
    return CounterRuns::jobPrints(QStringLiteral("sscc.job"),
                                  {QStringLiteral("LABEL \"%1\"").arg(label), QStringLiteral("PRINT %1").arg(labels)},
                                  QStringLiteral("sscc-job-state"));
  }
  // The serial the label keeps beside it for the next run.
  static QByteArray keptSerial(const QString& label) {
    QFile kept(QFileInfo(label).dir().filePath(QFileInfo(label).completeBaseName() + QStringLiteral(".dvv")));
    if (!kept.open(QIODevice::ReadOnly))
      return "(none)";
    for (const QByteArray& line : kept.readAll().split('\n'))
      if (line.split('\t').size() > 1 && line.split('\t').value(1).size() == 16)
        return line.split('\t').value(1);
    return "(no serial)";
  }
};

TEST_F(KeptSscc, GoesOnAfterTheLastPrintedWithoutASaveAndFromAJobFile) {
  REQUIRE_TOOL("zbarimg");
  const QString path = documents(QStringLiteral("sscc-kept.lbl"));
  UserSteps user;
  newLabel(user);
  ssccBarcode(user);
  user.In("TEanWizzard", [](QWidget& window) { ssccParts(window, true); });
  saveAs(user, path);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  newlyPrinted();

  QStringList offered;
  printFromDialog(user, offered, QStringLiteral("1234567000001010"), 2);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), (QStringList{Sscc(1234567000001010), Sscc(1234567000001011)}));
  EXPECT_EQ(keptSerial(path), "1234567000001012");
  // The program ends without the label saved since, and starts again.
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  restartProgram();
  open(user, path);
  printFromDialog(user, offered, QString(), 1);
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(newlyPrinted(), QStringList{Sscc(1234567000001012)});
  EXPECT_EQ(offered, (QStringList{QString(), "1234567000001012", "1234567000001012", "1234567000001013"}));

  EXPECT_EQ(jobPrints(path, 2), (QStringList{Sscc(1234567000001013), Sscc(1234567000001014)}));
  EXPECT_EQ(keptSerial(path), "1234567000001015");
}


// A label with a prompted SSCC exports to a handheld as any label with a prompted value: the
// export files are written and the program says where, and the terminal asks the question typed,
// where the export refused the SSCC's reference to the prompt as not GS1 data.
TEST_F(PrintedJourney, AnSsccWithAPromptedPartExportsToAHandheld) {
  const QString label = documents(QStringLiteral("sscc-prompted.lbl"));
  const QString exportFolder = DeskTop.sExportDir.isEmpty() ? QFileInfo(label).absolutePath() : DeskTop.sExportDir;
  const QString exported = QDir(exportFolder).filePath(QStringLiteral("sscc-prompted.lvx"));
  QFile::remove(exported);
  auto told = std::make_shared<QString>();
  UserSteps user;
  newLabel(user);
  ssccBarcode(user);
  user.In("TEanWizzard", [](QWidget& window) { ssccParts(window); });
  saveAs(user, label);
  user.At(*frame(), QStringLiteral("File > Export > To a handheld"),
          [](QWidget&) { chooseSubMenuItem(voraClient::CmFileExportToPocketId); });
  user.InA<QMessageBox>(QStringLiteral("the message"), [told](QMessageBox& box) {
    *told = box.text();
    QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
  });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString() << "\ntold: " << told->toStdString();
  EXPECT_TRUE(told->contains(QDir::toNativeSeparators(exportFolder))) << told->toStdString();
  QFile file(exported);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << told->toStdString();
  EXPECT_TRUE(file.readAll().contains(kQuestionTyped));
  closeLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::gs1
