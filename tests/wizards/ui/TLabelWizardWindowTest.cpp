// The label set-up wizard's window (TLabelWizardWindow) under the offscreen platform, on a label of a
// virtual label printer and the real stock manager with its SQLite file: the page steps and Finish,
// a stock applied when its page is left, the label preview's two places, a locked label, the
// show-mode preference, a refused Finish that leaves the label untouched, and a label set up on a
// stock that prints at the stock's size.
#include "wizards/ui/TLabelWizardWindow.h"

#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "dialogs/ui/LabelButtons.h"
#include "dialogs/ui/WidgetLabelDialogs.h"
#include "objects/TGraphics.h"
#include "outside/servers/StockManagerServer.h"
#include "printing/APXPrintOut.h"
#include "support/LabelPrinter.h"
#include "support/LabelRecordStreams.h"
#include "support/ModalAnswer.h"
#include "support/ObjectFixture.h"
#include "support/StockDatabaseSandbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using namespace labelsetup;

constexpr const char* kThermalPrinter = "Tandrel Thermal 203";

const QString kRollData = StockDatabaseSandbox::ThermalRoll();

class LabelWizardWindow : public ObjectFixture, protected StockDatabaseSandbox {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    enterStockSandbox();
    saveStock("Rolls", "Roll 60", kRollData);
    saveStock("Rolls", "Pictured",
              QString(kRollData).replace("StockFlags=0", "StockFlags=8") + QStringLiteral("HasBgPic=1\r\nShouldEmbedd=1\r\n"),
              RedPicture());
    printer = BindLabelPrinter(label);
    label.GetPrinter().SetVoraPrinter(QString::fromLatin1(kThermalPrinter));
    label.ChangePrinter(false, false, true);
    label.GetSettings().LabelDimensions = TUnit::Cm;
    label.GetSettings().SetUnits(&label);
  }
  void TearDown() override {
    window.reset();
    printer.reset();
    leaveStockSandbox();
    ObjectFixture::TearDown();
  }
  // The wizard shown on the label, for a new label when asked.
  TLabelWizardWindow& open(bool newLabel = false) {
    window = std::make_unique<TLabelWizardWindow>(nullptr, label);
    window->Model().SetFirstSetup(newLabel);
    window->show();
    return *window;
  }
  // Clicks near the left edge, where a check box's box is.
  void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(std::min(8, button->width() / 2), button->height() / 2));
  }
  void next() { click(window->NextButton()); }
  // Chooses the entry of a combo box with the keyboard, as a user steps through it.
  void choose(int id, const QString& text) {
    auto* box = static_cast<QComboBox*>(window->Control(id));
    box->setFocus();
    for (int step = 0; step < box->count() && box->currentText() != text; ++step)
      QTest::keyClick(box, box->findText(text) > box->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentText(), text);
  }
  void chooseStock(const QString& name) {
    choose(kStockType, "Rolls");
    choose(kStockName, name);
  }
  // Types into a length edit and leaves it, as a user does.
  void type(int id, const QString& text) {
    auto* edit = static_cast<QLineEdit*>(window->Control(id));
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    window->FocusButton()->setFocus();
  }
  int page() const { return window->Model().GetCurrentPage(); }
  LabelRecordStreams record() {
    LabelRecordStreams streams;
    streams.write([this](TIO& io) { EXPECT_TRUE(label.Save(io)); });
    return streams;
  }

  std::unique_ptr<LabelPrinter> printer;
  std::unique_ptr<TLabelWizardWindow> window;
};

