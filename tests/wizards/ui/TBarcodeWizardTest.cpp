// The barcode wizard's window (TBarcodeWizard) under the offscreen platform, opened through the
// label dialogs the program installs (WidgetLabelDialogs::BarcodeWizard): a GS1-128 barcode gets two
// identifiers through the GS1-128 wizard's window that Next opens on page 0, is printed by the
// virtual label printer at 300 dpi and read back by an independent decoder, with its text below
// the symbol; page 0 shows and enables the GS1 choices and the printer-element box as the model
// says, with the texts of the language module. The variable pages and box 1590 come from the window
// base the text wizard shares (TVariableWizardWindow), which these tests drive with it.
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "wizards/ui/TBarcodeWizard.h"

#include "core/ResourceModule.h"
#include "functions/TAppID.h"
#include "functions/TEan128Operator.h"
#include "label/LabelDialogs.h"
#include "outside/barcode/Symbologies.h"
#include "outside/barcode/TLabelBarServer.h"
#include "outside/barcode/ui/BarcodeDefineDialog.h"
#include "outside/common/ui/TemplateTexts.h"
#include "dialogs/ui/TVoraEdit.h"
#include "support/BarcodeLabel.h"
#include "support/LabelPrinter.h"
#include "support/ModalAnswer.h"
#include "support/SymbolDecoder.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "wizards/CurrentVariableType.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The GS1 table's rows of the identifiers (01) and (10).
constexpr int kGtin = 2, kBatch = 4;
// The engine's codes of EAN-13 (12 digits and the computed check digit) and GS1 DataBar (13 digits
// and the computed check digit), symbologies of digits.
constexpr int kEan13 = 7, kGs1DataBar = 30;

class BarcodeWizardWindow : public BarcodeLabel {
protected:
  void SetUp() override {
    BarcodeLabel::SetUp();
    loadShippedFormats();
    printer = BindLabelPrinter(label, {{"Printer/ResolutionX", "300"}, {"Printer/ResolutionY", "300"}});
    // The label takes the printer as a printer change does, and the barcode engine with it.
    bindPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.GetSupervisor().ReadPrnClock(printer->dc());
    savedType = CurrentVariableType;
    CurrentVariableType = kNoVariableType;
  }
  void TearDown() override {
    CurrentVariableType = savedType;
    label.SetPrnDC(nullptr);
    printer.reset();
    BarcodeLabel::TearDown();
  }

  // Picks the identifier in the GS1-128 wizard's list as a click would, and turns to its value.
  static void addIdentifier(QWidget& gs1, int appID, const QString& value) {
    auto* list = gs1.findChild<QListWidget*>(QStringLiteral("408"));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->data(Qt::UserRole).toInt() == appID)
        list->setCurrentRow(i);
    auto* next = static_cast<TWizzard&>(gs1).NextButton();
    auto* edit = gs1.findChild<QLineEdit*>(QStringLiteral("413"));
    ASSERT_NE(edit, nullptr);
    while (!edit->isVisible())
      QTest::mouseClick(next, Qt::LeftButton);
    edit->setText(value);
    QTest::mouseClick(next, Qt::LeftButton);
  }

  // Contents from a variable of the kind (its radio on the kinds' page), on the kind's first page.
  static void turnToKind(TBarcodeWizard& wizard, int kind) {
    for (const int radio : {317, kind}) {
      QTest::mouseClick(wizard.Control(radio), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
      QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    }
  }

  std::unique_ptr<LabelPrinter> printer;
  int savedType = kNoVariableType;
};

