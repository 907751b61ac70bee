// The edits of values and contents under the offscreen platform, driven by keys: the validator's
// re-wrap and refusals, the X button's pop-up and the notations it inserts, Tab and Ctrl+Tab, and
// pastes.
#include "dialogs/ui/TVoraEdit.h"

#include "dialogs/ui/CharacterPicker.h"
#include "core/ResourceModule.h"
#include "label/TLabel.h"
#include "outside/common/TWizzardFlow.h"
#include "outside/common/ui/TGlyphButtonXP.h"
#include "outside/common/ui/TWizzard.h"
#include "support/ErrorServerSandbox.h"
#include "variables/TFormat.h"
#include "variables/TPromptVar.h"
#include "variables/TVarValidator.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// The printable ASCII characters, the line ends and FNC1.
CharacterSet printable() {
  CharacterSet set = CharacterSet::None();
  for (int c = 32; c < 127; ++c)
    set.Add(c);
  for (int c : {int('\r'), int('\n'), 188})
    set.Add(c);
  return set;
}

// A dialog with the edit under test and a plain edit to tab to.
class VoraEdit : public ::testing::Test, protected ErrorServerSandbox {
protected:
  VoraEdit() {
    EXPECT_TRUE(LoadResourceModule(QStringLiteral("LANGMOD32.DLL")));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(edit);
    layout->addWidget(other);
    dialog.show();
    edit->setFocus();
  }
  void validate(int lines, int length, bool wrap, const CharacterSet& set = printable()) {
    edit->SetValidator(std::make_unique<TVarValidator>(lines, length, wrap, set));
  }
  void start(const QString& text) {
    edit->SetText(text);
    edit->SetSelection(int(text.size()), int(text.size()));
  }
  // Types the text key by key: a line feed as Return, other characters as the key that gives them.
  void type(const QString& text) {
    for (QChar c : text) {
      if (c == '\n') {
        QTest::keyClick(edit, Qt::Key_Return);
      } else if (c.unicode() < 128) {
        QTest::keyClick(edit, char(c.unicode()));
      } else {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
      }
    }
  }
  int caret() const {
    int start = 0, end = 0;
    edit->GetSelection(start, end);
    return end;
  }

  QDialog dialog;
  TVarEdit* edit = new TVarEdit(&dialog, 115, 4096);
  QLineEdit* other = new QLineEdit(&dialog);
};

struct TypingCase {
  const char* name;
  int lines, length;
  bool wrap;
  QString before;  // the caret at its end
  QString typed;
  QString after;
  int caret;  // in the CR LF text
};

class Typing : public VoraEdit, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(Typing, ReWrapsOrRefusesAndPlacesTheCaret) {
  const TypingCase& c = GetParam();
  validate(c.lines, c.length, c.wrap);
  start(c.before);
  type(c.typed);
  EXPECT_EQ(edit->GetText(), c.after);
  EXPECT_EQ(caret(), c.caret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Typing,
    ::testing::Values(
        // A line that grows past the limit is cut at it, the rest put before the next line.
        TypingCase{"CutAtTheLimit", 2, 8, false, "", "abcdefghi", "abcdefgh\r\ni", 11},
        TypingCase{"CutBeforeTheNextLinesText", 2, 8, false, "abcdefgh", "Z", "abcdefgh\r\nZ", 11},
        // With wrap the cut is after the last blank; a blank at the line's start does not count.
        TypingCase{"WrapAtTheBlank", 2, 8, true, "abc defg", "h", "abc \r\ndefgh", 11},
        TypingCase{"NeverAtOffsetZero", 2, 8, true, " abcdefg", "h", " abcdefg\r\nh", 11},
        // No line left for the overflow: the keystroke is refused.
        TypingCase{"OverflowOnTheLastLineRefused", 1, 8, false, "abcdefgh", "i", "abcdefgh", 8},
        TypingCase{"ReturnPastTheLinesRefused", 1, 8, false, "abc", "\n", "abc", 3},
        TypingCase{"CharacterOutsideTheSetRefused", 2, 8, false, "abc", QString(QChar(0xE9)), "abc", 3},
        // The notation counts as one character for the length but with all six for a hard cut.
        TypingCase{"NotationCountsOne", 2, 8, false, "<FNC1>abcdef", "g", "<FNC1>abcdefg", 13},
        TypingCase{"HardCutCountsSix", 2, 8, false, "<FNC1>abcdefg", "h", "<FNC1>ab\r\ncdefgh", 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VoraEdit, ARefusedKeystrokeKeepsTheModifiedFlag) {
  validate(1, 3, false);
  start("abc");
  edit->document()->setModified(false);
  QTest::keyClick(edit, Qt::Key_D);
  EXPECT_FALSE(edit->document()->isModified());
}

TEST_F(VoraEdit, TabStaysInAnInvalidEditAndCtrlTabNeverArrives) {
  CharacterSet letters = CharacterSet::None();
  for (char c = 'a'; c <= 'z'; ++c)
    letters.Add(c);
  validate(1, 20, false, letters);
  start("abc");
  QTest::keyClick(edit, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(edit->GetText(), "abc");
  EXPECT_EQ(dialog.focusWidget(), edit);
  edit->SetText("ab1");  // the program set a text the format does not allow
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(dialog.focusWidget(), edit);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TVarValidator::kErrorMessage);
  EXPECT_FALSE(edit->CanClose());
  edit->SetText("abc");
  EXPECT_TRUE(edit->CanClose());
  QTest::keyClick(edit, Qt::Key_Tab);
  EXPECT_EQ(dialog.focusWidget(), other);
}

TEST_F(VoraEdit, ARefusedPasteKeepsTheEarlierText) {
  CharacterSet letters = CharacterSet::None();
  for (char c = 'a'; c <= 'z'; ++c)
    letters.Add(c);
  validate(2, 20, false, letters);
  start("keep");
  QApplication::clipboard()->setText("12");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->GetText(), "keep");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].id, TVoraEdit::kPasteRefused);
  EXPECT_TRUE(reports[0].message.contains("Value=keep12")) << reports[0].message.toStdString();
  QApplication::clipboard()->setText("ing");
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(edit->GetText(), "keeping");
}

