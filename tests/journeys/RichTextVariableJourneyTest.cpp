// A rich text keeps its document whatever the user does with the text: the pop-up menu greys
// Variable... on it, as the menu bar does, since the variable dialog has nothing for a rich text to
// change; copied and pasted into a new label the text holds its document. Every page printed
// afterwards reads the document.
#include "journeys/VariableJourney.h"

#include <QMenu>

#include <memory>
#include <optional>

namespace journeys::richtextvariable {

const TLPoint kFrom(1000, 1000), kTo(5000, 3000);
// A point inside the rich text drawn from kFrom to kTo.
const TLPoint kOnText(1500, 1500);
const QString kDocument = QStringLiteral("Bold and plain");

class RichTextVariable : public VariableRuns {};

TEST_F(RichTextVariable, ThePopupMenuGreysVariableAndTheDocumentPrints) {
  REQUIRE_TOOL("tesseract");
  UserSteps user;
  newLabel(user);
  richText(user, kFrom, kTo, kDocument);
  user.At(*frame(), QStringLiteral("a right click on the rich text"), [](QWidget&) {
    QTest::mouseClick(activeView()->viewport(), Qt::RightButton, {}, onView(kOnText));
  });
  auto variableItem = std::make_shared<std::optional<bool>>();
  user.When(
      QStringLiteral("the pop-up menu"), [] { return QApplication::activePopupWidget(); },
      [variableItem](QWidget& menu) {
        for (const QAction* item : static_cast<QMenu&>(menu).actions())
          if (item->text().remove(QLatin1Char('&')) == QLatin1String("Variable..."))
            *variableItem = item->isEnabled();
        QTest::keyClick(&menu, Qt::Key_Escape);
      });
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_TRUE(variableItem->has_value()) << "the pop-up menu has no item Variable...";
  EXPECT_FALSE(**variableItem) << "Variable... is enabled on a rich text";
  ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
  const TVar* var = activeLabel()->GetObjects().front()->GetVariable();
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->InputType, InputRichText);
  EXPECT_TRUE(printedWords(kDocument));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

class RichTextPaste : public VariableRuns {};

TEST_F(RichTextPaste, APastedRichTextPrintsItsDocument) {
  REQUIRE_TOOL("tesseract");
  UserSteps user;
  newLabel(user);
  richText(user, kFrom, kTo, kDocument);
  pasteAllIntoNewLabelOn(user, kPrinter);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(printedWords(kDocument));
  closeUnsaved(user);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

}  // namespace journeys::richtextvariable
