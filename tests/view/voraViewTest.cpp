// The design view on Qt's offscreen platform: painting (also while a print job holds the
// application, and the page of a running simulation), the zoom commands and their enabler, the
// routing of commands to the frame's bars and the MDI client, the unit cycle, the printer's colours
// in the colour bar, closing and the window's sizes, scrolling (AreaScroller) and the frame and side
// bars the shell installs (ViewInstalls.cpp). Pixels come from the grabbed view.
#include "view/voraView.h"

#include "core/HelpUtilities.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "objects/TRectangle.h"
#include "platform/TColor.h"
#include "text/TOnScreenEdit.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "variables/TVars.h"
#include "outside/bars/ToolbarLibrary.h"
#include "platform/MessageBox.h"
#include "platform/TCommandEnabler.h"
#include "platform/TScroller.h"
#include "printing/TProduction.h"
#include "shell/TVoraBars.h"
#include "shell/ui/ViewSideBars.h"
#include "storage/voraAppServices.h"
#include "storage/voraDocManager.h"
#include "storage/voraDocument.h"
#include "support/ErrorServerSandbox.h"
#include "support/LabelPrinter.h"
#include "support/ViewWindows.h"
#include "support/QuietMainFrame.h"
#include "view/ViewToolbars.h"

#include <QImage>
#include <QPaintEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// An application that holds nothing but its busy counter, its command switch and its document
// manager, and counts the times its toolbox showed the select tool.
class ViewApplication : public voraAppServices {
public:
  voraDocManager* GetDocManager() override { return manager; }
  int GetBusyCount() const override { return busy; }
  bool IsCommandProcessingEnabled() const override { return commandsOn; }
  void CheckSelect() override { ++selectChecks; }

  voraDocManager* manager = nullptr;
  int busy = 0;
  bool commandsOn = true;
  int selectChecks = 0;
};

// The main frame as far as the view reaches it: its bars take the commands listed, and what the
// client was given is kept.
class RecordingFrame : public QuietMainFrame {
public:
  bool OfferCommand(int id) override {
    if (!barCommands.contains(id))
      return false;
    barsTook.push_back(id);
    return true;
  }
  void PostTextBarCommand(int id) override { posted.push_back(id); }
  void ClearCurrentView(voraView& view) override { cleared.push_back(&view); }
  void ClientCommand(int id) override { clientCommands.push_back(id); }
  void ClientCommandEnable(TCommandEnabler& enabler) override {
    clientEnablers.push_back(enabler.GetId());
    enabler.Enable(false);
  }

  QList<int> barCommands;
  std::vector<int> barsTook, posted, clientCommands, clientEnablers;
  std::vector<voraView*> cleared;
};

