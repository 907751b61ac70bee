// The status texts a label shows in its view, and the control bars that follow its selection.

#include "label/LabelBars.h"
#include "storage/TCommonViewData.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/StatusRecorder.h"
#include "support/ViewWindows.h"

#include <functional>

namespace {

// Checks the strings a label leaves in the child frame of its view. The fixture links frame, view
// data and label; ShowForm, ShowPrinter and ShowInfo then write to the frame's form, printer and
// info fields, which the tests read back. Form texts come from a table of settings, while the
// selection tests add a parent window and recording bars to see when the control bars are updated
// too.
class StatusTexts : public ObjectFixture {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    // The label knows only the view data, and the view data leads to the frame, so both links must
    // stand before a text is shown.
    viewData.SetChild(&child);
    label.SetViewData(&viewData);
  }
  ChildFrame child;
  TCommonViewData viewData;
};

// --- Form field ------------------------------------------------------------------------------------

struct FormCase {
  const char* name;
  std::function<void(TLabelSettings&)> arrange;
  // Compared in full, so the trailing blanks in the table count.
  const char* text;
};

class FormTexts : public StatusTexts, public ::testing::WithParamInterface<FormCase> {};

TEST_P(FormTexts, NameThePartAndTheSide) {
  GetParam().arrange(label.GetSettings());
  label.ShowForm();
  EXPECT_EQ(child.form, QString::fromUtf8(GetParam().text));
}

// CurrentPart says which part it is, not where it stands: 1 is the main label, 2 the header, 3 the
// tail. The position shown is worked out from the parts present, so part 1 reads 2/2 after a
// header but 1/2 before a tail. CurrentSide counts from zero, so side 1 reads (2/2).
INSTANTIATE_TEST_SUITE_P(
    Table, FormTexts,
    ::testing::Values(
        FormCase{"OnePart", [](TLabelSettings&) {}, ""},
        FormCase{"FormFile", [](TLabelSettings& s) { s.FormFileName = "order.frm"; }, "order.frm"},
        // A label with a header part: the header counts first.
        FormCase{"HeaderOfTwo", [](TLabelSettings& s) { s.nLabelParts = 2, s.bHeaderLabel = true, s.CurrentPart = 2; },
                 "1/2 Header   "},
        FormCase{"MainAfterTheHeader", [](TLabelSettings& s) { s.nLabelParts = 2, s.bHeaderLabel = true, s.CurrentPart = 1; },
                 "2/2 Main label   "},
        FormCase{"MainBeforeTheTail", [](TLabelSettings& s) { s.nLabelParts = 2, s.bTailLabel = true, s.CurrentPart = 1; },
                 "1/2 Main label   "},
        FormCase{"TailOfThree",
                 [](TLabelSettings& s) { s.nLabelParts = 3, s.bHeaderLabel = s.bTailLabel = true, s.CurrentPart = 3; },
                 "3/3 Tail   "},
        // Two sides: the side follows the part, with a single blank between them.
        FormCase{"FrontOfTwoSides", [](TLabelSettings& s) { s.bDoubleSided = true; }, "(1/2)   "},
        FormCase{"BackOfTwoSides", [](TLabelSettings& s) { s.bDoubleSided = true, s.CurrentSide = 1; }, "(2/2)   "},
        FormCase{"TwoPartsTwoSides",
                 [](TLabelSettings& s) {
                   // The tail keeps the value 3 although there are only two parts; without a
                   // header it is shown as the second.
                   s.nLabelParts = 2, s.bTailLabel = true, s.CurrentPart = 3, s.bDoubleSided = true, s.CurrentSide = 1;
                   s.FormFileName = "f.frm";
                 },
                 "2/2 Tail (2/2)   f.frm"}),
    [](const auto& info) { return info.param.name; });

// --- Printer field ---------------------------------------------------------------------------------

