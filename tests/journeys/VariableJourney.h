#pragma once
// Journeys with a text of a variable edited through Object > Variable...: the text placed through
// Object > With a variable, the dialog's source and lists chosen as a user steps through them, the
// program's messages read, and the words each printed page shows read back.

#include "journeys/CounterJourney.h"
#include "journeys/PrintedText.h"

#include "text/TText.h"
#include "variables/TVar.h"

#include <QMessageBox>

namespace journeys {

class VariableRuns : public CounterRuns {
protected:
  // The menu commands of Object > With a variable > Text, counter, Text, prompted, Text, date and
  // Text, time, and the text wizard's prompt for a prompted value.
  static constexpr int kCounterTextCommand = 413, kPromptedTextCommand = 414, kDateTextCommand = 415,
                       kTimeTextCommand = 416, kPromptedValueQuestion = 315;

  // A text of a new variable through Object > With a variable, placed with a click on the label at
  // the point, and Finish on the page the wizard opens on, a prompt typed where it asks for one.
  static void textWithVariable(UserSteps& user, int command, const TLPoint& at) {
    user.At(*frame(), QStringLiteral("Object > With a variable > command %1").arg(command),
            [command](QWidget&) { chooseNestedMenuItem(command); });
    dragOnLabel(user, at, at);
    user.In("TTextWizard", [](QWidget& window) {
      auto& wizard = static_cast<TVariableWizardWindow&>(window);
      if (QWidget* prompt = wizard.Control(kPromptedValueQuestion); prompt && prompt->isVisible())
        typeInto(prompt, QStringLiteral("Value?"));
      click(wizard.FinishButton());
    });
  }
  // The entry of a list of the variable dialog chosen with the keyboard.
  static void chooseIn(TVarDialogWindow& dialog, const char* list, const QString& entry) {
    chooseText(fieldOn<QComboBox>(dialog, list), entry);
  }
  // The message the program shows next, read, and OK.
  static void readMessage(UserSteps& user, QString& message) {
    user.InA<QMessageBox>(QStringLiteral("a message"), [&message](QMessageBox& box) {
      message = box.text();
      QTest::mouseClick(box.button(QMessageBox::Ok), Qt::LeftButton);
    });
  }
  // The active label's only text.
  static const TText* theText() {
    const auto& objects = activeLabel()->GetObjects();
    return objects.size() == 1 ? dynamic_cast<const TText*>(objects.front()) : nullptr;
  }
  // The words the page printed since the last look shows where the label's objects are.
  static ::testing::AssertionResult printedWords(const QString& expected) {
    const QString page = printedPage();
    if (page.isEmpty())
      return ::testing::AssertionFailure() << "no page was printed";
    const QImage image(page);
    return PrintedTextIs(image, image.rect(), expected);
  }
};

}  // namespace journeys