// --- The X button's pop-up -------------------------------------------------------------------------

QStringList specialItems(QMenu& popup, std::vector<int>* ids = nullptr) {
  QMenu* specials = popup.actions().at(TVoraEdit::kSpecialCharItem)->menu();
  QStringList texts;
  for (QAction* action : specials->actions()) {
    texts << action->text();
    if (ids)
      ids->push_back(action->data().toInt());
  }
  return texts;
}

TEST_F(VoraEdit, ThePopUpListsTheAllowedRowsWithTheirOwnIds) {
  CharacterSet set = printable();
  set.Add(0x1D);
  validate(2, 20, false, set);
  const std::unique_ptr<QMenu> popup = edit->BuildPopup();
  ASSERT_TRUE(popup);
  std::vector<int> ids;
  const QStringList texts = specialItems(*popup, &ids);
  EXPECT_EQ(ids, (std::vector<int>{28362, 28363, 28373, 28381}));  // CR, LF, GS, FNC1
  EXPECT_EQ(texts.last(), "188    FNC1\tFunction Code 1");
  // The Code 128 item is there only when asked for.
  EXPECT_EQ(popup->actions().size(), 9);
  edit->SetCode128(true);
  EXPECT_EQ(edit->BuildPopup()->actions().size(), 10);
}

TEST_F(VoraEdit, WithEveryRowRefusedTheResourceItemStays) {
  CharacterSet letters = CharacterSet::None();
  letters.Add('a');
  validate(1, 20, false, letters);
  const std::unique_ptr<QMenu> popup = edit->BuildPopup();
  ASSERT_TRUE(popup);
  EXPECT_EQ(specialItems(*popup), QStringList{"(no special character allowed)"});
}

TEST_F(VoraEdit, ThePopUpOpensUpAndLeftOfTheXButtonsCorner) {
  TGlyphButtonXP* button = edit->XButton();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetId(), 115 + 28000);
  EXPECT_EQ(button->geometry().left(), edit->geometry().right() - 14);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_NE(edit->Popup(), nullptr);
  const QPoint expected = dialog.mapToGlobal(button->geometry().topLeft() + QPoint(5, 5)) - QPoint(10, 10);
  EXPECT_EQ(edit->Popup()->pos(), expected);
  edit->Popup()->close();
}

TEST_F(VoraEdit, ChoosingARowInsertsItsNotationBeforeTheSelection) {
  start("abcdef");
  edit->SetSelection(2, 4);
  const std::unique_ptr<QMenu> popup = edit->BuildPopup();
  popup->actions().at(TVoraEdit::kSpecialCharItem)->menu()->actions().at(31)->trigger();
  EXPECT_EQ(edit->GetText(), "ab<FNC1>cdef");
  EXPECT_EQ(caret(), 8);
  edit->PerformCode128(28451);
  EXPECT_EQ(edit->GetText(), "ab<FNC1><MODEB>cdef");
  edit->PerformSpecialCharacter(28385);  // past the table: nothing
  EXPECT_EQ(edit->GetText(), "ab<FNC1><MODEB>cdef");
}