// The label: sheets of 40 x 30 mm labels, 4 across and 3 down with 5 mm gaps, and a box of
// 20 x 10 mm 10 mm in from the label's corner; the view shows the whole page.
class DesignView : public ::testing::Test, protected ErrorServerSandbox {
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
    s.WebY = 3;
    view.GetViewData().SetChild(&child);
    view.resize(600, 700);
    view.show();
    ASSERT_TRUE(view.EvCommand(voraView::CmZoomToPageId));
  }
  void TearDown() override {
    InstallMainFrame(nullptr);
    InstallToolbars(nullptr);
    InstallAppServices(nullptr);
  }

  // The side bars as the main window gives them to the design views.
  ViewSideBars sideBars{VoraBars};

  TLabel& label() { return *document.GetLabel(); }
  TRectangle* addBox() {
    auto* box = new TRectangle(&label(), label().IncObjectCount(), kBox.left, kBox.top, kBox.Width(), kBox.Height(),
                               false, false, false);
    label().AttachObject(box);
    return box;
  }

  // The client rectangle of the box at a label position (column and row of the page).
  QRect boxAt(int column, int row) {
    const TLabelSettings& s = label().GetSettings();
    const TLPoint origin(column * (s.LabelSizeX + s.GapX), row * (s.LabelSizeY + s.GapY));
    const TSize scrolled = view.GetScrollerSize();
    const TPoint topLeft = label().GetScreenXY().LPtoDP(TLPoint(origin.x + kBox.left, origin.y + kBox.top));
    const TPoint bottomRight = label().GetScreenXY().LPtoDP(TLPoint(origin.x + kBox.right, origin.y + kBox.bottom));
    return QRect(QPoint(topLeft.x - scrolled.cx, topLeft.y - scrolled.cy),
                 QPoint(bottomRight.x - scrolled.cx - 1, bottomRight.y - scrolled.cy - 1));
  }
  QImage grab() { return view.viewport()->grab().toImage(); }
  // What the screen shows of the view: its pixels as painted and moved since, not painted anew.
  QImage onScreen() {
    QWidget& surface = *view.viewport();
    const QPoint corner = surface.mapTo(surface.window(), QPoint());
    return surface.screen()
        ->grabWindow(surface.window()->winId(), corner.x(), corner.y(), surface.width(), surface.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  }
  QImage paintedAnew() { return grab().convertToFormat(QImage::Format_RGB32); }
  // The label zoomed in on its first box, the view the child of a window as in the program.
  void zoomInOnTheBox() {
    view.setParent(&host);
    host.resize(800, 900);
    view.setGeometry(0, 0, 600, 700);
    host.show();
    view.show();
    addBox();
    view.EvCommand(voraView::CmZoomToLabelId);
    for (int i = 0; i < 5; ++i)
      view.EvCommand(voraView::CmZoomInId);
    QApplication::processEvents();
  }
  // A simulation of pages of perPage labels, skip of them left empty, shown in the view.
  void startPreview(int skip, int perPage) {
    view.SetProduction(nullptr);
    production.reset();
    job.SkipLabels = skip;
    production = std::make_unique<TProduction>(label(), PrintSimulation, job, perPage);
    view.SetProduction(production.get());
    view.SetNPerPage(perPage);
    view.SetState(voraView::StatePreview);
  }
  // The dark pixels on the box's outline at a position, give or take 2 pixels.
  int boxInk(const QImage& image, int column, int row) {
    const QRect box = boxAt(column, row);
    int ink = 0;
    for (const QRect& band : {QRect(box.left() - 2, box.top() - 2, box.width() + 4, 5),
                              QRect(box.left() - 2, box.bottom() - 2, box.width() + 4, 5)})
      ink += LabelPrinter::InkIn(image, band);
    return ink;
  }

  ViewApplication application;
  QWidget host;
  voraDocument document;
  TProdInfo job;
  std::unique_ptr<TProduction> production;
  ChildFrame child;
  voraView view{document};
};

TEST_F(DesignView, PaintsTheLabelAndNothingWhileAPrintJobHoldsTheApplication) {
  addBox();
  EXPECT_EQ(label().GetParentWindow(), &view);
  EXPECT_GT(boxInk(grab(), 0, 0), boxAt(0, 0).width()) << "the box's edges on the first label";

  application.busy = 1;
  const QImage busy = grab();
  EXPECT_EQ(LabelPrinter::InkIn(busy, busy.rect()), 0);
  const QRgb first = busy.pixel(0, 0);
  for (const QPoint& at : {QPoint(busy.width() / 2, busy.height() / 2), boxAt(0, 0).topLeft()})
    EXPECT_EQ(busy.pixel(at), first) << "nothing of the label is painted";
}

struct PreviewCase {
  std::string name;
  int printOrder;
  // The positions (column, row) that show the label.
  std::set<std::pair<int, int>> shown;
};

