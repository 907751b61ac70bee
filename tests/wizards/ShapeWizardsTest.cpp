// The rectangle and ellipse wizards' models on a label bound to a virtual label printer made from
// the shipped profile: the edit checks, the reasons why the printer cannot draw a shape (its box
// and ellipse records), the question Finish asks, the graphic box, and the defaults written into a
// temporary system folder.
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "platform/MessageBox.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "wizards/TEllipseWizardModel.h"
#include "wizards/TRectWizardModel.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Profile key of the box record. A case hands it to bind() with a record of its own; without it
// the shipped record applies.
const QString kBox = QStringLiteral("Capabilities/Box");
const QString kEllipse = QStringLiteral("Capabilities/Ellipse");
// With this record a rounded box of radius 0 is drawn, while a rounded thickness of 1300 label
// units is refused.
const QString kRoundedBoxes = QStringLiteral("2 1 9999 1 9999 99 99 0x1 0 0 0 50 0x0");
// Accepts a 30 mm x 30 mm ellipse and refuses one of 30 mm x 20 mm.
const QString kCirclesOnly = QStringLiteral("1 1 9999 1 9999 99 0x1 0 0x0");
const QString kEllipses = QStringLiteral("2 1 9999 1 9999 99 0x1 0 0x0");

// Answers the message boxes with a scripted answer and keeps what they showed.
class ScriptedQuestion {
public:
  // The handler captures this, so the object must stay where it is for as long as it is installed.
  explicit ScriptedQuestion(int answer) {
    SetMessageBoxHandler([this, answer](HWND, const QString& text, const QString& caption, unsigned style) {
      asked.push_back({text, caption, style});
      return answer;
    });
  }
  // Clears the handler, which would otherwise call into a dead object. An earlier handler is not
  // put back, so two of these should not overlap.
  ~ScriptedQuestion() { SetMessageBoxHandler({}); }
  struct Asked {
    QString text;
    QString caption;
    unsigned style;
  };
  std::vector<Asked> asked;
};

// Finish writes new defaults both into the system folder and into DeskTop's object blocks, so both
// are saved and restored around each test, and the folder is a temporary one. A test calls bind()
// first, then shape(), then builds the wizard, because the wizard judges the shape by the printer
// the label has.
class ShapeWizards : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    savedFolder = DeskTop.sSystemDir;
    // The order matters: TearDown() takes index 0 for the rectangle and index 1 for the ellipse.
    // Saving comes before the folder check, so that TearDown(), which GoogleTest also runs after a
    // failed SetUp(), finds both blocks.
    for (auto kind : {TDeskTop::Rectangle, TDeskTop::Ellipse})
      savedBlocks.push_back(DeskTop.DefaultObjectBlock(kind));
    ASSERT_TRUE(folder.isValid());
    DeskTop.sSystemDir = folder.path();
  }
  void TearDown() override {
    DeskTop.sSystemDir = savedFolder;
    DeskTop.SetDefaultObjectBlock(TDeskTop::Rectangle, savedBlocks[0]);
    DeskTop.SetDefaultObjectBlock(TDeskTop::Ellipse, savedBlocks[1]);
    ObjectFixture::TearDown();
  }

  // An empty map means the shipped profile as it is. The printer is kept in a member so that it
  // outlives this call.
  void bind(const QMap<QString, QString>& profile = {}) {
    printer = std::make_unique<LabelPrinter>(profile);
    printer->bind(label);
  }
  // A shape over rect with its values as TUnit in millimetres, as the label hands it to a wizard.
  TRectangle* shape(const TLRect& rect, bool ellipse = false, bool rounded = false) {
    TRectangle* made = addShape(rect, false, false, ellipse);
    made->IsRounded = rounded;
    // The plain fields come first and the units are then made from them. A test that changes a
    // thickness or radius afterwards has to call SetUnits() again, or the units would keep the old
    // values.
    made->SetUnits();
    made->ConvertTo(TUnit::Mm);
    return made;
  }
  // The size of one printer dot in label units, across or down. It depends on the bound printer,
  // so it is asked for after bind().
  long dot(bool across) { return label.GetPrinterXY().DPtoLP(1, across); }

  QTemporaryDir folder;
  std::unique_ptr<LabelPrinter> printer;