TEST_F(BarcodeWizardWindow, AGs1BarcodeBuiltThroughTheWindowPrintsAndReadsBack) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, QStringLiteral("A"));
  barcode->BarcodeData.Symbology = Symbologies::kGs1_128;
  QString typeName;
  ModalAnswer identifiers("TEanWizzard", [](QWidget& gs1) {
    const auto close = qScopeGuard([&gs1] {
      if (gs1.isVisible())
        static_cast<TWizzard&>(gs1).reject();
    });
    addIdentifier(gs1, kGtin, QStringLiteral("0950110153000"));
    QTest::mouseClick(gs1.findChild<QPushButton*>(QStringLiteral("402")), Qt::LeftButton);
    addIdentifier(gs1, kBatch, QStringLiteral("AB12"));
    QTest::mouseClick(static_cast<TWizzard&>(gs1).FinishButton(), Qt::LeftButton);
  });
  ModalAnswer answer("TBarcodeWizard", [&](QWidget& window) {
    auto& wizard = static_cast<TBarcodeWizard&>(window);
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    EXPECT_EQ(wizard.windowTitle(), ResourceText(TBarcodeWizardModel::kCaption));
    EXPECT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::GeneralPage);
    // The GS1 family takes its data from the GS1-128 wizard only: no fixed contents, no choice.
    for (const int id : {115, 325, 317})
      EXPECT_FALSE(wizard.Control(id)->isEnabled()) << id;
    typeName = qobject_cast<QLineEdit*>(wizard.Control(112))->text();
    ASSERT_TRUE(wizard.NextButton()->isEnabled());
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
  });
  EXPECT_EQ(WidgetLabelDialogs().BarcodeWizard(*barcode, false, false), LabelDialogs::kOk)
      << testing::PrintToString(reportedIds());
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(identifiers.Answered());
  EXPECT_FALSE(typeName.isEmpty());

  TVar* data = barcode->GetVariable();
  ASSERT_NE(data, nullptr);
  const TOperator* function = data->FindParentOperator();
  ASSERT_NE(function, nullptr);
  const auto* gs1 = dynamic_cast<const TEan128Operator*>(function);
  ASSERT_NE(gs1, nullptr);
  ASSERT_EQ(gs1->InputVars.GetItemsInContainer(), 2);
  // The human-readable text shows the function's text output under the symbol.
  TText* text = nullptr;
  for (TObject* object : label.GetObjects())
    if (object->GetVariable() == gs1->OutHuman)
      text = dynamic_cast<TText*>(object);
  ASSERT_NE(text, nullptr);
  EXPECT_GE(text->Rect.top, barcode->Rect.bottom);

  // A print run computes the function and prints both objects.
  TProdInfo job;
  job.Quantity = 1;
  ASSERT_TRUE(PrintJob(label, job)) << testing::PrintToString(reportedIds());
  EXPECT_EQ(gs1->OutHuman->CurrentValue.GetNarrow(), "(01)09501101530003(10)AB12");
  REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(symboldecoder::DecodeFile(PrintedPageFiles().value(0), QStringLiteral("zbarimg")),
            QStringLiteral("0109501101530003" "10AB12"));
}

// On the counter's advanced page the printer-element box shows what the model decides, with the
// counter caption of the language module; Cancel leaves the barcode as it was.
TEST_F(BarcodeWizardWindow, ThePrinterElementBoxFollowsTheModel) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, QStringLiteral("A1"));
  ModalAnswer answer("TBarcodeWizard", [](QWidget& window) {
    auto& wizard = static_cast<TBarcodeWizard&>(window);
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    for (const int id : {115, 325, 317})
      EXPECT_TRUE(wizard.Control(id)->isEnabled()) << id;
    turnToKind(wizard, 313);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::CounterAdvancedPage);
    const TVariablePageControls& c = wizard.Model().Controls;
    auto* box = qobject_cast<QAbstractButton*>(wizard.Control(1590));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(c.HWIncrementShown);
    EXPECT_EQ(box->isVisible(), c.HWIncrementShown);
    EXPECT_EQ(box->isEnabled(), c.HWIncrementEnabled);
    EXPECT_EQ(box->text(), ResourceText(c.HWIncrementCaption));
    EXPECT_FALSE(box->text().isEmpty());
    QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(WidgetLabelDialogs().BarcodeWizard(*barcode, false, false), LabelDialogs::kCancel);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(barcode->GetVariable(), nullptr);
}