// A simulation showing a page of 8 labels with the first 2 skipped: only the 3rd to the 8th
// position in print order show the prepared label; the positions after the 8th stay empty.
TEST_F(DesignView, SimulationPreviewPaintsThePositionsAfterTheSkippedOnes) {
  addBox();
  const std::vector<PreviewCase> cases = {
      {"row by row", 0, {{2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}}},
      {"column by column", 1, {{0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}}},
  };
  for (const PreviewCase& c : cases) {
    SCOPED_TRACE(c.name);
    label().GetSettings().PrintOrder = c.printOrder;
    startPreview(2, 8);
    const QImage page = grab();
    ASSERT_EQ(label().GetSettings().WebX, 4);
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 4; ++column) {
        SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
        if (c.shown.contains({column, row}))
          EXPECT_GT(boxInk(page, column, row), boxAt(column, row).width());
        else
          EXPECT_EQ(boxInk(page, column, row), 0);
      }
    }
    EXPECT_EQ(label().GetViewMode(), 0) << "the preview leaves the label's phase at rest";
    EXPECT_EQ(label().GetPrnDC(), nullptr) << "the printer context made for the paint is gone";
    view.ResetState();
    EXPECT_EQ(view.GetState(), voraView::StateSelect);
  }
}

// A position that cannot be prepared is reported and ends its row: one report for each row of the
// page; the preview then shows nothing until the simulation starts again.
TEST_F(DesignView, SimulationPreviewReportsOneFailureForEachRow) {
  TVar* clock = label().GetVariables().CreatePrompted("Clock");
  clock->InputType = InputPrinterClock;
  auto* shown = new TObject(&label(), label().IncObjectCount());
  shown->Kind = TObject::KindRectangle;
  shown->Rect = kBox;
  shown->LinkVariable(clock);
  label().AttachObject(shown);
  startPreview(2, 8);
  grab();
  ASSERT_EQ(reports.size(), 2u);
  for (const ErrorReport& report : reports)
    EXPECT_EQ(report.id, TProduction::kValueRefused);
  EXPECT_EQ(label().GetViewMode(), 3);
  const QImage again = grab();
  EXPECT_EQ(reports.size(), 2u) << "no further reports";
  EXPECT_EQ(LabelPrinter::InkIn(again, again.rect()), 0) << "nothing painted in the failed phase";
  label().SetViewMode(0);
  view.ResetState();
}

struct ZoomCase {
  std::string name;
  int command;
  int workArea;
};

// A zoom-to command in the direct-zoom tool ends the tool (1, or 3 with a selection); in any other
// state the state stays.
TEST_F(DesignView, ZoomToCommandsEndTheZoomToolAndLeaveOtherStates) {
  TRectangle* box = addBox();
  const std::vector<ZoomCase> cases = {
      {"label", voraView::CmZoomToLabelId, TLabel::FitLabel},
      {"page", voraView::CmZoomToPageId, TLabel::FitPage},
      {"elements", voraView::CmZoomToElementsId, TLabel::FitObjects},
  };
  for (const ZoomCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool selected : {false, true}) {
      label().Unselect();
      if (selected)
        label().Select(box, true);
      view.SetState(voraView::StateZoomTool);
      ASSERT_TRUE(view.EvCommand(c.command));
      EXPECT_EQ(label().GetWorkArea(), c.workArea);
      EXPECT_EQ(view.GetState(), selected ? voraView::StateSelected : voraView::StateSelect);
    }
    for (const int state : {int(voraView::StateRectangleTool), int(voraView::StateSelected), int(voraView::StateTextEdit)}) {
      view.SetState(state);
      ASSERT_TRUE(view.EvCommand(c.command));
      EXPECT_EQ(view.GetState(), state);
    }
  }
  child.horizontalMarker.shown = child.verticalMarker.shown = true;
  view.EvCommand(voraView::CmZoomToLabelId);
  EXPECT_FALSE(child.horizontalMarker.shown || child.verticalMarker.shown) << "both rulers forget their markers";
}

TEST_F(DesignView, ZoomToElementsIsEnabledOnlyWithObjects) {
  TCommandEnabler empty(voraView::CmZoomToElementsId);
  ASSERT_TRUE(view.CommandEnable(empty));
  EXPECT_FALSE(empty.IsEnabled());
  addBox();
  TCommandEnabler withBox(voraView::CmZoomToElementsId);
  ASSERT_TRUE(view.CommandEnable(withBox));
  EXPECT_TRUE(withBox.IsEnabled());
}

