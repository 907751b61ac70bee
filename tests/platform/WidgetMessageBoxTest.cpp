// The program's message box drawn with widgets: every MB_ style offers its own buttons and icon,
// Enter takes the default button the style names, each button pressed gives its own answer, and
// closing the box answers as its Cancel would. Without a box installed nobody is asked and the
// answer is the refusal.
#include "platform/MessageBox.h"
#include "platform/ui/WidgetMessageBox.h"
#include "support/ModalAnswer.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

struct StyleCase {
  const char* name;
  unsigned style;
  QList<QMessageBox::StandardButton> buttons;  // in the order shown
  std::vector<int> answers;                    // of those buttons
  QMessageBox::Icon icon;
  int onEnter;   // the default button's answer
  int onEscape;  // closing the box
};

const StyleCase kStyles[] = {
    {"Ok", MB_OK, {QMessageBox::Ok}, {IDOK}, QMessageBox::NoIcon, IDOK, IDOK},
    {"OkStop", MB_OK | MB_ICONSTOP, {QMessageBox::Ok}, {IDOK}, QMessageBox::Critical, IDOK, IDOK},
    {"OkCancelInformation", MB_OKCANCEL | MB_ICONINFORMATION, {QMessageBox::Ok, QMessageBox::Cancel},
     {IDOK, IDCANCEL}, QMessageBox::Information, IDOK, IDCANCEL},
    {"AbortRetryIgnoreWarning", MB_ABORTRETRYIGNORE | MB_ICONEXCLAMATION,
     {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, {IDABORT, IDRETRY, IDIGNORE},
     QMessageBox::Warning, IDABORT, IDABORT},
    {"YesNoCancelQuestion", MB_YESNOCANCEL | MB_ICONQUESTION,
     {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {IDYES, IDNO, IDCANCEL}, QMessageBox::Question, IDYES,
     IDCANCEL},
    {"YesNoQuestion", MB_YESNO | MB_ICONQUESTION, {QMessageBox::Yes, QMessageBox::No}, {IDYES, IDNO},
     QMessageBox::Question, IDYES, IDNO},
    {"RetryCancel", MB_RETRYCANCEL, {QMessageBox::Retry, QMessageBox::Cancel}, {IDRETRY, IDCANCEL},
     QMessageBox::NoIcon, IDRETRY, IDCANCEL},
    // The default button the style names takes Enter.
    {"YesNoCancelSecondDefault", MB_YESNOCANCEL | MB_DEFBUTTON2,
     {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {IDYES, IDNO, IDCANCEL}, QMessageBox::NoIcon, IDNO,
     IDCANCEL},
    {"AbortRetryIgnoreThirdDefault", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3,
     {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}, {IDABORT, IDRETRY, IDIGNORE},
     QMessageBox::NoIcon, IDIGNORE, IDABORT},
};

class WidgetMessageBox : public ::testing::TestWithParam<StyleCase> {
protected:
  void SetUp() override { InstallWidgetMessageBox(); }
  void TearDown() override { SetMessageBoxHandler({}); }

  // Shows the box of the case through MessageBox, acts on it once it is shown, and gives its answer.
  int answerTo(const std::function<void(QMessageBox&)>& act) {
    ModalAnswer answer("MessageBox", [&](QWidget& window) {
      auto& box = static_cast<QMessageBox&>(window);
      EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
      act(box);
      if (box.isVisible())
        box.done(-1);  // a failed check still closes the box
    });
    const int result = MessageBox(0, QStringLiteral("Save the label?"), QStringLiteral("Corvane - a.lbl"), GetParam().style);
    EXPECT_TRUE(answer.Answered());
    return result;
  }
};

TEST_P(WidgetMessageBox, OffersTheStylesButtonsAndIcon) {
  const StyleCase& c = GetParam();
  answerTo([&](QMessageBox& box) {
    QList<QMessageBox::StandardButton> shown;
    for (QAbstractButton* button : box.buttons())
      shown.append(box.standardButton(button));
    std::sort(shown.begin(), shown.end());
    QList<QMessageBox::StandardButton> expected = c.buttons;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(box.icon(), c.icon);
    EXPECT_EQ(box.text(), QStringLiteral("Save the label?"));
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Corvane - a.lbl"));
    box.button(c.buttons.front())->click();
  });
}

TEST_P(WidgetMessageBox, EachButtonPressedGivesItsAnswer) {
  const StyleCase& c = GetParam();
  for (qsizetype i = 0; i < c.buttons.size(); ++i) {
    SCOPED_TRACE(i);
    const int answer = answerTo([&](QMessageBox& box) {
      QAbstractButton* button = box.button(c.buttons[i]);
      ASSERT_NE(button, nullptr);
      QTest::mouseClick(button, Qt::LeftButton);
    });
    EXPECT_EQ(answer, c.answers[size_t(i)]);
  }
}

TEST_P(WidgetMessageBox, EnterTakesTheDefaultAndClosingAnswersAsCancel) {
  const StyleCase& c = GetParam();
  EXPECT_EQ(answerTo([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }), c.onEnter);
  EXPECT_EQ(answerTo([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }), c.onEscape);
}

// Nobody to ask: the text goes to the standard error stream and nothing is agreed to.
TEST_P(WidgetMessageBox, WithoutABoxTheAnswerIsTheRefusal) {
  SetMessageBoxHandler({});
  const StyleCase& c = GetParam();
  EXPECT_EQ(MessageBox(0, QStringLiteral("Save the label?"), QString(), c.style), c.onEscape);
}

INSTANTIATE_TEST_SUITE_P(Styles, WidgetMessageBox, ::testing::ValuesIn(kStyles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