private:
  QString savedFolder;
  std::vector<MemoryHandle> savedBlocks;
};

// --- Edit checks ---------------------------------------------------------------------------------

// A length typed into an edit and what leaving the edit makes of it; -1 and -2 stand for one
// printer dot across and down.
struct ClampCase {
  const char* name;
  TLRect rect;
  bool ellipse;
  bool rounded;
  // One of the wizard's edit ids; an ellipse has just the thickness edit, so its cases do not use
  // this to choose.
  int edit;
  long typed;
  long kept;
};

class ShapeWizardEdits : public ShapeWizards, public ::testing::WithParamInterface<ClampCase> {};

// Plays the user's part: a value goes straight into the wizard's record, then the handler for
// leaving that edit is called.
TEST_P(ShapeWizardEdits, AreCorrectedWhenLeft) {
  const ClampCase& c = GetParam();
  bind();
  TRectangle* object = shape(c.rect, c.ellipse, c.rounded);
  using M = TShapeWizardModel;
  std::unique_ptr<M> wizard;
  TUnit* value = nullptr;
  std::function<void()> leave;
  if (c.ellipse) {
    auto ellipse = std::make_unique<TEllipseWizardModel>(*object, true);
    // The record is reached through the class, not the wizard, so this pointer stays good when the
    // wizard is moved into the base pointer below.
    value = &TEllipseWizardModel::Record().Thickness;
    // Holds the raw address of the wizard, which does not change when the unique_ptr that owns it
    // is moved.
    leave = [w = ellipse.get()] { w->ThicknessKillFocus(); };
    wizard = std::move(ellipse);
  } else {
    auto box = std::make_unique<TRectWizardModel>(*object, true);
    TRectWizardXfer& record = TRectWizardModel::Record();
    TRectWizardModel* w = box.get();
    switch (c.edit) {
    case M::kThickXEdit: value = &record.ThickX, leave = [w] { w->ThickXKillFocus(); }; break;
    case M::kThickYEdit: value = &record.ThickY, leave = [w] { w->ThickYKillFocus(); }; break;
    case M::kThicknessEdit: value = &record.RoundThickness, leave = [w] { w->ThicknessKillFocus(); }; break;
    default: value = &record.Radius, leave = [w] { w->RadiusKillFocus(); }; break;
    }
    wizard = std::move(box);
  }
  // Setup fills the record from the object, so the typed value has to be written after it or it
  // would be overwritten.
  wizard->SetupWindow();
  value->SetIntValue(int32_t(c.typed));
  leave();
  // The dot sizes are worked out here because they are known only once the printer is bound.
  const long expected = c.kept == -1 ? dot(true) : c.kept == -2 ? dot(false) : c.kept;
  EXPECT_EQ(value->GetIntValue(), expected);
  EXPECT_EQ(value->GetUnit(), TUnit::Mm) << "the unit stays";
}