TEST_F(StatusTexts, PrinterFieldNamesThePrinter) {
  LabelPrinter virtualPrinters;
  label.GetPrinter().SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 203"), QString());
  label.ShowPrinter();
  // Until the supervisor accepts the maker's driver the printer counts as a queue of the spooler.
  EXPECT_EQ(child.printer, QStringLiteral("Tandrel Thermal 203 (CUPS)"));
  label.GetSupervisor().PreparePrinter(&label.GetPrinter());
  label.ShowPrinter();
  EXPECT_EQ(child.printer, QStringLiteral("Tandrel Thermal 203"));
  // The printer is still set here, yet the flag takes precedence over its name.
  label.SetNotDefined(true);
  label.ShowPrinter();
  EXPECT_EQ(child.printer, QStringLiteral("none"));
}

TEST_F(StatusTexts, NoPrinterFieldWithoutADevice) {
  // An empty device gives an empty field, not the "none" of a label marked as not defined.
  label.GetPrinter().SetPrinter(QString(), QString(), QString());
  label.ShowPrinter();
  EXPECT_TRUE(child.printer.isEmpty());
}

// --- Message field and bars ------------------------------------------------------------------------

class SelectionInfo : public StatusTexts {
protected:
  void SetUp() override {
    StatusTexts::SetUp();
    label.SetParentWindow(&view);
    InstallLabelBars(&bars);
  }
  void TearDown() override {
    // Withdrawn before the fixture's bars are destroyed, as the installed pointer refers to them.
    InstallLabelBars(nullptr);
    StatusTexts::TearDown();
  }
  ViewWindow view{400, 300};
  RecordingBars bars;
};

// Walks through the three cases of the message: nothing selected gives an empty text, one object
// its own description, two a count. Passing false to ShowInfo writes the text but leaves the bars
// alone.
TEST_F(SelectionInfo, DescribesOneObjectAndCountsMore) {
  TRectangle* first = addShape(TLRect(1000, 1000, 2000, 2000));
  TRectangle* second = addShape(TLRect(3000, 1000, 4000, 2000));
  label.ShowInfo(false);
  EXPECT_EQ(child.info, QString());
  label.Select(first, true);
  label.ShowInfo(false);
  EXPECT_EQ(child.info, first->GetInfoString());
  label.Select(second, true);
  label.ShowInfo(false);
  EXPECT_EQ(child.info, QStringLiteral("2 objects selected"));
  EXPECT_EQ(bars.changes, 0) << "the bars were not asked to update";
}

TEST_F(SelectionInfo, BarsTakeTheSelectionAndItsColour) {
  TRectangle* red = addShape(TLRect(1000, 1000, 2000, 2000));
  red->Color = TColor(255, 0, 0);
  TRectangle* blue = addShape(TLRect(3000, 1000, 4000, 2000));
  blue->Color = TColor(0, 0, 255);
  label.Select(red, true);
  label.ShowInfo(true);
  // Exactly one update: selecting the object did not add one of its own, only ShowInfo(true) did.
  EXPECT_EQ(bars.changes, 1);
  EXPECT_EQ(bars.color, TColor(255, 0, 0));
  EXPECT_FALSE(bars.mixed);
  label.Select(blue, true);
  label.ShowInfo(true);
  // Red and blue differ, so the bars are told that the selection has no single colour.
  EXPECT_TRUE(bars.mixed);
  label.Unselect();
  label.ShowInfo(true);
  EXPECT_EQ(bars.color, TColor::Black) << "no colour shows as black";
}

TEST_F(SelectionInfo, UndoEndsWithTheStatusTexts) {
  TRectangle* box = addShape(TLRect(1000, 1000, 2000, 2000));
  label.Select(box, true);
  // Both records are made before the rectangle changes, since undo needs the old state: first the
  // selection, then the object itself.
  label.RecordChange(LabelUndoRing::kNoteSelection);
  label.RecordChange(LabelUndoRing::kChangeChanged, *box);
  box->Rect = TLRect(1000, 1000, 3000, 3000);
  ASSERT_TRUE(label.Undo());
  // The test does not call ShowInfo, so this update and the text below come from the label's own
  // work.
  EXPECT_EQ(bars.changes, 1);
  EXPECT_FALSE(child.info.isEmpty()) << "the restored object is described";
}

}  // namespace