TEST_F(DesignView, DefaultZoomTakesTheLabelOnlyForThePreferenceOne) {
  const int kept = DeskTop.nDefaultZoom;
  for (const auto& [preference, workArea] : std::vector<std::pair<int, int>>{
           {1, TLabel::FitLabel}, {0, TLabel::FitPage}, {2, TLabel::FitPage}, {3, TLabel::FitPage}}) {
    SCOPED_TRACE(preference);
    DeskTop.nDefaultZoom = preference;
    view.EvCommand(voraView::CmZoomToElementsId);
    ASSERT_TRUE(view.EvCommand(voraView::CmDefaultZoomId));
    EXPECT_EQ(label().GetWorkArea(), workArea);
  }
  DeskTop.nDefaultZoom = kept;
}

TEST_F(DesignView, ZoomInAndOutTypeIntoTheTextEditedInPlaceInstead) {
  const int zoom = label().GetZoomFactor();
  ASSERT_TRUE(view.EvCommand(voraView::CmZoomInId));
  EXPECT_GT(label().GetZoomFactor(), zoom);
  ASSERT_TRUE(view.EvCommand(voraView::CmZoomOutId));
  EXPECT_EQ(label().GetZoomFactor(), zoom);

  auto* text = new TText(&label(), label().IncObjectCount(), 1000, 1000);
  text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
  text->Contents = TVoraContents("ab");
  label().AttachObject(text);
  text->GetLimits();
  text->SetupSizes(false);
  text->Update();
  label().SetOnScreenEdit(std::make_unique<TOnScreenEdit>(&label(), text, oseDesign, false));
  view.SetState(voraView::StateTextEdit);
  ASSERT_TRUE(view.EvCommand(voraView::CmZoomInId));
  ASSERT_TRUE(view.EvCommand(voraView::CmZoomOutId));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("+-ab"));
  EXPECT_EQ(label().GetZoomFactor(), zoom);
  label().EndOnScreenEdit();
}

// The frame's bars are offered every command first; the client options, their enablers and the
// print command go to the MDI client; without a frame the view runs its own commands, and with
// command processing off nothing runs.
TEST_F(DesignView, CommandsGoToTheBarsFirstAndClientCommandsToTheClient) {
  RecordingFrame frame;
  frame.barCommands = {301, 503, 403, voraView::CmZoomInId};
  InstallMainFrame(&frame);
  const int zoom = label().GetZoomFactor();
  for (const int id : {301, 503, 403, int(voraView::CmZoomInId)})
    EXPECT_TRUE(view.EvCommand(id));
  EXPECT_EQ(frame.barsTook, (std::vector<int>{301, 503, 403, voraView::CmZoomInId}));
  EXPECT_EQ(label().GetZoomFactor(), zoom) << "the bar took the zoom command";

  for (const int id : voraView::kClientCommands)
    EXPECT_TRUE(view.EvCommand(id));
  EXPECT_TRUE(view.EvCommand(voraView::CmFilePrintId));
  std::vector<int> expected(voraView::kClientCommands.begin(), voraView::kClientCommands.end());
  expected.push_back(voraView::CmFilePrintId);
  EXPECT_EQ(frame.clientCommands, expected);
  for (const int id : voraView::kClientEnablers) {
    TCommandEnabler enabler(id);
    EXPECT_TRUE(view.CommandEnable(enabler));
    EXPECT_FALSE(enabler.IsEnabled()) << id << ": the client's answer";
  }
  EXPECT_EQ(frame.clientEnablers.size(), voraView::kClientEnablers.size());

  InstallMainFrame(nullptr);
  EXPECT_TRUE(view.EvCommand(voraView::CmZoomInId));
  EXPECT_GT(label().GetZoomFactor(), zoom);
  EXPECT_FALSE(view.EvCommand(301)) << "no bar and no command of the view";

  application.commandsOn = false;
  const int zoomed = label().GetZoomFactor();
  EXPECT_FALSE(view.EvCommand(voraView::CmZoomInId));
  EXPECT_EQ(label().GetZoomFactor(), zoomed);
}

TEST_F(DesignView, ContextHelpShowsHelpInsteadOfZooming) {
  const int zoom = label().GetZoomFactor();
  tfF1Pressed = true;
  EXPECT_TRUE(view.EvCommand(voraView::CmZoomInId));
  EXPECT_FALSE(tfF1Pressed);
  EXPECT_EQ(label().GetZoomFactor(), zoom);
}

