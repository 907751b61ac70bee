// The design view's shortcut keys on Qt's offscreen platform: each row of the accelerator table,
// pressed in the view, gives its command; and what some of them do there (ViewAccelerators.cpp).
#include "support/DesignViewFixture.h"

#include "label/TLabel.h"
#include "platform/TCommandEnabler.h"
#include "text/TOnScreenEdit.h"
#include "view/ViewAccelerators.h"
#include "support/QuietMainFrame.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The main frame: its bars take the commands listed, and what they and the client were given is
// kept.
class AcceleratorFrame : public QuietMainFrame {
public:
  // The id is kept before the answer is given, so a command the bars refuse is in offered too. On
  // false the command goes on to ClientCommand, as the Ctrl+G test shows.
  bool OfferCommand(int id) override {
    offered.push_back(id);
    return barsTakeAll;
  }
  void ClientCommand(int id) override { clientCommands.push_back(id); }

  bool barsTakeAll = true;
  std::vector<int> offered, clientCommands;
};

class DesignViewAccelerators : public DesignViewFixture {
protected:
  void SetUp() override {
    DesignViewFixture::SetUp();
    // Qt gives the keyboard focus only to a widget of the active window, and matches shortcuts
    // against that window, so activation comes before the focus.
    QApplication::setActiveWindow(&view);
    view.setFocus();
  }
  void TearDown() override {
    // The frame is a member of this fixture and dies with it, so it is taken out here while it
    // still exists.
    InstallMainFrame(nullptr);
    // Qt keeps the modifiers of the last key event as the keyboard's: none are held afterwards.
    QTest::keyClick(&view, Qt::Key_Escape);
    DesignViewFixture::TearDown();
  }
  // Presses the keys in the view as the keyboard does, shortcuts first.
  void press(const QKeySequence& keys) {
    // Only the first key combination of a sequence is pressed; each row of the table has just one.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(&view, combination.key(), combination.keyboardModifiers());
  }

  // Built for each test but not installed: a test runs without a main frame until it calls
  // InstallMainFrame.
  AcceleratorFrame frame;
};

struct AcceleratorRow {
  std::string keys;
  int command;
};

TEST_F(DesignViewAccelerators, EachRowGivesItsCommand) {
  // Rows are compared with the table by index, so a new accelerator needs its row at the same
  // position. Two shortcuts may share a command: Shift+Del and Ctrl+X both give 24322. "Num++" is
  // the plus key of the keypad.
  const std::vector<AcceleratorRow> rows{
      {"Del", 24325},          {"Shift+Del", 24322},  {"Ctrl+Ins", 24323},  {"Shift+Ins", 24324},
      {"Ctrl+Del", 24326},     {"Alt+Backspace", 24321}, {"F3", 24353},     {"Num++", 103},
      {"Num+-", 121},          {"Shift+Alt+Backspace", 24329}, {"Ctrl+T", 107}, {"Ctrl+A", 108},
      {"Ctrl+G", 122},         {"Ctrl+H", 813},       {"PgUp", 124},        {"PgDown", 125},
      {"Ctrl+PgUp", 126},      {"Ctrl+PgDown", 127},  {"Ctrl+X", 24322},    {"Ctrl+C", 24323},
      {"Ctrl+V", 24324},       {"Ctrl+Z", 24321},     {"Ctrl+Y", 24329},    {"Ctrl+N", 24331},
      {"Ctrl+O", 24332},       {"Ctrl+S", 24333},     {"Ctrl+P", 24337},    {"Ctrl+R", 24340},
      {"Alt+0", 201},          {"Alt+1", 204},        {"Alt+2", 202},       {"Alt+3", 203},
      {"Alt+4", 207},          {"Alt+5", 206},        {"Alt+6", 214},       {"Alt+7", 205},
      {"Ctrl+Shift+S", 24334},
  };
  const std::span<const ViewAccelerators::Accelerator> table = ViewAccelerators::Table();
  // An assertion that ends the test, because back() needs a table that is not empty and the loop
  // indexes it by the row count.
  ASSERT_EQ(table.size(), rows.size());
  EXPECT_EQ(table.back().flags & ViewAccelerators::FLAST, ViewAccelerators::FLAST);
  InstallMainFrame(&frame);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].keys);
    const QKeySequence keys = ViewAccelerators::Shortcut(table[i]);
    EXPECT_EQ(keys, QKeySequence(QString::fromStdString(rows[i].keys)));
    EXPECT_EQ(table[i].command, rows[i].command);
    frame.offered.clear();
    press(keys);
    // Comparing the whole list also catches a command offered twice: Del must leave exactly
    // {24325}. This is why the list is cleared before each press.
    EXPECT_EQ(frame.offered, std::vector<int>{rows[i].command});
  }
}

TEST_F(DesignViewAccelerators, AltFourChoosesTheRectangleToolAndCtrlGReachesTheClientOrNothing) {
  press(QKeySequence(QStringLiteral("Alt+4")));
  EXPECT_EQ(view.GetState(), voraView::StateRectangleTool);
  EXPECT_EQ(view.GetStickyTool(), 0);

  press(QKeySequence(QStringLiteral("Ctrl+G")));
  EXPECT_EQ(frame.clientCommands, std::vector<int>{}) << "no client without a main frame";
  frame.barsTakeAll = false;
  InstallMainFrame(&frame);
  press(QKeySequence(QStringLiteral("Ctrl+G")));
  EXPECT_EQ(frame.clientCommands, std::vector<int>{122});
}

TEST_F(DesignViewAccelerators, DeleteDeletesTheSelectionOnlyWhereTheLabelMayBeEdited) {
  click(onBoxEdge());
  // The locked press must leave the selection as it was, since the second Del comes without
  // another click and has to take the count from 3 to 2.
  label().GetSettings().bDesignLocked = true;
  press(QKeySequence(QStringLiteral("Del")));
  EXPECT_EQ(label().GetObjects().size(), 3u) << "the design lock holds also against the key";
  label().GetSettings().bDesignLocked = false;
  press(QKeySequence(QStringLiteral("Del")));
  EXPECT_EQ(label().GetObjects().size(), 2u);
}

TEST_F(DesignViewAccelerators, DeleteInTheInPlaceEditorDeletesTheCharacterAfterTheCaret) {
  view.SetState(voraView::StateTextTool);
  click(at(TLPoint(firstText->GetRect().left + 5, firstText->GetRect().top + 50)));
  ASSERT_NE(label().GetOnScreenEdit(), nullptr);
  // With the caret before the first letter, Del takes the "F" and leaves "irst". Had the key
  // reached the view's own delete command, the object count below would drop instead.
  key(Qt::Key_Home);
  press(QKeySequence(QStringLiteral("Del")));
  key(Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(firstText->Contents.GetWide(), QStringLiteral("irst"));
  EXPECT_EQ(label().GetObjects().size(), 3u);
}

}  // namespace
