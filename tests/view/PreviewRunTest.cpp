// The client's interactive preview run (voraClient::Simulate) on a real design view under Qt's
// offscreen platform: the pages it shows (grabbed pixels), the step dialog's numbers, moving back
// and forward through the page history, the label's forms, how a run ends and what it puts back.
// The step dialog is scripted: it records each page and answers from a list. The view's side of
// the run is voraViewPrintSide.cpp.
#include "printing/voraClient.h"

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "objects/TRectangle.h"
#include "platform/TXOwl.h"
#include "printing/TProduction.h"
#include "printing/TSimulateStep.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelPrinter.h"
#include "support/ViewWindows.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"
#include "view/voraView.h"

#include <QImage>
#include <algorithm>

#include <gtest/gtest.h>

#include <deque>
#include <vector>

namespace {

class PreviewApplication : public voraAppServices {
public:
  voraDocManager* GetDocManager() override { return nullptr; }
  int GetBusyCount() const override { return 0; }
  bool IsCommandProcessingEnabled() const override { return true; }
  void CheckSelect() override {}
};

// What a step dialog was shown: its numbers, the label's form, the counter's value on the page's
// first position and which of the four positions show the box.
struct ShownPage {
  int last = 0;
  int before = 0;
  int perPage = 0;
  int form = 0;
  QByteArray counter;
  std::vector<bool> boxes;
  bool operator==(const ShownPage&) const = default;
};

class ScriptedSteps : public ISimulateDialog {
public:
  explicit ScriptedSteps(std::function<ShownPage(const TSimulateStep&)> look) : look(std::move(look)) {}
  int Execute(HWND, const TSimulateStep& step, bool&, TRect& place) override {
    places.push_back(place);
    shown.push_back(look(step));
    if (answers.empty())
      return TSimulateStep::kCancel;
    const int answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::function<ShownPage(const TSimulateStep&)> look;
  std::deque<int> answers;
  std::vector<ShownPage> shown;
  std::vector<TRect> places;
};

// Labels of 40 x 30 mm, 4 across on a sheet with 5 mm gaps, a box on each and a counter from 001
// counting each label; the view shows the whole page.
class PreviewRun : public ::testing::Test, protected ErrorServerSandbox {
protected:
  static constexpr TLRect kBox{1000, 1000, 3000, 2000};

  void SetUp() override {
    InstallAppServices(&application);
    TLabelSettings& s = label().GetSettings();
    s.bSheetLayout = true;
    s.PhysPageSizeX = s.PageSizeX = s.PaperSizeX = 21000;
    s.PhysPageSizeY = s.PageSizeY = s.PaperSizeY = 29700;
    s.LabelOffsetX = s.LabelOffsetY = 500;
    s.LabelSizeX = 4000;
    s.LabelSizeY = 3000;
    s.GapX = s.GapY = 500;
    s.WebX = 4;
    s.WebY = 1;
    label().AttachObject(new TRectangle(&label(), label().IncObjectCount(), kBox.left, kBox.top, kBox.Width(),
                                        kBox.Height(), false, false, false));
    digits.bCanIncrement = true;
    digits.CharSet = CharacterSet::None();
    for (char c = '0'; c <= '9'; ++c)
      digits.CharSet.Add(c);
    counter = static_cast<TPromptVar*>(label().GetVariables().CreatePrompted("Serial"));
    counter->UseCount = 1;
    counter->Format = &digits;
    counter->DefaultType = TPromptVar::kFixedDefault;
    counter->DefaultValue = TVoraContents("001");
    counter->CurrentValue = TVoraContents("001");
    counter->IncrementType = 1;
    counter->Count = 1;
    counter->Length = 3;
    auto* shown = new TObject(&label(), label().IncObjectCount());
    shown->LinkVariable(counter);
    label().AttachObject(shown);
    view.GetViewData().SetChild(&child);
    view.resize(900, 400);
    view.show();
    ASSERT_TRUE(view.EvCommand(voraView::CmZoomToPageId));
    SetSimulateDialog(&steps);
  }
  void TearDown() override {
    SetSimulateDialog(nullptr);
    InstallAppServices(nullptr);
  }