TEST_F(DesignView, NextUnitCyclesFourUnitsAndLabelUnitTakesTheLabels) {
  view.SetUnit(voraView::UnitCm);
  std::vector<int> units;
  for (int step = 0; step < 4; ++step) {
    view.SetUnit(voraView::kNextUnit);
    units.push_back(view.GetUnit());
  }
  EXPECT_EQ(units, (std::vector<int>{voraView::UnitInch, voraView::UnitDot, voraView::UnitMm, voraView::UnitCm}));
  label().SetUnit(voraView::UnitMm);
  view.SetUnit(voraView::kLabelUnit);
  EXPECT_EQ(view.GetUnit(), voraView::UnitMm);
}

// The scroll bars move the view in steps of 10 pixels; the ruler of the axis scrolls along with its
// marker put out of sight, and the label's painting follows the scroll.
TEST_F(DesignView, ScrollingMovesTheRulerOfTheAxisAndThePaintedLabel) {
  addBox();
  view.EvCommand(voraView::CmZoomToLabelId);
  for (int i = 0; i < 5; ++i)
    view.EvCommand(voraView::CmZoomInId);
  const TScroller& scroller = *view.GetScroller();
  const int32_t x = scroller.XPos, y = scroller.YPos;
  ASSERT_GT(scroller.YRange, y + 3);
  ASSERT_GE(y, voraView::kScrollPage);
  const QRect before = boxAt(0, 0);
  child.verticalMarker = {100, 1, true};
  child.horizontalMarker = {100, 1, true};
  for (int i = 0; i < 3; ++i)
    view.EvVScroll(voraView::SB_LINEDOWN);
  EXPECT_EQ(scroller.YPos, y + 3);
  EXPECT_EQ(scroller.XPos, x);
  EXPECT_EQ(child.vertical.scroller->YPos, y + 3);
  EXPECT_LT(child.verticalMarker.position, 0) << "the marker goes before the ruler's start";
  EXPECT_EQ(child.horizontalMarker.position, 100) << "the other ruler keeps its marker";
  const QRect after = boxAt(0, 0);
  EXPECT_EQ(after.top(), before.top() - 3 * voraView::kScrollUnit);
  EXPECT_GT(boxInk(grab(), 0, 0), after.width()) << "the box painted where the scroll took it";
  view.EvVScroll(voraView::SB_PAGEUP);
  EXPECT_EQ(scroller.YPos, y + 3 - voraView::kScrollPage);
}