// A Code 128 counter that the printer counts itself (box 1590 on the counter's advanced page): the
// printer gets the barcode once, with the count and the step, and draws it.
TEST_F(BarcodeWizardWindow, APrinterCountedCode128ReachesTheDriver) {
  TBarcode* barcode = addBarcode(Symbologies::kCode128, QStringLiteral("1"));
  ModalAnswer answer("TBarcodeWizard", [](QWidget& window) {
    auto& wizard = static_cast<TBarcodeWizard&>(window);
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    turnToKind(wizard, 313);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    ASSERT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::CounterAdvancedPage);
    auto* box = qobject_cast<QAbstractButton*>(wizard.Control(1590));
    ASSERT_TRUE(box && box->isVisible() && box->isEnabled());
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(4, box->height() / 2));
    ASSERT_TRUE(box->isChecked());
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
  });
  ASSERT_EQ(WidgetLabelDialogs().BarcodeWizard(*barcode, false, false), LabelDialogs::kOk)
      << testing::PrintToString(reportedIds());
  ASSERT_TRUE(answer.Answered());
  EXPECT_TRUE(barcode->bPrinterVariable);

  TProdInfo job;
  job.Quantity = 3;
  ASSERT_TRUE(PrintJob(label, job)) << testing::PrintToString(reportedIds());
  const QStringList lines = EscapeLogLines(LabelPrinterOutput());
  const auto only = [&lines](const char* pattern) {
    const QStringList found = lines.filter(QRegularExpression(QString::fromLatin1(pattern)));
    EXPECT_EQ(found.size(), 1) << pattern << "\n" << lines.join(QLatin1Char('\n')).toStdString();
    return found.value(0);
  };
  // One page the printer repeats three times, counting from 1 in steps of 1.
  EXPECT_TRUE(only("^6098 ").contains(QStringLiteral("copies 3")));
  EXPECT_TRUE(only("^6121 ").contains(QStringLiteral("value \"1\", prefix \"\", suffix \"\", step 1")));
  EXPECT_TRUE(only("^6095 ").contains(QStringLiteral("counter step 1")));
  EXPECT_TRUE(only("^6097 ").contains(QStringLiteral("symbology %1").arg(Symbologies::kCode128)));
  REQUIRE_TOOL("zbarimg");
  EXPECT_EQ(symboldecoder::DecodeFile(PrintedPageFiles().value(0), QStringLiteral("zbarimg")), QStringLiteral("1"));
}