// Next stops on the label page and Prev on the printer page; Finish closes from the first page.
TEST_F(LabelWizardWindow, StepsBetweenTheEndsAndFinishesFromThePrinterPage) {
  open(true);
  EXPECT_EQ(window->windowTitle(), ResourceText(TLabelWizard::kCaption));
  EXPECT_FALSE(window->PrevButton()->isEnabled());
  for (int expected = 1; expected < TLabelWizard::kPageCount; ++expected) {
    next();
    EXPECT_EQ(page(), expected);
    EXPECT_EQ(window->CurrentPageShown(), expected);
  }
  EXPECT_FALSE(window->NextButton()->isEnabled());
  EXPECT_TRUE(window->PrevButton()->isEnabled());
  EXPECT_TRUE(window->FinishButton()->isEnabled());

  open(true);
  click(window->FinishButton());
  EXPECT_EQ(window->result(), TWizzardFlow::kResultOk) << ::testing::PrintToString(reportedIds());
  EXPECT_FALSE(window->isVisible());
  // The new label took the printer's page.
  EXPECT_GT(label.GetSettings().LabelSizeX, 0);
  EXPECT_EQ(label.GetPrinter().GetSetup().GetDeviceName(), QString::fromLatin1(kThermalPrinter));
}

// The labels across and down step with the arrows beside their edits, within 1 and 1000, and each
// step reaches the set-up at once.
TEST_F(LabelWizardWindow, TheArrowsStepTheLabelsAcrossAndDown) {
  open();
  while (page() != TBaseLabelDlg::kLayoutPage)
    next();
  for (const int id : {kAcross, kDown}) {
    SCOPED_TRACE(id);
    auto* edit = qobject_cast<QLineEdit*>(window->Control(id));
    auto* up = window->findChild<QToolButton*>(QStringLiteral("%1Up").arg(id));
    auto* down = window->findChild<QToolButton*>(QStringLiteral("%1Down").arg(id));
    ASSERT_TRUE(edit && up && down);
    ASSERT_TRUE(up->isVisible() && down->isVisible());
    EXPECT_EQ(edit->text(), QStringLiteral("1"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("1")) << "below the fewest";
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("3"));
    QTest::mouseClick(down, Qt::LeftButton);
    EXPECT_EQ(edit->text(), QStringLiteral("2"));
  }
  EXPECT_EQ(window->Model().Xfer().Across, 2);
  EXPECT_EQ(window->Model().Xfer().Down, 2);
}

// The label preview shows on the stock page in its marker's place and on the label page in its
// own, drawing the set-up's picture there; on the other pages it is hidden.
TEST_F(LabelWizardWindow, ThePreviewShowsAtItsMarkerAndInItsOwnPlace) {
  open();
  auto* preview = static_cast<TLabelButton*>(window->Control(kLabelButton));
  QWidget* marker = window->Control(TLabelWizard::kPreviewMarker);
  for (int shown = 0; shown < TLabelWizard::kPageCount; ++shown) {
    SCOPED_TRACE(shown);
    const bool expected = shown == TBaseLabelDlg::kStockPage || shown == TBaseLabelDlg::kLabelPage;
    EXPECT_EQ(preview->isVisible(), expected);
    EXPECT_FALSE(marker->isVisible());
    if (shown == TBaseLabelDlg::kStockPage) {
      EXPECT_EQ(preview->parentWidget(), marker->parentWidget());
      EXPECT_EQ(preview->geometry(), marker->geometry());
    }
    if (expected) {
      // The window shows the set-up's picture whole where the button stands.
      const QImage grabbed = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
      const QImage shown = grabbed.copy(QRect(preview->mapTo(window.get(), QPoint(0, 0)), preview->size()));
      EXPECT_EQ(shown, window->Model().PreviewImage().convertToFormat(QImage::Format_RGB32));
    }
    if (shown + 1 < TLabelWizard::kPageCount)
      next();
  }
  EXPECT_NE(preview->parentWidget(), marker->parentWidget());
}

