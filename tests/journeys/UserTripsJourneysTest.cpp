// Small things first-time users tripped over in the assembled program, each driven as they met it.
#include "journeys/PrintedJourney.h"

#include "functions/ui/TEanWizzard.h"
#include "outside/servers/ui/RichTextEditorForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

// A namespace of its own: the folder's files are compiled together.
namespace journeys::trips {

class UserTrips : public PrintedJourney {};

// The sizes of the characters of a document, one entry for each run of one size.
QList<double> SizesOf(const QTextDocument& document) {
  QList<double> sizes;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto it = block.begin(); !it.atEnd(); ++it)
      if (!it.fragment().text().isEmpty() && (sizes.isEmpty() || sizes.last() != it.fragment().charFormat().fontPointSize()))
        sizes << it.fragment().charFormat().fontPointSize();
  return sizes;
}

// "14" typed into the rich-text editor's size box for the selected words gives them 14 points, and
// the words stay as they were.
TEST_F(UserTrips, ASizeTypedInTheRichTextEditorAppliesWhole) {
  auto seen = std::make_shared<std::pair<QString, QList<double>>>();
  UserSteps user;
  newLabel(user);
  chooseTool(user, voraView::CmObjectRTFTextId);
  dragOnLabel(user, TLPoint(1000, 1000), TLPoint(5000, 3000));
  user.InA<RichTextEditorForm>(QStringLiteral("the rich-text editor"), [seen](RichTextEditorForm& editor) {
    typeInto(editor.Editor(), QStringLiteral("Sized words"));
    QTest::keyClick(editor.Editor(), Qt::Key_A, Qt::ControlModifier);
    QLineEdit* size = editor.SizeBox()->lineEdit();
    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("14"));
    QTest::keyClick(size, Qt::Key_Return);
    *seen = {editor.Editor()->toPlainText(), SizesOf(*editor.Editor()->document())};
    clickButtonText(editor, "OK");
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(seen->first, QStringLiteral("Sized words"));
  EXPECT_EQ(seen->second, QList<double>{14});
}

// The GS1-128 wizard's page list names each page by what it asks for: no two pages share a name.
TEST_F(UserTrips, TheGs1WizardsPagesHaveNamesOfTheirOwn) {
  auto names = std::make_shared<QStringList>();
  UserSteps user;
  newLabel(user);
  newBarcode(user, TLPoint(1000, 1000), "GS1-128");
  user.In("TBarcodeWizard", [](QWidget& window) { click(static_cast<TWizzard&>(window).NextButton()); });
  user.In("TEanWizzard", [names](QWidget& window) {
    auto& wizard = static_cast<TEanWizzard&>(window);
    for (int row = 0; row < wizard.CategoryList()->count(); ++row)
      *names << wizard.CategoryList()->item(row)->text();
    click(wizard.CancelButton());
  });
  // Cancel in the GS1-128 wizard cancels the barcode wizard that opened it too: the next step waits
  // for no wizard at all.
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  ASSERT_FALSE(names->isEmpty());
  EXPECT_EQ(QSet<QString>(names->begin(), names->end()).size(), names->size()) << names->join(QStringLiteral(", ")).toStdString();
  EXPECT_TRUE(names->contains(QStringLiteral("Prompt"))) << names->join(QStringLiteral(", ")).toStdString();
}

// The text bar's font list names each installed family once, by its name, without the foundry Qt
// adds to a family that two foundries install ("C059 [UKWN]").
TEST_F(UserTrips, TheFontListNamesEachFamilyOnce) {
  auto listed = std::make_shared<QStringList>();
  UserSteps user;
  newLabel(user);
  fixedText(user, TLPoint(1000, 1000), QStringLiteral("Faces"));
  user.At(*frame(), QStringLiteral("the font list"), [listed](QWidget&) {
    auto* fonts = frame()->findChild<QComboBox*>(QStringLiteral("FontList"));
    ASSERT_NE(fonts, nullptr);
    for (int row = 0; row < fonts->count(); ++row)
      *listed << fonts->itemText(row);
  });
  closeUnsaved(user);
  ASSERT_TRUE(user.Go()) << user.Failure().toStdString();
  EXPECT_EQ(listed->filter(QStringLiteral("C059")), QStringList{QStringLiteral("C059")});
  EXPECT_EQ(QSet<QString>(listed->begin(), listed->end()).size(), listed->size());
}

}  // namespace journeys::trips