  TLabel& label() { return *document.GetLabel(); }
  QRect boxAt(int column) {
    const TLabelSettings& s = label().GetSettings();
    const int x = column * (s.LabelSizeX + s.GapX);
    const TSize scrolled = view.GetScrollerSize();
    const TPoint topLeft = label().GetScreenXY().LPtoDP(TLPoint(x + kBox.left, kBox.top));
    const TPoint bottomRight = label().GetScreenXY().LPtoDP(TLPoint(x + kBox.right, kBox.bottom));
    return QRect(QPoint(topLeft.x - scrolled.cx, topLeft.y - scrolled.cy),
                 QPoint(bottomRight.x - scrolled.cx - 1, bottomRight.y - scrolled.cy - 1));
  }
  // The box's top and bottom edges carry ink at that position.
  bool boxShown(const QImage& image, int column) {
    const QRect box = boxAt(column);
    int ink = 0;
    for (const QRect& band : {QRect(box.left() - 2, box.top() - 2, box.width() + 4, 5),
                              QRect(box.left() - 2, box.bottom() - 2, box.width() + 4, 5)})
      ink += LabelPrinter::InkIn(image, band);
    return ink > box.width();
  }
  ShownPage look(const TSimulateStep& step) {
    ShownPage page{step.last, step.before, step.perPage, label().GetCurrentPage(), {}, {}};
    const QImage image = view.viewport()->grab().toImage();
    for (int column = 0; column < 4; ++column)
      page.boxes.push_back(boxShown(image, column));
    EXPECT_EQ(step.engine->PrepareElements(0), 0);
    page.counter = counter->CurrentValue.GetNarrow();
    return page;
  }
  // Runs the preview of quantity labels with the answers given; the error id it raised, 0 for none.
  int preview(int quantity, std::deque<int> answers) {
    steps.answers = std::move(answers);
    job.Quantity = quantity;
    try {
      client.Simulate(&view, &label(), job, PrintSimulationStep, true, false);
    } catch (const TXOwl& error) {
      return error.Code();
    }
    return 0;
  }
  static std::vector<bool> first(int n) {
    std::vector<bool> boxes(4, false);
    std::fill_n(boxes.begin(), n, true);
    return boxes;
  }

