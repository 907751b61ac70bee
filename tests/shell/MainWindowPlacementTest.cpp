// The main window's stored placement: the corrections on reading and what closing writes.

#include "shell/MainWindowPlacement.h"

#include "core/TRegProfile.h"
#include "support/RegistrySandbox.h"

#include <map>
#include <optional>

namespace {

// Checks how a main window's rectangle and show command pass through the registry. The reading
// tests plant raw edge values in a sandboxed key before the reader runs, then compare the
// corrected rectangle, either alone or fitted to a screen's free area. The saving tests go the
// other way: they call the save, then read back through the same class or look at the raw values.
struct RectCase {
  const char* name;
  // Edges, not sizes: Left 100 and Right 700 give the expected width of 600. A name left out is
  // never written, so the reader meets a missing value.
  std::map<QString, int> stored;
  QRect expected;  // left, top, width, height
  QRect available = {};  // the screen's free area, for the cases read within one
};

class PlacementRead : public RegistrySandbox, public ::testing::WithParamInterface<RectCase> {
protected:
  void SetUp() override {
    RegistrySandbox::SetUp();
    RegistryKey placement = key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\MainWindow");
    // A DWORD has no sign, so -10 is stored as 4294967286 and the reader has to take it back as
    // negative to correct it.
    for (const auto& [name, value] : GetParam().stored)
      placement.setValue(name, RegistryValue::fromDWord(static_cast<quint32>(value)));
  }
};

TEST_P(PlacementRead, CorrectsTheRectangle) { EXPECT_EQ(MainWindowPlacement::ReadRect(), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Stored, PlacementRead,
    ::testing::Values(RectCase{"NothingStored", {}, QRect(0, 0, 800, 600)},
                      RectCase{"NegativeLeftAndNarrow", {{"Left", -10}, {"Right", 20}}, QRect(0, 0, 800, 600)},
                      RectCase{"NegativeTopAndLow", {{"Top", -5}, {"Bottom", 30}}, QRect(0, 0, 800, 600)},
                      RectCase{"Kept", {{"Left", 100}, {"Top", 50}, {"Right", 700}, {"Bottom", 450}},
                               QRect(100, 50, 600, 400)}),
    [](const auto& info) { return std::string(info.param.name); });

// Two screens: the 1600 x 1000 one and a 1024 x 600 one to its right with a 32-pixel panel on top.
const QRect kLargeScreen(0, 0, 1600, 1000);
const QRect kSmallScreen(1600, 32, 1024, 568);

// A suite of its own, so that the cases above, which carry no screen, are not run through
// ReadRectWithin.
class PlacementOnScreen : public PlacementRead {};

TEST_P(PlacementOnScreen, FitsTheScreen) {
  EXPECT_EQ(MainWindowPlacement::ReadRectWithin(GetParam().available), GetParam().expected);
}

// With nothing stored the window takes seven eighths of the free area, centred and rounded down:
// 1600 x 1000 gives 1400 x 875 at (100, 62). A stored window keeps its size if it fits and moves
// only as far as needed: on the small screen the right edge is 2624, so a width of 600 puts Left
// at 2024.
INSTANTIATE_TEST_SUITE_P(
    Screens, PlacementOnScreen,
    ::testing::Values(
        RectCase{"NothingStoredOnTheLargeScreen", {}, QRect(100, 62, 1400, 875), kLargeScreen},
        RectCase{"NothingStoredOnTheSmallScreen", {}, QRect(1664, 67, 896, 497), kSmallScreen},
        RectCase{"KeptWhereItFits", {{"Left", 100}, {"Top", 50}, {"Right", 700}, {"Bottom", 450}},
                 QRect(100, 50, 600, 400), kLargeScreen},
        RectCase{"TooLargeShrinksToTheScreen", {{"Left", 200}, {"Top", 100}, {"Right", 1800}, {"Bottom", 1100}},
                 kSmallScreen, kSmallScreen},
        RectCase{"BeyondTheEdgesMovesIn", {{"Left", 2400}, {"Top", 500}, {"Right", 3000}, {"Bottom", 900}},
                 QRect(2024, 200, 600, 400), kSmallScreen},
        RectCase{"OnAScreenThatIsGoneMovesIn", {{"Left", 1700}, {"Top", 100}, {"Right", 2300}, {"Bottom", 500}},
                 QRect(1000, 100, 600, 400), kLargeScreen}),
    [](const auto& info) { return std::string(info.param.name); });

class PlacementSave : public RegistrySandbox {
protected:
  // Reads the raw value, empty when absent, because ReadRect would fill the gap with defaults.
  std::optional<RegistryValue> stored(const char* name) {
    return key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\MainWindow").value(name);
  }
};

TEST_F(PlacementSave, AMaximisedWindowKeepsItsRectangleAndShowCommandThree) {
  MainWindowPlacement::Save(QRect(0, 0, 1024, 700), true, false);
  EXPECT_EQ(MainWindowPlacement::ReadShowCommand(), MainWindowPlacement::Maximised);
  EXPECT_EQ(MainWindowPlacement::ReadRect(), QRect(0, 0, 1024, 700));
}

TEST_F(PlacementSave, AMinimisedWindowWritesOnlyTheShowCommand) {
  MainWindowPlacement::Save(QRect(10, 10, 300, 300), false, true);
  EXPECT_FALSE(stored("Left").has_value());
  EXPECT_FALSE(stored("Right").has_value());
  EXPECT_EQ(MainWindowPlacement::ReadShowCommand(), MainWindowPlacement::Normal);
}

}  // namespace
