// The main window's stored placement: the corrections on reading and what closing writes.

#include "shell/MainWindowPlacement.h"

#include "core/TRegProfile.h"
#include "support/RegistrySandbox.h"

#include <map>
#include <optional>

namespace {

struct RectCase {
  const char* name;
  std::map<QString, int> stored;
  QRect expected;  // left, top, width, height
};

class PlacementRead : public RegistrySandbox, public ::testing::WithParamInterface<RectCase> {};

TEST_P(PlacementRead, CorrectsTheRectangle) {
  RegistryKey placement = key(RegistryRoot::CurrentUser, QString(TRegProfile::kRootKey) + "\\MainWindow");
  for (const auto& [name, value] : GetParam().stored)
    placement.setValue(name, RegistryValue::fromDWord(static_cast<quint32>(value)));
  EXPECT_EQ(MainWindowPlacement::ReadRect(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Stored, PlacementRead,
    ::testing::Values(RectCase{"NothingStored", {}, QRect(0, 0, 800, 600)},
                      RectCase{"NegativeLeftAndNarrow", {{"Left", -10}, {"Right", 20}}, QRect(0, 0, 800, 600)},
                      RectCase{"NegativeTopAndLow", {{"Top", -5}, {"Bottom", 30}}, QRect(0, 0, 800, 600)},
                      RectCase{"Kept", {{"Left", 100}, {"Top", 50}, {"Right", 700}, {"Bottom", 450}},
                               QRect(100, 50, 600, 400)}),
    [](const auto& info) { return std::string(info.param.name); });

class PlacementSave : public RegistrySandbox {
protected:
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
