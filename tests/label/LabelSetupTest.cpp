// The label set-up command: the wizard's answer, the printer device context made again, and the
// view fitted again only when the geometry changed.
#include "core/TDeskTop.h"
#include "label/LabelDialogs.h"
#include "label/TLabel.h"
#include "printer/TVoraPrinter.h"
#include "support/LabelPrinter.h"
#include "support/ObjectFixture.h"
#include "support/StatusRecorder.h"
#include "support/ViewWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// Runs the set-up command with a scripted wizard in place of a dialog, one table row at a time.
// The row's change edits the label's settings in place and its answer is returned, so
// label.Setup() sees what a user's input would leave behind. The fixture first brings the label to
// a known zoom and a clean state; the test then compares zoom, work area and dirty flag with that
// start.
class ScriptedSetup : public LabelDialogs {
public:
  int LabelWizard(TLabel& label, bool, bool) override {
    // Rows without an edit leave this empty, and calling an empty std::function would throw.
    if (change)
      change(label.GetSettings());
    return answer;
  }
  int answer = kOk;
  std::function<void(TLabelSettings&)> change;
};

struct SetupCase {
  const char* name;
  int answer;
  std::function<void(TLabelSettings&)> change;
  bool refitted;
};

// A two-sided label of 80 x 50 mm on a page of 100 x 150 mm, shown at 250 percent in a view of
// 800 x 600 pixels on a screen of 96 dots per inch, bound to a virtual label printer.
class LabelSetup : public ObjectFixture, public ::testing::WithParamInterface<SetupCase> {
protected:
  void SetUp() override {
    ObjectFixture::SetUp();
    printer = BindLabelPrinter(label);
    label.GetPrinter().SetPrinter(QStringLiteral("winspool"), QStringLiteral("Tandrel Thermal 203"), QString());
    label.SetParentWindow(&view);
    TLabelSettings& s = label.GetSettings();
    // Sizes are in hundredths of a millimetre: 10000 is 100 mm.
    s.PhysPageSizeX = 10000, s.PhysPageSizeY = 15000;
    s.PageSizeX = 10000, s.PageSizeY = 15000;
    s.LabelSizeX = 8000, s.LabelSizeY = 5000;
    s.LabelOffsetX = 1000, s.LabelOffsetY = 1000;
    s.bDoubleSided = true;
    label.GetScreenXY().SetupRes(96, 96);
    label.Zoom(250);
    // Cleared last, so that a dirty label after Setup() is not left over from these preparations.
    label.SetDirty(false);
    InstallLabelDialogs(&wizard);
  }
  void TearDown() override {
    // The installed pointer refers to a member of this fixture, so it is withdrawn while the
    // member still exists.
    InstallLabelDialogs(nullptr);
    ObjectFixture::TearDown();
  }

  std::unique_ptr<LabelPrinter> printer;
  ViewWindow view{800, 600};
  StatusRecorder status{label, false};
  ScriptedSetup wizard;
};

TEST_P(LabelSetup, RefitsTheViewOnlyForANewGeometry) {
  const SetupCase& c = GetParam();
  wizard.answer = c.answer;
  wizard.change = c.change;
  label.Setup();
  EXPECT_NE(label.GetPrnDC(), nullptr) << "the printer device context is made again";
  EXPECT_EQ(status.child.form, QStringLiteral("(1/2)   "));
  // The answer alone decides: OK marks the label dirty even in the row that changes no size.
  EXPECT_EQ(label.IsDirty(), c.answer == LabelDialogs::kOk);
  if (!c.refitted) {
    EXPECT_EQ(label.GetZoomFactor(), 250);
    EXPECT_EQ(label.GetWorkArea(), TLabel::FitNone);
    return;
  }
  EXPECT_EQ(label.GetWorkArea(), DeskTop.nDefaultZoom);
  const int fitted = label.GetZoomFactor();
  EXPECT_NE(fitted, 250);
  // Fitting again with the same mode must give the same zoom, which shows that Setup() fitted to
  // the new sizes without a fixed number here.
  label.CalcZoomFactor(DeskTop.nDefaultZoom);
  EXPECT_EQ(label.GetZoomFactor(), fitted);
}

// One changed dimension is enough for a refit: the label width going from 80 to 40 mm, or the page
// height from 150 to 90 mm.
INSTANTIATE_TEST_SUITE_P(
    Answers, LabelSetup,
    ::testing::Values(SetupCase{"UnchangedSizesKeepTheZoom", LabelDialogs::kOk, {}, false},
                      SetupCase{"NewLabelSizeRefits", LabelDialogs::kOk,
                                [](TLabelSettings& s) { s.LabelSizeX = 4000; }, true},
                      SetupCase{"NewPageSizeRefits", LabelDialogs::kOk, [](TLabelSettings& s) { s.PageSizeY = 9000; },
                                true},
                      SetupCase{"CancelKeepsEverything", LabelDialogs::kCancel, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
