// The text wizard's window (TTextWizard) under the offscreen platform, opened through the label
// dialogs the program installs (WidgetLabelDialogs::TextWizard): driven with the mouse to a
// counter on a text in a printer font, which the virtual label printer then prints as 1, 2 and 3;
// each page shows and enables its controls as the page says; the headings come from the language
// module and the page it shows is drawn.
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "wizards/ui/TTextWizard.h"

#include "core/ResourceModule.h"
#include "dialogs/ui/TVoraEdit.h"
#include "label/LabelDialogs.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelPrinter.h"
#include "support/ModalAnswer.h"
#include "text/TText.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "wizards/CurrentVariableType.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class TextWizardWindow : public ::testing::Test, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    savedFormats.swap(GlobFormats);
    ASSERT_TRUE(LoadGlobFormats(QStringLiteral(TANDREL_SOURCE_DIR "/data/system/FORMATS.DEF")));
    label.UpdateFormats();
    printer = BindLabelPrinter(label);
    label.GetSupervisor().ReadPrnClock(printer->dc());
    label.SetLabelsOnPage(1, 1);
    label.GetSettings().LabelSizeX = 4000;
    label.GetSettings().LabelSizeY = 3000;
    text = new TText(&label, label.IncObjectCount(), 500, 500);
    text->LogFont.SetFaceName(QStringLiteral("TT Sans"));
    text->Name = "Serial";
    savedType = CurrentVariableType;
    CurrentVariableType = kNoVariableType;
  }
  void TearDown() override {
    CurrentVariableType = savedType;
    label.SetPrnDC(nullptr);
    savedFormats.swap(GlobFormats);
    FreeResourceModule();
  }

  static void click(TTextWizard& wizard, int id) {
    auto* button = qobject_cast<QAbstractButton*>(wizard.Control(id));
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isVisible() && button->isEnabled()) << id;
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(4, button->height() / 2));
  }
  static bool shown(TTextWizard& wizard, int id) {
    QWidget* control = wizard.Control(id);
    return control && control->isVisible() && control->isEnabled();
  }

  bool print(int quantity) {
    TProdInfo job;
    job.Quantity = quantity;
    return PrintJob(label, job);
  }

  TLabel label;
  std::unique_ptr<LabelPrinter> printer;
  TText* text = nullptr;
  TFormats savedFormats;
  int savedType = kNoVariableType;
};

TEST_F(TextWizardWindow, DrivenToACounterThePrinterPrintsItLabelByLabel) {
  WidgetLabelDialogs dialogs;
  std::unique_ptr<TText> owned(text);
  QString counterHeading;
  QImage counterPage;
  ModalAnswer answer("TTextWizard", [&](QWidget& window) {
    auto& wizard = static_cast<TTextWizard&>(window);
    // A failed check leaves the answer early: the wizard still closes.
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    // Page 0: fixed contents stop Next; contents from a variable open it.
    EXPECT_TRUE(shown(wizard, 115));
    EXPECT_FALSE(wizard.NextButton()->isEnabled());
    EXPECT_TRUE(wizard.FinishButton()->isEnabled());
    click(wizard, 317);
    EXPECT_FALSE(wizard.Control(115)->isEnabled()) << "the contents come from the variable";
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::VarsPage);
    click(wizard, 313);
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::CounterPage);
    counterHeading = wizard.TitleLabel()->text();
    EXPECT_FALSE(wizard.Control(303)->isEnabled()) << "no question at print time";
    auto* start = qobject_cast<QLineEdit*>(wizard.Control(314));
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    auto* preview = qobject_cast<QLineEdit*>(wizard.Control(326));
    EXPECT_EQ(preview->text(), QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10"));
    counterPage = wizard.TitleLabel()->grab().toImage();
    QTest::mouseClick(wizard.NextButton(), Qt::LeftButton);
    EXPECT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::CounterAdvancedPage);
    EXPECT_TRUE(shown(wizard, 308));
    EXPECT_FALSE(wizard.Control(336)->isEnabled()) << "roll over is off";
    EXPECT_TRUE(wizard.Control(1590)->isVisible());
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
  });
  bool fontChanged = true;
  const int result = dialogs.TextWizard(*text, false, fontChanged);
  ASSERT_TRUE(answer.Answered());
  ASSERT_EQ(result, LabelDialogs::kOk) << testing::PrintToString(reportedIds());
  EXPECT_FALSE(fontChanged);
  EXPECT_EQ(counterHeading, ResourceText(1488));
  // The heading is drawn: its grabbed pixels are not all of the background's colour.
  ASSERT_FALSE(counterPage.isNull());
  int inked = 0;
  for (int y = 0; y < counterPage.height(); ++y)
    for (int x = 0; x < counterPage.width(); ++x)
      inked += counterPage.pixel(x, y) != counterPage.pixel(0, 0);
  EXPECT_GT(inked, 0);

  auto* counter = dynamic_cast<TPromptVar*>(text->GetVariable());
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->IncrementType, 1);
  label.AttachObject(owned.release());
  text->GetLimits();
  text->SetupSizes(false);
  text->Update();
  ASSERT_TRUE(text->bPrinterFont);

  ASSERT_TRUE(print(3));
  QStringList values;
  const QString home = LabelPrinterOutput();
  for (const QString& line : EscapeLogLines(home).filter(QRegularExpression(QStringLiteral("^6115\\b")))) {
    const qsizetype quote = line.lastIndexOf(QLatin1Char('"'), line.size() - 2);
    values.push_back(line.mid(quote + 1, line.size() - quote - 2));
  }
  EXPECT_EQ(values, (QStringList{"1", "2", "3"}));
}