// A chosen stock the manager cannot hand over keeps the user on the stock page, whichever way it was
// left, with the focus on the type list and the page history as it was; nothing is left in the
// temporary folder.
class FailingStock : public LabelWizardWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(FailingStock, KeepsTheStockPage) {
  const bool back = GetParam();
  open();
  next();
  chooseStock("Roll 60");
  {
    StockManagerServer server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.SaveStocks({}, true));
  }
  click(back ? window->PrevButton() : window->NextButton());
  EXPECT_EQ(page(), TBaseLabelDlg::kStockPage);
  EXPECT_EQ(window->CurrentPageShown(), TBaseLabelDlg::kStockPage);
  EXPECT_EQ(reportedIds(), std::vector<qint32>{StockManagerServer::kErrorNoSuchStock});
  EXPECT_EQ(window->focusWidget(), window->Control(kStockType));
  EXPECT_EQ(window->Model().GetHistory(), std::vector<int>{TBaseLabelDlg::kPrinterPage});
  EXPECT_TRUE(QDir(tempPath()).isEmpty());
  click(window->PrevButton());
  EXPECT_EQ(page(), TBaseLabelDlg::kPrinterPage);
}

INSTANTIATE_TEST_SUITE_P(Steps, FailingStock, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "Prev" : "Next"); });

// A locked label shows every page with its editing controls disabled, the focus kept by the frame.
TEST_F(LabelWizardWindow, ALockedLabelDisablesEveryPage) {
  label.GetSettings().bDesignLocked = true;
  open();
  for (int shown = 0; shown < TLabelWizard::kPageCount; ++shown) {
    SCOPED_TRACE(shown);
    for (int id : {kDefaultPrinter, kPrinterSetup, kPrinterList, kPortrait, kStockType, kStockName, kLinked,
                   kPaperList, kPageWidth, kAcross, kGapX, kLeftMargin, kLabelWidth, kRadiusX, kUnitButton})
      EXPECT_FALSE(window->Control(id)->isEnabled()) << id;
    EXPECT_EQ(window->focusWidget(), window->FocusButton());
    next();
  }
}

struct ShowModeCase {
  const char* name;
  bool newLabel;
  std::uint32_t bit;
  std::uint32_t otherBit;
};

class ShowMode : public LabelWizardWindow, public ::testing::WithParamInterface<ShowModeCase> {};

// The box is hidden in the frame; its handler sets the bit of the label's kind alone, and for a new
// label the set-up-wizard flag with it.
TEST_P(ShowMode, ChangesTheBitOfTheLabelsKind) {
  const ShowModeCase& c = GetParam();
  const std::uint32_t usage = DeskTop.nWizardUsage;
  const bool flag = DeskTop.bLabelSetupWizard;
  DeskTop.nWizardUsage = 0;
  DeskTop.bLabelSetupWizard = false;
  open(c.newLabel);
  EXPECT_FALSE(window->ShowModeBox()->isVisible());
  next();  // the set-up forgets the first set-up on leaving the printer page; the wizard does not
  window->Model().CBShowModeClicked(false);
  EXPECT_EQ(DeskTop.nWizardUsage, c.bit);
  EXPECT_EQ(DeskTop.bLabelSetupWizard, c.newLabel);
  DeskTop.nWizardUsage = c.bit | c.otherBit;
  window->Model().CBShowModeClicked(true);
  EXPECT_EQ(DeskTop.nWizardUsage, c.otherBit);
  EXPECT_FALSE(DeskTop.bLabelSetupWizard);
  DeskTop.nWizardUsage = usage;
  DeskTop.bLabelSetupWizard = flag;
}

INSTANTIATE_TEST_SUITE_P(Labels, ShowMode,
                         ::testing::Values(ShowModeCase{"NewLabel", true, TLabelWizard::kNewLabelUsageBit,
                                                        TLabelWizard::kExistingLabelUsageBit},
                                           ShowModeCase{"ExistingLabel", false, TLabelWizard::kExistingLabelUsageBit,
                                                        TLabelWizard::kNewLabelUsageBit}),
                         [](const auto& info) { return std::string(info.param.name); });