// Define on page 0 opens the engine's dialog; a symbology of digits keeps the digits of the contents
// (1151), and from then on the contents edit takes only digits. On the clock page the note 1491
// says that the computer's clock has no format of digits only. Captions come from the language
// module, the type's from the wizard's own text.
TEST_F(BarcodeWizardWindow, DefineFromThePageFiltersTheContents) {
  InstallBarcodeDefineDialog();
  const auto uninstall = qScopeGuard([] { TLabelBarServer::SetDefineDialog({}); });
  TBarcode* barcode = addBarcode(Symbologies::kCode128, QStringLiteral("A1B2"));
  QString typed, note, noteText;
  bool noteShown = false;
  ModalAnswer define("BarcodeDefineDialog", [](QWidget& dialog) {
    auto& symbologies = static_cast<BarcodeDefineDialog&>(dialog).Symbologies();
    symbologies.setCurrentIndex(symbologies.findData(kEan13));
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  ModalAnswer answer("TBarcodeWizard", [&](QWidget& window) {
    auto& wizard = static_cast<TBarcodeWizard&>(window);
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    QWidget* page = wizard.Control(115)->parentWidget();
    const auto caption = [page](int id) {
      auto* label = static_cast<QFormLayout*>(page->layout())->labelForField(page->findChild<QWidget*>(QString::number(id)));
      return label ? static_cast<QLabel*>(label)->text() : QString();
    };
    const TemplateTexts general(ResourceModule, wizard.Model().GetPageTemplate(TVariableObjectWizard::GeneralPage));
    EXPECT_EQ(caption(115), general.Item(115));
    EXPECT_EQ(caption(112), ResourceText(97100));
    EXPECT_EQ(qobject_cast<QAbstractButton*>(wizard.Control(317))->text(), general.Item(317));
    for (const QString& text : {caption(115), caption(112)})
      EXPECT_FALSE(text.isEmpty());

    QTest::mouseClick(wizard.Control(110), Qt::LeftButton);
    auto* contents = qobject_cast<TUnicodeVoraEdit*>(wizard.Control(115));
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->GetText(), QStringLiteral("12"));
    contents->setFocus();
    contents->moveCursor(QTextCursor::End);
    QTest::keyClicks(contents, QStringLiteral("3X4"));
    typed = contents->GetText();

    turnToKind(wizard, 305);
    EXPECT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::DateTimePage);
    auto* shownNote = qobject_cast<QLabel*>(wizard.Control(1491));
    ASSERT_NE(shownNote, nullptr);
    noteShown = shownNote->isVisible();
    noteText = TemplateTexts(ResourceModule, wizard.Model().GetPageTemplate(TVariableObjectWizard::DateTimePage)).Item(1491);
    note = shownNote->text();
    QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
  });
  EXPECT_EQ(WidgetLabelDialogs().BarcodeWizard(*barcode, false, false), LabelDialogs::kCancel);
  ASSERT_TRUE(answer.Answered());
  EXPECT_TRUE(define.Answered());
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TBarcodeWizardModel::kContentsCut});
  EXPECT_EQ(typed, QStringLiteral("1234"));
  EXPECT_TRUE(noteShown);
  EXPECT_EQ(note, noteText);
  EXPECT_FALSE(note.isEmpty());
  // Cancel leaves the barcode's own symbology.
  EXPECT_EQ(barcode->BarcodeData.Symbology, Symbologies::kCode128);
}

// Define to a symbology of the same characters but longer values: the contents edit takes the new
// length at once, so that every digit typed stays and Finish keeps the contents.
TEST_F(BarcodeWizardWindow, DefineToALongerSymbologyOfTheSameCharactersTakesItsLength) {
  InstallBarcodeDefineDialog();
  const auto uninstall = qScopeGuard([] { TLabelBarServer::SetDefineDialog({}); });
  TBarcode* barcode = addBarcode(kEan13, QStringLiteral("590123412345"));
  ModalAnswer define("BarcodeDefineDialog", [](QWidget& dialog) {
    auto& symbologies = static_cast<BarcodeDefineDialog&>(dialog).Symbologies();
    symbologies.setCurrentIndex(symbologies.findData(kGs1DataBar));
    QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
  });
  QString typed;
  ModalAnswer answer("TBarcodeWizard", [&typed](QWidget& window) {
    auto& wizard = static_cast<TBarcodeWizard&>(window);
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    QTest::mouseClick(wizard.Control(110), Qt::LeftButton);
    auto* contents = qobject_cast<TUnicodeVoraEdit*>(wizard.Control(115));
    ASSERT_NE(contents, nullptr);
    contents->setFocus();
    contents->selectAll();
    QTest::keyClicks(contents, QStringLiteral("0950110153000"));
    typed = contents->GetText();
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
  });
  EXPECT_EQ(WidgetLabelDialogs().BarcodeWizard(*barcode, false, false), LabelDialogs::kOk)
      << testing::PrintToString(reportedIds());
  ASSERT_TRUE(answer.Answered());
  ASSERT_TRUE(define.Answered());
  EXPECT_EQ(typed, QStringLiteral("0950110153000"));
  EXPECT_EQ(barcode->BarcodeData.Symbology, kGs1DataBar);
  EXPECT_EQ(barcode->Contents.GetWide(), QStringLiteral("0950110153000"));
}

}  // namespace
