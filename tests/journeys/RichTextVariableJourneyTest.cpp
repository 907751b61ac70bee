// A rich text keeps its document whatever the user does with the text: the pop-up menu greys
// Variable... on it, as the menu bar does, since the variable dialog has nothing for a rich text to
// change; copied and pasted into a new label the text holds its document. Every page printed
// afterwards reads the document.
#include "journeys/VariableJourney.h"

#include <QMenu>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QToolButton>

#include <functional>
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

// The editor's keys act as its buttons do: Ctrl+B, Ctrl+I and Ctrl+U typed in the text make the
// words selected bold, italic and underlined, the buttons show it, and the document the label
// takes says so; typed keys did nothing.
struct StyleKey {
  const char* name;
  Qt::Key key;
  std::function<bool(const QTextCharFormat&)> styled;
  QToolButton* (RichTextEditorForm::*button)() const;
  const char* control;  // the document's word for the style on
};

void PrintTo(const StyleKey& key, std::ostream* out) { *out << key.name; }

class RichTextKeys : public VariableRuns, public ::testing::WithParamInterface<StyleKey> {};

TEST_P(RichTextKeys, StyleTheSelectedWordAsTheirButtons) {
  const StyleKey& row = GetParam();
  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectRTFTextId);
  dragOnLabel(user, kFrom, kTo);
  user.InA<RichTextEditorForm>(QStringLiteral("the rich-text editor"), [row](RichTextEditorForm& editor) {
    typeInto(editor.Editor(), kDocument);
    QTest::keyClick(editor.Editor(), Qt::Key_Home);
    QTest::keyClick(editor.Editor(), Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QTest::keyClick(editor.Editor(), row.key, Qt::ControlModifier);
  });
  bool buttonDown = false;
  QString selected, document;
  user.When(
      QStringLiteral("the first word styled"),
      [row]() -> QWidget* {
        auto* editor = dynamic_cast<RichTextEditorForm*>(QApplication::activeModalWidget());
        return editor && row.styled(editor->Editor()->textCursor().charFormat()) ? editor : nullptr;
      },
      [row, &buttonDown, &selected, &document](QWidget& window) {
        auto& editor = static_cast<RichTextEditorForm&>(window);
        buttonDown = (editor.*row.button)()->isChecked();
        selected = editor.Editor()->textCursor().selectedText();
        document = editor.Document();
        clickButtonText(editor, "OK");
      });
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_TRUE(buttonDown);
  EXPECT_EQ(selected.trimmed(), QStringLiteral("Bold")) << "the key changed the text";
  // The style is on in the document before the first word.
  const QRegularExpression styledWord(QStringLiteral("\\\\%1[ \\\\][^}]*Bold").arg(QLatin1String(row.control).mid(1)));
  EXPECT_TRUE(styledWord.match(document).hasMatch()) << document.toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RichTextKeys,
    ::testing::Values(
        StyleKey{"Bold", Qt::Key_B, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; },
                 &RichTextEditorForm::BoldButton, "\\b"},
        StyleKey{"Italic", Qt::Key_I, [](const QTextCharFormat& f) { return f.fontItalic(); },
                 &RichTextEditorForm::ItalicButton, "\\i"},
        StyleKey{"Underline", Qt::Key_U, [](const QTextCharFormat& f) { return f.fontUnderline(); },
                 &RichTextEditorForm::UnderlineButton, "\\ul"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace journeys::richtextvariable