// The label's set-up command opens the window through the installed dialogs, with the stock caption
// for a stock; Finish there completes the set-up on the label.
TEST_F(LabelWizardWindow, TheSetupCommandOpensItForAStock) {
  label.SetStock();
  WidgetLabelDialogs dialogs;
  InstallLabelDialogs(&dialogs);
  QString title;
  ModalAnswer answer("TLabelWizard", [&title](QWidget& shown) {
    auto& wizard = static_cast<TLabelWizardWindow&>(shown);
    title = wizard.windowTitle();
    QTest::mouseClick(wizard.FinishButton(), Qt::LeftButton);
  });
  label.Setup(false);
  InstallLabelDialogs(nullptr);
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(title, ResourceText(TLabelWizard::kStockCaption));
  EXPECT_FALSE(label.IsFirstSetup());
  EXPECT_TRUE(label.IsDirty());
}

// A stock with a background picture applied, a Finish refused by a check, then Cancel: the label's
// record is as it was, background picture included.
TEST_F(LabelWizardWindow, ARefusedFinishThenCancelLeavesTheLabelAsItWas) {
  label.SetNewLabel(false);
  const QByteArray before = record().all();
  open();
  next();
  chooseStock("Pictured");
  for (int step = 1; step < TLabelWizard::kPageCount; ++step)
    next();
  ASSERT_EQ(page(), TBaseLabelDlg::kLabelPage);
  ASSERT_NE(window->Model().StockBackground().Picture, nullptr);
  type(kLabelWidth, "0");
  click(window->FinishButton());
  EXPECT_EQ(reportedIds(), std::vector<qint32>{TBaseLabelDlg::kNoLabelSize});
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(label.GetBgPictureObject(), nullptr);
  click(window->CancelButton());
  EXPECT_EQ(window->result(), TWizzardFlow::kResultCancel);
  EXPECT_EQ(record().all(), before);
}

// A new label finished on the stock page of a linked stock takes the stock's sizes and picture,
// stays linked, and prints on the virtual printer at the stock's page size.
TEST_F(LabelWizardWindow, ALabelSetUpOnAStockPrintsAtItsSize) {
  open(true);
  next();
  chooseStock("Pictured");
  click(static_cast<QAbstractButton*>(window->Control(kLinked)));
  click(window->FinishButton());
  ASSERT_EQ(window->result(), TWizzardFlow::kResultOk) << ::testing::PrintToString(reportedIds());
  const TLabelSettings& s = label.GetSettings();
  EXPECT_TRUE(s.bLinkedToStock);
  EXPECT_EQ(s.StockName, "Pictured");
  EXPECT_EQ(s.LabelSizeX, 6000);
  EXPECT_EQ(s.LabelSizeY, 4000);
  ASSERT_TRUE(label.HasBgPicture());
  const auto* picture = dynamic_cast<const TGraphics*>(label.GetBgPictureObject());
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->PixelSize, TSize(12, 8));
  EXPECT_TRUE(QDir(tempPath()).isEmpty());

  TProdInfo job;
  job.Quantity = 1;
  TVoraBasePrinter& base = *label.GetSupervisor().GetPrinter();
  APXPrintOut printout(label, base, job, PrintAutomatic, QStringLiteral("job"));
  ASSERT_TRUE(base.Print(nullptr, printout, false, [](const TPrintSetup& setup) -> std::unique_ptr<TPrintDC> {
    return std::make_unique<TVoraPrintDC>(setup);
  }));
  const QString output = LabelPrinterOutput();
  const QStringList pages = EscapeLogLines(output).filter(QRegularExpression(QStringLiteral("^StartPage")));
  ASSERT_FALSE(pages.isEmpty());
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("\\((\\d+) x (\\d+) dots\\)")).match(pages.last());
  ASSERT_TRUE(size.hasMatch()) << pages.last().toStdString();
  // 100 x 80 mm at 203 dots an inch.
  EXPECT_NEAR(size.captured(1).toInt(), 100 / 25.4 * 203, 1.0);
  EXPECT_NEAR(size.captured(2).toInt(), 80 / 25.4 * 203, 1.0);
}

}  // namespace