  PreviewApplication application;
  voraDocument document;
  ChildFrame child;
  voraView view{document};
  TFormat digits{1, TVoraContents("digits")};
  TPromptVar* counter = nullptr;
  TProdInfo job;
  voraClient client;
  ScriptedSteps steps{[this](const TSimulateStep& step) { return look(step); }};
};

constexpr int kNext = TSimulateStep::kNext;
constexpr int kPrevious = TSimulateStep::kPrevious;
constexpr int kCancel = TSimulateStep::kCancel;

// 10 labels at 4 a page: pages of 4, 4 and 2 labels at the first grid positions; the run ends after
// the third without raising, the view is back in its state and the counter as it was.
TEST_F(PreviewRun, ShowsTenLabelsOnPagesOfFourFourAndTwo) {
  EXPECT_EQ(preview(10, {kNext, kNext, kNext}), 0);
  const std::vector<ShownPage> expected = {
      {4, 0, 4, 1, "001", first(4)},
      {8, 4, 4, 1, "005", first(4)},
      {10, 8, 2, 1, "009", first(2)},
  };
  EXPECT_EQ(steps.shown, expected);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_EQ(counter->CurrentValue.GetNarrow(), "001") << "the variables as before the preview";
  EXPECT_EQ(label().GetCurrentPage(), 1);
}

// The first step dialog gets the view's window on the screen as its place: it opens in the view's
// bottom-right corner, not over the middle of the label it previews.
TEST_F(PreviewRun, TheFirstStepDialogTakesTheViewsCorner) {
  EXPECT_EQ(preview(4, {kNext}), 0);
  ASSERT_FALSE(steps.places.empty());
  const QPoint corner = view.mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(steps.places.front(), TRect(corner.x(), corner.y(), corner.x() + view.width(), corner.y() + view.height()));
}

// Previous on page 3 shows page 2 from the history; Next shows page 3 again with the same values,
// without stepping; a second Next prepares page 4. Cancel then stops the run with 6515.
TEST_F(PreviewRun, MovesThroughThePageHistoryWithoutSteppingAgain) {
  EXPECT_EQ(preview(16, {kNext, kNext, kPrevious, kNext, kNext, kCancel}), voraClient::kPrintAborted);
  const std::vector<ShownPage> expected = {
      {4, 0, 4, 1, "001", first(4)},  {8, 4, 4, 1, "005", first(4)},  {12, 8, 4, 1, "009", first(4)},
      {8, 4, 4, 1, "005", first(4)},  {12, 8, 4, 1, "009", first(4)}, {16, 12, 4, 1, "013", first(4)},
  };
  EXPECT_EQ(steps.shown, expected);
  EXPECT_EQ(job.SimulateAction, TSimulateStep::kActionOpen) << "Cancel decides nothing";
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
  EXPECT_EQ(counter->CurrentValue.GetNarrow(), "001");
}

// A label of two forms shows the same labels on its second form: the count does not advance.
TEST_F(PreviewRun, ShowsTheSameLabelsOnTheSecondForm) {
  label().GetSettings().nLabelParts = 2;
  EXPECT_EQ(preview(8, {kNext, kNext, kNext, kNext}), 0);
  ASSERT_EQ(steps.shown.size(), 4u);
  for (int page = 0; page < 2; ++page) {
    SCOPED_TRACE(page);
    const ShownPage& front = steps.shown[2 * page];
    const ShownPage& second = steps.shown[2 * page + 1];
    EXPECT_EQ(front.form, 1);
    EXPECT_EQ(second.form, 2);
    EXPECT_EQ((std::pair{second.last, second.before}), (std::pair{front.last, front.before}));
    EXPECT_EQ(second.counter, front.counter);
  }
  EXPECT_EQ(label().GetCurrentPage(), 1) << "the form shown before the preview";
}

// A page preparation that ends with no more data (-10) ends the run without an error; without a
// step dialog every page ends as on Cancel, and the preview is stopped.
TEST_F(PreviewRun, EndsQuietlyAtTheEndOfDataAndStopsWithoutADialog) {
  SetSimulateDialog(nullptr);
  EXPECT_EQ(preview(4, {}), voraClient::kPrintAborted);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);

  SetSimulateDialog(&steps);
  label().GetSettings().WebX = 1;
  // A value-list variable whose list is missing has no value after its first label.
  TVar* list = label().GetVariables().Create("Lot");
  list->InputType = InputOverloaded;
  list->UseCount = 1;
  list->Lifetime = 1;
  EXPECT_EQ(preview(10, {kNext, kNext}), 0);
  EXPECT_EQ(steps.shown.size(), 1u);
  EXPECT_EQ(view.GetState(), voraView::StateSelect);
}

// An automatic print of a preview type runs the preview; a preview that stops ends the print
// quietly and the label's print mode, which the options changed, is put back.
TEST_F(PreviewRun, AnAutomaticPreviewThatStopsPutsThePrintModeBack) {
  label().SetPrintMode(2);
  steps.answers = {kNext, kCancel};
  EXPECT_NO_THROW(client.AutoPrint(10, 0, 1, 1, nullptr, PrintSimulationStep, &document, "NormalPrinting=YES\r\n"));
  EXPECT_EQ(steps.shown.size(), 2u) << "the preview ran";
  EXPECT_EQ(label().GetPrintMode(), 2);
  EXPECT_EQ(counter->CurrentValue.GetNarrow(), "001");
}

}  // namespace