// Started for a date, the wizard opens on the clock's page with the date's controls; the printer's
// clock offers no date format here, so its box is grey and says why.
TEST_F(TextWizardWindow, TheDatePageFollowsThePrintersClock) {
  std::unique_ptr<TText> owned(text);
  CurrentVariableType = 3;
  ModalAnswer answer("TTextWizard", [this](QWidget& window) {
    auto& wizard = static_cast<TTextWizard&>(window);
    // A failed check leaves the answer early: the wizard still closes.
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    EXPECT_EQ(wizard.CurrentPageShown(), TVariableObjectWizard::DateTimePage);
    EXPECT_EQ(wizard.TitleLabel()->text(), ResourceText(TVariableObjectWizard::kDateHeading));
    for (const int id : {316, 322, 331, 332})
      EXPECT_TRUE(shown(wizard, id)) << id;
    for (const int id : {1485, 1600, 1601, 1602})
      EXPECT_FALSE(wizard.Control(id)->isVisible()) << id;
    auto* printerClock = qobject_cast<QAbstractButton*>(wizard.Control(1590));
    ASSERT_TRUE(printerClock && printerClock->isVisible()) << "a text in a printer font on a printer with a clock";
    EXPECT_EQ(printerClock->text(), ResourceText(TVariableObjectWizard::kPrinterClockCaption));
    // The printer's clock has no date form: the box is grey and says why, where Finish refused it.
    EXPECT_FALSE(printerClock->isEnabled());
    EXPECT_EQ(printerClock->toolTip(), ResourceText(TVariableObjectWizard::kPrinterClockHasNoDate));
    QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
  });
  text->Contents = TVoraContents(QStringLiteral("1"));
  text->GetLimits();
  text->SetupSizes(false);
  text->Update();
  ASSERT_TRUE(text->bPrinterFont);
  bool fontChanged = false;
  EXPECT_EQ(WidgetLabelDialogs().TextWizard(*text, true, fontChanged), LabelDialogs::kCancel);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(text->GetVariable(), nullptr);
}

TEST_F(TextWizardWindow, CancelLeavesTheTextAsItWas) {
  std::unique_ptr<TText> owned(text);
  text->Contents = TVoraContents(QStringLiteral("keep"));
  ModalAnswer answer("TTextWizard", [](QWidget& window) {
    auto& wizard = static_cast<TTextWizard&>(window);
    // A failed check leaves the answer early: the wizard still closes.
    const auto close = qScopeGuard([&wizard] {
      if (wizard.isVisible())
        wizard.reject();
    });
    auto* contents = qobject_cast<TUnicodeVoraEdit*>(wizard.Control(115));
    ASSERT_NE(contents, nullptr);
    EXPECT_EQ(contents->GetText(), QStringLiteral("keep"));
    contents->SetText(QStringLiteral("changed"));
    QTest::mouseClick(wizard.CancelButton(), Qt::LeftButton);
  });
  WidgetLabelDialogs dialogs;
  bool fontChanged = true;
  EXPECT_EQ(dialogs.TextWizard(*text, false, fontChanged), LabelDialogs::kCancel);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("keep"));
  EXPECT_EQ(text->GetVariable(), nullptr);
}

}  // namespace