using M = TShapeWizardModel;
// A label unit is a hundredth of a millimetre. Thickness X is limited by the height and thickness
// Y by the width, the others by the smaller side: 1001 / 2 gives 500, and an ellipse of 3000 x
// 2000 brings 1500 down to 1000. The thicknesses also have a lower limit of one dot, while a
// radius of 0 is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeWizardEdits,
    ::testing::Values(
        // 40 mm x 10 mm: 8 mm becomes 5 mm.
        ClampCase{"ThickXToHalfTheHeight", TLRect(0, 0, 4000, 1000), false, false, M::kThickXEdit, 800, 500},
        ClampCase{"ThickYToHalfTheWidth", TLRect(0, 0, 1000, 4000), false, false, M::kThickYEdit, 800, 500},
        ClampCase{"ThickXAtLeastOneDotAcross", TLRect(0, 0, 4000, 1000), false, false, M::kThickXEdit, 1, -1},
        ClampCase{"ThickYAtLeastOneDotDown", TLRect(0, 0, 4000, 1000), false, false, M::kThickYEdit, 1, -2},
        ClampCase{"ThickXInRangeStays", TLRect(0, 0, 4000, 1000), false, false, M::kThickXEdit, 300, 300},
        ClampCase{"RoundedThicknessToHalfTheSmallerSide", TLRect(0, 0, 4000, 1001), false, true, M::kThicknessEdit,
                  900, 500},
        ClampCase{"RoundedThicknessAtLeastOneDot", TLRect(0, 0, 4000, 1000), false, true, M::kThicknessEdit, 0, -2},
        ClampCase{"RadiusZeroStays", TLRect(0, 0, 4000, 1000), false, true, M::kRadiusEdit, 0, 0},
        ClampCase{"RadiusToHalfTheSmallerSide", TLRect(0, 0, 4000, 1000), false, true, M::kRadiusEdit, 3000, 500},
        ClampCase{"EllipseThicknessToHalfTheSmallerSide", TLRect(0, 0, 3000, 2000), true, false, M::kThicknessEdit,
                  1500, 1000}),
    [](const auto& info) { return std::string(info.param.name); });

// --- What the printer draws itself ---------------------------------------------------------------

struct ReasonCase {
  const char* name;
  // Profile entries for this case's printer; empty for the shipped ones.
  QMap<QString, QString> profile;
  TLRect rect;
  bool ellipse;
  bool rounded;
  long thickness;  // thickness X, the rounded thickness or the ellipse's, in label units
  long thicknessY;
  // Compared as a whole vector, so the order in which the wizard lists its reasons counts as well.
  std::vector<int> reasons;
};

class ShapeWizardReasons : public ShapeWizards, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(ShapeWizardReasons, ListEveryCondition) {
  const ReasonCase& c = GetParam();
  bind(c.profile);
  TRectangle* object = shape(c.rect, c.ellipse, c.rounded);
  std::unique_ptr<TShapeWizardModel> wizard;
  if (c.ellipse)
    wizard = std::make_unique<TEllipseWizardModel>(*object, true);
  else
    wizard = std::make_unique<TRectWizardModel>(*object, true);
  wizard->SetupWindow();
  if (c.ellipse) {
    TEllipseWizardModel::Record().Thickness.SetIntValue(int32_t(c.thickness));
  } else {
    TRectWizardXfer& record = TRectWizardModel::Record();
    // The case's first thickness goes into both the square and the rounded edit; whether the shape
    // is rounded decides which of them is judged.
    record.ThickX.SetIntValue(int32_t(c.thickness));
    record.RoundThickness.SetIntValue(int32_t(c.thickness));
    record.ThickY.SetIntValue(int32_t(c.thicknessY));
    // Keeps the radius from adding a reason of its own to the list.
    record.Radius.SetIntValue(0);
  }
  EXPECT_EQ(wizard->InternalFailures(), c.reasons);
  EXPECT_EQ(wizard->CheckIfInternal(false), c.reasons.empty());
  // The record was filled behind the edits' backs, so the graphic box is brought up to date by
  // hand before it is looked at.
  wizard->PrintAsGraphicChanged();
  EXPECT_EQ(wizard->IsGraphicEnabled(), c.reasons.empty()) << "the graphic box is forced while reasons stand";
  if (!c.reasons.empty()) {
    EXPECT_EQ(wizard->PrintAsGraphic(), 1);
  }
}

