// A rich text keeps its document whatever the user does with its variable or the text: the
// pop-up menu's Variable... confirmed unchanged, or with the variable's description changed and
// that change undone with Edit > Undo, leaves the document the text's contents; copied and pasted
// into a new label the text holds its document. Every page printed afterwards reads the document.
#include "journeys/VariableJourney.h"

namespace journeys::richtextvariable {

const TLPoint kFrom(1000, 1000), kTo(5000, 3000);
// A point inside the rich text drawn from kFrom to kTo.
const TLPoint kOnText(1500, 1500);
const QString kDocument = QStringLiteral("Bold and plain");

struct DialogCase {
  const char* name;
  // What the user does in the variable dialog and after it.
  std::function<void(UserSteps&)> steps;
};

void PrintTo(const DialogCase& edit, std::ostream* out) { *out << edit.name; }

class RichTextVariable : public VariableRuns, public ::testing::WithParamInterface<DialogCase> {
public:
  static void okUnchanged(UserSteps& user) {
    user.InA<TVarDialogWindow>(QStringLiteral("the variable dialog"), [](TVarDialogWindow& dialog) { confirm(dialog); });
  }
  static void changedAndUndone(UserSteps& user) {
    user.InA<TVarDialogWindow>(QStringLiteral("the variable dialog"), [](TVarDialogWindow& dialog) {
      typeField(dialog, "DescriptionText", QStringLiteral("The notes"));
      confirm(dialog);
    });
    command(user, "Edit > Undo", voraView::CmEditUndoId);
  }
};

TEST_P(RichTextVariable, TheDialogLeavesTheDocumentPrinting) {
  REQUIRE_TOOL("tesseract");
  UserSteps user;
  newLabel(user);
  richText(user, kFrom, kTo, kDocument);
  choosePopupItem(user, kOnText, "Variable...");
  GetParam().steps(user);
  printOne(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_EQ(activeLabel()->GetObjects().size(), 1u);
  const TVar* var = activeLabel()->GetObjects().front()->GetVariable();
  ASSERT_NE(var, nullptr);
  EXPECT_EQ(var->InputType, InputRichText);
  EXPECT_TRUE(printedWords(kDocument));
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Edits, RichTextVariable,
                         ::testing::Values(DialogCase{"OkUnchanged", RichTextVariable::okUnchanged},
                                           DialogCase{"ChangedAndUndone", RichTextVariable::changedAndUndone}),
                         [](const auto& info) { return std::string(info.param.name); });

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
