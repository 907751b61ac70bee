// The design view's key table: what each key does in which state, the keyboard step, the size
// change a Shift+arrow asks for with what earlier repeats could not apply, the offset of a
// Ctrl+arrow, and the text bar command of the style shortcuts.

#include "view/ViewKeyTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using ViewKeys::KeyCommand;
using ViewKeys::KeyDown;

// One key press and the decision expected for it. The name becomes part of the test's name, so it
// has to be unique and made of letters, digits or underscores.
struct KeyCase {
  std::string name;
  KeyDown press;
  KeyCommand command;
  // Checked apart from the command, because Nothing comes both ways: F2 on two objects gives
  // Nothing and stops, F10 alone gives Nothing and does not.
  bool stop;
};

// Sets only the key and the state and leaves the rest at KeyDown's defaults. The cases rely on
// those: editing allowed, no modifier, no margin mode, no panning and no selected object. State 1,
// the default here, is an idle one like 3.
KeyDown Press(int key, int state = 1) {
  KeyDown press;
  press.key = key;
  press.state = state;
  return press;
}
// Works on its own copy of the press and returns it, so a case can be written as one expression.
// The change is a plain function pointer, which a lambda converts to only if it captures nothing.
KeyDown With(KeyDown press, void (*change)(KeyDown&)) {
  change(press);
  return press;
}

class KeyTableTest : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyTableTest, DecidesTheCommand) {
  const ViewKeys::KeyDecision decision = ViewKeys::DecideKeyDown(GetParam().press);
  EXPECT_EQ(decision.command, GetParam().command);
  EXPECT_EQ(decision.stop, GetParam().stop);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTableTest,
    testing::Values(
        // Tab walks the selection only in the idle states and while the label may be edited.
        KeyCase{"TabInIdle", Press(Qt::Key_Tab, 3), KeyCommand::TabSelection, false},
        KeyCase{"ShiftTabInIdle", Press(Qt::Key_Backtab, 1), KeyCommand::TabSelection, false},
        KeyCase{"TabWhileZooming", Press(Qt::Key_Tab, 6), KeyCommand::Nothing, false},
        KeyCase{"TabUnderTheLock", With(Press(Qt::Key_Tab), [](KeyDown& p) { p.canDesign = false; }),
                KeyCommand::Nothing, false},
        // Enter double-clicks at the pointer in any state.
        KeyCase{"EnterDoubleClicks", Press(Qt::Key_Return, 9), KeyCommand::DoubleClick, false},
        KeyCase{"KeypadEnterDoubleClicks", Press(Qt::Key_Enter, 3), KeyCommand::DoubleClick, false},
        // Escape leaves margin mode, else takes the select tool, and stops there.
        KeyCase{"EscapeInMarginMode", With(Press(Qt::Key_Escape), [](KeyDown& p) { p.marginMode = true; }),
                KeyCommand::LeaveMargins, true},
        KeyCase{"EscapeTakesTheSelectTool", Press(Qt::Key_Escape, 9), KeyCommand::SelectTool, true},
        // Space pans from an idle state only, once.
        KeyCase{"SpaceInIdle", Press(Qt::Key_Space, 3), KeyCommand::StartPanning, false},
        KeyCase{"SpaceInTheZoomTool", Press(Qt::Key_Space, 6), KeyCommand::Nothing, false},
        KeyCase{"SpaceWhilePanning", With(Press(Qt::Key_Space), [](KeyDown& p) { p.panning = true; }),
                KeyCommand::Nothing, false},
        // Delete deletes only while the label may be edited.
        KeyCase{"DeleteDeletes", Press(Qt::Key_Delete, 3), KeyCommand::Delete, false},
        KeyCase{"DeleteUnderTheLock", With(Press(Qt::Key_Delete, 3), [](KeyDown& p) { p.canDesign = false; }),
                KeyCommand::Nothing, false},
        // The context menu keys.
        KeyCase{"ApplicationsKey", Press(Qt::Key_Menu, 3), KeyCommand::ContextMenu, false},
        KeyCase{"ShiftF10", With(Press(Qt::Key_F10), [](KeyDown& p) { p.shift = true; }), KeyCommand::ContextMenu,
                false},
        KeyCase{"F10Alone", Press(Qt::Key_F10), KeyCommand::Nothing, false},
        // F2 edits exactly one selected object; otherwise it stops.
        KeyCase{"F2OnOneObject", With(Press(Qt::Key_F2, 3), [](KeyDown& p) { p.selectedObjects = 1; }),
                KeyCommand::EditSelected, false},
        KeyCase{"F2OnTwoObjects", With(Press(Qt::Key_F2, 3), [](KeyDown& p) { p.selectedObjects = 2; }),
                KeyCommand::Nothing, true},
        KeyCase{"F2OnNothing", Press(Qt::Key_F2, 1), KeyCommand::Nothing, true},
        // Other keys: Shift resizes before Ctrl moves, neither does anything without leave to edit.
        KeyCase{"ShiftArrowResizes", With(Press(Qt::Key_Right, 3), [](KeyDown& p) { p.shift = p.ctrl = true; }),
                KeyCommand::Resize, false},
        KeyCase{"CtrlArrowMoves", With(Press(Qt::Key_Left, 3), [](KeyDown& p) { p.ctrl = true; }), KeyCommand::Move,
                false},
        KeyCase{"CtrlLetterGoesToTheShortcuts", With(Press(Qt::Key_B, 3), [](KeyDown& p) { p.ctrl = true; }),
                KeyCommand::Move, false},
        KeyCase{"PlainArrow", Press(Qt::Key_Left, 3), KeyCommand::Nothing, false},
        KeyCase{"ResizeUnderTheLock",
                With(Press(Qt::Key_Right, 3), [](KeyDown& p) { p.shift = true, p.canDesign = false; }),
                KeyCommand::Nothing, false},
        KeyCase{"MoveWhileBusy", With(Press(Qt::Key_Right, 3), [](KeyDown& p) { p.ctrl = true, p.canDesign = false; }),
                KeyCommand::Nothing, false}),
    [](const testing::TestParamInfo<KeyCase>& info) { return info.param.name; });