// At 203 dpi a millimetre is about 8 dots: the refused thickness of 1300 units is 13 mm or about
// 104 dots, and a side of 4000 units is 40 mm or about 320 dots. One failed condition does not
// hide the next, so a rounded box on a printer without boxes gives two reasons.
INSTANTIATE_TEST_SUITE_P(
    Records, ShapeWizardReasons,
    ::testing::Values(
        ReasonCase{"SquareBoxDrawn", {}, TLRect(0, 0, 4000, 2000), false, false, 100, 100, {}},
        ReasonCase{"RadiusZeroWhereTheLeastRadiusIsZero", {{kBox, kRoundedBoxes}}, TLRect(0, 0, 4000, 2000), false, true,
                   100, 100, {}},
        ReasonCase{"RoundedWhereOnlySquareCornersAre", {}, TLRect(0, 0, 4000, 2000), false, true, 100, 100,
                   {TRectWizardModel::kNoRoundedReason}},
        ReasonCase{"NoBoxesAtAll", {{kBox, "0 1 9999 1 9999 99 99 0x1 0 0 0 0 0x0"}}, TLRect(0, 0, 4000, 2000), false,
                   true, 100, 100, {TRectWizardModel::kNoBoxReason, TRectWizardModel::kNoRoundedReason}},
        ReasonCase{"ThickXAboveTheLargest", {}, TLRect(0, 0, 4000, 4000), false, false, 1300, 100,
                   {TRectWizardModel::kThickXReason}},
        ReasonCase{"ThickYAboveTheLargest", {{kBox, "1 1 9999 1 9999 99 10 0x1 0 0 0 0 0x0"}},
                   TLRect(0, 0, 4000, 4000), false, false, 100, 200, {TRectWizardModel::kThickYReason}},
        ReasonCase{"RoundedThicknessAboveTheLargest", {{kBox, kRoundedBoxes}}, TLRect(0, 0, 4000, 4000), false, true,
                   1300, 100, {TRectWizardModel::kThicknessReason}},
        ReasonCase{"TooWideAndTooHigh", {{kBox, "1 1 100 1 100 99 99 0x1 0 0 0 0 0x0"}}, TLRect(0, 0, 4000, 4000),
                   false, false, 100, 100, {M::kWidthReason, M::kHeightReason}},
        // 30 mm x 20 mm on a printer of circles only.
        ReasonCase{"EllipseWhereCirclesOnlyAre", {{kEllipse, kCirclesOnly}}, TLRect(0, 0, 3000, 2000), true, false,
                   100, 0, {TEllipseWizardModel::kNoEllipseReason}},
        ReasonCase{"CircleWhereCirclesOnlyAre", {{kEllipse, kCirclesOnly}}, TLRect(0, 0, 3000, 3000), true, false, 100,
                   0, {}},
        ReasonCase{"EllipseThickerThanTheLargest", {{kEllipse, kEllipses}}, TLRect(0, 0, 3000, 3000), true, false,
                   1300, 0, {TEllipseWizardModel::kThicknessReason}},
        // The shipped 203-dpi printer draws no ellipses: its record is all zeros.
        ReasonCase{"NoEllipsesAtAll", {}, TLRect(0, 0, 3000, 3000), true, false, 100, 0,
                   {M::kWidthReason, M::kHeightReason, TEllipseWizardModel::kNoEllipseReason,
                    TEllipseWizardModel::kThicknessReason}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Finish ---------------------------------------------------------------------------------------

TEST_F(ShapeWizards, AnEllipseTheCirclesOnlyPrinterCannotDrawIsAskedAbout) {
  bind({{kEllipse, kCirclesOnly}});
  TRectangle* ellipse = shape(TLRect(0, 0, 3000, 2000), true);
  ellipse->RoundThickness = 100;
  ellipse->SetUnits();
  ellipse->ConvertTo(TUnit::Mm);
  // Precondition of the question: a shape that already printed as a graphic would be finished
  // without asking.
  ASSERT_FALSE(ellipse->PrintAsGraphics);
  TEllipseWizardModel wizard(*ellipse, true);
  wizard.SetupWindow();
  // Setup has already forced the graphic box on, but the user has not agreed to it, and that is
  // what makes Finish ask.
  EXPECT_EQ(wizard.PrintAsGraphic(), 1);
  EXPECT_FALSE(wizard.IsGraphicEnabled());
  EXPECT_FALSE(wizard.IsGraphicAccepted()) << "it did not print as a graphic before";

  {
    // The inner block removes this handler before the one that answers Yes is installed.
    ScriptedQuestion no(IDNO);
    wizard.FinishClicked();
    ASSERT_EQ(no.asked.size(), 1u);
    // The lead text is followed by a line for the reason, here the single one that the printer
    // takes circles only.
    EXPECT_EQ(no.asked[0].text, ResourceText(9001) + "\n - " + ResourceText(9012) + "\n");
    EXPECT_EQ(no.asked[0].caption, ResourceText(9019));
    // 36 is MB_YESNO (4) plus MB_ICONQUESTION (32).
    EXPECT_EQ(no.asked[0].style, 36u);
    EXPECT_FALSE(wizard.IsClosed()) << "No keeps the wizard open";
    EXPECT_FALSE(ellipse->PrintAsGraphics);
  }
  ScriptedQuestion yes(IDYES);
  // Changed after the No, to show that the wizard still takes input and that the Yes stores the
  // latest thickness along with the graphic flag.
  TEllipseWizardModel::Record().Thickness.SetIntValue(150);
  wizard.FinishClicked();
  EXPECT_EQ(yes.asked.size(), 1u);
  EXPECT_TRUE(wizard.IsClosed());
  EXPECT_EQ(wizard.GetResult(), TWizzardFlow::kResultOk);
  EXPECT_TRUE(ellipse->PrintAsGraphics);
  EXPECT_EQ(ellipse->RoundThickness, 150);
  EXPECT_EQ(ellipse->UnitRoundThickness.GetUnit(), TUnit::Mm);
}

// Who does not ask: a shape that printed as a graphic before, a graphic the user took, a printer
// without the maker's drivers, a shape the printer draws.
struct QuietCase {
  const char* name;
  bool bound;
  bool printedAsGraphic;
  // Empty when the user leaves the graphic box alone; otherwise the state clicked into it.
  std::optional<bool> clicked;
  bool graphicAfter;
};

class ShapeWizardFinish : public ShapeWizards, public ::testing::WithParamInterface<QuietCase> {};

TEST_P(ShapeWizardFinish, AsksNothingWhenTheGraphicIsSettled) {
  const QuietCase& c = GetParam();
  // The box record of the profile takes no rounded corners.
  if (c.bound)
    bind();
  // Rounded on purpose: the shipped box record cannot draw it, so a graphic is needed until a case
  // squares the corners.
  TRectangle* box = shape(TLRect(0, 0, 4000, 2000), false, true);
  box->PrintAsGraphics = c.printedAsGraphic;
  TRectWizardModel wizard(*box, true);
  wizard.SetupWindow();
  if (c.clicked) {
    // The user squares the corners, so that the printer could draw it, and decides on the box.
    TRectWizardModel::Record().Rounded = 0;
    // Writing the record does not notify the wizard, so the change is announced here. With the
    // reasons gone the graphic box is enabled, and the click that follows is one a user could
    // make.
    wizard.RoundedRectChanged();
    ASSERT_TRUE(wizard.IsGraphicEnabled());
    wizard.PGclicked(*c.clicked);
  }
  // Should a question come up after all, the No would also keep the wizard open, so the check for
  // a closed wizard fails too.
  ScriptedQuestion never(IDNO);
  wizard.FinishClicked();
  EXPECT_TRUE(never.asked.empty());
  EXPECT_TRUE(wizard.IsClosed());
  EXPECT_EQ(box->PrintAsGraphics, c.graphicAfter);
}

// Giving the graphic up ends with false because the squared box can be drawn by the printer; in
// the other cases the shape ends as a graphic.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeWizardFinish,
    ::testing::Values(QuietCase{"PrintedAsGraphicBefore", true, true, std::nullopt, true},
                      QuietCase{"GraphicTakenByClicking", true, false, true, true},
                      QuietCase{"GraphicGivenUpByClicking", true, false, false, false},
                      // No driver of the maker: the supervisor's records draw nothing, the shape
                      // prints as a graphic without a question.
                      QuietCase{"NotTheMakersDriver", false, false, std::nullopt, true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Record and defaults ----------------------------------------------------------------------------

TEST_F(ShapeWizards, FinishMakesTheRectangleTheDefaultOfNewRectangles) {
  bind({{kBox, kRoundedBoxes}});
  TRectangle* box = shape(TLRect(0, 0, 4000, 2000), false, true);
  // These two values reappear in the edits as 80 and, halved, as 100.
  box->RoundThickness = 80;
  box->Radius = 200;
  box->SetUnits();
  box->ConvertTo(TUnit::Mm);
  TRectWizardModel wizard(*box, true);
  wizard.SetupWindow();
  // A reference to the record that the rectangle wizards share; it is still used at the end of the
  // test, after a second wizard has refilled it.
  TRectWizardXfer& record = TRectWizardModel::Record();
  EXPECT_EQ(record.ThickX.GetIntValue(), 80) << "a rounded rectangle shows its one thickness";
  EXPECT_EQ(record.Radius.GetIntValue(), 100) << "the radius is half the corner value";
  record.RoundThickness.SetIntValue(40);
  record.Radius.SetIntValue(0);
  ScriptedQuestion never(IDNO);
  wizard.FinishClicked();
  ASSERT_TRUE(wizard.IsClosed());
  EXPECT_EQ(box->RoundThickness, 40);
  EXPECT_EQ(box->Radius, 0);
  EXPECT_EQ(record.RoundThickness.GetIntValue(), 40) << "the record keeps its values";

  // The fresh rectangle is made square, so rounded corners and a thickness of 40 can only come
  // from the loaded defaults.
  auto expectDefaults = [&](const char* from) {
    TRectangle* fresh = shape(TLRect(5000, 0, 9000, 2000));
    fresh->LoadDefaults();
    EXPECT_TRUE(fresh->IsRounded) << from;
    EXPECT_EQ(fresh->RoundThickness, 40) << from;
  };
  expectDefaults("block");
  QFile file(folder.filePath(QStringLiteral("DR.DOB")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Replaces the block in memory with the bytes of the file, so the second check proves what
  // Finish wrote to disk and not what it left in memory.
  DeskTop.SetDefaultObjectBlock(TDeskTop::Rectangle, MemoryBlock::fromBytes(file.readAll()));
  expectDefaults("file");

  // The next wizard fills the record from its own object.
  TRectangle* square = shape(TLRect(0, 3000, 4000, 5000));
  square->ThicknessX = 30;
  square->ThicknessY = 60;
  square->SetUnits();
  TRectWizardModel next(*square, true);
  next.SetupWindow();
  EXPECT_EQ(record.Rounded, 0);
  EXPECT_EQ(record.ThickX.GetIntValue(), 30);
  // For a square rectangle the rounded edits are filled from the two thicknesses: 30 from X and 60
  // from Y, the latter not halved as a corner value is. The 40 and 0 typed in the first wizard are
  // gone.
  EXPECT_EQ(record.RoundThickness.GetIntValue(), 30) << "the rounded edits start with thickness X and Y";
  EXPECT_EQ(record.Radius.GetIntValue(), 60);
}

TEST_F(ShapeWizards, AnEllipseGoesIntoItsOwnDefaultFileAndAnUnwritableFolderIsNoFailure) {
  bind({{kEllipse, kEllipses}});
  TRectangle* ellipse = shape(TLRect(0, 0, 3000, 3000), true);
  TEllipseWizardModel wizard(*ellipse, true);
  wizard.SetupWindow();
  TEllipseWizardModel::Record().Thickness.SetIntValue(70);
  wizard.FinishClicked();
  ASSERT_TRUE(wizard.IsClosed());
  EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("DE.DOB"))));
  EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("DR.DOB"))));

  // This subfolder is never created, so the default file has nowhere to go, yet Finish must still
  // close the wizard. TearDown() restores the real folder.
  DeskTop.sSystemDir = folder.filePath(QStringLiteral("missing"));
  TEllipseWizardModel again(*ellipse, true);
  again.SetupWindow();
  again.FinishClicked();
  EXPECT_TRUE(again.IsClosed()) << "a default file that cannot be written is not reported";
}

}  // namespace
