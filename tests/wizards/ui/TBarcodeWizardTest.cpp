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
#include "support/BarcodeLabel.h"
#include "support/LabelPrinter.h"
#include "support/ModalAnswer.h"
#include "support/SymbolDecoder.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "wizards/CurrentVariableType.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The GS1 table's rows of the identifiers (01) and (10).
constexpr int kGtin = 2, kBatch = 4;

class BarcodeWizardWindow : public BarcodeLabel {
protected:
  void SetUp() override {
    BarcodeLabel::SetUp();
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    label.UpdateFormats();
    InitAppIDList(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/APPI.DEF"), "ENG");
    printer = BindLabelPrinter(label, {{"Printer/ResolutionX", "300"}, {"Printer/ResolutionY", "300"}});
    label.GetSupervisor().ReadPrnClock(printer->dc());
    savedType = CurrentVariableType;
    CurrentVariableType = kNoVariableType;
  }
  void TearDown() override {
    CurrentVariableType = savedType;
    label.SetPrnDC(nullptr);
    printer.reset();
    savedFormats.swap(GlobFormats);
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

  std::unique_ptr<LabelPrinter> printer;
  TFormats savedFormats;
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

  // The objects take the function's values, as a print run gives them, and the printer prints them.
  ASSERT_EQ(const_cast<TEan128Operator*>(gs1)->F(), 0);
  EXPECT_EQ(gs1->OutHuman->CurrentValue.GetNarrow(), "(01)09501101530003(10)AB12");
  ASSERT_TRUE(barcode->SetCurrentValue(gs1->OutGen->CurrentValue, -1, -1));
  ASSERT_TRUE(text->SetCurrentValue(gs1->OutHuman->CurrentValue, -1, -1));
  ASSERT_EQ(printer->printPage(label), 0);
  if (!symboldecoder::HaveTool("zbarimg"))
    GTEST_SKIP();
  EXPECT_EQ(symboldecoder::DecodeFile(printer->driver().pageFiles().last(), QStringLiteral("zbarimg")),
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
    QTest::mouseClick(wizard.Control(317), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    QTest::mouseClick(wizard.Control(313), Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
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

}  // namespace