// The requested change adds this key's step to what the last repeats could not apply.
struct ResizeCase {
  std::string name;
  int key;
  // A size without direction; the key supplies the sign. Left with 15 asks for -15 across, Right
  // with 1 asks for +1.
  int step;
  // Carried on both axes, whichever arrow is pressed: Down with a remainder of (2, 0) asks for (2,
  // 1), so the width still owed is not lost when the direction changes.
  TSize remainder;
  TSize requested;
};

class ResizeRequestTest : public testing::TestWithParam<ResizeCase> {};

TEST_P(ResizeRequestTest, AddsTheStepToTheRemainder) {
  const ResizeCase& c = GetParam();
  EXPECT_EQ(ViewKeys::ResizeRequest(c.key, c.step, c.remainder), c.requested);
}

// The expected -15 is written out, so this row also pins KeyStep(true) to 15. A key that is no
// arrow adds nothing and gives back the remainder alone.
INSTANTIATE_TEST_SUITE_P(
    Arrows, ResizeRequestTest,
    testing::Values(ResizeCase{"RightWidens", Qt::Key_Right, 1, TSize(), TSize(1, 0)},
                    ResizeCase{"LeftNarrowsByFifteen", Qt::Key_Left, ViewKeys::KeyStep(true), TSize(), TSize(-15, 0)},
                    ResizeCase{"UpLowers", Qt::Key_Up, 1, TSize(), TSize(0, -1)},
                    ResizeCase{"DownRaises", Qt::Key_Down, 1, TSize(), TSize(0, 1)},
                    ResizeCase{"RemainderAccumulates", Qt::Key_Right, 1, TSize(2, 0), TSize(3, 0)},
                    ResizeCase{"OtherAxisRemainderStays", Qt::Key_Down, 1, TSize(2, 0), TSize(2, 1)},
                    ResizeCase{"NoArrowAsksTheRemainder", Qt::Key_B, 1, TSize(0, 0), TSize(0, 0)}),
    [](const testing::TestParamInfo<ResizeCase>& info) { return info.param.name; });