// The region each paint of a widget painted.
class PaintedRegions : public QObject {
public:
  explicit PaintedRegions(QWidget& widget) { widget.installEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
  QRegion painted;
};

TEST_F(DesignView, AScrollMovesWhatIsShownAndPaintsOnlyTheStripThatAppears) {
  zoomInOnTheBox();
  const PaintedRegions paints(*view.viewport());
  for (int i = 0; i < 3; ++i)
    view.EvVScroll(voraView::SB_LINEDOWN);
  view.EvHScroll(voraView::SB_LINEDOWN);
  QApplication::processEvents();

  const int width = view.viewport()->width(), height = view.viewport()->height();
  const int unit = voraView::kScrollUnit;
  const QRegion strips = QRegion(0, height - 3 * unit, width, 3 * unit) + QRegion(width - unit, 0, unit, height);
  EXPECT_FALSE(paints.painted.isEmpty());
  EXPECT_TRUE((paints.painted - strips).isEmpty()) << "painted beyond the strips that came into sight";
  const QImage shown = onScreen();
  EXPECT_GT(boxInk(shown, 0, 0), boxAt(0, 0).width()) << "the box moved where the scroll took it";
  EXPECT_EQ(shown, paintedAnew());
}

TEST_F(DesignView, AResizedViewShowsWhatAPaintAnewShows) {
  zoomInOnTheBox();
  view.resize(view.width() + 40, view.height() + 30);
  QApplication::processEvents();
  EXPECT_GT(boxInk(onScreen(), 0, 0), boxAt(0, 0).width());
  EXPECT_EQ(onScreen(), paintedAnew());
  view.resize(view.width() - 40, view.height() - 30);
  QApplication::processEvents();
  EXPECT_EQ(onScreen(), paintedAnew());
}

// A band dragged with the mouse is drawn at its window place: a scroll paints the view anew.
TEST_F(DesignView, AScrollWhileABandIsDraggedPaintsTheWholeView) {
  zoomInOnTheBox();
  view.SetState(voraView::StateBand);
  const PaintedRegions paints(*view.viewport());
  view.EvVScroll(voraView::SB_LINEDOWN);
  QApplication::processEvents();
  EXPECT_EQ(paints.painted, QRegion(view.viewport()->rect()));
  view.SetState(voraView::StateSelect);
}

struct PaletteCase {
  std::string name;
  QString frontColors;
  bool backSide;
  bool force;
  // The colour bar afterwards: the first n of the front colours, or the standard colours (-1).
  int shown;
  bool custom;
};

// The printer's colours in the colour bar: at most 16 of the side designed; a side without colours
// leaves the bar as it was; a printer without palettes gives the standard colours back.
TEST_F(DesignView, ColourBarTakesAtMostSixteenPrinterColours) {
  QStringList twenty;
  for (int i = 1; i <= 20; ++i)
    twenty.append(QStringLiteral("0x%1").arg(i * 0x010203, 6, 16, QLatin1Char('0')));
  const std::vector<PaletteCase> cases = {
      {"twenty front colours", twenty.join(QLatin1Char(' ')), false, false, 16, true},
      {"three front colours", twenty.mid(0, 3).join(QLatin1Char(' ')), false, false, 3, true},
      {"palettes but none on the back", twenty.mid(0, 3).join(QLatin1Char(' ')), true, false, -1, true},
      {"no palettes, forced", QString(), false, true, -1, false},
  };
  InstallToolbars(&sideBars);
  for (const PaletteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
    std::unique_ptr<LabelPrinter> printer =
        c.frontColors.isEmpty() ? BindLabelPrinter(label()) : BindLabelPrinter(label(), {{QStringLiteral("Colors/Front"), c.frontColors}});
    label().GetSupervisor().ChangePrinter(label().GetSupervisor().GetPrinter(), nullptr);
    label().SetCurrentSide(c.backSide ? 1 : 0);
    view.UpdateColorPalette(c.force);
    EXPECT_EQ(view.IsCustomColors(), c.custom);
    const std::vector<TColor>& bar = ToolbarLibrary().ColorBar();
    if (c.shown < 0) {
      EXPECT_EQ(bar.size(), 16u);
      EXPECT_EQ(bar.front().GetValue(), TColor(0, 0, 0).GetValue()) << "the standard colours";
    } else {
      ASSERT_EQ(bar.size(), static_cast<size_t>(c.shown));
      for (int i = 0; i < c.shown; ++i)
        EXPECT_EQ(bar[i].GetValue(), twenty[i].toUInt(nullptr, 16));
    }
    VoraBars.CloseBars();
  }
  label().SetCurrentSide(0);
}

TEST_F(DesignView, WithoutSideBarsTheColourBarIsNotTouched) {
  InstallToolbars(&sideBars);
  std::unique_ptr<LabelPrinter> printer = BindLabelPrinter(label(), {{QStringLiteral("Colors/Front"), QStringLiteral("0x0000FF")}});
  label().GetSupervisor().ChangePrinter(label().GetSupervisor().GetPrinter(), nullptr);
  ASSERT_FALSE(VoraBars.IsInitialised());
  view.UpdateColorPalette(true);
  EXPECT_TRUE(view.IsCustomColors());
  EXPECT_EQ(ToolbarLibrary().ColorBar().size(), 16u);
  TColor color;
  EXPECT_NE(VoraBars.GetSelectedColor(0, color), 0) << "no colour is delivered without the bars";
}

struct CloseCase {
  std::string name;
  int busy;
  bool preventClose;
  bool dirty;
  bool allowed;
  // The save prompt was shown.
  bool asked;
};

// Closing is refused while busy or prevented, and a changed document asks to be saved even in a
// silent run; the silent flag is as it was afterwards, and an allowed close takes the window's
// entry off the window list.
TEST_F(DesignView, CanCloseRefusesWhileBusyOrPreventedAndKeepsTheSilentFlag) {
  voraDocManager manager(TDocManager::dmMDI);
  application.manager = &manager;
  int prompts = 0;
  SetMessageBoxHandler([&prompts](HWND, const QString&, const QString&, unsigned) {
    ++prompts;
    return IDCANCEL;
  });
  InstallToolbars(&sideBars);
  ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
  const std::vector<CloseCase> cases = {
      {"busy", 1, false, false, false, false},
      {"prevented", 0, true, false, false, false},
      {"changed, save cancelled", 0, false, true, false, true},
      {"clean", 0, false, false, true, false},
  };
  for (const CloseCase& c : cases) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(c.name + (silent ? ", silent" : ""));
      prompts = 0;
      ToolbarLibrary().UpdateWindowMenu(child.GetFrameHandle(), QStringLiteral("label"));
      application.busy = c.busy;
      view.PreventClose(c.preventClose);
      document.SetDirty(c.dirty);
      bSilentError = silent;
      EXPECT_EQ(view.CanClose(), c.allowed);
      EXPECT_EQ(bSilentError, silent);
      EXPECT_EQ(prompts, c.asked ? 1 : 0);
      EXPECT_EQ(document.IsDirty(), c.dirty);
      EXPECT_EQ(ToolbarLibrary().WindowList().empty(), c.allowed);
    }
  }
  bSilentError = false;
  SetMessageBoxHandler({});
  VoraBars.CloseBars();
}

