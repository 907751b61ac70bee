// The Text tool without the text wizard in the assembled program: the wizard's show-mode box starts
// as the setting is, so that ticking and unticking it again changes nothing; ticked, it has the next
// text typed on the label, in an editor that opens where the label was clicked, without the window
// jumping, and the text typed stands there.
#include "journeys/PrintedJourney.h"

#include "core/TDeskTop.h"
#include "outside/common/ui/TWizzard.h"
#include "platform/ui/CaretWidget.h"
#include "text/TText.h"

#include <QCheckBox>
#include <QScrollBar>

namespace journeys::texttool {

class TextTool : public PrintedJourney {
protected:
  void SetUp() override { savedUsage = DeskTop.nWizardUsage; }
  // The next journeys find the text wizard as the user's setting had it.
  void TearDown() override {
    DeskTop.nWizardUsage = savedUsage;
    DeskTop.Save(false);
    PrintedJourney::TearDown();
  }
  // The text wizard on a click with the Text tool: the show-mode box clicked the number of times
  // given, then the contents typed and Finish. Its state when the wizard opened is in shownChecked.
  static void wizardText(UserSteps& user, const TLPoint& at, int boxClicks, const QString& typed, bool& shownChecked) {
    place(user, voraView::CmObjectTextId, at);
    user.In("TTextWizard", [boxClicks, typed, &shownChecked](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      QCheckBox* box = static_cast<TWizzard&>(window).ShowModeBox();
      shownChecked = box->isChecked();
      for (int clicks = 0; clicks < boxClicks; ++clicks)
        click(box);
      typeInto(wizard.Control(kWizardContents), typed);
      click(wizard.FinishButton());
    });
  }
  std::uint32_t savedUsage = 0;
};

TEST_F(TextTool, WithoutTheWizardTheEditorOpensWhereTheLabelIsClicked) {
  UserSteps user;
  newLabel(user);
  bool firstChecked = true, secondChecked = true;
  // Ticked and unticked: the wizard stays; ticked: the next text is typed on the label.
  wizardText(user, TLPoint(500, 500), 2, QStringLiteral("First"), firstChecked);
  wizardText(user, TLPoint(500, 1500), 1, QStringLiteral("Second"), secondChecked);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_FALSE(firstChecked);
  EXPECT_FALSE(secondChecked);
  const QPoint scrolled(activeView()->horizontalScrollBar()->value(), activeView()->verticalScrollBar()->value());

  const TLPoint at(3000, 3000);
  // The window manager makes the main window active as the user clicks into it.
  user.At(*frame(), QStringLiteral("the main window active"), [](QWidget&) { QApplication::setActiveWindow(frame()); });
  place(user, voraView::CmObjectTextId, at);
  QPoint caret;
  user.When(
      QStringLiteral("the editor's caret"),
      []() -> QWidget* {
        for (QObject* child : activeView()->viewport()->children())
          if (auto* shown = dynamic_cast<CaretWidget*>(child); shown && shown->isVisible() && !QApplication::activeModalWidget())
            return shown;
        return nullptr;
      },
      [&caret](QWidget& shown) {
        caret = shown.geometry().center();
        QTest::keyClicks(activeView(), QStringLiteral("Typed"));
      });
  // A click beside the text ends the editing.
  dragOnLabel(user, TLPoint(6000, 6000), TLPoint(6000, 6000));
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(QPoint(activeView()->horizontalScrollBar()->value(), activeView()->verticalScrollBar()->value()), scrolled)
      << "the window jumped";
  // The caret stands at the click, within a few characters.
  const QPoint clicked = onView(at);
  EXPECT_LT((caret - clicked).manhattanLength(), 60) << caret.x() << "," << caret.y();
  const TText* typed = nullptr;
  for (const TObject* object : activeLabel()->GetObjects())
    if (const auto* text = dynamic_cast<const TText*>(object); text && text->Get_Contents() == QLatin1String("Typed"))
      typed = text;
  ASSERT_NE(typed, nullptr) << "the typed text is not on the label";
  EXPECT_NEAR(typed->Rect.left, at.x, 300);
  EXPECT_NEAR(typed->Rect.top, at.y, 300);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

// The text wizard opens with the focus on its contents: what the user types at once is the text,
// where the show-mode box had the focus and the first space ticked it, so that even after Cancel
// the wizard stayed away for good. Typed and cancelled, the wizard still comes at the next click
// and the setting is as it was; typed and finished, the text is on the label.
TEST_F(TextTool, TheWizardTakesWhatIsTypedAtOnce) {
  const auto typeAtOnce = [](UserSteps& user, const TLPoint& at, bool finish) {
    place(user, voraView::CmObjectTextId, at);
    user.In("TTextWizard", [finish](QWidget& window) {
      auto& wizard = static_cast<TWizzard&>(window);
      QWidget* focused = window.focusWidget();
      ASSERT_NE(focused, nullptr) << "nothing of the wizard has the focus";
      QTest::keyClicks(focused, QStringLiteral("HELLO TEXT"));
      click(finish ? wizard.FinishButton() : wizard.CancelButton());
    });
  };
  UserSteps user;
  newLabel(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  const std::uint32_t usageBefore = DeskTop.nWizardUsage;
  typeAtOnce(user, TLPoint(500, 500), false);
  typeAtOnce(user, TLPoint(500, 2000), true);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(DeskTop.nWizardUsage, usageBefore) << "the typing changed the setting";
  QStringList texts;
  for (const TObject* object : activeLabel()->GetObjects())
    if (const auto* text = dynamic_cast<const TText*>(object))
      texts << text->Get_Contents();
  EXPECT_EQ(texts, QStringList({QStringLiteral("HELLO TEXT")}));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::texttool