// The offset carries the direction and the two flags name the axis. Vertical values grow
// downwards, so Down with KeyStep(false), which is 1, gives (0, 1).
TEST(KeyMoveTest, ArrowsMoveByTheStepAlongTheirAxis) {
  const ViewKeys::KeyMove left = ViewKeys::MoveRequest(Qt::Key_Left, ViewKeys::KeyStep(true));
  EXPECT_EQ(left.offset, TSize(-15, 0));
  EXPECT_TRUE(left.horizontal);
  EXPECT_FALSE(left.vertical);
  const ViewKeys::KeyMove down = ViewKeys::MoveRequest(Qt::Key_Down, ViewKeys::KeyStep(false));
  EXPECT_EQ(down.offset, TSize(0, 1));
  EXPECT_TRUE(down.vertical);
  EXPECT_FALSE(down.horizontal);
  // This case does occur: the key table answers Move for Ctrl with a letter too, as its Ctrl+B row
  // shows. The zero offset and the two cleared flags tell such a press from an arrow.
  const ViewKeys::KeyMove none = ViewKeys::MoveRequest(Qt::Key_B, 1);
  EXPECT_EQ(none.offset, TSize());
  EXPECT_FALSE(none.horizontal || none.vertical);
}

// EditorKeyCode translates Qt's key values, and 0 means the editor has no code for the key, as for
// F5. B keeps its value, since Qt::Key_B is 66 itself, while keys such as Left have large Qt
// values and need the translation.
TEST(EditorKeyTest, KeysAndCharactersTheInPlaceEditorTakes) {
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_Left), 37u);
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_Delete), 46u);
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_Backtab), 9u);
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_Enter), 13u);
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_Escape), 27u);
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_B), 66u);
  EXPECT_EQ(ViewKeys::EditorKeyCode(Qt::Key_F5), 0u);
  EXPECT_TRUE(ViewKeys::IsEditorCharacter(u'a'));
  EXPECT_TRUE(ViewKeys::IsEditorCharacter(u'\u00e9'));
  // Backspace is the one control character here that is taken as text. Enter and Delete have the
  // key codes 13 and 46 above, and their characters, carriage return and 0x7f, are refused.
  EXPECT_TRUE(ViewKeys::IsEditorCharacter(u'\b'));
  EXPECT_FALSE(ViewKeys::IsEditorCharacter(u'\r'));
  EXPECT_FALSE(ViewKeys::IsEditorCharacter(u'\x02'));
  EXPECT_FALSE(ViewKeys::IsEditorCharacter(u'\x7f'));
}

struct ShortcutCase {
  std::string name;
  // The keys held down together. There can be several, so the order in which StyleShortcut asks
  // about them matters.
  std::set<int> down;
  QString typed;
  // Filled by position: bold, underline, italic. An empty {} means that all three are off.
  ViewKeys::TextBarState bar;
  // 0 means that there is nothing to post.
  int command;
};

class StyleShortcutTest : public testing::TestWithParam<ShortcutCase> {};

TEST_P(StyleShortcutTest, PostsTheCommandOfTheFirstKeyDown) {
  const ShortcutCase& c = GetParam();
  // StyleShortcut asks about keys through this predicate, so the set stands in for the keyboard
  // and no real key has to be held.
  const auto isDown = [&](int key) { return c.down.contains(key); };
  EXPECT_EQ(ViewKeys::StyleShortcut(isDown, c.typed, c.bar), c.command);
}

// Each style key toggles against the bar's state: with bold off B gives 301, with bold on 311.
// Underline goes from 305 to 315 and italic from 302 to 312 in the same way, so a bar state filled
// in the wrong order would show up in the "Off" rows.
INSTANTIATE_TEST_SUITE_P(
    Shortcuts, StyleShortcutTest,
    testing::Values(ShortcutCase{"BoldOn", {Qt::Key_B}, "b", {}, 301},
                    ShortcutCase{"BoldOff", {Qt::Key_B}, "b", {true, false, false}, 311},
                    ShortcutCase{"UnderlineOn", {Qt::Key_U}, "u", {}, 305},
                    ShortcutCase{"UnderlineOff", {Qt::Key_U}, "u", {false, true, false}, 315},
                    ShortcutCase{"ItalicOn", {Qt::Key_I}, "i", {}, 302},
                    ShortcutCase{"ItalicOff", {Qt::Key_I}, "i", {false, false, true}, 312},
                    ShortcutCase{"BoldWinsOverItalic", {Qt::Key_B, Qt::Key_I}, "i", {}, 301},
                    ShortcutCase{"TypedLessIsSmaller", {Qt::Key_Comma}, "<", {}, 508},
                    ShortcutCase{"TypedGreaterIsLarger", {Qt::Key_Period}, ">", {}, 509},
                    ShortcutCase{"OtherKeyPostsNothing", {Qt::Key_Left}, "", {}, 0}),
    [](const testing::TestParamInfo<ShortcutCase>& info) { return info.param.name; });

}  // namespace