TEST_F(DesignView, WindowMayGrowTo32000PixelsWhileBusy) {
  for (const int busy : {0, 1}) {
    voraView::TMinMaxInfo info{TPoint(800, 600), TPoint(1024, 768)};
    application.busy = busy;
    view.EvGetMinMaxInfo(info);
    EXPECT_EQ(info.ptMaxTrackSize, busy ? TPoint(32000, 32000) : TPoint(1024, 768));
    EXPECT_EQ(info.ptMaxSize, busy ? TPoint(32000, 32000) : TPoint(800, 600));
  }
}

TEST_F(DesignView, CanDesignOnlyOutsideModesLocksAndPrintJobs) {
  EXPECT_TRUE(view.CanDesign(false, false));
  label().GetSettings().bDesignLocked = true;
  EXPECT_FALSE(view.CanDesign(false, false));
  EXPECT_TRUE(view.CanDesign(false, true)) << "the lock is a mode";
  label().GetSettings().bDesignLocked = false;
  view.SetState(voraView::StateTextEdit);
  EXPECT_FALSE(view.CanDesign(false, false));
  EXPECT_TRUE(view.CanDesign(true, false));
  application.busy = 1;
  EXPECT_FALSE(view.CanDesign(true, true));
}

TEST_F(DesignView, GoingViewIsForgottenByTheBarsAndTheLabel) {
  RecordingFrame frame;
  InstallMainFrame(&frame);
  InstallToolbars(&sideBars);
  ASSERT_EQ(VoraBars.Init(10, 0x409, QString(), 2, QString(), QStringLiteral("Corvane")), 0);
  voraDocument other;
  auto going = std::make_unique<voraView>(other);
  going->GetViewData().SetChild(&child);
  going->SetState(voraView::StateRectangleTool);
  ToolbarLibrary().UpdateWindowMenu(child.GetFrameHandle(), QStringLiteral("other"));
  voraView* const address = going.get();
  going.reset();
  EXPECT_EQ(frame.cleared, std::vector<voraView*>{address});
  EXPECT_TRUE(ToolbarLibrary().WindowList().empty());
  EXPECT_EQ(application.selectChecks, 1) << "the toolbox shows the select tool again";
  EXPECT_EQ(other.GetLabel()->GetParentWindow(), nullptr);
  VoraBars.CloseBars();
}

}  // namespace