TEST_F(VoraEdit, AnEditWithoutALimitHoldsA4096CharacterBuffer) {
  TVoraEdit unlimited(&dialog, 116, 0);
  EXPECT_EQ(unlimited.GetTextLimit(), 4095);
  unlimited.SetText(QString(4090, 'a'));
  unlimited.SetSelection(0, 0);
  unlimited.PerformSpecialCharacter(28350);  // "<SOH>" fits
  EXPECT_EQ(unlimited.GetText().size(), 4095);
  unlimited.PerformSpecialCharacter(28350);  // does not fit: nothing is cut off
  EXPECT_EQ(unlimited.GetText().size(), 4095);
  EXPECT_TRUE(unlimited.GetText().endsWith(QString(4090, 'a')));
}

TEST_F(VoraEdit, TheCharacterPickerPutsTheChosenCharacterOnTheClipboard) {
  QApplication::clipboard()->setText("before");
  CharacterPicker picker(edit);
  picker.show();
  picker.accept();  // nothing chosen: stays open
  EXPECT_TRUE(picker.isVisible());
  const int eAcute = 0xE9 - CharacterPicker::kFirst;
  picker.Grid()->setCurrentCell(eAcute / CharacterPicker::kColumns, eAcute % CharacterPicker::kColumns);
  picker.accept();
  EXPECT_EQ(QApplication::clipboard()->text(), QString(QChar(0xE9)));
  EXPECT_EQ(edit->GetText(), "");
}

TEST_F(VoraEdit, LeavingAnInvalidEditBringsTheFocusBackUnlessForOkOrCancel) {
  CharacterSet letters = CharacterSet::None();
  letters.Add('a');
  validate(1, 20, false, letters);
  auto* ok = new QPushButton(&dialog);
  ok->setObjectName("1");
  dialog.layout()->addWidget(ok);
  dialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
  edit->setFocus();
  edit->SetText("b");
  other->setFocus();
  EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == edit; }));
  EXPECT_FALSE(reports.empty());
  ok->setFocus();
  // What leaving the edit queued runs now: the focus stays on OK.
  QCoreApplication::processEvents();
  EXPECT_EQ(QApplication::focusWidget(), ok);
}

TEST_F(VoraEdit, TheUnicodeEditsRegisterWithTheWizardAndSignalTheirParent) {
  TWizzard wizard(nullptr, std::make_unique<TWizzardFlow>(std::vector<tagCATEGORYDEF>{},
                                                          std::vector<tagV3WIZSECTION>{}, 1,
                                                          std::vector<std::int32_t>{}),
                  nullptr);
  auto* page = new QWidget;
  wizard.AddPage(page);
  TExtendedUnicodeVoraEdit contents(&wizard, page, 354, 255);
  EXPECT_EQ(wizard.GetUnicodeIDs(), std::vector<int>{354});
  QSignalSpy changes(&contents, &TExtendedUnicodeVoraEdit::Changed);
  QTest::keyClick(&contents, Qt::Key_A);
  EXPECT_EQ(changes.size(), 2);  // the character and the release
  TVoraContents data(QString("\u00e9t\u00e9\r\nx"));
  EXPECT_EQ(contents.Transfer(data, false), 4);
  TVoraContents back;
  contents.Transfer(back, true);
  EXPECT_EQ(back.GetWide(), QString("\u00e9t\u00e9\r\nx"));
}

TEST_F(VoraEdit, AVariableGivesTheEditItsLinesAndFormat) {
  TLabel label;
  TFormat digits;
  digits.CharSet = CharacterSet::None();
  for (char c = '0'; c <= '9'; ++c)
    digits.CharSet.Add(c);
  TPromptVar var(&label);
  var.Format = &digits;
  var.nLines = 2;
  var.nLineLength = 4;
  var.bWordWrap = false;
  var.bBreakLines = true;
  TVoraValueEdit value(*edit);
  var.SetupEditControl(value);
  ASSERT_NE(edit->GetValidator(), nullptr);
  start("");
  type("12a345");
  EXPECT_EQ(edit->GetText(), "1234\r\n5");
}

}  // namespace
