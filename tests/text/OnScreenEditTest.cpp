// The in-place editor on a label without a window: results, caret moves, insertion and deletion,
// the edit as one undo step, double-byte typing and the checks of a variable's value.

#include "support/LabelLinks.h"
#include "support/TextFixture.h"

#include "core/TExtVoraError.h"
#include "platform/CodePages.h"
#include "platform/KeyState.h"
#include "text/TLine.h"
#include "text/TOnScreenEdit.h"
#include "variables/EditChecks.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <memory>

namespace {

using Edit = TOnScreenEdit;

// Destroying the editor is what ends an edit, acting on the result reached so far. Many tests
// therefore take the text's ID before finish and look it up on the label afterwards, since a
// pointer to a text that was destroyed must not be used.
class OnScreenEdit : public TextFixture {
protected:
  // The editor goes first because it works on the label that the base fixture takes down. The key
  // states are set through static functions and would last into the next test.
  void TearDown() override {
    editor.reset();
    KeyState::SetShiftHeld(std::nullopt);
    KeyState::SetCtrlHeld(std::nullopt);
    TextFixture::TearDown();
  }

  // An existing text laid out on the label, edited in design mode.
  TText* editExisting(const TVoraContents& contents, bool selected = true) {
    TText* text = addText(contents);
    layOut(*text);
    label.Select(text, selected);
    editor = std::make_unique<Edit>(&label, text, oseDesign, false);
    return text;
  }

  // A text made for the edit and not yet on the label.
  TText* editNew() {
    auto* text = new TText(&label, label.IncObjectCount(), 1000, 1000);
    text->LogFont.SetFaceName(QStringLiteral("Liberation Sans"));
    layOut(*text);
    editor = std::make_unique<Edit>(&label, text, oseDesign, true);
    return text;
  }

  // The last argument of ProcessKey separates a key from a character. Backspace is handled as a
  // character, but Delete, Enter, Tab, Esc and the arrows as keys.
  TOSEResult press(unsigned key, unsigned repeat = 1) { return editor->ProcessKey(key, repeat, false); }
  TOSEResult type(unsigned code, unsigned repeat = 1) { return editor->ProcessKey(code, repeat, true); }
  // Sends one UTF-16 unit at a time, so a character outside the Basic Multilingual Plane has to go
  // through the overload that takes a whole code.
  void type(const QString& characters) {
    for (QChar c : characters)
      type(c.unicode());
  }
  // Ends the edit with the result of the last operation.
  void finish() { editor.reset(); }
  // Gives null when the object is not among the label's objects, which is how the tests see that a
  // text was destroyed.
  TText* onLabel(int id) const { return static_cast<TText*>(label.FindObject(id)); }
  // Line and column both count from 0; a column counts bytes in narrow contents and UTF-16 units
  // in wide contents.
  std::pair<int, int> caret() const { return {editor->GetCurLine(), editor->GetCurPos()}; }

  std::unique_ptr<Edit> editor;
};

// --- Ending the edit ---------------------------------------------------------------------------

TEST_F(OnScreenEdit, EscRestoresAnEditedTextSelected) {
  TText* text = editExisting(TVoraContents("abc"), false);
  const int id = text->ID;
  EXPECT_TRUE(label.GetObjects().empty()) << "the edited object leaves the label";
  EXPECT_EQ(text->SelState, TObject::EditedInPlace);
  press(Edit::kKeyEnd);
  type(QStringLiteral("XY"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("abcXY"));
  EXPECT_EQ(press(Edit::kKeyEsc), oseCancel);
  finish();
  ASSERT_NE(onLabel(id), nullptr);
  EXPECT_EQ(onLabel(id)->Contents.GetWide(), QStringLiteral("abc"));
  EXPECT_EQ(onLabel(id)->SelState, TObject::Selected);
  EXPECT_EQ(label.GetObjects().size(), 1u);
}

TEST_F(OnScreenEdit, EscRemovesANewText) {
  const int id = editNew()->ID;
  type(QStringLiteral("new"));
  press(Edit::kKeyEsc);
  finish();
  EXPECT_EQ(onLabel(id), nullptr);
  EXPECT_TRUE(label.GetObjects().empty());
}

TEST_F(OnScreenEdit, AKeptEditReturnsTheTextSelected) {
  const int id = editNew()->ID;
  type(QStringLiteral("kept"));
  // The text was made at (1000, 1000), so the label's origin lies outside it.
  EXPECT_EQ(editor->ProcessClick(TLPoint(0, 0)), oseEnd) << "a click outside the object ends the edit";
  finish();
  ASSERT_NE(onLabel(id), nullptr);
  EXPECT_EQ(onLabel(id)->Contents.GetWide(), QStringLiteral("kept"));
  EXPECT_EQ(onLabel(id)->SelState, TObject::Selected);
  EXPECT_TRUE(label.IsDirty());
}

// Whether a text is destroyed depends on its contents at the end, not on being new. SetResult
// stands in for a closing key, as the last Delete leaves the edit going on. The caret starts at
// column 0, so two Deletes empty "ab".
TEST_F(OnScreenEdit, ATextLeftEmptyIsDestroyed) {
  const int fresh = editNew()->ID;
  editor->SetResult(oseEnd);
  finish();
  EXPECT_EQ(onLabel(fresh), nullptr) << "never typed";

  const int emptied = editExisting(TVoraContents("ab"))->ID;
  press(Edit::kKeyDelete, 1);
  press(Edit::kKeyDelete, 1);
  editor->SetResult(oseEnd);
  finish();
  EXPECT_EQ(onLabel(emptied), nullptr) << "every character deleted";
}

TEST_F(OnScreenEdit, TheWholeEditUndoesInOneStep) {
  TText* text = addText(TVoraContents("abc"));
  layOut(*text);
  const int id = text->ID;
  // Counted after the text was added and laid out, so that the difference below comes from the
  // edit alone.
  const int before = label.GetUndoCount();
  editor = std::make_unique<Edit>(&label, text, oseDesign, false);
  press(Edit::kKeyEnd);
  type(QStringLiteral("def"));
  press(Edit::kKeyEnter);
  type(QStringLiteral("g"));
  // The repeat count of 2 deletes twice: first the "g", then the whole line break as one step,
  // which leaves "abcdef".
  type(Edit::kCharBackspace, 2);
  editor->SetResult(oseEnd);
  finish();
  EXPECT_EQ(onLabel(id)->Contents.GetWide(), QStringLiteral("abcdef"));
  EXPECT_EQ(label.GetUndoCount(), before + 1);
  ASSERT_TRUE(label.Undo());
  EXPECT_EQ(onLabel(id)->Contents.GetWide(), QStringLiteral("abc"));
}

// Without a printer context the editor makes one for its life.
TEST_F(OnScreenEdit, MakesThePrinterContextItNeeds) {
  // The context is dropped after the printer is bound, so the one found during the edit must come
  // from the editor. Once the edit has ended, the label is without one again.
  bindPrinter(QStringLiteral("Tandrel Thermal 300"));
  label.SetPrnDC(nullptr);
  editNew();
  EXPECT_NE(label.GetPrnDC(), nullptr);
  press(Edit::kKeyEsc);
  finish();
  EXPECT_EQ(label.GetPrnDC(), nullptr);
}

// --- Results of keys -----------------------------------------------------------------------------

struct KeyCase {
  const char* name;
  unsigned key;
  bool ctrl;
  bool shift;
  TOSEMode mode;
  bool singleLineVariable;
  TOSEResult result;
};

class OnScreenEditKeys : public OnScreenEdit, public ::testing::WithParamInterface<KeyCase> {};

// None of the keys may touch the contents, whatever result it gives. The variable is linked before
// the editor is made, so the editor finds it from the start.
TEST_P(OnScreenEditKeys, GiveTheirResult) {
  const KeyCase& c = GetParam();
  TText* text = addText(TVoraContents("ab"));
  if (c.singleLineVariable)
    text->LinkVariable(links::AddVar(label, 1, InputPrompted));
  layOut(*text);
  editor = std::make_unique<Edit>(&label, text, c.mode, false);
  KeyState::SetCtrlHeld(c.ctrl);
  KeyState::SetShiftHeld(c.shift);
  EXPECT_EQ(press(c.key), c.result);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab"));
  KeyState::SetCtrlHeld(false);
  // The edit itself is ended by TearDown; setting the result here makes it end the same way in
  // each case, whatever the key returned.
  editor->SetResult(oseEnd);
}

// Two keys depend on their surroundings. Enter moves on when a single-line variable is linked,
// where a line break has no place, and Ctrl+End finishes only while a variable's value is edited.
INSTANTIATE_TEST_SUITE_P(
    Keys, OnScreenEditKeys,
    ::testing::Values(KeyCase{"TabGoesToTheNext", Edit::kKeyTab, false, false, oseDesign, false, oseNext},
                      KeyCase{"ShiftTabGoesBack", Edit::kKeyTab, false, true, oseDesign, false, osePrevious},
                      KeyCase{"CtrlEnterEnds", Edit::kKeyEnter, true, false, oseDesign, false, oseEnd},
                      KeyCase{"EnterOnASingleLineVariableGoesOn", Edit::kKeyEnter, false, false, oseDesign, true, oseNext},
                      KeyCase{"EscCancels", Edit::kKeyEsc, false, false, oseDesign, false, oseCancel},
                      KeyCase{"CtrlEndFinishesAValue", Edit::kKeyEnd, true, false, oseVariableValue, false, oseFinish},
                      KeyCase{"CtrlEndInDesignOnlyMoves", Edit::kKeyEnd, true, false, oseDesign, false, oseContinue},
                      KeyCase{"AnUnhandledKeyChangesNothing", 112, false, false, oseDesign, false, oseContinue}),
    [](const auto& info) { return std::string(info.param.name); });

// The caret is first moved to column 1, so that a jump to either end would show. Return and line
// feed are ignored as characters because Enter already breaks the line as a key; otherwise one
// stroke could break it twice.
TEST_F(OnScreenEdit, UnhandledInputChangesNothing) {
  TText* text = editExisting(TVoraContents("ab"));
  press(Edit::kKeyRight);
  EXPECT_EQ(type(1), oseContinue) << "a control character";
  EXPECT_EQ(type(Edit::kCharLineFeed), oseContinue);
  EXPECT_EQ(type(Edit::kCharReturn), oseContinue);
  EXPECT_EQ(press(0x70), oseContinue);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab"));
  EXPECT_EQ(caret(), std::pair(0, 1));
  EXPECT_EQ(editor->GetResult(), oseContinue);
}

// --- Lines -----------------------------------------------------------------------------------------

TEST_F(OnScreenEdit, EnterBreaksTheLineAndMovesToItsStart) {
  TText* text = editExisting(TVoraContents("abcd"));
  press(Edit::kKeyRight, 1);
  press(Edit::kKeyRight, 1);
  EXPECT_EQ(press(Edit::kKeyEnter), oseContinue);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab\r\ncd"));
  EXPECT_EQ(caret(), std::pair(1, 0));
  EXPECT_EQ(editor->GetLineCount(), 2);
}

// The break is kept as raw bytes, one or two long, and is both put into the contents and looked
// for in the result.
struct EditBreakCase {
  const char* name;
  const char* lineBreak;
};

class OnScreenEditBreaks : public OnScreenEdit, public ::testing::WithParamInterface<EditBreakCase> {};

// Each line break counts with its own length, whichever form it has.
TEST_P(OnScreenEditBreaks, TypingAndJoiningFindTheirPlace) {
  const QByteArray lineBreak = GetParam().lineBreak;
  TText* text = editExisting(TVoraContents("ab" + lineBreak + "cd" + lineBreak + "ef"));
  press(Edit::kKeyDown);
  press(Edit::kKeyDown);
  press(Edit::kKeyHome);
  type(QStringLiteral("X"));
  EXPECT_EQ(text->Contents.GetNarrow(), "ab" + lineBreak + "cd" + lineBreak + "Xef");
  type(Edit::kCharBackspace, 2);
  EXPECT_EQ(text->Contents.GetNarrow(), "ab" + lineBreak + "cdef") << "backspace at column 0 joins the lines";
  EXPECT_EQ(caret(), std::pair(1, 2));
  press(Edit::kKeyUp);
  press(Edit::kKeyEnd);
  press(Edit::kKeyDelete);
  EXPECT_EQ(text->Contents.GetNarrow(), QByteArray("abcdef")) << "delete at a line's end joins the next";
  EXPECT_EQ(caret(), std::pair(0, 2));
}

INSTANTIATE_TEST_SUITE_P(Forms, OnScreenEditBreaks,
                         ::testing::Values(EditBreakCase{"CrLf", "\r\n"}, EditBreakCase{"LoneCr", "\r"},
                                           EditBreakCase{"LoneLf", "\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnScreenEdit, NothingToDeleteAtTheEdges) {
  TText* text = editExisting(TVoraContents("ab\r\ncd"));
  type(Edit::kCharBackspace);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab\r\ncd")) << "backspace at the very start";
  press(Edit::kKeyDown);
  press(Edit::kKeyEnd);
  press(Edit::kKeyDelete);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab\r\ncd")) << "delete at the very end";
}

// Four steps right bring the caret to column 4. The second line is long enough to keep it, while
// the third has two characters and stops it at 2. Up on the first line and Down on the last leave
// the caret where it is.
TEST_F(OnScreenEdit, UpAndDownKeepTheColumn) {
  editExisting(TVoraContents("abcdef\r\nabcdef\r\nab"));
  press(Edit::kKeyUp);
  EXPECT_EQ(caret(), std::pair(0, 0)) << "up on the first line";
  press(Edit::kKeyRight, 1);
  for (int i = 0; i < 3; ++i)
    press(Edit::kKeyRight);
  press(Edit::kKeyDown);
  EXPECT_EQ(caret(), std::pair(1, 4));
  press(Edit::kKeyDown);
  EXPECT_EQ(caret(), std::pair(2, 2)) << "as near as the shorter line allows";
  press(Edit::kKeyDown);
  EXPECT_EQ(caret(), std::pair(2, 2)) << "down on the last line";
}

// The character set is changed before the layout and the editor, as both work from it. With column
// 0 at the right, the caret's x falls as the column grows, and column 0 lies in the right half of
// the text. The last check turns column 1 into a position and back again.
TEST_F(OnScreenEdit, RightToLeftColumnZeroIsAtTheRight) {
  TText* text = addText(TVoraContents(QString::fromUtf8("שלום")));
  text->LogFont.lfCharSet = 177;
  layOut(*text);
  editor = std::make_unique<Edit>(&label, text, oseDesign, false);
  long startX = 0, endX = 0, y = 0;
  int corner = 0;
  editor->ComputeCharPos(startX, y, corner);
  press(Edit::kKeyEnd);
  editor->ComputeCharPos(endX, y, corner);
  EXPECT_GT(startX, endX);
  EXPECT_GT(startX - text->GetRect().left, text->TextSize.cx / 2);
  EXPECT_EQ(editor->GetLine(0)->GetClosestCharPos(editor->GetLine(0)->GetCurPosition(1)), 1);
}

TEST_F(OnScreenEdit, ClicksPickLineAndColumn) {
  TText* text = editExisting(TVoraContents("abc\r\ndef"));
  const TLRect r = text->GetRect();
  // The distance from one line's top to the next is the line height plus the extra spacing, so one
  // pitch and one unit down is just inside the second line.
  const int pitch = text->LineHeight + static_cast<int>(text->SpacingY);
  const TLine& second = *editor->GetLine(1);
  EXPECT_EQ(editor->ProcessClick(TLPoint(r.left + second.GetCurPosition(2) + 1, r.top + pitch + 1)), oseContinue);
  EXPECT_EQ(caret(), std::pair(1, 2));
  // The rectangle is stretched so that the click at four pitches still falls inside the object;
  // outside it the edit would end. It lies below both lines and therefore goes to the last one.
  text->Rect.bottom = r.top + 5 * pitch;  // taller than its lines
  editor->ProcessClick(TLPoint(r.left + 1, r.top + 4 * pitch));
  EXPECT_EQ(caret(), std::pair(1, 0)) << "below the last line";
}

// At a free angle the position whose caret point is nearest wins; the click is taken at the middle
// of the caret, which hangs from its point.
TEST_F(OnScreenEdit, ClicksAtAFreeAnglePickTheNearestPosition) {
  TText* text = addText(TVoraContents("abcdef"));
  text->RotateFlag = TObject::kFreeAngle;
  text->Rotation = 30;
  layOut(*text);
  label.GetScreenXY().SetupRes(96, 96);
  editor = std::make_unique<Edit>(&label, text, oseDesign, false);
  for (int i = 0; i < 4; ++i)
    press(Edit::kKeyRight);
  long x = 0, y = 0;
  int corner = -1;
  editor->ComputeCharPos(x, y, corner);
  EXPECT_EQ(corner, 0);
  // The caret is moved away first, so that finding column 4 again is the work of the click.
  press(Edit::kKeyHome);
  // The caret's height is in pixels and is converted to label units before it is halved; at 96 dpi
  // a pixel is about 26 units.
  const int halfCaret = label.GetScreenXY().DPtoLP(editor->GetCaretBitmap()->Height(), false) / 2;
  editor->ProcessClick(TLPoint(static_cast<int32_t>(x), static_cast<int32_t>(y + halfCaret)));
  EXPECT_EQ(caret(), std::pair(0, 4));
}

// --- The nearest caret position of a line -----------------------------------------------------------

struct ClosestCase {
  const char* name;
  QByteArray contents;
  int charset;
  long x;
  int position;
};

class LineClosest : public TextFixture, public ::testing::WithParamInterface<ClosestCase> {
protected:
  // The test sets code page 932 for the whole process, so the usual one is put back for the tests
  // that follow.
  void TearDown() override {
    CodePages::setAnsiCodePage(1252);
    TextFixture::TearDown();
  }
};

// Three characters (bytes) of 10 units each, so that the positions are 0, 10, 20 and 30.
TEST_P(LineClosest, PicksTheNearestPosition) {
  const ClosestCase& c = GetParam();
  CodePages::setAnsiCodePage(932);
  TText text(&label, 1);
  text.Contents = TVoraContents(c.contents);
  text.LogFont.lfCharSet = static_cast<unsigned char>(c.charset);
  text.LineAdvances[0] = {10, 10, 10};
  const TLine line(text, 0, text.GetEditLines()[0]);
  EXPECT_EQ(line.GetClosestCharPos(c.x), c.position);
}

// In plain text 4 is nearer to 0 and 16 nearer to 20, which is position 2. With the two-byte
// character the choices are 0, 10 and 30: 24 is 6 away from 30 and 14 away from 10, so position 3
// wins. For Hebrew the distance is taken from the right: 29 becomes 30 - 29 = 1 and gives position
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineClosest,
    ::testing::Values(ClosestCase{"BeforeTheLine", "abc", 0, -5, 0}, ClosestCase{"NearerToTheStart", "abc", 0, 4, 0},
                      ClosestCase{"ATieGoesToTheLaterPosition", "abc", 0, 5, 1},
                      ClosestCase{"NearerToTheNext", "abc", 0, 16, 2}, ClosestCase{"BeyondTheEnd", "abc", 0, 99, 3},
                      // A two-byte character covers positions 1 to 3: its second byte is never picked.
                      ClosestCase{"SecondByteGoesOn", "a\x93\xFA", 0, 24, 3},
                      ClosestCase{"SecondByteGoesBack", "a\x93\xFA", 0, 14, 1},
                      // Hebrew counts its columns from the right.
                      ClosestCase{"RightToLeftFromTheRight", "abc", 177, 29, 0},
                      ClosestCase{"RightToLeftToTheLeft", "abc", 177, 1, 3}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Characters ------------------------------------------------------------------------------------

TEST_F(OnScreenEdit, FullContentsTakeNoMoreTypingButDeleting) {
  TText* text = editExisting(TVoraContents(QByteArray(Edit::kMaxContents, 'a')));
  press(Edit::kKeyEnd);
  type(QStringLiteral("b"));
  press(Edit::kKeyEnter);
  EXPECT_EQ(text->Contents.Length(), Edit::kMaxContents);
  type(Edit::kCharBackspace);
  EXPECT_EQ(text->Contents.Length(), Edit::kMaxContents - 1);
  type(QStringLiteral("b"));
  EXPECT_EQ(text->Contents.Length(), Edit::kMaxContents);
}

// The text's own format refuses the new contents: nothing changes and nothing is reported.
TEST_F(OnScreenEdit, ARefusalOfTheTextIsDroppedQuietly) {
  TFormat digits(5, TVoraContents("Digits"));
  digits.CharSet = FilterCheck::ParseSet("0-9");
  label.GetFormats().push_back(&digits);
  TText* text = addText(TVoraContents("12"));
  layOut(*text);
  text->SetFormatID(5);
  editor = std::make_unique<Edit>(&label, text, oseDesign, false);
  press(Edit::kKeyEnd);
  type(QStringLiteral("a"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("12"));
  EXPECT_EQ(caret(), std::pair(0, 2));
  EXPECT_EQ(ExtVoraError.GetErrorCount(), 0);
  type(QStringLiteral("3"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("123"));
  // The label holds a plain pointer to the format, which is a local variable, so the edit is ended
  // and the pointer taken out of the list before the function returns.
  finish();
  std::erase(label.GetFormats(), &digits);
}

// A Japanese keyboard on a Japanese system: the two bytes of a character arrive one by one.
class OnScreenEditDoubleByte : public OnScreenEdit {
protected:
  void SetUp() override {
    OnScreenEdit::SetUp();
    CodePages::setKeyboardCodePage(932);
    CodePages::setAnsiCodePage(932);
  }
  // The edit is ended by the base class while both code pages still apply; they are put back after
  // that.
  void TearDown() override {
    OnScreenEdit::TearDown();
    CodePages::setKeyboardCodePage(0);
    CodePages::setAnsiCodePage(1252);
  }
};

// The caret column counts bytes, so it moves from 1 to 3 when the character goes in and back to 1
// with a single step left. Backspace behind the character and Delete in front of it must each
// remove both bytes, as half a character would be left otherwise.
TEST_F(OnScreenEditDoubleByte, IsInsertedOnceAndSteppedOverAsOne) {
  TText* text = editExisting(TVoraContents("ab"));
  press(Edit::kKeyRight);
  EXPECT_EQ(type(0x93), oseContinue);
  EXPECT_EQ(text->Contents.GetNarrow(), QByteArray("ab")) << "the lead byte waits";
  type(0xFA);
  // The literal is split because a following "b" would be read as a further digit of the
  // hexadecimal escape.
  EXPECT_EQ(text->Contents.GetNarrow(), QByteArray("a\x93\xFA" "b"));
  EXPECT_FALSE(text->Contents.IsWide());
  EXPECT_EQ(caret(), std::pair(0, 3));
  press(Edit::kKeyLeft);
  EXPECT_EQ(caret(), std::pair(0, 1));
  press(Edit::kKeyRight);
  EXPECT_EQ(caret(), std::pair(0, 3));
  type(Edit::kCharBackspace);
  EXPECT_EQ(text->Contents.GetNarrow(), QByteArray("ab"));
  press(Edit::kKeyEnd);
  type(0x93);
  type(0xFA);
  press(Edit::kKeyHome);
  press(Edit::kKeyRight);
  press(Edit::kKeyRight);
  press(Edit::kKeyDelete);
  EXPECT_EQ(text->Contents.GetNarrow(), QByteArray("ab"));
}

// The same two bytes are decoded into one UTF-16 unit here, so the caret stands at 3, where narrow
// contents would have given 4.
TEST_F(OnScreenEditDoubleByte, WideContentsTakeTheCharacter) {
  TText* text = editExisting(TVoraContents(QStringLiteral("ab")));
  press(Edit::kKeyEnd);
  type(0x93);
  type(0xFA);
  EXPECT_EQ(text->Contents.GetWide(), QString::fromUtf8("ab日"));
  EXPECT_EQ(caret(), std::pair(0, 3));
}

// Characters beyond the Basic Multilingual Plane take two positions, and a skin tone joins the
// emoji before it: the caret never stops inside such a character, and a deletion takes it whole.
TEST_F(OnScreenEdit, CharactersOutsideThePlaneAreEditedWhole) {
  const QString thumb = QString::fromUtf8("\U0001F44D\U0001F3FD");
  TText* text = editExisting(TVoraContents(QStringLiteral("a") + thumb + QStringLiteral("b")));
  press(Edit::kKeyRight);
  press(Edit::kKeyRight);
  EXPECT_EQ(caret(), std::pair(0, 5));
  press(Edit::kKeyLeft);
  EXPECT_EQ(caret(), std::pair(0, 1));
  press(Edit::kKeyDelete);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab"));
  type(0x1F600);
  EXPECT_EQ(text->Contents.GetWide(), QString::fromUtf8("a\U0001F600b"));
  EXPECT_EQ(caret(), std::pair(0, 3));
  type(Edit::kCharBackspace);
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("ab"));
  EXPECT_EQ(caret(), std::pair(0, 1));
}

// In code page 932 the byte 0xA0 lies between the two ranges of lead bytes, while 949 has one
// unbroken range that includes it. Code page 874 uses single bytes, so it has no lead bytes.
TEST(LeadBytes, FollowTheKeyboardsCodePage) {
  CodePages::setKeyboardCodePage(932);
  EXPECT_TRUE(isleadbyte(0x81));
  EXPECT_FALSE(isleadbyte(0xA0));
  CodePages::setKeyboardCodePage(949);
  EXPECT_TRUE(isleadbyte(0xA0));
  CodePages::setKeyboardCodePage(874);
  EXPECT_FALSE(isleadbyte(0x81));
  CodePages::setKeyboardCodePage(0);
}

// --- Editing a variable's value --------------------------------------------------------------------

class OnScreenEditValue : public OnScreenEdit {
protected:
  // The variable gets its limits and is linked before the layout and the editor. It is kept in a
  // member so that a test can change its format while the edit is running.
  TText* editValue(const TVoraContents& contents, bool multiLine, int length, int lines = 1, int lineLength = 30) {
    TText* text = addText(contents);
    var = links::AddVar(label, 1, InputPrompted);
    var->bMultiLine = multiLine;
    var->Length = length;
    var->nLines = lines;
    var->nLineLength = lineLength;
    text->LinkVariable(var);
    layOut(*text);
    editor = std::make_unique<Edit>(&label, text, oseVariableValue, false);
    return text;
  }

  TVar* var = nullptr;
};

// With a length of 4, "abc" takes the "d" and refuses the "e", and the caret stays behind the "d".
// Once the format allows just a, b and c, the backspace is accepted because the "abc" it leaves
// fits; "z" is then refused and "a" accepted.
TEST_F(OnScreenEditValue, RefusedChangesLeaveTheValue) {
  TText* text = editValue(TVoraContents("abc"), false, 4);
  press(Edit::kKeyEnd);
  type(QStringLiteral("de"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("abcd")) << "longer than the variable";
  EXPECT_EQ(caret(), std::pair(0, 4));
  EXPECT_EQ(label.GetObjects().size(), 1u) << "a value is edited on the label";
  TFormat digits(5, TVoraContents("digits"));
  digits.CharSet = CharacterSet::None();
  digits.CharSet.Add('a');
  digits.CharSet.Add('b');
  digits.CharSet.Add('c');
  var->Format = &digits;
  type(Edit::kCharBackspace);
  type(QStringLiteral("z"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("abc")) << "a character the format refuses";
  type(QStringLiteral("a"));
  EXPECT_EQ(text->Contents.GetWide(), QStringLiteral("abca"));
  // The format is a local variable, so the variable lets go of it before the edit ends and the
  // format goes out of scope.
  var->Format = nullptr;
  finish();
  // The text stayed on the label during the edit, so its pointer can still be used after the
  // editor is gone.
  EXPECT_EQ(text->SelState, TObject::NotSelected);
}

// The check breaks a value into as many lines as the variable allows, however much longer the
// breaks make it than the variable's length.
TEST_F(OnScreenEditValue, AMultiLineValueIsBrokenIntoItsLines) {
  TText* text = editValue(TVoraContents(QByteArray(29, 'a')), true, 30, 30, 1);
  press(Edit::kKeyEnd);
  type(QStringLiteral("a"));
  QStringList lines(30, QStringLiteral("a"));
  EXPECT_EQ(text->Contents.GetWide(), lines.join(QStringLiteral("\r\n")));
  EXPECT_EQ(editor->GetLineCount(), 30);
  press(Edit::kKeyEnd);
  type(QStringLiteral("a"));
  EXPECT_EQ(text->Contents.Length(), 30 + 29 * 2) << "the breaks count toward the length";
}

}  // namespace
